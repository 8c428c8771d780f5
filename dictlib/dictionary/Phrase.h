// A text of one or more words whose stresses travel with it: the text without its
// stress-mark characters and up to six marks recorded apart. Headwords, queries and
// collocations are phrases; they are split into words with stress and searched for
// words and word sequences.
#pragma once

#include <cstdint>

#include "corelib/Array.h"
#include "corelib/Language.h"
#include "corelib/SortedArray.h"
#include "corelib/StrEx.h"
#include "corelib/Word.h"

namespace DictLib {

class Phrase {
 public:
  using Word = CoreLib::WordT<CoreLib::StrEx>;
  using Words = CoreLib::SortedPtrArray<Word>;
  using Separators = CoreLib::Array<CoreLib::StrEx>;
  using Offsets = CoreLib::Array<int>;

  static constexpr int kMaxMarks = 6;
  // A mark byte m is a primary stress on letter m (m <= 160) or a secondary stress on
  // letter m - 161.
  static constexpr int kMaxPrimaryIndex = 160;
  static constexpr int kMaxSecondaryIndex = 94;
  static constexpr int kSecondaryBase = 161;
  // The word separators; the hyphen is not one, so a hyphenated compound is one word.
  static constexpr const char* kSeparators = " \t,;:!?\"()[]{}<>/_.=";

  Phrase() = default;
  // A text holding the primary mark character or "ё"/"Ё" is read for marks; any other
  // is taken as it stands (secondary marks stay characters), its words not counted.
  explicit Phrase(const char* text);

  // Reads the marks out of typed text; a unit (between separators or hyphens) without
  // a typed primary mark takes its stress from its last "ё". True when a word was read.
  bool parseMarkedText(const char* text);
  void fromAccentedWord(const Word& word);
  // The text with the mark characters put back after their letters.
  CoreLib::StrEx getMarkedText() const;
  // The whole phrase as one word with up to two main and two secondary stresses.
  Word toAccentedWord() const;
  Word getFirstWord() const;
  Word getLastAccentedWord() const;

  const CoreLib::StrEx& getText() const { return _text; }
  int getMarkCount() const { return _markCount; }
  std::uint8_t getMark(int i) const { return _marks[i]; }
  static bool isPrimaryMark(std::uint8_t mark) { return mark <= kMaxPrimaryIndex; }
  static int markPosition(std::uint8_t mark) {
    return isPrimaryMark(mark) ? mark : mark - kSecondaryBase;
  }
  static bool isSeparator(char c);

  int countWords() const;
  // The cached count, counted first when it is not.
  int getWordCount() const;
  bool isNotSingleWord() const;
  bool startsWithSeparator() const;
  bool endsWithSeparator() const;

  void appendWord(const Word& word);
  void appendWithSeparator(const Word& word, char separator);
  // Words [from, to) (to < 0: to the end), a blank before each but at the start.
  void appendWords(const Words& words, int from, int to = -1);
  void appendPhrase(const Phrase& phrase, char separator);
  void appendMarkedText(const char* text);
  // Separator i before word i, and a trailing one when the list has one more. Lists that
  // do not fit are std::invalid_argument. True when the text is not empty.
  bool setFromWords(const Words& words, const Separators& separators);
  bool setFromWordRange(const Words& words, const Separators& separators, int first, int count,
                        bool outerSeparators);

  // Separator k is the text before word k (empty when the phrase starts with a word); a
  // trailing separator text is the last entry. Offsets are appended to.
  bool splitWordsWithOffsets(Words& words, Separators& separators, Offsets& offsets) const;
  bool splitWordsAndSeparators(Words& words, Separators& separators) const;
  bool splitWords(Words& words) const;
  // Only the words all of whose characters the current alphabet knows.
  bool splitLetterWords(Words& words) const;

  // Offset of the first occurrence of the text (ignoring case) that stands as a whole
  // word; -1 when none. The flag must be false (std::invalid_argument otherwise).
  int findWholeWord(const char* text, bool flag = false) const;
  int findWordOffset(const Word& word) const;
  bool findWords(const Words& words, bool inOrder, int& first, int& last) const;
  bool findWordSequence(const Phrase& phrase, bool inOrder, int& first, int& last) const;

  // Compares the stress marks only (callers compare the texts).
  int compare(const Phrase& other) const;
  // The lookup form: diacritics folded, dashes as "-", lower case. Switches the current
  // language to `language` (above 7: keeps it).
  CoreLib::StrEx getNormalizedText(CoreLib::Language language) const;

 private:
  // Records a mark within the limits: six marks, the index bounds, a vowel.
  void addMark(bool primary, int position, char letter);
  void appendMarksOf(const Phrase& other, int shift);
  void closeUnit(bool& primarySeen, int& yoPosition);

  CoreLib::StrEx _text;
  std::uint8_t _marks[kMaxMarks] = {};
  mutable std::int8_t _wordCount = 0;  // negative: not counted
  std::uint8_t _markCount = 0;
};

}  // namespace DictLib
