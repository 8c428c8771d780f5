/*
 * Builds a rhyme dictionary from word forms and writes it through RhymeDict. addWord checks each
 * form, splits it at clausulaStart and files it under its clausula as a (prefix, class) key that
 * holds the lowest frequency class seen, while _counts tallies every outcome. build then drops
 * records and entries, names the remaining prefixes by their position in alphabet order, orders
 * the records by compareClausulas, derives the interval index, encodes one block per non-empty
 * interval and fills _header. write needs a successful build: it moves the header and the class
 * counts into the dictionary and writes the container, aborting it on failure.
 */
#include "rhymelib/RhymeDictBuilder.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "corelib/Alphabet.h"
#include "corelib/Letters.h"
#include "dictlib/container/OutZipFile.h"
#include "dictlib/results/ResultValueTypes.h"
#include "rhymelib/RhymeDict.h"
#include "rhymelib/RhymeRecords.h"

namespace RhymeLib {

void RhymeDictBuilder::setMinPrefixCount(int n) {
  // The minimum is stored in one byte of the header, so it must lie in 1..255.
  if (n < 1 || n > 255) throw std::invalid_argument("RhymeDictBuilder::setMinPrefixCount");
  _minPrefixCount = n;
}

void RhymeDictBuilder::setLemmaCounts(std::uint32_t lemmas, std::uint32_t badLemmas,
                                      std::uint32_t emptyParadigms) {
  // Without these counts, build takes the lemma count from the number of distinct spellings.
  _lemmasGiven = true;
  _lemmas = lemmas;
  _badLemmas = badLemmas;
  _emptyParadigms = emptyParadigms;
}

void RhymeDictBuilder::addBadWord() {
  ++_counts.offered;
  ++_counts.badText;
}

RhymeDictBuilder::AddResult RhymeDictBuilder::addWord(std::string_view text, int accent,
                                                      int partOfSpeech, int frequencyClass) {
  // Every call counts as offered, whatever its outcome, so formCount covers bad and excluded forms
  // too.
  ++_counts.offered;
  const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
  if (text.empty()) {
    ++_counts.badText;
    return AddResult::bad;
  }
  // Hyphens and spaces are allowed inside a word; any other character that is not a letter makes
  // the word bad.
  for (char c : text)
    if (!alphabet.isLetter(c) && !alphabet.isHyphen(c) && !alphabet.isSpace(c)) {
      ++_counts.badText;
      return AddResult::bad;
    }
  if (partOfSpeech < 0 || partOfSpeech >= kPartOfSpeechClasses || frequencyClass < 0 ||
      frequencyClass > 8) {
    ++_counts.badClass;
    return AddResult::bad;
  }
  int length = static_cast<int>(text.size());
  // The accent is a letter index and must fall on a vowel.
  if (accent < 0 || accent >= length || !alphabet.isVowel(text[static_cast<std::size_t>(accent)])) {
    ++_counts.badStress;
    return AddResult::bad;
  }
  // "ё" always bears the stress: a stress before the word's last "ё" is wrong.
  for (int i = length - 1; i > accent; --i)
    if (alphabet.isVowel(text[static_cast<std::size_t>(i)]) &&
        alphabet.isDiacritic(text[static_cast<std::size_t>(i)]) &&
        alphabet.isAccented(text[static_cast<std::size_t>(i)])) {
      ++_counts.badStress;
      return AddResult::bad;
    }
  // Excluded forms are valid but cannot be stored, and the header counts them apart from bad
  // forms.
  if (length > kMaxWordLength) {
    ++_counts.tooLong;
    return AddResult::excluded;
  }
  // For "молоко" stressed on its last letter (accent 5), the final vowel follows a consonant, so
  // start is 4: the clausula is "ко", the prefix "моло", with one syllable.
  int start = clausulaStart(text.data(), length, accent);
  int clausulaLength = length - start;
  if (clausulaLength > kMaxClausulaLength) {
    ++_counts.longClausula;
    return AddResult::excluded;
  }
  int syllables = 0;
  // Syllables are the vowels of the clausula alone.
  for (int i = start; i < length; ++i)
    if (alphabet.isVowel(text[static_cast<std::size_t>(i)])) ++syllables;
  if (syllables > kMaxRhymeSyllables) {
    ++_counts.manySyllables;
    return AddResult::excluded;
  }

  std::string prefix(text.substr(0, static_cast<std::size_t>(start)));
  // A proper noun keeps its capitals in its prefix, where the list shows them ("Бебко́",
  // whatever case the source writes it in); its clausula, shared with common words, stays
  // in lower case and takes the capital where it starts the name.
  if (partOfSpeech == DictLib::PartOfSpeechClass::properNoun && !prefix.empty())
    CoreLib::capitalizeName(prefix.data());
  // The key includes the class, so the same prefix may stand under several classes of one
  // clausula. Because capitals are kept, a name and a common word differ by their prefix.
  Entries& entries = _byClausula[std::string(text.substr(static_cast<std::size_t>(start)))];
  auto [it, inserted] =
      entries.try_emplace(std::make_pair(std::move(prefix), partOfSpeech), frequencyClass);
  if (!inserted) {
    it->second = std::min(it->second, frequencyClass);  // the more frequent reading wins
    ++_counts.duplicates;
    return AddResult::duplicate;
  }
  ++_counts.added;
  return AddResult::added;
}

namespace {

bool textLess(const std::string& a, const std::string& b) {
  return CoreLib::compareText(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size())) < 0;
}

// The pointers refer into the keys of _byClausula, which stays unchanged while build uses them.
struct KeptRecord {
  const std::string* clausula;
  // (prefix, class, frequency class), the most frequent first when a record overflows.
  std::vector<std::tuple<const std::string*, int, int>> entries;
};

}  // namespace

bool RhymeDictBuilder::build() {
  const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
  // Results and per-build counters are reset while the counts from addWord stay, so build can run
  // again after more words are added.
  _records.clear();
  _prefixes.clear();
  _blocks.clear();
  _cacheReferences = 0;
  std::fill(std::begin(_classCounts), std::end(_classCounts), 0u);
  _counts.recordOverflow = 0;
  _counts.fewPrefixes = 0;
  _counts.namesAsWords = 0;

  // Which entries stay.
  std::vector<KeptRecord> kept;
  kept.reserve(_byClausula.size());
  for (const auto& [clausula, entries] : _byClausula) {
    KeptRecord record{&clausula, {}};
    for (const auto& [key, frequency] : entries) {
      // A proper noun whose lower-cased prefix is filed under another class of the same clausula
      // is dropped and counted as a name used as a word.
      if (key.second == DictLib::PartOfSpeechClass::properNoun) {
        std::string lower(key.first);
        for (char& c : lower) c = alphabet.toLowerChar(c);
        bool asWord = false;
        for (int c = 0; c < kPartOfSpeechClasses && !asWord; ++c)
          asWord = c != key.second && entries.count(std::make_pair(lower, c)) > 0;
        if (asWord) {
          ++_counts.namesAsWords;
          continue;
        }
      }
      record.entries.emplace_back(&key.first, key.second, frequency);
    }
    // A record with fewer entries than the minimum is dropped, and all of its entries count as
    // excluded.
    if (static_cast<int>(record.entries.size()) < _minPrefixCount) {
      _counts.fewPrefixes += static_cast<std::uint32_t>(record.entries.size());
      continue;
    }
    // On overflow the kMaxPrefixCount entries with the lowest frequency class stay, and the stable
    // sort keeps map order among equal classes: 8200 entries lose 9.
    if (record.entries.size() > std::size_t(kMaxPrefixCount)) {
      std::stable_sort(
          record.entries.begin(), record.entries.end(),
          [](const auto& a, const auto& b) { return std::get<2>(a) < std::get<2>(b); });
      _counts.recordOverflow += static_cast<std::uint32_t>(record.entries.size() - kMaxPrefixCount);
      record.entries.resize(std::size_t(kMaxPrefixCount));
    }
    kept.push_back(std::move(record));
  }

  // The prefix list, sorted by the alphabet order; a prefix is named by its index.
  std::unordered_set<std::string> used;
  // Only prefixes of kept entries enter the list, and each prefix's index is its position in
  // textLess order.
  for (const KeptRecord& record : kept)
    for (const auto& entry : record.entries) used.insert(*std::get<0>(entry));
  _prefixes.assign(used.begin(), used.end());
  std::sort(_prefixes.begin(), _prefixes.end(), textLess);
  // Prefix indices have 20 bits, so more than 1048576 prefixes cannot be named.
  if (_prefixes.size() > std::size_t(kMaxPrefixIndex) + 1)
    throw std::length_error("RhymeDictBuilder::build: more prefixes than 20 bits name");
  std::unordered_map<std::string, std::uint32_t> indexOf;
  indexOf.reserve(_prefixes.size());
  for (std::size_t i = 0; i < _prefixes.size(); ++i)
    indexOf.emplace(_prefixes[i], static_cast<std::uint32_t>(i));

  // Records in compareClausulas order.
  _records.reserve(kept.size());
  for (const KeptRecord& record : kept) {
    Rhyme rhyme;
    // addWord already excluded longer clausulas, so setClausula accepts each one and counts its
    // syllables.
    rhyme.setClausula(record.clausula->data(), static_cast<int>(record.clausula->size()));
    std::vector<PrefixID> ids;
    std::uint16_t mask = 0;
    for (const auto& [prefix, cls, frequency] : record.entries) {
      ids.emplace_back(indexOf.at(*prefix), cls, frequency);
      // The class mask gets one bit per class present: classes 0 and 3 give 9.
      mask = static_cast<std::uint16_t>(mask | (1u << cls));
    }
    // Sorting puts the list in PrefixID order (prefix, then class, then frequency class), the
    // order a record's list keeps.
    std::sort(ids.begin(), ids.end());
    for (const PrefixID& id : ids) rhyme.prefixes.add(id);
    rhyme.setClassMask(mask);
    _records.push_back(std::move(rhyme));
  }
  std::sort(_records.begin(), _records.end(),
            [](const Rhyme& a, const Rhyme& b) { return compareClausulas(a, b) < 0; });
  // An empty result writes nothing, and write refuses as well.
  if (_records.empty()) return false;

  int rows = 1;
  // The row count is the largest syllable count, at least one.
  for (const Rhyme& r : _records) rows = std::max(rows, r.syllables());
  _intervals.rebuild([this](int i) -> const Rhyme& { return _records[std::size_t(i)]; },
                     static_cast<int>(_records.size()), rows, alphabet);

  // One block per non-empty interval.
  RhymeBlockWriter writer;
  // Each interval's records are taken as the next run of the sorted list, in row and vowel order.
  std::size_t next = 0;
  for (int row = 0; row < _intervals.rows(); ++row)
    for (int v = 0; v < _intervals.vowels(); ++v) {
      std::uint32_t n = _intervals.size(row, v);
      if (n == 0) continue;
      writer.start();
      for (std::uint32_t k = 0; k < n; ++k) writer.add(_records[next++]);
      _blocks.push_back(writer.bytes());
      _cacheReferences += static_cast<std::uint32_t>(writer.cacheReferences());
    }

  _computeStatistics();
  _header.rhymeCount = static_cast<std::uint32_t>(_records.size());
  _header.maxRhymeSylls = static_cast<std::uint8_t>(rows);
  _header.minPrefixCount = static_cast<std::uint8_t>(_minPrefixCount);
  _header.formCount = _counts.offered;
  // Excluded counts valid forms that were left out, bad counts forms refused outright, and
  // formCount is every offer.
  _header.excludedWordCount = _counts.tooLong + _counts.longClausula + _counts.manySyllables +
                              _counts.recordOverflow + _counts.fewPrefixes + _counts.namesAsWords;
  _header.badWordCount = _counts.badText + _counts.badStress + _counts.badClass;
  return true;
}

void RhymeDictBuilder::_computeStatistics() {
  const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
  RhymeHeader& h = _header;
  h.clearHeader();
  // Each prefix's vowels are counted once, so a word's syllables are its prefix vowels plus its
  // clausula's syllables.
  std::vector<std::uint32_t> prefixVowels(_prefixes.size());
  for (std::size_t i = 0; i < _prefixes.size(); ++i)
    for (char c : _prefixes[i])
      if (alphabet.isVowel(c)) ++prefixVowels[i];
  std::vector<std::uint32_t> recordsPerPrefix(_prefixes.size());
  std::unordered_set<std::string> spellings;
  _wordCount = 0;
  unsigned longest = 0, mostSyllables = 0;
  for (const Rhyme& r : _records) {
    h.ClausulaLetters.add(static_cast<std::uint32_t>(r.length()));
    h.PrefixPerClausula.add(static_cast<std::uint32_t>(r.prefixes.getSize()));
    std::uint32_t lastPrefix = ~0u;
    for (const PrefixID& id : r.prefixes) {
      const std::string& prefix = _prefixes[id.prefixIndex()];
      unsigned letters = static_cast<unsigned>(prefix.size()) + static_cast<unsigned>(r.length());
      unsigned syllables = prefixVowels[id.prefixIndex()] + static_cast<unsigned>(r.syllables());
      h.WordLength.add(letters);
      h.WordSyllables.add(syllables);
      longest = std::max(longest, letters);
      mostSyllables = std::max(mostSyllables, syllables);
      ++_classCounts[id.partOfSpeech()];
      ++_wordCount;
      // A record's list is sorted by prefix, so a change of prefix marks a new word: it adds one
      // record for that prefix and one spelling, and further classes of the same prefix add
      // neither.
      if (id.prefixIndex() != lastPrefix) {
        ++recordsPerPrefix[id.prefixIndex()];
        spellings.insert(prefix + r.clausula());
        lastPrefix = id.prefixIndex();
      }
    }
  }
  for (std::size_t i = 0; i < _prefixes.size(); ++i) {
    h.PrefixLetters.add(static_cast<std::uint32_t>(_prefixes[i].size()));
    h.ClausulaPerPrefix.add(recordsPerPrefix[i]);
  }
  h.maxWordLength = static_cast<std::uint8_t>(longest);
  h.maxWordSylls = static_cast<std::uint8_t>(mostSyllables);
  if (_lemmasGiven) {
    h.lemmaCount = _lemmas;
    h.badLemmaCount = _badLemmas;
    h.emptyParaCount = _emptyParadigms;
  } else {
    // Without given counts, the lemma count is the number of distinct word spellings.
    h.lemmaCount = static_cast<std::uint32_t>(spellings.size());
  }
}

bool RhymeDictBuilder::write(std::u16string_view path, RhymeDict& dict) const {
  if (_records.empty()) return false;
  // Only the RhymeHeader part of the dictionary is overwritten with the built header.
  static_cast<RhymeHeader&>(dict) = _header;
  dict.setEntryCount(_wordCount);
  // The entry count is the number of list entries, one for each word and class.
  dict.setFlags(dict.getFlags() | DictLib::DictInfo::kEntryCountValid);
  DictLib::GramCompositionTable& table = dict.getGramTable();
  table.clearCounters();
  for (int c = 0; c < kPartOfSpeechClasses; ++c)
    if (_classCounts[c]) table.add(c, 0, static_cast<std::int32_t>(_classCounts[c]));

  DictLib::COutZipFile out;
  if (!out.open(path, dict.ContainerSignature())) return false;
  try {
    // Any failure or exception aborts the output instead of closing it, and the exception still
    // propagates.
    if (!dict.writeBuilt(out, _intervals, _prefixes, _blocks)) {
      out.abort();
      return false;
    }
    out.close();
  } catch (...) {
    out.abort();
    throw;
  }
  return true;
}

}  // namespace RhymeLib
