/*
 * Converts and searches entry text held in StrEx, with no document involved. Stress marks move
 * between the "^" of entries and the marks of the current alphabet, which every conversion reads
 * at call time. normalizeEntryText chains tag stripping, mark conversion, entity decoding and
 * blank collapsing. markedTextPosition maps an offset in mark-free phrase text back into the
 * marked text. rewrapDelimited and removeBracketed rewrite the fragments between delimiter pairs.
 */
#include "semantics/EntryText.h"

#include <cstring>

#include "corelib/Alphabet.h"
#include "corelib/HtmlText.h"
#include "dictlib/xml/XmlParser.h"

namespace SemanticsLib {

bool caretsToStressMarks(CoreLib::StrEx& text) {
  const char mark = CoreLib::getCurrentAlphabet().primaryStressMark();
  // Nothing changes, and false returns, when the alphabet has no mark or uses "^" itself.
  if (mark == '\0' || mark == '^') return false;
  return text.replace('^', mark) > 0;
}

bool stressMarksToCarets(CoreLib::StrEx& text) {
  const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
  int n = 0;
  // Both marks become "^", so a later caretsToStressMarks turns each of them into the primary
  // mark.
  if (alphabet.primaryStressMark() != '\0' && alphabet.primaryStressMark() != '^')
    n += text.replace(alphabet.primaryStressMark(), '^');
  if (alphabet.secondaryStressMark() != '\0' && alphabet.secondaryStressMark() != '^')
    n += text.replace(alphabet.secondaryStressMark(), '^');
  return n > 0;
}

CoreLib::StrEx normalizeEntryText(const CoreLib::StrEx& text) {
  CoreLib::StrEx s(text);
  DictLib::stripXmlTags(s);
  // Tags go first, so angle brackets produced by decoding are not read as tags. Carets are
  // converted before decoding, so a caret written as an entity stays a caret.
  caretsToStressMarks(s);
  CoreLib::decodeHtmlEntities(s);
  s.replace('\r', ' ');
  s.replace('\n', ' ');
  s.collapseSpaces();
  return s;
}

int markedTextPosition(const CoreLib::StrEx& marked, int k) {
  const CoreLib::Alphabet& a = CoreLib::getCurrentAlphabet();
  int kept = 0;
  char last = '\0';
  for (int i = 0; i < marked.length(); ++i) {
    const char c = marked[i];
    const bool isMark = c != '\0' && (c == a.primaryStressMark() || c == a.secondaryStressMark());
    // A mark right after a vowel is skipped, as the phrase parser drops it. For "ba'n", with ' the
    // mark and a a vowel, k = 2 gives 3, the position of n past the mark.
    if (isMark && last != '\0' && a.isVowel(last)) continue;
    if (kept == k) return i;
    ++kept;
    last = c;
  }
  return marked.length();
}

bool hasHeadwordElements(const char* text) {
  if (text == nullptr) return false;
  if (std::strstr(text, "<Headwords>") != nullptr) return true;
  for (const char* p = std::strstr(text, "<Headword"); p != nullptr;
       p = std::strstr(p + 1, "<Headword")) {
    // p[9] is the character right after the nine letters of "<Headword", the terminator at worst.
    // Longer element names starting with those letters are therefore not taken.
    const char c = p[9];
    if (c == '>' || c == ' ') return true;
  }
  return false;
}

bool startsWithNoCase(const CoreLib::StrEx& text, int position, const char* other) {
  const int n = static_cast<int>(std::strlen(other));
  if (position < 0 || position + n > text.length()) return false;
  return CoreLib::StrEx(text.mid(position, n)).compareNoCase(other) == 0;
}

bool rewrapDelimited(CoreLib::StrEx& text, const char* open, const char* close, const char* newOpen,
                     const char* newClose) {
  const int lo = static_cast<int>(std::strlen(open));
  const int lc = static_cast<int>(std::strlen(close));
  bool found = false;
  // The lo check keeps an empty opener from matching at the same place forever. An opener with no
  // closer after it ends the loop and leaves the rest as it is.
  for (int p = text.find(open); p >= 0 && lo > 0;) {
    const int q = text.find(close, p + lo);
    if (q < 0) break;
    CoreLib::StrEx replacement(newOpen);
    replacement += text.mid(p + lo, q - p - lo);
    replacement += newClose;
    text = text.left(p) + replacement + text.mid(q + lc);
    found = true;
    // The search resumes after the replacement, so "((x))" rewrapped with "[" and "]" becomes
    // "[(x])", because the inner opener lies inside the rewritten fragment.
    p = text.find(open, p + replacement.length());
  }
  return found;
}

bool unwrapBracketed(CoreLib::StrEx& text, const char* open, const char* close) {
  return rewrapDelimited(text, open, close, "", "");
}

bool removeBracketed(CoreLib::StrEx& text, const char* open, const char* close) {
  const int lo = static_cast<int>(std::strlen(open));
  const int lc = static_cast<int>(std::strlen(close));
  bool found = false;
  for (int p = text.find(open); p >= 0 && lo > 0;) {
    const int q = text.find(close, p + lo);
    if (q < 0) break;
    text = text.left(p) + text.mid(q + lc);
    found = true;
    // The search restarts at p because the text that followed has moved left; "a(b)c(d)e" becomes
    // "ace".
    p = text.find(open, p);
  }
  return found;
}

}  // namespace SemanticsLib
