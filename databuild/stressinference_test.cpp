#include "databuild/StressInference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "databuild/AzDictionary.h"
#include "databuild/AzTestFiles.h"
#include "databuild/FrequencyProxy.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;
using namespace DataTools;

namespace {

// Two noun paradigms of four forms (nom sg, gen sg, nom pl, gen pl): endings "", а, ы,
// ов and "", а, ы, "" (the last form: the stem alone). Lexemes are (paradigm, stem).
AzTestFiles nouns(const std::vector<std::pair<int, std::string>>& lexemes) {
  AzTestFiles f;
  f.suffixes = azJsonArray({"", "а"_w, "ы"_w, "ов"_w});
  f.tags = azJsonArray({"NOUN,inan,masc sing,nomn", "NOUN,inan,masc sing,gent",
                        "NOUN,inan,masc plur,nomn", "NOUN,inan,masc plur,gent"});
  f.paradigms = azParadigmArray(
      {{{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 0, 0, 0}}, {{0, 1, 2, 0}, {0, 1, 2, 3}, {0, 0, 0, 0}}});
  f.meta = azMeta();
  const char* endings[2][4] = {{"", "а"_w, "ы"_w, "ов"_w}, {"", "а"_w, "ы"_w, ""}};
  std::vector<std::string> keys;
  for (const auto& [p, stem] : lexemes)
    for (int form = 0; form < 4; ++form) keys.push_back(azKey(stem + endings[p][form], p, form));
  f.dawg = buildTestDawg(keys);
  return f;
}

// The lexeme of a paradigm and stem (az numbers lexemes in its own order).
std::size_t lexemeOf(const AzDictionary& az, int paradigm, const std::string& stem) {
  for (std::size_t l = 0; l < az.lexemes().size(); ++l)
    if (az.lexemes()[l].paradigm == paradigm && az.lexemes()[l].stem == stem) return l;
  ADD_FAILURE() << "no lexeme " << paradigm;
  return 0;
}

// The stressed vowel of each form, as the letter index, from the result of a lexeme.
std::map<std::string, std::vector<int>> stressesByHeadword(const AzDictionary& az,
                                                           const StressInference& inference) {
  std::map<std::string, std::vector<int>> out;
  for (std::size_t l = 0; l < az.lexemes().size(); ++l)
    out[az.formText(az.lexemes()[l], 0)] = inference.stresses()[l];
  return out;
}

StressSettings smallSettings() {
  StressSettings s;
  s.paradigmSupport = 2;
  s.sharedSupport = 1000;  // no sharing across paradigms here
  s.modelSupport = 2;
  s.minHeldOutForms = 0;
  s.requiredAccuracy = 0;
  s.heldOutModulus = 1 << 20;
  return s;
}

TEST(StressInference, FollowsThePatternsOfItsParadigm) {
  // End-stressed "кот"-like lexemes and stem-stressed "завод"-like ones; "стол" has no
  // evidence for its genitive plural, "отвод" none for its plurals.
  AzTestFiles files = nouns({{0, "кот"_w},
                             {0, "плот"_w},
                             {0, "слон"_w},
                             {0, "стол"_w},
                             {0, "завод"_w},
                             {0, "народ"_w},
                             {0, "отвод"_w}});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  StressLexicon lexicon;
  for (const char* w : {"кот"_w, "плот"_w, "слон"_w, "стол"_w})
    lexicon.add(w, int(std::string(w).size()) - 2);  // the stem's vowel
  for (const char* w :
       {"кота"_w, "плота"_w, "слона"_w, "стола"_w, "коты"_w, "плоты"_w, "слоны"_w, "столы"_w})
    lexicon.add(w, int(std::string(w).size()) - 1);  // the ending
  for (const char* w : {"котов"_w, "плотов"_w, "слонов"_w})
    lexicon.add(w, int(std::string(w).size()) - 2);
  for (const char* stem : {"завод"_w, "народ"_w})
    for (const char* e : {"", "а"_w, "ы"_w, "ов"_w}) lexicon.add(std::string(stem) + e, 3);
  lexicon.add("отвод"_w, 3);
  lexicon.add("отвода"_w, 3);

  std::vector<int> classOfTag(az.tags().size(), 0);
  StressInference inference(az, lexicon, classOfTag, smallSettings());
  inference.run();
  auto s = stressesByHeadword(az, inference);
  EXPECT_EQ(s["стол"_w], (std::vector<int>{2, 4, 4, 4}));  // стола́ → столо́в
  EXPECT_EQ(s["отвод"_w], (std::vector<int>{3, 3, 3, 3}));  // отво́д → отво́ды, отво́дов
  const auto& c = inference.counts();
  EXPECT_EQ(c.fullyStressed, 7u);
  EXPECT_EQ(c.bySource[std::size_t(StressSource::pattern)], 3u);
}

TEST(StressInference, LeavesUndecidedWhatTheEvidenceCannotDecide) {
  // Half the lexemes keep the stem stress in the plural, half move it to the ending: the
  // plural of a lexeme known only in the singular stays undetermined. A homograph with
  // both stresses in the lexicon stays undetermined where nothing confirms one.
  AzTestFiles files =
      nouns({{0, "кот"_w}, {0, "вор"_w}, {0, "рот"_w}, {0, "лот"_w}, {0, "мол"_w}, {1, "атлас"_w}});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  StressLexicon lexicon;
  for (const char* stem : {"кот"_w, "вор"_w})
    for (const char* e : {"", "а"_w, "ы"_w, "ов"_w}) {
      const std::string w = std::string(stem) + e;
      lexicon.add(w, e[0] ? int(w.size()) - (e[1] ? 2 : 1) : 1);
    }
  for (const char* stem : {"рот"_w, "лот"_w})
    for (const char* e : {"", "а"_w, "ы"_w, "ов"_w}) lexicon.add(std::string(stem) + e, 1);
  lexicon.add("мол"_w, 1);
  lexicon.add("атлас"_w, 0);
  lexicon.add("атлас"_w, 3);
  std::vector<int> classOfTag(az.tags().size(), 0);
  StressSettings settings = smallSettings();
  settings.modelSupport = 1000;  // no stem-ending predictions here
  StressInference inference(az, lexicon, classOfTag, settings);
  inference.run();
  auto s = stressesByHeadword(az, inference);
  EXPECT_EQ(s["мол"_w], (std::vector<int>{1, -1, -1, -1}));
  // Both readings of the homograph are kept, neither guessed for its other forms (the
  // genitive plural, spelled alike without an ending, follows the nominative).
  EXPECT_EQ(s["атлас"_w], (std::vector<int>{0, -1, -1, 0}));
  const std::size_t atlas = lexemeOf(az, 1, "атлас"_w);
  EXPECT_EQ(inference.alternatives()[atlas][0], 3);
  EXPECT_EQ(inference.counts().partlyStressed, 2u);
}

TEST(StressInference, StressesYoAndPredictsLexemesWithoutEvidence) {
  // Paradigm 1: every known lexeme keeps the stress on its stem's last vowel.
  AzTestFiles files =
      nouns({{1, "барабан"_w}, {1, "таракан"_w}, {1, "караван"_w}, {1, "великан"_w}, {0, "ёж"_w}});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  StressLexicon lexicon;
  for (const char* stem : {"барабан"_w, "таракан"_w, "караван"_w})
    for (const char* e : {"", "а"_w, "ы"_w}) lexicon.add(std::string(stem) + e, 5);
  std::vector<int> classOfTag(az.tags().size(), 0);
  StressInference inference(az, lexicon, classOfTag, smallSettings());
  inference.run();
  auto s = stressesByHeadword(az, inference);
  EXPECT_EQ(s["великан"_w], (std::vector<int>{5, 5, 5, 5}));
  EXPECT_EQ(s["ёж"_w][0], 0);
  EXPECT_EQ(inference.counts().bySource[std::size_t(StressSource::yo)], 4u);

  // The same with predictions refused for the class: nothing for "великан".
  StressSettings strict = smallSettings();
  strict.minHeldOutForms = 1;
  StressInference refused(az, lexicon, classOfTag, strict);
  refused.run();
  EXPECT_EQ(stressesByHeadword(az, refused)["великан"_w], (std::vector<int>{-1, -1, -1, -1}));
}

// Paradigms given as (ending, az tag) per form, lexemes as (paradigm, stem): az's files.
struct TestParadigm {
  std::vector<std::pair<std::string, std::string>> forms;
};
AzTestFiles azFiles(const std::vector<TestParadigm>& paradigms,
                    const std::vector<std::pair<int, std::string>>& lexemes) {
  std::vector<std::string> suffixes, tags;
  auto indexIn = [](std::vector<std::string>& list, const std::string& item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) return int(it - list.begin());
    list.push_back(item);
    return int(list.size()) - 1;
  };
  std::vector<AzTestParadigm> arrays;
  for (const TestParadigm& p : paradigms) {
    AzTestParadigm a;
    for (const auto& [ending, tag] : p.forms) {
      a.suffix.push_back(indexIn(suffixes, ending));
      a.tag.push_back(indexIn(tags, tag));
      a.prefix.push_back(0);
    }
    arrays.push_back(a);
  }
  AzTestFiles f;
  f.suffixes = azJsonArray(suffixes);
  f.tags = "[";
  for (std::size_t i = 0; i < tags.size(); ++i) f.tags += (i ? ", \"" : "\"") + tags[i] + "\"";
  f.tags += "]";
  f.paradigms = azParadigmArray(arrays);
  f.meta = azMeta();
  std::vector<std::string> keys;
  for (const auto& [p, stem] : lexemes)
    for (std::size_t form = 0; form < paradigms[std::size_t(p)].forms.size(); ++form)
      keys.push_back(azKey(stem + paradigms[std::size_t(p)].forms[form].first, p, int(form)));
  f.dawg = buildTestDawg(keys);
  return f;
}

// The stressed words of the lexicon, the stress marked by an apostrophe after the vowel.
StressLexicon lexiconOf(std::initializer_list<const char*> marked) {
  StressLexicon lexicon;
  for (const char* m : marked) {
    std::string w = m;
    const std::size_t mark = w.find('\'');
    w.erase(mark, 1);
    lexicon.add(w, int(mark) - 1);
  }
  return lexicon;
}

// The stressed form f of a lexeme, marked as lexiconOf takes it ("" unstressed).
std::string marked(const AzDictionary& az, const std::vector<std::vector<int>>& stresses,
                   std::size_t l, std::size_t f) {
  const int s = f < stresses[l].size() ? stresses[l][f] : -1;
  std::string w = az.formText(az.lexemes()[l], f);
  return s < 0 ? "" : w.insert(std::size_t(s) + 1, "'");
}

const TestParadigm kMasculineA{{{"", "NOUN,inan,masc sing,nomn"},
                                {"\xE0", "NOUN,inan,masc sing,gent"},  // а
                                {"\xF3", "NOUN,inan,masc sing,datv"},  // у
                                {"\xE0", "NOUN,inan,masc plur,nomn"},
                                {"\xE0\xEC", "NOUN,inan,masc plur,datv"}}};  // ам
const TestParadigm kFeminine{{{"\xE0", "NOUN,inan,femn sing,nomn"},
                              {"\xE8", "NOUN,inan,femn sing,gent"},  // и
                              {"\xE5", "NOUN,inan,femn sing,datv"},  // е
                              {"\xF3", "NOUN,inan,femn sing,accs"},
                              {"\xE8", "NOUN,inan,femn plur,nomn"},
                              {"\xE0\xEC", "NOUN,inan,femn plur,datv"}}};
// A masculine noun declined as a feminine one ("мужчина", "батя").
const TestParadigm kMasculineInA{{{"\xE0", "NOUN,anim,masc sing,nomn"},
                                  {"\xFB", "NOUN,anim,masc sing,gent"},  // ы
                                  {"\xE5", "NOUN,anim,masc sing,datv"},
                                  {"\xF3", "NOUN,anim,masc sing,accs"},
                                  {"\xFB", "NOUN,anim,masc plur,nomn"},
                                  {"\xE0\xEC", "NOUN,anim,masc plur,datv"}}};
const TestParadigm kNeuter{{{"\xEE", "NOUN,inan,neut sing,nomn"},  // о
                            {"\xE0", "NOUN,inan,neut sing,gent"},
                            {"\xF3", "NOUN,inan,neut sing,datv"},
                            {"\xE0", "NOUN,inan,neut plur,nomn"},
                            {"\xE0\xEC", "NOUN,inan,neut plur,datv"}}};
// A masculine in "-ий", whose plural is spelled as its locative, not its genitive.
const TestParadigm kMasculineIj{{{"й"_w, "NOUN,inan,masc sing,nomn"},
                                 {"я"_w, "NOUN,inan,masc sing,gent"},
                                 {"ю"_w, "NOUN,inan,masc sing,datv"},
                                 {"и"_w, "NOUN,inan,masc sing,loct"},
                                 {"и"_w, "NOUN,inan,masc plur,nomn"},
                                 {"ями"_w, "NOUN,inan,masc plur,ablt"}}};
// A feminine in "-ия", whose genitive, dative and locative are one spelling.
const TestParadigm kFeminineIja{{{"я"_w, "NOUN,inan,femn sing,nomn"},
                                 {"и"_w, "NOUN,inan,femn sing,gent"},
                                 {"и"_w, "NOUN,inan,femn sing,datv"},
                                 {"ю"_w, "NOUN,inan,femn sing,accs"},
                                 {"ей"_w, "NOUN,inan,femn sing,ablt"},
                                 {"и"_w, "NOUN,inan,femn sing,loct"},
                                 {"и"_w, "NOUN,inan,femn plur,nomn"}}};

TEST(StressInference, ASpellingOfTwoKindsOfFormsIsStressedPerForm) {
  // The lexicon has one stress for "глаза", "руки", "слова", "окна", "мужчины" (the
  // genitive singular's); the nominative plural takes its own from the lexeme's other forms.
  AzTestFiles files =
      azFiles({kMasculineA, kFeminine, kNeuter, kMasculineInA, kMasculineIj, kFeminineIja},
              {{0, "глаз"_w},
               {1, "рук"_w},
               {2, "слов"_w},
               {2, "окн"_w},
               {3, "мужчин"_w},
               {4, "сценари"_w},
               {5, "арми"_w}});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  StressLexicon lexicon = lexiconOf(
      {"гла'з"_w,     "гла'за"_w,   "гла'зу"_w,   "глаза'м"_w,   "рука'"_w,     "руки'"_w,
       "руке'"_w,     "ру'ку"_w,    "рука'м"_w,   "сло'во"_w,    "сло'ва"_w,    "сло'ву"_w,
       "слова'м"_w,   "окно'"_w,    "окна'"_w,    "окну'"_w,     "о'кнам"_w,    "мужчи'на"_w,
       "мужчи'ны"_w,  "мужчи'не"_w, "мужчи'ну"_w, "мужчи'нам"_w, "сцена'рий"_w, "сцена'рия"_w,
       "сцена'рию"_w, "а'рмия"_w,   "а'рмии"_w,   "а'рмию"_w,    "а'рмией"_w});
  StressInference inference(az, lexicon, std::vector<int>(az.tags().size(), 0), smallSettings());
  inference.run();
  const auto& s = inference.stresses();
  struct Case {
    int paradigm;
    const char* stem;
    std::size_t form;
    const char* expected;
  } cases[] = {
      {0, "глаз"_w, 1, "гла'за"_w},
      {0, "глаз"_w, 3, "глаза'"_w},  // masculine: on the ending
      {1, "рук"_w, 1, "руки'"_w},
      {1, "рук"_w, 4, "ру'ки"_w},  // feminine: as the accusative
      {2, "слов"_w, 1, "сло'ва"_w},
      {2, "слов"_w, 3, "слова'"_w},  // neuter: as the plural
      {2, "окн"_w, 1, "окна'"_w},
      {2, "окн"_w, 3, "о'кна"_w},
      {3, "мужчин"_w, 4, "мужчи'ны"_w},  // masculine declined as a feminine: as the accusative
      // spelled as the locative, not the genitive: on the stem, as the whole singular
      {4, "сценари"_w, 4, "сцена'рии"_w},
      // one spelling for the oblique singular and the plural: each takes the stem
      {5, "арми"_w, 1, "а'рмии"_w},
      {5, "арми"_w, 2, "а'рмии"_w},
      {5, "арми"_w, 5, "а'рмии"_w},
      {5, "арми"_w, 6, "а'рмии"_w},
  };
  for (const Case& c : cases)
    EXPECT_EQ(marked(az, s, lexemeOf(az, c.paradigm, c.stem), c.form), c.expected) << c.expected;
}

TEST(StressInference, AFeminineWithoutAnEndingVowelKeepsItsSingularOnTheStem) {
  // The lexicon's "былью́" and "лошадью́" are wrong: such a noun stresses its instrumental as
  // its nominative, and its genitive, dative and locative, spelled as the nominative
  // plural, follow the nominative, not the instrumental's record. "быль" has no record and
  // one stem vowel; "ло́шадь" has its own.
  const TestParadigm soft{{{"ь"_w, "NOUN,inan,femn sing,nomn"},
                           {"и"_w, "NOUN,inan,femn sing,gent"},
                           {"и"_w, "NOUN,inan,femn sing,datv"},
                           {"ь"_w, "NOUN,inan,femn sing,accs"},
                           {"ью"_w, "NOUN,inan,femn sing,ablt"},
                           {"и"_w, "NOUN,inan,femn sing,loct"},
                           {"и"_w, "NOUN,inan,femn plur,nomn"},
                           {"ям"_w, "NOUN,inan,femn plur,datv"}}};
  AzTestFiles files = azFiles({soft}, {{0, "был"_w}, {0, "лошад"_w}});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  StressLexicon lexicon = lexiconOf({"бы'ли"_w, "былью'"_w, "ло'шадь"_w, "лошадью'"_w});
  StressInference inference(az, lexicon, std::vector<int>(az.tags().size(), 0), smallSettings());
  inference.run();
  const auto& s = inference.stresses();
  for (const auto& [stem, expected] :
       {std::pair{"был"_w, std::vector<std::string>{"бы'ли"_w, "бы'лью"_w}},
        std::pair{"лошад"_w, std::vector<std::string>{"ло'шади"_w, "ло'шадью"_w}}}) {
    const std::size_t l = lexemeOf(az, 0, stem);
    for (std::size_t form : {1, 2, 5, 6}) EXPECT_EQ(marked(az, s, l, form), expected[0]) << form;
    EXPECT_EQ(marked(az, s, l, 4), expected[1]);
  }
}

TEST(StressInference, AFullVowelStemMovesItsNominativePluralToTheFirstVowel) {
  // "головы́" is the genitive singular's record; "голова́", "голова́м" say the noun is of
  // the kind that stresses the first vowel in its nominative plural: "го́ловы". "похвала́"
  // is stressed alike but is no full-vowel stem, and keeps what the rest gives it.
  const TestParadigm feminine{{{"а"_w, "NOUN,inan,femn sing,nomn"},
                               {"ы"_w, "NOUN,inan,femn sing,gent"},
                               {"у"_w, "NOUN,inan,femn sing,accs"},
                               {"ы"_w, "NOUN,inan,femn plur,nomn"},
                               {"", "NOUN,inan,femn plur,gent"},
                               {"ам"_w, "NOUN,inan,femn plur,datv"}}};
  AzTestFiles files = azFiles({feminine}, {{0, "голов"_w}, {0, "похвал"_w}});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  StressLexicon lexicon = lexiconOf({"голова'"_w, "головы'"_w, "голову'"_w, "голова'м"_w,
                                     "похвала'"_w, "похвалы'"_w, "похвалу'"_w, "похвала'м"_w});
  StressInference inference(az, lexicon, std::vector<int>(az.tags().size(), 0), smallSettings());
  inference.run();
  const auto& s = inference.stresses();
  const std::size_t golova = lexemeOf(az, 0, "голов"_w), pokhvala = lexemeOf(az, 0, "похвал"_w);
  EXPECT_EQ(marked(az, s, golova, 3), "го'ловы"_w);
  EXPECT_EQ(marked(az, s, golova, 1), "головы'"_w);
  EXPECT_NE(marked(az, s, pokhvala, 3), "по'хвалы"_w);
}

TEST(StressInference, ARecordGoesToTheLexemeItFits) {
  // "стрелки́" is the plural of "стрело́к"; "стре́лка" keeps its stem stress, in the
  // genitive singular and the nominative plural alike.
  const TestParadigm masculine{{{"\xEE\xEA", "NOUN,anim,masc sing,nomn"},        // ок
                                {"\xEA\xE8", "NOUN,anim,masc plur,nomn"},        // ки
                                {"\xEA\xEE\xE2", "NOUN,anim,masc plur,gent"}}};  // ков
  AzTestFiles files = azFiles({kFeminine, masculine}, {{0, "стрелк"_w}, {1, "стрел"_w}});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  StressLexicon lexicon = lexiconOf({"стре'лка"_w, "стре'лке"_w, "стре'лку"_w, "стре'лкам"_w,
                                     "стрелки'"_w, "стрело'к"_w, "стрелко'в"_w});
  StressInference inference(az, lexicon, std::vector<int>(az.tags().size(), 0), smallSettings());
  inference.run();
  const auto& s = inference.stresses();
  const std::size_t strelka = lexemeOf(az, 0, "стрелк"_w), strelok = lexemeOf(az, 1, "стрел"_w);
  EXPECT_EQ(marked(az, s, strelka, 1), "стре'лки"_w);
  EXPECT_EQ(marked(az, s, strelka, 4), "стре'лки"_w);
  EXPECT_EQ(marked(az, s, strelok, 1), "стрелки'"_w);
}

TEST(StressInference, AFirstPersonRecordOfAnotherVerbGivesWayToTheInfinitive) {
  // "пла'чу" is "пла'кать"'s; "плати'ть" says плачу'. "стою'" is "стоя'ть"'s; "сто'ить"
  // says сто'ю.
  const TestParadigm tit{{{"тить"_w, "INFN,impf,tran"},
                          {"чу"_w, "VERB,impf,tran sing,1per,pres,indc"},
                          {"тишь"_w, "VERB,impf,tran sing,2per,pres,indc"},
                          {"тил"_w, "VERB,impf,tran masc,sing,past,indc"}}};
  const TestParadigm kat{{{"кать"_w, "INFN,impf,intr"},
                          {"чу"_w, "VERB,impf,intr sing,1per,pres,indc"},
                          {"чешь"_w, "VERB,impf,intr sing,2per,pres,indc"}}};
  const TestParadigm it{{{"ить"_w, "INFN,impf,intr"},
                         {"ю"_w, "VERB,impf,intr sing,1per,pres,indc"},
                         {"ил"_w, "VERB,impf,intr masc,sing,past,indc"}}};
  const TestParadigm yat{{{"ять"_w, "INFN,impf,intr"},
                          {"ю"_w, "VERB,impf,intr sing,1per,pres,indc"},
                          {"ял"_w, "VERB,impf,intr masc,sing,past,indc"}}};
  AzTestFiles files =
      azFiles({tit, kat, it, yat}, {{0, "пла"_w}, {1, "пла"_w}, {2, "сто"_w}, {3, "сто"_w}});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  StressLexicon lexicon =
      lexiconOf({"плати'ть"_w, "пла'тишь"_w, "плати'л"_w, "пла'чу"_w, "пла'кать"_w, "пла'чешь"_w,
                 "сто'ить"_w, "сто'ил"_w, "стоя'ть"_w, "стою'"_w, "стоя'л"_w});
  StressInference inference(az, lexicon, std::vector<int>(az.tags().size(), 4), smallSettings());
  inference.run();
  const auto& s = inference.stresses();
  EXPECT_EQ(marked(az, s, lexemeOf(az, 0, "пла"_w), 1), "плачу'"_w);
  EXPECT_EQ(marked(az, s, lexemeOf(az, 1, "пла"_w), 1), "пла'чу"_w);
  EXPECT_EQ(marked(az, s, lexemeOf(az, 2, "сто"_w), 1), "сто'ю"_w);
  EXPECT_EQ(marked(az, s, lexemeOf(az, 3, "сто"_w), 1), "стою'"_w);
}

TEST(StressInference, AdjectivesInOjOneVowelFormsAndTwoNounsOfOneStem) {
  const TestParadigm adjective{{{"\xEE\xE9", "ADJF,Qual masc,sing,nomn"},      // ой
                                {"\xEE\xE3\xEE", "ADJF,Qual masc,sing,gent"},  // ого
                                {"\xE0\xFF", "ADJF,Qual femn,sing,nomn"},      // ая
                                {"\xEE\xE9", "ADJF,Qual femn,sing,gent"},
                                {"\xE0", "ADJS,Qual femn,sing"}}};
  const TestParadigm feminine{
      {{"\xE0", "NOUN,inan,femn sing,nomn"}, {"\xEE\xE9", "NOUN,inan,femn sing,ablt"}}};  // ой
  const TestParadigm masculine{{{"\xEE\xEA", "NOUN,inan,masc sing,nomn"},                 // ок
                                {"\xEA\xE0", "NOUN,inan,masc sing,gent"},                 // ка
                                {"\xEA\xF3", "NOUN,inan,masc sing,datv"},                 // ку
                                {"\xEA\xE0\xEC", "NOUN,inan,masc plur,datv"}}};           // кам
  AzTestFiles files = azFiles({adjective, feminine, kFeminine, masculine},
                              {{0, "дорог"_w}, {1, "дорог"_w}, {2, "мгл"_w}, {3, "зам"_w}});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  // The lexicon puts "доро́гой" and "доро́га" (the noun's) on the adjective too, and
  // stresses "за́мок" against every other form of its lexeme.
  StressLexicon lexicon = lexiconOf(
      {"доро'гой"_w, "доро'га"_w, "дорого'го"_w, "за'мок"_w, "замка'"_w, "замку'"_w, "замка'м"_w});
  StressInference inference(az, lexicon, std::vector<int>(az.tags().size(), 0), smallSettings());
  inference.run();
  const auto& s = inference.stresses();
  const std::size_t dorogoy = lexemeOf(az, 0, "дорог"_w), doroga = lexemeOf(az, 1, "дорог"_w),
                    mgla = lexemeOf(az, 2, "мгл"_w), zamok = lexemeOf(az, 3, "зам"_w);
  EXPECT_EQ(marked(az, s, dorogoy, 0), "дорого'й"_w);
  EXPECT_EQ(marked(az, s, dorogoy, 3), "дорого'й"_w);
  EXPECT_EQ(marked(az, s, doroga, 1), "доро'гой"_w);
  // Its short feminine is stressed on the ending, though spelled as the noun "доро'га".
  EXPECT_EQ(marked(az, s, dorogoy, 4), "дорога'"_w);
  EXPECT_EQ(marked(az, s, doroga, 0), "доро'га"_w);
  // "мгла" has no evidence at all: each form's one vowel.
  for (std::size_t f = 0; f < 6; ++f) EXPECT_EQ(s[mgla][f], 3) << f;
  EXPECT_EQ(inference.counts().bySource[std::size_t(StressSource::vowel)], 6u);
  // "замо́к" from its other forms, "за́мок" kept as the second reading through the lexeme.
  EXPECT_EQ(marked(az, s, zamok, 0), "замо'к"_w);
  EXPECT_EQ(inference.alternatives()[zamok][0], 1);
  EXPECT_EQ(inference.alternatives()[zamok][1], 1);  // "за́мка"
  EXPECT_EQ(marked(az, s, zamok, 1), "замка'"_w);
}

TEST(StressInference, ARecordAnotherLexemeOfTheSpellingExplainsMakesNoSecondReading) {
  // "на́чало" is the record of the verb's neuter past; the noun "нача́ло" spells its
  // dictionary form alike, and its other forms say "нача́ло". The verb's record is no
  // second reading of the noun.
  const TestParadigm neuter{{{"\xEE", "NOUN,inan,neut sing,nomn"},                    // о
                             {"\xE0", "NOUN,inan,neut sing,gent"},                    // а
                             {"\xF3", "NOUN,inan,neut sing,datv"},                    // у
                             {"\xEE\xEC", "NOUN,inan,neut sing,ablt"}}};              // ом
  const TestParadigm past{{{"\xE0\xF2\xFC", "INFN,perf,tran"},                        // ать
                           {"\xE0\xEB", "VERB,perf,tran masc,sing,past,indc"},        // ал
                           {"\xE0\xEB\xEE", "VERB,perf,tran neut,sing,past,indc"}}};  // ало
  AzTestFiles files = azFiles({neuter, past}, {{0, "начал"_w}, {1, "нач"_w}});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  StressLexicon lexicon =
      lexiconOf({"на'чало"_w, "нача'ла"_w, "нача'лу"_w, "нача'лом"_w, "нача'ть"_w, "на'чал"_w});
  lexicon.addClass("начало"_w, 4);
  StressInference inference(az, lexicon, std::vector<int>(az.tags().size(), 0), smallSettings());
  inference.run();
  const auto& s = inference.stresses();
  const std::size_t noun = lexemeOf(az, 0, "начал"_w), verb = lexemeOf(az, 1, "нач"_w);
  EXPECT_EQ(marked(az, s, noun, 0), "нача'ло"_w);
  EXPECT_EQ(inference.alternatives()[noun][0], -1);
  EXPECT_EQ(marked(az, s, verb, 2), "на'чало"_w);
  // Recorded as a noun, it is the noun's second reading.
  lexicon.addClass("начало"_w, 0);
  StressInference nounRecord(az, lexicon, std::vector<int>(az.tags().size(), 0), smallSettings());
  nounRecord.run();
  EXPECT_EQ(marked(az, nounRecord.stresses(), noun, 0), "нача'ло"_w);
  EXPECT_EQ(nounRecord.alternatives()[noun][0], 1);
}

TEST(StressLexicon, ARecordIsEvidenceForItsOwnPartOfSpeech) {
  // "после": a function word's "по́сле" and a noun's case "после́"; "кустов": a proper
  // name's "Ку́стов" and a noun's "кусто́в"; "тепло": one stress for every class.
  StressLexicon lexicon;
  lexicon.add("после"_w, 1, 9);
  lexicon.add("после"_w, 4, 0);
  lexicon.add("кустов"_w, 1, 1);
  lexicon.add("кустов"_w, 4, 0);
  lexicon.add("тепло"_w, 4, 8);
  lexicon.add("дорого"_w, 1);  // untagged records count for every class
  lexicon.add("дорого"_w, 3, 2);
  constexpr std::uint16_t noun = 1, adverb = 1 << 8, function = 1 << 9;
  const struct {
    const char* word;
    int partOfSpeech;
    std::uint16_t spelledAs;
    std::vector<int> want;
  } cases[] = {
      {"после"_w, 0, noun | adverb | function, {4}},
      {"после"_w, 8, noun | adverb | function, {1}},  // an adverb stresses as a function word
      {"после"_w, 9, noun | adverb | function, {1}},
      {"после"_w, 4, noun | function, {}},       // both records are other words'
      {"после"_w, -1, noun | function, {1, 4}},  // a form of no class takes every record
      // A record of a class no form so spelled has may be anyone's, but only where the form
      // has no record of its own class.
      {"кустов"_w, 0, noun, {4}},
      {"кустов"_w, 3, noun, {1}},
      {"тепло"_w, 0, noun | adverb, {4}},
      {"дорого"_w, 0, adverb, {1}},
      {"дорого"_w, 2, adverb, {1, 3}},
      {"нет"_w, 0, noun, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(lexicon.stressesFor(c.word, c.partOfSpeech, c.spelledAs), c.want)
        << c.word << " " << c.partOfSpeech;
}

TEST(StressInference, ASpellingStressedPerPartOfSpeechGivesEachLexemeItsOwnStress) {
  // "после" is the prepositional of "посо́л" (end-stressed: "после́"), an adverb and a
  // preposition ("по́сле"): each takes its own record, and none has a second reading.
  const TestParadigm noun{{{"\xEE\xEB", "NOUN,anim,masc sing,nomn"},      // ол
                           {"\xEB\xE0", "NOUN,anim,masc sing,gent"},      // ла
                           {"\xEB\xF3", "NOUN,anim,masc sing,datv"},      // лу
                           {"\xEB\xEE\xEC", "NOUN,anim,masc sing,ablt"},  // лом
                           {"\xEB\xE5", "NOUN,anim,masc sing,loct"}}};    // ле
  const TestParadigm adverb{{{"", "ADVB"}}}, preposition{{{"", "PREP"}}};
  AzTestFiles files =
      azFiles({noun, adverb, preposition}, {{0, "пос"_w}, {1, "после"_w}, {2, "после"_w}});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  StressLexicon lexicon;
  for (const auto& [word, stress] : std::vector<std::pair<std::string, int>>{
           {"посол"_w, 3}, {"посла"_w, 4}, {"послу"_w, 4}, {"послом"_w, 4}, {"после"_w, 4}})
    lexicon.add(word, stress, 0);
  lexicon.add("после"_w, 1, 9);
  std::vector<int> classOfTag;
  for (const std::string& tag : az.tags())
    classOfTag.push_back(tag.rfind("ADVB", 0) == 0 ? 8 : tag.rfind("PREP", 0) == 0 ? 9 : 0);
  StressInference inference(az, lexicon, classOfTag, smallSettings());
  inference.run();
  const auto& s = inference.stresses();
  const std::size_t posol = lexemeOf(az, 0, "пос"_w);
  EXPECT_EQ(marked(az, s, posol, 4), "после'"_w);
  EXPECT_EQ(inference.alternatives()[posol][4], -1);
  for (int p : {1, 2}) {
    const std::size_t l = lexemeOf(az, p, "после"_w);
    EXPECT_EQ(marked(az, s, l, 0), "по'сле"_w) << p;
    EXPECT_EQ(inference.alternatives()[l][0], -1) << p;
  }
}

TEST(StressInference, ANeuterInEKeepsItsSingularOnTheStem) {
  // "поле́" is the record of another word's form ("пола́", "на поле́"): a neuter's "-е"
  // is never stressed, so the noun's singular takes its stem vowel; "деревце́" has no
  // stem vowel known and stays open. The indeclinable "кафе́" keeps its record.
  const TestParadigm neuter{{{"\xE5", "NOUN,inan,neut sing,nomn"},  // е
                             {"\xFF", "NOUN,inan,neut sing,gent"},  // я
                             {"\xFE", "NOUN,inan,neut sing,datv"},  // ю
                             {"\xE5", "NOUN,inan,neut sing,accs"},
                             {"\xE5\xEC", "NOUN,inan,neut sing,ablt"},  // ем
                             {"\xE5", "NOUN,inan,neut sing,loct"},
                             {"\xFF", "NOUN,inan,neut plur,nomn"},
                             {"\xFF\xEC", "NOUN,inan,neut plur,datv"}}};  // ям
  const TestParadigm fixed{{{"", "NOUN,inan,neut,Fixd sing,nomn"},
                            {"", "NOUN,inan,neut,Fixd sing,gent"},
                            {"", "NOUN,inan,neut,Fixd plur,nomn"}}};
  AzTestFiles files = azFiles({neuter, fixed}, {{0, "пол"_w}, {0, "деревц"_w}, {1, "кафе"_w}});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  StressLexicon lexicon = lexiconOf({"поле'"_w, "по'лем"_w, "поля'м"_w, "деревце'"_w, "кафе'"_w});
  StressInference inference(az, lexicon, std::vector<int>(az.tags().size(), 0), smallSettings());
  inference.run();
  const auto& s = inference.stresses();
  const std::size_t pole = lexemeOf(az, 0, "пол"_w), derevce = lexemeOf(az, 0, "деревц"_w),
                    cafe = lexemeOf(az, 1, "кафе"_w);
  for (std::size_t f : {0u, 3u, 5u}) EXPECT_EQ(marked(az, s, pole, f), "по'ле"_w) << f;
  EXPECT_EQ(marked(az, s, pole, 2), "по'лю"_w);
  EXPECT_EQ(marked(az, s, pole, 1), "по'ля"_w);
  for (std::size_t f : {0u, 3u, 5u}) EXPECT_EQ(marked(az, s, derevce, f), "") << f;
  EXPECT_EQ(marked(az, s, cafe, 0), "кафе'"_w);
}

TEST(StressInference, ShortFormsAndTheirAdverbsFollowEachOther) {
  // "убогий": the lexicon knows the stem-stressed feminine and plural, which carry their
  // vowel to the neuter, the masculine and the adverb. "тёмный": the masculine's inserted
  // "ё" says the endings are stressed: темно́, and the adverb as it.
  const TestParadigm ugly{{{"\xE8\xE9", "ADJF,Qual masc,sing,nomn"},  // ий
                           {"", "ADJS,Qual masc,sing"},
                           {"\xE0", "ADJS,Qual femn,sing"},               // а
                           {"\xEE", "ADJS,Qual neut,sing"},               // о
                           {"\xE8", "ADJS,Qual plur"}}};                  // и
  const TestParadigm dark{{{"\xED\xFB\xE9", "ADJF,Qual masc,sing,nomn"},  // ный
                           {"\xB8\xED", "ADJS,Qual masc,sing"},           // ён
                           {"\xED\xE0", "ADJS,Qual femn,sing"},           // на
                           {"\xED\xEE", "ADJS,Qual neut,sing"},           // но
                           {"\xED\xFB", "ADJS,Qual plur"}}};              // ны
  const TestParadigm adverb{{{"", "ADVB"}}};
  AzTestFiles files =
      azFiles({ugly, dark, adverb}, {{0, "убог"_w}, {1, "тем"_w}, {2, "убого"_w}, {2, "темно"_w}});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  StressLexicon lexicon = lexiconOf({"убо'гий"_w, "убо'га"_w, "убо'ги"_w, "темна'"_w, "темны'"_w});
  StressInference inference(az, lexicon, std::vector<int>(az.tags().size(), 0), smallSettings());
  inference.run();
  const auto& s = inference.stresses();
  const std::size_t ugly0 = lexemeOf(az, 0, "убог"_w), dark0 = lexemeOf(az, 1, "тем"_w);
  EXPECT_EQ(marked(az, s, ugly0, 1), "убо'г"_w);
  EXPECT_EQ(marked(az, s, ugly0, 3), "убо'го"_w);
  EXPECT_EQ(marked(az, s, dark0, 3), "темно'"_w);
  EXPECT_EQ(marked(az, s, lexemeOf(az, 2, "убого"_w), 0), "убо'го"_w);
  EXPECT_EQ(marked(az, s, lexemeOf(az, 2, "темно"_w), 0), "темно'"_w);
}

TEST(StressInference, AMasculineNounOfTheVyPrefixAndOneSyllableStressesThePrefix) {
  const TestParadigm noun{{{"", "NOUN,inan,masc sing,nomn"}, {"\xE0", "NOUN,inan,masc sing,gent"}}};
  const TestParadigm town{
      {{"", "NOUN,inan,masc,Geox sing,nomn"}, {"\xE0", "NOUN,inan,masc,Geox sing,gent"}}};
  // "вымпел" is shaped as such a noun, but its own record and its paradigm's pattern
  // (кота́, плота́) give its genitive the ending, and that stays.
  AzTestFiles files = azFiles({noun, town}, {{0, "выдел"_w},
                                             {0, "выкат"_w},
                                             {0, "выключатель"_w},
                                             {0, "вымпел"_w},
                                             {0, "кот"_w},
                                             {0, "плот"_w},
                                             {1, "высоцк"_w}});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  const StressLexicon lexicon =
      lexiconOf({"выключа'тель"_w, "вы'мпел"_w, "ко'т"_w, "кота'"_w, "пло'т"_w, "плота'"_w});
  StressInference inference(az, lexicon, std::vector<int>(az.tags().size(), 0), smallSettings());
  inference.run();
  const auto& s = inference.stresses();
  for (const char* stem : {"выдел"_w, "выкат"_w}) {
    const std::string w = stem;
    EXPECT_EQ(marked(az, s, lexemeOf(az, 0, w), 0), "вы'"_w + w.substr(2));
    EXPECT_EQ(marked(az, s, lexemeOf(az, 0, w), 1), "вы'"_w + w.substr(2) + "а"_w);
  }
  EXPECT_EQ(marked(az, s, lexemeOf(az, 0, "выключатель"_w), 0), "выключа'тель"_w);
  EXPECT_EQ(marked(az, s, lexemeOf(az, 0, "вымпел"_w), 1), "вымпела'"_w);
  EXPECT_EQ(marked(az, s, lexemeOf(az, 1, "высоцк"_w), 0), "");
}

TEST(StressInference, AReflexiveVerbFollowsItsTwinOutsideThePast) {
  // Only the infinitives of "вспомнить" and "вспомниться" are known beyond the twin's
  // forms: the reflexive's future and imperative take the twin's stress; its past, which
  // may move onto the particle ("начался́" beside "на́чал"), is left to its own records.
  const TestParadigm base{{{"ить"_w, "INFN,perf,tran"},
                           {"ю"_w, "VERB,perf,tran sing,1per,futr,indc"},
                           {"и"_w, "VERB,perf,tran sing,impr,excl"},
                           {"ил"_w, "VERB,perf,tran masc,sing,past,indc"}}};
  const TestParadigm reflexive{{{"иться"_w, "INFN,perf,intr"},
                                {"юсь"_w, "VERB,perf,intr sing,1per,futr,indc"},
                                {"ись"_w, "VERB,perf,intr sing,impr,excl"},
                                {"ился"_w, "VERB,perf,intr masc,sing,past,indc"}}};
  AzTestFiles files = azFiles({base, reflexive}, {{0, "вспомн"_w}, {1, "вспомн"_w}});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  const StressLexicon lexicon =
      lexiconOf({"вспо'мнить"_w, "вспо'мню"_w, "вспо'мни"_w, "вспо'мнил"_w, "вспо'мниться"_w});
  StressInference inference(az, lexicon, std::vector<int>(az.tags().size(), 4), smallSettings());
  inference.run();
  const auto& s = inference.stresses();
  const std::size_t l = lexemeOf(az, 1, "вспомн"_w);
  EXPECT_EQ(marked(az, s, l, 1), "вспо'мнюсь"_w);
  EXPECT_EQ(marked(az, s, l, 2), "вспо'мнись"_w);
  EXPECT_EQ(marked(az, s, l, 3), "");
}

TEST(StressInference, AVerbsPastFollowsItsRootUnderOtherPrefixes) {
  // "жила" is the noun's record and "зажила" has none: both take the ending the verbs
  // "прожила́", "ожила́", "пережила́" give the root; "вы́жила" keeps its prefix's stress.
  const TestParadigm verb{{{"ть"_w, "INFN,impf,intr"},
                           {"л"_w, "VERB,impf,intr masc,sing,past,indc"},
                           {"ла"_w, "VERB,impf,intr femn,sing,past,indc"}}};
  AzTestFiles files = azFiles(
      {verb},
      {{0, "жи"_w}, {0, "прожи"_w}, {0, "ожи"_w}, {0, "пережи"_w}, {0, "зажи"_w}, {0, "выжи"_w}});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  StressLexicon lexicon = lexiconOf(
      {"жи'ть"_w, "жи'л"_w, "жи'ла"_w, "прожила'"_w, "ожила'"_w, "пережила'"_w, "вы'жила"_w});
  for (const char* w : {"прожила"_w, "ожила"_w, "пережила"_w, "выжила"_w}) lexicon.addClass(w, 4);
  lexicon.addClass("жила"_w, 0);
  StressInference inference(az, lexicon, std::vector<int>(az.tags().size(), 4), smallSettings());
  inference.run();
  const auto& s = inference.stresses();
  EXPECT_EQ(marked(az, s, lexemeOf(az, 0, "жи"_w), 2), "жила'"_w);
  EXPECT_EQ(marked(az, s, lexemeOf(az, 0, "зажи"_w), 2), "зажила'"_w);
  EXPECT_EQ(marked(az, s, lexemeOf(az, 0, "выжи"_w), 2), "вы'жила"_w);
}

TEST(StressInference, AFemininePastFollowsItsParticiplesEnding) {
  // The lexicon's verb record "взя́ла" is wrong: its participle "взята́" says the verb
  // stresses the feminine's ending. "забы́та" says nothing against "забы́ла".
  const TestParadigm verb{{{"ть"_w, "INFN,perf,tran"},
                           {"л"_w, "VERB,perf,tran masc,sing,past,indc"},
                           {"ла"_w, "VERB,perf,tran femn,sing,past,indc"},
                           {"та"_w, "PRTS,perf,past,pssv femn,sing"}}};
  AzTestFiles files = azFiles({verb}, {{0, "взя"_w}, {0, "забы"_w}});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  StressLexicon lexicon = lexiconOf({"взя'ть"_w, "взя'л"_w, "взя'ла"_w, "взята'"_w, "забы'ть"_w,
                                     "забы'л"_w, "забы'ла"_w, "забы'та"_w});
  for (const char* w : {"взяла"_w, "забыла"_w}) lexicon.addClass(w, 4);
  StressInference inference(az, lexicon, std::vector<int>(az.tags().size(), 4), smallSettings());
  inference.run();
  const auto& s = inference.stresses();
  EXPECT_EQ(marked(az, s, lexemeOf(az, 0, "взя"_w), 2), "взяла'"_w);
  EXPECT_EQ(marked(az, s, lexemeOf(az, 0, "забы"_w), 2), "забы'ла"_w);
}

TEST(StressInference, AGuessedFirstPersonAndItsImperativeFollowTheInfinitivesEnding) {
  // "вспоро́ть", "вспоро́л": the first person and the imperatives stress the ending
  // (вспорю́, вспори́, вспори́те) beside the recorded stem of "вспо́рет". A stem-stressed
  // infinitive ("по́роть" here) moves nothing onto the ending.
  const TestParadigm verb{{{"оть"_w, "INFN,perf,tran"},
                           {"ол"_w, "VERB,perf,tran masc,sing,past,indc"},
                           {"ю"_w, "VERB,perf,tran sing,1per,futr,indc"},
                           {"ет"_w, "VERB,perf,tran sing,3per,futr,indc"},
                           {"и"_w, "VERB,perf,tran sing,impr,excl"},
                           {"ите"_w, "VERB,perf,tran plur,impr,excl"}}};
  AzTestFiles files = azFiles({verb}, {{0, "вспор"_w}, {0, "пор"_w}});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  StressLexicon lexicon =
      lexiconOf({"вспоро'ть"_w, "вспоро'л"_w, "вспо'рет"_w, "по'роть"_w, "по'рол"_w, "по'рет"_w});
  StressInference inference(az, lexicon, std::vector<int>(az.tags().size(), 4), smallSettings());
  inference.run();
  const auto& s = inference.stresses();
  const std::size_t vsporot = lexemeOf(az, 0, "вспор"_w), porot = lexemeOf(az, 0, "пор"_w);
  EXPECT_EQ(marked(az, s, vsporot, 2), "вспорю'"_w);
  EXPECT_EQ(marked(az, s, vsporot, 4), "вспори'"_w);
  EXPECT_EQ(marked(az, s, vsporot, 5), "вспори'те"_w);
  EXPECT_NE(marked(az, s, porot, 2), "порю'"_w);
  EXPECT_NE(marked(az, s, porot, 4), "пори'"_w);
}

TEST(StressInference, APluralPersonSpelledAsAnImperativeFollowsThePluralPersons) {
  // "хоти́те" and "дади́м" share their spelling with an imperative; their singular
  // persons ("хо́чешь", "дам") stress another vowel than the plural ones do.
  const TestParadigm want{{{"еть"_w, "INFN,impf,tran"},
                           {"чу"_w, "VERB,impf,tran sing,1per,pres,indc"},
                           {"чешь"_w, "VERB,impf,tran sing,2per,pres,indc"},
                           {"им"_w, "VERB,impf,tran plur,1per,pres,indc"},
                           {"ите"_w, "VERB,impf,tran plur,2per,pres,indc"},
                           {"ят"_w, "VERB,impf,tran plur,3per,pres,indc"},
                           {"ите"_w, "VERB,impf,tran plur,impr,excl"}}};
  const TestParadigm give{{{"ть"_w, "INFN,perf,tran"},
                           {"м"_w, "VERB,perf,tran sing,1per,futr,indc"},
                           {"дим"_w, "VERB,perf,tran plur,1per,futr,indc"},
                           {"дите"_w, "VERB,perf,tran plur,2per,futr,indc"},
                           {"дут"_w, "VERB,perf,tran plur,3per,futr,indc"},
                           {"дим"_w, "VERB,perf,tran sing,impr,incl"}}};
  AzTestFiles files = azFiles({want, give}, {{0, "хот"_w}, {1, "да"_w}});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  const StressLexicon lexicon =
      lexiconOf({"хоте'ть"_w, "хочу'"_w, "хо'чешь"_w, "хоти'м"_w, "хотя'т"_w, "хоти'те"_w,
                 "да'ть"_w, "да'м"_w, "дади'м"_w, "дади'те"_w, "даду'т"_w});
  StressInference inference(az, lexicon, std::vector<int>(az.tags().size(), 4), smallSettings());
  inference.run();
  const auto& s = inference.stresses();
  EXPECT_EQ(marked(az, s, lexemeOf(az, 0, "хот"_w), 4), "хоти'те"_w);
  EXPECT_EQ(marked(az, s, lexemeOf(az, 1, "да"_w), 2), "дади'м"_w);
  EXPECT_EQ(marked(az, s, lexemeOf(az, 1, "да"_w), 5), "дади'м"_w);
}

TEST(StressInference, AComparativesOrShortFormsOwnRecordStandsAgainstThePattern) {
  // Twenty other adjectives of the paradigm keep their stem stress in the short forms and
  // the comparative; "сильный" moves it to the ending, as its records say.
  const TestParadigm adjective{{{"ый"_w, "ADJF,Qual masc,sing,nomn"},
                                {"ого"_w, "ADJF,Qual masc,sing,gent"},
                                {"а"_w, "ADJS,Qual femn,sing"},
                                {"ы"_w, "ADJS,Qual plur"},
                                {"ее"_w, "COMP,Qual"}}};
  std::vector<std::pair<int, std::string>> lexemes{{0, "сильн"_w}};
  StressLexicon lexicon =
      lexiconOf({"си'льный"_w, "си'льного"_w, "сильна'"_w, "сильны'"_w, "сильне'е"_w});
  for (const char* first : {"б"_w, "в"_w, "г"_w, "д"_w, "ж"_w, "з"_w, "к"_w, "л"_w, "м"_w, "н"_w,
                            "п"_w, "р"_w, "с"_w, "т"_w, "ф"_w, "х"_w, "ц"_w, "ч"_w, "ш"_w, "щ"_w}) {
    const std::string stem = std::string(first) + "ерив"_w;  // stressed on its "и"
    lexemes.emplace_back(0, stem);
    for (const char* ending : {"ый"_w, "ого"_w, "а"_w, "ы"_w, "ее"_w})
      lexicon.add(stem + ending, 3);
  }
  AzTestFiles files = azFiles({adjective}, lexemes);
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  StressInference inference(az, lexicon, std::vector<int>(az.tags().size(), 2), smallSettings());
  inference.run();
  const auto& s = inference.stresses();
  const std::size_t l = lexemeOf(az, 0, "сильн"_w);
  EXPECT_EQ(marked(az, s, l, 2), "сильна'"_w);
  EXPECT_EQ(marked(az, s, l, 3), "сильны'"_w);
  EXPECT_EQ(marked(az, s, l, 4), "сильне'е"_w);
}

TEST(StressInference, AnOpenShortFeminineFollowsTheComparativesRecord) {
  // "миле́е" stresses its "-е́е": мила́; "краси́вее" keeps the stem: краси́ва. The "-ня" of a
  // soft adjective ("си́ний": синя) is no word and stays open.
  const TestParadigm adjective{{{"ый"_w, "ADJF,Qual masc,sing,nomn"},
                                {"", "ADJS,Qual masc,sing"},
                                {"а"_w, "ADJS,Qual femn,sing"},
                                {"ее"_w, "COMP,Qual"}}};
  const TestParadigm soft{{{"ий"_w, "ADJF,Qual masc,sing,nomn"},
                           {"я"_w, "ADJS,Qual femn,sing"},
                           {"ее"_w, "COMP,Qual"}}};
  AzTestFiles files = azFiles({adjective, soft}, {{0, "мил"_w}, {0, "красив"_w}, {1, "син"_w}});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  StressLexicon lexicon =
      lexiconOf({"ми'лый"_w, "миле'е"_w, "краси'вый"_w, "краси'вее"_w, "си'ний"_w, "сине'е"_w});
  StressInference inference(az, lexicon, std::vector<int>(az.tags().size(), 2), smallSettings());
  inference.run();
  const auto& s = inference.stresses();
  EXPECT_EQ(marked(az, s, lexemeOf(az, 0, "мил"_w), 2), "мила'"_w);
  EXPECT_EQ(marked(az, s, lexemeOf(az, 0, "красив"_w), 2), "краси'ва"_w);
  EXPECT_EQ(marked(az, s, lexemeOf(az, 1, "син"_w), 1), "");
}

TEST(StressInference, AVerbsRecordAnotherVerbOfItsSpellingOwnsGivesWayToItsOwnForms) {
  // The lexicon's one "засы́пать" and "засы́пала" are the perfective's ("засы́плю"); the
  // imperfective twins, intransitive and transitive, say засыпа́ю, засыпа́ет, as "копа́ть"
  // and "чита́ть" of their paradigms do, so their infinitive and past are stressed so.
  auto imperfective = [](const char* transitivity) {
    const std::string t = std::string("INFN,impf,") + transitivity;
    const std::string v = std::string("VERB,impf,") + transitivity;
    return TestParadigm{{{"ать"_w, t},
                         {"аю"_w, v + " sing,1per,pres,indc"},
                         {"ает"_w, v + " sing,3per,pres,indc"},
                         {"ала"_w, v + " femn,sing,past,indc"}}};
  };
  const TestParadigm perfective{{{"ать"_w, "INFN,perf,tran"},
                                 {"лю"_w, "VERB,perf,tran sing,1per,futr,indc"},
                                 {"лет"_w, "VERB,perf,tran sing,3per,futr,indc"},
                                 {"ала"_w, "VERB,perf,tran femn,sing,past,indc"}}};
  AzTestFiles files =
      azFiles({imperfective("intr"), imperfective("tran"), perfective}, {{0, "засып"_w},
                                                                         {1, "засып"_w},
                                                                         {2, "засып"_w},
                                                                         {0, "коп"_w},
                                                                         {0, "чит"_w},
                                                                         {1, "хват"_w},
                                                                         {1, "брос"_w}});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  StressLexicon lexicon = lexiconOf(
      {"засы'пать"_w, "засы'пала"_w, "засы'плю"_w, "засы'плет"_w, "засыпа'ю"_w, "засыпа'ет"_w});
  for (const char* stem : {"коп"_w, "чит"_w, "хват"_w, "брос"_w})
    for (const char* ending : {"ать"_w, "аю"_w, "ает"_w, "ала"_w})
      lexicon.add(std::string(stem) + ending, int(std::string(stem).size()));
  // Two helpers against the one lexeme whose records the perfective's mislead.
  StressSettings settings = smallSettings();
  settings.patternShare = 0.6;
  StressInference inference(az, lexicon, std::vector<int>(az.tags().size(), 4), settings);
  inference.run();
  const auto& s = inference.stresses();
  for (int twin : {0, 1}) {
    const std::size_t l = lexemeOf(az, twin, "засып"_w);
    EXPECT_EQ(marked(az, s, l, 0), "засыпа'ть"_w) << twin;
    EXPECT_EQ(marked(az, s, l, 3), "засыпа'ла"_w) << twin;
  }
  const std::size_t perfect = lexemeOf(az, 2, "засып"_w);
  EXPECT_EQ(marked(az, s, perfect, 0), "засы'пать"_w);
  EXPECT_EQ(marked(az, s, perfect, 3), "засы'пала"_w);
}

TEST(StressInference, ANominativePluralOnItsEndingBesideAStemStressedPluralHasBothReadings) {
  // No noun says "духи́" beside "ду́хам": the lexicon's records of the spelling belong to
  // two nouns ("дух" and "духи", the perfume), so each gets both readings, the stem first.
  // A singular spelled alike that bears the ending's stress keeps it ("пили́", the
  // genitive of "пила́", beside the plural "пи́ли").
  const TestParadigm masculine{{{"", "NOUN,inan,masc sing,nomn"},
                                {"а"_w, "NOUN,inan,masc sing,gent"},
                                {"и"_w, "NOUN,inan,masc plur,nomn"},
                                {"ам"_w, "NOUN,inan,masc plur,datv"}}};
  const TestParadigm pluraleTantum{{{"и"_w, "NOUN,inan,GNdr,Pltm plur,nomn"},
                                    {"ов"_w, "NOUN,inan,GNdr,Pltm plur,gent"},
                                    {"ам"_w, "NOUN,inan,GNdr,Pltm plur,datv"}}};
  AzTestFiles files = azFiles({masculine, pluraleTantum, kFeminine},
                              {{0, "дух"_w}, {1, "дух"_w}, {0, "пил"_w}, {2, "пил"_w}});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  StressLexicon lexicon = lexiconOf({"ду'х"_w, "ду'ха"_w, "духи'"_w, "ду'хов"_w, "ду'хам"_w,
                                     "пила'"_w, "пили'"_w, "пиле'"_w, "пилу'"_w, "пи'лам"_w});
  StressInference inference(az, lexicon, std::vector<int>(az.tags().size(), 0), smallSettings());
  inference.run();
  const auto& s = inference.stresses();
  const auto& alt = inference.alternatives();
  for (int paradigm : {0, 1}) {
    const std::size_t l = lexemeOf(az, paradigm, "дух"_w);
    const std::size_t nominative = paradigm == 0 ? 2 : 0;
    EXPECT_EQ(marked(az, s, l, nominative), "ду'хи"_w) << paradigm;
    EXPECT_EQ(marked(az, alt, l, nominative), "духи'"_w) << paradigm;
  }
  const std::size_t pila = lexemeOf(az, 2, "пил"_w);
  EXPECT_EQ(marked(az, s, pila, 1), "пили'"_w);
  EXPECT_EQ(marked(az, s, pila, 4), "пи'ли"_w);
  EXPECT_EQ(marked(az, alt, pila, 4), "");
}

TEST(StressInference, AComparativeInEIsStressedOnItsStem) {
  // The record "уже́" is the particle's; "у́же" is the comparative of "у́зкий". A
  // comparative in "-ее" keeps its record ("сильне́е").
  const TestParadigm narrow{{{"зкий"_w, "ADJF,Qual masc,sing,nomn"}, {"же"_w, "COMP,Qual"}}};
  const TestParadigm strong{{{"ый"_w, "ADJF,Qual masc,sing,nomn"}, {"ее"_w, "COMP,Qual"}}};
  AzTestFiles files = azFiles({narrow, strong}, {{0, "у"_w}, {1, "сильн"_w}});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  StressLexicon lexicon = lexiconOf({"у'зкий"_w, "уже'"_w, "си'льный"_w, "сильне'е"_w});
  StressInference inference(az, lexicon, std::vector<int>(az.tags().size(), 2), smallSettings());
  inference.run();
  const auto& s = inference.stresses();
  EXPECT_EQ(marked(az, s, lexemeOf(az, 0, "у"_w), 1), "у'же"_w);
  EXPECT_EQ(marked(az, s, lexemeOf(az, 1, "сильн"_w), 1), "сильне'е"_w);
}

TEST(StressInference, FormsTheGrammarTiesToARecordedOneAreFilled) {
  // "потолка́" gives "потоло́к"; "угла́" gives nothing ("у́гол" takes its stress back);
  // "лети́т" gives "лети́шь"; "зовёшь" gives "зову́" against the noun's record "зо́ву", and
  // "целу́ешь" "целу́ю" against the adjective's "це́лую".
  const TestParadigm ok{{{"ок"_w, "NOUN,inan,masc sing,nomn"},
                         {"ка"_w, "NOUN,inan,masc sing,gent"},
                         {"ку"_w, "NOUN,inan,masc sing,datv"}}};
  const TestParadigm ol{{{"ол"_w, "NOUN,inan,masc sing,nomn"},
                         {"ла"_w, "NOUN,inan,masc sing,gent"},
                         {"лу"_w, "NOUN,inan,masc sing,datv"}}};
  const TestParadigm fly{{{"теть"_w, "INFN,impf,intr"},
                          {"чу"_w, "VERB,impf,intr sing,1per,pres,indc"},
                          {"тишь"_w, "VERB,impf,intr sing,2per,pres,indc"},
                          {"тит"_w, "VERB,impf,intr sing,3per,pres,indc"}}};
  const TestParadigm call{{{"вать"_w, "INFN,impf,tran"},
                           {"ову"_w, "VERB,impf,tran sing,1per,pres,indc"},
                           {"овёшь"_w, "VERB,impf,tran sing,2per,pres,indc"}}};
  const TestParadigm kiss{{{"овать"_w, "INFN,impf,tran"},
                           {"ую"_w, "VERB,impf,tran sing,1per,pres,indc"},
                           {"уешь"_w, "VERB,impf,tran sing,2per,pres,indc"}}};
  AzTestFiles files = azFiles({ok, ol, fly, call, kiss},
                              {{0, "потол"_w}, {1, "уг"_w}, {2, "ле"_w}, {3, "з"_w}, {4, "цел"_w}});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  StressLexicon lexicon = lexiconOf({"потолка'"_w, "потолку'"_w, "угла'"_w, "углу'"_w, "лете'ть"_w,
                                     "лечу'"_w, "лети'т"_w, "зо'ву"_w, "це'лую"_w, "целу'ешь"_w});
  lexicon.addClass("зову"_w, 0);
  lexicon.addClass("целую"_w, 2);
  lexicon.addClass("целуешь"_w, 4);
  std::vector<int> classOfTag(az.tags().size(), 0);
  StressInference inference(az, lexicon, classOfTag, smallSettings());
  inference.run();
  const auto& s = inference.stresses();
  EXPECT_EQ(marked(az, s, lexemeOf(az, 0, "потол"_w), 0), "потоло'к"_w);
  EXPECT_EQ(marked(az, s, lexemeOf(az, 1, "уг"_w), 0), "");
  EXPECT_EQ(marked(az, s, lexemeOf(az, 2, "ле"_w), 2), "лети'шь"_w);
  EXPECT_EQ(marked(az, s, lexemeOf(az, 3, "з"_w), 1), "зову'"_w);
  EXPECT_EQ(marked(az, s, lexemeOf(az, 4, "цел"_w), 1), "целу'ю"_w);
}

TEST(StressInference, AnOpenGenitivePluralFollowsTheEndingOfTheOtherPluralCases) {
  // "города́м", "города́ми", "города́х" give "городо́в" (az keeps the abbreviation "гор" among
  // its forms, whose one vowel says nothing of the ending); "лгуно́в" is the accusative too,
  // and "моще́й" takes "-ей". Nothing follows where a plural case is unknown ("серпа́м"
  // alone), nor a genitive without an ending ("кружев"); a plural on the stem throughout
  // ("заво́дам") keeps it there ("заво́дов").
  const TestParadigm town{{{"од"_w, "NOUN,inan,masc sing,nomn"},
                           {"ода"_w, "NOUN,inan,masc sing,gent"},
                           {"ода"_w, "NOUN,inan,masc plur,nomn"},
                           {"одов"_w, "NOUN,inan,masc plur,gent"},
                           {"одам"_w, "NOUN,inan,masc plur,datv"},
                           {"одами"_w, "NOUN,inan,masc plur,ablt"},
                           {"одах"_w, "NOUN,inan,masc plur,loct"},
                           {"", "NOUN,inan,masc,Fixd,Abbr plur,datv"}}};
  const TestParadigm animate{{{"", "NOUN,anim,masc sing,nomn"},
                              {"а"_w, "NOUN,anim,masc sing,gent"},
                              {"ы"_w, "NOUN,anim,masc plur,nomn"},
                              {"ов"_w, "NOUN,anim,masc plur,gent"},
                              {"ам"_w, "NOUN,anim,masc plur,datv"},
                              {"ов"_w, "NOUN,anim,masc plur,accs"},
                              {"ами"_w, "NOUN,anim,masc plur,ablt"},
                              {"ах"_w, "NOUN,anim,masc plur,loct"}}};
  const TestParadigm pluraleTantum{{{"и"_w, "NOUN,inan,GNdr,Pltm plur,nomn"},
                                    {"ей"_w, "NOUN,inan,GNdr,Pltm plur,gent"},
                                    {"ам"_w, "NOUN,inan,GNdr,Pltm plur,datv"},
                                    {"ами"_w, "NOUN,inan,GNdr,Pltm plur,ablt"},
                                    {"ах"_w, "NOUN,inan,GNdr,Pltm plur,loct"}}};
  const TestParadigm lace{{{"о"_w, "NOUN,inan,neut sing,nomn"},
                           {"а"_w, "NOUN,inan,neut plur,nomn"},
                           {"", "NOUN,inan,neut plur,gent"},
                           {"ам"_w, "NOUN,inan,neut plur,datv"},
                           {"ами"_w, "NOUN,inan,neut plur,ablt"},
                           {"ах"_w, "NOUN,inan,neut plur,loct"}}};
  AzTestFiles files = azFiles(
      {town, animate, pluraleTantum, lace},
      {{0, "гор"_w}, {1, "лгун"_w}, {1, "завод"_w}, {1, "серп"_w}, {2, "мощ"_w}, {3, "кружев"_w}});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  StressLexicon lexicon = lexiconOf(
      {"го'род"_w,    "го'рода"_w,    "города'м"_w, "города'ми"_w, "города'х"_w, "лгуна'"_w,
       "лгуны'"_w,    "лгуна'м"_w,    "лгуна'ми"_w, "лгуна'х"_w,   "заво'д"_w,   "заво'да"_w,
       "заво'дам"_w,  "заво'дами"_w,  "заво'дах"_w, "серпа'"_w,    "серпы'"_w,   "серпа'м"_w,
       "мо'щи"_w,     "моща'м"_w,     "моща'ми"_w,  "моща'х"_w,    "кру'жево"_w, "кружева'"_w,
       "кружева'м"_w, "кружева'ми"_w, "кружева'х"_w});
  StressSettings settings = smallSettings();
  settings.modelSupport = 1000;  // no stem-ending predictions here
  StressInference inference(az, lexicon, std::vector<int>(az.tags().size(), 0), settings);
  inference.run();
  const auto& s = inference.stresses();
  const struct {
    int paradigm;
    const char* stem;
    std::size_t form;
    std::string expected;
  } cases[] = {{0, "гор"_w, 3, "городо'в"_w},   {1, "лгун"_w, 3, "лгуно'в"_w},
               {1, "лгун"_w, 5, "лгуно'в"_w},   {2, "мощ"_w, 1, "моще'й"_w},
               {1, "завод"_w, 3, "заво'дов"_w}, {1, "серп"_w, 3, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(marked(az, s, lexemeOf(az, c.paradigm, c.stem), c.form), c.expected)
        << c.stem << " " << c.form;
  EXPECT_NE(marked(az, s, lexemeOf(az, 3, "кружев"_w), 2), "круже'в"_w);
}

TEST(StressInference, AnImperativeDoesNotRefuteThePresentsRecord) {
  // Twenty verbs of the paradigm stress their stem throughout; "бояться" stresses its
  // present's ending, and its imperative "бо́йся" leans on the stem.
  const TestParadigm verb{{{"яться"_w, "INFN,impf,intr"},
                           {"юсь"_w, "VERB,impf,intr sing,1per,pres,indc"},
                           {"йся"_w, "VERB,impf,intr sing,impr,excl"},
                           {"йтесь"_w, "VERB,impf,intr plur,impr,excl"}}};
  std::vector<std::pair<int, std::string>> lexemes{{0, "бо"_w}};
  StressLexicon lexicon = lexiconOf({"боя'ться"_w, "бою'сь"_w, "бо'йся"_w, "бо'йтесь"_w});
  for (const char* first : {"б"_w, "в"_w, "г"_w, "д"_w, "ж"_w, "з"_w, "к"_w, "л"_w, "м"_w, "н"_w,
                            "п"_w, "р"_w, "с"_w, "т"_w, "ф"_w, "х"_w, "ц"_w, "ч"_w, "ш"_w, "щ"_w}) {
    const std::string stem = std::string(first) + "ро"_w;  // stressed on its "о"
    lexemes.emplace_back(0, stem);
    for (const char* ending : {"яться"_w, "юсь"_w, "йся"_w, "йтесь"_w})
      lexicon.add(stem + ending, 2);
  }
  AzTestFiles files = azFiles({verb}, lexemes);
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(files.load(az, error)) << error;
  StressInference inference(az, lexicon, std::vector<int>(az.tags().size(), 4), smallSettings());
  inference.run();
  EXPECT_EQ(marked(az, inference.stresses(), lexemeOf(az, 0, "бо"_w), 1), "бою'сь"_w);
}

TEST(FrequencyProxy, RanksFormsThenFallsBackOnTheLexicon) {
  FrequencyProxy proxy;
  std::string list;
  for (int i = 1; i <= 4000; ++i) list += "w" + std::to_string(i) + "\n";
  list = "\xD0\xB5\xD1\x89\xD0\xB5\r\n" + list;  // "еще" first, as subtitles spell it
  EXPECT_EQ(proxy.loadRanks(list), 4001u);
  EXPECT_EQ(proxy.bestRank({"ещё"_w}), 1);
  EXPECT_EQ(proxy.bestRank({"w2999", "w301", "x"}), 302);
  EXPECT_EQ(proxy.bestRank({"x"}), 0);
  struct Case {
    int rank;
    bool headword, form, marginal;
    int expected;
  } cases[] = {
      {1, false, false, true, 0},   {100, false, false, false, 0},  {101, false, false, false, 1},
      {1000, true, true, false, 2}, {3001, false, false, false, 4}, {0, true, true, false, 5},
      {0, false, true, true, 6},    {0, false, false, false, 7},    {0, false, false, true, 8}};
  for (const Case& c : cases)
    EXPECT_EQ(FrequencyProxy::classOf(c.rank, c.headword, c.form, c.marginal), c.expected)
        << c.rank;
}

}  // namespace
