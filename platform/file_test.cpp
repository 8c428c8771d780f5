#include "platform/File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/TempDirTesting.h"

namespace fs = std::filesystem;

class FileTest : public ::testing::Test {
 protected:
  std::string path(const char* name) const { return (dir / name).string(); }
  Platform::Testing::TempDir temp{"lyrvane_file_"};
  fs::path dir = temp.dir();
};

TEST_F(FileTest, WriteSeekReadBack) {
  Platform::File f;
  ASSERT_TRUE(f.open(path("a.bin"), Platform::File::modeWrite));
  f.write("hello world", 11);
  f.close();
  ASSERT_TRUE(f.open(path("a.bin"), Platform::File::modeRead));
  EXPECT_EQ(f.length(), 11);
  EXPECT_EQ(f.seek(6, Platform::File::begin), 6);
  char buf[16] = {};
  EXPECT_EQ(f.read(buf, sizeof buf), 5u);
  EXPECT_STREQ(buf, "world");
  EXPECT_EQ(f.read(buf, 1), 0u);
}

TEST_F(FileTest, OpenFailureKeepsErrorAndDoesNotThrow) {
  Platform::File f;
  EXPECT_FALSE(f.open(path("missing"), Platform::File::modeRead));
  EXPECT_EQ(f.lastError(), ENOENT);
  EXPECT_FALSE(f.open(dir.string(), Platform::File::modeRead));  // a folder is no file
  EXPECT_THROW(f.read(nullptr, 0), Platform::FileError);
}

TEST_F(FileTest, FullDiskIsReportedAsFileError) {
  Platform::File f;
  if (!f.open("/dev/full", Platform::File::modeWrite)) GTEST_SKIP() << "no /dev/full";
  try {
    f.write("x", 1);
    FAIL() << "write to a full device succeeded";
  } catch (const Platform::FileError& e) {
    EXPECT_EQ(e.cause(), Platform::FileError::Cause::diskFull);
    EXPECT_EQ(e.path(), "/dev/full");
  }
}

TEST_F(FileTest, AtomicWriteReplacesWholeOrNothing) {
  std::string target = path("t.txt");
  Platform::writeFileAtomically(target, "old", 3);
  Platform::writeFileAtomically(target, "new!", 4);
  EXPECT_EQ(fs::file_size(target), 4u);
  EXPECT_THROW(Platform::writeFileAtomically(path("no/such/dir/x"), "a", 1), Platform::FileError);
  for (auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename(), "t.txt");
}
