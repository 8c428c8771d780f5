#include "corelib/BufFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "corelib/FileNameList.h"
#include "platform/Encoding.h"
#include "platform/TempDirTesting.h"

namespace fs = std::filesystem;
using CoreLib::CInpBufFile;
using CoreLib::COutBufFile;
using CoreLib::StrEx;

namespace {

class BufFileTest : public ::testing::Test {
 protected:
  std::u16string path(const std::string& name) const {
    return Platform::utf8ToUtf16((dir / name).string());
  }
  std::u16string make(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return path(name);
  }
  std::string slurp(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<std::string> lines(const std::u16string& file, std::int32_t buffer = 8192) const {
    CInpBufFile in(buffer);
    EXPECT_TRUE(in.open(file));
    std::vector<std::string> out;
    StrEx line;
    while (in.readLine(line)) out.emplace_back(line.c_str(), line.length());
    EXPECT_EQ(line.length(), 0);
    return out;
  }
  Platform::Testing::TempDir _tmp{"lyrvane_buf_"};
  const fs::path& dir = _tmp.dir();
};

using Lines = std::vector<std::string>;

// Line lengths and a few bytes: long lines would flood a failure message.
std::string summary(const Lines& lines) {
  std::string s;
  for (const auto& l : lines) s += std::to_string(l.size()) + ":" + l.substr(0, 2) + " ";
  return s;
}

}  // namespace

TEST(BufFileSizes, ClampAndOutputSizes) {
  const std::pair<std::int32_t, std::uint32_t> cases[] = {
      {0, 8192},      {100, 8192},        {16383, 8192},         {16384, 16384}, {20000, 16384},
      {32768, 32768}, {1048576, 1048576}, {2147483647, 1048576}, {-1, 1048576},  // taken as
                                                                                 // unsigned: huge
  };
  for (auto [request, size] : cases) EXPECT_EQ(CoreLib::clampBufferSize(request), size) << request;
  EXPECT_EQ(CoreLib::outputBufferSize(0), 0u);
  EXPECT_EQ(CoreLib::outputBufferSize(-5), 0u);
  EXPECT_EQ(CoreLib::outputBufferSize(100), 8192u);
}

TEST_F(BufFileTest, ReadsLinesEndedByLineFeedOrNul) {
  EXPECT_EQ(lines(make("a", "a\r\nb\n\nc")), (Lines{"a", "b", "", "c"}));
  EXPECT_EQ(lines(make("b", std::string("x\0y\n", 4))), (Lines{"x", "y"}));
  EXPECT_EQ(lines(make("c", "one\n")), (Lines{"one"}));
  EXPECT_EQ(lines(make("d", "")), (Lines{}));
  EXPECT_EQ(lines(make("e", "\r\n\r\n")), (Lines{"", ""}));
  EXPECT_EQ(lines(make("f", "tail\r")), (Lines{"tail\r"}));  // no terminator: kept
}

TEST_F(BufFileTest, ReadsLinesAcrossWindowEnds) {
  // Line ends that fall on, just before and just after the 8192-byte window ends, a
  // carriage return that ends one window with its line feed beginning the next, and a
  // 20,000-byte line that spans three windows.
  std::string bytes;
  Lines expected;
  auto add = [&](const std::string& text, const std::string& end) {
    bytes += text + end;
    expected.push_back(text);
  };
  add(std::string(8190, 'a'), "\n");    // the line feed is byte 8190
  add("", "\n");                        // byte 8191: the last of the first window
  add(std::string(8191, 'b'), "\r\n");  // the CR ends the second window, the LF begins the third
  add(std::string(20000, 'c'), "\n");
  add("x", std::string(1, '\0'));
  add("", "\r\n");
  add(std::string(5000, 'd'), "");
  ASSERT_EQ(bytes[8191], '\n');
  ASSERT_EQ(bytes[16383], '\r');
  std::u16string file = make("w", bytes);
  EXPECT_EQ(summary(lines(file)), summary(expected));
  EXPECT_TRUE(lines(file) == expected);
  EXPECT_TRUE(lines(file, 16384) == expected);

  CInpBufFile in(8192);
  ASSERT_TRUE(in.open(file));
  std::string all(bytes.size() + 10, '\0');
  EXPECT_EQ(in.read(all.data(), 3), 3u);
  EXPECT_EQ(in.read(all.data() + 3, static_cast<std::uint32_t>(all.size() - 3)), bytes.size() - 3);
  all.resize(bytes.size());
  EXPECT_TRUE(all == bytes);
  EXPECT_EQ(in.read(all.data(), 1), 0u);
}

TEST_F(BufFileTest, ReadsBlocksSeparatedByBlankLines) {
  CInpBufFile in;
  ASSERT_TRUE(in.open(make("b", "x\n\n \t\ny\nz\n\n")));
  StrEx block;
  ASSERT_TRUE(in.readBlock(block));
  EXPECT_STREQ(block, "x\n");
  ASSERT_TRUE(in.readBlock(block));
  EXPECT_STREQ(block, "y\nz\n");
  EXPECT_FALSE(in.readBlock(block));
  EXPECT_TRUE(block.isEmpty());

  // Leading blanks of the first line go; the blanks of the ending line stay; the last
  // block without a blank line after it is no block.
  ASSERT_TRUE(in.open(make("c", "\n  head\r\n  more\r\n \r\nlast\r\n")));
  ASSERT_TRUE(in.readBlock(block));
  EXPECT_STREQ(block, "head\n  more\n ");
  EXPECT_FALSE(in.readBlock(block));
  EXPECT_TRUE(block.isEmpty());
}

TEST_F(BufFileTest, ReadsWholeFiles) {
  std::u16string file = make("t", "a\r\nb\nc");
  StrEx text("old\n");
  EXPECT_TRUE(CoreLib::readTextFile(file, text, true));
  EXPECT_STREQ(text, "old\na\nb\nc\n");
  EXPECT_TRUE(CoreLib::readTextFile(file, text));
  EXPECT_STREQ(text, "a\nb\nc\n");
  EXPECT_FALSE(CoreLib::readTextFile(path("missing"), text));

  CoreLib::Array<StrEx> lines;
  lines.add(StrEx("keep"));
  EXPECT_TRUE(CoreLib::readTextLines(file, lines, true));
  ASSERT_EQ(lines.getSize(), 4);
  EXPECT_STREQ(lines[3], "c");
  EXPECT_TRUE(CoreLib::readTextLines(file, lines));
  EXPECT_EQ(lines.getSize(), 3);
  EXPECT_FALSE(CoreLib::readTextLines(make("empty", ""), lines));
  EXPECT_EQ(lines.getSize(), 0);

  CInpBufFile in;
  EXPECT_FALSE(in.open(path("missing")));
  ASSERT_NE(in.getOpenError(), nullptr);
  EXPECT_EQ(in.getOpenError()->cause(), Platform::FileError::Cause::fileNotFound);
  ASSERT_TRUE(in.open(file));
  EXPECT_EQ(in.getOpenError(), nullptr);
  EXPECT_EQ(in.getFileName(), u"t");
  EXPECT_EQ(in.getFilePath(), file);
  EXPECT_GT(CoreLib::getFileModificationTime(in.getFile()), 1600000000);
}

TEST_F(BufFileTest, WritesCarriageReturnLineFeeds) {
  {
    COutBufFile out;
    ASSERT_TRUE(out.open(path("o")));
    out.writeText("a\nb\r\nc\n");
    out.writeText("");
    out.writeLine("\nd");
    out.writeNewLine();
    out.write("e", 1);
    EXPECT_EQ(out.getPending(), out.getBytesAccepted());
    std::string big(20000, 'f');  // bigger than the buffer: straight to the file, in order
    out.write(big.data(), static_cast<std::uint32_t>(big.size()));
    EXPECT_EQ(out.getPending(), 0u);
    out.write("g", 1);
    out.close();
    EXPECT_EQ(out.getBytesWritten(), out.getBytesAccepted());
  }
  EXPECT_EQ(slurp("o"), "a\r\nb\r\nc\r\n\r\nd\r\n\r\ne" + std::string(20000, 'f') + "g");

  {
    COutBufFile unbuffered(0);  // no buffer: every write goes straight to the file
    ASSERT_TRUE(unbuffered.open(path("u")));
    unbuffered.writeLine("x");
  }
  EXPECT_EQ(slurp("u"), "x\r\n");

  EXPECT_TRUE(CoreLib::writeTextFile(path("w"), "1\n2\n"));
  EXPECT_EQ(slurp("w"), "1\r\n2\r\n");
  EXPECT_FALSE(CoreLib::writeTextFile(path("no/such/folder/w"), "x"));
  for (auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos);
}

TEST_F(BufFileTest, FullDiskIsReportedOnceAndNeverAborts) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  {
    COutBufFile out;
    ASSERT_TRUE(out.open(u"/dev/full"));
    out.writeText("pending\n");
    try {
      out.flush();
      FAIL() << "a flush to a full disk succeeded";
    } catch (const Platform::FileError& e) {
      EXPECT_EQ(e.cause(), Platform::FileError::Cause::diskFull);
    }
    EXPECT_EQ(out.getPending(), 0u);  // dropped: the error is not reported again
    EXPECT_NO_THROW(out.flush());
    EXPECT_NO_THROW(out.close());
  }
  // Pending bytes at destruction, while an exception unwinds the stack: the destructor
  // must swallow its own failure or the program would terminate.
  EXPECT_THROW(
      {
        COutBufFile out;
        ASSERT_TRUE(out.open(u"/dev/full"));
        out.writeText("lost");
        throw std::runtime_error("unwinding");
      },
      std::runtime_error);
  // A close that fails still closes the file.
  COutBufFile out;
  ASSERT_TRUE(out.open(u"/dev/full"));
  out.writeText("x");
  EXPECT_THROW(out.close(), Platform::FileError);
  EXPECT_FALSE(out.isOpen());
}

TEST_F(BufFileTest, FileNameListFindsExistingFiles) {
  fs::create_directories(dir / "list" / "folder");
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "list" / "x.txt") << "12345";
  std::ofstream(dir / "list" / "empty.txt");
  std::ofstream(dir / "sub" / "y.txt") << "123";
  std::string absolute = (dir / "sub" / "y.txt").string();
  std::ofstream(dir / "list" / "names.lst")
      << "x.txt\r\n"
      << "empty.txt\r\n"   // empty: skipped
      << "folder\r\n"      // a folder: skipped
      << " x.txt\r\n"      // not trimmed: another name
      << "sub\\y.txt\r\n"  // has a folder: relative to the current folder
      << absolute << "\r\n"
      << "missing.txt\r\n";
  fs::path saved = fs::current_path();
  fs::current_path(dir);
  CoreLib::FileNameList list(Platform::utf8ToUtf16((dir / "list" / "names.lst").string()));
  fs::current_path(saved);
  ASSERT_EQ(list.getSize(), 3);
  EXPECT_EQ(list[0], Platform::utf8ToUtf16((dir / "list" / "x.txt").string()));
  EXPECT_EQ(list[1], u"sub\\y.txt");
  EXPECT_EQ(list[2], Platform::utf8ToUtf16(absolute));
  EXPECT_EQ(list.getTotalSize(), 5 + 3 + 3);

  CoreLib::FileNameList none(path("no-list"));
  EXPECT_EQ(none.getSize(), 0);
}
