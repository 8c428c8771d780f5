// The one ini store of the process ("Lyrvane.ini" in the folder of the user's settings,
// Platform::userFilesFolder) and the interface of the settings objects that live in it,
// one object per section.
//
// Every settings accessor builds the store before its own object, and both are
// function-local statics, so at exit each settings object writes its keys into the
// still-living store, and the store, destroyed last, writes the file once.
#pragma once

#include <string>
#include <string_view>

#include "corelib/IniFile.h"
#include "corelib/StrEx.h"

namespace DictLib {

inline constexpr char16_t kIniFileName[] = u"Lyrvane.ini";

// The store, built on the first call.
CoreLib::CIniFile& getIniStore();
// Puts the store's file into another folder; only before the store is built (tests
// point it at a temporary folder), else std::invalid_argument.
void setIniStoreDirectory(std::u16string_view directory);
bool isIniStoreBuilt();

class IIniSettings {
 public:
  virtual void setDefaults() = 0;
  // "[Section]", then one "Key=value" line per key.
  virtual CoreLib::StrEx toText() const = 0;
  // toText with each line feed as "<br>\n" and the section header in bold.
  virtual CoreLib::StrEx toHtml() const;
  virtual void load() = 0;
  virtual void save() = 0;
  virtual ~IIniSettings() = default;
};

}  // namespace DictLib
