#include "rhymelib/RhymedWords.h"

#include <gtest/gtest.h>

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

// Too many rhymes: the worst badness goes, and the search goes on only when that freed
// more than a fifth of the list. The perfect rhymes' record comes first, so the 101st
// word is the last rough one.
TEST_F(RhymeSearch, TooManyRhymesAreRefinedOrCut) {
  struct Case {
    int perfect, rough;
    bool complete;
    int found;
  } cases[] = {
      {71, 30, true, 71},   // the 101st word: 30 of 101 rough (29 %), dropped; on
      {91, 12, false, 91},  // 10 of 101 (9 %): dropped as well, and the search stops
  };
  for (const Case& c : cases) {
    build(c.perfect, c.rough);
    list->setMaxCount(100);
    list->setQueryWord(query("но'с"_w));
    EXPECT_EQ(list->getFoundCount(), c.found) << c.perfect;
    EXPECT_EQ(foundWithBadness(3), 0);
    EXPECT_EQ(list->getFoundParameters().truncated != 0, !c.complete);
    EXPECT_EQ(list->getFoundStateFlag(), !c.complete);
  }
}

TEST_F(RhymeSearch, ASingleBadnessOrNoRoughRhymesCutAtOnce) {
  for (DictLib::ByteRange range : {DictLib::ByteRange(0, 0), DictLib::ByteRange(0, 2)}) {
    build(95, 0);
    list->setBadnessRange(range);
    list->setMaxCount(50);
    list->setQueryWord(query("но'с"_w));
    EXPECT_EQ(list->getFoundCount(), 50);
    EXPECT_TRUE(list->getFoundStateFlag());
    EXPECT_TRUE(list->getShownStateFlag());
    EXPECT_EQ(list->getCount(), 50);
  }
}

// A search cut in the middle of a record goes on at the next candidate when continued:
// the words found before the cut are not found again, and the one the cut dropped is.
TEST_F(RhymeSearch, AContinuedSearchListsNoWordTwice) {
  build(95, 15);
  list->setBadnessRange({0, 0});
  list->setMaxCount(50);
  list->setQueryWord(query("но'с"_w));
  ASSERT_EQ(list->getFoundCount(), 50);
  ASSERT_TRUE(list->getFoundStateFlag());
  list->setMaxCount(0);  // a truncated list searches on
  std::multiset<std::string> words = foundTexts();
  EXPECT_EQ(words.size(), 95u);
  EXPECT_TRUE(distinct(words));
  EXPECT_FALSE(list->getFoundStateFlag());

  // Cut after refining (the 101st word is the 6th rough one, and the six go), then
  // continued by setting the same word again: the other nine rough ones come.
  build(95, 15);
  list->setMaxCount(100);
  list->setQueryWord(query("но'с"_w));
  ASSERT_EQ(list->getFoundCount(), 95);
  ASSERT_TRUE(list->getFoundStateFlag());
  list->setImmediate(false);
  list->setMaxCount(1000);
  list->setPendingAction(DictLib::ResultWords::none);
  ASSERT_TRUE(list->setQueryWord(query("но'с"_w)));
  EXPECT_EQ(list->getPendingAction(), DictLib::ResultWords::searchAction);
  list->runPendingAction();
  words = foundTexts();
  EXPECT_TRUE(distinct(words));
  EXPECT_EQ(words.size(), 95u + 9u);
  EXPECT_EQ(foundWithBadness(3), 9);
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

  list->setNoQueryWord();
  EXPECT_TRUE(list->getQueryForm().isEmpty());
  EXPECT_EQ(list->getFoundCount(), 0);

  // A dictionary of another language is refused.
  CoreLib::CPtr<RhymedWords> other(new RhymedWords);
  dict->setLanguage(CoreLib::LangEnglish);
  EXPECT_FALSE(other->attach(dict.get(), &phonetics, &settings));
  CoreLib::setLanguage(CoreLib::LangRussian);
  EXPECT_FALSE(other->search());  // no dictionary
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
// narrowed again without a new search; mode 2 (cached searches) also keeps the rough
// rhymes and every syllable count.
TEST_F(RhymeSearch, RefiningWidensTheSearchParameters) {
  struct Case {
    std::uint8_t mode;
    DictLib::ByteRange badness;
    DictLib::IntRange syllables;
    int maximum, found;
  } cases[] = {
      {1, {0, 2}, {1, 4}, 4, 5},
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
