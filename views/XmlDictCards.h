// The cards of the XML dictionary views, with no window: which keys a query finds in the
// view's dictionaries, in which order the dictionaries answer, and the page of cards made
// for those keys with the card options the user chose. The view only moves these between
// its controls and its card, so the rules (a followed link shows one sense, a named
// dictionary answers first, cards of one key stay together, every card names its entry)
// are tested without a display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "corelib/Array.h"
#include "corelib/FastObject.h"
#include "corelib/StrEx.h"
#include "corelib/Word.h"
#include "dictlib/textdict/Homonym.h"
#include "semantics/QueryEntries.h"
#include "semantics/XmlDict.h"

namespace XmlDictCards {

using Dictionaries = CoreLib::Array<CoreLib::CPtr<SemanticsLib::XmlDict>>;
using Word = CoreLib::WordT<CoreLib::StrEx>;

// The detail levels of the detail list, as its items are ordered.
inline constexpr int kDetailLevels = 4;

// A link the user followed: the key it names (a headword with homonym and sense numbers,
// empty when the link named none) and the stored name of the dictionary it came from.
struct FollowedLink {
  DictLib::Homonym key;
  CoreLib::StrEx target;

  bool hasKey() const { return !key.getText().isEmpty(); }
  void clear() {
    key.clear();
    target = CoreLib::StrEx();
  }
};

// A link's numbers as the view gets them (-1: none) into the followed link: the target
// always; the key only when either number is set, each number taken as a byte.
void FollowLink(FollowedLink& link, const Word& word, int homonym, int sense,
                const CoreLib::StrEx& target);

// The keys a query finds: the entries of the phrase in complex-phrase mode, then for one
// word the entries of its lemmas, of the reading its typed stress chooses
// (SemanticsLib::findQueryEntries). A pattern finds nothing. A followed link with a key puts
// its numbering on every key, so a link to one sense shows that sense.
struct Keys {
  std::vector<DictLib::Homonym> keys;
  bool lemmaMatch = false;
  // The numbering came from a followed link: a sense it names is the only one shown.
  bool followed = false;
  // The readings of the word that have no entry: the page says so above the cards.
  std::vector<Word> missing;
  // Other words whose cards the word, a word of its own, finds as their form: a note
  // naming the word opens their cards.
  std::vector<SemanticsLib::FormOf> formsOf;
};
Keys FindEntries(const Dictionaries& dictionaries, const Word& query, const FollowedLink& link);

// How many entries the dictionaries hold for the word: at most two by phrase and two by
// lemma, so 0 to 4.
int CountEntries(const Dictionaries& dictionaries, const Word& word);

// The dictionaries in the order they answer a query: as configured, the one whose stored
// name is the link target first.
Dictionaries QueryDictionaries(const Dictionaries& dictionaries, const CoreLib::StrEx& target);

struct CardOptions {
  std::uint8_t detailLevel = 3;
  bool expandLinks = true;
  // How the card shows stress (IWordListCtrl::GetAccentMode); the makers write mode 3.
  int accentMode = 3;
  // Passes each card through the legacy-browser filter.
  bool legacyFilter = true;
};

struct Page {
  // The cards, with a splitter before the cards of each key after the first.
  CoreLib::StrEx html;
  int cardCount = 0;
  // Bit n: detail level n had something to show in some card.
  std::uint8_t levels = 0;
  // Some card, not reached by a redirect, had links to expand.
  bool linksFound = false;
};

// The page of cards of the keys: the readings without an entry named first ("бе́рег: нет
// статьи."), then for each key, each dictionary (in query order) with entries for it gives
// its cards. A card that fails is shown as a short message in its place; the others are not
// lost.
Page BuildCards(const Dictionaries& dictionaries, const Keys& keys, const CardOptions& options);

// A dictionary of the view that failed: its file did not load, or its data proved damaged
// while a query read it. `message` is the string-table message naming the file.
struct Failure {
  std::u16string path;
  unsigned message = 0;
};
// The messages of the failed dictionaries ("Словарь «name» не прочитан..."), one block
// each, as the card shows them above the cards that the other dictionaries still give.
CoreLib::StrEx FailureHtml(const std::vector<Failure>& failures);
// The message of one failure as plain text, in the interface language (Windows-1251).
CoreLib::StrEx FailureText(const Failure& failure);

// The detail item after (step 1) or before (step -1) the selected one that is enabled;
// -1 when there is none.
int StepDetailItem(const bool (&enabled)[kDetailLevels], int selected, int step);

// The names of the detail levels in the interface language (UTF-8).
std::string DetailLevelName(int level, bool english);

}  // namespace XmlDictCards
