/*
 * Exercises registry values read from a file-backed store, and the shell helpers for the module
 * path, path joining, XDG special folders and desktop-entry shortcuts. Each test gets its own
 * temporary folder, and SetUp points the registry store at a file inside it, so no test sees
 * values another one wrote.
 */
#include "corelib/Shell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "corelib/RegistryValue.h"
#include "platform/Encoding.h"
#include "platform/TempDirTesting.h"

namespace fs = std::filesystem;
using Platform::RegistryRoot;

namespace {

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override { Platform::setRegistryFile((dir / "Lyrvane.registry").string()); }
  std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Declared before dir because members are initialised in declaration order and dir is a
  // reference into this object's folder path.
  Platform::Testing::TempDir _tmp{"lyrvane_shell_"};
  const fs::path& dir = _tmp.dir();
};

using RegistryTest = TempFolder;
using ShellTest = TempFolder;

}  // namespace

TEST_F(RegistryTest, SplitsPathIntoKeyAndValueName) {
  ASSERT_TRUE(Platform::writeRegistryValue(RegistryRoot::localMachine,
                                           u"Software\\Microsoft\\Internet Explorer", u"Version",
                                           u"11.0.1"));
  // The last backslash-separated part becomes the value name and the rest the key; false asks for
  // a cached read rather than a fresh one on every get.
  CoreLib::RegistryValue v(u"Software\\Microsoft\\Internet Explorer\\Version", u"none", false,
                           RegistryRoot::localMachine);
  EXPECT_EQ(v.get(), u"11.0.1");
  EXPECT_EQ(v.getKeyPath(), u"Software\\Microsoft\\Internet Explorer");
  EXPECT_EQ(v.getValueName(), u"Version");

  // With no root given the lookup goes to the current user, where nothing was written, and isDone
  // reports false when the default was used.
  CoreLib::RegistryValue other(u"Software\\Microsoft\\Internet Explorer\\Version", u"none");
  EXPECT_EQ(other.get(), u"none");  // another root: missing, so the default
  EXPECT_FALSE(other.isDone());
}

TEST_F(RegistryTest, LeadingBackslashIsUnderTheBaseKey) {
  ASSERT_TRUE(CoreLib::RegistryValue::setBaseKey(135));
  EXPECT_EQ(CoreLib::RegistryValue::getBaseKey(), u"Software\\Lyrvane\\");
  EXPECT_FALSE(CoreLib::RegistryValue::setBaseKey(64999));
  ASSERT_TRUE(Platform::writeRegistryValue(RegistryRoot::currentUser, u"Software\\Lyrvane\\Win",
                                           u"Pos", u"10,20"));
  ASSERT_TRUE(Platform::writeRegistryValue(RegistryRoot::currentUser, u"Software\\Lyrvane", u"Top",
                                           u"a\tb\\c\nd"));
  // Leading backslashes place the path under the base key and the trailing one is dropped, so this
  // resolves to the Win key under the base with value name Pos.
  CoreLib::RegistryValue pos(u"\\\\Win\\Pos\\", u"");
  EXPECT_EQ(pos.get(), u"10,20");
  EXPECT_EQ(pos.getKeyPath(), u"Software\\Lyrvane\\Win");
  CoreLib::RegistryValue top(u"\\Top", u"");
  EXPECT_EQ(top.get(), u"a\tb\\c\nd");  // escapes of the store come back intact
}

TEST_F(RegistryTest, CachesUnlessAskedToReRead) {
  // An ASSERT inside a lambda only returns from the lambda, so a failed write does not end the
  // test by itself.
  auto write = [](const char16_t* v) {
    ASSERT_TRUE(Platform::writeRegistryValue(RegistryRoot::currentUser, u"K", u"V", v));
  };
  write(u"1");
  CoreLib::RegistryValue cached(u"K\\V", u"d"), fresh(u"K\\V", u"d", true);
  EXPECT_EQ(cached.get(), u"1");
  EXPECT_EQ(fresh.get(), u"1");
  write(u"2");
  EXPECT_EQ(cached.get(), u"1");
  EXPECT_EQ(fresh.get(), u"2");
}

TEST_F(RegistryTest, ReadingAMissingValueWritesNothing) {
  {
    CoreLib::RegistryValue v(u"Nothing\\Here", u"default");
    EXPECT_EQ(v.get(), u"default");
  }
  EXPECT_FALSE(fs::exists(dir / "Lyrvane.registry"));
  // A damaged store is read around its bad lines.
  std::ofstream(dir / "Lyrvane.registry") << "garbage\nHKCU\tK\tV\tok\n\t\t\n";
  CoreLib::RegistryValue v(u"K\\V", u"");
  EXPECT_EQ(v.get(), u"ok");
}

TEST_F(ShellTest, ModuleFolderAndJoinedPaths) {
  std::u16string exe = CoreLib::getModulePath();
  EXPECT_EQ(exe, Platform::utf8ToUtf16(fs::canonical("/proc/self/exe").string()));
  EXPECT_EQ(CoreLib::getModuleDirectory() + u"/" +
                Platform::utf8ToUtf16(fs::path(Platform::utf16ToUtf8(exe)).filename().string()),
            exe);
  EXPECT_EQ(CoreLib::combinePath(u"/a", u"b.txt"), u"/a/b.txt");
  // A trailing slash on the folder and a leading backslash on the tail do not double the
  // separator, and backslashes become slashes.
  EXPECT_EQ(CoreLib::combinePath(u"/a/", u"\\b\\c.txt"), u"/a/b/c.txt");
  EXPECT_EQ(CoreLib::combinePath(u"", u"b"), u"b");
  EXPECT_EQ(CoreLib::getModuleRelativePath(u"Lyrvane.ini"),
            CoreLib::getModuleDirectory() + u"/Lyrvane.ini");
  EXPECT_TRUE(CoreLib::isExistingFile(exe));
  EXPECT_FALSE(CoreLib::isExistingFile(CoreLib::getModuleDirectory()));
  EXPECT_FALSE(CoreLib::isExistingFile(u"/no/such/file"));
}

TEST_F(ShellTest, SpecialFoldersFollowXdg) {
  // The environment is saved and restored by hand; only EXPECT checks come before the restore, so
  // it always runs.
  const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
  std::string saved = savedConfig ? savedConfig : "";
  std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("XDG_CONFIG_HOME", (dir / "cfg").c_str(), 1);
  EXPECT_EQ(CoreLib::getSpecialFolderPath(Platform::specialFolderStartup),
            Platform::utf8ToUtf16((dir / "cfg" / "autostart").string()));
  ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  ::setenv("HOME", dir.c_str(), 1);
  // A relative XDG_CONFIG_HOME is ignored and the folder falls back to .config under HOME.
  EXPECT_EQ(CoreLib::getSpecialFolderPath(Platform::specialFolderAppData),
            Platform::utf8ToUtf16((dir / ".config").string()));
  EXPECT_EQ(CoreLib::getSpecialFolderPath(12345), u"");
  if (savedConfig)
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(ShellTest, ShortcutIsADesktopEntryWithQuotedArguments) {
  fs::path file = dir / "autostart" / "lyrvane.desktop";
  // The autostart folder does not exist beforehand, so createShortcut has to make it.
  ASSERT_TRUE(CoreLib::createShortcut(u"/opt/My Apps/lyrvane", Platform::utf8ToUtf16(file.string()),
                                      u"Лирвейн\nsecond line", u"start \"a b\" $(rm -rf ~);%f"));
  // The newline in the name is written as a backslash followed by n; in Exec each word is quoted
  // on its own, a quoted phrase stays one word, the dollar sign gets a doubled backslash before it
  // and the percent sign is doubled.
  EXPECT_EQ(slurp(file),
            "[Desktop Entry]\nType=Application\nName=Лирвейн\\nsecond line\n"
            "Comment=Лирвейн\\nsecond line\n"
            "Exec=\"/opt/My Apps/lyrvane\" \"start\" \"a b\" \"\\\\$(rm\" \"-rf\" \"~);%%f\"\n"
            "Terminal=false\nX-GNOME-Autostart-enabled=true\n");
  EXPECT_FALSE(CoreLib::createShortcut(u"/bin/x", u"/proc/forbidden/x.desktop", u"", u""));
}
