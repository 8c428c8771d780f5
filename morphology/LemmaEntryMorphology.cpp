/*
 * Adapts the entry search's morphology interface to the grammatical dictionary. Each method first
 * checks that the dictionary given is a loaded MorphDict and returns null or an empty list
 * otherwise. It then runs one of Lemmas, AspectPartnerLemmas or SpellingSuggestions and wraps or
 * copies its results. Lemma searches return a LemmaSearchResults that owns the Lemmas and forwards
 * every query to it, so the results live as long as the returned object. Empty words and words
 * longer than 30 letters are refused before any search.
 */
#include "morphology/LemmaEntryMorphology.h"

#include "corelib/Alphabet.h"
#include "dictlib/grammar/DGramTab.h"
#include "morphology/Lemmas.h"
#include "morphology/MorphDict.h"
#include "morphology/PartnerLemmas.h"
#include "morphology/SpellingVariants.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;

namespace DictLib {

namespace {

class LemmaSearchResults : public EntryLemmaSearch {
 public:
  explicit LemmaSearchResults(std::unique_ptr<Lemmas> lemmas) : _lemmas(std::move(lemmas)) {}

  int getCount() const override { return _lemmas->count(); }
  Form getResult(int i) const override { return _lemmas->resultAt(i); }
  Form getFoundForm(int i) const override { return _lemmas->formAt(i); }
  // The lemma id comes from the found form at i, not from the result.
  std::uint32_t getLemmaId(int i) const override { return _lemmas->formAt(i).lemmaId; }
  int findByGramInfo(const DGramInfo& info) const override { return _lemmas->findByGramInfo(info); }
  int findFormByGramInfo(const DGramInfo& info) const override {
    return _lemmas->findFormByGramInfo(info);
  }
  int formIndexForGram(int i, const DGramInfo& info) const override {
    return _lemmas->formIndexForGram(i, info);
  }
  Form buildForm(int i, int n) const override { return _lemmas->buildForm(i, n); }
  bool isVerbFamily(int i) const override { return _lemmas->isVerbFamily(i); }

 private:
  std::unique_ptr<Lemmas> _lemmas;
};

MorphDict* loadedMorphDict(DictEx& dict) {
  // A dictionary of another kind, or one that is not loaded, yields null, and every caller turns
  // that into an empty answer.
  auto* morph = dynamic_cast<MorphDict*>(&dict);
  return morph && morph->isLoaded() ? morph : nullptr;
}

Form wordToSearch(const CoreLib::StrEx& text) {
  Form word;
  word.assign(text);
  return word;
}

}  // namespace

LemmaEntryMorphology& LemmaEntryMorphology::instance() {
  static LemmaEntryMorphology morphology;
  return morphology;
}

std::unique_ptr<EntryLemmaSearch> LemmaEntryMorphology::searchLemmas(DictEx& morphDict,
                                                                     const CoreLib::StrEx& word,
                                                                     int options, int limit) {
  // The grammatical dictionary holds words of at most 30 letters.
  if (word.isEmpty() || word.length() > 30) return nullptr;
  return searchStressedLemmas(morphDict, wordToSearch(word), options, limit);
}

std::unique_ptr<EntryLemmaSearch> LemmaEntryMorphology::searchStressedLemmas(DictEx& morphDict,
                                                                             const Form& word,
                                                                             int options,
                                                                             int limit) {
  MorphDict* morph = loadedMorphDict(morphDict);
  // The checks run again because this entry point can also be called directly with a Form.
  if (morph == nullptr || word.isEmpty() || word.length() > 30) return nullptr;
  auto lemmas = std::make_unique<Lemmas>(morph);
  // The limit is set before the search runs.
  lemmas->setResultLimit(limit);
  const auto flags = static_cast<LemmaSearchFlags>(options);
  const CoreLib::StrEx text(word.c_str());
  // A text for which isSearchPattern holds goes through searchWord; any other text goes through
  // searchForm.
  const bool found =
      isSearchPattern(text) ? lemmas->searchWord(word, flags) : lemmas->searchForm(word, flags);
  // A search that finds nothing gives null rather than an empty result object.
  if (!found || lemmas->count() == 0) return nullptr;
  return std::make_unique<LemmaSearchResults>(std::move(lemmas));
}

std::vector<Form> LemmaEntryMorphology::findAspectPartners(DictEx& morphDict,
                                                           std::uint32_t lemmaId) {
  std::vector<Form> partners;
  MorphDict* morph = loadedMorphDict(morphDict);
  if (morph == nullptr) return partners;
  AspectPartnerLemmas aspect(morph);
  // The partners are copied out, so the list outlives the search object.
  if (aspect.find(lemmaId))
    for (int i = 0; i < aspect.count(); ++i) partners.push_back(aspect.at(i));
  return partners;
}

std::vector<Form> LemmaEntryMorphology::buildSpellingSuggestions(DictEx& morphDict,
                                                                 const CoreLib::StrEx& word,
                                                                 int maximum) {
  std::vector<Form> suggestions;
  MorphDict* morph = loadedMorphDict(morphDict);
  if (morph == nullptr || word.isEmpty() || word.length() > 30) return suggestions;
  SpellingSuggestions spelling(morph);
  // The list stays empty when build fails.
  if (spelling.build(wordToSearch(word), false, maximum, false))
    for (int i = 0; i < spelling.count(); ++i) suggestions.push_back(spelling.at(i));
  return suggestions;
}

std::uint64_t LemmaEntryMorphology::grammemeCategory(std::uint64_t grammemes) const {
  const DGramTab& table = DGramTab::instance(CoreLib::getCurrentAlphabet().language());
  static const char* const kCases[] = {"им"_w, "рд"_w, "дт"_w, "вн"_w, "тв"_w, "пр"_w, "зв"_w};
  static const char* const kNumbers[] = {"ед"_w, "мн"_w};
  static const char* const kGenders[] = {"мр"_w, "жр"_w, "ср"_w, "мр-жр"_w};
  // A grammeme name missing from the table, or one with an index of 64 or more, adds no bit.
  auto maskOf = [&](const auto& names) {
    std::uint64_t mask = 0;
    for (const char* name : names)
      if (const int g = table.findGrammeme(name); g >= 0 && g < 64) mask |= grammemeBit(g);
    return mask;
  };
  // Categories are tried in the order cases, numbers, genders, and the first that shares a bit
  // with the grammemes is returned. Example: grammemes with a plural bit and no case bit give the
  // number mask. The masks are rebuilt on each call from the current language.
  for (const std::uint64_t category : {maskOf(kCases), maskOf(kNumbers), maskOf(kGenders)})
    if (category & grammemes) return category;
  return 0;
}

}  // namespace DictLib
