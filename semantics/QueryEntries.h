// The entries a card query finds, read as the user typed the word: the query's own key
// and, for one word, the entries of its readings (its lemmas) in the grammatical
// dictionary. A typed stress (or "ё") chooses the readings: "бе'рег" is the noun alone,
// never "беречь" through its past "берёг". A reading that no dictionary has an entry for
// is named, so that a card of another reading never stands in for it unannounced
// ("берег" shows "беречь" under "бе́рег: нет статьи"); where the stressed reading has no
// entry at all, the query offers what the word has without the stress. A word asked that
// is a word of its own and also a form of another ("суть" of "быть") shows the other's
// card only under a note saying whose card it is.
#pragma once

#include <vector>

#include "corelib/StrEx.h"
#include "corelib/Word.h"
#include "dictlib/textdict/DictEntries.h"

namespace SemanticsLib {

// A form of another word than the one asked, whose card the query shows: the form as the
// grammatical dictionary writes it ("суть", "берёг") and that word's dictionary form.
struct FormOf {
  CoreLib::WordT<CoreLib::StrEx> form;
  CoreLib::WordT<CoreLib::StrEx> lemma;
};

struct QueryReadings {
  // The lemma search found entries.
  bool lemmaMatch = false;
  // The readings asked for that have no entry: lemmas with their stress, or the typed word
  // itself when its stress fits no form the grammatical dictionary knows.
  std::vector<CoreLib::WordT<CoreLib::StrEx>> missing;
  // Where the word asked is a word of its own (a headword, or the dictionary form of one
  // of its readings): the other words whose cards it finds as their form.
  std::vector<FormOf> formsOf;
};

// Adds to `found` (its dictionaries set, the first with the grammatical dictionary) the
// entries of the query, given as typed text (Windows-1251, stress marks as typed): its key
// as a phrase with its alternatives, then for one word its readings' entries (the entry
// search's lemma step, one reading at a time). Proper names do not count as missing
// readings of a word typed in lower case.
QueryReadings findQueryEntries(DictLib::DictEntries& found, const CoreLib::StrEx& typedText);

// The message naming the readings without an entry ("бе́рег: нет статьи."), one block
// each, the stress underlined as the cards write it (mode 3); empty for none.
CoreLib::StrEx missingReadingsHtml(const QueryReadings& readings);

// The note above the cards of `key` when its headword is the word of one of `formsOf`
// ("суть — форма слова «быть»."), the stress underlined as the cards write it; empty
// otherwise.
CoreLib::StrEx formOfHtml(const std::vector<FormOf>& formsOf, const DictLib::Phrase& key);

}  // namespace SemanticsLib
