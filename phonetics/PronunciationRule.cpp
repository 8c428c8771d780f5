/*
 * Reads, writes and applies the rules of the orthoepic dictionary, and derives a rule from a
 * headword and its pronounced fragments. parse() and toText() convert between a rule and its
 * "word+rule" text, in which positions are letters counted from 'A'. applyTo() edits a pronounced
 * spelling by the rule. deriveRule() finds each fragment by the spelling that normalizeVariant()
 * gives it.
 */
#include "phonetics/PronunciationRule.h"

#include <cstring>

#include "platform/Cp1251Literal.h"

namespace PhoneticsLib {

using namespace CoreLib::literals;

bool PronunciationRule::parse(const char* entry) {
  key.assign("");
  text.empty();
  start = end = 0;
  if (!entry) return false;
  const char* plus = std::strrchr(entry, '+');
  if (!plus) return false;
  key.assign(CoreLib::StrEx(entry, static_cast<int>(plus - entry)));
  const char* rule = plus + 1;
  std::size_t n = std::strlen(rule);
  if (n >= 2) {
    start = static_cast<std::uint8_t>(rule[0] - 'A');
    auto b = static_cast<std::uint8_t>(rule[1] - 'A');
    // Only a second byte from 'A' up to 31 past it is an end position; any other byte starts the
    // text. Example: "abc+BDxy" gives start 1, end 3, text "xy", while "abc+Bxy" gives start 1,
    // end 0, text "xy".
    if (b < 32) {
      end = b;
      text = rule + 2;
    } else {
      text = rule + 1;
    }
    return true;
  }
  return n == 0;
}

CoreLib::StrEx PronunciationRule::toText() const {
  CoreLib::StrEx s(key);
  s += '+';
  if (!text.isEmpty()) {
    s += static_cast<char>('A' + start);
    if (start < end) s += static_cast<char>('A' + end);
    s += text;
  }
  return s;
}

bool PronunciationRule::applyTo(PronouncedWord& word, int n) const {
  if (n <= 0) n = word.length;
  if (text.isEmpty() || end >= n || start >= n) return false;
  // A one-letter text without a range overwrites the letter at start, or is appended when start
  // lies at or past the word's end.
  if (text.length() == 1 && start >= end) {
    if (start < word.length) {
      word.text[start] = text[0];
    } else {
      word.append(text[0]);
    }
    return true;
  }
  // A range removes end - start + 1 letters; without one, the text replaces as many letters as it
  // has. Example: "abcde" with start 1, end 3, text "xy" keeps "a", inserts "xy" and re-appends
  // the tail "e", giving "axye".
  int count = start < end ? end - start + 1 : text.length();
  int at = start < word.length ? start : word.length;
  if (count > word.length - at) count = word.length - at;
  // The tail after the removed letters, then the text in their place; what goes beyond
  // the pronounced word's capacity is cut.
  char tail[PronouncedWord::kCapacity + 1];
  int tailLength = word.length - at - count;
  std::memcpy(tail, word.text + at + count, static_cast<std::size_t>(tailLength));
  word.length = static_cast<std::uint8_t>(at);
  word.text[at] = 0;
  word.append(text.c_str(), text.length());
  word.append(tail, tailLength);
  return true;
}

CoreLib::StrEx normalizeVariant(const CoreLib::StrEx& fragment) {
  if (fragment == "шн"_w) return CoreLib::StrEx("чн"_w);
  if (fragment == "шт"_w) return CoreLib::StrEx("чт"_w);
  CoreLib::StrEx s(fragment);
  s.replace("э"_w[0], "е"_w[0]);
  return s;
}

PronunciationRule deriveRule(const CoreLib::WordT<CoreLib::StrEx>& headword,
                             const CoreLib::Array<CoreLib::StrEx>& fragments) {
  PronunciationRule rule;
  if (fragments.getSize() == 1 && fragments[0] == "!") {
    rule.key = headword;
    return rule;
  }
  CoreLib::StrEx spoken;
  int p = 0;
  for (const CoreLib::StrEx& fragment : fragments) {
    int at = headword.find(normalizeVariant(fragment).c_str(), p);
    if (at < 0) return PronunciationRule();
    spoken += headword.mid(p, at - p);
    spoken += fragment;
    p = at + fragment.length();
  }
  auto letterAt = [&](int i) { return i < headword.length() ? headword[i] : '\0'; };
  // The rule covers the first through the last letter that differs from the headword at the same
  // position, and end stays 0. Example: "конечно" with fragment "шн" finds "чн" at 4, so spoken is
  // "конешн". First and last are both 4, so the rule overwrites the letter at 4 with "ш".
  int first = 0;
  while (first < spoken.length() && spoken[first] == letterAt(first)) ++first;
  if (first == spoken.length()) return PronunciationRule();
  int last = spoken.length() - 1;
  while (last > first && spoken[last] == letterAt(last)) --last;
  rule.key = headword;
  rule.start = static_cast<std::uint8_t>(first);
  rule.text = spoken.mid(first, last - first + 1);
  return rule;
}

}  // namespace PhoneticsLib
