/*
 * Tests ResultWord, a found word holding its text, stress, class and a packed badness and
 * frequency class, and COutputWord, the view of a word that output code reads. The fixture selects
 * Russian before each test because the stress rules depend on the alphabet's vowels and ё.
 * SharedForm is a Form that is also a reference-counted CFastObject, so a ResultWord can hold one
 * and the tests can count its references.
 */
#include "dictlib/results/ResultWord.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "corelib/Alphabet.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;
using namespace DictLib;

namespace {

// Stands for the morphology's form-and-lemma record: a shared form.
struct SharedForm : Form, virtual CoreLib::CFastObject {
  SharedForm(const char* text, int stress, DGramInfo info) : Form(Word(text, stress), info) {}
};

class ResultWords : public ::testing::Test {
 protected:
  // Stress checks need the Russian vowels, so the language is set before every test.
  void SetUp() override { CoreLib::setLanguage(CoreLib::LangRussian); }
};

}  // namespace

TEST_F(ResultWords, DefaultsOfAWordMadeFromText) {
  const ResultWord word("слово"_w);
  EXPECT_EQ(word.accent, CoreLib::kStressUndetermined);
  EXPECT_EQ(word.partOfSpeech, PartOfSpeechClass::any);
  // The low nibble is the badness and the high nibble the frequency class: 0x8F is class 8 and
  // badness 15, and 0x23 below is class 2 and badness 3.
  EXPECT_EQ(word.packed, 0x8F);
  EXPECT_EQ(word.getBadness(), 15);
  EXPECT_EQ(word.getFrequencyClass(), 8);
  EXPECT_FALSE(word.hasSource());
  // An empty text gets kNoStress instead of kStressUndetermined.
  EXPECT_EQ(ResultWord("").accent, CoreLib::kNoStress);

  ResultWord init;
  // init takes the badness before the frequency class; 20 and 12 exceed 15 and 8 and are stored as
  // 15 and 8.
  init.init("дом"_w, 1, PartOfSpeechClass::noun, 20, 12);
  EXPECT_EQ(init.getBadness(), 15);
  EXPECT_EQ(init.getFrequencyClass(), 8);
  init.setBadness(3);
  init.setFrequencyClass(2);
  EXPECT_EQ(init.packed, 0x23);
}

TEST_F(ResultWords, AWordMadeFromAFormHoldsIt) {
  CoreLib::CPtr<SharedForm> form(new SharedForm("Москва"_w, 5, DGramInfo(0, grammemeBit(32))));
  {
    // Built from a form, the frequency class comes before the badness; both are held to 8 and 15.
    const ResultWord word(*form, 12, 20);
    EXPECT_EQ(std::string(word.c_str()), "Москва"_w);
    EXPECT_EQ(word.accent, 5);
    EXPECT_EQ(word.getBadness(), 15);
    EXPECT_EQ(word.getFrequencyClass(), 8);
    EXPECT_EQ(word.partOfSpeech, PartOfSpeechClass::properNoun);  // a toponym
    // Two references: the test's pointer and the word's.
    EXPECT_EQ(form->referenceCount(), 2);
    const ResultWord copy(word);
    EXPECT_EQ(form->referenceCount(), 3);
    // A copy shares the same form object and adds a reference.
    EXPECT_EQ(copy.getFormAndLemma<SharedForm>().get(), form.get());

    const COutputWord output(&word);
    // The output view exposes the held form as its lemma object and has no form of its own.
    EXPECT_EQ(output.getLemma().get(), static_cast<CoreLib::CFastObject*>(form.get()));
    EXPECT_EQ(output.getForm(), nullptr);
  }
  EXPECT_EQ(form->referenceCount(), 1);
}

TEST_F(ResultWords, SettingTheStressPosition) {
  struct Case {
    const char* text;
    int before, position;
    bool predict;
    bool changed;
    int after;
  };
  // Each case gives the text, the accent before, the position asked for, the predict flag, whether
  // a change is reported, and the accent after. In "зелёный" (з 0, е 1, л 2, ё 3) a position
  // before the ё is refused, one after it is kept, and prediction puts the stress on the ё at 3.
  const Case cases[] = {
      {"молоко"_w, -2, 5, false, true, 5},
      {"молоко"_w, 5, 5, false, false, 5},  // the same known stress
      {"молоко"_w, 5, 2, true, true, -2},   // a consonant: predicted, still open
      {"молоко"_w, 5, 2, false, true, -2},
      {"молоко"_w, 5, 40, false, true, -2},   // beyond the word
      {"дом"_w, -2, -2, true, true, 1},       // one syllable
      {"зелёный"_w, -2, 1, false, true, -2},  // before the ё
      {"зелёный"_w, -2, 5, false, true, 5},   // after it
      {"зелёный"_w, -2, -2, true, true, 3},
      {"вв"_w, -2, 0, true, true, -1},  // no vowel
      {"", -1, 0, true, true, -1},
  };
  for (const Case& c : cases) {
    ResultWord word(c.text);
    word.accent = static_cast<std::int8_t>(c.before);
    EXPECT_EQ(word.setStressPosition(c.position, c.predict), c.changed)
        << c.text << " " << c.position;
    EXPECT_EQ(word.accent, c.after) << c.text << " " << c.position;
  }
}

TEST_F(ResultWords, OutputWordOfAFoundWord) {
  ResultWord word;
  word.init("кот"_w, 1, PartOfSpeechClass::noun, 2, 4);
  word.accent2 = 0;
  // The second argument is the text style, returned unchanged by getTextStyle.
  COutputWord output(&word, 0x4);
  const CoreLib::WordT<CoreLib::StrEx> shown = output.getWord();
  EXPECT_EQ(std::string(shown), "кот"_w);
  EXPECT_EQ(shown.accent, 1);
  EXPECT_EQ(shown.accent2, CoreLib::kNoStress);
  EXPECT_EQ(output.getPartOfSpeech(), PartOfSpeechClass::noun);
  EXPECT_EQ(output.getBadness(), 2);
  EXPECT_EQ(output.getFrequencyClass(), 4);
  // A plain found word has no count, times, parameters or grammatical information, so those
  // accessors give -1 or throw.
  EXPECT_EQ(output.getCount(), -1);
  EXPECT_EQ(output.getTextStyle(), 0x4);
  EXPECT_TRUE(output.getLemma().isNull());
  EXPECT_THROW(output.getFirstTime(), std::invalid_argument);
  EXPECT_THROW(output.getLastTime(), std::invalid_argument);
  EXPECT_THROW(output.getParametersText(), std::invalid_argument);
  EXPECT_THROW(output.getGramInfo(), std::invalid_argument);
}
