// The rules of the grammar, each run alone over one lexeme whose decided forms the test
// gives: a form written with "'" after its stressed vowel is the lexicon's record, with "`"
// a pattern's; an unmarked form is open.
#include "databuild/StressRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "databuild/AzDictionary.h"
#include "databuild/AzTestFiles.h"
#include "platform/Encoding.h"

using namespace DataTools;

namespace {

// One form of the test lexeme: its marked text and the tag string that is stored for it in the
// test dictionary.
struct Form {
  // At most one mark counts. markedIndex stops at the first "'" or "`", and unmarked strips every
  // mark before the text is split into stem and ending.
  std::string text;  // UTF-8, marked
  // Equal tag strings share one entry in the tag list that apply builds. Two forms with the same
  // tag therefore get the same grammar.
  std::string tag;
};

// Input to apply. The stem must begin every form, the forms are listed in paradigm order, and the
// two lists set up the shared-spelling and lexicon-class state that some rules consult.
struct Lexeme {
  std::string stem;  // UTF-8
  // The position in this vector is the form index f used everywhere in apply. The returned words
  // come back in the same order.
  std::vector<Form> forms;
  // apply enters each of these in lexemesOfSpelling with a count of 2 and in lemmaOfSpelling with
  // an empty lemma. Spellings not listed are absent from both maps.
  std::vector<std::string> contested = {};  // spellings other lexemes share (UTF-8)
  // apply passes each of these to lexicon.addClass with class 0, the same value classOfTag gives
  // every tag of the test lexeme.
  std::vector<std::string> nouns = {};      // spellings the lexicon records as a noun's
};

// Strips both stress marks byte by byte. This is sound on UTF-8 because the ASCII bytes "'" and
// "`" never occur inside a multibyte Cyrillic sequence. For example, "рисова'ть" becomes
// "рисовать".
std::string unmarked(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '\'' && c != '`') out += c;
  return out;
}

// The letter index (Windows-1251) of the vowel marked, and whether it is a record.
int markedIndex(const std::string& text, bool& record) {
  // Windows-1251 encodes each Cyrillic letter, "ё" included, as one byte, so a byte position here
  // is a letter position.
  const std::string plain = Platform::utf8ToCp1251(text);
  // letters counts the bytes before the first mark. Because the loop returns at that mark, letters
  // always equals i when it is used.
  for (std::size_t i = 0, letters = 0; i < plain.size(); ++i) {
    if (plain[i] == '\'' || plain[i] == '`') {
      // The acute "'" marks a lexicon record and the grave "`" marks a pattern's stress. When
      // there is no mark, record is left as the caller set it.
      record = plain[i] == '\'';
      // The mark follows its vowel, so the vowel sits one letter back. For "ви'деть", в is letter
      // 0, и is letter 1, and the mark at byte 2 gives 2 − 1 = 1.
      return int(letters) - 1;
    }
    ++letters;
  }
  // -1 means the form has no decided stress. apply stores it as is, and marked then adds nothing
  // for it.
  return -1;
}

// Inverse of markedIndex. It puts "'" right after the letter at index and returns UTF-8, so every
// decided stress comes out acute whether it came from a record or a pattern.
std::string marked(const std::string& text1251, int index) {
  std::string out = text1251;
  // The insert position index + 1 must not exceed the text's length, or std::string::insert throws
  // std::out_of_range. With index 1 on "видеть" the mark lands at byte 2, giving "ви'деть".
  if (index >= 0) out.insert(std::size_t(index) + 1, "'");
  return Platform::cp1251ToUtf8(out);
}

// Runs the rule named on the lexeme and returns its forms, the stressed vowel marked "'".
std::vector<std::string> apply(const char* rule, const Lexeme& lexeme) {
  // The stem in Windows-1251. Each form's unmarked text must start with it, so the ending is
  // simply the bytes that follow it.
  const std::string stem = Platform::utf8ToCp1251(lexeme.stem);
  // These are deduplicated lists. The paradigm stores indices into them, in the same order the
  // JSON files list them.
  std::vector<std::string> endings, tags;
  AzTestParadigm paradigm;
  std::vector<std::string> keys;
  // Builds a single paradigm with one entry per form: an ending index, a tag index and prefix 0.
  for (std::size_t f = 0; f < lexeme.forms.size(); ++f) {
    // Marks are removed before splitting, so a mark never ends up inside an ending.
    const std::string text = Platform::utf8ToCp1251(unmarked(lexeme.forms[f].text));
    // EXPECT rather than ASSERT, so a form that does not start with the stem is reported by its
    // marked text and the loop goes on.
    EXPECT_EQ(text.compare(0, stem.size(), stem), 0) << lexeme.forms[f].text;
    // For example, stem "рис" and "рисовать" give "овать". A form equal to the stem, such as
    // "гол", gets the empty ending.
    const std::string ending = text.substr(stem.size());
    // Returns the position of item in list, appending it first when absent. For the lexeme
    // "синий", the two forms "си'нее" share one ending index but get two different tag indices.
    auto index = [](std::vector<std::string>& list, const std::string& item) {
      const auto it = std::find(list.begin(), list.end(), item);
      if (it != list.end()) return int(it - list.begin());
      list.push_back(item);
      return int(list.size()) - 1;
    };
    paradigm.suffix.push_back(index(endings, ending));
    paradigm.tag.push_back(index(tags, lexeme.forms[f].tag));
    // Every form uses prefix 0, that is, no prefix of its own.
    paradigm.prefix.push_back(0);
    // One key per form in form order, built from its unmarked Windows-1251 text and its index f.
    // The dawg below is built from exactly these keys.
    keys.push_back(azKey(text, 0, int(f)));
  }
  // The dictionary's files are assembled in memory from the lists above and then loaded.
  AzTestFiles files;
  files.suffixes = azJsonArray(endings);
  std::string tagList = "[";
  // Writes each tag as a quoted JSON string with no escaping. This works only because no tag used
  // in these tests contains a quote or a backslash. Two tags give ["a", "b"].
  for (std::size_t t = 0; t < tags.size(); ++t) tagList += (t ? ", \"" : "\"") + tags[t] + "\"";
  files.tags = tagList + "]";
  // Only one paradigm is passed, so the loaded dictionary is expected to hold exactly one lexeme,
  // lexeme 0 below.
  files.paradigms = azParadigmArray({paradigm});
  files.meta = azMeta();
  files.dawg = buildTestDawg(keys);
  AzDictionary az;
  std::string error;
  // A load failure is reported with the loader's error text, but the function goes on.
  EXPECT_TRUE(files.load(az, error)) << error;
  EXPECT_EQ(az.lexemes().size(), 1u);

  std::vector<FormGrammar> grammar;
  // grammar is indexed like az.tags(), parsed once per distinct tag.
  for (const std::string& tag : az.tags()) grammar.push_back(parseFormGrammar(tag));
  // Every tag gets class 0, the value used for the nouns list above.
  const std::vector<int> classOfTag(az.tags().size(), 0);
  StressLexicon lexicon;
  // For a contested spelling, a count of 2 and an empty lemma are what the rules see. Spellings
  // not listed are left out of both maps.
  std::unordered_map<std::string, int> lexemesOfSpelling;
  std::unordered_map<std::string, std::string> lemmaOfSpelling;
  for (const std::string& word : lexeme.contested) {
    lexemesOfSpelling[Platform::utf8ToCp1251(word)] = 2;
    lemmaOfSpelling[Platform::utf8ToCp1251(word)] = "";
  }
  // Records the listed spellings under class 0 in the lexicon, apart from any stress record.
  for (const std::string& word : lexeme.nouns) lexicon.addClass(Platform::utf8ToCp1251(word), 0);
  const std::size_t n = lexeme.forms.size();
  // One row for the single lexeme, with -1 meaning no stress. alt is copied while stress still
  // holds only -1s, so alt starts with no stress in every form.
  std::vector<std::vector<int>> stress(1, std::vector<int>(n, -1)), alt = stress;
  // Each source starts default-constructed. Only forms that carry a mark are given lexicon or
  // pattern below.
  std::vector<std::vector<StressSource>> source(1, std::vector<StressSource>(n));
  for (std::size_t f = 0; f < n; ++f) {
    bool record = false;
    // record is reset for each form, so an unmarked form never inherits the previous form's kind
    // of mark.
    stress[0][f] = markedIndex(lexeme.forms[f].text, record);
    // An unmarked form keeps -1 and its default source, and it is not added to the lexicon.
    if (stress[0][f] < 0) continue;
    source[0][f] = record ? StressSource::lexicon : StressSource::pattern;
    // Only acute forms enter the lexicon, keyed by their unmarked spelling. A spelling both
    // recorded and listed in contested is thus a record that other lexemes also share.
    if (record) lexicon.add(Platform::utf8ToCp1251(unmarked(lexeme.forms[f].text)), stress[0][f]);
  }
  // The one lexeme is flagged as having evidence.
  const std::vector<bool> withEvidence(1, true);
  // Gathers the dictionary, lexicon, grammar, maps and the stress, source and alt tables for the
  // rules. The result is read back from stress after the rule runs.
  StressRuleContext context{
      az,           lexicon, grammar, classOfTag, lexemesOfSpelling, lemmaOfSpelling,
      withEvidence, stress,  source,  alt};
  bool found = false;
  // Searches the whole rule list. Every rule whose name matches exactly is run, in list order.
  for (const auto& r : stressRules()) {
    if (std::string(r->name()) != rule) continue;
    found = true;
    // A rule that looks first gets a look over its own LexemeForms before apply. The separate
    // object for apply is built only after that look has finished.
    if (r->looksFirst()) r->look(LexemeForms(context, 0));
    LexemeForms forms(context, 0);
    r->apply(forms);
  }
  // An unknown rule name fails here, and the forms come back with their input stresses.
  EXPECT_TRUE(found) << "no rule " << rule;
  std::vector<std::string> out;
  for (std::size_t f = 0; f < n; ++f)
    out.push_back(marked(az.formText(az.lexemes()[0], f), stress[0][f]));
  return out;
}

using Words = std::vector<std::string>;

// Tag for an imperfective transitive infinitive, used as the first form of many verb lexemes.
const char* const kInfinitive = "INFN,impf,tran";
// The perfective counterpart of the infinitive tag above.
const char* const kPerfective = "INFN,perf,tran";

// Checks that single grammemes in a tag string reach their fields. "gen2" reads as case 'g', and
// "Ms-f" leaves the gender at 0. The participle's grammemes keep only the part after the space,
// and a passive and an active participle with the same grammemes get different declensions.
TEST(StressRules, GrammarFieldsAreParsedFromTheTag) {
  const FormGrammar noun = parseFormGrammar("NOUN,anim,masc,Name sing,gen2");
  EXPECT_TRUE(noun.is(PartOfSpeech::noun));
  EXPECT_EQ(noun.number, 1);
  EXPECT_EQ(noun.kase, 'g');
  EXPECT_EQ(noun.gender, 'm');
  EXPECT_EQ(noun.lexemeGender, 'm');
  EXPECT_TRUE(noun.nameOrAbbreviation);
  EXPECT_EQ(parseFormGrammar("NOUN,anim,Ms-f sing,nomn").gender, 0);
  const FormGrammar participle = parseFormGrammar("PRTF,perf,tran,past,pssv femn,sing,ablt");
  EXPECT_TRUE(participle.passive);
  EXPECT_EQ(participle.tense, 'p');
  EXPECT_TRUE(participle.perfective);
  EXPECT_EQ(participle.grammemes, "femn,sing,ablt");
  EXPECT_NE(participle.declension,
            parseFormGrammar("PRTF,perf,tran,past,actv femn,sing,ablt").declension);
  const FormGrammar imperative = parseFormGrammar("VERB,perf,tran plur,impr,incl");
  EXPECT_TRUE(imperative.imperative && imperative.inclusive);
  EXPECT_TRUE(parseFormGrammar("COMP,Qual Cmp2").secondComparative);
  EXPECT_TRUE(parseFormGrammar("ADJF,Supr,Qual masc,sing,nomn").superlative);
  EXPECT_TRUE(parseFormGrammar("COMP,Qual V-ej").qualitative);
}

// Expects the participle's stressed vowel to come from the person that shares its spelling. An
// unmarked participle gets "'" and the infinitive's record is kept.
TEST(StressRules, ActivePresentParticipleFollowsThePersonOfItsConjugation) {
  // "-ющий" as the third person plural; "-ящий" as the first person singular.
  EXPECT_EQ(
      apply("active present participle", {"рис",
                                          {{"рисова'ть", kInfinitive},
                                           {"рису'ют", "VERB,impf,tran plur,3per,pres,indc"},
                                           {"рисующий", "PRTF,impf,tran,pres,actv masc,sing,nomn"},
                                           {"рисующимися", "PRTF,impf,tran,pres,actv plur,ablt"}}}),
      (Words{"рисова'ть", "рису'ют", "рису'ющий", "рису'ющимися"}));
  // Here "любящий" follows the first person singular "люблю'" and not the third person plural
  // "лю'бят", so it is stressed on its suffix, "любя'щий".
  EXPECT_EQ(apply("active present participle",
                  {"л",
                   {{"люби'ть", kInfinitive},
                    {"люблю'", "VERB,impf,tran sing,1per,pres,indc"},
                    {"лю'бят", "VERB,impf,tran plur,3per,pres,indc"},
                    {"любящий", "PRTF,impf,tran,pres,actv masc,sing,nomn"}}}),
            (Words{"люби'ть", "люблю'", "лю'бят", "любя'щий"}));
  // A base spelled as another verb's form says nothing ("признаю́т", "призна́ют").
  EXPECT_EQ(apply("active present participle",
                  {"призна",
                   {{"признава'ть", kInfinitive},
                    {"призна'ют", "VERB,impf,tran plur,3per,pres,indc"},
                    {"признающий", "PRTF,impf,tran,pres,actv masc,sing,nomn"}},
                   {"признают"}}),
            (Words{"признава'ть", "призна'ют", "признающий"}));
}

// Expects the infinitive's vowel to override both a pattern's stress on the participle and the
// masculine past's vowel. It also spreads to both verbal adverbs, including the "V-sh" variant.
TEST(StressRules, ActivePastParticipleAndVerbalAdverbKeepTheInfinitivesVowel) {
  // Not the masculine past's (про́дал), nor a pattern's.
  EXPECT_EQ(apply("active past participle and verbal adverb",
                  {"про",
                   {{"прода'ть", kPerfective},
                    {"про'дал", "VERB,perf,tran masc,sing,past,indc"},
                    {"про`давший", "PRTF,perf,tran,past,actv masc,sing,nomn"},
                    {"продав", "GRND,perf,tran past"},
                    {"продавши", "GRND,perf,tran past,V-sh"}}}),
            (Words{"прода'ть", "про'дал", "прода'вший", "прода'в", "прода'вши"}));
  // Without an infinitive's stress, the masculine past's.
  EXPECT_EQ(apply("active past participle and verbal adverb",
                  {"ход",
                   {{"ходить", kInfinitive},
                    {"ходи'л", "VERB,impf,intr masc,sing,past,indc"},
                    {"ходивший", "PRTF,impf,intr,past,actv masc,sing,nomn"}}}),
            (Words{"ходить", "ходи'л", "ходи'вший"}));
  // A stem ending in a consonant, with no "-в-", takes the masculine past's vowel, "помо'г", as
  // shown by "помо'гший".
  EXPECT_EQ(apply("active past participle after a consonant",
                  {"помо",
                   {{"помо'чь", kPerfective},
                    {"помо'г", "VERB,perf,intr masc,sing,past,indc"},
                    {"помогший", "PRTF,perf,intr,past,actv masc,sing,nomn"}}}),
            (Words{"помо'чь", "помо'г", "помо'гший"}));
}

// Expects the passive present participle, full or short, to take its vowel from the first person
// plural whenever that person is stressed on its stem.
TEST(StressRules, PassivePresentParticipleFollowsTheFirstPersonPlural) {
  EXPECT_EQ(
      apply("passive present participle", {"ви",
                                           {{"ви'деть", kInfinitive},
                                            {"ви'дим", "VERB,impf,tran plur,1per,pres,indc"},
                                            {"видимый", "PRTF,impf,tran,pres,pssv masc,sing,nomn"},
                                            {"видимы", "PRTS,impf,tran,pres,pssv plur"}}}),
      (Words{"ви'деть", "ви'дим", "ви'димый", "ви'димы"}));
  // A verb stressed on the infinitive's ending moves it onto the suffix (лю́бим: люби́мый).
  EXPECT_EQ(
      apply("passive present participle", {"люб",
                                           {{"люби'ть", kInfinitive},
                                            {"лю'бим", "VERB,impf,tran plur,1per,pres,indc"},
                                            {"любимый", "PRTF,impf,tran,pres,pssv masc,sing,nomn"},
                                            {"любима", "PRTS,impf,tran,pres,pssv femn,sing"}}}),
      (Words{"люби'ть", "лю'бим", "люби'мый", "люби'ма"}));
}

// Tag strings shared by the cases below, one full form and short forms of three genders.
TEST(StressRules, PassivePastParticipleShiftsTheInfinitivesStress) {
  const char* full = "PRTF,perf,tran,past,pssv masc,sing,nomn";
  const char* femn = "PRTF,perf,tran,past,pssv femn,sing,nomn";
  const char* shortMasc = "PRTS,perf,tran,past,pssv masc,sing";
  const char* shortFemn = "PRTS,perf,tran,past,pssv femn,sing";
  const char* shortNeut = "PRTS,perf,tran,past,pssv neut,sing";
  // One vowel back: чита́ть, чи́танный, all the short forms on that vowel.
  EXPECT_EQ(apply("passive past participle", {"чит",
                                              {{"чита'ть", kInfinitive},
                                               {"читанный", full},
                                               {"читан", shortMasc},
                                               {"читана", shortFemn}}}),
            (Words{"чита'ть", "чи'танный", "чи'тан", "чи'тана"}));
  // A root that retracts onto the prefix; the short feminine on its ending; another word's
  // record of a spelling (занята́я of "занятой") gives way to the infinitive's own.
  EXPECT_EQ(apply("passive past participle", {"за",
                                              {{"заня'ть", kPerfective},
                                               {"занятый", full},
                                               {"занята'я", femn},
                                               {"занят", shortMasc},
                                               {"занята", shortFemn},
                                               {"занято", shortNeut}},
                                              {"занятая"}}),
            (Words{"заня'ть", "за'нятый", "за'нятая", "за'нят", "занята'", "за'нято"}));
  // A prefix of two syllables takes the stress on its first vowel, "пе'реданный".
  EXPECT_EQ(apply("passive past participle",
                  {"пере", {{"переда'ть", kPerfective}, {"переданный", full}}}),
            (Words{"переда'ть", "пе'реданный"}));
  // "-тый" of a root that does not retract keeps the infinitive's vowel.
  EXPECT_EQ(
      apply("passive past participle", {"пож", {{"пожа'ть", kPerfective}, {"пожатый", full}}}),
      (Words{"пожа'ть", "пожа'тый"}));
  // "-ить" on the ending in every person: "-е́нн-", and the short forms' endings.
  EXPECT_EQ(apply("passive past participle", {"реш",
                                              {{"реши'ть", kPerfective},
                                               {"решу'", "VERB,perf,tran sing,1per,futr,indc"},
                                               {"реши'шь", "VERB,perf,tran sing,2per,futr,indc"},
                                               {"решенный", full},
                                               {"решена", shortFemn},
                                               {"решено", shortNeut}}}),
            (Words{"реши'ть", "решу'", "реши'шь", "реше'нный", "решена'", "решено'"}));
  // A stem-stressed "-ить" keeps its vowel across the consonant's change.
  EXPECT_EQ(apply("passive past participle", {"ста",
                                              {{"ста'вить", kPerfective},
                                               {"ста'вит", "VERB,perf,tran sing,3per,futr,indc"},
                                               {"ставленный", full}}}),
            (Words{"ста'вить", "ста'вит", "ста'вленный"}));
}

// Expects every imperative form to follow the first person singular. An ending-stressed first
// person puts the imperatives on their ending, even when a form like "-те" follows.
TEST(StressRules, ImperativeFollowsTheFirstPersonSingular) {
  EXPECT_EQ(apply("imperative", {"ш",
                                 {{"шепта'ть", kInfinitive},
                                  {"шепчу'", "VERB,impf,tran sing,1per,pres,indc"},
                                  {"шепчи", "VERB,impf,tran sing,impr,excl"},
                                  {"шепчите", "VERB,impf,tran plur,impr,excl"}}}),
            (Words{"шепта'ть", "шепчу'", "шепчи'", "шепчи'те"}));
  // A stem-stressed first person, "ви'жу", keeps the stem stress even in imperatives that have no
  // ending vowel.
  EXPECT_EQ(apply("imperative", {"ви",
                                 {{"ви'деть", kInfinitive},
                                  {"ви'жу", "VERB,impf,tran sing,1per,pres,indc"},
                                  {"видь", "VERB,impf,tran sing,impr,excl"},
                                  {"видьте", "VERB,impf,tran plur,impr,excl"}}}),
            (Words{"ви'деть", "ви'жу", "ви'дь", "ви'дьте"}));
  // The inclusive imperative is spelled as the first person plural.
  EXPECT_EQ(apply("imperative", {"бро",
                                 {{"бро'сить", kPerfective},
                                  {"бро'шу", "VERB,perf,tran sing,1per,futr,indc"},
                                  {"бро'сим", "VERB,perf,tran plur,1per,futr,indc"},
                                  {"бросимте", "VERB,perf,tran plur,impr,incl"}}}),
            (Words{"бро'сить", "бро'шу", "бро'сим", "бро'симте"}));
}

// Each rule is run on its own, so each expectation shows only what that one rule decides.
TEST(StressRules, SuperlativeFollowsTheComparativeAndASoftComparativeItsEnding) {
  // The comparative and the neuter share the spelling "синее", so one ending index serves two
  // tags. Only the comparative is moved.
  const Lexeme synij{"син",
                     {{"си'ний", "ADJF,Qual masc,sing,nomn"},
                      {"си'нее", "ADJF,Qual neut,sing,nomn"},
                      {"си'нее", "COMP,Qual"},
                      {"синейший", "ADJF,Supr,Qual masc,sing,nomn"}}};
  // Only the comparative moves, onto its ending. The superlative stays open under this rule.
  EXPECT_EQ(apply("comparative of a soft adjective", synij),
            (Words{"си'ний", "си'нее", "сине'е", "синейший"}));
  // Only the superlative's spelling is checked, stressed on "-а́йш-".
  EXPECT_EQ(apply("superlative in -ajshij", {"жар",
                                             {{"жа'ркий", "ADJF,Qual masc,sing,nomn"},
                                              {"жарчайший", "ADJF,Supr,Qual masc,sing,nomn"}}})[1],
            "жарча'йший");
  // A comparative recorded on its stem gives the superlative that same stem vowel.
  EXPECT_EQ(apply("superlative", {"красив",
                                  {{"краси'вый", "ADJF,Qual masc,sing,nomn"},
                                   {"краси'вее", "COMP,Qual"},
                                   {"красивейшего", "ADJF,Supr,Qual masc,sing,gent"}}}),
            (Words{"краси'вый", "краси'вее", "краси'вейшего"}));
  // A comparative recorded on its suffix outweighs the lexicon's own wrong record of a
  // superlative's cell, one stressed by a pattern a pattern's stem stress; one recorded on
  // its stem leaves such a record alone.
  EXPECT_EQ(apply("superlative", {"грустн",
                                  {{"гру'стный", "ADJF,Qual masc,sing,nomn"},
                                   {"грустне'е", "COMP,Qual"},
                                   {"гру'стнейший", "ADJF,Supr,Qual masc,sing,nomn"},
                                   {"грустнейшего", "ADJF,Supr,Qual masc,sing,gent"}}}),
            (Words{"гру'стный", "грустне'е", "грустне'йший", "грустне'йшего"}));
  // A pattern's comparative still counts as evidence. It is recorded on its suffix, so a pattern's
  // stem stress on the superlative is replaced, and both come out acute.
  EXPECT_EQ(apply("superlative", {"ясн",
                                  {{"я'сный", "ADJF,Qual masc,sing,nomn"},
                                   {"ясне`е", "COMP,Qual"},
                                   {"я`снейший", "ADJF,Supr,Qual masc,sing,nomn"}}}),
            (Words{"я'сный", "ясне'е", "ясне'йший"}));
  // With no positive form at all, the superlative's own record stays.
  EXPECT_EQ(apply("superlative", {"красив",
                                  {{"краси'вее", "COMP,Qual"},
                                   {"красиве'йший", "ADJF,Supr,Qual masc,sing,nomn"}}}),
            (Words{"краси'вее", "красиве'йший"}));
}

// The short feminine moves to its ending only when another lexeme shares its spelling and the
// lexicon also holds that spelling as class 0. Each variant below removes one of these conditions.
TEST(StressRules, AShortFeminineOfOneSyllableTakesItsEndingOverAnotherWordsRecord) {
  // The spelling "гола" is both contested and entered under class 0.
  const Lexeme golyj{"гол",
                     {{"го'лый", "ADJF,Qual masc,sing,nomn"},
                      {"гол", "ADJS,Qual masc,sing"},
                      {"го'ла", "ADJS,Qual femn,sing"}},
                     {"гола"},
                     {"гола"}};
  // Expects the one-syllable short feminine to move from its stem record onto its ending.
  EXPECT_EQ(apply("short feminine of one syllable", golyj), (Words{"го'лый", "гол", "гола'"}));
  Lexeme own = golyj;
  // With only the class entry left, the record "го'ла" is kept.
  own.contested.clear();  // its own record stands
  EXPECT_EQ(apply("short feminine of one syllable", own), (Words{"го'лый", "гол", "го'ла"}));
  // Contested but with no class entry, so the record "кры'та" is kept.
  const Lexeme krytyj{"кры",
                      {{"кры'тый", "ADJF,Qual masc,sing,nomn"},
                       {"крыт", "ADJS,Qual masc,sing"},
                       {"кры'та", "ADJS,Qual femn,sing"}},
                      {"крыта"}};
  EXPECT_EQ(apply("short feminine of one syllable", krytyj), (Words{"кры'тый", "крыт", "кры'та"}));
}

// Tag strings for the past forms. The masculine form is the reference the rule reads.
TEST(StressRules, PastFollowsItsMasculineOrMovesAsAMobilePast) {
  const char* femn = "VERB,impf,intr femn,sing,past,indc";
  const char* neut = "VERB,impf,intr neut,sing,past,indc";
  const char* masc = "VERB,impf,intr masc,sing,past,indc";
  // A stem-stressed masculine with more than one syllable gives every past form its stem.
  EXPECT_EQ(
      apply("past beside its masculine",
            {"вид",
             {{"ви'деть", kInfinitive}, {"ви'дел", masc}, {"видела", femn}, {"видело", neut}}}),
      (Words{"ви'деть", "ви'дел", "ви'дела", "ви'дело"}));
  // A one-syllable masculine lets the feminine move to its ending, while the neuter stays on the
  // stem.
  EXPECT_EQ(apply("past beside its masculine",
                  {"б", {{"бы'ть", kInfinitive}, {"бы'л", masc}, {"была", femn}, {"было", neut}}}),
            (Words{"бы'ть", "бы'л", "была'", "бы'ло"}));
  // A prefix-stressed masculine gives the same split: feminine on the ending, neuter on the
  // prefix.
  EXPECT_EQ(
      apply("past beside its masculine",
            {"при",
             {{"приня'ть", kPerfective}, {"при'нял", masc}, {"приняла", femn}, {"приняло", neut}}}),
      (Words{"приня'ть", "при'нял", "приняла'", "при'няло"}));
  // A masculine on its "ё" moves the others onto their endings.
  EXPECT_EQ(
      apply("past beside its masculine",
            {"н", {{"нести'", kInfinitive}, {"нё'с", masc}, {"несла", femn}, {"несло", neut}}}),
      (Words{"нести'", "нё'с", "несла'", "несло'"}));
  // The noun's record "шептала́" is no evidence for the verb: its own masculine decides, and
  // the verb's own record stands.
  const Lexeme sheptat{
      "шепта",
      {{"шепта'ть", kInfinitive}, {"шепта'л", masc}, {"шептала'", femn}, {"шепта'ло", neut}},
      {"шептала"},
      {"шептала"}};
  // The feminine's record is contested and held under class 0, so it gives way to the masculine's
  // stem vowel.
  EXPECT_EQ(apply("past beside its masculine", sheptat),
            (Words{"шепта'ть", "шепта'л", "шепта'ла", "шепта'ло"}));
  Lexeme mobile = sheptat;
  // Once it is uncontested, the feminine's own ending record is kept.
  mobile.contested.clear();
  EXPECT_EQ(apply("past beside its masculine", mobile),
            (Words{"шепта'ть", "шепта'л", "шептала'", "шепта'ло"}));
}

// Expects an ending-stressed nominative plural, even one set by a pattern, to put every plural
// case on its ending while the singular keeps its stem.
TEST(StressRules, APluralOnItsEndingStressesEveryPluralEnding) {
  // The case grammeme is appended after the trailing comma, giving for example "NOUN,inan,masc
  // plur,gent".
  const char* plur = "NOUN,inan,masc plur,";
  // The surname's record "ко́локолов" gives way; "ко́локола" (singular) keeps its stem. The
  // nominative plural may come from a pattern.
  const Lexeme kolokol{"колокол",
                       {{"ко'локол", "NOUN,inan,masc sing,nomn"},
                        {"ко'локола", "NOUN,inan,masc sing,gent"},
                        {"колокола`", std::string(plur) + "nomn"},
                        {"ко'локолов", std::string(plur) + "gent"},
                        {"колокола`ми", std::string(plur) + "ablt"},
                        {"колоколах", std::string(plur) + "loct"}},
                       {"колоколов"}};
  // The genitive plural moves from the contested stem record "ко'локолов" to its ending. A
  // pattern's stress becomes acute.
  const Words expected{"ко'локол",   "ко'локола",   "колокола'",
                       "колоколо'в", "колокола'ми", "колокола'х"};
  // The genitive plural, "колоколов", is listed as contested, so its record gives way.
  EXPECT_EQ(apply("plural on the ending", kolokol), expected);
  // Uncontested but recorded only as a word of another class (a name), it gives way too;
  // the form's own record as a noun stands; a nominative on its stem says nothing.
  Lexeme name = kolokol;
  // No longer contested, and with no class 0 entry for "колоколов", the record still gives way and
  // the result is the same.
  name.contested.clear();
  EXPECT_EQ(apply("plural on the ending", name), expected);
  Lexeme own = name;
  // A class 0 entry for the spelling makes its stem record stand.
  own.nouns = {"колоколов"};
  // Only the genitive plural is checked.
  EXPECT_EQ(apply("plural on the ending", own)[3], "ко'локолов");
  // Beside a second nominative plural (про́воды) the oblique plural may be either's.
  EXPECT_EQ(apply("plural on the ending", {"провод",
                                           {{"про'вод", "NOUN,inan,masc sing,nomn"},
                                            {"провода'", std::string(plur) + "nomn"},
                                            {"про'воды", std::string(plur) + "nomn"},
                                            {"про`водам", std::string(plur) + "datv"}}}),
            (Words{"про'вод", "провода'", "про'воды", "про'водам"}));
  // A stem-stressed nominative plural leaves the oblique plural open.
  EXPECT_EQ(apply("plural on the ending", {"гор",
                                           {{"гора'", "NOUN,inan,femn sing,nomn"},
                                            {"го'ры", "NOUN,inan,femn plur,nomn"},
                                            {"горам", "NOUN,inan,femn plur,datv"}}}),
            (Words{"гора'", "го'ры", "горам"}));
}

// Expects a participle whose own masculine is recorded on the stem to carry that vowel into
// declined forms, replacing contested ending records.
TEST(StressRules, AParticiplesDeclensionKeepsItsOwnRecordsVowel) {
  // Both the feminine and the genitive are records shared with another lexeme.
  const Lexeme zanyat{"заня",
                      {{"заня'ть", kPerfective},
                       {"за'нятый", "PRTF,perf,tran,past,pssv masc,sing,nomn"},
                       {"занята'я", "PRTF,perf,tran,past,pssv femn,sing,nomn"},
                       {"занято'го", "PRTF,perf,tran,past,pssv masc,sing,gent"}},
                      {"занятая", "занятого"}};
  // The masculine's stem vowel replaces both contested ending records.
  EXPECT_EQ(apply("one stress through a declension, against other words' records", zanyat),
            (Words{"заня'ть", "за'нятый", "за'нятая", "за'нятого"}));
  // Without a record of its own nothing is moved.
  Lexeme both = zanyat;
  // When the masculine is contested as well, no own record remains, and every form keeps its input
  // stress.
  both.contested.push_back("занятый");
  EXPECT_EQ(apply("one stress through a declension, against other words' records", both),
            (Words{"заня'ть", "за'нятый", "занята'я", "занято'го"}));
}

// Expects present or future persons without their own record to follow the recorded ones. A
// pattern's stress that disagrees with two stem records is overwritten.
TEST(StressRules, PresentPersonsFollowEachOtherAndTheirOwnRecords) {
  // при́мешь, при́мут recorded: the pattern's приме́м gives way.
  EXPECT_EQ(apply("present persons", {"при",
                                      {{"приня'ть", kPerfective},
                                       {"при'мешь", "VERB,perf,tran sing,2per,futr,indc"},
                                       {"при'мут", "VERB,perf,tran plur,3per,futr,indc"},
                                       {"приме`м", "VERB,perf,tran plur,1per,futr,indc"},
                                       {"примете", "VERB,perf,tran plur,2per,futr,indc"}}}),
            (Words{"приня'ть", "при'мешь", "при'мут", "при'мем", "при'мете"}));
  // Persons on the ending: the first singular too.
  EXPECT_EQ(apply("present persons", {"ле",
                                      {{"лете'ть", kInfinitive},
                                       {"лети'шь", "VERB,impf,intr sing,2per,pres,indc"},
                                       {"летя'т", "VERB,impf,intr plur,3per,pres,indc"},
                                       {"лечу", "VERB,impf,intr sing,1per,pres,indc"},
                                       {"летим", "VERB,impf,intr plur,1per,pres,indc"},
                                       {"летите", "VERB,impf,intr plur,2per,pres,indc"}}}),
            (Words{"лете'ть", "лети'шь", "летя'т", "лечу'", "лети'м", "лети'те"}));
}

// Each call runs one rule, so the expectations separate the fixed-stem rule, the oblique-case rule
// and the variant-form rule.
TEST(StressRules, NounsOfAFixedStemAndVariantForms) {
  // The singular tag without its case. The case is appended per form.
  const char* tag = "NOUN,inan,masc sing,";
  // When singular and plural nominatives both have an ending vowel and are stem-stressed, every
  // open case takes the same stem vowel.
  EXPECT_EQ(apply("noun of a fixed stem stress", {"алкогол",
                                                  {{"алкого'ль", "NOUN,inan,masc sing,nomn"},
                                                   {"алкого'ля", "NOUN,inan,masc sing,gent"},
                                                   {"алкого'лю", "NOUN,inan,masc sing,datv"},
                                                   {"алкоголем", "NOUN,inan,masc sing,ablt"},
                                                   {"алкого'ли", "NOUN,inan,masc plur,nomn"},
                                                   {"алкого'лей", "NOUN,inan,masc plur,gent"},
                                                   {"алкоголям", "NOUN,inan,masc plur,datv"}}}),
            (Words{"алкого'ль", "алкого'ля", "алкого'лю", "алкого'лем", "алкого'ли", "алкого'лей",
                   "алкого'лям"}));
  // A nominative without an ending vowel says nothing (бо́б: боба́), nor does one number of
  // the other.
  EXPECT_EQ(apply("noun of a fixed stem stress", {"боб",
                                                  {{"бо'б", std::string(tag) + "nomn"},
                                                   {"бо'бу", std::string(tag) + "datv"},
                                                   {"боба", std::string(tag) + "gent"},
                                                   {"бобам", "NOUN,inan,masc plur,datv"}}}),
            (Words{"бо'б", "бо'бу", "боба", "бобам"}));
  // The oblique singular as the genitive; the oblique plural as each other.
  EXPECT_EQ(apply("oblique cases of a noun", {"бород",
                                              {{"борода'", "NOUN,inan,femn sing,nomn"},
                                               {"бороды'", "NOUN,inan,femn sing,gent"},
                                               {"бороде", "NOUN,inan,femn sing,datv"},
                                               {"бородой", "NOUN,inan,femn sing,ablt"},
                                               {"борода'ми", "NOUN,inan,femn plur,ablt"},
                                               {"бородам", "NOUN,inan,femn plur,datv"}}}),
            (Words{"борода'", "бороды'", "бороде'", "бородо'й", "борода'ми", "борода'м"}));
  // Not from a spelling another lexeme shares (сокола́ of the tool beside со́кола, the bird).
  EXPECT_EQ(apply("oblique cases of a noun", {"сокол",
                                              {{"со'кол", "NOUN,anim,masc sing,nomn"},
                                               {"сокола'", "NOUN,anim,masc sing,gent"},
                                               {"соколом", "NOUN,anim,masc sing,ablt"}},
                                              {"сокола"}}),
            (Words{"со'кол", "сокола'", "соколом"}));
  // A shared spelling recorded on the dictionary form's side is taken (жены́ of the name Жена too).
  EXPECT_EQ(apply("oblique cases of a noun", {"жен",
                                              {{"жена'", "NOUN,anim,femn sing,nomn"},
                                               {"жены'", "NOUN,anim,femn sing,gent"},
                                               {"жене", "NOUN,anim,femn sing,datv"}},
                                              {"жена", "жены"},
                                              {"жена", "жены"}}),
            (Words{"жена'", "жены'", "жене'"}));
  // A "V-oy" variant takes its main form's stress, "ве'дьмою" from "ве'дьмой".
  EXPECT_EQ(apply("variant forms", {"ведьм",
                                    {{"ве'дьма", "NOUN,anim,femn sing,nomn"},
                                     {"ве'дьмой", "NOUN,anim,femn sing,ablt"},
                                     {"ведьмою", "NOUN,anim,femn sing,ablt,V-oy"}}}),
            (Words{"ве'дьма", "ве'дьмой", "ве'дьмою"}));
  // Of the same declension: a superlative's variant is not the positive's (глубоча́йшею).
  EXPECT_EQ(apply("variant forms", {"глуб",
                                    {{"глубо'кой", "ADJF,Qual femn,sing,ablt"},
                                     {"глубоча'йшей", "ADJF,Supr,Qual femn,sing,ablt"},
                                     {"глубочайшею", "ADJF,Supr,Qual femn,sing,ablt,V-ey"}}}),
            (Words{"глубо'кой", "глубоча'йшей", "глубоча'йшею"}));
}

}  // namespace

// Expects stem stress for the participle of a verb whose present moves, from first person on the
// ending to second person on the stem. This overrides patterns in "-ённый", though a written "ё"
// is kept.
TEST(StressRules, AMobilePresentsPassivePastParticipleKeepsTheStemsStress) {
  const char* full = "PRTF,impf,tran,past,pssv masc,sing,nomn";
  const char* shortMasc = "PRTS,impf,tran,past,pssv masc,sing";
  const char* shortFemn = "PRTS,impf,tran,past,pssv femn,sing";
  const char* first = "VERB,impf,tran sing,1per,pres,indc";
  // Tag of the second person singular, the stem-stressed member that the rule compares with the
  // first person.
  const char* second = "VERB,impf,tran sing,2per,pres,indc";
  // курю́, ку́ришь: ку́ренный and its short forms on the stem, over a pattern learnt from
  // participles in "-ённый".
  EXPECT_EQ(apply("passive past participle", {"кур",
                                              {{"кури'ть", kInfinitive},
                                               {"курю'", first},
                                               {"ку'ришь", second},
                                               {"куренны`й", full},
                                               {"курен", shortMasc},
                                               {"курена`", shortFemn}}}),
            (Words{"кури'ть", "курю'", "ку'ришь", "ку'ренный", "ку'рен", "ку'рена"}));
  // With no mark on the participle at all, the stem vowel of "смо'тришь" is applied to both forms.
  EXPECT_EQ(apply("passive past participle", {"смотр",
                                              {{"смотре'ть", kInfinitive},
                                               {"смотрю'", first},
                                               {"смо'тришь", second},
                                               {"смотренный", full},
                                               {"смотрена", shortFemn}}}),
            (Words{"смотре'ть", "смотрю'", "смо'тришь", "смо'тренный", "смо'трена"}));
  // One that writes "ё" keeps it, and its short forms their endings.
  EXPECT_EQ(apply("passive past participle", {"дел",
                                              {{"дели'ть", kInfinitive},
                                               {"делю'", first},
                                               {"де'лишь", second},
                                               {"делё`нный", full},
                                               {"делена", shortFemn}}}),
            (Words{"дели'ть", "делю'", "де'лишь", "делё'нный", "делена'"}));
  // A mobile root alone keeps its stem in the short neuter and plural, but "дать".
  const char* shortNeut = "PRTS,perf,tran,past,pssv neut,sing";
  // Tag of the short plural, which is checked together with the short neuter below.
  const char* shortPlur = "PRTS,perf,tran,past,pssv plur";
  // For a mobile root, only the short feminine takes the ending. The neuter and plural stay on the
  // stem.
  EXPECT_EQ(apply("passive past participle", {"зва",
                                              {{"зва'ть", kInfinitive},
                                               {"званный", full},
                                               {"звана", shortFemn},
                                               {"звано", shortNeut},
                                               {"званы", shortPlur}}}),
            (Words{"зва'ть", "зва'нный", "звана'", "зва'но", "зва'ны"}));
  // For "дать", the neuter and plural go to their endings, and the pattern's "да`но" is
  // overwritten.
  EXPECT_EQ(
      apply(
          "passive past participle",
          {"да",
           {{"да'ть", kPerfective}, {"данный", full}, {"да`но", shortNeut}, {"даны", shortPlur}}}),
      (Words{"да'ть", "да'нный", "дано'", "даны'"}));
}

// Expects the short forms to take the full participle's stress, even though it is only a pattern.
// A contested record of the same spelling as the first person gives way.
TEST(StressRules, ShortPassivePresentParticiplesKeepTheFullOnesStress) {
  // The first person's record "лю́бим" is no evidence for the short participle.
  EXPECT_EQ(apply("short passive present participle as the full one",
                  {"люб",
                   {{"люби'ть", kInfinitive},
                    {"люби`мый", "PRTF,impf,tran,pres,pssv masc,sing,nomn"},
                    {"лю'бим", "PRTS,impf,pres,pssv masc,sing"},
                    {"любимо", "PRTS,impf,pres,pssv neut,sing"},
                    {"любимы", "PRTS,impf,pres,pssv plur"}},
                   {"любим"}}),
            (Words{"люби'ть", "люби'мый", "люби'м", "люби'мо", "люби'мы"}));
}

// The same lexeme is run under two rules, and each touches only its own forms.
TEST(StressRules, ComparativesInEAndEjFollowTheirStemAndTwin) {
  // (The "по" forms are stressed as their bases when the dictionary is built.)
  const Lexeme staryj{"стар",
                      {{"ста'рый", "ADJF,Qual masc,sing,nomn"},
                       {"старе'е", "COMP,Qual"},
                       {"старей", "COMP,Qual V-ej,Infr"},
                       {"старше", "COMP,Qual"}}};
  // Only the comparative in "-е" after a consonant is moved, to the stem vowel of the positive.
  EXPECT_EQ(apply("comparative in -e after a consonant", staryj),
            (Words{"ста'рый", "старе'е", "старей", "ста'рше"}));
  // The "V-ej" variant takes the vowel of the "-ее" comparative. The "-е" comparative stays open.
  EXPECT_EQ(apply("comparative in -ej as in -ee", staryj),
            (Words{"ста'рый", "старе'е", "старе'й", "старше"}));
  // The spoken "-е́й" beside a comparative in "-е".
  EXPECT_EQ(apply("comparative in -ej as in -ee",
                  {"ярч", {{"ярче", "COMP,Qual"}, {"ярчей", "COMP,Qual V-ej"}}})[1],
            "ярче'й");
  // Without a record, as the short feminine: on the ending beside бела́, on the full
  // forms' stem vowel beside a stem-stressed one; not from another word's record.
  const Lexeme belyj{"бел",
                     {{"бе'лый", "ADJF,Qual masc,sing,nomn"},
                      {"бела'", "ADJS,Qual femn,sing"},
                      {"белее", "COMP,Qual"},
                      {"белей", "COMP,Qual V-ej"}}};
  // With no comparative record, both comparatives follow the ending-stressed short feminine onto
  // "-е́е" and "-е́й".
  EXPECT_EQ(apply("comparative as the short feminine", belyj),
            (Words{"бе'лый", "бела'", "беле'е", "беле'й"}));
  // A stem-stressed short feminine sends the comparative to the full forms' vowel, not to the
  // short feminine's own vowel.
  const Lexeme schastlivyj{"сча",
                           {{"счастли'вый", "ADJF,Qual masc,sing,nomn"},
                            {"сча'стлива", "ADJS,Qual femn,sing"},
                            {"счастливее", "COMP,Qual"}}};
  // Only the comparative is checked.
  EXPECT_EQ(apply("comparative as the short feminine", schastlivyj)[2], "счастли'вее");
  Lexeme other = belyj;
  // Once the short feminine's spelling is contested, the comparative stays open.
  other.contested = {"бела"};
  EXPECT_EQ(apply("comparative as the short feminine", other)[2], "белее");
}

// Expects the verbal adverb in "-ши" to copy its participle's vowel. The other adverbs follow the
// infinitive or the first person.
TEST(StressRules, VerbalAdverbsFollowTheParticipleAndTheFirstPerson) {
  EXPECT_EQ(apply("verbal adverb in -shi as its participle",
                  {"на",
                   {{"найти'", kPerfective},
                    {"наше'дший", "PRTF,perf,tran,past,actv masc,sing,nomn"},
                    {"нашедши", "GRND,perf,tran past,V-sh"}}}),
            (Words{"найти'", "наше'дший", "наше'дши"}));
  // The surname's record "Го́рев" gives way to the infinitive; the verb's own would not.
  const Lexeme goret{"гор",
                     {{"горе'ть", kInfinitive},
                      {"го'рев", "GRND,impf,intr past"},
                      {"горевши", "GRND,impf,intr past,V-sh"}},
                     {"горев"}};
  // The contested stem record of the adverb gives way to the infinitive's vowel, and the "-вши"
  // form follows.
  EXPECT_EQ(apply("active past participle and verbal adverb", goret),
            (Words{"горе'ть", "горе'в", "горе'вши"}));
  Lexeme own = goret;
  own.contested.clear();
  // Uncontested, the adverb's own stem record stands.
  EXPECT_EQ(apply("active past participle and verbal adverb", own)[1], "го'рев");
  const char* first = "VERB,impf,tran sing,1per,pres,indc";
  const char* plural = "VERB,impf,tran plur,3per,pres,indc";
  // Tag of the present verbal adverb, the form each case below decides.
  const char* gerund = "GRND,impf,tran pres";
  // An ending-stressed first person moves the adverb to its ending, even though the third person
  // plural is on the stem.
  EXPECT_EQ(
      apply("present verbal adverb",
            {"кур",
             {{"кури'ть", kInfinitive}, {"курю'", first}, {"ку'рят", plural}, {"куря", gerund}}}),
      (Words{"кури'ть", "курю'", "ку'рят", "куря'"}));
  // A stem-stressed first person keeps the adverb on the stem.
  EXPECT_EQ(
      apply("present verbal adverb",
            {"ви",
             {{"ви'деть", kInfinitive}, {"ви'жу", first}, {"ви'дят", plural}, {"видя", gerund}}}),
      (Words{"ви'деть", "ви'жу", "ви'дят", "ви'дя"}));
  // "дава́я" is not made of "даю́т": nothing said.
  EXPECT_EQ(
      apply("present verbal adverb",
            {"да",
             {{"дава'ть", kInfinitive}, {"даю'", first}, {"даю'т", plural}, {"давая", gerund}}}),
      (Words{"дава'ть", "даю'", "даю'т", "давая"}));
}

// Tag prefixes and a helper that appends the case.
TEST(StressRules, NominativePluralsFollowTheObliquePluralAndFemininesInYa) {
  const char* sing = "NOUN,inan,femn sing,";
  const char* plur = "NOUN,inan,femn plur,";
  auto tag = [](const char* number, const char* kase) { return std::string(number) + kase; };
  // "реки́" is the genitive singular's record; ре́кам, ре́ками, ре́ках say ре́ки.
  EXPECT_EQ(apply("nominative plural as the oblique plural", {"ре",
                                                              {{"река'", tag(sing, "nomn")},
                                                               {"реки'", tag(sing, "gent")},
                                                               {"реки", tag(plur, "nomn")},
                                                               {"ре'кам", tag(plur, "datv")},
                                                               {"ре'ками", tag(plur, "ablt")},
                                                               {"ре'ках", tag(plur, "loct")}}}),
            (Words{"река'", "реки'", "ре'ки", "ре'кам", "ре'ками", "ре'ках"}));
  // A surname's plural ends in "-ы" in every case: no stem stress to follow.
  const char* surname = "NOUN,anim,GNdr,Ms-f,Pltm,Surn plur,";
  // The surname's pattern stresses do not decide its nominative, which stays unmarked. Only that
  // form is checked.
  EXPECT_EQ(apply("nominative plural as the oblique plural",
                  {"огнев",
                   {{"огневы", std::string(surname) + "nomn"},
                    {"огневы`м", std::string(surname) + "datv"},
                    {"огневы`ми", std::string(surname) + "ablt"},
                    {"огневы`х", std::string(surname) + "loct"}}})[0],
            "огневы");
  // "ста́тью" is the record of "стать"; a pattern's "ста́тьи" follows it.
  EXPECT_EQ(apply("feminine in -ya on the ending", {"стат",
                                                    {{"статья'", tag(sing, "nomn")},
                                                     {"статьи'", tag(sing, "gent")},
                                                     {"ста'тью", tag(sing, "accs")},
                                                     {"ста`тьи", tag(plur, "nomn")},
                                                     {"стате'й", tag(plur, "gent")},
                                                     {"статья'м", tag(plur, "datv")},
                                                     {"статья'х", tag(plur, "loct")}},
                                                    {"статью"}}),
            (Words{"статья'", "статьи'", "статью'", "статьи'", "стате'й", "статья'м", "статья'х"}));
  // Beside a plural on its stem (се́мьям) the nominative keeps it.
  EXPECT_EQ(apply("feminine in -ya on the ending", {"сем",
                                                    {{"семья'", tag(sing, "nomn")},
                                                     {"се'мьи", tag(plur, "nomn")},
                                                     {"се'мьям", tag(plur, "datv")}}}),
            (Words{"семья'", "се'мьи", "се'мьям"}));
}
