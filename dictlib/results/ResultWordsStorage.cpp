// Storing a result list in a container and reading it back, and moving words between a
// search result and the stored list that follows it.
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "corelib/Letters.h"
#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"
#include "dictlib/results/ResultWordSource.h"
#include "dictlib/results/ResultWords.h"
#include "dictlib/strarrays/FrontCoder.h"

namespace DictLib {

namespace {

// This lemma code marks a word without source data. Its record holds only the 5 head bytes, while
// every other record adds 12 more.
constexpr std::uint8_t kNoLemmaCode = 255;
// This is the block size set before the texts component is written.
constexpr std::uint32_t kTextBlockSize = 65535;

[[noreturn]] void throwInvalid(const char* what) { throw std::invalid_argument(what); }

// The first index whose word does not sort before the word.
int lowerBound(const _ResultWordsT& list, const ResultWord& word,
               const ResultWordComparer& comparer) {
  // Binary search; it returns the count when every word sorts before the word, and 0 for an empty
  // list.
  int lo = 0, hi = list.getCount();
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    if (comparer.compare(*list.at(mid), word) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

// The index of a word equal to this one in a list sorted by its own order; -1 when none.
int findExact(const _ResultWordsT& list, const ResultWord& word) {
  // The comparer uses the list's own sort order and direction, so the list must be sorted by them
  // for the search to hold.
  ResultWordComparer comparer(list.params.sortOrder, list.params.ascending);
  int i = lowerBound(list, word, comparer);
  return i < list.getCount() && comparer.compare(*list.at(i), word) == 0 ? i : -1;
}

// A stress position must lie inside the text and fall on a vowel.
bool isValidStress(const ResultWord& word, int position) {
  return position >= 0 && position < word.length() && CoreLib::isVowel(word.c_str()[position]);
}

// Holds one word's stored record: the head fields that every word has, plus grammemes and a form
// id that only words with a lemma code other than 255 carry.
struct StoredRecord {
  std::uint8_t stress = 0, partOfSpeech = 0, badness = 0, frequency = 0, lemmaCode = 0;
  std::uint64_t grammemes = 0;
  std::uint32_t formId = 0;
};

// Reads a 5-byte head of stress, part of speech, badness, frequency class and lemma code. For a
// lemma code other than 255 it then reads a 12-byte tail: 8 bytes of grammemes and 4 bytes of form
// id, both low byte first. It returns false when the file runs out.
bool readRecord(CInpZipFile& file, StoredRecord& r) {
  std::uint8_t head[5];
  if (!file.readItems(CZipFile::ItemSpan(head, 5))) return false;
  r.stress = head[0];
  r.partOfSpeech = head[1];
  r.badness = head[2];
  r.frequency = head[3];
  r.lemmaCode = head[4];
  if (r.lemmaCode == kNoLemmaCode) return true;
  std::uint8_t tail[12];
  if (!file.readItems(CZipFile::ItemSpan(tail, 12))) return false;
  r.grammemes = 0;
  // Building from the last byte down puts tail[0] in the lowest bits, so tail bytes 01 02 followed
  // by zeros give grammemes 0x0201.
  for (int i = 7; i >= 0; --i) r.grammemes = (r.grammemes << 8) | tail[i];
  r.formId = std::uint32_t(tail[8]) | std::uint32_t(tail[9]) << 8 | std::uint32_t(tail[10]) << 16 |
             std::uint32_t(tail[11]) << 24;
  return true;
}

}  // namespace

// --- Storage ---

bool ResultWords::writeToContainer(COutZipFile& file, std::uint16_t key, CInpZipFile* source) {
  // A fully read list writes its own words; a partly read list copies both stored components
  // unchanged from the file it came from.
  if (!_partiallyLoaded) return writeFoundWords(file, key);
  // Words that were never read cannot be written: the stored components travel whole.
  if (!source || _componentKey == 0)
    throwInvalid("ResultWords::writeToContainer: a partly read list needs its source file");
  // Texts live under the component key and records under the next key.
  int texts = source->findComponent(_componentKey);
  int records = source->findComponent(std::uint16_t(_componentKey + 1));
  if (texts < 0 || records < 0) return false;
  return file.copyComponentAt(texts, *source, key) &&
         file.copyComponentAt(records, *source, std::uint16_t(key + 1));
}

// Writes the texts component under key and the records component under key + 1. It returns false
// for an empty list or for texts the format cannot hold.
bool ResultWords::writeFoundWords(COutZipFile& file, std::uint16_t key) {
  const int n = _found.getCount();
  if (n == 0) return false;
  // The smallest byte over all texts becomes the front coder's threshold. The total counts each
  // text plus one extra byte, so "ab" and "c" give a total of 5.
  unsigned smallest = 256;
  std::uint64_t total = 0;
  for (int i = 0; i < n; ++i) {
    const ResultWord& w = *_found.at(i);
    // An empty text would read back as the coder's reset, not as a word.
    if (w.length() == 0) return false;
    for (const char* p = w.c_str(); *p; ++p)
      smallest = std::min(smallest, unsigned(static_cast<unsigned char>(*p)));
    total += std::uint64_t(w.length()) + 1;
  }
  // The threshold must be above 1, and the total must fit the 32-bit header field.
  if (smallest <= 1 || total > 0xFFFFFFFFu) return false;
  const std::uint8_t threshold = static_cast<std::uint8_t>(smallest);

  file.setBlockSize(kTextBlockSize);
  if (!file.beginComponent(key)) return false;
  // The texts header holds total bytes, word count and threshold; readTexts checks the same three
  // fields.
  file.writeInt32(static_cast<std::uint32_t>(total));
  file.writeInt32(static_cast<std::uint32_t>(n));
  file.writeByte(threshold);
  FrontCoder coder(threshold, 2, 100);
  std::string coded;
  for (int i = 0; i < n; ++i) {
    coded.clear();
    // Each text is encoded by the front coder and written whole.
    coder.encode(_found.at(i)->c_str(), coded);
    file.writeStringWhole(coded);
  }
  file.endComponent();

  if (!file.beginComponent(std::uint16_t(key + 1))) return false;
  for (int i = 0; i < n; ++i) {
    const ResultWord& w = *_found.at(i);
    detail::WordSource source = detail::wordSource(w);
    // The lemma code is the part of speech of the word's source grammar, or 255 when the word has
    // no source. Only in that case are the grammemes and form id left out.
    std::uint8_t head[5] = {static_cast<std::uint8_t>(w.accent), w.partOfSpeech, w.getBadness(),
                            w.getFrequencyClass(),
                            source.present ? source.gramInfo.partOfSpeech : kNoLemmaCode};
    file.write(head, 5);
    if (head[4] != kNoLemmaCode) {
      file.writeInt64(source.gramInfo.grammemes);
      // Packs the low 24 bits of the lemma id with the form index in the top byte: lemma id
      // 0x123456 and form index 2 give 0x02123456.
      file.writeInt32((source.lemmaId & 0xFFFFFF) | std::uint32_t(source.formIndex) << 24);
    }
  }
  // The language byte follows the last record; readRecords expects it there.
  file.writeByte(_language);
  file.endComponent();
  return true;
}

// Clears the list, then reads up to maxCount words, or all of them when maxCount is 0 or less. On
// any failure the list is cleared again and false is returned. A list with fewer words read than
// stored is marked as partly read.
bool ResultWords::readFromContainer(CInpZipFile& file, std::uint16_t key, int maxCount) {
  clear();
  _componentKey = key;
  std::uint32_t stored = 0;
  bool ok = readTexts(file, key, maxCount, stored) && readRecords(file, stored);
  if (!ok) {
    clear();
    return false;
  }
  _partiallyLoaded = std::uint32_t(_found.getCount()) < stored;
  // A partial read requires a positive maximum count.
  if (_partiallyLoaded && maxCount < 1)
    throwInvalid("ResultWords::readFromContainer: a partial read without a maximum count");
  _componentKey = key;
  return true;
}

bool ResultWords::readTexts(CInpZipFile& file, std::uint16_t key, int maxCount,
                            std::uint32_t& stored) {
  // Fails when the component is missing or cannot be selected, leaving stored unchanged.
  int component = file.findComponent(key);
  if (component < 0 || !file.selectComponent(component)) return false;
  std::uint32_t total = 0, count = 0;
  std::uint8_t threshold = 0;
  if (!file.readInt32(total) || !file.readInt32(count) || !file.readByte(threshold)) return false;
  // A header with no bytes, no words, a count beyond int range, or a threshold of 0 or 1 is
  // rejected.
  if (total == 0 || count == 0 || count > 0x7FFFFFFF || threshold <= 1) return false;
  stored = count;

  FrontCoder coder(threshold, 2, 100);
  CoreLib::StrEx piece;
  std::string text;
  bool stoppedByMaximum = false;
  std::uint32_t read = 0;
  // Reading stops at the stored total of text bytes, at the stored count, or at maxCount,
  // whichever comes first.
  while (std::uint32_t(_arena.totalBytes()) < total && read < count) {
    if (maxCount > 0 && read == std::uint32_t(maxCount)) {
      stoppedByMaximum = true;
      break;
    }
    // A stored text never crosses a block: at a block's end the next one begins.
    if (!file.readString(piece) && (!file.nextBlock() || !file.readString(piece))) break;
    // An empty piece, or one the coder cannot decode, is a format error.
    if (piece.isEmpty() || !coder.decode(std::string_view(piece.c_str(), piece.length()), text))
      return false;
    // A decoded text that would go past the stored total is rejected before it is copied into the
    // arena.
    if (std::uint64_t(_arena.totalBytes()) + text.size() + 1 > total) return false;
    _found.append(new ResultWord(_arena.copyString(text.c_str())));
    ++read;
  }
  if (maxCount > 0 && read == std::uint32_t(maxCount) && read < count) stoppedByMaximum = true;
  // Success needs either a stop at the maximum, or exactly count words whose bytes in the arena
  // match the stored total.
  return stoppedByMaximum || (read == count && std::uint32_t(_arena.totalBytes()) == total);
}

// Applies one record to each word that was read. It then reads past the records of unread words to
// reach the language byte that ends the component.
bool ResultWords::readRecords(CInpZipFile& file, std::uint32_t stored) {
  int component = file.findComponent(std::uint16_t(_componentKey + 1));
  if (component < 0 || !file.selectComponent(component)) return false;
  StoredRecord r;
  for (int i = 0; i < _found.getCount(); ++i) {
    if (!readRecord(file, r)) return false;
    // A part of speech out of range, a badness above 15 or a frequency above 8 rejects the whole
    // list.
    if (r.partOfSpeech > PartOfSpeechClass::any || r.badness > 15 || r.frequency > 8) return false;
    ResultWord& w = *_found.at(i);
    // The stored stress stands only where the text has a vowel for it.
    w.setStressPosition(static_cast<std::int8_t>(r.stress), false);
    w.partOfSpeech = r.partOfSpeech;
    w.setBadness(r.badness);
    w.setFrequencyClass(r.frequency);
    if (r.lemmaCode != kNoLemmaCode)
      w.setSource(detail::makeStoredSource(w.c_str(), w.accent, DGramInfo(r.lemmaCode, r.grammemes),
                                           r.formId));
  }
  // The language follows the last record, also when only some of the words were read.
  for (std::uint32_t i = std::uint32_t(_found.getCount()); i < stored; ++i)
    if (!readRecord(file, r)) return false;
  std::uint8_t language = 0;
  // A language byte above LangNotSet is rejected.
  if (!file.readItems(CZipFile::ItemSpan(&language, 1)) || language > CoreLib::LangNotSet)
    return false;
  _found.recount();
  _language = static_cast<CoreLib::Language>(language);
  return true;
}

// Rereads a partly read list in full from its component key. A list that is already whole is left
// as it is, and the call succeeds.
bool ResultWords::reload(CInpZipFile& file) {
  if (_componentKey == 0) throwInvalid("ResultWords::reload: the list was not read from a file");
  if (!_partiallyLoaded) return true;
  return readFromContainer(file, _componentKey, 0);
}

// --- Following and linked lists ---

bool ResultWords::setNextList(ResultWords* next) {
  // Links a stored list to follow this search list, or unlinks the current one when given null.
  // Setting the list that is already linked returns false, so the null branch always has a list to
  // unlink.
  requireSearchable("ResultWords::setNextList: a stored list has no next list");
  if (next == _next.get()) return false;
  if (next) {
    if (!next->_stored) throwInvalid("ResultWords::setNextList: the next list must be stored");
    // An unset language is taken from the other list; two set languages that differ refuse the
    // link.
    if (_language == CoreLib::LangNotSet)
      _language = next->_language;
    else if (next->_language == CoreLib::LangNotSet)
      next->_language = _language;
    else if (next->_language != _language)
      return false;
    // A previous next list loses its link back before the new one is linked.
    if (_next) _next->_linked = nullptr;
    _next = next;
    next->_linked = this;
    // The next list takes this list's filters and order, then refilters its shown words from
    // scratch.
    next->_shown.params = _shown.params;
    next->_shown.removeAll();
    next->refilter();
  } else {
    _next->_linked = nullptr;
    _next = nullptr;
  }
  requestRefilter();
  return true;
}

// A search list hands the word to its next list. A stored list inserts the word at its sorted
// place and returns false for a word it already holds; it then removes the word from the linked
// search result.
bool ResultWords::addWord(const ResultWord& word) {
  if (!_stored) {
    if (!_next) throwInvalid("ResultWords::addWord: no next list to add to");
    return _next->addWord(word);
  }
  // A partly read list cannot take words.
  if (_partiallyLoaded) throwInvalid("ResultWords::addWord: the list is only partly read");
  ResultWordComparer comparer(_found.params.sortOrder, _found.params.ascending);
  int place = lowerBound(_found, word, comparer);
  if (place < _found.getCount() && comparer.compare(*_found.at(place), word) == 0) return false;

  ResultWord added(word);
  int linkedIndex = -1;
  if (_linked) {
    if (word.getBadness() == 15) {
      // A word typed in: the search result's own record of it brings its data along.
      linkedIndex = findInNext(*_linked, word);
      if (linkedIndex >= 0) {
        const ResultWord& data = *_linked->_found.at(linkedIndex);
        // The stress is taken from the record only where it is valid for the added text; part of
        // speech, badness and frequency are copied as they are.
        if (isValidStress(added, data.accent)) added.setStressPosition(data.accent, false);
        added.partOfSpeech = data.partOfSpeech;
        added.setBadness(data.getBadness());
        added.setFrequencyClass(data.getFrequencyClass());
      }
    } else {
      // Any other word must be the search result's own object, found by identity, or the call
      // throws.
      linkedIndex = _linked->_found.indexOf(&word);
      if (linkedIndex < 0) throwInvalid("ResultWords::addWord: the word is not in the linked list");
    }
  }
  addFoundWord(added, place);
  requestRefilter();
  if (_linked) {
    // The word leaves the search result only after it has been added here, and only when it was
    // found there.
    if (linkedIndex >= 0) _linked->removeFoundWord(linkedIndex);
    _linked->requestRefilter();
  }
  return true;
}

// A typed word knows only its letters and stress: the search's record of it is the first
// with the same letters and stress.
int ResultWords::findInNext(const ResultWords& list, const ResultWord& word) const {
  // A linear search that compares through the plain word base class only.
  for (int i = 0; i < list._found.getCount(); ++i)
    if (static_cast<const CoreLib::ConstWordT<>&>(*list._found.at(i)).compare(word) == 0) return i;
  return -1;
}

// Gives a word back from a whole, sorted stored list. The word returns to the linked search result
// only when no search is pending there and that search would find it; it then leaves this list.
// Returns false when the word is not held.
bool ResultWords::removeWord(const ResultWord& word) {
  if (!_stored || _partiallyLoaded || _found.params.sortOrder.key == WordField::none)
    throwInvalid("ResultWords::removeWord: only a whole, sorted stored list gives words back");
  int i = findExact(_found, word);
  if (i < 0) return false;
  if (_linked && _linked->_pending != searchAction && _linked->_pending != clearAndSearch &&
      _linked->wouldBeFound(word)) {
    _linked->addFoundWord(word);
    _linked->requestRefilter();
  }
  removeFoundWord(i);
  requestRefilter();
  return true;
}

// Moves each shown word named in indexes to the other list, from the last index to the first. An
// index whose word could not move is removed, and lowestChanged is lowered to its position in
// indexes. Returns how many words moved.
int ResultWords::removeShownWords(CoreLib::Array<int>& indexes, int& lowestChanged) {
  for (int k = indexes.getCount() - 1; k >= 0; --k) {
    const ResultWord& word = getShownWord(indexes[k]);
    // A stored list gives words back; a search list adds them to its next list.
    bool moved = _stored ? removeWord(word) : addWord(word);
    if (!moved) {
      indexes.removeAt(k);
      lowestChanged = std::min(lowestChanged, k);
    }
  }
  // Pending actions run only after the loop, on this list and on the list on the other side.
  runPendingAction();
  if (ResultWords* other = _stored ? _linked : _next.get()) other->runPendingAction();
  return indexes.getCount();
}

// Throws unless there is a next list sorted by some key; returns true when that list holds an
// equal word.
bool ResultWords::findInSorted(const ResultWord& word) const {
  if (!_next || _next->_found.params.sortOrder.key == WordField::none)
    throwInvalid("ResultWords::findInSorted: no sorted next list");
  return findExact(_next->_found, word) >= 0;
}

}  // namespace DictLib
