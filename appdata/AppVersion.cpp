/*
 * Reads, writes and compares four-part version numbers, and gives the running program's version as
 * built from the LYRVANE_APP_VERSION text.
 */
#include "appdata/AppVersion.h"

#include "appdata/BuildVersion.h"
#include "corelib/DelimitedList.h"

bool AppVersionNumber::parse(const char* text) {
  *this = AppVersionNumber();
  CoreLib::DelimitedList items(CoreLib::StrEx(text ? text : ""), '.');
  std::uint16_t* parts[] = {&major, &minor, &revision, &build};
  for (std::uint16_t* part : parts) {
    CoreLib::StrEx item;
    if (!items.next(item) || item.isEmpty()) return false;
    std::uint32_t value = 0;
    for (int i = 0; i < item.length(); ++i) {
      const char c = item[i];
      if (c < '0' || c > '9') return false;
      value = value * 10 + std::uint32_t(c - '0');
      // Checked after each digit, so a long digit string stops at the first step past 65535 before
      // value can grow further; "65536" fails.
      if (value > 0xFFFF) return false;
    }
    *part = static_cast<std::uint16_t>(value);
  }
  return major != 0;
}

CoreLib::StrEx AppVersionNumber::format() const {
  CoreLib::DelimitedList items('.');
  items.appendUInt(major);
  items.appendUInt(minor);
  items.appendUInt(revision);
  items.appendUInt(build);
  return items.getText();
}

int AppVersionNumber::compare(const AppVersionNumber& other) const {
  const std::uint16_t a[] = {major, minor, revision, build};
  const std::uint16_t b[] = {other.major, other.minor, other.revision, other.build};
  for (int i = 0; i < 4; ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

CoreLib::StrEx GetAppVersionString() { return CoreLib::StrEx(LYRVANE_APP_VERSION); }

AppVersionNumber GetAppVersion() {
  AppVersionNumber version;
  version.parse(LYRVANE_APP_VERSION);
  return version;
}
