// Files compiled into the program (string table, HTML templates, style sheets).
#pragma once

#include <string_view>

namespace Platform {

namespace detail {
struct EmbeddedFile {
  const char* name;
  const unsigned char* data;
  const unsigned long* size;
};
extern const EmbeddedFile kEmbeddedFiles[];
}  // namespace detail

// The bytes of the embedded file with this name (relative to resources/embed, "/"
// separated); `found` tells a missing file from an empty one.
std::string_view embeddedResource(std::string_view name, bool* found = nullptr);

}  // namespace Platform
