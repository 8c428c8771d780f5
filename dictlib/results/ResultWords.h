// The word list that every dictionary fills and every list control shows. The found list
// owns the words of the last search (or of a stored list) with their texts in one arena;
// the shown list points into it and holds the words that pass the user's filters, in the
// user's order. A narrower filter rebuilds the shown list from the found words, a wider
// one searches again. Requests run at once or are parked as one pending action.
#pragma once

#include <cstdint>

#include "corelib/Array.h"
#include "corelib/MemoryArena.h"
#include "corelib/Word.h"
#include "dictlib/dictionary/DictStatTable.h"
#include "dictlib/results/ResultParameters.h"
#include "dictlib/results/ResultWordsInterfaces.h"

namespace DictLib {

class CInpZipFile;
class COutZipFile;

// Compares two result words by a sort order, forwards or from the words' ends, ascending
// or descending.
class ResultWordComparer {
 public:
  ResultWordComparer(const SortOrder& order, bool ascending)
      : _order(order), _ascending(ascending) {}
  int compare(const ResultWord& a, const ResultWord& b) const;

 private:
  // Ascending, forwards or from the ends as the order says.
  int byKey(const ResultWord& a, const ResultWord& b) const;

  SortOrder _order;
  bool _ascending;
};

// One word array of a list with its parameters and its count of words per badness
// (0..14, and 15 for unknown). Every change of the words keeps the counts.
class _ResultWordsT {
 public:
  static constexpr int kBadnessColumns = 16;

  explicit _ResultWordsT(bool ownsWords) : _words(ownsWords) {}
  _ResultWordsT(const _ResultWordsT&) = delete;
  _ResultWordsT& operator=(const _ResultWordsT&) = delete;

  int getCount() const { return _words.getCount(); }
  bool isEmpty() const { return _words.isEmpty(); }
  ResultWord* at(int i) const { return _words.getAt(i); }
  bool ownsWords() const { return _words.ownsItems(); }

  ResultParameters params;

  void append(ResultWord* word) { insertAt(-1, word); }
  // -1 appends.
  void insertAt(int i, ResultWord* word);
  // Removes (and deletes, when owned) n words from i.
  void removeWords(int i, int n);
  void truncate(int n) { removeWords(n, getCount() - n); }
  // Keeps the words for which keep(word, index) holds, in their order; whether any went.
  template <typename Keep>
  bool keepIf(Keep keep);
  // Both ends: the words and the counts (the parameters stay).
  void removeAll();
  // The other array's words (copies when this one owns its words) and counts.
  void copyWordsFrom(const _ResultWordsT& other);
  void reverse();
  void swapAt(int i, int j);
  // The index of this very record; -1 when the list does not hold it.
  int indexOf(const ResultWord* word) const;
  // Counts the badness of every word again (after their badness was set in place).
  void recount();
  ResultWord*& slot(int i) { return _words.elementAt(i).p; }

  // Words of badness b (0..15).
  int badnessCount(int b) const { return _badness[b]; }
  bool hasStatistics() const { return true; }
  // The counts as a statistics table: columns "Штраф: 0" .. "Штраф: 14", "-", row "Слова".
  void fillStatistics(DictStatTable& table) const;

 private:
  void count(const ResultWord* word, int delta);

  CoreLib::PtrArray<ResultWord> _words;
  std::int32_t _badness[kBadnessColumns] = {};
};

// keep(word, index) says which words stay; dropped words leave the counts (and are
// deleted when the array owns them).
template <typename Keep>
inline bool _ResultWordsT::keepIf(Keep keep) {
  const int n = getCount();
  int out = 0;
  for (int k = 0; k < n; ++k) {
    ResultWord* w = slot(k);
    if (keep(*w, k)) {
      slot(out++) = w;
    } else {
      count(w, -1);
      if (ownsWords()) delete w;
    }
  }
  for (int k = out; k < n; ++k) slot(k) = nullptr;
  _words.setSize(out);
  return out < n;
}

class ResultWords : public IResultWords {
 public:
  enum PendingAction : std::uint8_t {
    reverse,
    sort,
    refilterAction,
    searchAction,
    clearAndSearch,
    none
  };

  ResultWords();
  // A list of the program's own (history): the query word and, as the shown filter, the
  // grammatical information it was searched with.
  ResultWords(const CoreLib::WordT<CoreLib::StrEx>& queryWord, const DGramInfo& gramFilter,
              bool stored);
  ~ResultWords() override;
  ResultWords(const ResultWords&) = delete;
  ResultWords& operator=(const ResultWords&) = delete;

  // IWords
  int getCount() override;
  bool getCaption(CoreLib::HtmlPage& page) override;
  bool writeItem(int i, CoreLib::HtmlPage& page, WordField key) override;
  CoreLib::StrEx getCategoryName(int i, WordField key) override;
  // ICategorizedWords
  bool getCategories(Categories& categories) override;
  // IResultWords
  bool isStoredList() const override { return _stored != 0; }
  CoreLib::Language getLanguage() const override { return _language; }
  bool isEmpty() const override { return _found.isEmpty(); }
  bool isShownEmpty() override { return getCount() == 0; }
  CoreLib::CPtr<IOutputWord> createOutputWord(int i) override;
  bool getShownStateFlag() const override { return _shown.params.truncated != 0; }
  int countCategories(WordField key, CoreLib::Array<int>& counts) override;
  bool isGroupingTrivial(WordField key) override;
  bool isShownFilterWithinSearch() const override;
  bool isShownFilterWithinSearchExtra() const override { return false; }
  bool runPendingAction() override;
  std::int64_t getChangeTime() const override { return _changeTime; }
  bool setSortOrder(const SortOrder& order, bool ascending, bool force = false) override;
  bool isSorted() const override;
  SortOrder getSortOrder() const override { return _shown.params.sortOrder; }
  bool isAscending() const override { return _shown.params.ascending; }
  int findWordIndex(const ResultWord& word) const override;
  int findInsertPosition(const ResultWord& word, int start = 0, int count = -1) const override;
  int findByPrefix(const char* text, int start, bool backwards) override;
  int findByBadness(int start, int badness, bool backwards) const override;
  bool hasEmptyQuery() const override { return false; }
  CoreLib::StrEx getDescription() const override { return _description; }
  CoreLib::StrEx getComment() const override { return _comment; }

  // Storage in a container: the texts as component k, the records and the language as
  // component k + 1.
  virtual bool isStored() const { return _partiallyLoaded != 0; }
  virtual bool readFromContainer(CInpZipFile& file, std::uint16_t key, int maxCount = 0);
  virtual bool reload(CInpZipFile& file);
  virtual bool writeToContainer(COutZipFile& file, std::uint16_t key,
                                CInpZipFile* source = nullptr);

  virtual void setNoQueryWord();
  // The found list has more words than the shown one.
  virtual bool hasHiddenWords() const { return _found.getCount() > _shown.getCount(); }
  virtual CoreLib::WordT<CoreLib::StrEx> getQueryWord() const { return _queryWord; }
  virtual bool setQueryWord(const CoreLib::WordT<CoreLib::StrEx>& word);

  // Following and linked lists: a searchable list's next list is a stored list whose
  // linked list is the searchable one.
  virtual bool setNextList(ResultWords* next);
  virtual bool hasNext() const { return !_next.isNull(); }
  virtual ResultWords* getNext() const { return _next.get(); }
  virtual bool hasLinked() const { return _linked != nullptr; }
  virtual ResultWords* getLinked() const { return _linked; }
  virtual bool addWord(const ResultWord& word);
  virtual bool removeWord(const ResultWord& word);
  // Moves the shown words at the indexes (ascending) to the other list; the indexes of
  // words that could not be moved are dropped and `lowestChanged` lowered to match.
  // Returns how many indexes are left.
  virtual int removeShownWords(CoreLib::Array<int>& indexes, int& lowestChanged);

  virtual void restartSearch();
  virtual void requestSearch();
  virtual bool getFoundStateFlag() const { return _found.params.truncated != 0; }
  virtual void requestRefilter();
  virtual void clear();
  virtual bool rebuildShownList();
  virtual bool refilter();
  virtual bool search();
  virtual bool sortShown();
  virtual bool reverseShown();
  // Copies the word (a new reference to its source) with its text into the arena and
  // inserts it at the index of the found list (-1: at the end).
  virtual ResultWord* addFoundWord(const ResultWord& word, int index = -1);
  // Fills `list` from the found words through every shown filter but the one of `kind`
  // (1 badness, 2 part of speech, 3 grammatical information, 4 frequency, 5 syllables,
  // 14 none).
  virtual void applyFilters(_ResultWordsT& list, WordField kind);
  virtual bool filterVariants(_ResultWordsT& list, bool ascending);
  virtual bool filterSyllables(_ResultWordsT& list);
  virtual bool filterBadness(_ResultWordsT& list);
  virtual bool filterFrequency(_ResultWordsT& list);
  virtual bool filterPartOfSpeech(_ResultWordsT& list);
  virtual bool filterGram(_ResultWordsT& list);
  virtual bool filterFlag(_ResultWordsT& list);
  virtual bool truncateToMaxCount(_ResultWordsT& list);
  bool keepDistinctWords(_ResultWordsT& list);
  virtual bool isFilterWithinSearch(const ResultParameters& found,
                                    const ResultParameters& shown) const;
  // A subclass's own part of the filter test; nothing in the base.
  virtual void onFilterWithinSearch() {}
  virtual int countCategoryItems(WordField key, const _ResultWordsT& list,
                                 CoreLib::Array<int>& counts);
  // Categories of keys the base does not group by; false in the base.
  virtual bool buildOtherCategories(WordField key, Categories& categories) {
    (void)key;
    (void)categories;
    return false;
  }

  // Whether a word passes a list's filters except the one of `kind` (14: none); the
  // grammatical, variant and initial-form filters are not checked here.
  bool passesFilters(const ResultWord& word, const ResultParameters& params,
                     WordField kind = WordField::none) const;
  // A word that the search of this list would keep: a known badness within its found
  // filters.
  bool wouldBeFound(const ResultWord& word) const;
  // Whether the next list holds a word equal to this one, by its found order.
  bool findInSorted(const ResultWord& word) const;
  void chooseAdaptiveQuality();

  // Readings and settings.
  bool isQueryWordUnset() const;
  const DGramInfo& getGramFilter() const { return _shown.params.gramFilter; }
  FrequencyType getFrequencyType() const;
  PhoneticsLib::RhymeQualityLevel getQuality() const { return _quality; }
  ValueRange<std::uint8_t> getAdaptiveRange() const { return _adaptive; }
  int getMaxCount() const { return _maxCount; }
  std::uint8_t getRefiningMode() const { return _refiningMode; }
  bool getSortAfterSearch() const { return _sortAfterSearch != 0; }
  bool isImmediate() const { return _immediate != 0; }
  PendingAction getPendingAction() const { return _pending; }
  std::uint16_t getComponentKey() const { return _componentKey; }
  std::uint8_t getSearchOption() const { return _searchOption; }
  const ResultParameters& getShownParameters() const { return _shown.params; }
  const ResultParameters& getFoundParameters() const { return _found.params; }
  int getFoundCount() const { return _found.getCount(); }
  const ResultWord& getFoundWord(int i) const;
  // Shown word i; an index outside the shown list is std::invalid_argument.
  const ResultWord& getShownWord(int i) const;
  const _ResultWordsT& shownList() const { return _shown; }
  const _ResultWordsT& foundList() const { return _found; }
  const CoreLib::MemoryArena& arena() const { return _arena; }

  bool setDescriptionTexts(const CoreLib::StrEx& description, const CoreLib::StrEx& comment);
  bool setMaxCount(int n);
  // One entry per stressed word in the shown list, for a list that does not show parts
  // of speech (the same word found as a noun and as a proper noun would look doubled).
  bool setDistinctWords(bool value);
  bool hasDistinctWords() const { return _distinctWords; }
  // Whether the last rebuild of the shown list left words out for the maximum count.
  bool isCutByMaxCount() const { return _cutByMaxCount; }
  bool setPartOfSpeech(PartOfSpeechClass value);
  bool setGramFilter(const DGramInfo& filter);
  bool setVariants(bool value);
  bool setFilterFlag(bool value);
  bool setFrequencyType(FrequencyType type);
  bool setSyllableRange(int lo, int hi);
  bool resetSyllableRange() { return setSyllableRange(1, 15); }
  bool setQuality(PhoneticsLib::RhymeQualityLevel level);
  bool setBadnessRange(const ValueRange<std::uint8_t>& range);
  bool setMaxBadness(std::uint8_t hi);
  bool setRefiningMode(std::uint8_t mode);
  bool setSortAfterSearch(bool value);
  bool setPendingAction(PendingAction action);
  bool setImmediate(bool value);
  bool setSearchOption(std::uint8_t option);
  bool setLanguage(CoreLib::Language language);
  void startTiming();
  // Parks a clear and a new search.
  void invalidate() { _pending = clearAndSearch; }

  // The first n words (n <= 0: all) joined by ", ", stress marked with U+0301; "..." when
  // words were left out or the list is only partly loaded.
  std::u16string getWordsPreview(int n) const;

  static const ValueRange<std::uint8_t> kPerfectRange;

 protected:
  // The start state of every list (and of the subclasses).
  void reset();
  _ResultWordsT& found() { return _found; }
  _ResultWordsT& shown() { return _shown; }
  ValueRange<std::uint8_t>& adaptiveRange() { return _adaptive; }
  void setChangeTime() { startTiming(); }
  // Every requirement on a list that is not searched.
  void requireSearchable(const char* operation) const;
  void park(PendingAction action);

 private:
  bool writeFoundWords(COutZipFile& file, std::uint16_t key);
  bool readTexts(CInpZipFile& file, std::uint16_t key, int maxCount, std::uint32_t& stored);
  bool readRecords(CInpZipFile& file, std::uint32_t stored);
  // The next list's found word equal to the word, by its found order; -1 when none.
  int findInNext(const ResultWords& list, const ResultWord& word) const;
  void removeFoundWord(int i);
  int countWord(WordField key, const ResultWord& word, bool fromEnd) const;

  _ResultWordsT _found{true};
  _ResultWordsT _shown{false};
  CoreLib::Language _language = CoreLib::LangNotSet;
  CoreLib::WordT<CoreLib::StrEx> _queryWord;
  PhoneticsLib::RhymeQualityLevel _quality;
  ValueRange<std::uint8_t> _adaptive = kPerfectRange;
  CoreLib::MemoryArena _arena{4096};
  int _maxCount = 0;
  bool _distinctWords = false;
  bool _cutByMaxCount = false;
  std::uint8_t _refiningMode = 0;
  std::uint8_t _sortAfterSearch = 0;
  std::uint8_t _immediate = 0;
  PendingAction _pending = none;
  std::uint8_t _stored = 0;
  CoreLib::CPtr<ResultWords> _next;
  ResultWords* _linked = nullptr;
  std::uint16_t _componentKey = 0;
  std::uint8_t _partiallyLoaded = 0;
  std::int64_t _changeTime = 0;
  CoreLib::StrEx _description;
  CoreLib::StrEx _comment;
  std::uint8_t _searchOption = 1;
};

}  // namespace DictLib
