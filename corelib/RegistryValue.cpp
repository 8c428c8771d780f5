/*
 * Keeps one string setting cached between reads and writes of the platform store. splitPath turns
 * the constructor's path into a key and a value name only once, on the first read or write. When
 * the path begins with a backslash, it joins the path to the process-wide base key, so a base key
 * set after that is not seen by this object. get serves the cache once a read has succeeded, write
 * stores only after that, and the destructor calls write.
 */
#include "corelib/RegistryValue.h"

#include "platform/StringTable.h"

namespace CoreLib {

namespace {
// A function-local static, so the base key exists on first use even from other static
// initialisers.
std::u16string& baseKey() {
  static std::u16string key;
  return key;
}
}  // namespace

RegistryValue::RegistryValue(std::u16string path, std::u16string defaultValue, bool alwaysReRead,
                             Platform::RegistryRoot root)
    : _root(root),
      _alwaysReRead(alwaysReRead),
      _valueName(std::move(path)),
      _cached(defaultValue),
      _default(std::move(defaultValue)) {}

RegistryValue::~RegistryValue() {
  try {
    write();
  } catch (...) {
    // A destructor never throws; the store reports nothing but memory exhaustion.
  }
}

void RegistryValue::splitPath() {
  if (_split) return;
  _split = true;
  std::u16string path = std::move(_valueName);
  _valueName.clear();
  std::size_t start = 0;
  // Example: base key "Soft\App\" and path "\Sub\Name" give key "Soft\App\Sub" and name "Name";
  // "Name" alone gives an empty key.
  if (!path.empty() && path[0] == u'\\') {
    _keyPath = baseKey();
    start = path.find_first_not_of(u'\\');
    if (start == std::u16string::npos) start = path.size();
  }
  std::size_t end = path.size();
  while (end > start && path[end - 1] == u'\\') --end;
  std::u16string_view rest(path.data() + start, end - start);
  std::size_t last = rest.rfind(u'\\');
  if (last == std::u16string_view::npos) {
    _valueName.assign(rest);
  } else {
    _keyPath.append(rest.substr(0, last));
    _valueName.assign(rest.substr(last + 1));
  }
  // "Software\Lyrvane\" and "Software\Lyrvane" name one key.
  while (!_keyPath.empty() && _keyPath.back() == u'\\') _keyPath.pop_back();
}

std::u16string RegistryValue::get() {
  if (_done && !_alwaysReRead) return _cached;
  return read();
}

std::u16string RegistryValue::read() {
  splitPath();
  std::u16string value;
  if (!Platform::readRegistryValue(_root, _keyPath, _valueName, value)) return _default;
  // A stored value ends at its first NUL, as a registry string does.
  std::size_t nul = value.find(u'\0');
  if (nul != std::u16string::npos) value.resize(nul);
  _cached = std::move(value);
  _done = true;
  return _cached;
}

void RegistryValue::write() {
  if (!_done) return;
  splitPath();
  if (Platform::writeRegistryValue(_root, _keyPath, _valueName, _cached)) _done = true;
}

bool RegistryValue::setBaseKey(unsigned id) {
  const std::u16string* text = Platform::findString(id);
  if (!text) return false;
  baseKey() = *text;
  if (!baseKey().empty() && baseKey().back() != u'\\') baseKey().push_back(u'\\');
  return true;
}

const std::u16string& RegistryValue::getBaseKey() { return baseKey(); }

}  // namespace CoreLib
