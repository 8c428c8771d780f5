// A parameter store over two maps that records the order of its calls, for tests of
// parameter sets and outputs. Include from *_test.cpp files only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "dictlib/query/QueryParameters.h"

namespace DictLib::IniTesting {

// Keeps each set of parameters in its own map and logs every call, hits and misses alike, in the
// order made; with QueryParameters a load logs eight readPrimary entries and then eight
// readSecondary entries.
class MapParameterStore : public IQueryParameterStore {
 public:
  bool readPrimary(CoreLib::StrEx name, CoreLib::StrEx& text) override {
    return read(primary, "readPrimary", name, text);
  }
  void writePrimary(CoreLib::StrEx name, CoreLib::StrEx text) override {
    write(primary, "writePrimary", name, text);
  }
  bool readSecondary(CoreLib::StrEx name, CoreLib::StrEx& text) override {
    return read(secondary, "readSecondary", name, text);
  }
  void writeSecondary(CoreLib::StrEx name, CoreLib::StrEx text) override {
    write(secondary, "writeSecondary", name, text);
  }
  virtual ~MapParameterStore() = default;

  // Public, so a test can seed values before a run and check the maps and the call log after it.
  std::map<std::string, std::string> primary, secondary;
  std::vector<std::string> calls;  // "readPrimary:Name", ...

 private:
  bool read(const std::map<std::string, std::string>& set, const char* op,
            const CoreLib::StrEx& name, CoreLib::StrEx& text) {
    // Logged before the lookup, so a name the map lacks still shows up in the log.
    calls.push_back(std::string(op) + ":" + name.c_str());
    auto it = set.find(name.c_str());
    // A miss leaves the caller's text unchanged.
    if (it == set.end()) return false;
    text = it->second.c_str();
    return true;
  }
  void write(std::map<std::string, std::string>& set, const char* op, const CoreLib::StrEx& name,
             const CoreLib::StrEx& text) {
    calls.push_back(std::string(op) + ":" + name.c_str());
    // operator[] inserts or overwrites, so a repeated write keeps only the last text while the log
    // keeps both calls.
    set[name.c_str()] = text.c_str();
  }
};

}  // namespace DictLib::IniTesting
