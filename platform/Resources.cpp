/*
 * Looks up a compiled-in file by exact name, scanning kEmbeddedFiles in order up to the entry
 * whose name is null.
 */
#include "platform/Resources.h"

namespace Platform {

std::string_view embeddedResource(std::string_view name, bool* found) {
  for (const detail::EmbeddedFile* f = detail::kEmbeddedFiles; f->name; ++f) {
    if (name == f->name) {
      if (found) *found = true;
      return {reinterpret_cast<const char*>(f->data), *f->size};
    }
  }
  if (found) *found = false;
  return {};
}

}  // namespace Platform
