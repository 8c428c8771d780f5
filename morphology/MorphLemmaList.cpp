/*
 * Parses the hand-written lemma list into source lemmas for the builder. The UTF-8 text is first
 * converted to the single-byte Cyrillic code page, so each letter is one char for the vowel test
 * of the table language's alphabet. An "=" line opens a lemma, and each later line adds a form to
 * the last lemma. The first error stops parsing, and lemmas read before it stay in the vector.
 */
#include "morphology/MorphLemmaList.h"

#include "corelib/Alphabet.h"
#include "dictlib/grammar/DGramTab.h"
#include "platform/Encoding.h"

namespace DictLib {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (isBlank(s[a]) || s[a] == '\r')) ++a;
  while (b > a && (isBlank(s[b - 1]) || s[b - 1] == '\r')) --b;
  return std::string(s.substr(a, b - a));
}

}  // namespace

bool parseMorphLemmaList(std::string_view utf8Text, const DGramTab& table,
                         std::vector<MorphSourceLemma>& lemmas, std::string& error) {
  const CoreLib::Alphabet& abc =
      CoreLib::getAlphabet(static_cast<CoreLib::Language>(table.language()));
  const std::string text = Platform::utf8ToCp1251(utf8Text);
  int lineNumber = 0;
  auto fail = [&](const char* what) {
    error = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  std::size_t start = 0;
  // Using <= lets the text after the last newline be read. A text ending in a newline yields one
  // last empty line, which is skipped.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = trimmed(std::string_view(text).substr(start, end - start));
    start = end + 1;
    // Every line counts, comments and blank lines too, so a message names the line of the file.
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '=') {
      MorphSourceLemma lemma;
      const std::string number = trimmed(std::string_view(line).substr(1));
      if (!number.empty()) {
        if (number.size() != 1 || number[0] < '0' || number[0] > '8')
          return fail("a frequency class is a digit from 0 to 8");
        lemma.frequencyClass = number[0] - '0';
      }
      lemmas.push_back(lemma);
      continue;
    }
    if (lemmas.empty()) return fail("a form before the first \"=\" line");
    std::size_t blank = 0;
    while (blank < line.size() && !isBlank(line[blank])) ++blank;
    MorphSourceForm form;
    for (std::size_t i = 0; i < blank; ++i) {
      if (line[i] != '\'') {
        form.text += line[i];
        continue;
      }
      if (form.stress >= 0 || form.text.empty() || !abc.isVowel(form.text.back()))
        return fail("\"'\" follows a vowel, once a word");
      // The stress is the index of the vowel before the mark: "гора'" gives the text "гора" and
      // stress 3.
      form.stress = static_cast<int>(form.text.size()) - 1;
    }
    const std::string grammar = trimmed(std::string_view(line).substr(blank));
    if (!table.parseGramInfo(grammar.c_str(), form.info, true))
      return fail("grammar the table does not know");
    lemmas.back().forms.push_back(form);
  }
  return true;
}

}  // namespace DictLib
