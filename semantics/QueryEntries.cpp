#include "semantics/QueryEntries.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "corelib/Alphabet.h"
#include "corelib/HtmlPage.h"
#include "corelib/HtmlText.h"
#include "dictlib/textdict/Homonym.h"
#include "morphology/LemmaEntryMorphology.h"
#include "morphology/Lemmas.h"

namespace SemanticsLib {

namespace {

using Word = CoreLib::WordT<CoreLib::StrEx>;

// Parts of speech of the Russian table: the adverb and the predicative ("быстро", "жаль").
constexpr std::uint8_t kAdverb = 8;
constexpr std::uint8_t kPredicative = 9;

enum : unsigned {
  kNoEntry = 2470,  // "%s: нет статьи."
  kFormOf = 2472,   // "%s — форма слова «%s»."
};

// One result of a lemma search as a search of its own: the entry search's lemma step run
// for one reading tells which entries that reading has.
class OneReading : public DictLib::EntryLemmaSearch {
 public:
  OneReading(const DictLib::EntryLemmaSearch& all, int index) : _all(all), _index(index) {}

  int getCount() const override { return 1; }
  DictLib::Form getResult(int) const override { return _all.getResult(_index); }
  DictLib::Form getFoundForm(int) const override { return _all.getFoundForm(_index); }
  std::uint32_t getLemmaId(int) const override { return _all.getLemmaId(_index); }
  int findByGramInfo(const DictLib::DGramInfo& info) const override {
    return getFoundForm(0).gramInfo.matchesFilter(info) ? 0 : -1;
  }
  int findFormByGramInfo(const DictLib::DGramInfo& info) const override {
    return getResult(0).gramInfo.matchesFilter(info) ? 0 : -1;
  }
  int formIndexForGram(int, const DictLib::DGramInfo& info) const override {
    return _all.formIndexForGram(_index, info);
  }
  DictLib::Form buildForm(int, int n) const override { return _all.buildForm(_index, n); }
  bool isVerbFamily(int) const override { return _all.isVerbFamily(_index); }

 private:
  const DictLib::EntryLemmaSearch& _all;
  int _index;
};

bool startsUpper(const char* text) {
  return text && *text && CoreLib::getCurrentAlphabet().isUpper(*text);
}

Word wordOf(const DictLib::Form& form) {
  Word word(form.c_str());
  word.accent = form.accent;
  return word;
}

bool sameReading(const Word& a, const Word& b) {
  return CoreLib::StrEx(a.c_str()).compare(b.c_str()) == 0 && a.accent == b.accent;
}

struct Reading {
  Word lemma;
  Word form;  // the form of the lemma that the word asked is
  bool hasEntry = false;
  // The word asked is this reading's dictionary form ("берег" of бе́рег, not of беречь).
  bool asked = false;
  // An adverb or predicative: the short neuter of an adjective says the same ("бы́стро").
  bool adverb = false;
};

// Lower case with "ё" as "е": how a lemma is told to be the word asked.
CoreLib::StrEx foldedText(const char* text) {
  CoreLib::StrEx folded(text);
  folded.makeLower();
  for (int i = 0; i < folded.length(); ++i)
    if (folded[i] == '\xB8') folded.setAt(i, '\xE5');
  return folded;
}

// One pass of the query: its key, then its readings one at a time. The readings are
// listed with whether the entry search found an entry for them.
// Returns whether the key itself is a headword.
bool lookUp(DictLib::DictEntries& found, const DictLib::Homonym& key, const DictLib::Form& word,
            bool oneWord, bool& lemmaMatch, std::vector<Reading>& readings) {
  const int before = found.getCount();
  found.search(key.headword.getMarkedText().c_str(), DictLib::DictEntries::KindCombination, -1,
               false);
  const bool headword = found.getCount() > before;
  if (!oneWord || found.getDictionaries().isEmpty()) return headword;
  DictLib::DictEx* morph = found.getDictionaries()[0]->getMorphDict();
  if (morph == nullptr) return headword;
  auto& morphology = DictLib::LemmaEntryMorphology::instance();
  const auto search = morphology.searchStressedLemmas(
      *morph, word, DictLib::EntryMorphology::kLemmaSearchOptions, -1);
  if (!search) return headword;
  const bool lowerCase = !startsUpper(word.c_str());
  // A pattern's lemmas are matches, not readings of one word.
  const bool pattern = DictLib::isSearchPattern(word.c_str());
  for (int r = 0; r < search->getCount(); ++r) {
    DictLib::DictEntries probe(found.getDictionaries());
    probe.setMorphology(&morphology);
    probe.setKeepFlagged(found.getKeepFlagged());
    const bool has = probe.addLemmaEntries(OneReading(*search, r), -1);
    for (const auto& entry : probe.getFound()) lemmaMatch = found.mergeEntry(entry) || lemmaMatch;
    const Word lemma = wordOf(search->getResult(r));
    // "роза" asks for the flower, not for the name "Роза".
    if (pattern || (lowerCase && startsUpper(lemma.c_str()))) continue;
    const bool asked = foldedText(lemma.c_str()).compare(foldedText(word.c_str())) == 0;
    bool listed = false;
    for (Reading& known : readings)
      if (sameReading(known.lemma, lemma)) {
        known.hasEntry = known.hasEntry || has;
        known.asked = known.asked || asked;
        listed = true;
      }
    const std::uint8_t pos = search->getResult(r).gramInfo.partOfSpeech;
    if (!listed)
      readings.push_back(Reading{lemma, wordOf(search->getFoundForm(r)), has, asked,
                                 pos == kAdverb || pos == kPredicative});
  }
  return headword;
}

// Whether an entry found is headed by the reading's word under a stress that no reading
// of the grammatical dictionary has: the entry is that word, and the reading is the
// grammatical dictionary's own stress of it, which is no word of its own ("строфа" read
// "стро́фа" beside the entry "строфа́"; "малышка" read "малышка́" beside "малы́шка"). A
// stress the dictionary knows as a reading stays a homograph ("замо́к" beside "за́мок").
bool entryRestresses(const Reading& reading, const std::vector<Reading>& readings,
                     const std::vector<Word>& headwords) {
  const CoreLib::StrEx spelling = foldedText(reading.lemma.c_str());
  for (const Word& headword : headwords) {
    if (headword.accent < 0 || foldedText(headword.c_str()).compare(spelling) != 0) continue;
    if (std::none_of(readings.begin(), readings.end(),
                     [&](const Reading& r) { return sameReading(r.lemma, headword); }))
      return true;
  }
  return false;
}

// The readings to name: where the word asked is a dictionary form, only its lemmas count
// ("вода" asks for the water, not for a form of "вод"); a word that is only a form of its
// lemmas ("стали") asks for each of them. `headwords` are the one-word headwords found.
// An adverb whose very word the card shows as the form of an adjective is not named: the
// card of "бы́стрый" under "бы́стро — форма слова" answers for the adverb "бы́стро" too. A
// noun stays named beside a form of another word ("сыр" beside the short form of "сыро́й").
std::vector<Word> withoutEntry(const std::vector<Reading>& readings,
                               const std::vector<Word>& headwords,
                               const std::vector<FormOf>& formsShown) {
  const bool lemmaAsked =
      std::any_of(readings.begin(), readings.end(), [](const Reading& r) { return r.asked; });
  std::vector<Word> missing;
  for (const Reading& r : readings) {
    if (r.hasEntry || !(r.asked || !lemmaAsked) || entryRestresses(r, readings, headwords))
      continue;
    if (r.adverb && std::any_of(formsShown.begin(), formsShown.end(),
                                [&](const FormOf& f) { return sameReading(f.form, r.lemma); }))
      continue;
    missing.push_back(r.lemma);
  }
  return missing;
}

// The one-word headwords of the entries found from `first` on, with their stress.
std::vector<Word> headwordsFound(const DictLib::DictEntries& found, int first) {
  std::vector<Word> headwords;
  for (int k = first; k < found.getCount(); ++k) {
    const DictLib::Phrase& key = found.getEntry(k).key;
    if (key.getWordCount() == 1) headwords.push_back(key.getFirstWord());
  }
  return headwords;
}

// The other words whose cards a word of its own finds as their form ("суть" finds "быть").
std::vector<FormOf> formsOf(const std::vector<Reading>& readings, bool headword) {
  const bool lemmaAsked =
      std::any_of(readings.begin(), readings.end(), [](const Reading& r) { return r.asked; });
  std::vector<FormOf> forms;
  if (!headword && !lemmaAsked) return forms;
  for (const Reading& r : readings)
    if (r.hasEntry && !r.asked) forms.push_back(FormOf{r.form, r.lemma});
  return forms;
}

// The word as the notes write it: one vowel and "ё" need no mark, as the cards print them.
CoreLib::StrEx noteWord(Word word) {
  const char stressedLetter = word.getStressedLetter();
  if (word.countSyllablesFrom(0) < 2 || stressedLetter == '\xB8' || stressedLetter == '\xA8')
    word.accent = CoreLib::kNoStress;
  return CoreLib::formatStress(word, 3);
}

}  // namespace

QueryReadings findQueryEntries(DictLib::DictEntries& found, const CoreLib::StrEx& typedText) {
  QueryReadings result;
  DictLib::Homonym key;
  if (!key.parseKey(typedText) || key.getText().isEmpty()) return result;
  const bool oneWord = key.headword.getWordCount() == 1 && key.getText().length() <= 30;
  DictLib::Form word;
  if (oneWord) word = key.toForm();
  const bool stressed = oneWord && word.accent >= 0;

  const int before = found.getCount();
  std::vector<Reading> readings;
  const bool headword = lookUp(found, key, word, oneWord, result.lemmaMatch, readings);
  result.formsOf = formsOf(readings, headword);
  result.missing = withoutEntry(readings, headwordsFound(found, before), result.formsOf);
  if (!stressed || found.getCount() > before) return result;

  // Nothing for the reading the stress asked for: that is said, and what the word has
  // without the stress is offered.
  if (readings.empty()) result.missing = {Word(key.headword.getFirstWord())};
  DictLib::Homonym plain;
  plain.headword = DictLib::Phrase(key.getText().c_str());
  DictLib::Form unstressed;
  unstressed.assign(key.getText().c_str());
  std::vector<Reading> others;
  result.formsOf =
      formsOf(others, lookUp(found, plain, unstressed, oneWord, result.lemmaMatch, others));
  return result;
}

CoreLib::StrEx missingReadingsHtml(const QueryReadings& readings) {
  CoreLib::StrEx html;
  for (const Word& word : readings.missing) {
    const CoreLib::StrEx stressed = noteWord(word);
    html += "<div class='msg'><div class='header'>";
    html += CoreLib::formatString(CoreLib::loadLangString(kNoEntry, CoreLib::LangNotSet).c_str(),
                                  stressed.c_str());
    html += "</div></div>\n";
  }
  return html;
}

CoreLib::StrEx formOfHtml(const std::vector<FormOf>& formsOf, const DictLib::Phrase& key) {
  const CoreLib::StrEx headword = foldedText(key.getText().c_str());
  // A homograph's card names the form of its own reading: "по́рой" above по́ра's card,
  // "поро́й" above пора́'s. The spelling alone answers where the card's headword or the
  // reading carries no stress (one vowel, "ё").
  const Word keyWord = key.getWordCount() == 1 ? Word(key.getFirstWord()) : Word();
  const FormOf* shown = nullptr;
  for (const FormOf& f : formsOf) {
    if (foldedText(f.lemma.c_str()).compare(headword) != 0) continue;
    if (sameReading(f.lemma, keyWord)) {
      shown = &f;
      break;
    }
    if (shown == nullptr && (keyWord.accent < 0 || f.lemma.accent < 0)) shown = &f;
  }
  if (shown == nullptr) return {};
  CoreLib::StrEx html = "<div class='msg'><div class='header'>";
  html += CoreLib::formatString(CoreLib::loadLangString(kFormOf, CoreLib::LangNotSet).c_str(),
                                noteWord(shown->form).c_str(), noteWord(shown->lemma).c_str());
  html += "</div></div>\n";
  return html;
}

}  // namespace SemanticsLib
