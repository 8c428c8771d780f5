#include "platform/File.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// What is no regular file is refused for reading at once, with a reason: a pipe without
// a writer would block the open for ever, a device would never end.
TEST_F(FileTest, OnlyRegularFilesAreOpenedForReading) {
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  const struct {
    std::string path;
    int error;
  } cases[] = {
      {path("fifo"), Platform::kNotRegularFileError},
      {"/dev/null", Platform::kNotRegularFileError},
      {dir.string(), EISDIR},
  };
  for (const auto& c : cases) {
    for (auto mode : {Platform::File::modeRead, Platform::File::modeReadWrite}) {
      Platform::File f;
      EXPECT_FALSE(f.open(c.path, mode)) << c.path;
      EXPECT_EQ(f.lastError(), c.error) << c.path;
      EXPECT_FALSE(f.isOpen());
    }
  }
  const Platform::FileError e(Platform::FileError::Cause::generic, Platform::kNotRegularFileError,
                              path("fifo"));
  EXPECT_EQ(std::string(e.what()),
            path("fifo") + ": not a regular file (a pipe, a device or a socket)");
  // A pipe without a reader is not waited for when opened for writing either.
  Platform::File f;
  EXPECT_FALSE(f.open(path("fifo"), Platform::File::modeWrite));
  EXPECT_EQ(f.lastError(), ENXIO);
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

// Only the temporaries of this file whose writer is gone go; a running writer's, another
// file's, a name of another form and a folder stay.
TEST_F(FileTest, StaleTemporariesOfAFileAreRemoved) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  const std::string gone = std::to_string(child);
  const std::string target = path("history_Rhymes.dat");
  const std::string stale = target + ".tmp" + gone;
  const std::string kept[] = {
      Platform::temporaryPathFor(target),    // this process: a save under way
      target + ".tmp1",                      // init runs for ever
      path("history_Forms.dat.tmp") + gone,  // another file's
      target + ".tmp" + gone + "x",          // not a temporary's name
      target + ".tmp0" + gone,               //
  };
  for (const std::string& p : kept) Platform::writeFileAtomically(p, "x", 1);
  Platform::writeFileAtomically(stale, "x", 1);
  fs::create_directory(target + ".tmp" + std::to_string(child + 1));  // a folder stays
  EXPECT_EQ(Platform::removeStaleTemporaries(target), 1);
  EXPECT_FALSE(fs::exists(stale));
  for (const std::string& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
}
