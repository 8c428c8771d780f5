/*
 * Collects the dictionary entries that match a search text into _found, across a list of text
 * dictionaries, by one of several search modes. search parses the text into a Homonym key and
 * dispatches on the mode. The lookups end in findExact or listByPrefix, and both add entries
 * through addFound, which parses each entry's body for its headword key. addFound drops duplicates
 * and, unless _keepFlagged is set, reference entries. The morphology modes go through _morphology
 * and the first dictionary's morphology dictionary to turn a word into lemmas, plural forms,
 * aspect partners, spelling suggestions or nominative forms before looking them up. After each
 * lookup, limitReached is checked against the count at the start of the search, so a search can
 * stop early.
 */
#include "dictlib/textdict/DictEntries.h"

#include <cstring>
#include <stdexcept>
#include <utility>

#include "dictlib/strarrays/ZipStrArray.h"
#include "dictlib/textdict/ComplexPhrase.h"

namespace DictLib {

namespace {

// Parts of speech and grammemes of the Russian table that the search relies on.
constexpr std::uint8_t kNoun = 0;
constexpr std::uint8_t kAdjective = 1;
constexpr std::uint8_t kInfinitive = 21;
constexpr std::uint64_t kPlural = 2;
constexpr std::uint64_t kNominative = 4;
// Number, case and gender: what an adjective and its noun agree in.
constexpr std::uint64_t kAgreement = 0xFFF;

// Phrases of several words by their texts; otherwise by text and then by stress.
int phraseOrder(const Phrase& a, const Phrase& b) {
  // Multi-word phrases never differ by stress. A phrase without marks equals any marked phrase
  // with the same text.
  if (a.getWordCount() > 1 && b.getWordCount() > 1) return a.getText().compare(b.getText());
  if (int d = a.getText().compare(b.getText())) return d;
  return a.getMarkCount() > 0 && b.getMarkCount() > 0 ? a.compare(b) : 0;
}

Phrase phraseOf(const Form& form) {
  Phrase p;
  p.fromAccentedWord(Phrase::Word(form));
  return p;
}

Phrase phraseOf(const Phrase::Word& word) {
  Phrase p;
  p.appendWord(word);
  return p;
}

// The key of a stored entry with its separator, as the entries are ordered.
CoreLib::StrEx storedKey(EntryStrArray& entries, int index) {
  // A stored item with no separator is taken whole as the key.
  const char* s = entries.itemAt(index);
  const char* separator = std::strchr(s, entries.getSeparator());
  CoreLib::StrEx key =
      separator ? CoreLib::StrEx(s, static_cast<int>(separator - s)) : CoreLib::StrEx(s);
  key += entries.getSeparator();
  return key;
}

}  // namespace

int DictEntries::Entry::compare(const Entry& other) const {
  // Apart from the same dictionary and index, entries with equal keys also compare equal. addFound
  // relies on this to drop repeated headwords from other places.
  if (dictionary == other.dictionary && index == other.index) return 0;
  return phraseOrder(key, other.key);
}

DictEntries::DictEntries(const Dictionaries& dictionaries) {
  for (const CoreLib::CPtr<TextDict>& d : dictionaries) _dictionaries.add(d);
}

bool DictEntries::setKeepFlagged(bool keep) {
  // The result tells whether the setting changed. Turning it off also removes reference entries
  // already found, walking backwards so that each removal leaves the unvisited items in place.
  if (keep == _keepFlagged) return false;
  _keepFlagged = keep;
  if (!keep)
    for (int i = _found.getSize() - 1; i >= 0; --i)
      if (_found[i]->isReference) _found.removeAt(i);
  return true;
}

bool DictEntries::setSecondOption(bool allowed) {
  if (allowed == _secondOption) return false;
  // The second option enables the prefix searches (listByPrefix and the prefix form of
  // lookUpPart).
  _secondOption = allowed;
  return true;
}

bool DictEntries::search(const char* text, int mode, int limit, bool clearFirst) {
  // With clearFirst false, the new results are appended to the earlier ones. The result tells only
  // whether this call added any.
  _tooComplex = false;
  if (clearFirst) _found.removeAll();
  if (_dictionaries.isEmpty()) return false;
  Homonym key;
  key.parseKey(text);
  // An empty key ends the search for every mode except 0 and 1. Mode 0 has no case below and
  // reaches the default.
  if (key.getText().isEmpty() && mode != 0 && mode != 1) return false;
  const int before = _found.getSize();
  switch (mode) {
    case 1:
      listByPrefix(key, limit);
      break;
    case 3:
      findExact(key, KindExact);
      break;
    case 6:
      searchLemmas(key, limit);
      break;
    case 7:
      searchSpellingVariants(key, limit);
      break;
    case 10:
      searchComplexPhrase(key, limit);
      break;
    case 11:
      searchPhraseParts(key, limit);
      break;
    default:
      throw std::invalid_argument("DictEntries::search: no such mode");
  }
  return _found.getSize() > before;
}

bool DictEntries::addFound(TextDict& dictionary, int index, int kind) {
  if (index < 0) return false;
  CoreLib::CPtr<Entry> entry(new Entry(&dictionary, index, kind));
  for (const CoreLib::CPtr<Entry>& f : _found)
    if (f->compare(*entry) == 0) return false;
  DictEntry* parser = dictionary.getEntryParser();
  // An entry is skipped when there is no parser or its body does not parse.
  if (parser == nullptr || !parser->setText(dictionary.getEntryBody(index))) return false;
  entry->key = parser->key.headword;
  entry->isReference = parser->isReference() ? 1 : 0;
  for (const CoreLib::CPtr<Entry>& f : _found)
    if (f->compare(*entry) == 0) return false;
  // A reference entry is dropped only after both duplicate checks.
  if (!_keepFlagged && entry->isReference) return false;
  _found.add(entry);
  return true;
}

bool DictEntries::mergeEntry(const CoreLib::CPtr<Entry>& entry) {
  bool known = false;
  for (const CoreLib::CPtr<TextDict>& d : _dictionaries)
    if (d.get() == entry->dictionary.get()) known = true;
  // An entry from a dictionary not yet listed brings its dictionary along and is added without a
  // duplicate check. The checks here compare dictionary and index only, never keys.
  if (!known) {
    _dictionaries.add(entry->dictionary);
    _found.add(entry);
    return true;
  }
  for (const CoreLib::CPtr<Entry>& f : _found)
    if (f->dictionary.get() == entry->dictionary.get() && f->index == entry->index) return false;
  _found.add(entry);
  return true;
}

bool DictEntries::mergeEntries(Entries& entries) {
  // i advances only when the entry was merged, so afterwards entries holds just the merged ones.
  for (int i = 0; i < entries.getSize();) {
    if (mergeEntry(entries[i]))
      ++i;
    else
      entries.removeAt(i);
  }
  return !entries.isEmpty();
}

bool DictEntries::findExact(const Homonym& key, int kind) {
  // Only the first dictionary that has any entries for the key is used, even if none of those
  // entries is added. Later dictionaries are not searched.
  for (const CoreLib::CPtr<TextDict>& d : _dictionaries) {
    const std::vector<int> indexes = d->findEntries(key);
    if (indexes.empty()) continue;
    bool added = false;
    // Putting added on the right of || keeps addFound running for every index.
    for (const int index : indexes) added = addFound(*d, index, kind) || added;
    return added;
  }
  return false;
}

bool DictEntries::lookUpText(const CoreLib::StrEx& markedText, int kind) {
  Homonym key;
  // A marked text that does not parse into a key looks up nothing.
  return key.parseKey(markedText) && findExact(key, kind);
}

bool DictEntries::lookUpPhrase(const Phrase& phrase, int kind) {
  Homonym key;
  key.assign(phrase);
  return findExact(key, kind);
}

bool DictEntries::lookUpPart(const Phrase& phrase, int kind, int prefixLimit) {
  // With the second option on, the phrase is treated as a prefix, and the result tells whether
  // anything was added.
  if (!_secondOption) return lookUpPhrase(phrase, kind);
  Homonym key;
  key.assign(phrase);
  const int before = _found.getSize();
  listByPrefix(key, prefixLimit);
  return _found.getSize() > before;
}

bool DictEntries::hasFoundKey(const Phrase& phrase) const {
  for (const CoreLib::CPtr<Entry>& f : _found)
    if (phraseOrder(f->key, phrase) == 0) return true;
  return false;
}

bool DictEntries::listByPrefix(const Homonym& key, int limit) {
  // Merges one sorted walk per dictionary by always taking the smallest current key, so the
  // results come out in key order across all dictionaries.
  if (!_secondOption) return false;
  const int kind = key.headword.isNotSingleWord() ? KindPrefixPhrase : KindPrefix;
  const int start = _found.getSize();
  struct Walk {
    TextDict* dictionary;
    std::unique_ptr<ZipStrArrayIterator> it;
    CoreLib::StrEx current;
  };
  std::vector<Walk> walks;
  for (const CoreLib::CPtr<TextDict>& d : _dictionaries) {
    const CoreLib::StrEx prefix = key.headword.getNormalizedText(d->getLanguage());
    auto it = std::make_unique<ZipStrArrayIterator>(d->getEntries());
    // A dictionary is left out when its iterator finds nothing for the prefix or has nothing next.
    if (!it->find(prefix, 1) || !it->hasNext()) continue;
    CoreLib::StrEx current = storedKey(d->getEntries(), it->nextIndex());
    walks.push_back(Walk{d.get(), std::move(it), current});
  }
  while (!walks.empty()) {
    std::size_t best = 0;
    for (std::size_t w = 1; w < walks.size(); ++w)
      if (walks[w].current.compare(walks[best].current) < 0) best = w;
    const CoreLib::StrEx smallest = walks[best].current;
    // The result of addFound is ignored, so a duplicate advances the walk without counting.
    addFound(*walks[best].dictionary, walks[best].it->nextIndex(), kind);
    if (limitReached(start, limit)) return true;
    // Of equal keys in several dictionaries only the first dictionary's entry is offered.
    for (std::size_t w = walks.size(); w-- > 0;) {
      Walk& walk = walks[w];
      if (walk.current.compare(smallest) != 0) continue;
      walk.it->next();
      if (walk.it->hasNext())
        walk.current = storedKey(walk.dictionary->getEntries(), walk.it->nextIndex());
      else
        walks.erase(walks.begin() + static_cast<std::ptrdiff_t>(w));
    }
  }
  return _found.getSize() > start;
}

DictEx* DictEntries::morphDict() const {
  // Morphology needs _morphology set and at least one dictionary, and only the first dictionary's
  // morphology dictionary is used.
  if (_morphology == nullptr || _dictionaries.isEmpty()) return nullptr;
  return _dictionaries[0]->getMorphDict();
}

std::unique_ptr<EntryLemmaSearch> DictEntries::lemmaSearch(const CoreLib::StrEx& word, int limit) {
  DictEx* morph = morphDict();
  if (morph == nullptr || word.isEmpty()) return nullptr;
  auto search =
      _morphology->searchLemmas(*morph, word, EntryMorphology::kLemmaSearchOptions, limit);
  // A search with no results becomes null, so callers need to test only the pointer.
  if (search && search->getCount() == 0) search.reset();
  return search;
}

bool DictEntries::searchLemmas(const Homonym& key, int limit) {
  if (key.headword.getWordCount() > 1 || morphDict() == nullptr) return false;
  // Asks for five times the limit, so a limit of 4 asks for 20. A limit of zero or less passes
  // unchanged, and addLemmaEntries gets the same widened limit.
  const int n = limit > 0 ? limit * 5 : limit;
  const auto search = lemmaSearch(CoreLib::StrEx(key.headword.getFirstWord().c_str()), n);
  return search && addLemmaEntries(*search, n);
}

bool DictEntries::addLemmaEntries(const EntryLemmaSearch& search, int limit) {
  const int start = _found.getSize();
  DictEx* morph = morphDict();
  for (int r = 0; r < search.getCount(); ++r) {
    const Form form = search.getResult(r);
    Homonym key;
    // Each result form becomes a marked key, and a form whose key does not parse is skipped.
    if (!key.parseKey(phraseOf(form).getMarkedText())) continue;
    const bool found = findExact(key, KindLemma);
    if (limitReached(start, limit)) return true;
    // A singular noun also looks up its plural form and then skips the verb step.
    if (form.gramInfo.partOfSpeech == kNoun && (form.gramInfo.grammemes & kPlural) == 0) {
      const int plural = search.formIndexForGram(r, DGramInfo(kNoun, kPlural));
      if (plural >= 0) {
        lookUpPhrase(phraseOf(search.buildForm(r, plural)), KindLemma);
        if (limitReached(start, limit)) return true;
      }
      continue;
    }
    // Aspect partners are tried only for a verb-family result that found no entry itself and whose
    // key is not already among the results.
    if (!found && morph && search.isVerbFamily(r) && !hasFoundKey(key.headword)) {
      for (const Form& partner : _morphology->findAspectPartners(*morph, search.getLemmaId(r))) {
        lookUpPhrase(phraseOf(partner), KindLemma);
        if (limitReached(start, limit)) return true;
      }
    }
  }
  return _found.getSize() > start;
}

bool DictEntries::searchSpellingVariants(const Homonym& key, int limit) {
  DictEx* morph = morphDict();
  if (key.headword.getWordCount() > 1 || morph == nullptr) return false;
  const int start = _found.getSize();
  const std::vector<Form> suggestions = _morphology->buildSpellingSuggestions(
      *morph, CoreLib::StrEx(key.headword.getFirstWord().c_str()), limit > 0 ? limit * 3 : -1);
  for (const Form& suggestion : suggestions) {
    lookUpText(phraseOf(suggestion).getMarkedText(), KindSpelling);
    if (limitReached(start, limit)) return true;
  }
  return _found.getSize() > start;
}

bool DictEntries::searchComplexPhrase(const Homonym& key, int limit) {
  // A single word has nothing to expand and is looked up as it is.
  if (!key.headword.isNotSingleWord()) return findExact(key, KindExact);
  const int start = _found.getSize();
  const ComplexPhrase complex(key.toText());
  // Above the cap no combination is tried, and _tooComplex records why nothing was found.
  if (complex.hasTooManyCombinations()) {
    _tooComplex = true;
    return false;
  }
  PhraseList combinations;
  complex.listCombinations(combinations);
  for (const Phrase& combination : combinations) {
    lookUpText(combination.getMarkedText(), KindCombination);
    if (limitReached(start, limit)) return true;
  }
  return _found.getSize() > start;
}

bool DictEntries::agreeTail(Phrase& out, const Searches& searches, const Phrase::Words& words,
                            int i, int j) {
  // Works only on a two-word stretch with a lemma search for its first word. The forms are tried
  // in order: a nominative one ends with false. The first form that intersectCategory accepts and
  // whose rebuilt form exists is rebuilt and followed by the second word unchanged.
  if (j - i != 2 || !searches[i] || _morphology == nullptr) return false;
  const EntryLemmaSearch& search = *searches[i];
  const std::uint64_t category = _morphology->grammemeCategory(kNominative);
  for (int r = 0; r < search.getCount(); ++r) {
    DGramInfo info = search.getFoundForm(r).gramInfo;
    if (info.grammemes & kNominative) return false;
    if (!info.intersectCategory(category, kNominative)) continue;
    const int n = search.formIndexForGram(r, info);
    if (n < 0) continue;
    out = phraseOf(search.buildForm(r, n));
    out.appendWords(words, i + 1, i + 2);
    return true;
  }
  return false;
}

bool DictEntries::agreePair(Phrase& out, const Searches& searches, int i, int j) {
  // The first word is tried as a noun, else as an adjective, and the second word must be the other
  // of the two. Both found forms must match in every bit of kAgreement.
  if (j - i != 2 || !searches[i] || !searches[i + 1] || _morphology == nullptr) return false;
  const EntryLemmaSearch& first = *searches[i];
  const EntryLemmaSearch& second = *searches[i + 1];
  std::uint8_t firstPos = kNoun;
  int a = first.findByGramInfo(DGramInfo(kNoun, 0));
  if (a < 0) {
    firstPos = kAdjective;
    a = first.findByGramInfo(DGramInfo(kAdjective, 0));
  }
  if (a < 0) return false;
  const int b = second.findByGramInfo(DGramInfo(firstPos == kNoun ? kAdjective : kNoun, 0));
  if (b < 0) return false;
  Form fa = first.getFoundForm(a);
  Form fb = second.getFoundForm(b);
  if ((fa.gramInfo.grammemes ^ fb.gramInfo.grammemes) & kAgreement) return false;
  const std::uint64_t category = _morphology->grammemeCategory(kNominative);
  auto toNominative = [&](const EntryLemmaSearch& search, int r, Form& form) {
    DGramInfo info = form.gramInfo;
    // A form whose category cannot take the nominative is kept as it is. One that can but has no
    // such form fails the pair.
    if (!info.intersectCategory(category, kNominative)) return true;
    const int n = search.formIndexForGram(r, info);
    if (n < 0) return false;
    form = search.buildForm(r, n);
    return true;
  };
  if (!toNominative(first, a, fa) || !toNominative(second, b, fb)) return false;
  out = phraseOf(fa);
  out.appendPhrase(phraseOf(fb), ' ');
  return true;
}

bool DictEntries::searchPhraseParts(const Homonym& key, int limit) {
  const Phrase& phrase = key.headword;
  if (phrase.getWordCount() < 2) return false;
  const int start = _found.getSize();
  // Combinations are tried first, then prefix matches of the whole phrase. A prefix hit skips the
  // part search below.
  searchComplexPhrase(key, limit);
  if (limitReached(start, limit)) return true;
  bool phraseFound = false;
  if (_secondOption) {
    const int before = _found.getSize();
    listByPrefix(key, 15);
    phraseFound = _found.getSize() > before;
    if (limitReached(start, limit)) return true;
  }

  Phrase::Words words;
  Phrase::Separators separators;
  phrase.splitWordsAndSeparators(words, separators);
  const int wordCount = words.getSize();
  const int resultLimit = limit > 0 ? limit * 5 : limit;
  // One lemma search per word, null where the morphology gives nothing. lemmaWords[i] holds the
  // result found for the infinitive when there is one, else an empty phrase.
  Searches searches(static_cast<std::size_t>(wordCount));
  std::vector<Phrase> lemmaWords(static_cast<std::size_t>(wordCount));
  for (int i = 0; i < wordCount; ++i) {
    searches[i] = lemmaSearch(CoreLib::StrEx(words.getAt(i)->c_str()), resultLimit);
    if (!searches[i]) continue;
    const int r = searches[i]->findFormByGramInfo(DGramInfo(kInfinitive, 0));
    if (r >= 0) lemmaWords[i] = phraseOf(searches[i]->getResult(r));
  }

  if (!phraseFound) {
    const ComplexPhrase complex(phrase.getMarkedText());
    // With fewer than two groups, every combination reuses the words split above. Only then do the
    // lemma and agreement fallbacks, which index by those words, run.
    const bool plain = complex.getGroupCount() < 2;
    if (complex.hasTooManyCombinations()) _tooComplex = true;
    PhraseList combinations;
    complex.listCombinations(combinations);
    for (const Phrase& combination : combinations) {
      Phrase::Words own;
      if (!plain) combination.splitWords(own);
      const Phrase::Words& w = plain ? words : own;
      const int n = w.getSize();
      // Tails run from longest to shortest. For the words a b c d they are a b c d, then b c d,
      // then c d.
      for (int t = n; t >= 2; --t) {
        const int first = n - t;
        Phrase tail;
        tail.appendWords(w, first);
        if (!lookUpPart(tail, KindPhrasePart, 15) && plain) {
          if (!lemmaWords[first].getText().isEmpty()) {
            Phrase withLemma = lemmaWords[first];
            withLemma.appendWords(w, first + 1);
            lookUpPart(withLemma, KindPhrasePart, 15);
          }
          Phrase agreed;
          if (t == 2 && agreeTail(agreed, searches, w, first, n))
            lookUpPart(agreed, KindPhrasePart, 15);
        }
        if (limitReached(start, limit)) return true;
      }
      for (int size = 3; size >= 2; --size) {
        for (int i = 0; i + size <= n; ++i) {
          // A three-word window that ends the phrase was already tried as a tail, so it is
          // skipped.
          if (size == 3 && i + size == n) continue;
          Phrase window;
          window.appendWords(w, i, i + size);
          if (!lookUpPhrase(window, KindPhrasePart) && plain) {
            if (!lemmaWords[i].getText().isEmpty()) {
              Phrase withLemma = lemmaWords[i];
              withLemma.appendWords(w, i + 1, i + size);
              lookUpPhrase(withLemma, KindPhrasePart);
            }
            Phrase agreed;
            if (size == 2 && agreePair(agreed, searches, i, i + 2))
              lookUpPhrase(agreed, KindPhrasePart);
          }
          if (limitReached(start, limit)) return true;
        }
      }
    }
  }

  // Finally each word alone is looked up exactly and through its lemmas, each with the full limit.
  for (int i = 0; i < wordCount; ++i) {
    lookUpText(phraseOf(*words.getAt(i)).getMarkedText(), KindExact);
    if (limitReached(start, limit)) return true;
    if (searches[i]) {
      addLemmaEntries(*searches[i], limit);
      if (limitReached(start, limit)) return true;
    }
  }
  const Phrase::Word& last = *words.getAt(wordCount - 1);
  // With the second option on, a last word of more than one character that is not followed by a
  // separator is also used as a prefix, with a limit of 5.
  if (_secondOption && last.length() > 1 && !phrase.endsWithSeparator()) {
    Homonym lastKey;
    lastKey.assign(phraseOf(last));
    listByPrefix(lastKey, 5);
  }
  return _found.getSize() > start;
}

}  // namespace DictLib
