/*
 * Finds the folder of the real dictionaries for tests and tells whether a test must have them. One
 * environment variable overrides the folder fixed at build time. Another decides whether a missing
 * file fails the test rather than skipping it.
 */
#include "platform/testing/RealData.h"

#include <cstdlib>
#include <string_view>

namespace Platform::Testing {

std::filesystem::path realDataFolder() {
  const char* given = std::getenv("LYRVANE_REAL_DICT_DIR");
  // An empty variable counts as unset, so the built-in folder is used.
  return given && *given ? std::filesystem::path(given)
                         : std::filesystem::path(LYRVANE_REAL_DATA_DIR);
}

bool realDataRequired() {
  const char* required = std::getenv("LYRVANE_REQUIRE_REAL_DATA");
  // Any non-empty value except exactly "0" requires the data; "00" or "false" count as set.
  return required && *required && std::string_view(required) != "0";
}

std::string missingRealData(std::initializer_list<const char*> names) {
  const std::filesystem::path folder = realDataFolder();
  for (const char* name : names)
    if (!std::filesystem::exists(folder / name)) return "no " + (folder / name).string() + " built";
  return {};
}

}  // namespace Platform::Testing
