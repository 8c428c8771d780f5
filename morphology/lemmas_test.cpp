#include "morphology/Lemmas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "dictlib/meter/OperationMeter.h"
#include "morphology/LemmaParadigm.h"
#include "morphology/lemmatest_util.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"

using namespace CoreLib::literals;
using namespace DictLib;
using namespace DictLib::LemmaFlag;

namespace {

Form word(const char* text, int stress = CoreLib::kStressUndetermined) {
  Form w;
  w.assign(text);
  if (stress != CoreLib::kStressUndetermined) w.accent = static_cast<std::int8_t>(stress);
  return w;
}

std::string utf8(const char* text) { return Platform::cp1251ToUtf8(text); }

// A meter that reports every position; it can refuse one position or throw on a text.
class TestMeter : public COperationMeter {
 public:
  TestMeter() { setMinInterval(0); }
  int refuseAt = -1;         // the position refused once
  bool throwOnText = false;  // a text change cancels the operation
  int starts = 0;

 protected:
  bool onStart() override {
    ++starts;
    return true;
  }
  void onEnd() override {}
  bool onRangeChanged() override { return true; }
  bool onPositionChanged() override {
    if (getPosition() != refuseAt) return true;
    refuseAt = -1;
    return false;
  }
  bool onTextChanged() override {
    if (throwOnText && !getText().empty()) throw COperationException();
    return true;
  }
  bool onTitleChanged() override { return true; }
};

class LemmaSearch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CoreLib::setCurrentAlphabet(CoreLib::LangRussian);
    dir = new morphtest::TempDir;
    dict = new CoreLib::CPtr<MorphDict>(morphtest::buildSearchDictionary(
        *dir, morphtest::searchFixtureLists(LYRVANE_TESTDATA_DIR)));
  }
  static void TearDownTestSuite() {
    delete dict;
    delete dir;
  }
  void SetUp() override { CoreLib::setCurrentAlphabet(CoreLib::LangRussian); }

  // "form'/lemma" of each result in result order, as UTF-8.
  static std::string describe(const Lemmas& search, int from = 0) {
    std::string text;
    for (int i = from; i < search.count(); ++i) {
      if (i > from) text += " ";
      text += describeOne(search, i);
    }
    return text;
  }
  static std::string describeOne(const Lemmas& search, int i) {
    const FormAndLemma& r = search.formAt(i);
    return utf8(r.toMarkedText(true).c_str()) + "/" + utf8(search.buildForm(i, 0).c_str());
  }
  static std::vector<std::string> all(const Lemmas& search) {
    std::vector<std::string> items;
    for (int i = 0; i < search.count(); ++i) items.push_back(describeOne(search, i));
    return items;
  }

  static morphtest::TempDir* dir;
  static CoreLib::CPtr<MorphDict>* dict;
};

morphtest::TempDir* LemmaSearch::dir = nullptr;
CoreLib::CPtr<MorphDict>* LemmaSearch::dict = nullptr;

const char* const kAllStih =
    "сти'х/стих сти'х/стих сти'х/стихнуть стиха'/стих стиха'м/стих стиха'ми/стих стиха'х/стих "
    "стихе'/стих стихи'/стих стихи'/стих стихи'и/стихия стихи'й/стихия стихи'ю/стихия "
    "стихи'я/стихия сти'хла/стихнуть сти'хнет/стихнуть сти'хнуть/стихнуть стихо'в/стих "
    "стихо'м/стих стиху'/стих";

}  // namespace

TEST_F(LemmaSearch, QueriesOverTheFixture) {
  const struct {
    const char* word;
    LemmaSearchFlags flags;
    const char* expected;  // UTF-8
  } queries[] = {
      // Exact forms; without "форма" only lemma forms.
      {"стихами"_w, form, "стиха'ми/стих"},
      {"стихами"_w, 0, ""},
      {"стих"_w, 0, "сти'х/стих"},
      {"стих"_w, form, "сти'х/стих сти'х/стих сти'х/стихнуть"},
      {"стих"_w, form | uniqueLemmas, "сти'х/стих сти'х/стихнуть"},
      {"стих"_w, form | uniqueWords, "сти'х/стих"},
      {"стих"_w, form | firstOnly, "сти'х/стих"},
      {"москва"_w, form, "Москва'/Москва"},
      {"я"_w, form, "я'/я"},
      {"фотоэлектрополупроводниковыми"_w, form,
       "фотоэлектрополупроводниковыми/фотоэлектрополупроводниковый"},
      // Patterns: "*" may stand for nothing, "+" for at least one letter.
      {"стих*"_w, form, kAllStih},
      {"стих*"_w, 0, "сти'х/стих стихи'я/стихия сти'хнуть/стихнуть"},
      {"стих+"_w, 0, "стихи'я/стихия сти'хнуть/стихнуть"},
      // Forms of the shorter stem "стих" reached through "стих+".
      {"стиха*"_w, form, "стиха'/стих стиха'м/стих стиха'ми/стих стиха'х/стих"},
      {"*ура"_w, form, "ду'ра/дура культу'ра/культура"},
      {"*ура"_w, form | exhaustive, "ду'ра/дура культу'ра/культура"},
      {"в+сти"_w, form, "вести'/вести вла'сти/власть вла'сти/власть"},
      {"в+сти"_w, form | uniqueWords, "вести'/вести вла'сти/власть"},
      {"в*сти"_w, 0, "вести'/вести"},
      {"фотоэлектрополупроводник*"_w, form,
       "фотоэлектрополупроводниковость/фотоэлектрополупроводниковость "
       "фотоэлектрополупроводниковый/фотоэлектрополупроводниковый "
       "фотоэлектрополупроводниковыми/фотоэлектрополупроводниковый"},
      // ё variants.
      {"ведет"_w, form, ""},
      {"ведет"_w, form | yoVariants, "ведёт/вести"},
      {"вел"_w, form | yoVariants, "вёл/вести"},
      {"все"_w, form | yoVariants, "все'/весь всё/весь"},
      // The reflexive fallback.
      {"учиться"_w, form, ""},
      {"учиться"_w, form | reflexive, "учи'ть/учить"},
      {"нестись"_w, reflexive, "нести'/нести"},
      // A capitalised query keeps the results written like it.
      {"Роза"_w, form | deriveFilter, "Ро'за/Роза"},
      {"роза"_w, form | deriveFilter, "Ро'за/Роза ро'за/роза"},
      {"Роза"_w, form, "Ро'за/Роза ро'за/роза"},
      {"Роза"_w, form | caseSensitive, "Ро'за/Роза"},
      // Grammatical tests need a filter; the stress a known one.
      {"стих"_w, form | partOfSpeech, "сти'х/стих сти'х/стих"},
  };
  const Form stih = [] {
    Form w = word("стих"_w);
    w.gramInfo.partOfSpeech = 0;
    return w;
  }();
  for (const auto& q : queries) {
    Lemmas search(dict->get());
    const Form w = q.flags & partOfSpeech ? stih : word(q.word);
    EXPECT_EQ(search.searchWord(w, q.flags), *q.expected != '\0') << utf8(q.word);
    EXPECT_EQ(describe(search), q.expected) << utf8(q.word) << " " << std::hex << q.flags;
  }

  // Stress: a known query stress must be the form's.
  Lemmas search(dict->get());
  EXPECT_TRUE(search.searchWord(word("стихи"_w, 4), form | sameStress));
  EXPECT_EQ(describe(search), "стихи'/стих стихи'/стих");
  EXPECT_FALSE(search.searchWord(word("стихи"_w, 2), form | sameStress));
  EXPECT_TRUE(search.searchWord(word("гора"_w, 3), form | deriveFilter));
  EXPECT_EQ(describe(search), "гора'/гора");
  EXPECT_FALSE(search.searchWord(word("гора"_w, 1), form | deriveFilter));
  // The grammatical filters, derived from the query's information.
  Form plural = word("стихи"_w);
  ASSERT_TRUE(plural.gramInfo.parse("С мн, вн"_w));
  EXPECT_TRUE(search.searchWord(plural, form | deriveFilter));
  EXPECT_EQ(search.count(), 1);
  EXPECT_EQ(search.formAt(0).formIndex, 9);
  EXPECT_TRUE(search.searchWord(plural, form | notAllGrammemes));
  ASSERT_EQ(search.count(), 1);
  EXPECT_EQ(search.formAt(0).formIndex, 6);
  EXPECT_FALSE(search.searchWord(plural, form | noGrammeme)) << "both forms are plural";

  // Under "ч_речи" the reflexive fallback is for infinitives only.
  Form reflexiveVerb = word("учиться"_w);
  reflexiveVerb.gramInfo.partOfSpeech = 21;  // ИНФ
  EXPECT_TRUE(search.searchWord(reflexiveVerb, form | reflexive | partOfSpeech));
  EXPECT_EQ(describe(search), "учи'ть/учить");
  // Without that check "власться" would reach the noun "власть".
  Form notAVerb = word("власться"_w);
  notAVerb.gramInfo.partOfSpeech = 0;  // С
  EXPECT_FALSE(search.searchWord(notAVerb, form | reflexive | partOfSpeech));
  EXPECT_TRUE(search.searchWord(notAVerb, form | reflexive));
}

TEST_F(LemmaSearch, WordsOfThirtyLettersAndEmptyWordsAreRefused) {
  Lemmas search(dict->get());
  ASSERT_TRUE(search.searchWord(word("стихами"_w), form));
  const FormAndLemma* before = &search.formAt(0);
  // The dictionary holds this 30-letter word, but the search takes at most 29 letters.
  EXPECT_FALSE(search.searchWord(word("фотоэлектрополупроводниковость"_w), form));
  ASSERT_EQ(search.count(), 1);
  EXPECT_EQ(&search.formAt(0), before);
  EXPECT_FALSE(search.searchWord(Form(), form));
  EXPECT_EQ(search.count(), 1);

  CoreLib::CPtr<MorphDict> empty(new MorphDict);
  Lemmas unloaded(empty.get());
  EXPECT_FALSE(unloaded.searchWord(word("стих"_w), form));
  EXPECT_FALSE(unloaded.addLemmaById(0, 0));
  Lemmas none(nullptr);
  EXPECT_FALSE(none.searchWord(word("стих"_w), form));
}

TEST_F(LemmaSearch, RepeatedQueriesAreAnsweredFromTheKeptResults) {
  Lemmas search(dict->get());
  ASSERT_TRUE(search.searchWord(word("стих*"_w), form));
  const FormAndLemma* first = &search.formAt(0);
  ASSERT_TRUE(search.searchWord(word("стих*"_w), form));
  EXPECT_EQ(&search.formAt(0), first) << "searched again";
  EXPECT_EQ(describe(search), kAllStih);

  // A filter change searches again.
  EXPECT_TRUE(search.setSyllableFilter({1, 1}));
  EXPECT_FALSE(search.setSyllableFilter({1, 1}));
  ASSERT_TRUE(search.searchWord(word("стих*"_w), form));
  EXPECT_EQ(describe(search), "сти'х/стих сти'х/стих сти'х/стихнуть");
  search.setSyllableFilter({1, 15});
  EXPECT_TRUE(search.setFrequencyFilter(FrequencyType::ordinary));
  ASSERT_TRUE(search.searchWord(word("*ура"_w), form));
  EXPECT_EQ(describe(search), "культу'ра/культура");
  EXPECT_EQ(search.frequencyClassOf(0), 4);

  // So does a reloaded dictionary: reloaded from sources without "стих", the same query
  // finds nothing (an address comparison would not do: the allocator may reuse it).
  CoreLib::CPtr<MorphDict> other =
      morphtest::buildSearchDictionary(*dir, morphtest::searchFixtureLists(LYRVANE_TESTDATA_DIR));
  Lemmas second(other.get());
  ASSERT_TRUE(second.searchWord(word("стих"_w), form));
  DictLib::MorphSourceBuilder without;
  for (const auto& lemma :
       morphtest::readLemmaLists({std::string(LYRVANE_TESTDATA_DIR) + "/fixture_lemmas.txt"}))
    without.addLemma(lemma);
  without.writeData(dir->path16("without"));
  ASSERT_TRUE(other->build(dir->path16("without")));
  EXPECT_FALSE(second.searchWord(word("стих"_w), form));
  EXPECT_EQ(second.count(), 0);
}

// Two searches on one dictionary, interleaved portion by portion (two views, or one
// re-entered from a meter step): the dictionary keeps no state of either, so each finds
// what it finds alone.
TEST_F(LemmaSearch, InterleavedSearchesOnOneDictionary) {
  const char* const patterns[] = {"стих*", "*ура"};
  auto pattern = [&](int k) { return word(Platform::utf8ToCp1251(patterns[k]).c_str()); };
  std::vector<std::string> alone[2];
  for (int k = 0; k < 2; ++k) {
    Lemmas search(dict->get());
    ASSERT_TRUE(search.searchWord(pattern(k), form));
    alone[k] = all(search);
    std::sort(alone[k].begin(), alone[k].end());
  }
  ASSERT_GT(alone[0].size(), 3u);
  ASSERT_GT(alone[1].size(), 1u);

  Lemmas searches[2] = {Lemmas(dict->get()), Lemmas(dict->get())};
  std::vector<std::string> seen[2];
  for (auto& s : searches) s.setResultLimit(2);
  for (int k = 0; k < 2; ++k) {
    searches[k].searchWord(pattern(k), form);
    seen[k] = all(searches[k]);
  }
  for (int round = 0; round < 20; ++round)
    for (int k = 0; k < 2; ++k)
      if (searches[k].isToBeContinued()) {
        searches[k].searchWord(pattern(k), form | resume);
        const auto more = all(searches[k]);
        seen[k].insert(seen[k].end(), more.begin(), more.end());
      }
  for (int k = 0; k < 2; ++k) {
    std::sort(seen[k].begin(), seen[k].end());
    EXPECT_EQ(seen[k], alone[k]) << patterns[k];
  }
}

TEST_F(LemmaSearch, LimitsCutAndContinue) {
  Lemmas search(dict->get());
  EXPECT_TRUE(search.setResultLimit(5));
  EXPECT_FALSE(search.setResultLimit(5));
  ASSERT_TRUE(search.searchWord(word("стих*"_w), form));
  EXPECT_TRUE(search.isLimitReached());
  EXPECT_TRUE(search.isToBeContinued());
  // Asked again, the portion stays; asked to go on, the next portion replaces it, until
  // every result was handed out once.
  const FormAndLemma* first = &search.formAt(0);
  search.searchWord(word("стих*"_w), form);
  EXPECT_EQ(&search.formAt(0), first);
  std::vector<std::string> seen = all(search);
  for (int portion = 0; search.isToBeContinued() && portion < 10; ++portion) {
    search.searchWord(word("стих*"_w), form | resume);
    const auto more = all(search);
    seen.insert(seen.end(), more.begin(), more.end());
  }
  EXPECT_FALSE(search.isToBeContinued());
  Lemmas whole(dict->get());
  whole.searchWord(word("стих*"_w), form);
  auto expected = all(whole);
  std::sort(seen.begin(), seen.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(seen, expected);

  // "<" cuts to the limit; a lower limit drops the results beyond it.
  ASSERT_TRUE(search.searchWord(word("стих*"_w), form | cutToLimit));
  EXPECT_EQ(search.count(), 5);
  search.setResultLimit(2);
  EXPECT_EQ(search.count(), 2);
  // Removing duplicates gathers 10 + 10 first, then "<" cuts to 10.
  search.setResultLimit(10);
  ASSERT_TRUE(search.searchWord(word("стих*"_w), form | uniqueWords | cutToLimit));
  EXPECT_EQ(search.count(), 10);
  for (int i = 1; i < search.count(); ++i)
    EXPECT_NE(describeOne(search, i - 1), describeOne(search, i));
  search.setResultLimit(-1);
  ASSERT_TRUE(search.searchWord(word("стих*"_w), form | uniqueWords));
  EXPECT_EQ(search.count(), 17);
  // One result per lemma: the limit counts lemmas, not the forms of the first lemma that
  // begin with the prefix (стих alone has 13 of them), each lemma with its first form.
  search.setResultLimit(3);
  ASSERT_TRUE(search.searchWord(word("стих*"_w), form | uniqueLemmas | cutToLimit));
  EXPECT_EQ(describe(search), "сти'х/стих стихи'я/стихия сти'хнуть/стихнуть");
}

TEST_F(LemmaSearch, ACancelledSearchLeavesNoResults) {
  TestMeter meter;
  Lemmas search(dict->get(), 0, &meter);
  ASSERT_TRUE(search.searchWord(word("стих"_w), form));
  meter.throwOnText = true;
  EXPECT_FALSE(search.searchWord(word("стихами"_w), form));
  EXPECT_EQ(search.count(), 0);
  EXPECT_EQ(search.queryKind(), Lemmas::none);
  meter.throwOnText = false;

  // A pattern search refused by the meter keeps what it found and goes on, appending,
  // when asked the same again.
  meter.refuseAt = 2;
  search.searchWord(word("стих*"_w), form);
  EXPECT_TRUE(search.isInterrupted());
  EXPECT_LT(search.count(), 20);
  EXPECT_FALSE(meter.isRunning());
  ASSERT_TRUE(search.searchWord(word("стих*"_w), form));
  EXPECT_FALSE(search.isInterrupted());
  EXPECT_EQ(describe(search), kAllStih);
  EXPECT_EQ(utf8(Lemmas::getFlagsText(form | pattern | append | resume).c_str()),
            "форма,рег_выр,+,продолж");
}

TEST_F(LemmaSearch, ResultsAndTheirLemmas) {
  Lemmas search(dict->get());
  ASSERT_TRUE(search.searchWord(word("стих"_w), form));
  DGramInfo verb;
  verb.partOfSpeech = 2;  // Г
  EXPECT_EQ(search.findByGramInfo(verb), 2);
  EXPECT_TRUE(search.isVerbFamily(2));
  EXPECT_FALSE(search.isVerbFamily(0));
  EXPECT_EQ(utf8(search.resultAt(2).c_str()), "стихнуть");  // the lemma form
  EXPECT_EQ(search.resultAt(2).gramInfo.partOfSpeech, 21);
  EXPECT_EQ(search.findFormByGramInfo(verb), -1);
  DGramInfo infinitive;
  infinitive.partOfSpeech = 21;
  EXPECT_EQ(search.findFormByGramInfo(infinitive), 2);
  DGramInfo pluralInstrumental;
  ASSERT_TRUE(pluralInstrumental.parse("С мн, тв"_w));
  EXPECT_EQ(search.formIndexForGram(0, pluralInstrumental), 10);
  EXPECT_EQ(search.formIndexForGram(2, pluralInstrumental), -1);
  EXPECT_EQ(utf8(search.buildForm(0, 10).toMarkedText(true).c_str()), "стиха'ми");
  EXPECT_TRUE(search.buildForm(0, 99).isEmpty());
  EXPECT_EQ(search.buildForm(0, 99).accent, CoreLib::kNoStress);
  EXPECT_THROW(search.resultAt(3), std::invalid_argument);
  EXPECT_THROW(search.isVerbFamily(-1), std::invalid_argument);

  const DGramInfo common = search.commonGramInfo();
  EXPECT_EQ(common.partOfSpeech, DGramInfo::kNoPartOfSpeech);
  EXPECT_EQ(utf8(DGramTab::instance(0).getGrammemesText(common.grammemes).c_str()), "мр, ед");
  EXPECT_EQ(search.commonStress(), 2);
  EXPECT_TRUE(search.haveSameText());
  EXPECT_FALSE(search.areAllLemmas());
  EXPECT_EQ(search.countByCategory(99), 3);
  EXPECT_EQ(utf8(search.queryWord().c_str()), "стих");

  // A lemma by its id; the same id again changes nothing.
  const std::uint32_t id = search.formAt(2).lemmaId;
  EXPECT_TRUE(search.addLemmaById(id, 1));
  EXPECT_FALSE(search.addLemmaById(id, 1));
  ASSERT_EQ(search.count(), 1);
  EXPECT_EQ(describe(search), "сти'хнет/стихнуть");
  EXPECT_FALSE(search.areAllLemmas());
  EXPECT_THROW(search.queryWord(), std::invalid_argument);
  EXPECT_FALSE(search.addLemmaById(id, 40));  // no such form
  EXPECT_EQ(search.count(), 0);
  EXPECT_FALSE(search.addLemmaById(std::uint32_t((*dict)->getStemCount()), 0));

  // A plain word searches without a filter.
  Form::Word plain("стиху"_w);
  EXPECT_TRUE(search.searchForm(plain, 0));
  EXPECT_EQ(describe(search), "стиху'/стих");

  // With "+" as a default flag searches append.
  Lemmas both(dict->get(), append);
  ASSERT_TRUE(both.searchWord(word("гора"_w), form));
  ASSERT_TRUE(both.searchWord(word("стол"_w), form));
  EXPECT_EQ(describe(both), "гора'/гора стол/стол");
  EXPECT_EQ(both.startIndex(), 1);
}

TEST_F(LemmaSearch, SpellingVariantSearch) {
  Lemmas search(dict->get());
  ASSERT_TRUE(search.searchSpellingVariants(word("стул"_w), 0));
  EXPECT_EQ(describe(search), "стол/стол");
  EXPECT_FALSE(search.searchSpellingVariants(word("стих*"_w), 0));
  ASSERT_TRUE(search.searchSpellingVariants(word("дуба"_w), form));
  EXPECT_EQ(describe(search), "ду'ра/дура");

  // Unlike searchWord, a cancel here is the caller's to catch.
  TestMeter meter;
  meter.throwOnText = true;
  Lemmas cancelled(dict->get(), 0, &meter);
  EXPECT_THROW(cancelled.searchSpellingVariants(word("стул"_w), 0), COperationException);
}

TEST(LemmaSearchHelpers, YoVariantsCommonNounFilterAndPatterns) {
  CoreLib::setCurrentAlphabet(CoreLib::LangRussian);
  Form w;
  w.assign("Елена"_w);
  w.accent = CoreLib::kNoStress;
  std::vector<std::string> texts;
  for (const Form& v : makeYoVariants(w)) {
    texts.push_back(utf8(v.c_str()));
    if (texts.size() > 1) {
      EXPECT_EQ(v.accent, CoreLib::kStressUndetermined);
    }
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Елена", "Ёлена", "Елёна"}));

  Form noun;
  noun.gramInfo.partOfSpeech = 0;
  LemmaSearchFlags flags = allGrammemes;
  applyCommonNounFilter(noun, flags);
  EXPECT_EQ(flags, noGrammeme);
  EXPECT_EQ(utf8(DGramTab::instance(0).getGrammemesText(noun.gramInfo.grammemes).c_str()),
            "фам, имя, орг, лок, отч");
  Form verb;
  verb.gramInfo.partOfSpeech = 2;
  flags = allGrammemes;
  applyCommonNounFilter(verb, flags);
  EXPECT_EQ(flags, allGrammemes);

  EXPECT_TRUE(isSearchPattern("a*"));
  EXPECT_TRUE(isSearchPattern("+b"));
  EXPECT_FALSE(isSearchPattern("ab"));
  EXPECT_FALSE(isSearchPattern(nullptr));
}

// The hash index of a dictionary in memory and the sorted lines of one read lazily from
// its file give the same analyses.
TEST_F(LemmaSearch, TheIndexAndTheSortedLinesAgree) {
  ASSERT_TRUE((*dict)->saveToFile(dir->path16("indexed.dic")));
  CoreLib::CPtr<MorphDict> lazy(new MorphDict);
  lazy->setLoadFully(false);
  ASSERT_TRUE(lazy->loadFromFile(dir->path16("indexed.dic")));
  ASSERT_EQ(lazy->searchIndex(), nullptr);
  ASSERT_NE((*dict)->searchIndex(), nullptr);
  int words = 0;
  for (LemmaIterator it(**dict); !it.atEnd(); it.next()) {
    LemmaParadigm paradigm(**dict, it);
    for (int i = 0; i < paradigm.getSize(); ++i) {
      for (LemmaSearchFlags flags : {LemmaSearchFlags(0), form}) {
        Lemmas indexed(dict->get()), sorted(lazy.get());
        const Form w = word(paradigm.form(i).c_str());
        EXPECT_EQ(indexed.searchWord(w, flags), sorted.searchWord(w, flags));
        EXPECT_EQ(describe(indexed), describe(sorted)) << utf8(w.c_str());
        ++words;
      }
    }
  }
  EXPECT_GT(words, 300);
}
