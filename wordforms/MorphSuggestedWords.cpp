/*
 * Fills the suggestion list for the typed text from a Lemmas search of its own. For an empty query
 * it first adds an item about the dictionaries. It then adds the lemmas of each query word and the
 * "+" completions of the last word. When nothing was found for a single short word, it adds the
 * lemmas of its spelling variants. addResults skips any lemma already in the found list, so
 * earlier passes win. Each word's style is kept in _styles under its ResultWord address and is
 * passed to output words by createOutputWord.
 */
#include "wordforms/MorphSuggestedWords.h"

#include <stdexcept>
#include <vector>

#include "corelib/Alphabet.h"
#include "dictlib/dictionary/Phrase.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;

namespace DictLib {

namespace {

// Query words longer than this are skipped. A completion is tried only while the last word stays
// under kMaxLetters - 1 letters.
constexpr int kMaxLetters = 30;
constexpr int kMaxSpellingLetters = 10;
// The result limit used while completing the last word of a phrase; _maxCount is restored right
// after.
constexpr int kPhraseCompletions = 5;

}  // namespace

MorphSuggestedWords::MorphSuggestedWords(MorphDict* dict, int maxCount)
    : _dict(dict), _maxCount(maxCount) {
  if (maxCount <= 1)
    throw std::invalid_argument("MorphSuggestedWords: a list of one word suggests nothing");
  setMaxCount(maxCount);
  // No sort field is set, so the order in which addResults appends words is the order of the list.
  setSortOrder(SortOrder(WordField::none, 0), true, true);
}

MorphSuggestedWords::~MorphSuggestedWords() = default;

// Styles are keyed by address; clear empties the map along with the list, so no old address keeps
// a style.
TextStyles MorphSuggestedWords::styleOf(const ResultWord* word) const {
  const auto it = _styles.find(word);
  return it == _styles.end() ? 0 : it->second;
}

CoreLib::CPtr<IOutputWord> MorphSuggestedWords::createOutputWord(int i) {
  if (i < 0 || i >= getCount()) return nullptr;
  const ResultWord* word = &getShownWord(i);
  return CoreLib::CPtr<IOutputWord>(new COutputWord(word, _dict.get(), styleOf(word)));
}

bool MorphSuggestedWords::isShownFilterWithinSearch() const {
  // search always sets truncated, so after a search this returns false.
  if (getFoundParameters().truncated) return false;
  return ResultWords::isShownFilterWithinSearch();
}

bool MorphSuggestedWords::hasEmptyQuery() const { return getQueryWord().isEmpty(); }

void MorphSuggestedWords::clear() {
  ResultWords::clear();
  _styles.clear();
}

bool MorphSuggestedWords::addResults(const Lemmas& lemmas, TextStyles style) {
  bool added = false;
  // The typed word's own readings come first: those where it is the headword itself
  // (the noun "дорога"), then those where it is another word's form ("дорога" of
  // "дорогой"). Enter takes the first row.
  std::vector<int> order;
  // The first pass (headword 1) takes the results with formIndex 0 and the second pass takes the
  // rest, each in search order. Form indexes 3, 0, 2, 0 give the order 1, 3, 0, 2.
  for (int headword = 1; headword >= 0; --headword)
    for (int i = 0; i < lemmas.count(); ++i)
      if ((lemmas.formAt(i).formIndex == 0) == bool(headword)) order.push_back(i);
  for (const int i : order) {
    const FormAndLemma& result = lemmas.formAt(i);
    bool known = false;
    // A linear scan over all words found so far keeps one word per lemma id across every
    // addResults call in a search.
    for (int k = 0; k < getFoundCount() && !known; ++k) {
      const auto source = getFoundWord(k).getFormAndLemma();
      known = !source.isNull() && source->lemmaId == result.lemmaId;
    }
    if (known) continue;
    const ResultWord* word = addFoundWord(ResultWord(result, ResultWord::kMaxFrequencyClass, 0));
    _styles[word] = style;
    added = true;
  }
  return added;
}

bool MorphSuggestedWords::search() {
  if (isStoredList())
    throw std::invalid_argument("MorphSuggestedWords::search: a stored list is not searched");
  clear();
  shown().params.sortOrder = SortOrder(WordField::none, 0);
  found().params = shown().params;
  const CoreLib::WordT<CoreLib::StrEx> query = getQueryWord();
  if (query.isEmpty()) {
    ResultWord about;
    about.init("О словарях"_w, CoreLib::kStressUndetermined, PartOfSpeechClass::any,
               ResultWord::kMaxBadness, ResultWord::kMaxFrequencyClass);
    _styles[addFoundWord(about)] = kAboutItem;
  }

  Lemmas lemmas(_dict.get(), LemmaFlag::uniqueForms | LemmaFlag::uniqueLemmas);
  lemmas.setResultLimit(_maxCount);
  const ResultParameters& shownParams = getShownParameters();
  LemmaSearchFlags flags = LemmaFlag::partOfSpeech | LemmaFlag::allGrammemes |
                           LemmaFlag::yoVariants | LemmaFlag::knownStress | LemmaFlag::capitalQuery;
  // With initialForm off, word forms are searched as well as lemmas.
  if (!shownParams.initialForm) flags |= LemmaFlag::form;
  lemmas.setFrequencyFilter(FrequencyType::fromClassRange(shownParams.frequency));
  lemmas.setSyllableFilter(ValueRange<int>(shownParams.syllables.lo, shownParams.syllables.hi));
  Form filter;
  filter.gramInfo = shownParams.gramFilter;
  applyCommonNounFilter(filter, flags);

  Phrase phrase;
  phrase.fromAccentedWord(query);
  Phrase::Words words;
  phrase.splitWords(words);
  Form last;
  if (words.getSize() > 0) {
    for (int i = 0; i < words.getSize(); ++i) {
      const Phrase::Word& w = *words.getAt(i);
      if (w.length() > kMaxLetters) continue;
      Form word(Form::Word(CoreLib::WordT<CoreLib::StrEx>(w)), filter.gramInfo);
      if (lemmas.searchWord(word, flags)) addResults(lemmas, kQueryLemma);
      last = word;
    }
  } else {
    // The alphabet's first letter stands for an empty word.
    Form word;
    word.assign(CoreLib::getCurrentAlphabet().language() == CoreLib::LangRussian ? "а"_w : "a");
    word.gramInfo = filter.gramInfo;
    if (lemmas.searchWord(word, flags)) addResults(lemmas, kCompletion);
    last = word;
  }

  // Completions run when the search option is on or the query had no words (the alphabet letter
  // stands in). The last word must also be non-empty and short enough.
  if ((getSearchOption() || words.getSize() == 0) && last.length() < kMaxLetters - 1 &&
      !last.isEmpty()) {
    Form pattern(last);
    pattern.insertText(pattern.length(), "+");
    const bool phraseQuery = phrase.isNotSingleWord();
    if (phraseQuery) lemmas.setResultLimit(kPhraseCompletions);
    if (lemmas.searchWord(pattern, flags | LemmaFlag::cutToLimit))
      addResults(lemmas, phraseQuery ? kLastWordCompletion : kCompletion);
    if (phraseQuery) lemmas.setResultLimit(_maxCount);
  }

  rebuildShownList();
  // Spelling variants are tried only when nothing was found, the query is one word, and that word
  // has at most kMaxSpellingLetters letters.
  if (getFoundCount() == 0 && words.getSize() == 1 && last.length() <= kMaxSpellingLetters) {
    if (lemmas.searchSpellingVariants(last, flags)) addResults(lemmas, kSpellingVariant);
    rebuildShownList();
  }
  found().params.truncated = 1;
  startTiming();
  return getFoundCount() > 0;
}

}  // namespace DictLib
