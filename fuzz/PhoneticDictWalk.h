// Opens a file as the orthoepic dictionary and, when it loads, uses every entry: its
// headword, and the lookups of its word, of that word cut short and of it with another
// ending, which reach the entries through the exact, stem and edit paths. The fuzz target
// runs this on each input, the seed test on each seed; damaged data may be refused but
// must never crash, read out of bounds or hang.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "corelib/Alphabet.h"
#include "corelib/HtmlPage.h"
#include "phonetics/PhoneString.h"
#include "phonetics/PhoneticDict.h"

namespace fuzzwalk {

struct PhoneticWalkResult {
  bool loaded = false;
  int entries = 0;
  int found = 0;  // lookups the dictionary decided
};

inline PhoneticWalkResult walkPhoneticDict(std::u16string_view path) {
  PhoneticWalkResult result;
  CoreLib::setLanguage(CoreLib::LangRussian);
  CoreLib::CPtr<PhoneticsLib::PhoneticDict> dict(new PhoneticsLib::PhoneticDict);
  if (!dict->loadFromFile(path)) return result;
  result.loaded = true;
  result.entries = dict->entryCount();
  const char vowel = CoreLib::getCurrentAlphabet().vowels()[0];
  for (int i = 0; i < dict->entryCount(); ++i) {
    (void)dict->getEntry(i);
    const char* entry = dict->entryAt(i);
    const char* plus = std::strrchr(entry, '+');
    const int length = static_cast<int>(plus ? plus - entry : std::strlen(entry));
    const std::string word(
        entry, static_cast<std::size_t>(std::min(length, PhoneticsLib::PronouncedWord::kCapacity)));
    for (const std::string& probe : {word, word.substr(0, word.size() / 2 + 1), word + vowel}) {
      PhoneticsLib::PronouncedWord w;
      w.assign(probe.c_str(), static_cast<int>(std::min<std::size_t>(
                                  probe.size(), PhoneticsLib::PronouncedWord::kCapacity)));
      w.stress = 1;
      if (dict->findException(w)) ++result.found;
    }
  }
  CoreLib::HtmlPage page;
  dict->writeStatisticsXml(page, true);
  return result;
}

}  // namespace fuzzwalk
