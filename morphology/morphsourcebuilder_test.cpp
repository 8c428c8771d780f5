/*
 * Exercises the builder that turns lemmas with their word forms into the sources of the
 * grammatical dictionary: sorted lemma lines, forward and reversed ending automata, flexion,
 * grammar and accent models, a code list, frequency classes and entry numbers. Lemmas come from a
 * fixture list parsed against grammar table 0. addLemma accepts or refuses each one and keeps
 * statistics, and writeText or writeData then writes the whole set under a base name. The tests
 * read those files back and compare them with the statistics, with each other, and with the
 * refusal, merge and pairing rules.
 */
#include "morphology/MorphSourceBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "corelib/Letters.h"
#include "dictlib/grammar/DGramTab.h"
#include "morphology/Fsa.h"
#include "morphology/MorphLemmaList.h"
#include "morphology/morphtest_util.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;
using DictLib::MorphSourceBuilder;
using DictLib::MorphSourceForm;
using DictLib::MorphSourceLemma;

namespace {

// Reads the fixture in binary, so its single-byte letters pass unchanged, and parses it against
// grammar table 0; on failure the parser's message is printed and whatever was collected is
// returned.
std::vector<MorphSourceLemma> fixtureLemmas() {
  std::ifstream in(std::string(LYRVANE_TESTDATA_DIR) + "/fixture_lemmas.txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  std::vector<MorphSourceLemma> lemmas;
  std::string error;
  EXPECT_TRUE(DictLib::parseMorphLemmaList(text, DictLib::DGramTab::instance(0), lemmas, error))
      << error;
  return lemmas;
}

// Splits on CRLF only; the text after the last separator becomes the last line, so a file ending
// in CRLF gives a trailing empty line and an empty file gives one empty line.
std::vector<std::string> splitLines(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::string> lines;
  std::string s(bytes.begin(), bytes.end());
  std::size_t start = 0;
  for (;;) {
    std::size_t end = s.find("\r\n", start);
    lines.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return lines;
}

// Reads a two-character model code, seven bits per character offset by 44, high part first:
// characters 45 and 47 give (45 - 44) × 128 + (47 - 44) = 131.
int decode(const std::string& s, std::size_t at) { return (s[at] - 44) * 128 + (s[at + 1] - 44); }

// Builds one form of the given part of speech; grammemes default to none and stress to -1, the
// value used for a form without stress.
MorphSourceForm form(const char* text, int pos, std::uint64_t grammemes = 0, int stress = -1) {
  return MorphSourceForm{text, DictLib::DGramInfo(static_cast<std::uint8_t>(pos), grammemes),
                         stress};
}

// Each test sets the Russian alphabet first and writes into a temporary directory of its own.
class SourceBuilder : public ::testing::Test {
 protected:
  void SetUp() override { CoreLib::setCurrentAlphabet(CoreLib::LangRussian); }
  morphtest::TempDir dir;
};

}  // namespace

TEST_F(SourceBuilder, FixtureCountsAndFiles) {
  const auto lemmas = fixtureLemmas();
  // The fixture holds 12 lemmas and all are accepted; the forms are summed here to check the
  // builder's own total.
  ASSERT_EQ(lemmas.size(), 12u);
  MorphSourceBuilder b;
  int forms = 0;
  for (const auto& l : lemmas) {
    EXPECT_EQ(b.addLemma(l), MorphSourceBuilder::Accepted);
    forms += static_cast<int>(l.forms.size());
  }
  b.writeText(dir.path16("t"));
  const auto& s = b.statistics();
  EXPECT_EQ(s.lemmas, 12);
  EXPECT_EQ(s.forms, forms);
  // The part-of-speech and frequency tallies are indexed by category and class number; 2 prefixed
  // comparatives, 1 ё paradigm and 9 fully stressed lemmas come from the fixture's content.
  EXPECT_EQ(s.poForms, 2);
  EXPECT_EQ(s.duplicateForms, 0);
  EXPECT_EQ(s.fullStress, 9);
  EXPECT_EQ(s.partialStress, 2);  // "стол" and "я"; "в" has no stress at all
  EXPECT_EQ(s.yoParadigms, 1);
  EXPECT_EQ(s.lemmasByFrequency[0], 2);
  EXPECT_EQ(s.lemmasByPartOfSpeech.at(0), 7);  // nouns
  EXPECT_EQ(s.formsByPartOfSpeech.at(17), 4);  // short adjectives

  // The lemma lines are sorted in letter order and have the form stem + codes.
  const auto lines = splitLines(morphtest::readBytes(dir.path("t_bases.txt")));
  // The text file holds exactly the lines the builder keeps, and each line compares strictly below
  // the next, so no two lines are equal.
  ASSERT_EQ(lines, b.lemmaLines());
  for (std::size_t i = 1; i < lines.size(); ++i)
    EXPECT_LT(CoreLib::compareText(lines[i - 1].data(), int(lines[i - 1].size()), lines[i].data(),
                                   int(lines[i].size())),
              0);
  // "ёж" has forms without a common start: the stem is empty.
  EXPECT_TRUE(
      std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l[0] == '+'; }));

  // The endings automaton numbers the endings in byte order; "#" is among them.
  DictLib::fsa endings;
  // The forward automaton holds every distinct ending, so its word count equals the endings
  // statistic.
  ASSERT_TRUE(endings.loadFile(dir.path16("t_flexes.fsa")));
  EXPECT_EQ(endings.wordCount(), s.endings);
  EXPECT_GE(endings.wordToNumber("#"), 0);
  DictLib::fsa reversed;
  ASSERT_TRUE(reversed.loadFile(dir.path16("t_flexes_rev.fsa")));
  // The reversed automaton has one word fewer than the forward one and stores endings spelled
  // backwards.
  EXPECT_EQ(reversed.wordCount(), s.endings - 1);
  EXPECT_GE(reversed.wordToNumber("йищю"_w), 0);

  // The "по" pairs: the flexion, grammar and accent of the second repeat the first.
  const auto flexModels = splitLines(morphtest::readBytes(dir.path("t_flx_mdl.bin")));
  const auto gramModels = splitLines(morphtest::readBytes(dir.path("t_grm_mdl.bin")));
  // The adjective's line is its stem and + (7 characters), so the codes at offsets 7 and 9 are its
  // flexion and grammar model numbers, which are also line indexes in the model files.
  const std::string adjective = *std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("красив+"_w, 0) == 0;
  });
  const std::string flex = flexModels[std::size_t(decode(adjective, 7))];
  const std::string gram = gramModels[std::size_t(decode(adjective, 9))];
  // Each model line holds two characters per form, 30 forms giving 60; forms 27 and 29 copy the
  // ending and grammar codes of forms 26 and 28.
  ASSERT_EQ(flex.size(), 30u * 2);
  for (std::size_t form : {26u, 28u}) {
    EXPECT_EQ(flex.substr(form * 2, 2), flex.substr(form * 2 + 2, 2));
    EXPECT_EQ(gram.substr(form * 2, 2), gram.substr(form * 2 + 2, 2));
  }
  CoreLib::StrEx ending;
  // The ending code of form 26 is turned back into text through the forward automaton's numbering.
  ASSERT_TRUE(endings.numberToWord(decode(flex, 26 * 2), ending));
  EXPECT_STREQ(ending.c_str(), "ее"_w);

  // Entry i names lemma (item - count + i); the entries follow the dictionary forms.
  const auto numbers = splitLines(morphtest::readBytes(dir.path("t_num.bin")));
  ASSERT_EQ(numbers.size(), 12u);
  std::vector<int> lemmaOfEntry;
  for (std::size_t i = 0; i < numbers.size(); ++i)
    lemmaOfEntry.push_back(std::stoi(numbers[i]) - 12 + int(i));
  auto sorted = lemmaOfEntry;
  std::sort(sorted.begin(), sorted.end());
  // Sorting the derived lemma numbers gives 0 to 11, so each lemma is named by exactly one entry.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(sorted[std::size_t(i)], i);
  EXPECT_EQ(lines[std::size_t(lemmaOfEntry[0])].substr(0, 7), "быстро+"_w);  // the first headword
  // The text frequency file holds one line per lemma.
  EXPECT_EQ(splitLines(morphtest::readBytes(dir.path("t_freq.bin"))).size(), 12u);
}

// Text and data output are built from the same lemmas: lemma lines and automaton match byte for
// byte. The data accent file starts with a four-byte header whose first byte is the model count,
// followed by each model ending in a zero byte.
TEST_F(SourceBuilder, DataFilesHoldTheSameContent) {
  MorphSourceBuilder b;
  for (const auto& l : fixtureLemmas()) b.addLemma(l);
  b.writeText(dir.path16("t"));
  b.writeData(dir.path16("d"));
  EXPECT_EQ(morphtest::readBytes(dir.path("t_bases.txt")),
            morphtest::readBytes(dir.path("d_bases.txt")));
  EXPECT_EQ(morphtest::readBytes(dir.path("t_flexes.fsa")),
            morphtest::readBytes(dir.path("d_flexes.fsa")));
  const auto text = splitLines(morphtest::readBytes(dir.path("t_acc_mdl.bin")));
  const auto data = morphtest::readBytes(dir.path("d_acc_mdl.bin"));
  std::string expected(4, '\0');
  expected[0] = static_cast<char>(text.size());
  for (const auto& m : text) expected += m + '\0';
  EXPECT_EQ(std::string(data.begin(), data.end()), expected);
  EXPECT_EQ(morphtest::readBytes(dir.path("d_gramtab.bin")).size(),
            16u * std::size_t(b.statistics().codes));
  EXPECT_EQ(morphtest::readBytes(dir.path("d_freq.bin")).size(), 8u);  // 12 classes in two words
  // Entry numbers take four bytes each: 12 × 4 = 48.
  EXPECT_EQ(morphtest::readBytes(dir.path("d_num.bin")).size(), 48u);
  // The text code list reads back to the same codes.
  auto table = DictLib::DGramTab::create(0);
  // Loading the text code list into a new table 0 must give a valid table with the same number of
  // codes.
  ASSERT_TRUE(table->loadText(dir.path16("t_gramtab.bin")));
  EXPECT_TRUE(table->isValid());
  EXPECT_EQ(table->codeCount(), b.statistics().codes);
}

// Each case is a lemma of frequency 8, and addLemma returns a refusal reason instead of throwing.
// Reasons cover no forms, 0 or 31 letters, a +, # or line break, a missing or unknown part of
// speech or grammeme, and a bad stress index.
TEST_F(SourceBuilder, RefusesLemmasItCannotStore) {
  const int noun = 0;
  const struct {
    const char* what;
    std::vector<MorphSourceForm> forms;
    MorphSourceBuilder::Refusal expected;
  } cases[] = {
      {"no forms", {}, MorphSourceBuilder::NoForms},
      {"31 letters", {form(std::string(31, '\xE0').c_str(), noun)}, MorphSourceBuilder::BadLength},
      {"empty", {form("", noun)}, MorphSourceBuilder::BadLength},
      {"plus", {form("а+б"_w, noun)}, MorphSourceBuilder::BadCharacter},
      {"hash", {form("#"_w, noun)}, MorphSourceBuilder::BadCharacter},
      {"line break", {form("а\nб"_w, noun)}, MorphSourceBuilder::BadCharacter},
      {"no part of speech", {form("дом"_w, 255)}, MorphSourceBuilder::BadGrammar},
      {"unknown part of speech", {form("дом"_w, 22)}, MorphSourceBuilder::BadGrammar},
      {"unknown grammeme",
       {form("дом"_w, noun, std::uint64_t{1} << 56)},
       MorphSourceBuilder::BadGrammar},
      {"stress on a consonant", {form("дом"_w, noun, 0, 0)}, MorphSourceBuilder::BadStress},
      {"stress past the end", {form("дом"_w, noun, 0, 3)}, MorphSourceBuilder::BadStress},
      {"stress before ё", {form("трёхэтажный"_w, noun, 0, 9)}, MorphSourceBuilder::Accepted},
      {"stress before ё", {form("четырёх"_w, noun, 0, 1)}, MorphSourceBuilder::BadStress},
  };
  MorphSourceBuilder b;
  for (const auto& c : cases)
    EXPECT_EQ(b.addLemma(MorphSourceLemma{c.forms, 8}), c.expected) << c.what;
  EXPECT_EQ(b.statistics().refused[MorphSourceBuilder::BadStress], 3);
  // A frequency of 9 throws instead of being refused, and writing a builder that holds no lemmas
  // throws as well.
  EXPECT_THROW(b.addLemma(MorphSourceLemma{{form("дом"_w, noun)}, 9}), std::invalid_argument);
  MorphSourceBuilder empty;
  EXPECT_THROW(empty.writeText(dir.path16("e")), std::invalid_argument);
}

TEST_F(SourceBuilder, DuplicatesAndUnpairedComparatives) {
  const int adj = 1;
  const std::uint64_t comparative = std::uint64_t{1} << 22;
  MorphSourceBuilder b;
  // The same lemma twice: one lemma, the more frequent class.
  const MorphSourceLemma dom{
      {form("дом"_w, 0, 1, 1), form("дома"_w, 0, 1 | 8, 3), form("дом"_w, 0, 1, 1)}, 6};
  EXPECT_EQ(b.addLemma(dom), MorphSourceBuilder::Accepted);
  // Adding the same forms again with class 2 merges into the first lemma. Each add repeats дом
  // once, so two duplicates are counted in all, and the merged lemma ends in class 2 while class 6
  // stays empty.
  EXPECT_EQ(b.addLemma(MorphSourceLemma{dom.forms, 2}), MorphSourceBuilder::Accepted);
  // A "по" form whose base is too long to take the prefix stays an ordinary form.
  const std::string longBase = "з"_w + std::string(25, '\xE0') + "ее"_w;  // 28 letters
  // With the prefix the second form has 2 + 28 = 30 letters; it is still stored, but not as a
  // pair, so poForms stays 0.
  EXPECT_EQ(b.addLemma(MorphSourceLemma{{form(longBase.c_str(), adj, comparative),
                                         form(("по"_w + longBase).c_str(), adj, comparative)},
                                        8}),
            MorphSourceBuilder::Accepted);
  // A "по" form with its stress elsewhere pairs with nothing.
  EXPECT_EQ(b.addLemma(MorphSourceLemma{
                {form("новее"_w, adj, comparative, 3), form("поновее"_w, adj, comparative, 1)}, 8}),
            MorphSourceBuilder::Accepted);
  b.writeText(dir.path16("t"));
  const auto& s = b.statistics();
  // Four accepted adds give three lemmas because one merged.
  EXPECT_EQ(s.lemmas, 3);
  EXPECT_EQ(s.mergedLemmas, 1);
  EXPECT_EQ(s.duplicateForms, 2);
  EXPECT_EQ(s.poForms, 0);
  EXPECT_EQ(s.lemmasByFrequency[2], 1);
  EXPECT_EQ(s.lemmasByFrequency[6], 0);
  // "новее"/"поновее" share no stem but "".
  EXPECT_EQ(b.lemmaLines().front()[0], '+');
}
