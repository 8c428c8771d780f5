#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Shell.h"
#include "platform/TempDirTesting.h"

namespace {

namespace fs = std::filesystem;

// Where the files of each kind go for that program folder, as "settings|data", asked
// without the right to write it: root writes everywhere, so a root run asks as "nobody".
std::string askReadOnly(const std::string& programFolder) {
  if (::geteuid() != 0) {
    ::chmod(programFolder.c_str(), 0555);
    std::string answer =
        Platform::userFilesFolderFor(programFolder, Platform::UserFiles::settings) + "|" +
        Platform::userFilesFolderFor(programFolder, Platform::UserFiles::data);
    ::chmod(programFolder.c_str(), 0755);
    return answer;
  }
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    std::string answer =
        Platform::userFilesFolderFor(programFolder, Platform::UserFiles::settings) + "|" +
        Platform::userFilesFolderFor(programFolder, Platform::UserFiles::data);
    if (::write(fds[1], answer.data(), answer.size()) < 0) ::_exit(3);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string answer;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, n);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return answer;
}

TEST(UserFilesFolder, BesideAWritableProgramElseInTheXdgFolders) {
  Platform::Testing::TempDir tmp("lyrvane_userfiles_");
  const std::string program = tmp.path("program");
  const std::string config = tmp.path("config");
  const std::string data = tmp.path("data");
  fs::create_directories(program);
  fs::create_directories(config);
  fs::create_directories(data);
  // The XDG folders must be the asking user's to write.
  for (const std::string& dir : {tmp.dir().string(), config, data}) ::chmod(dir.c_str(), 0777);
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);

  EXPECT_EQ(Platform::userFilesFolderFor(program, Platform::UserFiles::settings), program);
  EXPECT_EQ(Platform::userFilesFolderFor(program, Platform::UserFiles::data), program);

  EXPECT_EQ(askReadOnly(program), config + "/lyrvane|" + data + "/lyrvane");
  EXPECT_TRUE(fs::is_directory(config + "/lyrvane"));
  EXPECT_TRUE(fs::is_directory(data + "/lyrvane"));
  // A program folder that is not there is no place to write either.
  EXPECT_EQ(Platform::userFilesFolderFor(tmp.path("gone"), Platform::UserFiles::data),
            data + "/lyrvane");

  // The running program's own answer is one of the two.
  const std::string own = Platform::userFilesFolder(Platform::UserFiles::settings);
  EXPECT_TRUE(own == Platform::programFolder() || own == config + "/lyrvane") << own;
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
