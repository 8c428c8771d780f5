// Hash map of the engine. A key type outside the integers, enums and pointers gives
// MapHash and MapKeyEqual specialisations of its own.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "corelib/StrEx.h"

namespace CoreLib {

template <typename K>
struct MapHash {
  std::size_t operator()(const K& key) const { return std::hash<K>()(key); }
};

template <typename K>
struct MapKeyEqual {
  bool operator()(const K& a, const K& b) const { return a == b; }
};

// String keys are compared byte for byte over their whole length.
template <>
struct MapHash<StrEx> {
  std::size_t operator()(const StrEx& key) const {
    return std::hash<std::string_view>()(
        std::string_view(key.c_str(), static_cast<std::size_t>(key.length())));
  }
};

template <>
struct MapKeyEqual<StrEx> {
  bool operator()(const StrEx& a, const StrEx& b) const {
    return a.length() == b.length() &&
           std::memcmp(a.c_str(), b.c_str(), static_cast<std::size_t>(a.length())) == 0;
  }
};

template <typename K, typename V>
class Map {
  using Table = std::unordered_map<K, V, MapHash<K>, MapKeyEqual<K>>;

 public:
  // hashSize: the number of buckets to start with (17 unless the owner asks otherwise).
  explicit Map(int hashSize = 17) : _table(hashSize > 0 ? std::size_t(hashSize) : 17) {}
  virtual ~Map() = default;
  Map(const Map&) = delete;
  Map& operator=(const Map&) = delete;

  int getCount() const { return static_cast<int>(_table.size()); }
  bool isEmpty() const { return _table.empty(); }

  // False for an absent key; else true and the value.
  bool lookup(const K& key, V& value) const {
    auto it = _table.find(key);
    if (it == _table.end()) return false;
    value = it->second;
    return true;
  }
  // The stored value, or null for an absent key.
  V* lookupPtr(const K& key) {
    auto it = _table.find(key);
    return it == _table.end() ? nullptr : &it->second;
  }
  const V* lookupPtr(const K& key) const {
    auto it = _table.find(key);
    return it == _table.end() ? nullptr : &it->second;
  }
  void setAt(const K& key, const V& value) { _table[key] = value; }
  // The value of key, added value-initialised when absent.
  V& operator[](const K& key) { return _table[key]; }
  bool removeKey(const K& key) { return _table.erase(key) != 0; }
  void removeAll() { _table.clear(); }

  // Iteration over {key, value} pairs in no particular order.
  auto begin() { return _table.begin(); }
  auto end() { return _table.end(); }
  auto begin() const { return _table.begin(); }
  auto end() const { return _table.end(); }

 private:
  Table _table;
};

}  // namespace CoreLib
