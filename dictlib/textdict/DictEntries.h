// The search of a query across several text dictionaries at once (the synonym, epithet
// and explanatory dictionaries): the entries found are collected without duplicates, in
// the order found. The same headword in two dictionaries is found once, from the first
// dictionary in list order.
//
// Modes: 1 prefix listing, 3 exact key, 6 lemmas, 7 spelling variants, 10 combinations of
// the alternatives written in the query, 11 parts of a phrase. Modes 6, 7 and 11 use the
// morphology through the EntryMorphology handed to the search (the grammatical
// dictionary's is DictLib::LemmaEntryMorphology) and the morphological dictionary attached
// to the first dictionary; without them modes 6 and 7 find nothing and mode 11 looks its
// parts up as they stand.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "corelib/Array.h"
#include "corelib/FastObject.h"
#include "dictlib/dictionary/Phrase.h"
#include "dictlib/textdict/EntryMorphology.h"
#include "dictlib/textdict/Homonym.h"
#include "dictlib/textdict/TextDict.h"

namespace DictLib {

class DictEntries {
 public:
  // The mode that found an entry.
  enum Kind : std::uint8_t {
    KindPrefix = 1,  // prefix listing of a one-word key
    KindExact = 3,   // exact key, or a single word of a phrase
    KindLemma = 6,
    KindSpelling = 7,
    KindPrefixPhrase = 9,  // prefix listing of a key of several words
    KindCombination = 10,
    KindPhrasePart = 11,
  };

  class Entry : public virtual CoreLib::CFastObject {
   public:
    Entry(TextDict* dict, int entryIndex, int foundKind)
        : index(entryIndex), kind(static_cast<std::uint8_t>(foundKind)), dictionary(dict) {}
    // 0 for the same entry of the same dictionary; otherwise the order of the headwords.
    int compare(const Entry& other) const;

    std::int32_t index;
    Phrase key;
    std::uint8_t kind;
    std::uint8_t isReference = 0;
    CoreLib::CPtr<TextDict> dictionary;
  };

  using Dictionaries = CoreLib::Array<CoreLib::CPtr<TextDict>>;
  using Entries = CoreLib::Array<CoreLib::CPtr<Entry>>;

  DictEntries() = default;
  explicit DictEntries(const Dictionaries& dictionaries);

  // Not owned; null leaves the morphological modes without the morphology.
  void setMorphology(EntryMorphology* morphology) { _morphology = morphology; }
  // False when unchanged; turning it off drops the reference entries found.
  bool setKeepFlagged(bool keep);
  bool setSecondOption(bool allowed);
  bool getKeepFlagged() const { return _keepFlagged; }
  bool getSecondOption() const { return _secondOption; }

  // Looks the text up by the mode; limit -1 (or any negative) means no limit. True when
  // the mode added an entry. Modes other than 1, 3, 6, 7, 10 and 11 are
  // std::invalid_argument.
  bool search(const char* text, int mode, int limit, bool clearFirst);
  // Whether the last search met a query whose alternatives give more combinations than a
  // complex phrase lists; it then looked none of them up.
  bool wasQueryTooComplex() const { return _tooComplex; }

  bool addFound(TextDict& dictionary, int index, int kind);
  bool mergeEntry(const CoreLib::CPtr<Entry>& entry);
  // Entries that were not merged are removed from the array; true when some remain.
  bool mergeEntries(Entries& entries);
  void clear() { _found.removeAll(); }

  const Dictionaries& getDictionaries() const { return _dictionaries; }
  const Entries& getFound() const { return _found; }
  int getCount() const { return _found.getSize(); }
  const Entry& getEntry(int i) const { return *_found[i]; }

  // The modes and their steps.
  bool listByPrefix(const Homonym& key, int limit);
  bool findExact(const Homonym& key, int kind);
  bool searchLemmas(const Homonym& key, int limit);
  bool addLemmaEntries(const EntryLemmaSearch& search, int limit);
  bool searchSpellingVariants(const Homonym& key, int limit);
  bool searchComplexPhrase(const Homonym& key, int limit);
  bool searchPhraseParts(const Homonym& key, int limit);

 private:
  using Searches = std::vector<std::unique_ptr<EntryLemmaSearch>>;

  bool limitReached(int start, int limit) const {
    return limit >= 0 && _found.getSize() - start >= limit;
  }
  // The morphological dictionary of the first dictionary, when there is a morphology.
  DictEx* morphDict() const;
  std::unique_ptr<EntryLemmaSearch> lemmaSearch(const CoreLib::StrEx& word, int limit);
  // Looks up a phrase read from its marked text (false when it does not parse) or as it
  // stands.
  bool lookUpText(const CoreLib::StrEx& markedText, int kind);
  bool lookUpPhrase(const Phrase& phrase, int kind);
  // Prefix listing of a phrase with second option, else its exact lookup.
  bool lookUpPart(const Phrase& phrase, int kind, int prefixLimit);
  bool hasFoundKey(const Phrase& phrase) const;
  bool agreeTail(Phrase& out, const Searches& searches, const Phrase::Words& words, int i, int j);
  bool agreePair(Phrase& out, const Searches& searches, int i, int j);

  Dictionaries _dictionaries;
  Entries _found;
  EntryMorphology* _morphology = nullptr;
  bool _keepFlagged = true;
  bool _secondOption = true;
  bool _tooComplex = false;
};

}  // namespace DictLib
