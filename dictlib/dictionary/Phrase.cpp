/*
 * Implements Phrase as plain text plus up to six stress-mark bytes, each a letter index: primaries
 * are stored as they are and secondaries are offset by kSecondaryBase. Marks come in through
 * parseMarkedText (typed mark characters and ё), fromAccentedWord and the append methods, and
 * every one of these goes through addMark's limits. Marks go out as Word stresses from
 * toAccentedWord, getFirstWord, getLastAccentedWord and the split methods, or as characters from
 * getMarkedText. The word count is cached in a mutable field, with -1 meaning not counted;
 * appenders either keep it current or set it back to -1.
 */
#include "dictlib/dictionary/Phrase.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "corelib/Alphabet.h"
#include "corelib/Letters.h"

namespace DictLib {

namespace {

using Word = Phrase::Word;

// The alphabet is looked up again on every call, so later alphabet switches change the results.
const CoreLib::Alphabet& alphabet() { return CoreLib::getCurrentAlphabet(); }

// Serves as the ё test: the letter must be a vowel, a diacritic and accented at once in the
// current alphabet.
bool isYo(char c) {
  const CoreLib::Alphabet& a = alphabet();
  return a.isVowel(c) && a.isDiacritic(c) && a.isAccented(c);
}

// The primary stress at p (a letter index, or -2 still to be determined); a secondary
// stress whose field is not below it goes, as the signed fields compare.
void setPrimary(Word& word, int p) {
  // The secondaries are checked after the new primary is stored. A surviving third stress moves
  // into the second slot, so accent2 is always filled before accent3.
  word.accent = static_cast<std::int8_t>(p);
  if (word.accent2 >= word.accent) word.accent2 = CoreLib::kNoStress;
  if (word.accent3 >= word.accent) word.accent3 = CoreLib::kNoStress;
  if (word.accent2 == CoreLib::kNoStress && word.accent3 >= 0) {
    word.accent2 = word.accent3;
    word.accent3 = CoreLib::kNoStress;
  }
}

bool isVowelOf(const Word& word, int p) {
  // The bounds are checked before indexing, so a negative or past-end position never reads the
  // word.
  return p >= 0 && p < word.length() && CoreLib::isVowel(word[p]);
}

// A primary mark at p of the word: when it differs from the primary, the vowel there
// becomes it (254 on any other letter).
void applyPrimaryMark(Word& word, int p) {
  // When the mark equals the current primary nothing changes, so the existing secondaries are
  // kept.
  if (p == word.accent) return;
  setPrimary(word, isVowelOf(word, p) ? p : CoreLib::kStressUndetermined);
}

// Copies the characters [start, end) of the text into a fresh Word; no stress is set here.
Word wordOf(const CoreLib::StrEx& text, int start, int end) {
  Word word;
  word.assign(CoreLib::StrEx(text.c_str() + start, end - start).c_str());
  return word;
}

// Letters equal ignoring case, and the stresses equal unless either is still open.
bool sameWord(const Word& a, const Word& b) {
  if (a.length() != b.length() || a.compareNoCase(b.c_str()) != 0) return false;
  if (a.accent == CoreLib::kStressUndetermined || b.accent == CoreLib::kStressUndetermined)
    return true;
  return Word::compareStress(a, b) == 0;
}

}  // namespace

// '\0' is excluded because strchr also finds the terminator, which would otherwise make a NUL a
// separator.
bool Phrase::isSeparator(char c) { return c != '\0' && std::strchr(kSeparators, c) != nullptr; }

// A null text counts as empty. A primary mark of '\0' skips the strchr search, which would
// otherwise always match the terminator.
Phrase::Phrase(const char* text) {
  const char* t = text ? text : "";
  const char primary = alphabet().primaryStressMark();
  bool marked = primary != '\0' && std::strchr(t, primary) != nullptr;
  for (const char* c = t; !marked && *c; ++c) marked = isYo(*c);
  if (marked) {
    parseMarkedText(t);
  } else {
    _text = t;
    _wordCount = -1;
  }
}

// Marks past six, beyond the index bound or on a non-vowel are dropped without notice. A secondary
// at letter 3 is stored as 164, and the largest secondary, 94, becomes 255, the top of the byte.
void Phrase::addMark(bool primary, int position, char letter) {
  if (_markCount >= kMaxMarks || position < 0) return;
  if (position > (primary ? kMaxPrimaryIndex : kMaxSecondaryIndex)) return;
  if (!CoreLib::isVowel(letter)) return;
  _marks[_markCount++] = static_cast<std::uint8_t>(primary ? position : position + kSecondaryBase);
}

// Ends a stress unit. A unit with no typed primary mark takes its last ё as the primary, and both
// trackers are reset for the next unit.
void Phrase::closeUnit(bool& primarySeen, int& yoPosition) {
  if (!primarySeen && yoPosition >= 0) addMark(true, yoPosition, _text[yoPosition]);
  primarySeen = false;
  yoPosition = -1;
}

// Copies every character into _text except a mark character that follows a vowel; such a mark
// attaches to the letter copied just before it. For b, a, M, c with M the primary mark, the text
// becomes "bac" with a primary mark at 1. A mark at the start or after a consonant stays as an
// ordinary character.
bool Phrase::parseMarkedText(const char* text) {
  _text.empty();
  _markCount = 0;
  _wordCount = 0;
  const CoreLib::Alphabet& a = alphabet();
  const char primary = a.primaryStressMark();
  const char secondary = a.secondaryStressMark();
  int last = -1;
  int yoPosition = -1;
  bool wordStarted = false;
  bool primarySeen = false;
  int words = 0;
  for (const char* p = text ? text : ""; *p; ++p) {
    const char c = *p;
    if ((c == primary || c == secondary) && last >= 0 && a.isVowel(_text[last])) {
      if (c == primary) primarySeen = true;
      addMark(c == primary, last, _text[last]);
      continue;
    }
    if (isSeparator(c)) {
      wordStarted = false;
      closeUnit(primarySeen, yoPosition);
    } else {
      if (!wordStarted) {
        ++words;
        wordStarted = true;
      }
      // A hyphen ends the stress unit but not the word, so each part of a compound can take its
      // own ё stress; the hyphen itself is still copied.
      if (a.isHyphen(c)) closeUnit(primarySeen, yoPosition);
      // last + 1 is the index this letter gets once it is appended below. A later ё in the same
      // unit replaces an earlier one.
      if (isYo(c)) yoPosition = last + 1;
    }
    _text += c;
    ++last;
  }
  closeUnit(primarySeen, yoPosition);
  // The count is capped at 127 to fit the signed byte.
  _wordCount = static_cast<std::int8_t>(std::min(words, 127));
  return words > 0;
}

// A word with no primary (accent < 0) gives no marks. The secondary is recorded before the
// primary, so toAccentedWord, which walks the marks from last to first, meets the primary first.
void Phrase::fromAccentedWord(const Word& word) {
  _text = word;
  _markCount = 0;
  _wordCount = -1;
  if (word.accent < 0) return;
  const int secondary = word.getSecondaryStress();
  if (secondary >= 0) addMark(false, secondary, word[secondary]);
  addMark(true, word.accent, word[word.accent]);
}

CoreLib::StrEx Phrase::getMarkedText() const {
  struct Insert {
    int position;
    int order;
    char mark;
  };
  std::vector<Insert> inserts;
  const CoreLib::Alphabet& a = alphabet();
  for (int i = 0; i < _markCount; ++i)
    inserts.push_back({markPosition(_marks[i]), i,
                       isPrimaryMark(_marks[i]) ? a.primaryStressMark() : a.secondaryStressMark()});
  // From the last mark to the first, so that each insertion leaves the positions before
  // it in place.
  std::sort(inserts.begin(), inserts.end(), [](const Insert& x, const Insert& y) {
    // At one position, ties sort by falling order. Each insert goes right after the letter, ahead
    // of earlier inserts, so the marks end up in their recorded order.
    return x.position != y.position ? x.position > y.position : x.order > y.order;
  });
  CoreLib::StrEx text = _text;
  for (const Insert& in : inserts)
    if (in.position < text.length()) text.insert(in.position + 1, in.mark);
  return text;
}

// Walks the marks from last to first. The first primary sets the main stress, or the undetermined
// value on a non-vowel; a later one becomes the second primary unless an alt stress exists, in
// which case the walk stops. Secondaries fill the secondary slot and then the second one, and the
// walk stops when neither is free. Without any primary, the deduced stress is used.
Word Phrase::toAccentedWord() const {
  Word word;
  word.assign(_text.c_str());
  if (_text.isEmpty()) return word;
  for (int i = _markCount - 1; i >= 0; --i) {
    const int p = markPosition(_marks[i]);
    if (!isPrimaryMark(_marks[i])) {
      if (!word.hasSecondaryStress())
        word.setSecondaryStress(p);
      else if (!word.hasSecondSecondaryStress() && word.getAltStress() < 0)
        word.addSecondaryStress(p);
      else
        break;
    } else if (word.accent < 0) {
      setPrimary(word, isVowelOf(word, p) ? p : CoreLib::kStressUndetermined);
    } else {
      if (word.getAltStress() >= 0) break;
      word.setSecondPrimaryStress(p);
    }
  }
  if (word.accent < 0) setPrimary(word, word.getDeducedStress());
  return word;
}

// The word runs up to the first separator and is empty when the text starts with one. The walk
// stops at the first mark at or past the word's end.
Word Phrase::getFirstWord() const {
  int end = 0;
  while (end < _text.length() && !isSeparator(_text[end])) ++end;
  Word word = wordOf(_text, 0, end);
  word.setDefaultStress();
  for (int i = 0; i < _markCount; ++i) {
    const int p = markPosition(_marks[i]);
    if (p >= end) break;
    if (isPrimaryMark(_marks[i]))
      applyPrimaryMark(word, p);
    else
      word.setSecondaryStress(p);
  }
  return word;
}

// Trailing separators are skipped first, so "dom, " yields "dom". An empty or all-separator text
// returns an empty word before any default stress is set. Mark positions are shifted by start into
// indices within the word.
Word Phrase::getLastAccentedWord() const {
  int end = _text.length();
  while (end > 0 && isSeparator(_text[end - 1])) --end;
  int start = end;
  while (start > 0 && !isSeparator(_text[start - 1])) --start;
  Word word = wordOf(_text, start, end);
  if (word.isEmpty()) return word;
  word.setDefaultStress();
  for (int i = 0; i < _markCount; ++i) {
    const int p = markPosition(_marks[i]);
    if (p < start || p >= end) continue;
    if (isPrimaryMark(_marks[i]))
      applyPrimaryMark(word, p - start);
    else if (isVowelOf(word, p - start))
      word.setSecondaryStress(p - start);
  }
  return word;
}

// Counts each change from a separator, or from the start, to a non-separator.
int Phrase::countWords() const {
  int count = 0;
  bool inWord = false;
  for (int i = 0; i < _text.length(); ++i) {
    const bool separator = isSeparator(_text[i]);
    if (!separator && !inWord) ++count;
    inWord = !separator;
  }
  return count;
}

int Phrase::getWordCount() const {
  // The field is mutable so const callers can fill the cache; the count is capped at 127.
  if (_wordCount < 0) _wordCount = static_cast<std::int8_t>(std::min(countWords(), 127));
  return _wordCount;
}

bool Phrase::isNotSingleWord() const {
  const int n = getWordCount();
  // One word followed by a separator, as in "dom,", also counts as not a single word.
  return n > 1 || (n == 1 && endsWithSeparator());
}

bool Phrase::startsWithSeparator() const { return !_text.isEmpty() && isSeparator(_text[0]); }

bool Phrase::endsWithSeparator() const {
  return !_text.isEmpty() && isSeparator(_text.getLastChar());
}

// Marks are shifted by the length before the word is appended, and stresses past the word's length
// are ignored. No separator is added. The count grows only when it is already counted and below
// the cap.
void Phrase::appendWord(const Word& word) {
  const int base = _text.length();
  if (word.accent >= 0) {
    const int secondary = word.getSecondaryStress();
    if (secondary >= 0 && secondary < word.length())
      addMark(false, base + secondary, word[secondary]);
    if (word.accent < word.length()) addMark(true, base + word.accent, word[word.accent]);
  }
  _text += word;
  if (_wordCount >= 0 && _wordCount < 127) ++_wordCount;
}

// A separator other than a blank gets a blank after it, so ',' gives ", ". Nothing is added before
// the first word.
void Phrase::appendWithSeparator(const Word& word, char separator) {
  if (!_text.isEmpty()) {
    _text += separator;
    if (separator != ' ') _text += ' ';
  }
  appendWord(word);
}

void Phrase::appendWords(const Words& words, int from, int to) {
  // An out-of-range to is clamped to the end, and a negative from to 0.
  if (to < 0 || to > words.getSize()) to = words.getSize();
  for (int i = std::max(from, 0); i < to; ++i) {
    if (!_text.isEmpty()) _text += ' ';
    appendWord(*words.getAt(i));
  }
}

// The letter comes from the other phrase so that addMark can make its vowel check. The shift must
// be this phrase's length before the other text is appended.
void Phrase::appendMarksOf(const Phrase& other, int shift) {
  for (int i = 0; i < other._markCount; ++i) {
    const int p = markPosition(other._marks[i]);
    addMark(isPrimaryMark(other._marks[i]), shift + p,
            p < other._text.length() ? other._text[p] : '\0');
  }
}

// With a blank separator, no blank is added when the text already ends with one or the appended
// phrase starts with a separator. Any other separator is always followed by a blank.
void Phrase::appendPhrase(const Phrase& phrase, char separator) {
  if (!_text.isEmpty()) {
    const bool skip =
        separator == ' ' && (_text.getLastChar() == ' ' || phrase.startsWithSeparator());
    if (!skip) _text += separator;
    if (separator != ' ') _text += ' ';
  }
  appendMarksOf(phrase, _text.length());
  _text += phrase._text;
  // The counts add up, capped at 127, unless either phrase is not counted.
  _wordCount = _wordCount < 0 || phrase._wordCount < 0
                   ? -1
                   : static_cast<std::int8_t>(std::min(_wordCount + phrase._wordCount, 127));
}

// Text is parsed only when it holds the primary mark character, so a ё alone is not read for
// stress here, unlike the constructor. The word count is always set back to not counted.
void Phrase::appendMarkedText(const char* text) {
  const char primary = alphabet().primaryStressMark();
  if (text && primary != '\0' && std::strchr(text, primary)) {
    const Phrase marked(text);
    appendMarksOf(marked, _text.length());
    _text += marked._text;
  } else {
    _text += text;
  }
  _wordCount = -1;
}

// Resetting first keeps earlier text and marks out of the result. Because appendMarkedText runs
// before each word, the result's word count stays not counted.
bool Phrase::setFromWords(const Words& words, const Separators& separators) {
  const int n = words.getSize();
  if (separators.getSize() < n || separators.getSize() > n + 1)
    throw std::invalid_argument("Phrase::setFromWords: the separators do not fit the words");
  *this = Phrase();
  for (int i = 0; i < n; ++i) {
    appendMarkedText(separators[i]);
    appendWord(*words.getAt(i));
  }
  if (separators.getSize() == n + 1) appendMarkedText(separators[n]);
  return !_text.isEmpty();
}

// With outerSeparators, the separator before the first word and, when it exists, the one after the
// last are included; otherwise only the ones between. For first 1 and count 2 with outer
// separators, separators 1, 2 and 3 are used, 3 only when present.
bool Phrase::setFromWordRange(const Words& words, const Separators& separators, int first,
                              int count, bool outerSeparators) {
  if (first < 0 || count < 0 || first + count > words.getSize())
    throw std::invalid_argument("Phrase::setFromWordRange: a word index outside the list");
  *this = Phrase();
  for (int i = 0; i < count; ++i) {
    if (i > 0 || outerSeparators) {
      if (first + i >= separators.getSize())
        throw std::invalid_argument("Phrase::setFromWordRange: a separator index outside the list");
      appendMarkedText(separators[first + i]);
    }
    appendWord(*words.getAt(first + i));
  }
  if (outerSeparators && first + count < separators.getSize())
    appendMarkedText(separators[first + count]);
  return !_text.isEmpty();
}

// The loop runs up to length inclusive, so the end acts as a final separator that flushes the last
// word. Runs of separators collect in pending and are emitted when the next word starts or at the
// end. Marks are handed out in recorded order to the word that ends after them.
bool Phrase::splitWordsWithOffsets(Words& words, Separators& separators, Offsets& offsets) const {
  words.removeAll();
  separators.removeAll();
  CoreLib::StrEx pending;
  int start = -1;
  int mark = 0;
  const int length = _text.length();
  for (int i = 0; i <= length; ++i) {
    const bool separator = i == length || isSeparator(_text[i]);
    if (!separator) {
      if (start < 0) {
        if (!pending.isEmpty()) {
          separators.add(pending);
          pending.empty();
        }
        start = i;
      }
      continue;
    }
    if (start >= 0) {
      auto* word = new Word(wordOf(_text, start, i));
      for (; mark < _markCount && markPosition(_marks[mark]) < i; ++mark) {
        const int p = markPosition(_marks[mark]) - start;
        if (isPrimaryMark(_marks[mark]))
          applyPrimaryMark(*word, p);
        else
          word->setSecondaryStress(p);
      }
      words.add(word);
      offsets.add(start);
      // An empty separator goes before a first word that starts the text, so separator k always
      // precedes word k.
      if (separators.isEmpty()) separators.add(CoreLib::StrEx());
      start = -1;
    }
    if (i < length) pending += _text[i];
  }
  if (!pending.isEmpty()) separators.add(pending);
  return !words.isEmpty();
}

bool Phrase::splitWordsAndSeparators(Words& words, Separators& separators) const {
  Offsets offsets;
  return splitWordsWithOffsets(words, separators, offsets);
}

bool Phrase::splitWords(Words& words) const {
  Separators separators;
  return splitWordsAndSeparators(words, separators);
}

bool Phrase::splitLetterWords(Words& words) const {
  splitWords(words);
  // Words are removed from the end so the indices still to be checked stay valid.
  for (int i = words.getSize() - 1; i >= 0; --i)
    if (!CoreLib::isAlphabetText(words.getAt(i)->c_str())) words.removeAt(i);
  return !words.isEmpty();
}

// A match needs a separator or the text edge on both sides. The search resumes after the whole
// match, so in "cab ab" the hit at 1 is rejected and the hit at 4 is returned.
int Phrase::findWholeWord(const char* text, bool flag) const {
  if (text == nullptr || *text == '\0') return -1;
  if (flag) throw std::invalid_argument("Phrase::findWholeWord: the flag is not supported");
  const int n = static_cast<int>(std::strlen(text));
  for (int at = _text.findNoCase(text, 0); at >= 0; at = _text.findNoCase(text, at + n)) {
    const bool before = at == 0 || isSeparator(_text[at - 1]);
    const bool after = at + n >= _text.length() || isSeparator(_text[at + n]);
    if (before && after) return at;
    if (at + n > _text.length()) break;
  }
  return -1;
}

// The offset adds up the separator and word lengths before the match, which gives the word's
// character offset in the text. Words match as sameWord says: letters ignoring case, and stress
// unless either is open.
int Phrase::findWordOffset(const Word& word) const {
  Words words;
  Separators separators;
  splitWordsAndSeparators(words, separators);
  int offset = 0;
  for (int i = 0; i < words.getSize(); ++i) {
    if (i < separators.getSize()) offset += separators[i].length();
    if (sameWord(*words.getAt(i), word)) return offset;
    offset += words.getAt(i)->length();
  }
  return -1;
}

// first and last are the smallest and largest start offsets of the matched words; last is a start,
// not an end. With inOrder the next search starts at the previous match itself, so two equal
// listed words can both match one word. On failure, first and last may hold partial values.
bool Phrase::findWords(const Words& words, bool inOrder, int& first, int& last) const {
  if (words.isEmpty()) return false;
  if (inOrder && getWordCount() < words.getSize()) return false;
  Words own;
  Separators separators;
  Offsets offsets;
  splitWordsWithOffsets(own, separators, offsets);
  first = INT_MAX;
  last = -1;
  int from = 0;
  for (int k = 0; k < words.getSize(); ++k) {
    int found = -1;
    for (int i = inOrder ? from : 0; i < own.getSize(); ++i)
      if (sameWord(*own.getAt(i), *words.getAt(k))) {
        found = i;
        break;
      }
    if (found < 0) return false;
    if (inOrder) from = found;
    first = std::min(first, offsets[found]);
    last = std::max(last, offsets[found]);
  }
  return true;
}

bool Phrase::findWordSequence(const Phrase& phrase, bool inOrder, int& first, int& last) const {
  const int n = phrase.getWordCount();
  // A phrase with no words finds nothing. With inOrder, a phrase with fewer words than the
  // sequence is refused before any split.
  if (n == 0 || (inOrder && getWordCount() < n)) return false;
  Words words;
  phrase.splitWords(words);
  return findWords(words, inOrder, first, last);
}

// Phrases without marks compare by mark count alone. Otherwise the primaries among the first
// min(count) marks of each are paired in recorded order, then the secondaries, and the first
// position difference decides: primaries at 2 and 4 give -2. Ties fall to the difference in count.
int Phrase::compare(const Phrase& other) const {
  if (_markCount == 0) return -other._markCount;
  if (other._markCount == 0) return _markCount;
  const int n = std::min(_markCount, other._markCount);
  for (bool primary : {true, false}) {
    int i = 0, j = 0;
    for (;;) {
      while (i < n && isPrimaryMark(_marks[i]) != primary) ++i;
      while (j < n && isPrimaryMark(other._marks[j]) != primary) ++j;
      if (i >= n || j >= n) break;
      const int d = markPosition(_marks[i]) - markPosition(other._marks[j]);
      if (d != 0) return d;
      ++i;
      ++j;
    }
  }
  return _markCount - other._markCount;
}

CoreLib::StrEx Phrase::getNormalizedText(CoreLib::Language language) const {
  // A language up to LangLatin switches the process-wide current language before folding, which
  // changes what alphabet() returns in later calls.
  if (language <= CoreLib::LangLatin) CoreLib::setLanguage(language);
  CoreLib::StrEx text = _text;
  CoreLib::foldDiacritics(text);
  text.replace("&mdash;", "-");
  text.replace("&#8212;", "-");
  text.toLower();
  return text;
}

}  // namespace DictLib
