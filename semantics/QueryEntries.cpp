#include "semantics/QueryEntries.h"

#include <memory>
#include <string>

#include "corelib/Alphabet.h"
#include "corelib/HtmlPage.h"
#include "corelib/HtmlText.h"
#include "dictlib/textdict/Homonym.h"
#include "morphology/LemmaEntryMorphology.h"

namespace SemanticsLib {

namespace {

using Word = CoreLib::WordT<CoreLib::StrEx>;

enum : unsigned {
  kNoEntry = 2470,  // "%s: нет статьи."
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
  bool hasEntry = false;
};

// One pass of the query: its key, then its readings one at a time. The readings are
// listed with whether the entry search found an entry for them.
void lookUp(DictLib::DictEntries& found, const DictLib::Homonym& key, const DictLib::Form& word,
            bool oneWord, bool& lemmaMatch, std::vector<Reading>& readings) {
  found.search(key.headword.getMarkedText().c_str(), DictLib::DictEntries::KindCombination, -1,
               false);
  if (!oneWord || found.getDictionaries().isEmpty()) return;
  DictLib::DictEx* morph = found.getDictionaries()[0]->getMorphDict();
  if (morph == nullptr) return;
  auto& morphology = DictLib::LemmaEntryMorphology::instance();
  const auto search = morphology.searchStressedLemmas(
      *morph, word, DictLib::EntryMorphology::kLemmaSearchOptions, -1);
  if (!search) return;
  const bool lowerCase = !startsUpper(word.c_str());
  for (int r = 0; r < search->getCount(); ++r) {
    DictLib::DictEntries probe(found.getDictionaries());
    probe.setMorphology(&morphology);
    probe.setKeepFlagged(found.getKeepFlagged());
    const bool has = probe.addLemmaEntries(OneReading(*search, r), -1);
    for (const auto& entry : probe.getFound()) lemmaMatch = found.mergeEntry(entry) || lemmaMatch;
    const Word lemma = wordOf(search->getResult(r));
    // "роза" asks for the flower, not for the name "Роза".
    if (lowerCase && startsUpper(lemma.c_str())) continue;
    bool listed = false;
    for (Reading& known : readings)
      if (sameReading(known.lemma, lemma)) {
        known.hasEntry = known.hasEntry || has;
        listed = true;
      }
    if (!listed) readings.push_back(Reading{lemma, has});
  }
}

std::vector<Word> withoutEntry(const std::vector<Reading>& readings) {
  std::vector<Word> missing;
  for (const Reading& r : readings)
    if (!r.hasEntry) missing.push_back(r.lemma);
  return missing;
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
  lookUp(found, key, word, oneWord, result.lemmaMatch, readings);
  result.missing = withoutEntry(readings);
  if (!stressed || found.getCount() > before) return result;

  // Nothing for the reading the stress asked for: that is said, and what the word has
  // without the stress is offered.
  if (readings.empty()) result.missing = {Word(key.headword.getFirstWord())};
  DictLib::Homonym plain;
  plain.headword = DictLib::Phrase(key.getText().c_str());
  DictLib::Form unstressed;
  unstressed.assign(key.getText().c_str());
  std::vector<Reading> others;
  lookUp(found, plain, unstressed, oneWord, result.lemmaMatch, others);
  return result;
}

CoreLib::StrEx missingReadingsHtml(const QueryReadings& readings) {
  CoreLib::StrEx html;
  for (const Word& word : readings.missing) {
    const CoreLib::StrEx stressed = CoreLib::formatStress(word, 3);
    html += "<div class='msg'><div class='header'>";
    html += CoreLib::formatString(CoreLib::loadLangString(kNoEntry, CoreLib::LangNotSet).c_str(),
                                  stressed.c_str());
    html += "</div></div>\n";
  }
  return html;
}

}  // namespace SemanticsLib
