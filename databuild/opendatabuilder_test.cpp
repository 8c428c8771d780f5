#include "databuild/OpenDataBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "databuild/AzDictionary.h"
#include "databuild/AzTestFiles.h"
#include "databuild/FrequencyProxy.h"
#include "morphology/MorphSourceBuilder.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"
#include "rhymelib/RhymeDictBuilder.h"

using namespace CoreLib::literals;
using namespace DataTools;

namespace {

// An adjective with its comparative, the "по" comparative and a "наи" superlative, one
// of an empty stem whose "наи" superlative is spelled in its ending, and a noun whose
// plural is too long for the dictionary and another with a Latin letter.
AzTestFiles adjectiveAndNouns() {
  AzTestFiles f;
  const std::string longEnding(28, '\xE0');  // а x 28: "кот" + it is 31 letters
  f.suffixes = azJsonArray(
      {"", "ый"_w, "ее"_w, "ейший"_w, "ы"_w, longEnding, "хороший"_w, "наихороший"_w, "лучший"_w});
  f.tags = azJsonArray({"ADJF,Qual masc,sing,nomn", "COMP,Qual", "COMP,Qual Cmp2",
                        "ADJF,Supr,Qual masc,sing,nomn", "NOUN,anim,masc sing,nomn",
                        "NOUN,anim,masc plur,nomn"});
  f.paradigms = azParadigmArray({
      {{1, 2, 2, 3}, {0, 1, 2, 3}, {0, 0, 1, 2}},  // белый белее побелее наибелейший
      {{0, 5}, {4, 5}, {0, 0}},                    // кот, a plural of 31 letters
      {{0, 4}, {4, 5}, {0, 0}},                    // кот коты
      {{6, 7, 8}, {0, 3, 3}, {0, 0, 0}},  // хороший наихороший лучший
  });
  f.meta = azMeta();
  f.dawg = buildTestDawg(
      {azKey("белый"_w, 0, 0), azKey("белее"_w, 0, 1), azKey("побелее"_w, 0, 2),
       azKey("наибелейший"_w, 0, 3), azKey("кот"_w, 1, 0), azKey("кот"_w + longEnding, 1, 1),
       azKey("бот"_w, 2, 0), azKey("боты"_w, 2, 1), azKey("dот"_w, 2, 0), azKey("dоты"_w, 2, 1),
       azKey("хороший"_w, 3, 0), azKey("наихороший"_w, 3, 1), azKey("лучший"_w, 3, 2)});
  return f;
}

TEST(OpenDataBuilder, DropsWhatTheDictionaryCannotHoldAndPairsComparatives) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(adjectiveAndNouns().load(az, error)) << error;
  StressLexicon lexicon;
  lexicon.add("белый"_w, 2);
  lexicon.add("белее"_w, 3);
  lexicon.add("кот"_w, 1);
  lexicon.add("боты"_w, 1);
  FrequencyProxy frequency;
  frequency.loadRanks("\xD0\xBA\xD0\xBE\xD1\x82\n");  // "кот", rank 1
  OpenDataBuilder builder(az, lexicon, frequency);
  builder.collectWordList(true);
  DictLib::MorphSourceBuilder morph(0);
  RhymeLib::RhymeDictBuilder rhymes;
  ASSERT_TRUE(builder.run(&morph, &rhymes));
  const OpenDataCounts& c = builder.counts();
  EXPECT_EQ(c.lexemes, 5u);
  EXPECT_EQ(c.lexemesKept, 4u);
  EXPECT_EQ(c.lexemesWithoutForms, 1u);  // "dот"
  EXPECT_EQ(c.superlativeNai, 2u);       // "наибелейший", "наихороший"
  EXPECT_EQ(c.tooLong, 1u);
  EXPECT_EQ(c.notCyrillic, 2u);
  EXPECT_EQ(c.comparativePo, 1u);
  EXPECT_TRUE(c.violations.empty());

  // The "по" form is stressed two letters after its base, and both reach the rhymes.
  const std::string& list = builder.wordList();
  EXPECT_NE(list.find("побелее\t3\t5\t2\t"), std::string::npos) << list;
  EXPECT_NE(list.find("белее\t2\t3\t2\t"), std::string::npos) << list;
  // "кот" is ranked first: class 0; "боты" is known to the lexicon (class 6 for a
  // lexeme whose dictionary form is not).
  EXPECT_NE(list.find("кот\t1\t1\t0\t0\n"), std::string::npos) << list;
  EXPECT_NE(list.find("боты\t1\t1\t0\t6\n"), std::string::npos) << list;

  morph.finish();
  EXPECT_TRUE(builder.checkMorph(morph));
  EXPECT_EQ(morph.statistics().poForms, 1);
  ASSERT_TRUE(rhymes.build());
  EXPECT_TRUE(builder.checkRhymes(rhymes));
}

// Lexemes whose stressed forms would only be junk in a rhyme list: an abbreviation, an
// adjective lemmatised on another's oblique form and a verb form marked as an informal variant; a
// one-vowel noun nobody knows is the rarest kind, one the lexicon knows is not.
TEST(OpenDataBuilder, KeepsJunkLexemesOutOfTheRhymes) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  AzTestFiles f;
  f.suffixes = azJsonArray({"", "ой"_w, "ий"_w, "а"_w, "ой"_w, "тим"_w, "шь"_w, "чем"_w});
  f.tags = azJsonArray(
      {"NOUN,inan,femn,Abbr,Fixd sing,nomn", "ADJF masc,sing,nomn", "ADJF femn,sing,ablt",
       "NOUN,inan,femn sing,nomn", "NOUN,inan,femn sing,ablt", "VERB,impf,tran plur,1per,pres,indc",
       "VERB,impf,tran sing,2per,pres,indc,Infr", "VERB,impf,tran plur,1per,pres,indc,Infr,Erro"});
  f.paradigms = azParadigmArray({
      {{0}, {0}, {0}},           // сша
      {{1}, {1}, {0}},           // историческо́й as a masculine lemma
      {{2, 1}, {1, 2}, {0, 0}},  // исторический, исторической
      {{3, 4}, {3, 4}, {0, 0}},  // зга, згой; мгла, мглой
      // хотим; хошь marked informal, хочем an error
      {{5, 6, 7}, {5, 6, 7}, {0, 0, 0}},
  });
  f.meta = azMeta();
  f.dawg = buildTestDawg({azKey("сша"_w, 0, 0), azKey("исторической"_w, 1, 0),
                          azKey("исторический"_w, 2, 0), azKey("исторической"_w, 2, 1),
                          azKey("зга"_w, 3, 0), azKey("згой"_w, 3, 1), azKey("мгла"_w, 3, 0),
                          azKey("мглой"_w, 3, 1), azKey("хотим"_w, 4, 0), azKey("хошь"_w, 4, 1),
                          azKey("хочем"_w, 4, 2)});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(f.load(az, error)) << error;
  StressLexicon lexicon;
  lexicon.add("исторический"_w, 5);
  lexicon.add("исторической"_w, 5);
  lexicon.add("мгла"_w, 3);
  lexicon.add("хотим"_w, 3);
  FrequencyProxy frequency;
  OpenDataBuilder builder(az, lexicon, frequency);
  builder.collectWordList(true);
  builder.collectCellList(true);
  DictLib::MorphSourceBuilder morph(0);
  RhymeLib::RhymeDictBuilder rhymes;
  ASSERT_TRUE(builder.run(&morph, &rhymes));
  const std::string& list = builder.wordList();
  EXPECT_EQ(list.find("сша\t"), std::string::npos) << list;
  // The informal variant is no form of the word's table either.
  EXPECT_EQ(builder.cellList().find("\tхошь\t"), std::string::npos) << builder.cellList();
  EXPECT_EQ(list.find("хошь\t"), std::string::npos) << list;
  EXPECT_EQ(list.find("хочем\t"), std::string::npos) << list;
  for (const char* word : {"исторический\t3\t5\t2\t5\n", "зга\t1\t2\t0\t8\n", "згой\t1\t2\t0\t8\n",
                           "мгла\t1\t3\t0\t5\n", "мглой\t1\t3\t0\t5\n", "хотим\t2\t3\t"})
    EXPECT_NE(list.find(word), std::string::npos) << word << list;
  const OpenDataCounts& c = builder.counts();
  EXPECT_EQ(c.rhymeAbbreviations, 1u);
  EXPECT_EQ(c.rhymeWrongLemmas, 1u);
  EXPECT_EQ(c.informalVerbForms, 1u);
  EXPECT_EQ(c.erroneous, 1u);  // not even the grammatical dictionary keeps "хочем"
  EXPECT_EQ(c.unknownOneVowelLexemes, 1u);
  EXPECT_EQ(c.lexemesKept, 6u);  // the grammatical dictionary keeps them all
}

// Common nouns no source but az attests: a mass noun's stressed ending guessed from its
// paradigm stays out of the rhymes (the loanwords "биота́", "амрита́" of the "-ота́" nouns)
// unless its stem ends in the Russian suffix ("грязнота́"),
// and so does every form of a person's noun spelled as a given name az lists; the words of
// another dictionary attest a noun, whose guesses then rhyme.
TEST(OpenDataBuilder, KeepsGuessesOfUnattestedWordsOutOfTheRhymes) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  AzTestFiles f;
  f.suffixes = azJsonArray({"а"_w, "ы"_w, "ой"_w, "", "а"_w});
  f.tags = azJsonArray({"NOUN,inan,femn,Sgtm sing,nomn", "NOUN,inan,femn,Sgtm sing,gent",
                        "NOUN,inan,femn,Sgtm sing,ablt", "NOUN,anim,masc sing,nomn",
                        "NOUN,anim,masc sing,gent", "NOUN,anim,masc,Name sing,nomn",
                        "NOUN,anim,masc,Name sing,gent"});
  f.paradigms = azParadigmArray({{{0, 1, 2}, {0, 1, 2}, {0, 0, 0}},  // красота красоты красотой
                                 {{3, 4}, {3, 4}, {0, 0}},    // грот грота
                                 {{3, 4}, {5, 6}, {0, 0}}});  // the name Грот
  f.meta = azMeta();
  const char* endings[] = {"а"_w, "ы"_w, "ой"_w};
  std::vector<std::string> keys;
  for (const char* stem : {"красот"_w, "чистот"_w, "высот"_w, "биот"_w, "дрот"_w, "грязнот"_w})
    for (int form = 0; form < 3; ++form)
      keys.push_back(azKey(stem + std::string(endings[form]), 0, form));
  for (int p = 1; p <= 2; ++p) {
    keys.push_back(azKey("грот"_w, p, 0));
    keys.push_back(azKey("грота"_w, p, 1));
  }
  f.dawg = buildTestDawg(keys);
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(f.load(az, error)) << error;
  StressLexicon lexicon;
  for (const char* stem : {"красот"_w, "чистот"_w, "высот"_w})
    for (const char* e : endings) lexicon.add(stem + std::string(e), int(std::string(stem).size()));
  StressSettings settings;
  settings.paradigmSupport = 2;
  settings.sharedSupport = 1000;
  settings.modelSupport = 2;
  settings.minHeldOutForms = 0;
  settings.requiredAccuracy = 0;
  settings.heldOutModulus = 1 << 20;
  FrequencyProxy frequency;
  OpenDataBuilder builder(az, lexicon, frequency, settings);
  builder.attestWords({"дрота"_w});
  builder.collectWordList(true);
  builder.collectCellList(true);
  DictLib::MorphSourceBuilder morph(0);
  RhymeLib::RhymeDictBuilder rhymes;
  ASSERT_TRUE(builder.run(&morph, &rhymes));
  const std::string& list = builder.wordList();
  // Stressed in the grammatical dictionary all the same.
  EXPECT_NE(builder.cellList().find("\tбиота\tNOUN,inan,femn,Sgtm sing,nomn\t\t4\t"),
            std::string::npos)
      << builder.cellList();
  for (const char* word : {"биота\t", "биоты\t", "биотой\t", "грот\t1\t2\t0\t"})
    EXPECT_EQ(list.find(word), std::string::npos) << word << list;
  for (const char* word :
       {"красота\t3\t6\t", "дрота\t2\t4\t", "дротой\t2\t4\t", "грязнота\t3\t7\t"})
    EXPECT_NE(list.find(word), std::string::npos) << word << list;
  const OpenDataCounts& c = builder.counts();
  EXPECT_EQ(c.unattestedLexemes, 3u);  // биота, грязнота, the common грот
  EXPECT_EQ(c.rhymeGuessedEndings, 3u);
  EXPECT_EQ(c.rhymeNameSpellings, 1u);
}

// Words the sources spell or rank wrongly: a misspelt informal gerund ("прийдя" beside
// "придя") leaves the verb's table, while an informal one that is no misspelling stays
// ("умолкши" beside "умолкнув"); nouns read letter by letter stay out of the rhymes; a
// rare name takes no rank from a spelling the commonest preposition owns.
TEST(OpenDataBuilder, KeepsMisspellingsLetterNounsAndBorrowedRanksOut) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  AzTestFiles f;
  f.suffixes = azJsonArray(
      {"придя"_w, "прийдя"_w, "умолкнув"_w, "умолкши"_w, "", "а"_w, "е"_w, "из"_w, "иза"_w});
  f.tags = azJsonArray({"GRND,perf,intr past", "GRND,perf,intr past,Infr",
                        "NOUN,inan,masc sing,nomn", "NOUN,inan,masc sing,gent",
                        "NOUN,anim,femn sing,nomn", "NOUN,anim,femn sing,datv",
                        "NOUN,anim,femn,Name sing,nomn", "NOUN,anim,femn,Name plur,gent", "PREP"});
  f.paradigms = azParadigmArray({
      {{0, 1, 2, 3}, {0, 1, 0, 1}, {0, 0, 0, 0}},  // придя прийдя умолкнув умолкши
      {{4, 5}, {2, 3}, {0, 0}},                    // бтр бтра
      {{5, 6}, {4, 5}, {0, 0}},                    // г-жа г-же (stem "г-ж")
      {{8, 7}, {6, 7}, {0, 0}},                    // Иза, plural genitive Из
      {{7}, {8}, {0}},                             // из
  });
  f.meta = azMeta();
  f.dawg = buildTestDawg({azKey("придя"_w, 0, 0), azKey("прийдя"_w, 0, 1),
                          azKey("умолкнув"_w, 0, 2), azKey("умолкши"_w, 0, 3), azKey("бтр"_w, 1, 0),
                          azKey("бтра"_w, 1, 1), azKey("г-жа"_w, 2, 0), azKey("г-же"_w, 2, 1),
                          azKey("иза"_w, 3, 0), azKey("из"_w, 3, 1), azKey("из"_w, 4, 0)});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(f.load(az, error)) << error;
  StressLexicon lexicon;
  lexicon.add("придя"_w, 4);
  lexicon.add("умолкнув"_w, 2);
  lexicon.add("бтра"_w, 3);
  lexicon.add("г-же"_w, 3);
  lexicon.add("иза"_w, 0);
  FrequencyProxy frequency;
  frequency.loadRanks("\xD0\xB8\xD0\xB7\n");  // "из", rank 1
  OpenDataBuilder builder(az, lexicon, frequency);
  builder.collectWordList(true);
  builder.collectCellList(true);
  DictLib::MorphSourceBuilder morph(0);
  RhymeLib::RhymeDictBuilder rhymes;
  ASSERT_TRUE(builder.run(&morph, &rhymes));
  const std::string& cells = builder.cellList();
  const std::string& list = builder.wordList();
  EXPECT_EQ(cells.find("\tприйдя\t"), std::string::npos) << cells;
  EXPECT_NE(cells.find("\tумолкши\t"), std::string::npos) << cells;
  // The letter nouns keep their table in the grammatical dictionary, not their rhymes.
  for (const char* word : {"\tбтра\t", "\tг-же\t"}) {
    EXPECT_NE(cells.find(word), std::string::npos) << word << cells;
    EXPECT_EQ(list.find(word + 1), std::string::npos) << word << list;
  }
  // "из" ranks the preposition (frequency class 0), not the name, which nothing else
  // ranks (class 5: the lexicon knows its dictionary form).
  EXPECT_NE(cells.find("\tиз\tPREP\t"), std::string::npos) << cells;
  EXPECT_EQ(cells.substr(cells.find("\tиз\tPREP\t")).find("\t0\n"),
            cells.substr(cells.find("\tиз\tPREP\t")).find('\n') - 2)
      << cells;
  EXPECT_NE(list.find("иза\t1\t0\t1\t5\n"), std::string::npos) << list;
  const OpenDataCounts& c = builder.counts();
  EXPECT_EQ(c.misspelledVariants, 1u);
  EXPECT_EQ(c.rhymeLetterAbbreviations, 3u);  // бтра, г-жа, г-же
  EXPECT_EQ(c.borrowedRanks, 1u);
}

// A comparative belongs to a qualitative adjective: one az gives an adjective it does not
// mark so is dropped, with its "по" form, where it is spelled as one of the adjective's own
// positive forms ("буднее", the neuter); a qualitative adjective's stays ("синее").
TEST(OpenDataBuilder, DropsComparativesOfRelativeAdjectives) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  AzTestFiles f;
  f.suffixes = azJsonArray({"ий"_w, "ее"_w});
  f.tags = azJsonArray({"ADJF masc,sing,nomn", "ADJF neut,sing,nomn", "COMP",
                        "ADJF,Qual masc,sing,nomn", "ADJF,Qual neut,sing,nomn", "COMP,Qual"});
  f.paradigms = azParadigmArray({
      {{0, 1, 1, 1}, {0, 1, 2, 2}, {0, 0, 0, 1}},  // будний буднее буднее побуднее
      {{0, 1, 1, 1}, {3, 4, 5, 5}, {0, 0, 0, 1}},  // синий синее синее посинее
  });
  f.meta = azMeta();
  f.dawg = buildTestDawg({azKey("будний"_w, 0, 0), azKey("буднее"_w, 0, 1), azKey("буднее"_w, 0, 2),
                          azKey("побуднее"_w, 0, 3), azKey("синий"_w, 1, 0), azKey("синее"_w, 1, 1),
                          azKey("синее"_w, 1, 2), azKey("посинее"_w, 1, 3)});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(f.load(az, error)) << error;
  StressLexicon lexicon;
  FrequencyProxy frequency;
  OpenDataBuilder builder(az, lexicon, frequency);
  builder.collectCellList(true);
  DictLib::MorphSourceBuilder morph(0);
  ASSERT_TRUE(builder.run(&morph, nullptr));
  const std::string& cells = builder.cellList();
  EXPECT_EQ(cells.find("\tбуднее\tCOMP\t"), std::string::npos) << cells;
  EXPECT_EQ(cells.find("\tпобуднее\t"), std::string::npos) << cells;
  EXPECT_NE(cells.find("\tбуднее\tADJF neut,sing,nomn\t"), std::string::npos) << cells;
  EXPECT_NE(cells.find("\tсинее\tCOMP,Qual\t"), std::string::npos) << cells;
  EXPECT_NE(cells.find("\tпосинее\tCOMP,Qual\t"), std::string::npos) << cells;
  EXPECT_EQ(builder.counts().relativeComparatives, 1u);
  EXPECT_EQ(builder.counts().poWithoutBase, 1u);
}

// az joins abbreviations to the word they stand for ("д" in every cell of "дом"): they
// become a lemma of their own, so the word's paradigm holds only the word and their rank
// does not make the word frequent; they stay out of the rhymes.
TEST(OpenDataBuilder, SplitsJoinedAbbreviationsFromTheirWord) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  AzTestFiles f;
  f.suffixes = azJsonArray({"", "ом"_w, "ома"_w, "д"_w});
  f.tags = azJsonArray({"NOUN,inan,masc sing,nomn", "NOUN,inan,masc plur,nomn",
                        "NOUN,inan,masc plur,nomn,Abbr", "NOUN,inan,masc,Fixd,Abbr sing,nomn"});
  // Stem "д": дом, дома, дд, д; the abbreviation's plural comes first, as az has "вв"
  // before "в" in "век".
  f.paradigms = azParadigmArray({{{1, 2, 3, 0}, {0, 1, 2, 3}, {0, 0, 0, 0}}});
  f.meta = azMeta();
  f.dawg = buildTestDawg(
      {azKey("дом"_w, 0, 0), azKey("дома"_w, 0, 1), azKey("дд"_w, 0, 2), azKey("д"_w, 0, 3)});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(f.load(az, error)) << error;
  StressLexicon lexicon;
  lexicon.add("дом"_w, 1);
  lexicon.add("дома"_w, 3);
  // "д" is among the commonest words (rank 1): its rank must not make "дом" frequent.
  FrequencyProxy frequency;
  frequency.loadRanks("\xD0\xB4\n");  // "д"
  OpenDataBuilder builder(az, lexicon, frequency);
  builder.collectWordList(true);
  builder.collectCellList(true);
  DictLib::MorphSourceBuilder morph(0);
  RhymeLib::RhymeDictBuilder rhymes;
  ASSERT_TRUE(builder.run(&morph, &rhymes));
  // The abbreviation's lemma starts with its nominative singular.
  const std::string& cells = builder.cellList();
  ASSERT_NE(cells.find("\t3\tд\t"), std::string::npos) << cells;
  EXPECT_LT(cells.find("\t3\tд\t"), cells.find("\t2\tдд\t")) << cells;
  const OpenDataCounts& c = builder.counts();
  EXPECT_EQ(c.lexemes, 1u);
  EXPECT_EQ(c.abbreviationsSplit, 1u);
  EXPECT_EQ(c.lexemesKept, 2u);
  EXPECT_EQ(c.formsKept, 4u);
  morph.finish();
  EXPECT_EQ(morph.statistics().lemmas, 2);
  EXPECT_EQ(morph.statistics().forms, 4);
  // A lemma line starts with its stem: "дом" once the abbreviation is not among its forms.
  const auto& lines = morph.lemmaLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.compare(0, 3, "дом"_w) == 0; }));
  EXPECT_EQ(builder.wordList(), "дом\t1\t1\t0\t5\nдома\t2\t3\t0\t5\n");
}

// az joins an ordinal numeral to its cardinal's lexeme ("пятый" to "пять"; "первый" and its
// superlative "первейший" to the pronominal "один") and a relative adjective to a noun's
// ("триллионный" to "триллион"): each becomes a lemma of its own, headed by its nominative
// masculine singular, with its own stresses in the rhymes and a frequency class of its own
// forms. A qualitative adjective keeps its superlative.
TEST(OpenDataBuilder, SplitsJoinedOrdinalsAndAdjectivesFromAnotherWord) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  AzTestFiles f;
  f.suffixes = azJsonArray({"пять"_w, "пяти"_w, "пятая"_w, "пятый"_w, "пятого"_w, "один"_w,
                            "первейший"_w, "первый"_w, "первая"_w, "1-й", "триллион"_w,
                            "триллионный"_w, "белый"_w, "белейший"_w});
  f.tags =
      azJsonArray({"NUMR nomn", "NUMR gent", "ADJF,Anum femn,sing,nomn", "ADJF,Anum masc,sing,nomn",
                   "ADJF,Anum masc,sing,gent", "ADJF,Apro masc,sing,nomn",
                   "ADJF,Supr,Qual masc,sing,nomn", "ADJF,Abbr,Anum masc,sing,nomn",
                   "NOUN,inan,masc sing,nomn", "ADJF masc,sing,nomn", "ADJF,Qual masc,sing,nomn"});
  // Empty stems, the words in the endings; az's order but for the feminine or the
  // superlative listed before the masculine.
  f.paradigms = azParadigmArray({
      {{0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}},  // пять пяти пятая пятый пятого
      {{5, 6, 7, 8, 9}, {5, 6, 3, 2, 7}, {0, 0, 0, 0, 0}},  // один первейший первый первая 1-й
      {{10, 11}, {8, 9}, {0, 0}},   // триллион триллионный
      {{12, 13}, {10, 6}, {0, 0}},  // белый белейший
  });
  f.meta = azMeta();
  f.dawg =
      buildTestDawg({azKey("пять"_w, 0, 0), azKey("пяти"_w, 0, 1), azKey("пятая"_w, 0, 2),
                     azKey("пятый"_w, 0, 3), azKey("пятого"_w, 0, 4), azKey("один"_w, 1, 0),
                     azKey("первейший"_w, 1, 1), azKey("первый"_w, 1, 2), azKey("первая"_w, 1, 3),
                     azKey("1-й", 1, 4), azKey("триллион"_w, 2, 0), azKey("триллионный"_w, 2, 1),
                     azKey("белый"_w, 3, 0), azKey("белейший"_w, 3, 1)});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(f.load(az, error)) << error;
  StressLexicon lexicon;
  for (const auto& [word, stress] : std::vector<std::pair<std::string, int>>{
           {"пять"_w, 1}, {"пятый"_w, 1}, {"пятого"_w, 1}, {"первый"_w, 1}, {"первейший"_w, 4}})
    lexicon.add(word, stress);
  // "пять" is among the commonest words: its rank must not make "пятый" frequent.
  FrequencyProxy frequency;
  frequency.loadRanks("\xD0\xBF\xD1\x8F\xD1\x82\xD1\x8C\n");  // "пять"
  OpenDataBuilder builder(az, lexicon, frequency);
  builder.collectWordList(true);
  builder.collectCellList(true);
  DictLib::MorphSourceBuilder morph(0);
  RhymeLib::RhymeDictBuilder rhymes;
  ASSERT_TRUE(builder.run(&morph, &rhymes));
  const OpenDataCounts& c = builder.counts();
  EXPECT_EQ(c.lexemes, 4u);
  EXPECT_EQ(c.joinedWordsSplit, 3u);
  EXPECT_EQ(c.abbreviationsSplit, 0u);  // "1-й" is no Russian word and goes
  // пять, пятый, один, первый (with первейший), триллион, триллионный, белый (with белейший).
  EXPECT_EQ(c.lexemesKept, 7u);
  morph.finish();
  EXPECT_EQ(morph.statistics().lemmas, 7);

  // Each joined word's lemma follows the word's own and starts with its nominative masculine
  // singular, the forms in az's order after it.
  const std::string& cells = builder.cellList();
  auto at = [&](const char* word) { return cells.find("\t" + std::string(word) + "\t"); };
  for (const char* word : {"пятая", "пятый", "первейший", "первый", "триллионный"})
    ASSERT_NE(at(word), std::string::npos) << word << cells;
  EXPECT_LT(at("пяти"), at("пятый")) << cells;
  EXPECT_LT(at("пятый"), at("пятая")) << cells;
  EXPECT_LT(at("первый"), at("первейший")) << cells;
  EXPECT_LT(at("триллион"), at("триллионный")) << cells;

  // The stresses stay; the cardinal ranks first (class 0), the ordinal by its own forms
  // (its dictionary form is in the lexicon: class 5).
  const std::string list = "\n" + builder.wordList();
  for (const char* word :
       {"пять\t1\t1\t", "пятый\t1\t1\t", "пятого\t1\t1\t", "первый\t1\t1\t", "первейший\t2\t4\t"})
    EXPECT_NE(list.find(word), std::string::npos) << word << list;
  auto frequencyClass = [&](const std::string& word) {
    const std::size_t line = list.find("\n" + word + "\t");
    if (line == std::string::npos) return '?';
    return list[list.find('\n', line + 1) - 1];
  };
  EXPECT_EQ(frequencyClass("пять"), '0') << list;
  EXPECT_EQ(frequencyClass("пятый"), '5') << list;
  EXPECT_EQ(frequencyClass("пятого"), '5') << list;
}

// Short forms az gives adjectives that have none are dropped from both dictionaries:
// those of relative adjectives made of participles and of the named "-чий" adjectives,
// unless the stress lexicon knows the spelling, and those of adjectives in "-овый" or
// "-иный" made of a noun, unless the lexicon tags a short form as an adjective (a noun's
// genitive plural spelled alike, "дубов", does not vouch). Qualitative adjectives keep theirs.
TEST(OpenDataBuilder, DropsTheShortFormsOfRelativeAdjectives) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  AzTestFiles f;
  f.suffixes = azJsonArray({"", "ий"_w, "ый"_w});
  f.tags = azJsonArray({"ADJF masc,sing,nomn", "ADJS masc,sing", "ADJF,Qual masc,sing,nomn",
                        "ADJS,Qual masc,sing", "NOUN,inan,masc sing,nomn",
                        "NOUN,anim,femn,Name sing,nomn", "ADVB"});
  f.paradigms = azParadigmArray({
      {{1, 0}, {0, 1}, {0, 0}},  // relative
      {{1, 0}, {2, 3}, {0, 0}},  // qualitative
      {{2, 0}, {2, 3}, {0, 0}},  // qualitative in "-ый"
      {{0}, {4}, {0}},           // a noun
      {{0}, {5}, {0}},           // a name
      {{0}, {6}, {0}},           // an adverb
  });
  f.meta = azMeta();
  constexpr int kUnknown = -1, kNoun = 0, kAdjective = 2;
  struct Case {
    std::string headword;
    int paradigm;
    int known;  // the lexicon's class of the short form, or kUnknown
    bool kept;
  };
  // The unknown short forms are stressed by the one-vowel rule ("пьющ") or by the pattern
  // of the known qualitative adjectives.
  const std::vector<Case> cases = {
      {"пьющий"_w, 0, kUnknown, false},     // a relative participial adjective
      {"присущий"_w, 0, kAdjective, true},  // the same, but the lexicon knows "присущ"
      {"горячий"_w, 1, kAdjective, true},  {"могучий"_w, 1, kAdjective, true},
      {"певучий"_w, 1, kAdjective, true},  {"колючий"_w, 1, kAdjective, true},
      {"зрячий"_w, 1, kUnknown, true},      // qualitative in "-чий"
      {"стоячий"_w, 1, kUnknown, false},    // named, though marked qualitative
      {"нестоячий"_w, 1, kUnknown, false},  // a compound of a named one
      {"бордовый"_w, 2, kUnknown, false},   // of "бордо"
      {"дубовый"_w, 2, kNoun, false},       // of "дуб"; "дубов" is the noun's
      {"лосиный"_w, 2, kUnknown, false},    // of "лось"
      {"ковровый"_w, 2, kUnknown, false},   // of "ковёр"
      {"петушиный"_w, 2, kUnknown, false},  // of "петух"
      {"здоровый"_w, 2, kAdjective, true},  // "здор" is a chance noun
      {"лиловый"_w, 2, kNoun, true},  // of no noun but the name "Лила", whatever the lexicon tags
      {"капустный"_w, 2, kUnknown, false},  // of "капуста"
      {"шумный"_w, 2, kUnknown, true},      // of "шум", but "шумно" is an adverb
      {"грустный"_w, 2, kUnknown, true},    // a noun in "-ь" makes qualitative ones
  };
  std::vector<std::string> keys;
  for (const char* noun : {"бордо"_w, "дуб"_w, "лось"_w, "ковёр"_w, "петух"_w, "здор"_w,
                           "капуста"_w, "шум"_w, "грусть"_w})
    keys.push_back(azKey(noun, 3, 0));
  keys.push_back(azKey("лила"_w, 4, 0));
  keys.push_back(azKey("шумно"_w, 5, 0));
  StressLexicon lexicon;
  for (const Case& k : cases) {
    const std::string stem = k.headword.substr(0, k.headword.size() - 2);
    keys.push_back(azKey(k.headword, k.paradigm, 0));
    keys.push_back(azKey(stem, k.paradigm, 1));
    const int stress = int(stem.find_last_of("аеиоуыэюя"_w));
    lexicon.add(k.headword, stress);
    if (k.known == kUnknown) continue;
    lexicon.add(stem, stress);
    lexicon.addClass(stem, k.known);
  }
  f.dawg = buildTestDawg(keys);
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(f.load(az, error)) << error;
  FrequencyProxy frequency;
  OpenDataBuilder builder(az, lexicon, frequency);
  builder.collectWordList(true);
  builder.collectCellList(true);
  RhymeLib::RhymeDictBuilder rhymes;
  ASSERT_TRUE(builder.run(nullptr, &rhymes));
  const std::string list = "\n" + builder.wordList();
  const std::string cells = builder.cellList();
  std::size_t dropped = 0;
  for (const Case& k : cases) {
    const std::string head = Platform::cp1251ToUtf8(k.headword);
    const std::string stem = Platform::cp1251ToUtf8(k.headword.substr(0, k.headword.size() - 2));
    EXPECT_NE(list.find("\n" + head + "\t"), std::string::npos) << list;
    EXPECT_EQ(list.find("\n" + stem + "\t") != std::string::npos, k.kept) << stem << "\n" << list;
    // The paradigm no longer lists it either.
    EXPECT_EQ(cells.find("\t" + stem + "\tADJS") != std::string::npos, k.kept) << stem;
    dropped += !k.kept;
  }
  EXPECT_EQ(builder.counts().shortForms, dropped);
}

// Runs the builder for its word list and checks its lines (word, vowel, letter): each of
// `kept` there, none of `gone`. `what` names the case in a failure.
void expectWordList(OpenDataBuilder& builder, const char* what,
                    const std::vector<const char*>& kept, const std::vector<const char*>& gone) {
  builder.collectWordList(true);
  DictLib::MorphSourceBuilder morph(0);
  RhymeLib::RhymeDictBuilder rhymes;
  ASSERT_TRUE(builder.run(&morph, &rhymes)) << what;
  const std::string list = Platform::utf8ToCp1251(builder.wordList());
  for (const char* line : kept)
    EXPECT_NE(list.find(Platform::utf8ToCp1251(line)), std::string::npos) << what << line << "\n"
                                                                          << builder.wordList();
  for (const char* line : gone)
    EXPECT_EQ(list.find(Platform::utf8ToCp1251(line)), std::string::npos) << what << line << "\n"
                                                                          << builder.wordList();
}

}  // namespace

// "за́мок" recorded against every other form of its lexeme: the lexeme is read as two nouns,
// замо́к (замка́, замку́) and за́мок (за́мка, за́мку) through the stem. A reading listed as no word
// goes where the lexeme keeps the other; "кот" has one reading, which stays listed or not.
// The first reading listed leaves one: за́мок with its forms' own records, not a second row of
// the same headword with the stem stress carried on.
TEST(OpenDataBuilder, DropsListedReadingsOfNoWord) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  AzTestFiles f;
  f.suffixes = azJsonArray({"ок"_w, "ка"_w, "ку"_w, "кам"_w, "", "а"_w});
  f.tags = azJsonArray({"NOUN,inan,masc sing,nomn", "NOUN,inan,masc sing,gent",
                        "NOUN,inan,masc sing,datv", "NOUN,inan,masc plur,datv"});
  f.paradigms = azParadigmArray({{{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 0, 0, 0}},  // замок
                                 {{4, 5}, {0, 1}, {0, 0}}});                  // кот
  f.meta = azMeta();
  f.dawg = buildTestDawg({azKey("замок"_w, 0, 0), azKey("замка"_w, 0, 1), azKey("замку"_w, 0, 2),
                          azKey("замкам"_w, 0, 3), azKey("кот"_w, 1, 0), azKey("кота"_w, 1, 1)});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(f.load(az, error)) << error;
  StressLexicon lexicon;
  lexicon.add("замок"_w, 1);
  lexicon.add("замка"_w, 4);
  lexicon.add("замку"_w, 4);
  lexicon.add("замкам"_w, 4);
  lexicon.add("кот"_w, 1);
  FrequencyProxy frequency;

  struct Case {
    const char* listed;
    std::size_t dropped;
    std::vector<const char*> kept, gone;  // lines of the word list: word, vowel, letter
  } cases[] = {
      {"", 0, {"замок\t1\t1\t", "замок\t2\t3\t", "замка\t1\t1\t", "замка\t2\t4\t"}, {}},
      // The second reading as a whole: its stem stress was only the listed one carried on.
      {"за'мок\n", 1, {"замок\t2\t3\t", "замка\t2\t4\t"}, {"замок\t1\t1\t", "замка\t1\t1\t"}},
      // The first reading merged into the second: its listed spelling takes the second's
      // stress, the other forms keep their own records; one reading is left.
      {"# a comment\nзамо'к\r\n",
       1,
       {"замок\t1\t1\t", "замка\t2\t4\t", "замку\t2\t4\t"},
       {"замок\t2\t3\t", "замка\t1\t1\t", "замку\t1\t1\t"}},
      // A word's only reading stays.
      {"ко'т\n", 0, {"кот\t1\t1\t"}, {}},
  };
  for (const Case& c : cases) {
    StressedSpellings listed;
    ASSERT_TRUE(parseNonWordReadings(c.listed, listed, error)) << error;
    OpenDataBuilder builder(az, lexicon, frequency);
    builder.dropNonWordReadings(listed);
    expectWordList(builder, c.listed, c.kept, c.gone);
    EXPECT_EQ(builder.counts().nonWordReadings, c.dropped) << c.listed;
  }

  // A line that is not one lower-case word with one stress is refused by its number.
  for (const char* bad : {"замок\n", "за'мо'к\n", "З'амок\n", "за'мок ключ\n", "зам'ок\n"}) {
    StressedSpellings listed;
    EXPECT_FALSE(parseNonWordReadings(std::string("# list\n") + bad, listed, error)) << bad;
    EXPECT_EQ(error.rfind("line 2:", 0), 0u) << bad << error;
  }
}

// "жар" beside "жара́": the lexicon's records of "жара", "жару", "жаре" are the feminine's
// and fit the masculine's cells too. A reviewed line sets the cells of its lemma spelled
// so (narrowed by grammemes), makes a second reading or drops them; the feminine spelled
// alike and the cells not listed keep what the lexicon gave.
TEST(OpenDataBuilder, AppliesReviewedStressCorrections) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  AzTestFiles f;
  f.suffixes = azJsonArray({"", "а"_w, "у"_w, "е"_w, "ы"_w});
  f.tags = azJsonArray({"NOUN,inan,masc sing,nomn", "NOUN,inan,masc sing,gent",
                        "NOUN,inan,masc sing,datv", "NOUN,inan,masc sing,loc2",
                        "NOUN,inan,masc sing,loct", "NOUN,inan,femn sing,nomn",
                        "NOUN,inan,femn sing,gent"});
  f.paradigms = azParadigmArray({{{0, 1, 2, 2, 3}, {0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}},  // жар
                                 {{1, 4}, {5, 6}, {0, 0}}});                           // жара
  f.meta = azMeta();
  f.dawg = buildTestDawg({azKey("жар"_w, 0, 0), azKey("жара"_w, 0, 1), azKey("жару"_w, 0, 2),
                          azKey("жару"_w, 0, 3), azKey("жаре"_w, 0, 4), azKey("жара"_w, 1, 0),
                          azKey("жары"_w, 1, 1)});
  AzDictionary az;
  std::string error;
  ASSERT_TRUE(f.load(az, error)) << error;
  StressLexicon lexicon;
  lexicon.add("жар"_w, 1);
  for (const auto& w : {"жара"_w, "жару"_w, "жаре"_w, "жары"_w}) lexicon.add(w, 3);
  FrequencyProxy frequency;

  struct Case {
    const char* listed;
    std::size_t corrected, dropped, secondLemmas;
    std::vector<const char*> kept, gone;  // lines of the word list: word, vowel, letter
  } cases[] = {
      {"", 0, 0, 0, {"жара\t2\t3\t", "жару\t2\t3\t", "жаре\t2\t3\t"}, {"жара\t1\t1\t"}},
      // The genitive and, of the two cells spelled "жару", the dative only; the feminine's
      // "жара́" stays.
      {"# reviewed\nжар жа'ра\r\nжар   жа'ру\tdatv\n",
       2,
       0,
       0,
       {"жара\t1\t1\t", "жара\t2\t3\t", "жару\t1\t1\t", "жару\t2\t3\t", "жаре\t2\t3\t"},
       {}},
      // A second reading of one cell, and a cell dropped.
      {"жар жа'ру жару' loc2\nжар -жаре\n",
       1,
       1,
       1,
       {"жару\t1\t1\t", "жару\t2\t3\t"},
       {"жаре\t2\t3\t"}},
      // A grammeme no cell of the spelling has: nothing changes.
      {"жар жа'ра datv\n", 0, 0, 0, {"жара\t2\t3\t"}, {"жара\t1\t1\t"}},
  };
  for (const Case& c : cases) {
    StressCorrections corrections;
    ASSERT_TRUE(parseStressCorrections(c.listed, corrections, error)) << error;
    OpenDataBuilder builder(az, lexicon, frequency);
    builder.correctStresses(corrections);
    expectWordList(builder, c.listed, c.kept, c.gone);
    EXPECT_EQ(builder.counts().correctedCells, c.corrected) << c.listed;
    EXPECT_EQ(builder.counts().droppedCells, c.dropped) << c.listed;
    EXPECT_EQ(builder.counts().alternativeLemmas, c.secondLemmas) << c.listed;
  }

  // A line of another shape is refused by its number.
  for (const char* bad :
       {"жар\n", "жар жара\n", "жа'р жа'ра\n", "жар жа'ра жа'ра\n", "жар жа'ра жару'\n",
        "жар жа'ра sing,\n", "жар жа'ра sing gent\n", "жар -\n", "жар -жа'ра\n"}) {
    StressCorrections corrections;
    EXPECT_FALSE(parseStressCorrections(std::string("# list\n") + bad, corrections, error)) << bad;
    EXPECT_EQ(error.rfind("line 2:", 0), 0u) << bad << error;
  }
}
