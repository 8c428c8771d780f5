#include "rhymelib/RhymedWords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "phonetics/RusPhonetics.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"
#include "rhymelib/RhymeDictBuilder.h"
#include "rhymelib/rhymetest_util.h"

using namespace CoreLib::literals;
using namespace RhymeLib;
using DictLib::PartOfSpeechClass;

namespace {

std::string utf8(const char* s) { return Platform::cp1251ToUtf8(s); }

// Distinct two-letter prefixes: a consonant and a vowel.
std::vector<std::string> prefixes(int n) {
  const std::string consonants = "бвгджзклмнпрстфхцчшщ"_w, vowels = "аеиоуы"_w;
  std::vector<std::string> out;
  for (char c : consonants)
    for (char v : vowels)
      if (int(out.size()) < n) out.push_back(std::string{c, v});
  return out;
}

CoreLib::WordT<CoreLib::StrEx> query(const char* marked) {
  return CoreLib::WordT<CoreLib::StrEx>(marked, CoreLib::StressFromMarks);
}

// A rhyme dictionary of `perfect` words "..нос" (rhyming "нос" perfectly) and `rough`
// words "..ност" (badness 3 against it), besides a few others.
class RhymeSearch : public ::testing::Test {
 protected:
  void SetUp() override { CoreLib::setLanguage(CoreLib::LangRussian); }

  void build(int perfect, int rough) {
    RhymeDictBuilder builder;
    for (const std::string& p : prefixes(perfect))
      builder.addWord(p + "нос"_w, int(p.size()) + 1, PartOfSpeechClass::noun, 2);
    for (const std::string& p : prefixes(rough))
      builder.addWord(p + "ност"_w, int(p.size()) + 1, PartOfSpeechClass::noun, 5);
    for (const rhymetest::Word& w : std::vector<rhymetest::Word>{{"нос"_w, 1, 0},
                                                                 {"кошка"_w, 1, 0},
                                                                 {"окошка"_w, 2, 0},
                                                                 {"морошка"_w, 3, 0},
                                                                 {"ложка"_w, 1, 0},
                                                                 {"кот"_w, 1, 0},
                                                                 {"ася"_w, 0, 1},
                                                                 {"ёжик"_w, 0, 0}})
      builder.addWord(w.text, w.accent, w.partOfSpeech, 1);
    ASSERT_TRUE(builder.build());
    CoreLib::CPtr<RhymeDict> description(new RhymeDict);
    description->setShortName("rus_rhymes"_w);
    description->setTitle("Словарь рифм"_w);
    ASSERT_TRUE(builder.write(dir.path16("rus_rhymes.dic"), *description));
    dict = new RhymeDict;
    ASSERT_TRUE(dict->loadFromFile(dir.path16("rus_rhymes.dic")));
    list = new RhymedWords;
    ASSERT_TRUE(list->attach(dict.get(), &phonetics, &settings));
    list->setImmediate(true);
  }

  std::multiset<std::string> foundTexts() const {
    std::multiset<std::string> out;
    for (int i = 0; i < list->getFoundCount(); ++i) out.insert(list->getFoundWord(i).c_str());
    return out;
  }
  int foundWithBadness(int b) const {
    int n = 0;
    for (int i = 0; i < list->getFoundCount(); ++i) n += list->getFoundWord(i).getBadness() == b;
    return n;
  }
  static bool distinct(const std::multiset<std::string>& words) {
    return std::set<std::string>(words.begin(), words.end()).size() == words.size();
  }

  rhymetest::TempDir dir;
  PhoneticsLib::RusPhonetics phonetics;
  PhoneticsLib::RhymeBadnessSettings settings;
  CoreLib::CPtr<RhymeDict> dict;
  CoreLib::CPtr<RhymedWords> list;
};

}  // namespace

TEST(RhymedWordsCandidates, BadnessIsHalfThePenaltyButAtLeastOne) {
  struct {
    int penalty, badness;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {6, 3}, {7, 3}, {30, 15}};
  for (const auto& c : cases) EXPECT_EQ(RhymedWords::badnessOfPenalty(c.penalty), c.badness);
}

TEST(RhymedWordsCandidates, WordsAreBuiltFromPrefixAndClausula) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  struct Case {
    const char* prefix;
    const char* clausula;
    int partOfSpeech;
    const char* word;  // null: no word
    int stress;
  } cases[] = {
      {""_w, "ася"_w, 1, "Ася"_w, 0},              // a proper noun starts with a capital
      {"санкт-"_w, "ася"_w, 1, "санкт-Ася"_w, 6},  // also after a hyphen
      {"ян "_w, "ася"_w, 1, "ян Ася"_w, 3},        // and after a blank
      {"т"_w, "ася"_w, 1, "тася"_w, 1},            // not after a letter
      {""_w, "ася"_w, 0, "ася"_w, 0},              // a common noun never
      {"мо"_w, "рё"_w, 0, "морё"_w, 3},            // a consonant-led clausula
      {"абвгдежзийклмнопрсту"_w, "уфхцчшщъыэю"_w, 0, nullptr, 0},  // 20 + 11 letters
      {"абвгдежзийклмнопрст"_w, "уфхцчшщъыэю"_w, 0, "абвгдежзийклмнопрстуфхцчшщъыэю"_w, 19},
  };
  for (const Case& c : cases) {
    DictLib::Form word;
    bool built = RhymedWords::buildCandidateWord(c.prefix, c.clausula, c.partOfSpeech, word);
    EXPECT_EQ(built, c.word != nullptr) << utf8(c.prefix) << "+" << utf8(c.clausula);
    if (!c.word || !built) continue;
    EXPECT_STREQ(word.c_str(), c.word);
    EXPECT_EQ(word.accent, c.stress);
  }
}

TEST_F(RhymeSearch, FindsRhymesWithTheirBadness) {
  build(20, 5);
  ASSERT_TRUE(list->setQueryWord(query("но'с"_w)));
  EXPECT_EQ(foundWithBadness(0), 20);
  std::multiset<std::string> words = foundTexts();
  EXPECT_EQ(words.count("нос"_w), 0u);  // never the query itself
  EXPECT_EQ(words.count("кот"_w), 0u);
  EXPECT_FALSE(list->getFoundStateFlag());
  EXPECT_FALSE(list->getShownStateFlag());
  EXPECT_EQ(list->getCount(), 25);
  EXPECT_EQ(foundWithBadness(3), 5);
}

// The maximum count cuts the shown list once every rhyme is found, never the search: the
// words kept are the best, here every perfect rhyme and the first rough ones.
TEST_F(RhymeSearch, TheMaximumCutsTheShownListNotTheSearch) {
  struct Case {
    int perfect, rough;
    DictLib::ByteRange badness;
    int maximum, shown, shownRough;
  } cases[] = {
      {71, 30, {0, 3}, 100, 100, 29},
      {91, 12, {0, 3}, 100, 100, 9},
      {95, 15, {0, 0}, 50, 50, 0},
      {95, 15, {0, 3}, 0, 110, 15},  // no maximum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.perfect);
    build(c.perfect, c.rough);
    list->setBadnessRange(c.badness);
    list->setMaxCount(c.maximum);
    list->setQueryWord(query("но'с"_w));
    EXPECT_EQ(foundWithBadness(0), c.perfect);
    EXPECT_EQ(foundWithBadness(3), c.badness.hi == 3 ? c.rough : 0);
    EXPECT_FALSE(list->getFoundStateFlag());  // nothing left to continue
    ASSERT_EQ(list->getCount(), c.shown);
    int rough = 0;
    for (int i = 0; i < c.shown; ++i) rough += list->getShownWord(i).getBadness() == 3;
    EXPECT_EQ(rough, c.shownRough);
    EXPECT_EQ(list->getShownStateFlag(), c.shown < c.perfect + c.rough);
  }
}

TEST_F(RhymeSearch, APhraseRhymesOnItsLastTwoWords) {
  build(5, 0);
  ASSERT_TRUE(list->setQueryWord(query("кра'сный но'с"_w)));
  const DictLib::Form& form = list->getQueryForm();
  EXPECT_STREQ(form.c_str(), "красныйънос"_w);
  EXPECT_EQ(form.accent, 9);  // on the last word's vowel; the first word's stress is gone
  EXPECT_EQ(form.getSecondaryStress(), -1);
  EXPECT_EQ(form.getAltStress(), -1);
  EXPECT_GE(list->getFoundCount(), 5);
  EXPECT_EQ(list->getQueryWord().accent, 9);

  // Joined words longer than a word can be: the last word alone.
  ASSERT_TRUE(list->setQueryWord(query("превысокомногорассмотрительствующий но'с"_w)));
  EXPECT_STREQ(list->getQueryForm().c_str(), "нос"_w);
}

// A word is not its own rhyme: neither a form of its lexeme nor a compound ending in one
// (after a hyphen, or a stem and a linking vowel before a rest of five letters or more);
// a word that only ends alike stays. The forms hold for the word they were given for.
TEST_F(RhymeSearch, OwnFormsAndCompoundsAreNoRhymes) {
  build(5, 0);
  list->setOwnForms("кошка"_w, {"кошка"_w, "кошку"_w, "кошек"_w});
  ASSERT_TRUE(list->setQueryWord(query("ко'шка"_w)));
  EXPECT_EQ(foundTexts().count("окошка"_w), 1u);
  const struct {
    const char* word;
    bool own;
  } cases[] = {
      {"кошку"_w, true},        {"Кошку"_w, true},   {"кошек"_w, true},    {"мини-кошку"_w, true},
      {"пестрокошка"_w, false}, {"окошка"_w, false}, {"морошка"_w, false}, {"-кошка"_w, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(list->isOwnForm(c.word, int(std::strlen(c.word)), PartOfSpeechClass::noun), c.own)
        << utf8(c.word);
  // A stem and a linking vowel make compounds of adjectives: the same letters in a noun or a
  // verb end many other stems. A verb is never a compound but after a hyphen.
  EXPECT_TRUE(list->isOwnForm("пестрокошка"_w, 11, PartOfSpeechClass::adjective));
  EXPECT_FALSE(list->isOwnForm("пестрокошка"_w, 11, PartOfSpeechClass::verb));
  EXPECT_TRUE(list->isOwnForm("мини-кошку"_w, 10, PartOfSpeechClass::verb));

  list->setOwnForms("лада"_w, {"лада"_w, "ладу"_w});
  ASSERT_TRUE(list->setQueryWord(query("ла'да"_w)));
  const int noun = PartOfSpeechClass::noun;
  EXPECT_FALSE(list->isOwnForm("шоколада"_w, 8, noun));  // a rest of four letters ends many words
  EXPECT_TRUE(list->isOwnForm("ладу"_w, 4, noun));
  // Another query word without forms of its own: the earlier ones no longer hold.
  ASSERT_TRUE(list->setQueryWord(query("ло'жка"_w)));
  EXPECT_FALSE(list->isOwnForm("ладу"_w, 4, noun));
  EXPECT_TRUE(list->isOwnForm("ложка"_w, 5, noun));
}

TEST_F(RhymeSearch, OutputWordsAndStates) {
  build(5, 5);
  list->setQueryWord(query("но'с"_w));
  ASSERT_GT(list->getCount(), 0);
  list->setSortOrder(DictLib::SortOrder(DictLib::WordField::badness, 0), true);
  int firstRough = list->findByBadness(-1, 3, false);
  ASSERT_GT(firstRough, 0);
  EXPECT_EQ(list->getShownWord(0).getBadness(), 0);   // perfect rhymes first
  EXPECT_EQ(list->findByBadness(-1, 14, false), -1);  // beyond the maximum (6)
  // Perfect rhymes stand out only among imperfect ones; there are no rich ones here.
  EXPECT_EQ(list->createOutputWord(0)->getTextStyle(), 0);
  EXPECT_FALSE(list->createOutputWord(list->getCount()));
  // The list's two texts are the dictionary's stored name and its title.
  EXPECT_STREQ(list->getDescription().c_str(), "rus_rhymes"_w);
  EXPECT_STREQ(list->getComment().c_str(), "Словарь рифм"_w);

  list->setNoQueryWord();
  EXPECT_TRUE(list->getQueryForm().isEmpty());
  EXPECT_EQ(list->getFoundCount(), 0);

  // A dictionary of another language is refused.
  CoreLib::CPtr<RhymedWords> other(new RhymedWords);
  dict->setLanguage(CoreLib::LangEnglish);
  EXPECT_FALSE(other->attach(dict.get(), &phonetics, &settings));
  CoreLib::setLanguage(CoreLib::LangRussian);
  EXPECT_FALSE(other->search());  // no dictionary
  EXPECT_TRUE(other->getDescription().isEmpty());
}

namespace {

// A progress display whose user stops the operation once it has reported `stopAt`.
class StoppingMeter : public DictLib::COperationMeter {
 public:
  explicit StoppingMeter(int stopAt) : _stopAt(stopAt) { setMinInterval(0); }
  std::u16string lastTitle;
  bool ended = false;

 protected:
  bool onStart() override { return true; }
  void onEnd() override { ended = true; }
  bool onRangeChanged() override { return true; }
  bool onPositionChanged() override { return _stopAt < 0 || getPosition() < _stopAt; }
  bool onTextChanged() override { return true; }
  bool onTitleChanged() override {
    lastTitle = getTitle();
    return true;
  }

 private:
  int _stopAt;
};

}  // namespace

TEST_F(RhymeSearch, AStoppedSearchKeepsWhatItFoundAndCanGoOn) {
  build(60, 0);
  // Records are few here: the meter's steps are single records.
  StoppingMeter meter(2);
  list->setMeter(&meter);
  list->setQueryWord(query("но'с"_w));
  EXPECT_TRUE(meter.ended);
  EXPECT_EQ(Platform::utf16ToUtf8(meter.lastTitle), "Поиск рифм");
  EXPECT_TRUE(list->getFoundStateFlag());
  EXPECT_TRUE(list->getShownStateFlag());
  const int before = list->getFoundCount();

  StoppingMeter patient(-1);
  list->setMeter(&patient);
  ASSERT_TRUE(list->setQueryWord(query("но'с"_w)));
  EXPECT_FALSE(list->getFoundStateFlag());
  EXPECT_GE(list->getFoundCount(), before);
  EXPECT_TRUE(distinct(foundTexts()));
  EXPECT_GE(list->getFoundCount(), 60);
}

// Refining searches wider than the user's filters, so that the shown list can be
// narrowed again without a new search: every quality, so that both modes find the same
// rhymes; mode 2 (cached searches) also every syllable count.
TEST_F(RhymeSearch, RefiningWidensTheSearchParameters) {
  struct Case {
    std::uint8_t mode;
    DictLib::ByteRange badness;
    DictLib::IntRange syllables;
    int maximum, found;
  } cases[] = {
      {1, {0, 3}, {1, 4}, 6, 10},
      {2, {0, 3}, {1, 15}, 6, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    build(5, 5);
    list->setPartOfSpeech(PartOfSpeechClass::adjective);
    list->setBadnessRange({0, 2});
    list->setSyllableRange(1, 4);
    list->setRefiningMode(c.mode);
    list->setQueryWord(query("но'с"_w));
    const DictLib::ResultParameters& p = list->getFoundParameters();
    EXPECT_EQ(p.partOfSpeech, PartOfSpeechClass::any);
    EXPECT_TRUE(p.variants);
    EXPECT_EQ(p.frequency, DictLib::ByteRange(0, 8));
    EXPECT_EQ(p.badness, c.badness);
    EXPECT_EQ(p.syllables, c.syllables);
    EXPECT_EQ(settings.maximum, c.maximum);  // twice the upper badness
    EXPECT_EQ(list->getFoundCount(), c.found);
    EXPECT_EQ(list->getCount(), 0);  // the shown list keeps the user's filter: no adjectives
  }
  list->setRefiningMode(3);
  EXPECT_THROW(list->setQueryWord(query("ко'т"_w)), std::invalid_argument);
}
