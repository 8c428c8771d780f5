// Cognate words of a result list shown together: each group is a stem with the prefixes
// and endings of its members ("(пере, при)ходить", "ход[ить, ок]"), written as one item
// of the list instead of its single words. Whether the front of a word is a prefix comes
// from the word lists of CognateWordLists. Made for one output run over a result list,
// built, sorted, written and destroyed; the groups' strings live in its arena.
#pragma once

#include <cstdint>
#include <memory>

#include "corelib/Array.h"
#include "corelib/FastArray.h"
#include "corelib/FixedStr.h"
#include "corelib/Map.h"
#include "corelib/MemoryArena.h"
#include "corelib/Word.h"
#include "dictlib/results/ResultWords.h"
#include "dictlib/results/ResultWordsInterfaces.h"
#include "rhymelib/CognateWordLists.h"

namespace DictLib {

// One group: the word is the stem; each member is a prefix, the stem and an ending.
class CognateWordGroup : public ResultWord {
 public:
  using Parts = CoreLib::FastArray<CoreLib::ConstStr>;

  CognateWordGroup(const ResultWord& word, CoreLib::MemoryArena& arena);

  // The word joins the group with its last n letters as the stem; a shorter n cuts the
  // stem down, its cut-off front going before every prefix.
  void addMember(const ResultWord& word, int n);
  // The index of the word's prefix; -1 when the word is no member.
  int findMember(const ResultWord& word) const;
  void removeMember(const ResultWord& word);
  int memberCount() const;
  bool hasBareStem() const;
  // Member (prefix p, ending e) with its stress; an unset stress is still to be found.
  CoreLib::WordT<CoreLib::StrEx> memberWord(int p, int e) const;

  // "(пере, при)" when the bare stem is a member, "[пере, при]" when it is not; empty
  // without prefixes. The same for the endings.
  CoreLib::StrEx prefixesText() const { return partsText(_prefixes.get()); }
  CoreLib::StrEx endingsText() const { return partsText(_endings.get()); }

  const Parts* prefixes() const { return _prefixes.get(); }
  const Parts* endings() const { return _endings.get(); }
  int prefixCount() const { return _prefixes ? _prefixes->getSize() : 0; }
  int endingCount() const { return _endings ? _endings->getSize() : 0; }

  // The common beginning of the two stems when N may be merged into Q as an ending; 0
  // when their stress, class or prefixes differ or it does not reach past the stress.
  static int mergeLength(const CognateWordGroup& q, const CognateWordGroup& n);
  // N's members join Q as endings of Q's first d letters.
  static void mergeEndings(CognateWordGroup& q, const CognateWordGroup& n, int d);

  void sortPrefixes();

  // The source indexes of the members while the groups are built.
  CoreLib::Array<int> members;

 private:
  static CoreLib::StrEx partsText(const Parts* parts);
  const char* store(const char* a, int na, const char* b, int nb);
  void setStemText(const char* text, int accent);

  CoreLib::MemoryArena& _arena;
  std::unique_ptr<Parts> _prefixes;
  std::unique_ptr<Parts> _endings;
};

class CognateWords : public ICategorizedWords {
 public:
  // `lists` null: the lists of the program folder.
  CognateWords(ResultWords& source, bool allowDoublePrefixes, int unused = 0,
               const CognateWordLists* lists = nullptr);
  ~CognateWords() override;
  CognateWords(const CognateWords&) = delete;
  CognateWords& operator=(const CognateWords&) = delete;

  // False when the source shows no words; otherwise groups them (which sorts the source
  // by part of speech and word ends).
  bool build();
  // False when order and direction are the current ones.
  bool sort(const SortOrder& order, bool ascending);

  int getCount() override { return _groups.getSize(); }
  bool getCaption(CoreLib::HtmlPage&) override { return false; }
  bool writeItem(int i, CoreLib::HtmlPage& page, WordField key) override;
  CoreLib::StrEx getCategoryName(int, WordField) override { return {}; }
  // Only for the part-of-speech order: the source's categories with the groups counted.
  bool getCategories(Categories& categories) override;

  const CognateWordGroup& groupAt(int i) const { return *_groups.getAt(i); }
  int categoryCount(int i) const { return _categoryCounts[i]; }

  static constexpr int kMaxPrefixLength = 12;

 private:
  const ResultWord& sourceWord(int i) const { return _source.getShownWord(i); }
  CognateWordLists::Split classify(const ResultWord& word, int n, bool strict) const;
  void firstPass();
  void groupWord(int i, int depth = 0);
  // Whether the word splits after k letters, and the last length b of the run of such
  // splits that begins there.
  bool findPrefixRun(const ResultWord& word, int k, int limit, int& b) const;
  bool tryJoin(int i, int j, int depth);
  CognateWordGroup* newGroup(int sourceIndex);
  void insertGroup(CognateWordGroup* group);
  // The group whose stem is the word, in the insertion order; null when none.
  CognateWordGroup* findGroup(const ResultWord& stem) const;
  void removeGroup(CognateWordGroup* group);
  void mergeGroups();
  void countCategories();
  void sortGroups(const SortOrder& order, bool ascending);

  ResultWords& _source;
  bool _allowDoublePrefixes;
  int _unused;
  const CognateWordLists& _lists;
  CoreLib::MemoryArena _arena{4096};
  CoreLib::PtrArray<CognateWordGroup> _groups;
  SortOrder _sortOrder{WordField::none, 0};
  std::uint8_t _ascending = 1;
  CoreLib::Map<const ResultWord*, CognateWordGroup*> _wordToGroup{17};
  std::int32_t _categoryCounts[12] = {};
  std::int32_t _maxPrefixLength = kMaxPrefixLength;
};

// The common final letters of two words of the same class whose stresses lie equally far
// from their ends, when they reach past that stress; else 0.
int commonTail(const ResultWord& a, const ResultWord& b);

}  // namespace DictLib
