/*
 * Runs the forms command. It reads flags and NAME=VALUE items, checks each parameter against the
 * query output's parameter sets, and lets FormsFrontEnd run a MorphHtmlOutput query per word list.
 * In HTML mode the page is printed as UTF-8. In text mode the chunks and messages the Controller
 * recorded are turned into lines, and the paradigm and found-word table are rebuilt from the
 * output's own data rather than from the HTML. Parameters travel through a CommandLineStore that
 * every run rebuilds, so one batch query never carries values into the next.
 */
#include "tools/FormsCommand.h"

#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "corelib/HtmlPage.h"
#include "corelib/HtmlText.h"
#include "dictlib/grammar/DGramTab.h"
#include "dictlib/query/QueryHtmlOutput.h"
#include "dictlib/query/WordLink.h"
#include "morphology/MorphDict.h"
#include "phonetics/PhoneticDict.h"
#include "platform/Encoding.h"
#include "tools/CardText.h"
#include "wordforms/MorphHtmlOutput.h"
#include "wordforms/ResultForms.h"

namespace LyrvaneCli {

// Printed by usage; exit code 2 marks a bad invocation or a bad parameter, and 1 marks a query
// whose status was not ok.
const char kFormsUsage[] =
    "usage: lyrvane forms [--html] [NAME=VALUE...] WORD...\n"
    "       lyrvane forms --batch [--html] [NAME=VALUE...] < QUERIES\n"
    "NAME=VALUE sets a query parameter by its name and text form, for example\n"
    "MorphMode=prefix PartOfSpeech=noun LemmasSearch=+ VariantMaxCount=50.\n";

namespace {

using CoreLib::StrEx;
using DictLib::Form;

int usage() {
  std::fputs(kFormsUsage, stderr);
  return 2;
}

// The length is passed, so the conversion does not stop at an embedded terminator.
std::string utf8(const StrEx& s) {
  return Platform::cp1251ToUtf8({s.c_str(), std::size_t(s.length())});
}

// A card's text with the stress as typed input writes it: an apostrophe after the
// stressed vowel instead of the combining accent.
std::string withApostrophes(std::string text) {
  // \xCC\x81 is U+0301, the combining acute accent, in UTF-8. Each two-byte mark becomes one
  // apostrophe, and the next search starts at that apostrophe, which cannot match.
  for (std::size_t p = text.find("\xCC\x81"); p != std::string::npos; p = text.find("\xCC\x81", p))
    text.replace(p, 2, "'");
  return text;
}

std::string htmlText(const StrEx& html) {
  return withApostrophes(cardToText({html.c_str(), std::size_t(html.length())}));
}

// A form as the user would type it: an apostrophe after the stressed vowel, unless the
// word has one vowel or the stressed letter is "ё".
std::string typedForm(const CoreLib::WordT<CoreLib::StrT<31>>& word) {
  // The bytes are Windows-1251, one per letter, so accent indexes the letter directly and the
  // apostrophe can be inserted before converting.
  const std::string letters(word.c_str(), std::size_t(word.length()));
  const int accent = word.accent;
  const unsigned char stressed =
      accent >= 0 && accent < word.length() ? static_cast<unsigned char>(letters[accent]) : 0;
  // 0xB8 and 0xA8 are ё and Ё in Windows-1251. A word with one of them stressed, a one-syllable
  // word or an accent out of range stays as it is. Example: дома with accent 3 becomes дома plus
  // an apostrophe.
  if (accent < 0 || accent >= word.length() || word.countSyllablesFrom(0) < 2 || stressed == 0xB8 ||
      stressed == 0xA8)
    return Platform::cp1251ToUtf8(letters);
  return Platform::cp1251ToUtf8(letters.substr(0, std::size_t(accent) + 1)) + "'" +
         Platform::cp1251ToUtf8(letters.substr(std::size_t(accent) + 1));
}

// The number of characters a UTF-8 text takes on a terminal line.
std::size_t width(const std::string& text) {
  // Counts code points. Continuation bytes (10xxxxxx) add nothing, and neither does a mark from
  // U+0300 to U+032F, which is 0xCC followed by 0x80 to 0xAF. Example: ко́т is eight bytes and 3
  // wide.
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) == 0x80) continue;
    if (c == 0xCC && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0xAF)
      continue;  // a combining mark
    ++n;
  }
  return n;
}

// Rows of cells as lines, each column as wide as its widest cell, two blanks apart.
std::string alignRows(const std::vector<std::vector<std::string>>& rows,
                      const std::string& indent = "") {
  // The last cell of a row never widens its column, so a long trailing text does not push other
  // rows apart. Every padded cell was measured, so the padding cannot go negative.
  std::vector<std::size_t> widths;
  for (const auto& row : rows)
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (widths.size() <= c) widths.push_back(0);
      if (c + 1 < row.size() && width(row[c]) > widths[c]) widths[c] = width(row[c]);
    }
  std::string out;
  for (const auto& row : rows) {
    std::string line = indent;
    for (std::size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      // Example: rows {a, bb, c} and {ddd, e} give widths 3 and 2, so the lines are a, four
      // blanks, bb, two blanks, c, and ddd, two blanks, e.
      if (c + 1 < row.size()) line += std::string(widths[c] - width(row[c]) + 2, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

// The grammar of an info as the card's descriptions write it.
std::string gramText(const DictLib::DGramTab& table, const DictLib::DGramInfo& info) {
  // The long part-of-speech name is lowercased, and the grammemes text follows only when the mask
  // has bits set.
  StrEx name = table.getPartOfSpeechLongName(info.partOfSpeech);
  name.makeLower();
  std::string text = utf8(name);
  if (info.grammemes != 0) text += " " + utf8(table.getGrammemesText(info.grammemes));
  return text;
}

std::string grammemesText(const DictLib::DGramTab& table, std::uint64_t mask) {
  return mask == 0 ? std::string() : utf8(table.getGrammemesText(mask));
}

// The paradigm's blocks, one line per row; a block's heading and column names above it.
std::string paradigmTable(const DictLib::GroupParadigm& paradigm) {
  const DictLib::DGramTab* table = paradigm.gramTab();
  // Without a grammar table no block or column can be named, so nothing is printed.
  if (!table) return {};
  std::string out;
  const auto& blocks = paradigm.superGroups();
  for (std::size_t h = 0; h < blocks.size(); ++h) {
    const DictLib::FormSuperGroup& block = *blocks[h];
    // Only the first block may go without a heading line. It does so only when it has the header's
    // part of speech and a zero common column mask.
    if (!(h == 0 && block.partOfSpeech == paradigm.headerInfo().partOfSpeech &&
          block.commonColumnMask == 0))
      out +=
          gramText(*table, DictLib::DGramInfo(block.partOfSpeech, block.commonColumnMask)) + ":\n";
    std::vector<std::vector<std::string>> rows;
    // A row of column names is added only when the block has columns. Its first cell is blank so
    // the names sit above the form cells.
    if (block.columnUnion != 0) {
      std::vector<std::string> names{""};
      for (std::uint64_t c : block.columns) names.push_back(grammemesText(*table, c));
      rows.push_back(names);
    }
    for (int r = 0; r < block.rowCount(); ++r) {
      std::vector<std::string> row{grammemesText(*table, block.rows[r])};
      for (int c = 0; c < block.columnCount(); ++c) {
        std::string cell;
        // Several shown forms share one cell, separated by commas, in typed spelling.
        for (int k : paradigm.shownForms(block, r, c))
          cell += (cell.empty() ? "" : ", ") + typedForm(paradigm.form(k));
        row.push_back(cell.empty() ? "\xE2\x80\x94" : cell);  // an em dash for no form
      }
      rows.push_back(row);
    }
    out += alignRows(rows, "  ");
  }
  return out;
}

// The parameters of one query by name (Windows-1251 texts). Every query of a batch
// starts from the same values: what the output writes back is not read again.
class CommandLineStore : public DictLib::IQueryParameterStore {
 public:
  // Reads come only from primary and writes go only to written, so nothing the output writes back
  // reaches a later read. The secondary store reads nothing and keeps nothing.
  bool readPrimary(StrEx name, StrEx& text) override { return read(primary, name, text); }
  void writePrimary(StrEx name, StrEx text) override { written[name.c_str()] = text.c_str(); }
  bool readSecondary(StrEx, StrEx&) override { return false; }
  void writeSecondary(StrEx, StrEx) override {}

  // The caller fills primary before a run. written collects every name the output writes, and
  // checkParameter lists those names.
  std::map<std::string, std::string> primary, written;

 private:
  static bool read(const std::map<std::string, std::string>& set, const StrEx& name, StrEx& text) {
    auto it = set.find(name.c_str());
    if (it == set.end()) return false;
    text = it->second.c_str();
    return true;
  }
};

// Keeps the chunks and (in text mode) the messages in the order they come.
class Controller : public DictLib::IQueryOutputController {
 public:
  // For an HTML chunk only text is set; a message fills its type and all three texts.
  struct Event {
    bool isMessage;
    DictLib::MessageType type;
    StrEx text, help, comment;
  };

  // FormsFrontEnd passes true in HTML mode, so there ShowMessageCard returns false and records
  // nothing.
  explicit Controller(bool messagesInCard) : _messagesInCard(messagesInCard) {}

  StrEx MakeWordLink(const char* word, const char* text, int first, int second) override {
    return DictLib::makeWordLink(word, text, first, second);
  }
  StrEx MakeLink(const char* target, const char* text) override {
    return DictLib::makeLink(target, text);
  }
  // Clearing at each start keeps a batch run from printing the previous query's events again.
  bool OnOutputBegin() override {
    events.clear();
    return true;
  }
  void OnFooterDone() override {}
  void OnHeaderDone() override {}
  bool OnHtmlChunk(const StrEx& text) override {
    events.push_back({false, DictLib::MessageType::unknown, text, {}, {}});
    return true;
  }
  void OnBodyDone() override {}
  bool ShowMessageCard(DictLib::MessageType type, const StrEx& text, const StrEx& help,
                       const StrEx& comment) override {
    if (_messagesInCard) return false;
    events.push_back({true, type, text, help, comment});
    return true;
  }
  bool ShowQueryWord(const CoreLib::WordT<StrEx>&) override { return false; }

  std::vector<Event> events;

 private:
  bool _messagesInCard;
};

// Each part is converted to plain text and split into lines. Only the very first line carries the
// message class name; every later line, in any part, is indented two blanks.
std::string messageText(const Controller::Event& e) {
  std::string out;
  std::string prefix = std::string(DictLib::getMessageClassName(e.type)) + ": ";
  for (const StrEx* part : {&e.text, &e.help, &e.comment}) {
    const std::string text = htmlText(*part);
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      out += prefix + text.substr(start, end - start) + "\n";
      prefix = "  ";
      start = end + 1;
    }
  }
  return out;
}

// The name is everything before the first =, and it must be one or more ASCII letters. The value
// is the rest, which may be empty or hold more = signs. Example: a=b=c gives a and b=c, while
// x-y=1 and =5 are not parameters and become query words.
bool splitParameter(const std::string& item, std::string& name, std::string& value) {
  const std::size_t eq = item.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  for (std::size_t i = 0; i < eq; ++i) {
    const char c = item[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  name = item.substr(0, eq);
  value = item.substr(eq + 1);
  return true;
}

// Carriage returns count as blanks, so lines read from CRLF input split the same way.
std::vector<std::string> splitBlanks(const std::string& text) {
  std::vector<std::string> items;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '\r') ++j;
    if (j > i) items.push_back(text.substr(i, j - i));
    i = j;
  }
  return items;
}

class FormsFrontEnd {
 public:
  explicit FormsFrontEnd(bool html)
      : _html(html),
        _controller(html),
        _morph(new DictLib::MorphDict),
        _phonetic(new PhoneticsLib::PhoneticDict),
        _list(new DictLib::ResultForms) {
    // The output keeps the addresses of the controller, the store and the dictionaries, all of
    // which are members of this object.
    _output.setController(&_controller);
    _output.setParameterStore(&_store);
    _output.setDictionaries(CoreLib::LangRussian, _morph.get(), _phonetic.get());
    _output.setResultWords(_list.get());
    if (_html) _output.getPageSettings().charset = 1;  // the page is printed in UTF-8
  }

  // The value is offered to all three parameter sets through a throwaway store. Using | instead of
  // || makes every set try it. These reads do change the output's parameters, which run resets
  // before each query.
  bool checkParameter(const std::string& name, const std::string& value, std::string& error) {
    CommandLineStore probe;
    probe.primary[name] = Platform::utf8ToCp1251(value);
    const bool read =
        _output.getParameters().exchange(&probe, DictLib::ExchangeMode::readPrimary) |
        _output.getExtraParameters().exchange(&probe, DictLib::ExchangeMode::readPrimary) |
        _output.getMorphParameters().exchange(&probe, DictLib::ExchangeMode::readPrimary);
    if (read) return true;
    // On failure, a write-back into a fresh store tells an unknown name from a known name whose
    // value was rejected. The map lists the known names alphabetically.
    CommandLineStore names;
    _output.getParameters().exchange(&names, DictLib::ExchangeMode::writePrimary);
    _output.getExtraParameters().exchange(&names, DictLib::ExchangeMode::writePrimary);
    _output.getMorphParameters().exchange(&names, DictLib::ExchangeMode::writePrimary);
    if (names.written.count(name) == 0) {
      error = "unknown query parameter \"" + name + "\"";
      std::string known;
      for (const auto& n : names.written) known += (known.empty() ? "" : ", ") + n.first;
      error += " (known: " + known + ")";
    } else {
      error = "the value \"" + value + "\" does not fit the parameter " + name;
    }
    return false;
  }

  bool run(const std::string& query, const std::map<std::string, std::string>& parameters) {
    // Resetting here drops values from the previous query and from checkParameter.
    _output.resetParameters();
    _store.primary.clear();
    // Transcriptions belong to the card; the text shows forms and grammar.
    if (!_html) _store.primary["TranscriptionsShow"] = "-";
    for (const auto& p : parameters) _store.primary[p.first] = Platform::utf8ToCp1251(p.second);
    // The words become QueryText unless there are none and QueryText was given. Example: forms
    // QueryText=кот queries кот, while forms дом QueryText=кот queries дом.
    if (!query.empty() || !_store.primary.count("QueryText"))
      _store.primary["QueryText"] = Platform::utf8ToCp1251(query);
    _output.run(_html ? DictLib::OutputMode::fullPageChunks : DictLib::OutputMode::bodyChunks);
    if (_html)
      std::fputs(utf8(_output.getHtml()).c_str(), stdout);
    else
      printText();
    std::fflush(stdout);
    return DictLib::isQueryStatusOk(_output.getStatus());
  }

 private:
  // Events print in arrival order. A paradigm chunk is rebuilt from the output's paradigm. Every
  // chunk from the one opening a table through the one closing it is skipped, and the found-word
  // list is printed once, at the first of them.
  void printText() {
    bool inTable = false;
    for (const auto& e : _controller.events) {
      if (e.isMessage) {
        std::fputs(messageText(e).c_str(), stdout);
        continue;
      }
      const std::string html(e.text.c_str(), std::size_t(e.text.length()));
      if (html.find("<div class='Paradigm'>") != std::string::npos && _output.getParadigm()) {
        printParadigm(html);
        continue;
      }
      if (inTable || html.find("<table") != std::string::npos) {
        if (!inTable) printFoundWords();
        // inTable carries over from chunk to chunk. A chunk holding both tags ends the table at
        // once.
        inTable = html.find("</table>") == std::string::npos;
        continue;
      }
      std::fputs(htmlText(e.text).c_str(), stdout);
    }
  }

  // The headword line (with the lemma form even where the card leaves it to the query
  // word), the aspect partners, then the blocks.
  void printParadigm(const std::string& html) {
    const DictLib::GroupParadigm& paradigm = *_output.getParadigm();
    std::string head;
    const std::size_t start = html.find("<div class='headword'>");
    // Takes the headword div up to, but not including, its closing tag. If either tag is missing,
    // head stays empty and the line holds only the typed lemma.
    const std::size_t end = html.find("</div>", start);
    if (start != std::string::npos && end != std::string::npos)
      head = html.substr(start, end - start);
    // The lemma form as typed input writes it, whether or not the card shows it.
    const std::size_t item = head.find("<b class='headword'>");
    // The bold headword is cut out, including the four characters of </b>, because form 0 is
    // printed in front instead.
    if (item != std::string::npos) head.erase(item, head.find("</b>", item) + 4 - item);
    std::string line = withApostrophes(cardToText(head));
    while (!line.empty() && line.back() == '\n') line.pop_back();
    line = typedForm(paradigm.form(0)) + "  " + line;
    std::printf("%s\n", line.c_str());
    const std::size_t links = html.find("<div class='wordlinks'>");
    if (links != std::string::npos) {
      const std::size_t close = html.find("</div>", links);
      std::string partners = withApostrophes(cardToText(html.substr(links, close - links)));
      // Every newline except one at the very end becomes a blank, so the partners share a single
      // line.
      for (std::size_t p = partners.find('\n'); p != std::string::npos && p + 1 < partners.size();
           p = partners.find('\n'))
        partners.replace(p, 1, " ");
      std::fputs(partners.c_str(), stdout);
    }
    std::fputs(paradigmTable(paradigm).c_str(), stdout);
  }

  // The found words with their lemmas, as the card's table lists them.
  void printFoundWords() {
    DictLib::ResultForms& list = *_list;
    const DictLib::Lemmas& lemmas = *_output.getLemmas();
    // Lemma mode prints each lemma and its grammar. Otherwise each row gives the form, its
    // grammar, its lemma and the lemma's grammar.
    const bool lemmaMode = _output.getMorphParameters().LemmasSearch || lemmas.areAllLemmas();
    const int n = list.getCount();
    // When the count equals the result limit, the list may have been cut short, hence the > in
    // front of it.
    const bool full = n == lemmas.getResultLimit();
    std::vector<std::vector<std::string>> rows;
    const std::string count = " (" + std::string(full ? ">" : "") + std::to_string(n) + ")";
    const std::string lemmasName = utf8(CoreLib::loadLangString(1265, CoreLib::LangNotSet));
    if (lemmaMode)
      rows.push_back({lemmasName + count});
    else
      rows.push_back(
          {utf8(CoreLib::loadLangString(1269, CoreLib::LangNotSet)) + count, "", lemmasName});
    for (int i = 0; i < n; ++i) {
      const auto found = list.getShownWord(i).getFormAndLemma();
      if (found.isNull()) continue;
      Form lemmaForm;
      // If no lemma is stored or building its form yields nothing, the found form itself is used.
      if (!found->lemma.isEmpty()) _morph->buildForm(found->lemma, 0, lemmaForm);
      if (lemmaForm.isEmpty()) lemmaForm = *found;
      if (lemmaMode) {
        rows.push_back({typedForm(lemmaForm), utf8(DictLib::wordGramText(lemmaForm))});
        continue;
      }
      // When lemma and form agree in both text and grammar, the lemma columns show = and nothing
      // else.
      const bool same = lemmaForm.equals(*found) && lemmaForm.gramInfo == found->gramInfo;
      rows.push_back({typedForm(*found), utf8(DictLib::wordGramText(*found)),
                      same ? "=" : typedForm(lemmaForm),
                      same ? "" : utf8(DictLib::wordGramText(lemmaForm))});
    }
    std::fputs(alignRows(rows).c_str(), stdout);
  }

  bool _html;
  Controller _controller;
  CommandLineStore _store;
  CoreLib::CPtr<DictLib::MorphDict> _morph;
  CoreLib::CPtr<PhoneticsLib::PhoneticDict> _phonetic;
  CoreLib::CPtr<DictLib::ResultForms> _list;
  // Declared last, so it is built after, and destroyed before, the members whose addresses the
  // constructor hands it.
  DictLib::MorphHtmlOutput _output;
};

struct QueryLine {
  std::string words;
  std::map<std::string, std::string> parameters;
};

// Parameter items are checked and stored, and a later item overrides an earlier one of the same
// name. The remaining items are joined with single blanks into the query words. The first bad
// parameter is reported and ends the reading.
bool readItems(const std::vector<std::string>& items, FormsFrontEnd& front, QueryLine& line) {
  for (const std::string& item : items) {
    std::string name, value, error;
    if (splitParameter(item, name, value)) {
      if (!front.checkParameter(name, value, error)) {
        std::fprintf(stderr, "lyrvane: %s\n", error.c_str());
        return false;
      }
      line.parameters[name] = value;
    } else {
      line.words += (line.words.empty() ? "" : " ") + item;
    }
  }
  return true;
}

}  // namespace

int formsCommand(const std::vector<std::string>& args) {
  bool html = false, batch = false;
  std::vector<std::string> items;
  // Any other item starting with -- is a usage error, while an item with a single dash is kept as
  // a word.
  for (const std::string& a : args) {
    if (a == "--html")
      html = true;
    else if (a == "--batch")
      batch = true;
    else if (a.size() > 1 && a[0] == '-' && a[1] == '-')
      return usage();
    else
      items.push_back(a);
  }
  FormsFrontEnd front(html);
  QueryLine common;
  if (!readItems(items, front, common)) return 2;
  if (!batch) {
    // A single query needs either words or a QueryText parameter.
    if (common.words.empty() && !common.parameters.count("QueryText")) return usage();
    return front.run(common.words, common.parameters) ? 0 : 1;
  }
  // In batch mode the words come only from input lines, and the command line parameters are the
  // base every line starts from.
  if (!common.words.empty()) return usage();
  bool ok = true, first = true;
  for (std::string text; std::getline(std::cin, text);) {
    QueryLine line;
    line.parameters = common.parameters;
    // A line with a bad parameter makes the exit code 1 but does not stop the batch. A line
    // without a query is skipped silently.
    if (!readItems(splitBlanks(text), front, line)) {
      ok = false;
      continue;
    }
    if (line.words.empty() && !line.parameters.count("QueryText")) continue;
    // Each query is echoed after >, with a blank line before every echo but the first.
    std::printf("%s> %s\n", first ? "" : "\n", line.words.c_str());
    first = false;
    if (!front.run(line.words, line.parameters)) ok = false;
  }
  return ok ? 0 : 1;
}

}  // namespace LyrvaneCli
