#include "corelib/IniFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"
#include "platform/TempDirTesting.h"

namespace fs = std::filesystem;
using CoreLib::CIniFile;
using CoreLib::StrEx;
using namespace CoreLib::literals;

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  std::u16string folder() const { return Platform::utf8ToUtf16(dir.string()); }
  void write(const std::string& bytes) const {
    std::ofstream(dir / "Lyrvane.ini", std::ios::binary) << bytes;
  }
  std::string read() const {
    std::ifstream in(dir / "Lyrvane.ini", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool exists() const { return fs::exists(dir / "Lyrvane.ini"); }

  Platform::Testing::TempDir _tmp{"lyrvane_ini_"};
  const fs::path& dir = _tmp.dir();
};

TEST_F(IniFileTest, MessyFileLoadsChangesAndSavesToExactBytes) {
  write(
      "; comment\r\n"
      "Loose = before header\r\n"
      "\r\n"
      "[ general ]\r\n"
      "  Key\t=  a   b\t c ; not a comment\r\n"
      "// also a comment\r\n"
      "#NoEquals\r\n"
      "Two=x=y\r\n"
      "[General]\r\n"
      "Dup=1\r\n"
      "[rhymes\r\n"
      "Dup=2\r\n"
      "[ general ]\r\n"
      "Dup=3\r\n"
      "[]\r\n"
      "Back=nameless\r\n");
  CIniFile ini(u"Lyrvane.ini", folder());
  EXPECT_EQ(ini.getValue("general", "Key", ""), StrEx("a b c ; not a comment"));
  EXPECT_EQ(ini.getValue(" general ", "Two", ""), StrEx("x=y"));
  // "[rhymes" is no header, so Dup=2 belongs to "General", and a repeated header goes on
  // with the same section.
  EXPECT_EQ(ini.getValue("General", "Dup", ""), StrEx("2"));
  EXPECT_EQ(ini.getValue("general", "Dup", ""), StrEx("3"));
  EXPECT_FALSE(ini.hasValue("general", "#NoEquals"));
  EXPECT_EQ(ini.getValue("", "Back", ""), StrEx("nameless"));
  EXPECT_EQ(ini.getValue("general", "Missing", "dflt"), StrEx("dflt"));
  EXPECT_FALSE(ini.isDirty());

  ini.setValue("general", "Added", "  new\tvalue ");
  ini.setValue("Zeta", "k", "v");
  ini.save();
  EXPECT_FALSE(ini.isDirty());
  // The file keeps its lines, comments and unreadable ones too; the new key comes at the
  // end of its section's last block, the new section at the end.
  EXPECT_EQ(read(),
            "; comment\r\n"
            "Loose = before header\r\n"
            "\r\n"
            "[ general ]\r\n"
            "  Key\t=  a   b\t c ; not a comment\r\n"
            "// also a comment\r\n"
            "#NoEquals\r\n"
            "Two=x=y\r\n"
            "[General]\r\n"
            "Dup=1\r\n"
            "[rhymes\r\n"
            "Dup=2\r\n"
            "[ general ]\r\n"
            "Dup=3\r\n"
            "Added=new value\r\n"
            "[]\r\n"
            "Back=nameless\r\n"
            "\r\n"
            "[Zeta]\r\n"
            "k=v\r\n"
            "\r\n");
}

// The user's file as the user wrote it: a save changes only the line of a changed value
// and keeps the byte-order mark, the line ends, comments and lines it could not read.
TEST_F(IniFileTest, ASaveKeepsWhatTheUserWrote) {
  const struct {
    const char* name;
    std::string file;
    const char* key;    // in [S]; set to "new"
    std::string saved;  // the file afterwards
  } cases[] = {
      {"byte-order mark", "\xEF\xBB\xBF[S]\r\nk=old\r\n", "k", "\xEF\xBB\xBF[S]\r\nk=new\r\n"},
      {"CR-only line ends", "; c\r[S]\rk=old\rz=1\r", "k", "; c\r[S]\rk=new\rz=1\r"},
      {"LF line ends, new key", "[S]\nk=old\n\n[T]\nx=1\n", "n", "[S]\nk=old\nn=new\n\n[T]\nx=1\n"},
      {"comments and junk", "[S]\n; why\n k = old \njunk line\n", "k",
       "[S]\n; why\nk=new\njunk line\n"},
      {"a key twice: the later one", "[S]\nk=1\nk=old\n", "k", "[S]\nk=1\nk=new\n"},
  };
  for (const auto& c : cases) {
    write(c.file);
    {
      CIniFile ini(u"Lyrvane.ini", folder());
      ini.setValue("S", c.key, "new");
    }
    EXPECT_EQ(read(), c.saved) << c.name;
    CIniFile again(u"Lyrvane.ini", folder());
    EXPECT_EQ(again.getValue("S", c.key, ""), StrEx("new")) << c.name;
  }
}

// A setting written as it already stands changes nothing, so nothing is written; a
// read-only store never writes; a save goes through a link to its target and keeps the
// file's mode.
TEST_F(IniFileTest, OnlyAChangeIsWrittenAndTheFileStaysTheUsers) {
  const std::string text = "[S]\r\nk = same\r\nflag=yes\r\nn=junk\r\n";
  write(text);
  {
    CIniFile ini(u"Lyrvane.ini", folder());
    ini.setValue("S", "k", "same");
    ini.writeValue("S", "flag", true, false);      // "yes" reads as true already
    ini.writeValue("S", "n", std::int32_t(5), 5);  // unreadable, the default: left alone
    EXPECT_FALSE(ini.isDirty());
  }
  EXPECT_EQ(read(), text);
  {
    CIniFile ini(u"Lyrvane.ini", folder());
    ini.setReadOnly(true);
    ini.setValue("S", "k", "other");
    ini.save();
  }
  EXPECT_EQ(read(), text);

  fs::rename(dir / "Lyrvane.ini", dir / "real.ini");
  ::chmod((dir / "real.ini").c_str(), 0600);
  fs::create_symlink("real.ini", dir / "Lyrvane.ini");
  {
    CIniFile ini(u"Lyrvane.ini", folder());
    ini.setValue("S", "k", "other");
  }
  EXPECT_TRUE(fs::is_symlink(dir / "Lyrvane.ini"));
  EXPECT_EQ(read(), "[S]\r\nk=other\r\nflag=yes\r\nn=junk\r\n");
  EXPECT_EQ(fs::status(dir / "real.ini").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(IniFileTest, StoreNeverSetLeavesFileUntouched) {
  write("[B]\r\nk = v\r\n[A]\r\n");
  {
    CIniFile ini(u"Lyrvane.ini", folder());
    EXPECT_TRUE(ini.hasValue("B", "k"));
  }
  EXPECT_EQ(read(), "[B]\r\nk = v\r\n[A]\r\n");
  // Without a file and without a change nothing is created either.
  fs::remove(dir / "Lyrvane.ini");
  { CIniFile ini(u"Lyrvane.ini", folder()); }
  EXPECT_FALSE(exists());
}

TEST_F(IniFileTest, DestructorSavesDirtyStoreSorted) {
  {
    CIniFile ini(u"Lyrvane.ini", folder());
    ini.setValue("Rhymes", "b", "2");
    ini.setValue("Rhymes", "a", "1");
    ini.setValue("General", "Ж"_w, "ё"_w);
    ini.setValue("General", "Z", "z");
  }
  // Bytes above 0x7F sort after ASCII.
  EXPECT_EQ(read(), "[General]\r\nZ=z\r\n" + std::string("Ж"_w) + "=" + std::string("ё"_w) +
                        "\r\n\r\n[Rhymes]\r\na=1\r\nb=2\r\n\r\n");
}

TEST_F(IniFileTest, ValuesRoundTripThroughTheFile) {
  const StrEx values[] = {
      StrEx("line1\nline2"), StrEx("cr\rhere"),     StrEx("\"quoted\""),   StrEx("\"a\\nb\""),
      StrEx("x=y;z"),        StrEx("[not header]"), StrEx("; no comment"), StrEx("back\\slash"),
      StrEx("\""),           StrEx("\"\\\"\""),     StrEx("nul\0in", 7),   StrEx("..\\Data"),
  };
  {
    CIniFile ini(u"Lyrvane.ini", folder());
    for (int i = 0; i < int(std::size(values)); ++i)
      ini.setValue("S", StrEx("k") + CoreLib::toString(i, 10), values[i]);
    ini.setValue("name]with]brackets", "k", "v");
    ini.save();
  }
  // Plain values are written as they are.
  EXPECT_NE(read().find("k11=..\\Data\r\n"), std::string::npos);
  CIniFile ini(u"Lyrvane.ini", folder());
  for (int i = 0; i < int(std::size(values)); ++i) {
    StrEx got = ini.getValue("S", StrEx("k") + CoreLib::toString(i, 10), "<missing>");
    EXPECT_EQ(std::string(got.c_str(), got.length()),
              std::string(values[i].c_str(), values[i].length()))
        << "value " << i;
  }
  EXPECT_EQ(ini.getValue("name]with]brackets", "k", ""), StrEx("v"));
}

TEST_F(IniFileTest, NamesThatWouldNotReadBackAreRefused) {
  CIniFile ini(u"Lyrvane.ini", folder());
  for (const char* key : {"a=b", ";key", "//key", "[key", "line\nbreak", "cr\rkey"})
    EXPECT_THROW(ini.setValue("S", key, "v"), std::invalid_argument) << key;
  EXPECT_THROW(ini.setValue("Sec\ntion", "k", "v"), std::invalid_argument);
  EXPECT_THROW(ini.setValue("Sec\rtion", "k", "v"), std::invalid_argument);
  EXPECT_FALSE(ini.isDirty());
  // Harmless look-alikes are fine.
  ini.setValue("S", "a;b", "v");
  ini.setValue("S", "/k", "v");
  ini.save();
  CIniFile again(u"Lyrvane.ini", folder());
  EXPECT_TRUE(again.hasValue("S", "a;b"));
  EXPECT_TRUE(again.hasValue("S", "/k"));
}

TEST_F(IniFileTest, FailedSaveIsReportedAndRetried) {
  // A folder that does not exist yet: the load finds no file, the save cannot write.
  CIniFile ini(u"Lyrvane.ini", folder() + u"/later");
  ini.setValue("S", "k", "v");
  EXPECT_FALSE(ini.hasLoadFailed());
  EXPECT_THROW(ini.save(), Platform::FileError);
  EXPECT_TRUE(ini.isDirty());
  fs::create_directories(dir / "later");
  ini.save();
  EXPECT_FALSE(ini.isDirty());
  EXPECT_TRUE(fs::exists(dir / "later" / "Lyrvane.ini"));
}

TEST_F(IniFileTest, UnreadableFileIsNeverWrittenOver) {
  // Reading the start of a process's memory fails (for root too): the file exists but
  // its content cannot be read.
  fs::create_symlink("/proc/self/mem", dir / "Lyrvane.ini");
  {
    CIniFile ini(u"Lyrvane.ini", folder());
    EXPECT_EQ(ini.getValue("S", "k", "dflt"), StrEx("dflt"));
    EXPECT_TRUE(ini.hasLoadFailed());
    ini.setValue("S", "k", "other");
    EXPECT_THROW(ini.save(), Platform::FileError);
    EXPECT_TRUE(ini.isDirty());
  }  // the destructor's save fails the same way, and is swallowed
  EXPECT_TRUE(fs::is_symlink(dir / "Lyrvane.ini"));
  if (::geteuid() != 0) {
    fs::remove(dir / "Lyrvane.ini");
    write("[S]\r\nk=precious\r\n");
    ::chmod((dir / "Lyrvane.ini").c_str(), 0);
    {
      CIniFile ini(u"Lyrvane.ini", folder());
      ini.setValue("S", "k", "other");
      EXPECT_TRUE(ini.hasLoadFailed());
    }
    ::chmod((dir / "Lyrvane.ini").c_str(), 0644);
    EXPECT_EQ(read(), "[S]\r\nk=precious\r\n");
  }
}

TEST_F(IniFileTest, TypedValues) {
  write(
      "[T]\r\n"
      "B1= TrUe \r\nB2=oN\r\nB3=YES\r\nB4=0\r\nB5=2\r\n"
      "I1= -12 \r\nI2=12x\r\nI3=\r\nI4=2147483648\r\nI5=-2147483648\r\n"
      "W=" +
      std::string("ёлка"_w) + "\r\n");
  CIniFile ini(u"Lyrvane.ini", folder());
  bool b = false;
  EXPECT_TRUE(ini.readValue("T", "B1", b, false));
  EXPECT_TRUE(b);
  EXPECT_TRUE(ini.readValue("T", "B2", b, false));
  EXPECT_TRUE(ini.readValue("T", "B3", b, false));
  EXPECT_TRUE(ini.readValue("T", "B4", b, true));
  EXPECT_FALSE(b);
  EXPECT_FALSE(ini.readValue("T", "B5", b, true));
  EXPECT_TRUE(b);
  EXPECT_FALSE(ini.readValue("T", "Bx", b, false));
  EXPECT_FALSE(b);

  std::int32_t n = 0;
  EXPECT_TRUE(ini.readValue("T", "I1", n, 7));
  EXPECT_EQ(n, -12);
  for (const char* key : {"I2", "I3", "I4", "Ix"}) {
    n = 0;
    EXPECT_FALSE(ini.readValue("T", key, n, 7)) << key;
    EXPECT_EQ(n, 7) << key;
  }
  EXPECT_TRUE(ini.readValue("T", "I5", n, 7));
  EXPECT_EQ(n, INT32_MIN);

  std::u16string w;
  EXPECT_TRUE(ini.readValue("T", "W", w, u"x"));
  EXPECT_EQ(w, u"ёлка");
  EXPECT_FALSE(ini.readValue("T", "Wx", w, u"x"));
  EXPECT_EQ(w, u"x");

  StrEx s = "keep";
  EXPECT_FALSE(ini.readValue("T", "Sx", s));
  EXPECT_EQ(s, StrEx("keep"));

  ini.writeValue("T", "B1", false);
  ini.writeValue("T", "I1", std::int32_t(-5));
  ini.writeValue("T", "W", std::u16string(u"ёж"));
  EXPECT_EQ(ini.getValue("T", "B1", ""), StrEx("-"));
  EXPECT_EQ(ini.getValue("T", "I1", ""), StrEx("-5"));
  EXPECT_EQ(ini.getValue("T", "W", ""), StrEx("ёж"_w));
}

}  // namespace
