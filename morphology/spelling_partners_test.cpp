// Spelling variants and suggestions, aspect partners, and the dictionary operations that
// run a lemma search over the dictionary itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "morphology/PartnerLemmas.h"
#include "morphology/Lemmas.h"
#include "morphology/SpellingVariants.h"
#include "morphology/lemmatest_util.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"

using namespace CoreLib::literals;
using namespace DictLib;

namespace {

std::string utf8(const char* text) { return Platform::cp1251ToUtf8(text); }

Form word(const char* text, int stress = CoreLib::kStressUndetermined) {
  Form w;
  w.assign(text);
  if (stress != CoreLib::kStressUndetermined) w.accent = static_cast<std::int8_t>(stress);
  return w;
}

class MorphOverSearch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CoreLib::setCurrentAlphabet(CoreLib::LangRussian);
    dir = new morphtest::TempDir;
    dict = new CoreLib::CPtr<MorphDict>(morphtest::buildSearchDictionary(
        *dir, morphtest::searchFixtureLists(LYRVANE_TESTDATA_DIR), {{"учить"_w, "выучить"_w}}));
  }
  static void TearDownTestSuite() {
    delete dict;
    delete dir;
  }
  void SetUp() override { CoreLib::setCurrentAlphabet(CoreLib::LangRussian); }

  static std::uint32_t idOf(const char* headword) { return morphtest::lemmaIdOf(**dict, headword); }

  static morphtest::TempDir* dir;
  static CoreLib::CPtr<MorphDict>* dict;
};

morphtest::TempDir* MorphOverSearch::dir = nullptr;
CoreLib::CPtr<MorphDict>* MorphOverSearch::dict = nullptr;

}  // namespace

TEST(SpellingVariantsTest, OneEditAway) {
  CoreLib::setCurrentAlphabet(CoreLib::LangRussian);
  const CoreLib::Alphabet& russian = CoreLib::getAlphabet(CoreLib::LangRussian);
  // A one-letter word: its deletion and every letter in its place, nothing twice.
  SpellingVariants one("я"_w, CoreLib::LangRussian, -1, false);
  std::vector<std::string> texts;
  for (int i = 0; i < one.count(); ++i) texts.push_back(one.at(i).c_str());
  EXPECT_EQ(texts.front(), "");
  for (const char* c = russian.lowerLetters(); *c; ++c)
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(1, *c)), 1) << *c;
  EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("Я"_w)), 0);
  for (std::size_t i = 1; i < texts.size(); ++i)
    EXPECT_LT(CoreLib::compareText(texts[i - 1].c_str(), int(texts[i - 1].size()), texts[i].c_str(),
                                   int(texts[i].size())),
              0);
  SpellingVariants capitals("я"_w, CoreLib::LangRussian, -1, true);
  EXPECT_GT(capitals.count(), one.count());

  // Each kind of edit; the word itself comes back from a letter replaced by itself.
  SpellingVariants stol("стол"_w, CoreLib::LangRussian, -1, false);
  auto has = [&](const char* w) {
    for (int i = 0; i < stol.count(); ++i)
      if (stol.at(i) == w) return true;
    return false;
  };
  for (const char* w : {"сто"_w, "тсол"_w, "столы"_w, "стул"_w, "стол"_w})
    EXPECT_TRUE(has(w)) << utf8(w);
  EXPECT_FALSE(has("стулья"_w));
  // The maximum count stops the generation: deletions come first.
  SpellingVariants few("стол"_w, CoreLib::LangRussian, 2, false);
  ASSERT_EQ(few.count(), 2);
  EXPECT_EQ(utf8(few.at(0).c_str()), "сол");
  EXPECT_EQ(utf8(few.at(1).c_str()), "тол");
}

TEST_F(MorphOverSearch, SpellingSuggestions) {
  SpellingSuggestions suggestions(dict->get());
  ASSERT_TRUE(suggestions.build(word("сотл"_w), false, -1, false));
  ASSERT_EQ(suggestions.count(), 1);
  EXPECT_EQ(utf8(suggestions.at(0).c_str()), "стол");
  EXPECT_EQ(suggestions.getSelected(), -1);

  // Two variants of one lemma leave one result; with forms, "столы" leads to "стол" too.
  SpellingSuggestions forms(dict->get());
  ASSERT_TRUE(forms.build(word("стола"_w), true, -1, false));
  ASSERT_EQ(forms.count(), 1);
  EXPECT_EQ(forms.at(0).lemmaId, idOf("стол"_w));

  // One-letter words around "я": the first three that are lemmas, in lemma order.
  SpellingSuggestions three(dict->get());
  ASSERT_TRUE(three.build(word("я"_w), false, 3, false));
  ASSERT_EQ(three.count(), 3);
  std::vector<std::string> found;
  for (int i = 0; i < 3; ++i) found.push_back(utf8(three.at(i).c_str()));
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"а", "в", "и"}));
  SpellingSuggestions all(dict->get());
  ASSERT_TRUE(all.build(word("я"_w), false, -1, false));
  EXPECT_EQ(all.count(), 6);  // а, в, и, о, у, я

  SpellingSuggestions none(dict->get());
  EXPECT_FALSE(none.build(word("ъъъъъ"_w), false, -1, false));
}

TEST_F(MorphOverSearch, AspectPartners) {
  AspectPartnerLemmas partners(dict->get());
  ASSERT_TRUE(partners.find(idOf("учить"_w)));
  ASSERT_EQ(partners.count(), 1);
  EXPECT_EQ(utf8(partners.at(0).toMarkedText(true).c_str()), "вы'учить");
  EXPECT_EQ(partners.partnerAspect(), 0);
  ASSERT_TRUE(partners.find(idOf("выучить"_w)));
  ASSERT_EQ(partners.count(), 1);
  EXPECT_EQ(utf8(partners.at(0).c_str()), "учить");
  EXPECT_EQ(partners.partnerAspect(), 1);

  EXPECT_FALSE(partners.find(idOf("нести"_w)));  // a verb without a pair
  EXPECT_EQ(partners.count(), 0);
  EXPECT_FALSE(partners.find(idOf("стол"_w)));
  EXPECT_FALSE(partners.find(std::uint32_t((*dict)->getStemCount())));
  EXPECT_EQ(partners.count(), 0);
}

TEST_F(MorphOverSearch, Annotation) {
  MorphDict& d = **dict;
  const std::uint32_t options = 0x8400C;
  // One analysis: its letters, stress and grammar, and its id.
  Form w = word("стихами"_w);
  FormId id;
  ASSERT_TRUE(d.annotateWord(w, id, options));
  EXPECT_EQ(utf8(w.toTextWithGram().c_str()), "стиха'ми [С но, мр, тв, мн]");
  EXPECT_EQ(id, FormId(idOf("стих"_w), 10));

  // Several with the same letters: their common stress and grammar.
  w = word("стих"_w);
  ASSERT_TRUE(d.annotateWord(w, id, options));
  EXPECT_TRUE(id.isNone());
  EXPECT_EQ(w.accent, 2);
  EXPECT_FALSE(w.gramInfo.hasPartOfSpeech());
  EXPECT_EQ(utf8(DGramTab::instance(0).getGrammemesText(w.gramInfo.grammemes).c_str()), "мр, ед");

  // Several with different letters ("все", "всё"): the letters stay. The plural code
  // carries the genders, so the neuter is common to both.
  w = word("все"_w);
  ASSERT_TRUE(d.annotate(w, options | LemmaFlag::yoVariants));
  EXPECT_EQ(utf8(w.toTextWithGram().c_str()), "все' [МС-П ср, им]");

  // A capitalised name takes its letters.
  w = word("москве"_w);
  ASSERT_TRUE(d.annotate(w, options));
  EXPECT_EQ(utf8(w.toMarkedText(true).c_str()), "Москве'");

  w = word("ъъъ"_w);
  EXPECT_FALSE(d.annotate(w, options));
  EXPECT_EQ(w.accent, CoreLib::kStressUndetermined);
}

TEST_F(MorphOverSearch, FormsOfTheLemmasOfAWord) {
  MorphDict& d = **dict;
  EXPECT_TRUE(d.isFormOfLemmaOf("стих"_w, "стихами"_w));
  EXPECT_TRUE(d.isFormOfLemmaOf("стихнуть"_w, "стихла"_w));
  EXPECT_FALSE(d.isFormOfLemmaOf("стих"_w, "стихия"_w));
  EXPECT_FALSE(d.isFormOfLemmaOf("стихами"_w, "стих"_w)) << "a is searched as a lemma";
  EXPECT_FALSE(d.isFormOfLemmaOf("ъъъ"_w, "ъъъ"_w));
  EXPECT_FALSE(d.isFormOfLemmaOf(nullptr, "стих"_w));
}
