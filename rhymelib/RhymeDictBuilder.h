// Builds a rhyme dictionary from stressed word forms: each word is split into prefix and
// clausula, words sharing a clausula share one record, records are grouped into
// intervals by (clausula syllables, stressed vowel), and every non-empty interval
// becomes one container block. What the format cannot hold (a word over 30 letters, a
// clausula over 14 letters or 7 syllables, a record over 8191 entries) is dropped and
// counted in the header.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "rhymelib/Rhyme.h"
#include "rhymelib/RhymeHeader.h"
#include "rhymelib/RhymeIntervals.h"

namespace RhymeLib {

class RhymeDict;

class RhymeDictBuilder {
 public:
  enum class AddResult {
    added,
    duplicate,  // the same word, stress and class again
    excluded,   // the format cannot hold it
    bad,        // not a stressed word of the alphabet
  };

  // Why words were dropped, for the build log.
  struct Counts {
    std::uint32_t offered = 0;
    std::uint32_t added = 0;
    std::uint32_t duplicates = 0;
    std::uint32_t badText = 0;         // characters other than letters, hyphens, blanks
    std::uint32_t badStress = 0;       // no vowel at the stress, or a stress before "ё"
    std::uint32_t badClass = 0;        // class or frequency class out of range
    std::uint32_t tooLong = 0;         // over 30 letters
    std::uint32_t longClausula = 0;    // over 14 letters
    std::uint32_t manySyllables = 0;   // clausula over 7 syllables
    std::uint32_t recordOverflow = 0;  // entries beyond the 8191 of a record
    std::uint32_t fewPrefixes = 0;     // in records below the minimum prefix count
    // Names spelled and stressed as a word of another class ("Сухо́й" beside "сухо́й"),
    // which the list shows once, as that word; the header counts them as excluded.
    std::uint32_t namesAsWords = 0;
  };

  RhymeDictBuilder() = default;

  // Records with fewer entries are dropped (1 keeps every record).
  void setMinPrefixCount(int n);
  // Lemma counts of the source; without them every distinct spelling counts as a lemma.
  void setLemmaCounts(std::uint32_t lemmas, std::uint32_t badLemmas, std::uint32_t emptyParadigms);

  // One word form in the current alphabet (Windows-1251), stressed on letter `accent`,
  // with its part-of-speech class (0..10) and frequency class (0..8; 0 most frequent).
  AddResult addWord(std::string_view text, int accent, int partOfSpeech, int frequencyClass);
  // An input form the caller could not read at all: counted as a bad word.
  void addBadWord();

  // Sorts prefixes and records, drops what the format cannot hold and computes the
  // interval index, the header and the record blocks. False when no record remains.
  bool build();

  // Writes the built dictionary to the path (replacing a file there only when all went
  // well). The dictionary object supplies the description (title, texts, versions); it
  // receives the header, the word count and the class counts. False when nothing was
  // built or the file cannot be written.
  bool write(std::u16string_view path, RhymeDict& dict) const;

  const Counts& counts() const { return _counts; }
  // After build:
  const RhymeHeader& header() const { return _header; }
  std::uint32_t wordCount() const { return _wordCount; }
  const std::vector<std::string>& prefixes() const { return _prefixes; }
  const std::vector<Rhyme>& records() const { return _records; }
  const RhymeIntervals& intervals() const { return _intervals; }
  // The encoded block of each non-empty interval, in interval order.
  const std::vector<std::string>& blocks() const { return _blocks; }
  // Words per part-of-speech class.
  const std::uint32_t* classCounts() const { return _classCounts; }
  // Records that named a cache slot instead of storing their list.
  std::uint32_t cacheReferences() const { return _cacheReferences; }

 private:
  // Frequency class per (prefix, class) of one clausula.
  using Entries = std::map<std::pair<std::string, int>, int>;

  void _computeStatistics();

  Counts _counts;
  int _minPrefixCount = 1;
  bool _lemmasGiven = false;
  std::uint32_t _lemmas = 0;
  std::uint32_t _badLemmas = 0;
  std::uint32_t _emptyParadigms = 0;
  std::map<std::string, Entries> _byClausula;

  RhymeHeader _header;
  std::uint32_t _wordCount = 0;
  std::vector<std::string> _prefixes;
  std::vector<Rhyme> _records;
  RhymeIntervals _intervals;
  std::vector<std::string> _blocks;
  std::uint32_t _classCounts[kPartOfSpeechClasses] = {};
  std::uint32_t _cacheReferences = 0;
};

}  // namespace RhymeLib
