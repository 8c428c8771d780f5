// One string value of the program's settings store (the registry of the desktop the
// program was made for; here the small store of platform/Registry.h). Read on demand,
// cached, and written back when the object goes away.
#pragma once

#include <string>

#include "platform/Registry.h"

namespace CoreLib {

class RegistryValue {
 public:
  // `path` is "key\...\name"; a path that begins with "\" lies under the base key.
  RegistryValue(std::u16string path, std::u16string defaultValue, bool alwaysReRead = false,
                Platform::RegistryRoot root = Platform::RegistryRoot::currentUser);
  RegistryValue(const RegistryValue&) = delete;
  RegistryValue& operator=(const RegistryValue&) = delete;
  // Writes the cached value back; failures are ignored.
  ~RegistryValue();

  // The cached value when it was read or written and re-reading is not asked for.
  std::u16string get();
  // The stored value, or the default when it cannot be read (the cache then stays).
  std::u16string read();
  // Stores the cached value. A value that was never read or written successfully is not
  // written: the store would only get the default.
  void write();

  const std::u16string& getKeyPath() const noexcept { return _keyPath; }
  const std::u16string& getValueName() const noexcept { return _valueName; }
  bool isDone() const noexcept { return _done; }

  // Loads the base key from string-table entry `id` and ends it with "\". False when
  // the entry does not exist.
  static bool setBaseKey(unsigned id);
  static const std::u16string& getBaseKey();

 private:
  void splitPath();

  Platform::RegistryRoot _root;
  bool _done = false;
  bool _alwaysReRead;
  bool _split = false;
  std::u16string _valueName;  // the whole path until it is split
  std::u16string _keyPath;
  std::u16string _cached;
  std::u16string _default;
};

}  // namespace CoreLib
