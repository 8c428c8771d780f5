#include "platform/Shell.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/File.h"

namespace Platform {

std::string executablePath() {
  std::vector<char> buffer(260);
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) {
      int e = errno;
      throw FileError(FileError::causeOfErrno(e), e, "/proc/self/exe");
    }
    if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), n);
    buffer.resize(buffer.size() * 2);  // the name may have been cut: try a larger buffer
  }
}

std::string currentFolder() {
  std::vector<char> buffer(260);
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size())) return buffer.data();
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
}

namespace {

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return home;
  struct passwd* pw = ::getpwuid(::getuid());
  return pw && pw->pw_dir && *pw->pw_dir == '/' ? pw->pw_dir : "";
}

std::string withoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// An XDG base folder: the variable when it holds an absolute path, else the default
// under the home folder.
std::string xdgFolder(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value && *value == '/') return withoutTrailingSlashes(value);
  std::string home = homeFolder();
  if (home.empty()) return {};
  return withoutTrailingSlashes(home) + "/" + fallback;
}

}  // namespace

std::string specialFolderPath(int folder) {
  switch (folder) {
    case specialFolderAppData:
      return xdgFolder("XDG_CONFIG_HOME", ".config");
    case specialFolderLocalAppData:
      return xdgFolder("XDG_DATA_HOME", ".local/share");
    case specialFolderStartup: {
      std::string config = xdgFolder("XDG_CONFIG_HOME", ".config");
      return config.empty() ? config : config + "/autostart";
    }
    default:
      return {};
  }
}

std::string programFolder() {
  std::string exe = executablePath();
  std::size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : exe.substr(0, slash);
}

std::string userFilesFolderFor(const std::string& programFolder, UserFiles kind) {
  // access() asks the permissions and a read-only mount alike, for the real user.
  if (!programFolder.empty() && ::access(programFolder.c_str(), W_OK) == 0) return programFolder;
  std::string base = specialFolderPath(kind == UserFiles::settings ? specialFolderAppData
                                                                   : specialFolderLocalAppData);
  if (base.empty()) return {};
  std::string folder = base + "/lyrvane";
  std::error_code ignored;  // a folder that cannot be made fails later, at the write
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

std::string userFilesFolder(UserFiles kind) { return userFilesFolderFor(programFolder(), kind); }

}  // namespace Platform
