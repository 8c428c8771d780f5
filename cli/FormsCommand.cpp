#include "cli/FormsCommand.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CardText.h"
#include "cli/EchoText.h"
#include "cli/FrontEnd.h"
#include "cli/QueryInput.h"
#include "corelib/Alphabet.h"
#include "corelib/HtmlPage.h"
#include "corelib/HtmlText.h"
#include "dictlib/grammar/DGramTab.h"
#include "dictlib/query/QueryHtmlOutput.h"
#include "morphology/MorphDict.h"
#include "phonetics/PhoneticDict.h"
#include "platform/Encoding.h"
#include "wordforms/MorphHtmlOutput.h"
#include "wordforms/ReadingNotes.h"
#include "wordforms/ResultForms.h"

namespace LyrvaneCli {

const char kFormsUsage[] =
    "usage: lyrvane forms [--html] [NAME=VALUE...] WORD...\n"
    "       lyrvane forms --batch [--html] [NAME=VALUE...] < QUERIES\n"
    "NAME=VALUE sets a query parameter by its name and text form, for example\n"
    "MorphMode=prefix PartOfSpeech=noun LemmasSearch=+ VariantMaxCount=50.\n";

namespace {

using CoreLib::StrEx;
using DictLib::Form;

// A card's text with the stress as typed input writes it: an apostrophe after the
// stressed vowel instead of the combining accent.
std::string withApostrophes(std::string text) {
  for (std::size_t p = text.find("\xCC\x81"); p != std::string::npos; p = text.find("\xCC\x81", p))
    text.replace(p, 2, "'");
  return text;
}

std::string typedCardText(std::string_view html) { return withApostrophes(cardToText(html)); }

std::string htmlText(const StrEx& html) {
  return typedCardText({html.c_str(), std::size_t(html.length())});
}

// A form as the user would type it: an apostrophe after the stressed vowel, unless the
// word has one vowel or the stressed letter is "ё".
std::string typedForm(const CoreLib::WordT<CoreLib::StrT<31>>& word) {
  const std::string letters(word.c_str(), std::size_t(word.length()));
  const int accent = word.accent;
  const unsigned char stressed =
      accent >= 0 && accent < word.length() ? static_cast<unsigned char>(letters[accent]) : 0;
  if (accent < 0 || accent >= word.length() || word.countSyllablesFrom(0) < 2 || stressed == 0xB8 ||
      stressed == 0xA8)
    return Platform::cp1251ToUtf8(letters);
  return Platform::cp1251ToUtf8(letters.substr(0, std::size_t(accent) + 1)) + "'" +
         Platform::cp1251ToUtf8(letters.substr(std::size_t(accent) + 1));
}

// The number of characters a UTF-8 text takes on a terminal line.
std::size_t width(const std::string& text) {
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
      if (c + 1 < row.size()) line += std::string(widths[c] - width(row[c]) + 2, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return out;
}

// The grammar of an info as the card's descriptions write it.
std::string gramText(const DictLib::DGramTab& table, const DictLib::DGramInfo& info) {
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
  if (!table) return {};
  std::string out;
  const auto& blocks = paradigm.superGroups();
  for (std::size_t h = 0; h < blocks.size(); ++h) {
    const DictLib::FormSuperGroup& block = *blocks[h];
    if (!(h == 0 && block.partOfSpeech == paradigm.headerInfo().partOfSpeech &&
          block.commonColumnMask == 0))
      out +=
          gramText(*table, DictLib::DGramInfo(block.partOfSpeech, block.commonColumnMask)) + ":\n";
    std::vector<std::vector<std::string>> rows;
    if (block.columnUnion != 0) {
      std::vector<std::string> names{""};
      for (std::uint64_t c : block.columns) names.push_back(grammemesText(*table, c));
      rows.push_back(names);
    }
    for (int r = 0; r < block.rowCount(); ++r) {
      std::vector<std::string> row{grammemesText(*table, block.rows[r])};
      for (int c = 0; c < block.columnCount(); ++c) {
        std::string cell;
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

class FormsFrontEnd : public OutputCommand {
 public:
  explicit FormsFrontEnd(bool html) : OutputCommand(html), _list(new DictLib::ResultForms) {
    attach(_output, _list.get());
  }

  // Several words are answered one by one, each under its own "> word" line as a batch
  // line is, the answer failing when one of them did: the forms of a phrase are those of
  // its words.
  bool run(const QueryLine& line) override {
    const std::vector<std::string> words = splitBlanks(line.words);
    if (words.size() < 2) return runOne(line);
    bool ok = true;
    for (std::size_t i = 0; i < words.size(); ++i) {
      std::printf("%s> %s\n", i == 0 ? "" : "\n",
                  (_html ? echoHtml(words[i]) : echoText(words[i])).c_str());
      QueryLine one = line;
      one.words = words[i];
      if (!runOne(one)) ok = false;
    }
    return ok;
  }

 private:
  bool runOne(const QueryLine& line) {
    // Transcriptions belong to the card; the text shows forms and grammar.
    if (_html)
      setQuery(line);
    else
      setQuery(line, {{"TranscriptionsShow", "-"}});
    return runQuery();
  }

  DictLib::IQueryParameters& ownParameters() override { return _output.getMorphParameters(); }

  void printText() override {
    bool inTable = false;
    for (const auto& e : _controller.events) {
      if (e.isMessage) {
        std::fputs(messageText(e, typedCardText).c_str(), stdout);
        continue;
      }
      const std::string html(e.text.c_str(), std::size_t(e.text.length()));
      if (html.find("<div class='Paradigm'>") != std::string::npos && _output.getParadigm()) {
        printParadigm(html);
        continue;
      }
      if (inTable || html.find("<table") != std::string::npos) {
        if (!inTable) printFoundWords();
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
    const std::size_t end = html.find("</div>", start);
    if (start != std::string::npos && end != std::string::npos)
      head = html.substr(start, end - start);
    // The lemma form as typed input writes it, whether or not the card shows it.
    const std::size_t item = head.find("<b class='headword'>");
    if (item != std::string::npos) head.erase(item, head.find("</b>", item) + 4 - item);
    std::string line = withApostrophes(cardToText(head));
    while (!line.empty() && line.back() == '\n') line.pop_back();
    line = typedForm(paradigm.form(0)) + "  " + line;
    std::printf("%s\n", line.c_str());
    const std::size_t links = html.find("<div class='wordlinks'>");
    if (links != std::string::npos) {
      const std::size_t close = html.find("</div>", links);
      std::string partners = withApostrophes(cardToText(html.substr(links, close - links)));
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
    const bool lemmaMode = _output.getMorphParameters().LemmasSearch || lemmas.areAllLemmas();
    const int n = list.getCount();
    const bool full = n == lemmas.getResultLimit();
    std::vector<std::vector<std::string>> rows;
    const std::string count = " (" + std::string(full ? ">" : "") + std::to_string(n) + ")";
    const std::string lemmasName = utf8(CoreLib::loadLangString(1265, CoreLib::LangNotSet));
    if (lemmaMode)
      rows.push_back({lemmasName + count});
    else
      rows.push_back(
          {utf8(CoreLib::loadLangString(1269, CoreLib::LangNotSet)) + count, "", lemmasName});
    std::vector<CoreLib::CPtr<DictLib::FormAndLemma>> records;
    std::vector<const DictLib::FormAndLemma*> found;
    for (int i = 0; i < n; ++i) {
      records.push_back(list.getShownWord(i).getFormAndLemma());
      if (!records.back().isNull()) found.push_back(records.back().get());
    }
    // Readings printed alike say in which form they differ.
    const std::vector<Form> notes = DictLib::distinguishingForms(*_morph, found);
    for (std::size_t i = 0; i < found.size(); ++i) {
      Form lemmaForm;
      if (!found[i]->lemma.isEmpty()) _morph->buildForm(found[i]->lemma, 0, lemmaForm);
      if (lemmaForm.isEmpty()) lemmaForm = *found[i];
      std::vector<std::string> row;
      if (lemmaMode) {
        row = {typedForm(lemmaForm), utf8(DictLib::wordGramText(lemmaForm))};
      } else {
        const bool same = lemmaForm.equals(*found[i]) && lemmaForm.gramInfo == found[i]->gramInfo;
        row = {typedForm(*found[i]), utf8(DictLib::wordGramText(*found[i])),
               same ? "=" : typedForm(lemmaForm),
               same ? "" : utf8(DictLib::wordGramText(lemmaForm))};
      }
      if (!notes[i].isEmpty())
        row.push_back("(" + typedForm(notes[i]) + " " + utf8(DictLib::wordGramText(notes[i])) +
                      ")");
      rows.push_back(row);
    }
    std::fputs(alignRows(rows).c_str(), stdout);
  }

  CoreLib::CPtr<DictLib::ResultForms> _list;
  DictLib::MorphHtmlOutput _output;
};

}  // namespace

int formsCommand(const std::vector<std::string>& args) {
  return runCommand(args, kFormsUsage, [](bool html) -> std::unique_ptr<QueryCommand> {
    return std::make_unique<FormsFrontEnd>(html);
  });
}

}  // namespace LyrvaneCli
