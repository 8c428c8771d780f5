// What a form's tag says, parsed once: az writes a tag as the lexeme's grammemes, a blank
// and the form's ("NOUN,inan,masc sing,nomn"); the stress rules read named fields instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace DataTools {

enum class PartOfSpeech : std::uint8_t {
  other,
  noun,             // NOUN
  adjective,        // ADJF, the full forms
  shortAdjective,   // ADJS
  comparative,      // COMP
  verb,             // VERB, the finite forms
  infinitive,       // INFN
  participle,       // PRTF, the full forms
  shortParticiple,  // PRTS
  gerund,           // GRND
  adverb,           // ADVB
};

struct FormGrammar {
  PartOfSpeech pos = PartOfSpeech::other;
  std::uint8_t number = 0;  // 1 singular, 2 plural
  char kase = 0;            // n g d a i l, 'L' the second locative, 0 none
  // m f n; a noun of common gender ("Ms-f") has none.
  char gender = 0;
  char lexemeGender = 0;  // m f n written among the lexeme's grammemes
  std::uint8_t person = 0;
  char tense = 0;  // 'p' past, 'r' present, 'f' future, 0 none
  bool imperative = false;
  bool inclusive = false;  // "пойдём": the imperative of the first person plural
  bool passive = false;
  bool perfective = false;
  bool superlative = false;         // Supr
  bool qualitative = false;         // Qual: an adjective of degrees
  bool secondComparative = false;   // Cmp2: "попроще"
  bool abbreviation = false;        // Abbr, of the lexeme or of the form
  bool nameOrAbbreviation = false;  // Name, Surn, Patr, Geox, Orgn, Abbr, Fixd of the lexeme
  int declension = 0;               // full forms that keep one stress, 0 none
  std::string grammemes;            // the form's grammemes as written: a key of like forms

  bool is(PartOfSpeech p) const { return pos == p; }
  // A finite form, the infinitive or a verbal adverb: the verb's own forms, not its
  // participles.
  bool verbal() const {
    return pos == PartOfSpeech::verb || pos == PartOfSpeech::infinitive ||
           pos == PartOfSpeech::gerund;
  }
  // Forms of one spelling that may differ in stress: a noun's number and the second
  // locative, a verb's imperative.
  int splitKey() const {
    return pos == PartOfSpeech::noun ? number * 2 + (kase == 'L') : imperative;
  }
};

FormGrammar parseFormGrammar(std::string_view tag);

}  // namespace DataTools
