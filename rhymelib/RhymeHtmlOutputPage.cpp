// What the rhyme output writes into the card: the query-word card, the result list when
// results are written as HTML (plainly, in the list's groups or in cognate groups), the
// table of stress variants, the information and the help page.
#include <algorithm>
#include <cstring>

#include "corelib/Alphabet.h"
#include "corelib/HtmlText.h"
#include "dictlib/dictionary/Phrase.h"
#include "dictlib/results/WordListGroups.h"
#include "rhymelib/CognateWords.h"
#include "rhymelib/RhymeHtmlOutput.h"
#include "rhymelib/RhymeSettings.h"

namespace RhymeLib {

using DictLib::Form;
using DictLib::QueryStatus;

namespace {

// Long lists are handed on in pieces of about this size.
constexpr int kFlushSize = 1000;

bool sameLetters(const Form& a, const Form& b) {
  return CoreLib::compareText(a.c_str(), a.length(), b.c_str(), b.length()) == 0;
}

}  // namespace

// Writes the card for the query form: its headword, optionally its transcription and the grammar
// of its dictionary records, then a line break and a flush. Returns false with nothing written
// when the controller's ShowQueryWord returns true.
bool RhymeHtmlOutput::writeQueryWordCard(const Form& form) {
  if (_controller && _controller->ShowQueryWord(_queryWord)) return false;
  _page.addHeadword(form);
  // Transcription needs the setting, a phonetics object and a phone buffer. It runs on a copy, so
  // `form` itself is never handed to transcribe. Nothing is added when transcribe fails.
  if (_rhymeParameters.TranscriptionShow && _phonetics && _phoneString) {
    _page.writeSpaces(2);
    Form copy(form);
    if (_phonetics->transcribe(copy, *_phoneString, nullptr, true))
      _page.getHtml() += _phonetics->phonesToHtml(*_phoneString);
  }
  if (_rhymeParameters.GramInfoShow) {
    _page.writeSpaces(2);
    const bool tooltip = _rhymeParameters.GramInfoTooltipShow;
    const int found = _lemmas ? _lemmas->count() : 0;
    int shown = 0;
    // Counts the records that refusesRecord lets through; each bool adds 0 or 1. Per-record
    // grammar is written only when at least one is left.
    for (int i = 0; i < found; ++i) shown += !refusesRecord(_lemmas->formAt(i), form);
    if (shown > 0) {
      // The form's own grammar opens the list, always as a tooltip, whatever GramInfoTooltipShow
      // says.
      DictLib::writeGrammarTooltip(_page, form, true, false);
      for (int i = 0; i < found; ++i) {
        // A record with no stress of its own reads as typed: the user's stress shows.
        Form record(_lemmas->formAt(i));
        if (refusesRecord(record, form)) continue;
        if (record.accent < 0 && form.accent >= 0 &&
            CoreLib::compareTextNoCase(record.c_str(), record.length(), form.c_str(),
                                       form.length()) == 0)
          record.setStress(form.accent, false);
        // A record equal to the form in letters and grammar would repeat what was just written.
        if (sameLetters(record, form) && record.gramInfo == form.gramInfo) continue;
        _page.getHtml() += ";&nbsp; ";
        // The record's headword is repeated only when its letters or any of its three stress
        // positions differ from the form's. Otherwise only its grammar follows the separator.
        if (!sameLetters(record, form) || record.accent != form.accent ||
            record.accent2 != form.accent2 || record.accent3 != form.accent3) {
          _page.addHeadword(record);
          _page.writeSpaces(2);
        }
        DictLib::writeGrammarTooltip(_page, record, tooltip, false);
      }
    } else if (form.gramInfo.hasPartOfSpeech()) {
      // No record is left, so the form's own grammar is shown, but only when it names a part of
      // speech.
      DictLib::writeGrammarTooltip(_page, form, tooltip, true);
    }
  }
  _page.getHtml() += "<br>\n";
  flushOutput();
  return true;
}

// Any status other than success returns true with nothing written. With HTML output off it returns
// false. Cognate grouping, when it applies, comes before the list's own groups.
bool RhymeHtmlOutput::writeResults(QueryStatus status) {
  if (status != QueryStatus::success) return true;
  if (!_rhymeParameters.ResultsOutputAsHtml) return false;
  DictLib::ResultWords& list = *_resultWords;
  if (writesCognateGroups()) {
    DictLib::CognateWords groups(list,
                                 RhymeSettings::instance().AreDoublePrefixesIncludedInCognateWords);
    // When the cognate groups cannot be built nothing is written, yet the call still returns true.
    if (groups.build()) {
      groups.sort(_rhymeParameters.Sorting, _rhymeParameters.AscendingOrder);
      if (_parameters.HasGroupsInWordList)
        writeGroupedWordList(groups);
      else
        writeWordList(groups);
    }
    return true;
  }
  // The list's own groups are used only when it is sorted by some field; an unsorted list is
  // written plainly.
  if (_parameters.HasGroupsInWordList && list.getSortOrder().key != DictLib::WordField::none)
    writeGroupedWordList(list);
  else
    writeWordList(list);
  return true;
}

void RhymeHtmlOutput::writeWordList(DictLib::IWords& words) {
  writeListItems(words, 0, words.getCount());
}

// Writes items [first, end) as one list. Whenever the pending HTML passes kFlushSize characters,
// it is flushed and the list resumed, so a long list goes out in pieces of about that size.
void RhymeHtmlOutput::writeListItems(DictLib::IWords& words, int first, int end) {
  _page.beginList("");
  for (int i = first; i < end; ++i) {
    words.writeItem(i, _page, _rhymeParameters.ColoringField);
    if (_page.getHtml().length() > kFlushSize) {
      flushOutput();
      _page.resumeList();
    }
  }
  _page.endList();
  flushOutput();
}

// Falls back to a plain list when the words offer no categories. Category c spans from its first
// item to the first item of c + 1, and the last category runs to the end. For example, 10 items
// with categories starting at 0, 4 and 4 give [0,4), an empty span and [4,10). An empty category
// gets no header.
void RhymeHtmlOutput::writeGroupedWordList(DictLib::IWords& words) {
  auto* categorized = dynamic_cast<DictLib::ICategorizedWords*>(&words);
  DictLib::WordListGroups groups;
  if (!categorized || !categorized->getCategories(groups) || groups.getCount() == 0) {
    writeWordList(words);
    return;
  }
  DictLib::WordListGroupsHtml headers(groups);
  const int n = words.getCount();
  for (int c = 0; c < groups.getCount(); ++c) {
    const int first = groups.getFirstItemOfCategory(c);
    const int end = c + 1 < groups.getCount() ? groups.getFirstItemOfCategory(c + 1) : n;
    if (first >= end) continue;
    _page.getHtml() += headers.writeGroup(c);
    writeListItems(words, first, std::min(end, n));
  }
}

// Builds a table with one row per entry of `positions`: a link querying the last letter word with
// that stress, plus the optional transcription and grammar. Returns an empty string when
// lastLetterWord finds no such word.
CoreLib::StrEx RhymeHtmlOutput::writeStressVariants(const CoreLib::Array<int>& positions) {
  CoreLib::HtmlPage page(_pageSettings);
  CoreLib::WordT<CoreLib::StrEx> word;
  const int position = lastLetterWord(word);
  if (position < 0) return CoreLib::StrEx();
  // A phrase is asked again whole, with the chosen stress on its last word: "до ве'чера",
  // not "ве'чера" alone.
  DictLib::Phrase phrase;
  phrase.fromAccentedWord(_queryWord);
  DictLib::Phrase::Words words;
  DictLib::Phrase::Separators separators;
  phrase.splitWordsAndSeparators(words, separators);
  page.beginTable(nullptr, "wordlist");
  CoreLib::StrEx& html = page.getHtml();
  for (int k = 0; k < positions.getCount(); ++k) {
    Form variant{CoreLib::WordT<CoreLib::StrEx>(word)};
    variant.setStress(positions[k], false);
    // When the dictionary knows the stressed variant, the record's letters and grammar replace the
    // typed ones. The stress is then set again on the record's text.
    if (_lemmas && _lemmas->searchForm(variant, DictLib::LemmaFlag::sameStress) &&
        _lemmas->count() > 0) {
      // A reading written as the word was typed comes first: "бреду" is the verb's or
      // the noun's before it is the name "Бреду".
      int best = 0;
      for (int i = 0; i < _lemmas->count(); ++i) {
        const Form& found = _lemmas->formAt(i);
        // Comparing word.length() + 1 bytes takes in the terminator. So only a record spelled
        // exactly as typed, case included, is chosen; otherwise record 0 stays.
        if (std::strncmp(found.c_str(), word.c_str(), std::size_t(word.length()) + 1) == 0) {
          best = i;
          break;
        }
      }
      const Form& record = _lemmas->formAt(best);
      variant.assign(record.c_str());
      variant.setStress(positions[k], false);
      variant.gramInfo = record.gramInfo;
    }
    CoreLib::StrEx target = variant.toMarkedText(true);
    // In a phrase the variant replaces its word in place and the link targets the whole phrase.
    // The same slot is overwritten on every row.
    if (words.getSize() > 1 && position < words.getSize()) {
      *words.getAt(position) = CoreLib::WordT<CoreLib::StrEx>(variant);
      DictLib::Phrase chosen;
      chosen.setFromWords(words, separators);
      target = chosen.toAccentedWord().toMarkedText(true);
    }
    html += "<tr><td>";
    // Without a controller the cell gets a bare anchor with no target.
    html += _controller ? _controller->MakeLink(target.c_str(), nullptr) : CoreLib::StrEx("<a>");
    page.addRefWord(variant);
    html += "</a></td>";
    if (_rhymeParameters.TranscriptionShow && _phonetics && _phoneString) {
      html += "<td>";
      Form copy(variant);
      if (_phonetics->transcribe(copy, *_phoneString, nullptr, true))
        html += _phonetics->phonesToHtml(*_phoneString);
      html += "</td>";
    }
    if (_rhymeParameters.GramInfoShow) {
      html += "<td>";
      DictLib::writeGrammarTooltip(page, variant, true, false);
      html += "</td>";
    }
    html += "</tr>\n";
  }
  page.endTable();
  return html;
}

// Stress variants across the last two words of the query phrase, where `last` is the later word's
// index. Positions count the earlier word's letters, one separator, then the later word's letters.
// With a 2-letter earlier word, positions 0 and 1 stress it, and position 4 stresses letter 1 of
// the later word. Returns an empty string when no word precedes `last`.
CoreLib::StrEx RhymeHtmlOutput::writePhraseStressVariants(int last,
                                                          const CoreLib::Array<int>& positions) {
  CoreLib::HtmlPage page(_pageSettings);
  DictLib::Phrase phrase;
  phrase.fromAccentedWord(_queryWord);
  DictLib::Phrase::Words words;
  DictLib::Phrase::Separators separators;
  phrase.splitWordsAndSeparators(words, separators);
  if (last < 1 || last >= words.getSize()) return CoreLib::StrEx();
  const CoreLib::WordT<CoreLib::StrEx> before = *words.getAt(last - 1);
  const CoreLib::WordT<CoreLib::StrEx> word = *words.getAt(last);
  page.beginTable(nullptr, "wordlist");
  CoreLib::StrEx& html = page.getHtml();
  for (int k = 0; k < positions.getCount(); ++k) {
    // Both words restart from the typed ones on every row, so only this row's stress is set.
    CoreLib::WordT<CoreLib::StrEx> a(before), b(word);
    const int at = positions[k];
    if (at < before.length())
      a.setStress(at, false);
    else
      b.setStress(at - before.length() - 1, false);
    *words.getAt(last - 1) = a;
    *words.getAt(last) = b;
    DictLib::Phrase chosen;
    chosen.setFromWords(words, separators);
    const CoreLib::WordT<CoreLib::StrEx> accented = chosen.toAccentedWord();
    const CoreLib::StrEx target = accented.toMarkedText(true);
    html += "<tr><td>";
    html += _controller ? _controller->MakeLink(target.c_str(), nullptr) : CoreLib::StrEx("<a>");
    // Shown as a word is, with the stress as the settings write it, where it fits one (30
    // letters).
    if (accented.length() <= 30)
      page.addRefWord(Form{accented});
    else
      html += CoreLib::htmlEscape(target.c_str());
    html += "</a></td></tr>\n";
  }
  page.endTable();
  return html;
}

// Writes the rhyme dictionary's information, a rule, then the phonetic dictionary's information
// when one is present, flushing after each part. The rule is written even without a phonetic
// dictionary.
bool RhymeHtmlOutput::writeInfo() {
  _rhymeDict->getInfoHtml(_page, false);
  flushOutput();
  _page.getHtml() += "<hr>";
  if (_phoneticDict) _phoneticDict->getInfoHtml(_page, false);
  flushOutput();
  return true;
}

bool RhymeHtmlOutput::writeDescription() {
  appendTextFile(kHelpFileName);
  return true;
}

}  // namespace RhymeLib
