/*
 * Generates a word's one-edit variants and turns those the grammatical dictionary knows into
 * suggestions. SpellingVariants makes deletions, neighbour swaps, insertions and replacements in
 * that order until the count limit, then sorts them by alphabet order and drops repeats in place.
 * SpellingSuggestions generates them without limit, looks each up through one Lemmas search with
 * shared default flags, and keeps one result per lemma.
 */
#include "morphology/SpellingVariants.h"

#include <cstring>

#include "corelib/Alphabet.h"
#include "corelib/Letters.h"
#include "corelib/QuickSort.h"
#include "morphology/Lemmas.h"
#include "morphology/MorphDict.h"

namespace DictLib {

namespace {

int compareAlphabet(const CoreLib::StrEx& a, const CoreLib::StrEx& b) {
  return CoreLib::compareText(a.c_str(), a.length(), b.c_str(), b.length());
}

}  // namespace

SpellingVariants::SpellingVariants(const char* word, CoreLib::Language language, int maxCount,
                                   bool caseSensitive)
    : _word(word ? word : ""), _maxCount(maxCount) {
  const CoreLib::Alphabet& alphabet = CoreLib::getAlphabet(language);
  std::string letters;
  const CoreLib::StrEx& order = alphabet.letterOrder();
  for (int i = 0; i < order.length(); ++i) {
    const char c = order[i];
    if (alphabet.isLower(c) || (caseSensitive && alphabet.isUpper(c))) letters += c;
  }

  const std::string w(_word.c_str(), static_cast<std::size_t>(_word.length()));
  const int n = static_cast<int>(w.size());
  // False once the maximum count is reached.
  auto add = [&](const std::string& text) {
    _variants.add(CoreLib::StrEx(text.c_str(), static_cast<int>(text.size())));
    // Returns false exactly when the count reaches maxCount: with maxCount 3, the third add stops
    // generation.
    return _maxCount <= 0 || _variants.getCount() != _maxCount;
  };
  auto generate = [&] {
    // For a three-letter word this gives 3 deletions and 2 swaps, then 4 insertion places per
    // letter and 3 replacements per letter.
    for (int i = 0; i < n; ++i)
      if (!add(w.substr(0, std::size_t(i)) + w.substr(std::size_t(i) + 1))) return;
    for (int p = 1; p < n; ++p) {
      std::string t = w;
      std::swap(t[std::size_t(p) - 1], t[std::size_t(p)]);
      if (!add(t)) return;
    }
    for (char c : letters)
      for (int i = 0; i <= n; ++i)
        if (!add(w.substr(0, std::size_t(i)) + c + w.substr(std::size_t(i)))) return;
    for (int k = 0; k < n; ++k)
      for (char c : letters) {
        std::string t = w;
        t[std::size_t(k)] = c;
        if (!add(t)) return;
      }
  };
  generate();

  const int count = _variants.getCount();
  bool sorted = true;
  for (int i = 1; i < count && sorted; ++i)
    sorted = compareAlphabet(_variants[i - 1], _variants[i]) <= 0;
  if (!sorted)
    CoreLib::quickSort([&](int i) -> CoreLib::StrEx& { return _variants[i]; }, 0, count,
                       compareAlphabet);
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    // The list is sorted, so a repeat always follows its equal; kept counts the distinct variants
    // moved to the front.
    if (kept > 0 && _variants[kept - 1].equals(_variants[i])) continue;
    if (kept != i) _variants[kept] = std::move(_variants[i]);
    ++kept;
  }
  _variants.setSize(kept);
}

SpellingSuggestions::SpellingSuggestions(MorphDict* dict) : _dict(dict) {}

bool SpellingSuggestions::build(const Form& word, bool formSearch, int maxCount,
                                bool caseSensitive) {
  if (!_dict) return false;
  _word = word.c_str();
  // -1 generates every variant; maxCount limits the results instead.
  const SpellingVariants variants(word.c_str(), _dict->getLanguage(), -1, caseSensitive);
  LemmaSearchFlags defaults = LemmaFlag::partOfSpeech | LemmaFlag::allGrammemes |
                              LemmaFlag::firstOnly | LemmaFlag::knownStress;
  if (formSearch) defaults |= LemmaFlag::form;
  if (caseSensitive) defaults |= LemmaFlag::caseSensitive;
  {
    Lemmas search(_dict.get(), defaults, nullptr);
    for (int i = 0; i < variants.count(); ++i) {
      const CoreLib::StrEx& text = variants.at(i);
      // A variant too long for a Form is skipped, not cut.
      if (text.length() > Form::capacity()) continue;
      Form variant;
      variant.assign(text.c_str());
      if (variant.isEmpty()) variant.accent = CoreLib::kNoStress;
      // The stress index carries over only while it lies inside the variant and on a vowel there,
      // so an edit that shifts letters can drop it.
      if (word.accent >= 0 && word.accent < text.length() &&
          CoreLib::getCurrentAlphabet().isVowel(text[word.accent]))
        variant.accent = word.accent;
      if (!word.gramInfo.isNone()) variant.gramInfo = word.gramInfo;
      if (!search.searchWord(variant, 0)) continue;
      _results.add(search.resultPtr(0));
      // The limit counts results before lemma repeats are removed, so fewer than maxCount may
      // remain.
      if (maxCount > 0 && _results.getCount() >= maxCount) break;
    }
  }
  const int count = _results.getCount();
  if (count >= 2) {
    // Ordered by lemma id, then form index, so each lemma's results sit together with the lowest
    // form first.
    CoreLib::quickSort(
        [&](int i) -> CoreLib::CPtr<FormAndLemma>& { return _results[i]; }, 0, count,
        [](const CoreLib::CPtr<FormAndLemma>& a, const CoreLib::CPtr<FormAndLemma>& b) {
          if (a->lemmaId != b->lemmaId) return a->lemmaId < b->lemmaId ? -1 : 1;
          return a->formIndex - b->formIndex;
        });
    // Walking from the back keeps the indices still to visit valid and leaves each lemma's first
    // result.
    for (int i = count - 1; i > 0; --i)
      if (_results[i]->lemmaId == _results[i - 1]->lemmaId) _results.removeAt(i);
  }
  return _results.getCount() > 0;
}

}  // namespace DictLib
