#include "tools/StressInference.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Cp1251Literal.h"
#include "tools/AzDictionary.h"
#include "tools/AzTestFiles.h"
#include "tools/FrequencyProxy.h"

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
  EXPECT_EQ(s["атлас"_w][0], -1);
  EXPECT_EQ(inference.counts().partlyStressed, 1u);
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
