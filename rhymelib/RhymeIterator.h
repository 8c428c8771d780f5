// Walks the rhyme records of a loaded rhyme dictionary. Exact mode finds the query
// word's own record; rhyme mode delivers the records of the query's interval (clausula
// syllables, stressed vowel) in record order and then those of its paired vowel's
// interval. The dictionary keeps each block it has decompressed; an iterator holds the
// block it reads and its own place in it, so any number of iterators can walk one
// dictionary at once.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "corelib/FastObject.h"
#include "corelib/FixedStr.h"
#include "corelib/Word.h"
#include "rhymelib/Rhyme.h"
#include "rhymelib/RhymeRecords.h"

namespace DictLib {
class Form;
}

namespace RhymeLib {

class RhymeDict;

using RhymeWord = CoreLib::WordT<CoreLib::StrT<31>>;

// Splits a stressed word into prefix and clausula (see clausulaStart); false when the
// word has no stress position.
bool splitClausula(const RhymeWord& word, CoreLib::StrT<31>& clausula, CoreLib::StrT<31>& prefix);

// The canonical grammatical information of a part-of-speech class (0..11), through its
// category: 0, 1, 6, 8, 11, 12, 13, 14, 16, 22, 26, 27.
std::uint8_t categoryOfClass(int partOfSpeech);

class RhymeIterator {
 public:
  enum Mode : std::uint8_t { rhymeMode = 0, exactMode = 1 };

  RhymeIterator() = default;
  RhymeIterator(const RhymeIterator&) = delete;
  RhymeIterator& operator=(const RhymeIterator&) = delete;

  // Positions on the first record; false when there is none. A call with the same
  // dictionary, an equal word (letters and stresses) and the same mode does nothing and
  // returns false.
  // With `listsOnDemand` every record comes with an empty prefix list until
  // loadCandidates() reads it.
  bool start(RhymeDict* dict, const RhymeWord& word, Mode mode, bool listsOnDemand = false);
  // Reads the current record's prefix list when it was left for later; false when the
  // list breaks the format (the walk then ends).
  bool loadCandidates();
  // Moves to the next record; false when the iteration is over.
  bool next();
  bool isPositioned() const { return _positioned; }
  void reset();

  const Rhyme& current() const { return _current; }
  int candidateCount() const { return _current.prefixes.getSize(); }
  // Candidate i of the current record: the prefix text and its PrefixID.
  const char* getPrefix(int i, PrefixID* id = nullptr) const;
  // The same with its length.
  const char* getPrefix(int i, PrefixID& id, int& length) const;
  // Brings candidate i's prefix into the cache ahead of getPrefix: its place in the list
  // at `offsetOnly`, else its letters (whose place should be in the cache by then).
  void prefetchPrefix(int i, bool offsetOnly) const;
  // The word of candidate i (prefix + clausula) with its stress on the clausula's
  // stressed vowel; false when it would exceed 30 letters.
  bool makeWord(int i, RhymeWord& word) const;
  // The same as a form whose grammatical information is the canonical one of the
  // candidate's part-of-speech class.
  bool makeForm(int i, DictLib::Form& form) const;

  // Where the current record of a walk with lists on demand lies: the interval's records
  // (kept by the dictionary while it stays loaded) and its index among them; null and -1
  // for the plain walk.
  const std::shared_ptr<const IntervalRecords>& currentRecords() const { return _records; }
  int currentIndex() const { return _records ? _nextRecord - 1 : -1; }

  // Whether the walk met a block that did not unpack or a record that broke the format;
  // the dictionary is then marked damaged too.
  bool isDamaged() const { return _damaged; }
  std::uint32_t total() const { return _total; }
  std::uint32_t delivered() const { return _delivered; }
  const RhymeWord& word() const { return _word; }

 private:
  bool _loadBlock(char vowel);
  bool _readNext();
  void _markDamaged();

  CoreLib::CPtr<RhymeDict> _dict;
  RhymeWord _word;
  Mode _mode = rhymeMode;
  bool _positioned = false;
  bool _listsOnDemand = false;
  bool _listPending = false;
  Rhyme _current;
  RhymeBlockReader _reader;
  std::shared_ptr<const std::vector<std::uint8_t>> _block;
  // A walk with lists on demand goes through the headers the dictionary read once.
  std::shared_ptr<const IntervalRecords> _records;
  int _nextRecord = 0;
  ListPlace _currentList;
  char _loadedVowel = '\0';
  char _queryVowel = '\0';
  int _row = -1;
  std::uint32_t _total = 0;
  std::uint32_t _delivered = 0;
  bool _damaged = false;
};

}  // namespace RhymeLib
