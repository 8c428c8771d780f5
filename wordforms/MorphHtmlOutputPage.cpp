// What the grammatical output writes into the card: the headword line of a word query,
// the pattern line of a pattern query, the table of found words with their lemmas, the
// paradigm of the chosen lemma, the information pages and the help page.
#include <stdexcept>

#include "corelib/HtmlText.h"
#include "corelib/Letters.h"
#include "morphology/MorphDict.h"
#include "phonetics/PhoneticDict.h"
#include "wordforms/MorphHtmlOutput.h"
#include "wordforms/ReadingNotes.h"
#include "wordforms/ResultForms.h"

namespace DictLib {

namespace {

constexpr std::uint8_t kStressCorrected = 5;
constexpr std::uint8_t kSpellingCorrected = 6;
constexpr int kInvariable = 29;  // "неизм"

bool sameForm(const Form& a, const Form& b) { return a.equals(b) && a.gramInfo == b.gramInfo; }

CoreLib::StrEx message(unsigned id) { return CoreLib::loadLangString(id, CoreLib::LangNotSet); }

}  // namespace

void MorphHtmlOutput::sendWordToController(const Form& word) {
  if (_controller) _controller->ShowQueryWord(CoreLib::WordT<CoreLib::StrEx>(word));
}

// Sends the query word with the grammar filter to the controller before any check, so the
// controller gets it even when nothing is found. Failed statuses throw, QueryStatus::none writes
// nothing and returns false, and true means some result was written.
bool MorphHtmlOutput::writeResults(QueryStatus status) {
  const MorphQueryParameters& p = _morphParameters;
  Form headword(_queryWord);
  headword.gramInfo = p.gramFilter();
  sendWordToController(headword);
  if (!isQueryStatusOk(status))
    throw std::invalid_argument("MorphHtmlOutput::writeResults: a failed status");
  if (status == QueryStatus::none) return false;
  // Pattern queries get the lemma-link line and a warning when the list is full; word queries get
  // the headword line and a warning when the status is 5 or 6.
  if (p.MorphMode != MorphSearchMode::word) {
    if (status == QueryStatus::noResults) {
      addErrorById(kPatternNotFound);
      return false;
    }
    writeLemmaLink(status);
    // A count equal to the result limit means the search stopped at the limit. The warning's help
    // text names p.VariantMaxCount.
    if (_lemmas->count() == _lemmas->getResultLimit()) {
      const CoreLib::StrEx help =
          CoreLib::formatString(message(kTooManyWordsHelp).c_str(), int(p.VariantMaxCount));
      addWarning(message(kTooManyWords), help, message(kTooManyWordsComment));
    }
  } else {
    if (status == QueryStatus::noResults) {
      addErrorById(kWordNotFound);
      return false;
    }
    writeHeadword(status);
    // A predicted word shows only its headword line with the predicted grammar; no table or
    // paradigm follows.
    if (status == QueryStatus::presumably) return true;
    if (status == kStressCorrected) addWarningById(kStressNotFound, kStressHelp);
    if (status == kSpellingCorrected) addWarningById(kWordNotFound, kSpellingHelp);
  }
  // Several results, or no chosen lemma, give the table of found words. Only a single result with
  // a chosen lemma gets the paradigm.
  if (!hasSingleResult() || _chosen.isNull()) {
    writeFoundWordsTable();
    return true;
  }
  // The query form is highlighted in the paradigm only for word queries found as typed (success or
  // variants), not after a stress or spelling correction.
  const bool mark = p.MorphMode == MorphSearchMode::word &&
                    (status == QueryStatus::success || status == QueryStatus::variants);
  buildParadigmGroups(mark);
  return true;
}

// With more than one shown word, prints each spelling and stress pair separated by "//". Otherwise
// prints the query word with its transcription and a grammar tooltip.
void MorphHtmlOutput::writeHeadword(QueryStatus status) {
  if (_morphParameters.MorphMode != MorphSearchMode::word)
    throw std::invalid_argument("MorphHtmlOutput::writeHeadword: not a word query");
  ResultWords& list = *_resultWords;
  if (status == QueryStatus::success || status == QueryStatus::variants) {
    const int n = list.getCount();
    if (n > 1) {
      const ResultWord& first = list.getShownWord(0);
      // A found word the dictionary leaves unstressed shows the stress the user typed.
      const int typed = _queryWord.accent;
      const auto shownAccent = [&](const ResultWord& w) {
        return w.accent < 0 && typed >= 0 ? typed : int(w.accent);
      };
      _queryWord.assign(first.c_str());
      _queryWord.accent = first.accent < 0 && typed >= 0 ? typed : CoreLib::kStressUndetermined;
      _page.addHeadword(_queryWord);
      Form::Word last;
      last.assign(first.c_str());
      last.accent = shownAccent(first);
      for (int i = 1; i < n; ++i) {
        const ResultWord& w = list.getShownWord(i);
        // Each shown word is compared only with the word printed just before it. Shown words A, A,
        // B, A print as A // B // A.
        if (CoreLib::compareText(w.c_str(), w.length(), last.c_str(), last.length()) == 0 &&
            shownAccent(w) == last.accent)
          continue;
        _page.getHtml() += "&ensp;//&ensp;";
        last.assign(w.c_str());
        last.accent = shownAccent(w);
        _page.addHeadword(last);
      }
      _page.writeLineBreaks(0);
    }
  } else {
    // One-syllable words are shown unmarked.
    if (_queryWord.accent >= 0 && _queryWord.countSyllablesFrom(0) == 1)
      _queryWord.accent = CoreLib::kStressUndetermined;
    _page.addHeadword(_queryWord);
    // A transcription is written only when transcriptions are on, both phonetic objects exist and
    // the stress can be placed.
    if (_morphParameters.TranscriptionsShow && _phonetics && _phoneString) {
      Form word(_queryWord);
      word.gramInfo = _morphParameters.gramFilter();
      if (_phonetics->canPlaceStress(word) &&
          _phonetics->transcribe(word, *_phoneString, nullptr, true)) {
        _page.writeSpaces(2);
        _page.getHtml() += _phonetics->phonesToHtml(*_phoneString);
      }
    }
    // A predicted word shows the chosen lemma's grammar. A corrected word (status 5 or 6) shows
    // the searched word's grammar, only when the search was by word and that grammar has a part of
    // speech.
    if (status == QueryStatus::presumably && !_chosen.isNull()) {
      _page.writeSpaces(2);
      writeGrammarTooltip(_page, *_chosen, true, true);
    } else if ((status == kStressCorrected || status == kSpellingCorrected) &&
               _lemmas->queryKind() == Lemmas::byWord &&
               _lemmas->queryWord().gramInfo.hasPartOfSpeech()) {
      _page.writeSpaces(2);
      writeGrammarTooltip(_page, _lemmas->queryWord(), true, false);
    }
    _page.writeLineBreaks(0);
  }
  // Each section is flushed as soon as it is written.
  flushOutput();
}

// One result writes the query and an arrow, but only when a lemma is given or chosen; otherwise it
// writes nothing. Several results write the query with the searched grammar. A status that does
// not fit the count throws.
void MorphHtmlOutput::writeLemmaLink(QueryStatus status) {
  if (_morphParameters.MorphMode == MorphSearchMode::word)
    throw std::invalid_argument("MorphHtmlOutput::writeLemmaLink: a word query");
  if (listCount() == 1) {
    if (_morphParameters.hasLemma() || !_chosen.isNull()) {
      if (status != QueryStatus::success)
        throw std::invalid_argument("MorphHtmlOutput::writeLemmaLink: one word, another status");
      _page.addHeadword(_queryWord);
      _page.getHtml() += "&ensp; <span class=\"right_arrow\">=></span>";
    }
  } else {
    if (status != QueryStatus::variants && status != QueryStatus::noResults)
      throw std::invalid_argument("MorphHtmlOutput::writeLemmaLink: several words, another status");
    _page.addHeadword(_queryWord);
    if (_lemmas->queryKind() == Lemmas::byWord && _lemmas->queryWord().gramInfo.hasPartOfSpeech()) {
      _page.writeSpaces(2);
      writeGrammarTooltip(_page, _lemmas->queryWord(), true, false);
    }
    _page.writeLineBreaks(0);
  }
  flushOutput();
}

// Writes exactly three cells: the word, its transcription and its grammar tooltip. When there is
// no transcription, the word cell spans two columns. The table header's colspan=3 depends on this
// count.
void MorphHtmlOutput::writeWordCells(const Form& word, int lemmaId, int formIndex) {
  CoreLib::StrEx& html = _page.getHtml();
  bool transcribed = false;
  if (_morphParameters.TranscriptionsShow && _phonetics && _phoneString &&
      _phonetics->canPlaceStress(word) && !isLongOrCompound(word)) {
    Form copy(word);
    transcribed = _phonetics->transcribe(copy, *_phoneString, nullptr, true);
  }
  html += transcribed ? "<td>" : "<td colspan=2>";
  // The link tag is opened and closed under the same condition, so the anchor always pairs around
  // the word item.
  if (lemmaId != -1 && _controller)
    html += _controller->MakeWordLink(word.c_str(), "", lemmaId, formIndex);
  _page.addWordItem(word, "");
  if (lemmaId != -1 && _controller) html += "</a>";
  if (transcribed) html += "</td><td>" + _phonetics->phonesToHtml(*_phoneString);
  html += "</td><td>";
  writeGrammarTooltip(_page, word, _morphParameters.GrammarToolTipsShow, false);
  html += "</td>";
}

// Lemma mode writes one three-cell group per row. Otherwise it writes the form's group, then the
// lemma's group, or a "=" cell spanning three columns when the form is its own lemma. The header
// count gets a "&gt;" prefix when the list is full: a limit of 50 with 50 words prints "(>50)".
void MorphHtmlOutput::writeFoundWordsTable() {
  ResultWords& list = *_resultWords;
  const bool lemmaMode = _morphParameters.LemmasSearch || _lemmas->areAllLemmas();
  CoreLib::StrEx& html = _page.getHtml();
  _page.beginTable(nullptr, "");
  const int n = list.getCount();
  const bool full = n == _lemmas->getResultLimit();
  html += "<tr><th colspan=3>";
  html += message(lemmaMode ? kLemmasHeader : kWordFormsHeader);
  html += CoreLib::formatString(" (%s%d)</th>", full ? "&gt;" : "", n);
  if (!lemmaMode) html += "<th colspan=3>" + message(kLemmasHeader) + "</th>";
  html += "</tr>\n";
  // The found records are kept alive while the rows are written.
  std::vector<CoreLib::CPtr<FormAndLemma>> records;
  // Words without a record are dropped here. rows and notes share indexes, but these differ from
  // the list's indexes once any word is dropped.
  std::vector<const FormAndLemma*> rows;
  for (int i = 0; i < n; ++i) {
    records.push_back(list.getShownWord(i).getFormAndLemma());
    if (!records.back().isNull()) rows.push_back(records.back().get());
  }
  const std::vector<Form> notes = distinguishingForms(*_morphDict, rows);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const FormAndLemma* found = rows[row];
    Form lemmaForm;
    if (!found->lemma.isEmpty()) _morphDict->buildForm(found->lemma, 0, lemmaForm);
    // A lemma id at or above kNoLemmaId becomes -1, and writeWordCells then writes the word
    // without a link.
    int lemmaId = found->lemmaId < kNoLemmaId ? static_cast<int>(found->lemmaId) : -1;
    if (lemmaForm.gramInfo.hasGrammeme(kInvariable)) lemmaId = -1;
    html += "<tr>";
    if (lemmaMode) {
      writeWordCells(lemmaForm.isEmpty() ? Form(*found) : lemmaForm, lemmaId, 0);
    } else {
      writeWordCells(*found, lemmaId, found->formIndex);
      if (!lemmaForm.isEmpty() && !sameForm(lemmaForm, *found))
        writeWordCells(lemmaForm, lemmaId, 0);
      else
        html += "<td colspan=3>=</td>";
    }
    // The extra cell appears only for rows that distinguishingForms found printed alike with
    // another row.
    if (!notes[row].isEmpty()) {
      html += "<td class='reading'>(";
      _page.addWordItem(notes[row], "");
      html += " ";
      writeGrammarTooltip(_page, notes[row], _morphParameters.GrammarToolTipsShow, false);
      html += ")</td>";
    }
    html += "</tr>\n";
    // The buffer is flushed whenever it passes 4096 characters, so a long table is sent in pieces.
    if (html.length() > 4096) flushOutput();
  }
  _page.endTable();
  flushOutput();
}

// The marked form is the chosen lemma's form as it is when a lemma was given. Otherwise it takes
// the part of speech of the grammar filter, when the filter has one. The transcriber, link maker
// and tooltip setting are all set before toHtml is called.
void MorphHtmlOutput::buildParadigmGroups(bool mark) {
  const MorphQueryParameters& p = _morphParameters;
  if (_chosen.isNull())
    throw std::invalid_argument("MorphHtmlOutput::buildParadigmGroups: no chosen lemma");
  if (!p.hasLemma() && listCount() == 0)
    throw std::invalid_argument("MorphHtmlOutput::buildParadigmGroups: no found word");
  _paradigm = std::make_unique<GroupParadigm>(*_morphDict, _chosen);
  if (p.hasLemma()) {
    _paradigm->setMarkedForm(*_chosen, mark);
  } else {
    Form marked(*_chosen);
    const DGramInfo filter = p.gramFilter();
    if (filter.hasPartOfSpeech()) marked.gramInfo.partOfSpeech = filter.partOfSpeech;
    _paradigm->setMarkedForm(marked, mark);
  }
  // A null transcriber turns transcriptions off in the paradigm.
  _paradigm->setTranscriber(p.TranscriptionsShow ? _phoneString.get() : nullptr);
  _paradigm->setLinkMaker(_controller);
  _paradigm->setShowGrammarTips(p.GrammarToolTipsShow);
  _page.getHtml() += _paradigm->toHtml(_pageSettings);
  flushOutput();
}

// Writes the morphological dictionary's information, a rule, and the phonetic dictionary's
// information when one is attached. Always returns true.
bool MorphHtmlOutput::writeInfo() {
  _morphDict->getInfoHtml(_page, false);
  flushOutput();
  _page.getHtml() += "<hr>";
  if (_phoneticDict) _phoneticDict->getInfoHtml(_page, false);
  flushOutput();
  return true;
}

bool MorphHtmlOutput::writeDescription() {
  appendTextFile(kHelpFileName);
  return true;
}

}  // namespace DictLib
