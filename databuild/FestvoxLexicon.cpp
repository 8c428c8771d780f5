#include "databuild/FestvoxLexicon.h"

#include "platform/Encoding.h"

namespace DataTools {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A cursor over one line; every reader returns false and leaves the cursor somewhere
// inside the line when the text does not fit.
struct Cursor {
  std::string_view text;
  std::size_t pos = 0;

  bool atEnd() const { return pos >= text.size(); }
  char peek() const { return atEnd() ? '\0' : text[pos]; }
  void skipBlanks() {
    while (!atEnd() && isBlank(text[pos])) ++pos;
  }
  bool take(char c) {
    if (peek() != c) return false;
    ++pos;
    return true;
  }
  // A run of characters that are neither blanks nor parentheses nor quotes.
  std::string_view atom() {
    std::size_t start = pos;
    while (!atEnd() && !isBlank(text[pos]) && text[pos] != '(' && text[pos] != ')' &&
           text[pos] != '"')
      ++pos;
    return text.substr(start, pos - start);
  }
};

bool readRecord(Cursor& c, FestvoxEntry& entry) {
  if (!c.take('(')) return false;
  c.skipBlanks();
  if (!c.take('"')) return false;
  std::size_t close = c.text.find('"', c.pos);
  if (close == std::string_view::npos || close == c.pos) return false;
  entry.word = Platform::utf8ToCp1251(c.text.substr(c.pos, close - c.pos));
  c.pos = close + 1;
  c.skipBlanks();
  std::string_view tag = c.atom();
  if (tag.empty()) return false;
  entry.tag = std::string(tag);
  c.skipBlanks();
  // Exactly one stress number: the lexicon never gives a second stress, and a list we do
  // not understand is better dropped than half read.
  if (!c.take('(')) return false;
  c.skipBlanks();
  std::string_view digits = c.atom();
  if (digits.empty() || digits.size() > 3) return false;
  int stress = 0;
  for (char d : digits) {
    if (d < '0' || d > '9') return false;
    stress = stress * 10 + (d - '0');
  }
  c.skipBlanks();
  if (!c.take(')')) return false;
  entry.stressVowel = stress;
  entry.fixYo = false;
  for (;;) {
    c.skipBlanks();
    if (c.take(')')) return true;
    std::string_view flag = c.atom();
    if (flag.empty()) return false;
    if (flag == "fix_yo") entry.fixYo = true;
  }
}

}  // namespace

FestvoxLexicon readFestvoxLexicon(std::string_view text) {
  FestvoxLexicon lexicon;
  bool seenContent = false;
  int lineNumber = 0;
  std::size_t lineStart = 0;
  while (lineStart < text.size()) {
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    Cursor c{text.substr(lineStart, lineEnd - lineStart)};
    lineStart = lineEnd + 1;
    ++lineNumber;

    c.skipBlanks();
    if (c.atEnd() || c.peek() == ';') continue;
    if (!seenContent && c.peek() != '(') {
      seenContent = true;  // the lexicon's name ("MNCL")
      continue;
    }
    seenContent = true;
    while (true) {
      c.skipBlanks();
      if (c.atEnd() || c.peek() == ';') break;
      FestvoxEntry entry;
      entry.line = lineNumber;
      if (!readRecord(c, entry)) {
        ++lexicon.malformed;
        lexicon.malformedLines.push_back(lineNumber);
        break;  // the rest of a broken line cannot be trusted
      }
      lexicon.entries.push_back(std::move(entry));
    }
  }
  return lexicon;
}

}  // namespace DataTools
