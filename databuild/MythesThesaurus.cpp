/*
 * Parses the thesaurus text in two passes over its lines: the first gathers every headword, and
 * the second reads each header, with the relation lines that follow it, into a ThesaurusHeadword.
 * Words of relation lines are split on bars, trimmed and parted from their bracketed qualifiers,
 * and empty or repeated ones are counted and dropped. Each unusable line goes into the problem
 * list through problem. The headword set lets a refused line be recognised as the start of another
 * headword's block, whose remaining lines are then dropped.
 */
#include "databuild/MythesThesaurus.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace DataTools {

namespace {

std::string collapse(std::string_view text) {
  std::string out;
  // Runs of spaces, tabs and carriage returns become one space, and leading ones become none.
  for (char c : text) {
    const bool blank = c == ' ' || c == '\t' || c == '\r';
    if (blank) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Always returns at least one field: text without bars is one field, and "a||b" gives three with
// an empty middle.
std::vector<std::string_view> splitBars(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = text.find('|', start);
    fields.push_back(text.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) return fields;
    start = bar + 1;
  }
}

bool isKnownRelation(std::string_view relation) {
  for (const char* known : kThesaurusRelations)
    if (relation == known) return true;
  return false;
}

// "word|N" with N a positive decimal number.
bool parseHeader(std::string_view line, std::string_view& word, int& count) {
  // The last bar splits off the count; a word that still holds a bar is rejected below.
  const std::size_t bar = line.rfind('|');
  if (bar == std::string_view::npos || bar == 0 || bar + 1 == line.size()) return false;
  const std::string_view digits = line.substr(bar + 1);
  // At most four digits, so atoi cannot overflow; zero is refused by the count check.
  if (digits.size() > 4 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  word = line.substr(0, bar);
  if (word.find('|') != std::string_view::npos) return false;
  count = std::atoi(std::string(digits).c_str());
  return count > 0;
}

// The text between a relation's bracket and the first "|": "гда" in "(синоним)гда|...".
std::string gluedText(std::string_view line) {
  const std::size_t close = line.find(')');
  const std::size_t bar = line.find('|');
  if (close == std::string_view::npos || bar == std::string_view::npos || bar <= close + 1)
    return {};
  return std::string(line.substr(close + 1, bar - close - 1));
}

}  // namespace

ThesaurusWord MythesThesaurus::splitQualifier(std::string_view text) {
  ThesaurusWord word;
  std::string all = collapse(text);
  // For "go (x)", open is 2 and the qualifier is all.substr(4, 1) = "x", leaving "go"; collapse
  // has already dropped leading blanks, and open > 0 leaves text that is only a bracketed group as
  // the word itself.
  if (!all.empty() && all.back() == ')') {
    const std::size_t open = all.rfind(" (");
    if (open != std::string::npos && open > 0) {
      word.qualifier = collapse(std::string_view(all).substr(open + 2, all.size() - open - 3));
      all.erase(open);
    }
  }
  word.text = all;
  return word;
}

void MythesThesaurus::problem(int lineNumber, std::string_view line, const char* reason) {
  _problems.push_back({lineNumber, std::string(line), reason});
}

bool MythesThesaurus::readRelationLine(std::string_view line, int lineNumber, ThesaurusLine& out) {
  const std::size_t close = line.find(')');
  if (close == std::string_view::npos) {
    problem(lineNumber, line, "the relation's bracket is not closed");
    return false;
  }
  // A relation must be followed at once by a bar; "(синоним)гда|..." fails here, and read then
  // checks whether it begins another headword's block.
  if (close + 1 >= line.size() || line[close + 1] != '|') {
    problem(lineNumber, line, "text between the relation and the first \"|\"");
    return false;
  }
  out.relation = std::string(line.substr(1, close - 1));
  if (!isKnownRelation(out.relation)) {
    problem(lineNumber, line, "an unknown relation");
    return false;
  }
  out.lineNumber = lineNumber;
  for (std::string_view field : splitBars(line.substr(close + 2))) {
    ThesaurusWord word = splitQualifier(field);
    if (word.text.empty()) {
      ++_emptyWords;
      continue;
    }
    // Words are compared by text alone, so of two that differ only in qualifier the first is kept.
    const bool repeated = std::any_of(out.words.begin(), out.words.end(),
                                      [&](const ThesaurusWord& w) { return w.text == word.text; });
    if (repeated) {
      ++_repeatedWords;
      continue;
    }
    out.words.push_back(std::move(word));
  }
  if (out.words.empty()) {
    problem(lineNumber, line, "no words");
    return false;
  }
  return true;
}

bool MythesThesaurus::read(std::string_view text) {
  _headwords.clear();
  _problems.clear();
  _emptyWords = _repeatedWords = _foreignLines = 0;
  // A UTF-8 byte order mark before the encoding line is skipped.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  std::vector<std::string_view> lines;
  // A final newline ends the last line without adding an empty one.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  if (lines.empty() || (lines[0] != "UTF-8" && lines[0] != "utf-8")) {
    problem(1, lines.empty() ? std::string_view() : lines[0],
            "the first line does not name the encoding UTF-8");
    return false;
  }

  // The headwords, to tell a glued line that begins another headword's block: in the block
  // "все" the line "(синоним)гда|завсегда|..." is the start of "всегда"'s lines.
  std::set<std::string> headwords;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string_view word;
    int count = 0;
    if (!lines[i].empty() && lines[i][0] != '(' && parseHeader(lines[i], word, count))
      headwords.insert(splitQualifier(word).text);
  }

  for (std::size_t i = 1; i < lines.size();) {
    const std::string_view line = lines[i];
    const int lineNumber = static_cast<int>(i) + 1;
    if (line.empty()) {
      ++i;
      continue;
    }
    std::string_view word;
    int count = 0;
    if (line[0] == '(' || !parseHeader(line, word, count)) {
      problem(lineNumber, line,
              line[0] == '(' ? "a relation line outside any headword"
                             : "neither a headword line nor a relation line");
      ++i;
      continue;
    }
    ThesaurusHeadword entry;
    entry.headword = splitQualifier(word);
    entry.lineNumber = lineNumber;
    int following = 0;
    std::string foreign;  // the headword whose lines were glued into this block
    // Every following line that starts with "(" counts toward the header's N, whether it is kept,
    // refused or foreign.
    for (++i; i < lines.size() && !lines[i].empty() && lines[i][0] == '('; ++i, ++following) {
      if (!foreign.empty()) {
        problem(static_cast<int>(i) + 1, lines[i], "a line of another headword's block glued on");
        ++_foreignLines;
        continue;
      }
      ThesaurusLine relation;
      if (readRelationLine(lines[i], static_cast<int>(i) + 1, relation)) {
        entry.lines.push_back(std::move(relation));
        continue;
      }
      // Only a refused line is tested for glue, and its own problem is already listed, so
      // foreignLines counts just the lines after it; in block "все", "гда" forms the headword
      // "всегда".
      const std::string glued = gluedText(lines[i]);
      if (!glued.empty() && headwords.count(entry.headword.text + glued))
        foreign = entry.headword.text + glued;
    }
    // A wrong count is reported, but the block is still kept.
    if (following != count)
      problem(lineNumber, line, "the count of relation lines is not the number that follow");
    // A headword left with no usable lines is dropped without a problem of its own.
    if (entry.headword.text.empty())
      problem(lineNumber, line, "an empty headword");
    else if (!entry.lines.empty())
      _headwords.push_back(std::move(entry));
  }
  // Damaged lines never make the read fail; only a bad first line does.
  return true;
}

}  // namespace DataTools
