// The Russian transcriber: the descriptors and substitutions of Russian, the pronounced
// spelling (abbreviations, substitutions, ending rules) and the three passes that make
// phones soft, voiced or voiceless, and reduced.
#pragma once

#include "phonetics/Phonetics.h"

namespace PhoneticsLib {

class RusPhonetics : public Phonetics {
 public:
  RusPhonetics();

  bool canPlaceStress(const DictLib::Form& word) const override;
  bool normalizeWord(DictLib::Form& word, Word& out, bool useDictionary) const override;
  bool transcribe(DictLib::Form& word, PhoneString& phones, Word* out,
                  bool useDictionary) const override;
  bool spellForPhones(DictLib::Form& word, RhymeKind kind, PronouncedWord& spelling,
                      bool useDictionary) const override;
  bool phonesOfSpelling(const PronouncedWord& spelling, PhoneString& phones) const override;
  bool spellingTail(const DictLib::Form& word, RhymeKind kind, PronouncedWord& tail, bool& whole,
                    bool useDictionary) const override;
  bool spellFromTail(const PronouncedWord& tail, bool whole, const DictLib::DGramInfo& info,
                     PronouncedWord& spelling) const override;
  CoreLib::StrEx phonesToHtml(const PhoneString& phones) const override;

  // The pronounced spelling of a word with its stress counted from the end.
  PronouncedWord prepareWord(DictLib::Form& word, bool useDictionary) const;
  // How many leading letters are read as an abbreviation: the whole word when it is
  // marked so, or indeclinable without a stress, or has no stress at all; else its
  // leading capitals; 0 for none.
  int abbreviationLength(const DictLib::Form& word) const;
  // Splits off the abbreviation spelled out (P) and leaves the rest of the word in `rest`.
  PronouncedWord spellAbbreviation(const DictLib::Form& word, PronouncedWord& rest) const;
  void applyEndingRules(const DictLib::Form& word, PronouncedWord& w) const;
  void prependSpelledPrefix(DictLib::Form& word, const PronouncedWord& prefix,
                            PronouncedWord& w) const;

  // The steps of a transcription, exposed for their own tests.
  void cutToClausula(PronouncedWord& w) const;
  bool buildPhones(const PronouncedWord& w, PhoneString& phones) const;
  void applySoftness(PhoneString& phones) const;
  void applyVoicing(PhoneString& phones) const;
  void reduceVowels(PhoneString& phones) const;

 private:
  PronouncedWord pronouncedLetters(const DictLib::Form& word) const;
  // The ending rules proper, after the substitutions.
  void applyEndings(const DictLib::DGramInfo& info, PronouncedWord& w) const;
  // The spelling's cut for a kind; false when the kind needs a stress the spelling lacks.
  bool cutForKind(PronouncedWord& w, RhymeKind kind) const;
  int countVowels(const char* text, int length) const;
  void fillOutput(const PronouncedWord& w, Word& out) const;
  void becomePair(Phone& phone) const;

  const char* _letterNames[256] = {};
};

}  // namespace PhoneticsLib
