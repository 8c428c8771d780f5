/*
 * Walks one interval (clausula syllables, stressed vowel) of a loaded rhyme dictionary for a query
 * word. start resets the iterator and finds the row and the query vowel. It loads the interval
 * either as a decoded block read by the block reader or, with lists on demand, as the dictionary's
 * pre-read headers, then positions on the first record. next advances until the index's total is
 * delivered, passing in rhyme mode to the paired vowel's interval. Prefix lists come with each
 * record or later through loadCandidates, and every unreadable block or record is reported to the
 * dictionary as damage.
 */
#include "rhymelib/RhymeIterator.h"

#include <algorithm>
#include <cstring>

#include "corelib/Alphabet.h"
#include "corelib/Letters.h"
#include "dictlib/grammar/Form.h"
#include "dictlib/results/ResultValueTypes.h"
#include "rhymelib/RhymeDict.h"
#include "rhymelib/RhymeIntervals.h"
#include "rhymelib/RhymedWords.h"

namespace RhymeLib {

// A negative start from clausulaStart means the word cannot be split. Otherwise the clausula is
// the tail from there and the prefix the letters before it.
bool splitClausula(const RhymeWord& word, CoreLib::StrT<31>& clausula, CoreLib::StrT<31>& prefix) {
  int start = clausulaStart(word.c_str(), word.length(), word.accent);
  if (start < 0) return false;
  clausula.assignTail(word.c_str(), start);
  prefix.assign(word.c_str(), start);
  return true;
}

std::uint8_t categoryOfClass(int partOfSpeech) {
  static const std::uint8_t categories[] = {0, 1, 6, 8, 11, 12, 13, 14, 16, 22, 26, 27};
  // The class number indexes the table directly; any number outside the range gives the category
  // any.
  return partOfSpeech >= 0 && partOfSpeech <= kPartOfSpeechClasses
             ? categories[partOfSpeech]
             : DictLib::PartOfSpeechCategory::any;
}

void RhymeIterator::reset() {
  _dict = nullptr;
  _word = RhymeWord();
  _mode = rhymeMode;
  _positioned = false;
  _current.clear();
  _reader.start(nullptr, 0, 0);
  _block.reset();
  _records.reset();
  _nextRecord = 0;
  _currentList = ListPlace();
  _loadedVowel = '\0';
  _queryVowel = '\0';
  _listsOnDemand = false;
  _listPending = false;
  _row = -1;
  _total = 0;
  _delivered = 0;
  _damaged = false;
}

bool RhymeIterator::start(RhymeDict* dict, const RhymeWord& word, Mode mode, bool listsOnDemand) {
  // The same query returns false before reset, so the running walk keeps its place.
  if (dict && dict == _dict.get() && mode == _mode && word.equals(_word)) return false;
  reset();
  _dict = dict;
  _word = word;
  _mode = mode;
  _listsOnDemand = listsOnDemand;
  if (!dict || !dict->isRhymeDataLoaded() || word.accent < 0 || word.accent >= word.length())
    return false;
  // Row 0 holds clausulas of one syllable, counted from the stressed letter.
  _row = word.countSyllablesFrom(word.accent) - 1;
  if (_row < 0 || _row >= dict->maxRhymeSylls) return false;
  char letter = word[word.accent];
  CoreLib::toLowerLetter(&letter);
  _queryVowel = letter;
  const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();

  if (mode == exactMode) {
    // The walk to the word's record passes over the lists of the records before it.
    _listsOnDemand = true;
    _total = dict->intervalSize(_row, letter);
    CoreLib::StrT<31> clausula, prefix;
    Rhyme probe;
    if (_total > 0 && _loadBlock(letter) && splitClausula(word, clausula, prefix) &&
        probe.setClausula(clausula.c_str(), clausula.length())) {
      // The headers are in record order: the first that does not sort before the word's
      // is found by bisection.
      const std::vector<RecordHeader>& records = _records->records;
      const auto at =
          std::partition_point(records.begin(), records.end(), [&probe](const RecordHeader& h) {
            return compareClausulas(h.clausula, h.length, h.syllables, probe.clausula(),
                                    probe.length(), probe.syllables()) < 0;
          });
      _nextRecord = static_cast<int>(at - records.begin());
      _readNext();
      // Only a header with exactly the word's clausula bytes counts. The total then becomes 1, so
      // the first next() ends the walk.
      if (_positioned && _current.length() == probe.length() &&
          std::memcmp(_current.clausula(), probe.clausula(), std::size_t(probe.length())) == 0)
        _total = 1;
      else
        _positioned = false;
    } else {
      _positioned = false;
    }
    _listsOnDemand = listsOnDemand;
    if (_positioned && !listsOnDemand) loadCandidates();
    _delivered = 0;
  } else {
    char paired = alphabet.pairedVowel(letter);
    _total = dict->intervalSize(_row, letter) + (paired ? dict->intervalSize(_row, paired) : 0);
    if (_total > 0) {
      // When the query vowel's interval does not load or yields no record, the walk starts in the
      // paired vowel's interval.
      if (!(_loadBlock(letter) && _readNext()) && paired && _loadBlock(paired)) _readNext();
    }
  }
  if (!_positioned) _total = 0;
  return _positioned;
}

bool RhymeIterator::next() {
  if (!_positioned) return false;
  // The walk stops once the index's total is reached, even if the block holds more records.
  if (++_delivered >= _total) {
    _positioned = false;
    return false;
  }
  if (_readNext()) return true;
  // The switch is made only from the query vowel to its pair. A read failing in the pair's
  // interval, or in exact mode, is damage.
  if (_mode == rhymeMode && _loadedVowel == _queryVowel) {
    char paired = CoreLib::getCurrentAlphabet().pairedVowel(_queryVowel);
    if (paired && _loadBlock(paired) && _readNext()) return true;
  }
  // The index promised more records than the blocks hold.
  _markDamaged();
  return false;
}

void RhymeIterator::_markDamaged() {
  _damaged = true;
  _dict->markDamaged();
}

bool RhymeIterator::_loadBlock(char vowel) {
  if (vowel == _loadedVowel) return false;
  if (_listsOnDemand) {
    auto records = _dict->intervalRecords(_row, vowel);
    if (!records) {
      // A missing block counts as damage only when the index says the interval has records.
      if (_dict->intervalSize(_row, vowel) > 0) _markDamaged();
      return false;
    }
    _records = std::move(records);
    _nextRecord = 0;
    _loadedVowel = vowel;
    return true;
  }
  auto block = _dict->intervalBlock(_row, vowel);
  if (!block) {
    if (_dict->intervalSize(_row, vowel) > 0) _markDamaged();
    return false;
  }
  _block = std::move(block);
  _reader.start(_block->data(), static_cast<std::uint32_t>(_block->size()),
                _dict->getPrefixCount());
  _loadedVowel = vowel;
  return true;
}

bool RhymeIterator::_readNext() {
  if (_records) {
    const std::vector<RecordHeader>& records = _records->records;
    if (std::size_t(_nextRecord) < records.size()) {
      const RecordHeader& h = records[std::size_t(_nextRecord++)];
      _current.setHeader(h.clausula, h.length, h.syllables, h.classMask);
      _currentList = h.list;
      _positioned = true;
      _listPending = true;
      return true;
    }
    _current.clear();
    _positioned = _listPending = false;
    // The headers end before the block does only at a record that broke the format.
    if (_records->damaged) _markDamaged();
    return false;
  }
  const bool more = !_reader.atEnd();
  // Without lists on demand the prefix list is read together with the header. Otherwise only the
  // header is read, and the list waits for loadCandidates.
  _positioned = _listsOnDemand ? _reader.readHeader(_current) : _reader.read(_current);
  _listPending = _positioned && _listsOnDemand;
  // A block ends only at its last byte: a record that cannot be read is damage.
  if (!_positioned && more) _markDamaged();
  return _positioned;
}

bool RhymeIterator::loadCandidates() {
  if (!_positioned) return false;
  // No pending list means it was already read with its record.
  if (!_listPending) return true;
  _listPending = false;
  if (_records) {
    const std::vector<std::uint8_t>& bytes = _records->bytes;
    _positioned =
        RhymeBlockReader::decodeList(bytes.data(), std::uint32_t(bytes.size()), _currentList,
                                     _dict->getPrefixCount(), _current.prefixes);
    if (!_positioned) _current.clear();
  } else {
    _positioned = _reader.readPrefixes(_current);
  }
  // A list read late that breaks the format is damage as well.
  if (!_positioned) _markDamaged();
  return _positioned;
}

const char* RhymeIterator::getPrefix(int i, PrefixID* id) const {
  const PrefixID& entry = _current.prefixes[i];
  if (id) *id = entry;
  return _dict->getPrefix(static_cast<int>(entry.prefixIndex()));
}

const char* RhymeIterator::getPrefix(int i, PrefixID& id, int& length) const {
  id = _current.prefixes[i];
  const int index = static_cast<int>(id.prefixIndex());
  length = _dict->getPrefixLength(index);
  return _dict->getPrefix(index);
}

void RhymeIterator::prefetchPrefix(int i, bool offsetOnly) const {
  const int index = static_cast<int>(_current.prefixes[i].prefixIndex());
  if (offsetOnly)
    _dict->prefetchPrefixOffset(index);
  else
    _dict->prefetchPrefixText(index);
}

bool RhymeIterator::makeWord(int i, RhymeWord& word) const {
  const char* prefix = getPrefix(i);
  int prefixLength = _dict->getPrefixLength(static_cast<int>(_current.prefixes[i].prefixIndex()));
  // The clausula is copied with its terminator, so the sum must fit kMaxWordLength.
  if (prefixLength + _current.length() > kMaxWordLength) return false;
  char text[kMaxWordLength + 1];
  std::memcpy(text, prefix, std::size_t(prefixLength));
  std::memcpy(text + prefixLength, _current.clausula(), std::size_t(_current.length()) + 1);
  // The stress goes on the clausula's first letter when it is a vowel and on its second when it is
  // a consonant. After a 3-letter prefix, that is position 3 or 4.
  bool consonantLed = !CoreLib::getCurrentAlphabet().isVowel(_current.clausula()[0]);
  word.assignWithStress(text, prefixLength + (consonantLed ? 1 : 0));
  return true;
}

// Built as the rhyme list builds its candidates, so that a proper noun gets its capital.
bool RhymeIterator::makeForm(int i, DictLib::Form& form) const {
  const int partOfSpeech = _current.prefixes[i].partOfSpeech();
  int prefixLength = 0;
  PrefixID id;
  const char* prefix = getPrefix(i, id, prefixLength);
  DictLib::Form word;
  if (!RhymedWords::buildCandidateWord(prefix, prefixLength, _current.clausula(), _current.length(),
                                       partOfSpeech, word))
    return false;
  DictLib::PartOfSpeechCategory category(categoryOfClass(partOfSpeech));
  // The category's canonical grammar replaces whatever buildCandidateWord set.
  word.gramInfo = category.getGramInfo();
  form = word;
  return true;
}

}  // namespace RhymeLib
