// The grouped paradigm as HTML: the headword line (lemma form, transcription, grammar,
// frequency bar), the aspect partners of a verb and the table of blocks, each form
// column followed by its transcription column when transcriptions are shown.
#include <algorithm>
#include <stdexcept>

#include "corelib/HtmlText.h"
#include "corelib/Letters.h"
#include "dictlib/grammar/DGramTab.h"
#include "dictlib/query/QueryOutputController.h"
#include "dictlib/results/ResultValueTypes.h"
#include "morphology/MorphDict.h"
#include "morphology/PartnerLemmas.h"
#include "phonetics/PhoneString.h"
#include "phonetics/Phonetics.h"
#include "platform/Cp1251Literal.h"
#include "wordforms/GroupParadigm.h"

using namespace CoreLib::literals;

namespace DictLib {

namespace {

// String-table ids for the label before a single aspect partner, the label before several, and the
// frequency bar's tooltip.
constexpr unsigned kPairVerb = 1300;
constexpr unsigned kPairVerbs = 1302;
constexpr unsigned kFrequency = 1310;
// The frequency bar: five cells, the filled ones in a "mark" span. Geometric shapes that
// every stock desktop font draws, so the bar shows without a font of our own.
constexpr char kFilledCell[] = "&#9646;";
constexpr char kEmptyCell[] = "&#9647;";
// The letters a column of forms and their transcriptions side by side may hold in all and
// still fit a card at the window's default width.
constexpr int kWideColumnLetters = 22;

// Two forms are the same when compareText finds their letters equal and all three stress positions
// and the grammar info match. writeHeadword uses this to decide whether the headword's
// transcription is worth writing.
bool sameForm(const Form& a, const Form& b) {
  return CoreLib::compareText(a.c_str(), a.length(), b.c_str(), b.length()) == 0 &&
         a.accent == b.accent && a.accent2 == b.accent2 && a.accent3 == b.accent3 &&
         a.gramInfo == b.gramInfo;
}

// Looks up a grammeme by name and turns its index into a one-bit mask. A null table or an unknown
// name gives 0, so writeGrammemes writes nothing and `mask & ~invariable` leaves the mask
// unchanged.
std::uint64_t grammemeMask(const DGramTab* table, const char* name) {
  const int n = table ? table->findGrammeme(name) : -1;
  return n >= 0 ? grammemeBit(n) : 0;
}

}  // namespace

// Renders with the process-wide default page settings.
CoreLib::StrEx GroupParadigm::toHtml() { return toHtml(CoreLib::getDefaultHtmlPageSettings()); }

CoreLib::StrEx GroupParadigm::toHtml(CoreLib::HtmlPageSettings& settings) {
  CoreLib::HtmlPage page(settings);
  // An empty record or a paradigm without forms gives an empty string rather than an empty div.
  if (record.isEmpty() || getSize() == 0) return CoreLib::StrEx();
  page.beginDiv("Paradigm");
  // The headword line and the aspect partners get tooltips when tips are on or when a link maker
  // is set. The table uses _showTips alone.
  const bool headTips = _showTips || _links != nullptr;
  writeHeadword(page, headTips);
  writeAspectPartners(page, headTips);
  // The table is written only when there is more than one form. Its transcription columns need
  // phonetics and a first form that is neither long nor compound.
  if (getSize() > 1) writeTable(page, _phones != nullptr && !isLongOrCompound(form(0)));
  page.closeAll();
  return page.getHtml();
}

void GroupParadigm::writeHeadword(CoreLib::HtmlPage& page, bool tips) {
  page.beginDiv("headword");
  bool written = false;
  // The lemma form is left out when marking is on and the form is itself marked. `written` records
  // whether anything came before, so that separating spaces go only between pieces.
  if (!(_marked && _markedFlag && isMarkedForm(form(0)))) written = page.addHeadword(form(0));
  bool transcribe = _phones && !isLongOrCompound(form(0));
  // With more than one form, the headword's transcription is written only when the first form of
  // the first group differs from form 0. With no groups, or an empty first group, it is not
  // written.
  if (transcribe && getSize() > 1)
    transcribe = !_groups.empty() && !_groups[0]->forms.empty() &&
                 !sameForm(form(_groups[0]->forms[0]), form(0));
  if (transcribe) {
    const CoreLib::StrEx phones = transcription(0);
    if (!phones.isEmpty()) {
      if (written) page.writeSpaces(1);
      page.getHtml() += phones;
      written = true;
    }
  }
  // A space before the grammar only when a form or a transcription precedes it.
  if (written) page.writeSpaces(1);
  writeGramInfo(page, _header, tips);
  // The frequency bar appears only for dictionaries that carry frequencies.
  if (dict.hasFrequencies()) {
    page.writeSpaces(1);
    writeFrequency(page);
  }
  page.endDiv();
}

void GroupParadigm::writeAspectPartners(CoreLib::HtmlPage& page, bool tips) {
  // Lemma ids at or above kNoLemmaId have no aspect partners to look up.
  if (_lemmaId >= kNoLemmaId) return;
  AspectPartnerLemmas partners(&dict);
  if (!partners.find(_lemmaId) || partners.count() == 0) return;
  CoreLib::StrEx& html = page.getHtml();
  page.beginDiv("wordlinks");
  html +=
      CoreLib::loadLangString(partners.count() == 1 ? kPairVerb : kPairVerbs, CoreLib::LangNotSet);
  html += " ";
  // The aspect grammeme in parentheses: a partnerAspect of 1 selects the "нс" grammeme and any
  // other value selects "св". An unknown name gives an empty mask and writes nothing.
  writeGrammemes(page, grammemeMask(_table, partners.partnerAspect() == 1 ? "нс"_w : "св"_w), true,
                 tips);
  html += ": ";
  // Several partners start on a new line unless the page settings ask for inline lists.
  if (partners.count() > 1 && !page.getSettings().inlineLists) page.writeLineBreaks(0);
  for (int i = 0; i < partners.count(); ++i) {
    const FormAndLemma& partner = partners.at(i);
    if (i > 0) html += ", ";
    // With a link maker, MakeWordLink opens an anchor for the partner, addRefWord writes the word
    // inside it, and the anchor is closed after it. Without one, only the word is written.
    if (_links)
      html += _links->MakeWordLink(partner.c_str(), "", static_cast<int>(partner.lemmaId),
                                   partner.formIndex);
    page.addRefWord(partner);
    if (_links) html += "</a>";
  }
  page.endDiv();
}

// Each block is a title over its columns, and each column (a number, a gender) is a table
// of its own that carries the block's row labels: the columns stand side by side where the
// card is wide enough and wrap under one another where it is narrow, every one readable
// with its labels. A column wider than the card still scrolls, its labels kept in view.
void GroupParadigm::writeTable(CoreLib::HtmlPage& page, bool transcriptions) {
  CoreLib::StrEx& html = page.getHtml();
  html += "\n";
  page.beginDiv("forms");
  for (std::size_t h = 0; h < _blocks.size(); ++h) {
    const FormSuperGroup& block = *_blocks[h];
    page.beginDiv("block");
    // The first block's title is skipped when it would only repeat the headword's part of speech
    // and the block has no grammemes common to its columns.
    if (!(h == 0 && block.partOfSpeech == _header.partOfSpeech && block.commonColumnMask == 0)) {
      html += "<div" + CoreLib::htmlClassAttribute("title") + ">";
      writeGramInfo(page, DGramInfo(block.partOfSpeech, block.commonColumnMask), _showTips);
      html += "</div>\n";
    }
    // A block of one column in a paradigm of several columns is written as a wide column (index
    // -1). Each row's forms and transcriptions share one cell, and no transcription column
    // follows.
    if (block.columnCount() == 1 && _columnCount > 1) {
      writeColumn(page, block, -1, false);
    } else {
      for (int c = 0; c < block.columnCount(); ++c) writeColumn(page, block, c, transcriptions);
    }
    page.endDiv();
  }
  page.endDiv();
}

void GroupParadigm::writeColumn(CoreLib::HtmlPage& page, const FormSuperGroup& block, int column,
                                bool transcriptions) {
  CoreLib::StrEx& html = page.getHtml();
  bool labels = false;
  // The label column is written only when at least one row carries grammemes.
  for (int r = 0; r < block.rowCount(); ++r) labels = labels || block.rows[r] != 0;
  // A column of long forms beside their transcriptions would be wider than a narrow card:
  // there each transcription goes under its form, in the form's cell.
  const bool under = transcriptions && column >= 0 && longColumn(block, column);
  // `transcribed` keeps the caller's choice for sizing the rows, because `transcriptions` is
  // cleared when transcriptions go under their forms.
  const bool transcribed = transcriptions;
  if (under) transcriptions = false;
  page.beginTable(nullptr, "words grid");
  // A header row only when the block has column grammemes. The wide column uses column 0's mask,
  // and the invariable grammeme is left out because single-form cells show it under their form.
  // The header spans two cells when a transcription column follows.
  if (block.columnUnion != 0) {
    html += "<tr" + CoreLib::htmlClassAttribute("columns") + ">";
    if (labels) html += "<td" + CoreLib::htmlClassAttribute("label") + "></td>";
    html += transcriptions ? "<th colspan=2>" : "<th>";
    const std::uint64_t invariable = grammemeMask(_table, "неизм"_w);
    const std::uint64_t mask = block.columns[column < 0 ? 0 : column];
    writeGrammemes(page, mask & ~invariable, false, _showTips);
    html += "</th></tr>\n";
  }
  for (int r = 0; r < block.rowCount(); ++r) {
    html += "<tr>";
    if (labels) {
      // The row is as tall as its tallest cell in any column of the block, so that the
      // rows of columns side by side stay level.
      int lines = 1;
      // Only cells that start a one-row span count, and none count for the wide column. In long
      // columns with transcriptions each form takes two lines. Example: a cell of three forms in
      // such a column needs 6 lines.
      for (int c = 0; c < block.columnCount() && column >= 0; ++c)
        if (block.cellData(r, c) >= 0 && rowSpan(block, r, c) == 1)
          lines = std::max(lines, int(shownForms(block, r, c).size()) *
                                      (transcribed && longColumn(block, c) ? 2 : 1));
      // Capped at 6, so the label classes run from "l2" to "l6".
      lines = std::min(lines, 6);
      html += "<th" +
              CoreLib::htmlClassAttribute(
                  lines > 1 ? CoreLib::formatString("label l%d", lines).c_str() : "label") +
              ">";
      if (block.rows[r] != 0) writeGrammemes(page, block.rows[r], false, _showTips);
      html += "</th>";
    }
    if (column < 0)
      writeWideRow(page, block, r);
    else
      writeCell(page, block, r, column, transcriptions, under);
    html += "</tr>\n";
  }
  page.endTable();
}

// A column is long when twice its longest shown form, plus 4 letters for row labels, exceeds
// kWideColumnLetters. Example: with labels, a longest form of 9 letters gives 22, which is not
// long, while 10 letters gives 24, which is long.
bool GroupParadigm::longColumn(const FormSuperGroup& block, int column) const {
  bool labels = false;
  int longest = 0;
  for (int r = 0; r < block.rowCount(); ++r) {
    labels = labels || block.rows[r] != 0;
    for (const int k : shownForms(block, r, column)) longest = std::max(longest, form(k).length());
  }
  return 2 * longest + (labels ? 4 : 0) > kWideColumnLetters;
}

void GroupParadigm::writeWideRow(CoreLib::HtmlPage& page, const FormSuperGroup& block, int row) {
  // The wide column's row takes the shown forms of column 0. A row without any form throws
  // std::invalid_argument.
  const std::vector<int> forms = shownForms(block, row, 0);
  if (forms.empty()) throw std::invalid_argument("GroupParadigm: a row without a form");
  CoreLib::StrEx& html = page.getHtml();
  html += "<td>";
  for (std::size_t i = 0; i < forms.size(); ++i) {
    if (i > 0) html += ", ";
    writeForm(page, forms[i], isMarkedForm(form(forms[i])) ? "mark" : "");
    const CoreLib::StrEx phones = transcription(forms[i]);
    // A form whose transcription comes out empty is written without one.
    if (!phones.isEmpty()) html += " " + phones;
  }
  html += "</td>";
}

void GroupParadigm::writeCell(CoreLib::HtmlPage& page, const FormSuperGroup& block, int row, int c,
                              bool transcriptions, bool under) {
  CoreLib::StrEx& html = page.getHtml();
  const std::uint64_t invariable = grammemeMask(_table, "неизм"_w);
  const std::vector<int> forms = shownForms(block, row, c);
  // A cell without forms shows a dash, and its empty transcription cell keeps the columns aligned.
  if (forms.empty()) {
    html += "<td>&mdash;</td>";
    if (transcriptions) html += "<td" + CoreLib::htmlClassAttribute("transc") + "></td>";
    return;
  }
  // When the row above holds the same first form, this cell lies under that cell's rowspan and
  // writes nothing.
  if (row > 0) {
    const int above = block.cellData(row - 1, c);
    if (above >= 0 && block.data[above].form == forms[0]) return;  // under a rowspan
  }
  const CoreLib::StrEx span = CoreLib::rowspanAttribute(rowSpan(block, row, c));
  if (under) {
    // A single marked form marks the whole cell. With several forms, each marked form gets its own
    // mark class instead.
    const bool marked = forms.size() == 1 && isMarkedForm(form(forms[0]));
    html += "<td" + span + (marked ? CoreLib::htmlClassAttribute("mark") : CoreLib::StrEx()) + ">";
    for (std::size_t i = 0; i < forms.size(); ++i) {
      // The transcription is a line of its own (a block), which ends the form's line too.
      writeForm(page, forms[i], !marked && isMarkedForm(form(forms[i])) ? "mark" : "");
      html += "<span" + CoreLib::htmlClassAttribute("transc") + ">" + transcription(forms[i]) +
              "</span>";
    }
    html += "</td>";
    return;
  }
  // A single form may carry the invariable grammeme in parentheses on a line below. Its
  // transcription cell shares the form cell's rowspan and mark.
  if (forms.size() == 1) {
    const bool marked = isMarkedForm(form(forms[0]));
    html += "<td" + span + (marked ? CoreLib::htmlClassAttribute("mark") : CoreLib::StrEx()) + ">";
    writeForm(page, forms[0], "");
    if (block.columns[c] & invariable) {
      page.writeLineBreaks(0);
      writeGrammemes(page, invariable, true, _showTips);
    }
    html += "</td>";
    if (transcriptions)
      html += "<td" + span + CoreLib::htmlClassAttribute(marked ? "mark transc" : "transc") + ">" +
              transcription(forms[0]) + "</td>";
    return;
  }
  // Several forms go one per line when a transcription column follows, so they line up with their
  // transcriptions. Otherwise they are separated by commas.
  html += "<td" + span + ">";
  for (std::size_t i = 0; i < forms.size(); ++i) {
    if (i > 0) html += transcriptions ? "<br>" : ", ";
    writeForm(page, forms[i], isMarkedForm(form(forms[i])) ? "mark" : "");
  }
  html += "</td>";
  if (transcriptions) {
    html += "<td" + span + CoreLib::htmlClassAttribute("transc") + ">";
    for (std::size_t i = 0; i < forms.size(); ++i) {
      if (i > 0) html += ",<br>";
      html += transcription(forms[i]);
    }
    html += "</td>";
  }
}

// Counts the rows from `row` down that hold the same first form, stopping at the first empty or
// different cell. The starting cell must hold data, since its index is used directly.
int GroupParadigm::rowSpan(const FormSuperGroup& block, int row, int column) const {
  const int first = block.data[block.cellData(row, column)].form;
  int n = 1;
  for (int r = row + 1; r < block.rowCount(); ++r) {
    const int d = block.cellData(r, column);
    if (d < 0 || block.data[d].form != first) break;
    ++n;
  }
  return n;
}

void GroupParadigm::writeForm(CoreLib::HtmlPage& page, int k, const char* classes) const {
  page.addWordItem(form(k), classes);
}

// Transcribes a copy of form k into _phones and renders _phones as HTML. Without phonetics, or
// when transcription fails, the result is an empty string.
CoreLib::StrEx GroupParadigm::transcription(int k) const {
  if (!_phones || !_phones->phonetics()) return CoreLib::StrEx();
  Form copy(form(k));
  const PhoneticsLib::Phonetics& phonetics = *_phones->phonetics();
  if (!phonetics.transcribe(copy, *_phones, nullptr, true)) return CoreLib::StrEx();
  return phonetics.phonesToHtml(*_phones);
}

void GroupParadigm::writeGramInfo(CoreLib::HtmlPage& page, const DGramInfo& info, bool tips) const {
  if (!_table) return;
  CoreLib::StrEx& html = page.getHtml();
  // The abbr tooltip with the grammar's full text, one item per line, is added only when tips are
  // on and there are grammemes.
  const bool abbr = tips && info.grammemes != 0;
  if (abbr)
    html +=
        "<abbr title=\"" + CoreLib::htmlEscape(_table->gramInfoToText(info, "\n").c_str()) + "\">";
  CoreLib::StrEx name = _table->getPartOfSpeechLongName(info.partOfSpeech);
  name.makeLower();
  CoreLib::StrEx grammemes = _table->getGrammemesText(info.grammemes);
  // Non-breaking spaces keep a many-word part-of-speech name or grammeme list on one line.
  CoreLib::spacesToNbsp(name);
  CoreLib::spacesToNbsp(grammemes);
  page.writeDescription(name.c_str(), grammemes.c_str(), false);
  if (abbr) html += "</abbr>";
}

void GroupParadigm::writeGrammemes(CoreLib::HtmlPage& page, std::uint64_t mask, bool inParentheses,
                                   bool tips) const {
  // Nothing is written without a grammar table or for an empty mask.
  if (!_table || mask == 0) return;
  CoreLib::StrEx& html = page.getHtml();
  if (tips)
    html +=
        "<abbr title=\"" + CoreLib::htmlEscape(_table->grammemesToText(mask, "\n").c_str()) + "\">";
  page.writeDescSpan(_table->getGrammemesText(mask).c_str(), inParentheses);
  if (tips) html += "</abbr>";
}

void GroupParadigm::writeFrequency(CoreLib::HtmlPage& page) const {
  // A frequency class of 255 writes no bar.
  if (_frequencyClass == 255) return;
  CoreLib::StrEx& html = page.getHtml();
  html += "<span class='frequency' title=\"" +
          CoreLib::htmlEscape(CoreLib::loadLangString(kFrequency, CoreLib::LangNotSet).c_str()) +
          "\">";
  const int f = FrequencyType::fromFrequencyClass(static_cast<std::uint8_t>(_frequencyClass));
  // For f from 1 to 6 the bar has five cells: 6 − f filled and f − 1 empty. Example: f = 2 gives
  // four filled cells and one empty, and f = 6 gives five empty cells and no mark span.
  if (f < 6) {
    html += "<span class='mark'>";
    for (int i = 0; i < 6 - f; ++i) html += kFilledCell;
    html += "</span>";
  }
  for (int i = 1; i < f; ++i) html += kEmptyCell;
  html += "</span>";
}

}  // namespace DictLib
