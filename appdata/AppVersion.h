// The running program's version, embedded by the build, and version numbers of four parts
// as settings and the update information write them ("3.7.0.0").
#pragma once

#include <cstdint>

#include "corelib/StrEx.h"

struct AppVersionNumber {
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::uint16_t revision = 0;
  std::uint16_t build = 0;

  // Four "."-separated unsigned 16-bit decimals; true when they read and major is not 0.
  // On false the number holds what was read.
  bool parse(const char* text);
  // "major.minor.revision.build".
  CoreLib::StrEx format() const;
  // Negative, 0 or positive as this version is older, the same or newer.
  int compare(const AppVersionNumber& other) const;
};

// The version the program was built as, never empty.
CoreLib::StrEx GetAppVersionString();
AppVersionNumber GetAppVersion();
