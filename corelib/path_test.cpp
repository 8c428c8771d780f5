/*
 * Checks how CoreLib::Path splits text into folder, name and extension, and how it builds names
 * with a new extension. It also covers making relative paths absolute against a base,
 * canonicalizing and comparing. In the parts, backslashes become forward slashes and surrounding
 * quotes are dropped. getFullText returns the input as given, and comparison uses the absolute
 * form with case kept.
 */
#include "corelib/Path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Encoding.h"

using CoreLib::Path;

namespace {

// Narrow UTF-8 text lets EXPECT_EQ compare with the narrow literals below and print readable
// failures.
std::string utf8(const std::u16string& s) { return Platform::utf16ToUtf8(s); }

// One row of the split table: the input and the expected folder, name, extension and relative
// flag.
struct SplitCase {
  const char16_t* text;
  const char* directory;
  const char* name;
  const char* extension;
  bool relative;
};

}  // namespace

TEST(PathTest, SplitsFolderNameAndExtension) {
  const SplitCase cases[] = {
      {u"/data/words.dic", "/data/", "words", "dic", false},
      {u"\\Data\\words.dic", "/Data/", "words", "dic", false},
      {u"../Data/x.css", "../Data/", "x", "css", true},
      {u"..\\Data\\x.css", "../Data/", "x", "css", true},
      {u"\\\\server\\share\\a.txt", "//server/share/", "a", "txt", false},
      {u"a\\b.tar.gz", "a/", "b.tar", "gz", true},
      {u"dir/.txt", "dir/", "", "", true},  // only an extension: neither is kept
      {u"name..txt", "", "name.", "txt", true},
      {u"\"/q/quoted.htm\"", "/q/", "quoted", "htm", false},
      {u"noext", "", "noext", "", true},
      {u"folder/", "folder/", "", "", true},
      {u"", "", "", "", true},
  };
  for (const auto& c : cases) {
    Path p(c.text);
    SCOPED_TRACE(utf8(c.text));
    EXPECT_EQ(utf8(p.getDirectory()), c.directory);
    EXPECT_EQ(utf8(p.getName()), c.name);
    EXPECT_EQ(utf8(p.getExtension()), c.extension);
    EXPECT_EQ(p.isRelative(), c.relative);
    // The parts are normalized, but the full text is returned exactly as given, quotes and
    // backslashes included.
    EXPECT_EQ(p.getFullText(), c.text);
  }
}

TEST(PathTest, BuildsNamesAndExtensions) {
  // A missing extension is added and an existing one is replaced.
  EXPECT_EQ(Path::withTxtExtension(u"/src/words.dic"), u"/src/words.txt");
  EXPECT_EQ(Path::withTxtExtension(u"/src/words"), u"/src/words.txt");
  // The result uses forward slashes, drive letter included.
  EXPECT_EQ(Path::withExtension(u"D:\\src\\words.dic", u"css"), u"D:/src/words.css");
  EXPECT_EQ(Path(u"a\\b.tar.gz").getFileName(), u"b.tar.gz");
  EXPECT_EQ(Path(u"a\\b.tar.gz").getDotExtension(), u".gz");
  EXPECT_EQ(Path(u"a/b").getDotExtension(), u"");
  EXPECT_FALSE(Path(u"a/").hasFileName());
  EXPECT_EQ(Path(u"x/y.txt").getFullPath(true), u"x/y.txt");
  EXPECT_EQ(CoreLib::withTrailingSeparator(u"/a/"), u"/a/");
  // Either separator at the end counts, so nothing is added; empty text stays empty.
  EXPECT_EQ(CoreLib::withTrailingSeparator(u"/a\\"), u"/a\\");
  EXPECT_EQ(CoreLib::withTrailingSeparator(u"/a"), u"/a/");
  EXPECT_EQ(CoreLib::withTrailingSeparator(u""), u"");
  std::u16string s = u"/a";
  CoreLib::addBackslash(s);
  // The second call finds the trailing '/' and adds nothing.
  CoreLib::addBackslash(s);
  EXPECT_EQ(s, u"/a/");
}

TEST(PathTest, MakesAbsoluteAndCanonical) {
  EXPECT_EQ(Path(u"x/../y.txt").makeAbsolute(u"/base"), u"/base/y.txt");
  EXPECT_EQ(Path(u"./a//b/../c").makeAbsolute(u"/base/"), u"/base/a/c");
  EXPECT_EQ(Path(u"../../../z").makeAbsolute(u"/base"), u"/z");  // never above the root
  // An absolute path or an empty base gives empty text instead of a result.
  EXPECT_EQ(Path(u"/abs").makeAbsolute(u"/base"), u"");
  EXPECT_EQ(Path(u"rel").makeAbsolute(u""), u"");
  // "a/.." cancels, but the next ".." has nothing left to fold, so it stays as "../b".
  EXPECT_EQ(CoreLib::canonicalPath(u"a/../../b"), u"../b");

  std::u16string cwd = Platform::utf8ToUtf16(std::filesystem::current_path().string());
  // A relative path is joined to the current directory and then canonicalized.
  EXPECT_EQ(Path(u"y.txt").getAbsolutePath(), CoreLib::canonicalPath(cwd + u"/y.txt"));
  EXPECT_EQ(Path(u"/a/../b").getAbsolutePath(), u"/a/../b");  // absolute: left as it is
}

TEST(PathTest, ComparesByAbsoluteForm) {
  EXPECT_TRUE(Path(u"x\\..\\y.txt").equals(Path(u"y.txt")));
  // Case is kept when comparing, so names differing only in case are not equal.
  EXPECT_FALSE(Path(u"Y.TXT").equals(Path(u"y.txt")));
  // An absolute path is not canonicalized, so "/a/../b" is not folded into "/b".
  EXPECT_FALSE(Path(u"/a/../b").equals(Path(u"/b")));
  EXPECT_EQ(Path(u"/a").compare(Path(u"/b")), -1);
  EXPECT_EQ(Path(u"/b").compare(Path(u"/a")), 1);
  // Backslash and slash spellings of the same path compare as 0.
  EXPECT_EQ(Path(u"\\a\\b").compare(Path(u"/a/b")), 0);
}

TEST(PathTest, RelationalOperatorsFollowCompare) {
  EXPECT_TRUE(Path(u"/a") < Path(u"/b"));
  // compare gives 0 here, so >= holds and > does not.
  EXPECT_TRUE(Path(u"/b") >= Path(u"\\b"));
  EXPECT_FALSE(Path(u"/b") > Path(u"/b"));
}
