#pragma once
// A program folder of the desktop program's own for an end-to-end test, as a user unpacks
// it: the program writes its settings and histories there.
#include <QProcessEnvironment>
#include <QString>
#include <filesystem>
#include <string>

namespace AppTesting {

// Makes `root`/bin with the program and its hook library from `build`, and links the
// dictionaries, word lists, pages and images of `data` there (none when `data` is empty).
// Returns the environment to start the program in: user folders under `root`, the X
// display, and the sanitizer of a test build told of the web engine's own mismatched
// deletes.
inline QProcessEnvironment MakeProgramFolder(const std::filesystem::path& root,
                                             const std::filesystem::path& build,
                                             const std::filesystem::path& data) {
  namespace fs = std::filesystem;
  const fs::path bin = root / "bin";
  fs::create_directories(bin);
  for (const char* name : {"lyrvane-desktop", "LyrvaneHook.so"}) fs::copy_file(build / name, bin / name);
  if (!data.empty())
    for (const auto& e : fs::directory_iterator(data)) {
      const std::string ext = e.path().extension().string();
      if (ext == ".dic" || ext == ".htm" || ext == ".css" || ext == ".png" || ext == ".txt" ||
          ext == ".xsl")
        fs::create_symlink(e.path(), bin / e.path().filename());
    }
  fs::create_directories(root / "run");
  fs::permissions(root / "run", fs::perms::owner_all);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString((root / "run").string()));
  env.insert("XDG_CONFIG_HOME", QString::fromStdString((root / "config").string()));
  env.insert("XDG_DATA_HOME", QString::fromStdString((root / "data").string()));
  env.insert("QT_QPA_PLATFORM", "xcb");
  const QString asan = env.value("ASAN_OPTIONS");
  env.insert("ASAN_OPTIONS", (asan.isEmpty() ? QString() : asan + ":") +
                                 QStringLiteral("new_delete_type_mismatch=0"));
  env.remove("WAYLAND_DISPLAY");
  return env;
}

}  // namespace AppTesting
