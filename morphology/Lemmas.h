// Which lemmas and which forms of the grammatical dictionary a word, or a pattern with
// "*" or "+", stands for. A search splits the word into every stem and ending the
// dictionary knows, walks the lemma lines of a pattern's prefix, tries the words one
// edit away, or takes a lemma by its id; the results are forms with their lemmas.
//
// The object keeps its results: the same word, flags and filters asked again are
// answered at once, and a pattern search that stopped at its limit, or was cancelled,
// resumes where it stood. Query state lives here, never in the shared dictionary.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "corelib/Array.h"
#include "corelib/FastObject.h"
#include "corelib/StrEx.h"
#include "dictlib/grammar/FormAndLemma.h"
#include "dictlib/meter/PerfTimer.h"
#include "dictlib/results/ResultValueTypes.h"
#include "morphology/PatternStemIterator.h"

namespace DictLib {

class COperationMeter;
class MorphDict;

// A set of the flags below.
using LemmaSearchFlags = std::uint32_t;

namespace LemmaFlag {
inline constexpr LemmaSearchFlags caseSensitive = 0x1;     // "капит"
inline constexpr LemmaSearchFlags sameStress = 0x2;        // "акцент"
inline constexpr LemmaSearchFlags partOfSpeech = 0x4;      // "ч_речи"
inline constexpr LemmaSearchFlags allGrammemes = 0x8;      // "грм": all of the filter's
inline constexpr LemmaSearchFlags anyGrammeme = 0x10;      // "люб_грм"
inline constexpr LemmaSearchFlags notAllGrammemes = 0x20;  // "нет_грм"
inline constexpr LemmaSearchFlags noGrammeme = 0x40;       // "нет_люб_грм"
inline constexpr LemmaSearchFlags exactGrammemes = 0x80;   // "полн_грм"
inline constexpr LemmaSearchFlags yoVariants = 0x100;      // "Ё_вар"
inline constexpr LemmaSearchFlags uniqueWords = 0x200;     // "уник_слова"
inline constexpr LemmaSearchFlags uniqueForms = 0x400;     // "уник_формы"
inline constexpr LemmaSearchFlags uniqueLemmas = 0x800;    // "уник_леммы"
inline constexpr LemmaSearchFlags reflexive = 0x1000;      // "без_СЯ"
inline constexpr LemmaSearchFlags append = 0x2000;         // "+"
inline constexpr LemmaSearchFlags form = 0x4000;         // "форма": any form, not only lemmas
inline constexpr LemmaSearchFlags firstOnly = 0x8000;    // "1"
inline constexpr LemmaSearchFlags pattern = 0x10000;     // "рег_выр"
inline constexpr LemmaSearchFlags exhaustive = 0x20000;  // "точн"
inline constexpr LemmaSearchFlags deriveFilter = 0x40000;   // take filter flags from the word
inline constexpr LemmaSearchFlags knownStress = 0x80000;    // "есть_акцент"
inline constexpr LemmaSearchFlags capitalQuery = 0x100000;  // set with deriveFilter
inline constexpr LemmaSearchFlags cutToLimit = 0x200000;    // "<"
inline constexpr LemmaSearchFlags resume = 0x400000;        // "продолж"
}  // namespace LemmaFlag

// An ending and its two-character code, as the flexion models write it.
struct FlexAndID {
  CoreLib::StrT<31> ending;  // empty for the ending "#"
  char code[2] = {0, 0};
};

// The form record of form `index` of lemma `id`; incomplete when the id lies beyond the
// lemma lines or the form cannot be built.
CoreLib::CPtr<FormAndLemma> makeFormAndLemma(MorphDict& dict, std::uint32_t id, int index);

class Lemmas {
 public:
  enum QueryKind : std::uint8_t { byLemmaId = 0, byWord = 1, none = 4 };

  // Shares the dictionary (a counted reference).
  Lemmas(MorphDict* dict, LemmaSearchFlags defaults = 0, COperationMeter* meter = nullptr);
  // Searches the dictionary without a reference of its own: for the dictionary's own
  // operations, which must not make an unshared dictionary count itself away.
  struct Borrowed {};
  Lemmas(MorphDict& dict, Borrowed, LemmaSearchFlags defaults = 0);
  virtual ~Lemmas();
  Lemmas(const Lemmas&) = delete;
  Lemmas& operator=(const Lemmas&) = delete;

  // --- Settings; each setter is true when the value changed.
  bool setSearchFlags(LemmaSearchFlags defaults);
  LemmaSearchFlags getSearchFlags() const { return _defaults; }
  bool setMeter(COperationMeter* meter);
  COperationMeter* getMeter() const { return _meter; }
  // At most n results per search; n <= 0 lifts the limit. Lowering it drops the current
  // search's results beyond it.
  bool setResultLimit(int n);
  int getResultLimit() const { return _limit; }
  bool setSyllableFilter(const ValueRange<int>& range);
  bool setFrequencyFilter(std::uint8_t type);
  void clearResults();
  MorphDict* getDict() const { return _dict; }

  // --- Searches; true when the search produced at least one result. A word of 30
  // letters or more is refused.
  bool searchWord(const Form& word, LemmaSearchFlags flags);
  bool searchForm(const Form& word, LemmaSearchFlags flags) {
    return searchWord(word, flags | LemmaFlag::form);
  }
  // A plain word: no grammatical filter.
  bool searchWord(const Form::Word& word, LemmaSearchFlags flags) {
    return searchWord(Form(word, DGramInfo()), flags);
  }
  bool searchForm(const Form::Word& word, LemmaSearchFlags flags) {
    return searchWord(Form(word, DGramInfo()), flags | LemmaFlag::form);
  }
  bool searchLemmaThenForm(const Form& word, LemmaSearchFlags flags);
  // The lemmas of the words one edit away. A cancel through the meter reaches the
  // caller as COperationException.
  bool searchSpellingVariants(const Form& word, LemmaSearchFlags flags);
  bool addLemmaById(std::uint32_t id, int formIndex);

  // --- Results
  int count() const { return _results.getCount(); }
  // The found form with its lemma record, id and form index.
  const FormAndLemma& formAt(int i) const { return *_results[i]; }
  const CoreLib::CPtr<FormAndLemma>& resultPtr(int i) const { return _results[i]; }
  // Result i; in a form search the lemma form of the found form.
  Form resultAt(int i) const;
  // The first result whose grammar passes the filter; -1 when none.
  int findByGramInfo(const DGramInfo& filter) const;
  // The same over resultAt.
  int findFormByGramInfo(const DGramInfo& filter) const;
  // The first form of result i's lemma whose grammar passes the filter; -1 when none.
  int formIndexForGram(int i, const DGramInfo& filter) const;
  // Form n of result i's lemma; an empty form when it cannot be built.
  Form buildForm(int i, int n) const;
  bool isVerbFamily(int i) const;
  // The part of speech all results share (else none) and the grammemes all have.
  DGramInfo commonGramInfo() const;
  // The stress every result with a determined stress has; undetermined when they differ
  // or there are no results.
  int commonStress() const;
  bool haveSameText() const;
  bool areAllLemmas() const;
  // Results of part-of-speech category c; c above 23 counts all.
  int countByCategory(int c) const;
  int frequencyClassOf(int i) const;
  // The word of the current query; std::invalid_argument for a query by lemma id.
  const Form& queryWord() const;
  QueryKind queryKind() const { return _kind; }
  LemmaSearchFlags queryFlags() const { return _queryFlags; }
  bool isLimitReached() const;
  // The last search stopped at its limit (or was cancelled) and can go on.
  bool isToBeContinued() const { return _toBeContinued; }
  bool isInterrupted() const { return _interrupted; }
  int startIndex() const { return _start; }
  // Moves whenever the result count changes; views compare it with what they saw.
  const PerfTimer& changeTime() const { return _changeTime; }
  int lastCount() const { return _lastCount; }

  // The names of the set flags, in table order, joined by ",".
  static CoreLib::StrEx getFlagsText(LemmaSearchFlags flags);

 private:
  struct LimitRaise;

  bool _isUsable() const;
  LemmaSearchFlags _deriveFlags(const Form& word, LemmaSearchFlags flags) const;
  // Stores the query; whether a search must run (the flags may gain "+").
  bool _needsSearch(const Form& word, LemmaSearchFlags& flags);
  void _releaseResults();
  void _touch();
  bool _searchVariants(const Form& word, LemmaSearchFlags flags);
  void _searchOne(const Form& word, LemmaSearchFlags flags);
  void _showProgressText(const Form& word, LemmaSearchFlags flags);
  // Returns true when the search must stop ("1" or the limit).
  bool _analyze(const Form& word, LemmaSearchFlags flags);
  void _patternSearch(const Form& word, LemmaSearchFlags flags);
  bool _reflexiveFallback(const Form& word, LemmaSearchFlags flags);
  bool _passesGrammar(const DGramInfo& info, LemmaSearchFlags flags) const;
  bool _passesFilters(const Form& form, std::uint32_t lemmaId) const;
  void _add(const Form& form, const LemmaRecord& record, std::uint32_t id, int index);
  void _postProcess(LemmaSearchFlags flags, int limit);
  void _uniqueLemmas();
  void _sortResults();
  void _removeResults(int from);
  bool _newResults() const { return _results.getCount() > _start; }
  std::int64_t _dictStamp() const;

  CoreLib::CPtr<MorphDict> _shared;
  MorphDict* _dict;
  LemmaSearchFlags _defaults;
  COperationMeter* _meter;
  CoreLib::Array<CoreLib::CPtr<FormAndLemma>> _results;
  QueryKind _kind = none;
  Form _query;
  LemmaSearchFlags _queryFlags = 0;
  std::uint32_t _lemmaId = kNoLemmaId;
  int _formIndex = 0;
  PerfTimer _changeTime;
  int _lastCount = 0;
  int _limit = -1;
  int _start = 0;
  bool _toBeContinued = false;
  bool _interrupted = false;
  std::unique_ptr<PatternStemIterator> _patternIterator;
  ValueRange<int> _syllables{1, 15};
  std::uint8_t _frequencyType = 0;
  bool _filtersChanged = false;
  // The search that runs continues the last one rather than appending a new one.
  bool _goesOn = false;
  // What the results were found in: a reloaded dictionary makes them stale.
  std::int64_t _foundInDict = 0;
};

// Whether the text holds "*" or "+".
bool isSearchPattern(const char* text);
// A noun or adjective filter without grammemes under "грм" excludes the proper names
// instead: the filter gets their grammemes and the flag becomes "нет_люб_грм".
void applyCommonNounFilter(Form& word, LemmaSearchFlags& flags);
// The word, then one copy per "е" or "Е" (left to right) with that one letter as "ё".
std::vector<Form> makeYoVariants(const Form& word);

}  // namespace DictLib
