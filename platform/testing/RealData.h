// The real dictionaries that data/build.sh makes, for the tests that read them: where they
// are, and a test's step that skips it where they are not built, or fails it where they are
// required (CI sets LYRVANE_REQUIRE_REAL_DATA=1, as it builds them first).
//
// The folder is the one the build was configured with (the CMake cache variable
// LYRVANE_REAL_DATA_DIR, the release program folder build/bin by default);
// LYRVANE_REAL_DICT_DIR names another when a test runs.
//
// Include from tests only.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

namespace Platform::Testing {

std::filesystem::path realDataFolder();

// The real dictionaries must be there (LYRVANE_REQUIRE_REAL_DATA set, and not to "0").
bool realDataRequired();

// Empty when the folder holds every file named; else which one is missing.
std::string missingRealData(std::initializer_list<const char*> names);

}  // namespace Platform::Testing

// In a test or its SetUp: a test that cannot run over the real dictionaries for the reason
// given is skipped, or fails where they are required.
#define LYRVANE_SKIP_WITHOUT_REAL_DATA_BECAUSE(reason)                                     \
  do {                                                                                     \
    const std::string lyrvaneWhy_ = std::string(reason) + " (scripts/run.sh builds them)"; \
    if (::Platform::Testing::realDataRequired()) FAIL() << lyrvaneWhy_;                    \
    GTEST_SKIP() << lyrvaneWhy_;                                                           \
  } while (0)

// In a test or its SetUp: skipped, or failed where they are required, unless the real
// dictionaries' folder holds every file named.
#define LYRVANE_SKIP_WITHOUT_REAL_DATA(...)                                                  \
  do {                                                                                       \
    const std::string lyrvaneMissing_ = ::Platform::Testing::missingRealData({__VA_ARGS__}); \
    if (!lyrvaneMissing_.empty()) LYRVANE_SKIP_WITHOUT_REAL_DATA_BECAUSE(lyrvaneMissing_);   \
  } while (0)
