// The interfaces through which list controls read a word list: plain words, words in
// groups, and a result list with its filters, order and requests.
#pragma once

#include <cstdint>

#include "corelib/Array.h"
#include "corelib/FastObject.h"
#include "corelib/HtmlPage.h"
#include "corelib/StrEx.h"
#include "dictlib/results/Categories.h"
#include "dictlib/results/ResultWord.h"

namespace DictLib {

// The least a list control reads: a word count, an optional caption, and each item written to an
// HTML page with the class name that getCategoryName gives for the key.
class IWords : public virtual CoreLib::CFastObject {
 public:
  virtual int getCount() = 0;
  virtual bool getCaption(CoreLib::HtmlPage& page) = 0;
  virtual bool writeItem(int i, CoreLib::HtmlPage& page, WordField key) = 0;
  virtual CoreLib::StrEx getCategoryName(int i, WordField key) = 0;
};

// Adds the groups of the list by its sort key, each with its name, word count and value.
class ICategorizedWords : public IWords {
 public:
  virtual bool getCategories(Categories& categories) = 0;
};

// A result list that a control can count by category, sort, search by prefix or badness, and ask
// to run its pending action.
class IResultWords : public ICategorizedWords {
 public:
  virtual bool isStoredList() const = 0;
  virtual CoreLib::Language getLanguage() const = 0;
  virtual bool isEmpty() const = 0;
  virtual bool isShownEmpty() = 0;
  virtual CoreLib::CPtr<IOutputWord> createOutputWord(int i) = 0;
  virtual bool getShownStateFlag() const = 0;
  // Fills counts with one slot per category of the key and returns the number of slots.
  virtual int countCategories(WordField key, CoreLib::Array<int>& counts) = 0;
  // True when grouping by the key would offer fewer than two groups.
  virtual bool isGroupingTrivial(WordField key) = 0;
  virtual bool isShownFilterWithinSearch() const = 0;
  // A subclass's own part of the test above; false in the base.
  virtual bool isShownFilterWithinSearchExtra() const = 0;
  virtual bool runPendingAction() = 0;
  virtual std::int64_t getChangeTime() const = 0;
  virtual bool setSortOrder(const SortOrder& order, bool ascending, bool force) = 0;
  virtual bool isSorted() const = 0;
  virtual SortOrder getSortOrder() const = 0;
  virtual bool isAscending() const = 0;
  virtual int findWordIndex(const ResultWord& word) const = 0;
  virtual int findInsertPosition(const ResultWord& word, int start, int count) const = 0;
  // Returns the index of the first word starting with text from start, going backwards on request;
  // -1 when there is none.
  virtual int findByPrefix(const char* text, int start, bool backwards) = 0;
  virtual int findByBadness(int start, int badness, bool backwards) const = 0;
  virtual bool hasEmptyQuery() const = 0;
  virtual CoreLib::StrEx getDescription() const = 0;
  virtual CoreLib::StrEx getComment() const = 0;
};

}  // namespace DictLib
