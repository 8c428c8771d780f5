/*
 * Reads and writes two composite settings values through CIniFile. Column sets go through
 * wordFieldSetToString and wordFieldSetFromString as a comma list of English field codes. String
 * lists are split and joined on commas by DelimitedList.
 */
#include "dictlib/settings/IniValues.h"

namespace DictLib {

bool readColumnSet(CoreLib::CIniFile& ini, const CoreLib::StrEx& section, const CoreLib::StrEx& key,
                   WordFieldSet& set) {
  // An absent key returns false before any parsing, so the caller's set keeps its value. A present
  // key whose items are all unknown gives the empty set and still returns true.
  if (!ini.hasValue(section, key)) return false;
  wordFieldSetFromString(ini.getValue(section, key, CoreLib::StrEx()), set);
  return true;
}

void writeColumnSet(CoreLib::CIniFile& ini, const CoreLib::StrEx& section,
                    const CoreLib::StrEx& key, WordFieldSet set) {
  ini.setValue(section, key, wordFieldSetToString(set, CoreLib::LangEnglish, 0));
}

bool readStringList(CoreLib::CIniFile& ini, const CoreLib::StrEx& section,
                    const CoreLib::StrEx& key, CoreLib::Array<CoreLib::StrEx>& list,
                    const char* const* defaultNames, int count) {
  list.removeAll();
  if (ini.hasValue(section, key)) {
    CoreLib::DelimitedList items(ini.getValue(section, key, CoreLib::StrEx()), ',');
    items.split(list);
    // A negative count accepts any number of items. For example, "x,y,z" read with count 2 is
    // discarded, and the defaults are used instead.
    if (count < 0 || list.getSize() == count) return true;
    list.removeAll();
  }
  for (int i = 0; defaultNames && (count < 0 ? defaultNames[i] != nullptr : i < count); ++i)
    list.add(CoreLib::StrEx(defaultNames[i]));
  return false;
}

void writeStringList(CoreLib::CIniFile& ini, const CoreLib::StrEx& section,
                     const CoreLib::StrEx& key, const CoreLib::Array<CoreLib::StrEx>& list) {
  CoreLib::DelimitedList items(',');
  items.appendAll(list);
  ini.setValue(section, key, items.getText());
}

}  // namespace DictLib
