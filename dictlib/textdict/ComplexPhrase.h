// A headword that stands for several phrases at once: optional words, alternative words
// and alternative endings, written in brackets, as "очень [не] красная роза" or "красная
// роза (или белая роза)". It is held as a sequence of groups, each a list of alternative
// phrases; one variant taken from every group gives one concrete phrase (a combination).
//
// Bracket notation: "[..]" and "<..>" hold optional alternatives; "(..)" holds
// alternatives to as many of the preceding words as its first alternative has (optional
// ones at the very start of the text); "{..}" is a note and is left out; inside brackets
// the alternatives are separated by "," or ";", and a first alternative in parentheses may
// open with "или ". A bracket counts only at the start of the text or after a blank, and
// only when its closing bracket ends the text or stands before a separator.
//
// Every group multiplies the combinations, so a text with many bracket groups would ask
// for exponentially many phrases. Above kMaxCombinations a complex phrase still reads and
// writes back its text, but it gives no combinations: its count is kTooManyCombinations
// and listing them, and every test made over them, fails.
#pragma once

#include "corelib/Array.h"
#include "corelib/FastObject.h"
#include "corelib/StrEx.h"
#include "dictlib/dictionary/Phrase.h"

namespace DictLib {

using TextList = CoreLib::Array<CoreLib::StrEx>;
using PhraseList = CoreLib::Array<Phrase>;

class ComplexPhrase : public virtual CoreLib::CFastObject {
 public:
  static constexpr int kMaxCombinations = 256;
  static constexpr int kTooManyCombinations = -1;

  ComplexPhrase() = default;
  explicit ComplexPhrase(const char* text) { parse(text); }

  // Replaces the groups by those of the notation. False on an unclosed bracket (what was
  // read up to the end of the text is kept) or when no group was read.
  bool parse(const char* text);
  void clear();

  int getGroupCount() const { return _groupStarts.getSize(); }
  // std::invalid_argument for an index outside the groups.
  int getGroupSize(int group) const;
  const Phrase& getVariant(int group, int variant) const;
  // 0 without groups, kTooManyCombinations above kMaxCombinations, else the product of
  // the group sizes.
  int getCombinationCount() const;
  bool hasTooManyCombinations() const { return getCombinationCount() == kTooManyCombinations; }
  // Combination n picks variant n mod size of group 0, then goes on with n div size
  // through the later groups. A negative n is std::invalid_argument.
  Phrase getCombination(int n) const;
  // Every combination in order, and, for a single combination of exactly two words with
  // withReversedPair set, those two words the other way round. False when the list is
  // empty, which it always is above kMaxCombinations.
  bool listCombinations(PhraseList& out) const;
  // Some combination holds the text as a whole word or words, ignoring case.
  bool containsPhrase(const char* text) const;
  // Some combination is the text, ignoring case.
  bool containsText(const char* text) const;
  CoreLib::StrEx toText() const;

  // Building, for the notation reader and for dictionaries that make complex phrases
  // themselves.
  void startGroupWith(const Phrase& phrase);
  // The text is read for stress marks; an empty one starts an optional group.
  void startGroupWithText(const char* text);
  // Adds to the last group; an empty phrase, or no group, is std::invalid_argument.
  void addVariant(const Phrase& phrase);
  void addVariantText(const char* text);
  // Glues the text to the last group when that group has a single variant, else starts a
  // new group with it. False for a text with nothing but blanks.
  bool appendText(const char* text);
  bool addOptional(const char* text);
  // A new optional group with every non-empty text of the list; false, and no group, when
  // there is none.
  bool addOptionalAlternatives(const TextList& texts);
  // Splits off as many final words of the last group's only variant as the text has and
  // makes them a new group with the text as their alternative. False, changing nothing,
  // when the last group cannot take the words.
  bool addWords(const char* text);
  // addWords of the first text, then the other texts as further alternatives.
  bool addVariants(const TextList& texts);

  bool withReversedPair = true;

 private:
  // The index after the last variant of the group.
  int groupEnd(int group) const;

  CoreLib::Array<int> _groupStarts;
  PhraseList _phrases;
};

// Every maximal run of characters outside the separator set, with its blanks collapsed
// when trim is set (a run of blanks then becomes an empty entry). True when the list is
// not empty.
bool splitAtChars(const char* text, TextList& out, const char* separators, bool trim);

}  // namespace DictLib
