// The thesaurus of Debian's mythes-ru as it stands in its ".dat" file (UTF-8): a line
// naming the encoding, then per headword a line "word|N" followed by N relation lines
// "(relation)|word|word|...". A headword or a word may end in a bracketed qualifier:
// "знать (сущ.)", "изменять (кому)", "удирать (прост.)".
//
// The reader keeps what it can use and lists every line it cannot, with the reason, so
// that a damaged source is reported rather than silently thinned.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace DataTools {

struct ThesaurusWord {
  std::string text;       // the word or phrase, trimmed
  std::string qualifier;  // the text in its trailing brackets, "" without
};

struct ThesaurusLine {
  std::string relation;  // one of kThesaurusRelations
  std::vector<ThesaurusWord> words;
  int lineNumber = 0;  // 1-based, in the file
};

struct ThesaurusHeadword {
  ThesaurusWord headword;
  std::vector<ThesaurusLine> lines;
  int lineNumber = 0;
};

struct ThesaurusProblem {
  int lineNumber = 0;
  std::string line;
  std::string reason;
};

// The relations the thesaurus uses; a line naming another is malformed.
inline constexpr const char* kThesaurusRelations[] = {"синоним", "сходный термин", "антоним",
                                                      "связанный термин"};

class MythesThesaurus {
 public:
  // Reads the whole file text. False (with a problem listed) only when the text is not a
  // UTF-8 thesaurus at all; damaged lines are skipped and listed.
  bool read(std::string_view text);

  const std::vector<ThesaurusHeadword>& headwords() const { return _headwords; }
  // Malformed lines, and headers whose count of relation lines is not what follows.
  const std::vector<ThesaurusProblem>& problems() const { return _problems; }
  // Empty fields between "|"s, dropped from their lines.
  int emptyWords() const { return _emptyWords; }
  // Words given twice in one line, kept once.
  int repeatedWords() const { return _repeatedWords; }
  // Lines that follow, in a block, a glued line which begins another headword's lines
  // ("(синоним)гда|..." in the block "все": the lines of "всегда"), dropped with it.
  int foreignLines() const { return _foreignLines; }

  // "удирать (прост.)" -> {"удирать", "прост."}; spaces trimmed and collapsed.
  static ThesaurusWord splitQualifier(std::string_view text);

 private:
  void problem(int lineNumber, std::string_view line, const char* reason);
  bool readRelationLine(std::string_view line, int lineNumber, ThesaurusLine& out);

  std::vector<ThesaurusHeadword> _headwords;
  std::vector<ThesaurusProblem> _problems;
  int _emptyWords = 0;
  int _repeatedWords = 0;
  int _foreignLines = 0;
};

}  // namespace DataTools
