#include "views/XmlDictCards.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

#include "controls/LegacyHtmlFilter.h"
#include "corelib/ActiveHtml.h"
#include "corelib/HtmlPage.h"
#include "corelib/HtmlText.h"
#include "dictlib/textdict/DictEntries.h"
#include "morphology/LemmaEntryMorphology.h"
#include "morphology/Lemmas.h"
#include "platform/Encoding.h"
#include "platform/StringTable.h"
#include "semantics/HtmlEntryMaker.h"
#include "semantics/QueryEntries.h"
#include "semantics/XmlDocument.h"
#include "semantics/XsltStylesheet.h"

namespace XmlDictCards {

using CoreLib::StrEx;

namespace {

DictLib::DictEntries makeSearch(const Dictionaries& dictionaries) {
  DictLib::DictEntries search(SemanticsLib::makeTextDictArray(dictionaries));
  search.setMorphology(&DictLib::LemmaEntryMorphology::instance());
  search.setKeepFlagged(true);
  return search;
}

std::uint8_t numberByte(int n) { return static_cast<std::uint8_t>(n < 0 ? 0 : n & 0xFF); }

enum : unsigned {
  kDetailLevelNames = 2430,  // "минимальная", its English twin, "краткая"...
  kEntryDamaged = 2438,  // "Статья «%s» не показана: она повреждена в файле словаря «%s»."
  kEntryTooCostly = 2440,  // "Статья «%s» не показана: оформление словаря «%s» требует..."
};

// A dictionary's file name, in Windows-1251, as the messages name it.
std::string fileNameOf(const std::u16string& path) {
  const std::size_t slash = path.rfind(u'/');
  return Platform::utf16ToCp1251(slash == std::u16string::npos ? path : path.substr(slash + 1));
}

// A card that failed, in the card's place: the reader sees which entry is missing and the
// dictionary's file, and why in the user's words (damaged, or its stylesheet went past a
// card's bounds); the parser's own words go to the standard error.
StrEx failedCard(const SemanticsLib::XmlDict& dict, const DictLib::Phrase& key, const char* what,
                 unsigned message = kEntryDamaged) {
  const std::string file = fileNameOf(dict.getPath());
  std::fprintf(stderr, "lyrvane: %s: the entry \"%s\": %s\n", Platform::cp1251ToUtf8(file).c_str(),
               Platform::cp1251ToUtf8(key.getText().c_str()).c_str(), what);
  StrEx html("<div class='msg'><div class='header'>");
  html += CoreLib::htmlEscape(
      CoreLib::formatString(CoreLib::loadLangString(message, CoreLib::LangNotSet).c_str(),
                            key.getText().c_str(), file.c_str())
          .c_str());
  html += "</div></div>\n";
  return html;
}

}  // namespace

void FollowLink(FollowedLink& link, const Word& word, int homonym, int sense, const StrEx& target) {
  homonym = homonym < 0 ? 0 : homonym;
  sense = sense < 0 ? 0 : sense;
  link.clear();
  link.target = target;
  if (homonym == 0 && sense == 0) return;
  link.key.headword.parseMarkedText(word.toMarkedText(true).c_str());
  link.key.numbering.set(numberByte(homonym), numberByte(sense), 0, 0);
}

Keys FindEntries(const Dictionaries& dictionaries, const Word& query, const FollowedLink& link) {
  Keys result;
  if (query.isEmpty() || DictLib::isSearchPattern(query.c_str())) return result;
  DictLib::DictEntries search = makeSearch(dictionaries);
  SemanticsLib::QueryReadings readings =
      SemanticsLib::findQueryEntries(search, query.toMarkedText(true));
  result.lemmaMatch = readings.lemmaMatch;
  result.missing = std::move(readings.missing);
  result.formsOf = std::move(readings.formsOf);
  result.followed = link.hasKey();
  for (int i = 0; i < search.getCount(); ++i) {
    DictLib::Homonym key;
    key.assign(search.getEntry(i).key);
    if (link.hasKey()) key.numbering = link.key.numbering;
    result.keys.push_back(key);
  }
  return result;
}

int CountEntries(const Dictionaries& dictionaries, const Word& word) {
  if (word.isEmpty()) return 0;
  DictLib::DictEntries byPhrase = makeSearch(dictionaries);
  byPhrase.search(word.c_str(), DictLib::DictEntries::KindCombination, 2, false);
  DictLib::DictEntries byLemma = makeSearch(dictionaries);
  byLemma.search(word.toMarkedText(true).c_str(), DictLib::DictEntries::KindLemma, 2, false);
  return byPhrase.getCount() + byLemma.getCount();
}

Dictionaries QueryDictionaries(const Dictionaries& dictionaries, const StrEx& target) {
  Dictionaries result;
  for (const auto& d : dictionaries) result.add(d);
  if (target.isEmpty()) return result;
  for (int i = 0; i < result.getSize(); ++i)
    if (result[i]->getShortName().compare(target) == 0) {
      CoreLib::CPtr<SemanticsLib::XmlDict> named = result[i];
      result.removeAt(i);
      result.insertAt(0, named);
      break;
    }
  return result;
}

Page BuildCards(const Dictionaries& dictionaries, const Keys& keys, const CardOptions& options) {
  Page page;
  if (!keys.missing.empty() && !keys.keys.empty()) {
    SemanticsLib::QueryReadings readings;
    readings.missing = keys.missing;
    page.html = SemanticsLib::missingReadingsHtml(readings);
    CoreLib::convertStressMarkup(page.html, 3, options.accentMode);
  }
  DictLib::DictEntries shown(SemanticsLib::makeTextDictArray(dictionaries));
  int lastKey = -1;
  for (int k = 0; k < int(keys.keys.size()); ++k) {
    for (const auto& dict : dictionaries) {
      DictLib::Homonym key = keys.keys[std::size_t(k)];
      const StrEx headword = key.getText();
      const DictLib::Phrase queryPhrase(key.headword.getMarkedText().c_str());
      DictLib::DictEntries::Entries entries;
      if (!dict->collectEntries(key, entries, true)) continue;
      for (const auto& e : entries) shown.mergeEntry(e);
      const bool redirected = key.getText().compare(headword) != 0;

      // A link to one sense shows that sense alone, with the word marked in it, as a
      // redirect to a sense does.
      const bool oneSense = keys.followed && key.numbering.sense > 0;
      SemanticsLib::HtmlEntryMaker& maker = dict->getEntryMaker();
      maker.setDetailLevel(options.detailLevel);
      maker.setMarkQueryWord(redirected || oneSense);
      maker.setExpandLinks(options.expandLinks && !redirected);
      // Every card keeps its heading: dropped from a lone card that the input above it
      // repeats, it left the card opening with a bare label ("м.") and naming no entry.
      maker.setKeepHeading(true);
      maker.setQueryPhrase(queryPhrase);
      maker.setSenseNumber(key.numbering.sense);
      maker.setShownEntries(&shown);

      StrEx cards;
      for (const auto& e : entries) {
        StrEx card;
        try {
          card = maker.makeCard(e->index);
          page.levels |= maker.getDetailUsage() & 0x0F;
          if (!redirected && maker.hasLinksFound()) page.linksFound = true;
        } catch (const SemanticsLib::TransformBoundError& error) {
          card = failedCard(*dict, e->key, error.what(), kEntryTooCostly);
        } catch (const SemanticsLib::XmlDocumentError& error) {
          card = failedCard(*dict, e->key, error.what());
        } catch (const std::invalid_argument& error) {
          card = failedCard(*dict, e->key, error.what());
        }
        // The card is the dictionary's stylesheet's work, which a third party may write.
        CoreLib::removeActiveHtml(card);
        if (options.legacyFilter) FixHtmlForLegacyBrowser(card);
        cards += card;
        ++page.cardCount;
      }
      maker.setShownEntries(nullptr);
      CoreLib::convertStressMarkup(cards, 3, options.accentMode);
      if (lastKey >= 0 && lastKey != k) page.html += "<div class='cards_splitter'></div>";
      // Another word's cards, found as its form, open under a note naming that word.
      if (lastKey != k) {
        StrEx note = SemanticsLib::formOfHtml(keys.formsOf, keys.keys[std::size_t(k)].headword);
        CoreLib::convertStressMarkup(note, 3, options.accentMode);
        page.html += note;
      }
      page.html += cards;
      lastKey = k;
    }
  }
  return page;
}

StrEx FailureText(const Failure& failure) {
  return CoreLib::formatString(
      CoreLib::loadLangString(failure.message, CoreLib::LangNotSet).c_str(),
      fileNameOf(failure.path).c_str());
}

StrEx FailureHtml(const std::vector<Failure>& failures) {
  StrEx html;
  for (const Failure& f : failures) {
    html += "<div class='msg'><div class='header'>";
    html += CoreLib::htmlEscape(FailureText(f).c_str());
    html += "</div></div>\n";
  }
  return html;
}

int StepDetailItem(const bool (&enabled)[kDetailLevels], int selected, int step) {
  for (int i = selected + step; i >= 0 && i < kDetailLevels; i += step)
    if (enabled[i]) return i;
  return -1;
}

std::string DetailLevelName(int level, bool english) {
  if (level < 0 || level >= kDetailLevels) throw std::invalid_argument("detail level");
  const std::u16string* name =
      Platform::findString(kDetailLevelNames + 2 * unsigned(level) + (english ? 1 : 0));
  return name ? Platform::utf16ToUtf8(*name) : std::string();
}

}  // namespace XmlDictCards
