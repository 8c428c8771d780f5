/*
 * Builds the word list offered for a query over a set of dictionaries. search() runs a chain of
 * entry searches, from exact and lemma matches down to prefix and spelling fallbacks, then turns
 * each entry found into a result word. It records a style for each word in a map keyed by the
 * added word's address, and createOutputWord later reads that map to pair a shown word with its
 * style. Changing whether reference entries are kept reruns the search at once if one has already
 * run, and otherwise leaves it as a pending action.
 */
#include "semantics/SuggestedWords.h"

#include "corelib/Alphabet.h"
#include "dictlib/results/ResultValueTypes.h"
#include "morphology/LemmaEntryMorphology.h"
#include "morphology/Lemmas.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;

namespace SemanticsLib {

SuggestedWords::SuggestedWords(const DictLib::DictEntries::Dictionaries& dictionaries,
                               int maxCount) {
  // The dictionaries are copied into the member array so every DictEntries built in search() works
  // over the same set.
  for (const auto& d : dictionaries) _dictionaries.add(d);
  setMaxCount(maxCount);
}

void SuggestedWords::clear() {
  ResultWords::clear();
  // Styles are keyed by pointers to the base's words, so they are dropped together with the words
  // to keep no stale addresses.
  _styles.clear();
}

DictLib::TextStyles SuggestedWords::styleOf(const DictLib::ResultWord& word) const {
  const auto it = _styles.find(&word);
  // A word with no recorded style gets 0.
  return it == _styles.end() ? 0 : it->second;
}

CoreLib::CPtr<DictLib::IOutputWord> SuggestedWords::createOutputWord(int i) {
  // An index out of range yields a null pointer.
  if (i < 0 || i >= getCount()) return nullptr;
  const DictLib::ResultWord& word = getShownWord(i);
  return CoreLib::CPtr<DictLib::IOutputWord>(new DictLib::COutputWord(&word, styleOf(word)));
}

bool SuggestedWords::setShowReferenceEntries(bool show) {
  if (show == _showReferenceEntries) return false;
  _showReferenceEntries = show;
  if (_searched) {
    clear();
    search();
  } else {
    setPendingAction(clearAndSearch);
  }
  return true;
}

bool SuggestedWords::search() {
  clear();
  setSortOrder(DictLib::SortOrder(DictLib::WordField::none, 0), true, true);
  _searched = true;
  _answersQuery = true;
  CoreLib::StrEx query = getQueryWord().toMarkedText(true);
  bool prefix = getSearchOption() != 0 || DictLib::isSearchPattern(query);
  // A lone star lists the dictionary from its first lowercase letter, as a prefix search on that
  // one letter.
  if (query == "*") {
    query = CoreLib::StrEx(CoreLib::getCurrentAlphabet().lowerLetters()).left(1);
    prefix = true;
  }
  DictLib::DictEntries entries(_dictionaries);
  entries.setKeepFlagged(_showReferenceEntries);
  entries.setSecondOption(prefix);
  entries.setMorphology(&DictLib::LemmaEntryMorphology::instance());
  // A maximum of zero or less means no limit, passed on as -1.
  const int max = getMaxCount() > 0 ? getMaxCount() : -1;
  DictLib::Phrase phrase;
  phrase.parseMarkedText(query);
  const bool several = phrase.countWords() >= 2;
  if (!query.isEmpty()) {
    if (several) {
      entries.search(query, DictLib::DictEntries::KindPhrasePart, max, false);
    } else {
      const CoreLib::StrEx word = phrase.getFirstWord().toMarkedText(true);
      if (DictLib::isSearchPattern(word)) {
        const int star = query.find('*');
        // Where the first star is also the last character, the text before it is searched as a
        // prefix ("вод*" searches the prefix "вод"); any other pattern goes to the lemma search.
        if (star >= 0 && star == query.length() - 1)
          entries.search(query.left(star), DictLib::DictEntries::KindPrefix, max, false);
        else
          entries.search(word, DictLib::DictEntries::KindLemma, max, false);
      } else {
        entries.search(word, DictLib::DictEntries::KindExact, max, false);
        entries.search(word, DictLib::DictEntries::KindLemma, max, false);
        // Only the word's own entries answer it: headwords it merely begins ("лук" of
        // "лукавить") are other words, offered for the user to choose.
        _answersQuery = entries.getCount() > 0;
        // Prefix matches only fill the room the maximum leaves: with a maximum of 10 and 4 entries
        // found, up to 6 more are asked for.
        if ((max < 0 || entries.getCount() < max) && prefix)
          entries.search(query, DictLib::DictEntries::KindPrefix,
                         max < 0 ? -1 : max - entries.getCount(), false);
        if (entries.getCount() == 0)
          entries.search(word, DictLib::DictEntries::KindSpelling, max, false);
        // Still nothing: the headwords nearest in the alphabet, those that share the
        // longest beginning with the word, as a paper dictionary opened at its place.
        // Only where completion is allowed: a word typed elsewhere lists nothing.
        const CoreLib::StrEx letters = phrase.getFirstWord();
        // Drops one letter at a time until some prefix finds entries, stopping before an empty
        // prefix: for "лукх" it tries "лук", then "лу", then "л".
        for (int n = letters.length() - 1; n > 0 && prefix && entries.getCount() == 0; --n)
          entries.search(letters.left(n), DictLib::DictEntries::KindPrefix, max, false);
      }
    }
  }
  // An empty query offers a single entry about the dictionaries, with stress -2, named in the
  // plural when more than one dictionary is set.
  if (query.isEmpty()) {
    DictLib::ResultWord about;
    about.init(_dictionaries.getSize() > 1 ? "О словарях"_w : "О словаре"_w, -2,
               DictLib::PartOfSpeechClass::any, 0, 0);
    if (DictLib::ResultWord* added = addFoundWord(about)) _styles[added] = kAboutStyle;
  }
  for (int i = 0; i < entries.getCount(); ++i) {
    const DictLib::DictEntries::Entry& entry = entries.getEntry(i);
    int stress = -2;
    // The stress kept is that of the key's last mark, with the secondary offset removed so primary
    // and secondary marks give the same position; a key without marks keeps -2.
    for (int m = 0; m < entry.key.getMarkCount(); ++m) {
      int mark = entry.key.getMark(m);
      if (mark >= DictLib::Phrase::kSecondaryBase) mark -= DictLib::Phrase::kSecondaryBase;
      stress = mark;
    }
    DictLib::ResultWord word;
    word.init(entry.key.getText(), stress, DictLib::PartOfSpeechClass::any,
              static_cast<std::uint8_t>(entry.kind), 0);
    // Reference entries get no main-entry style; the kind of search that found the entry adds the
    // lemma, prefix, phrase or form style.
    DictLib::TextStyles style = entry.isReference ? 0 : kMainEntryStyle;
    const int mode = entry.kind;
    if (mode == DictLib::DictEntries::KindLemma) style |= kLemmaStyle;
    if (several) {
      if (mode == DictLib::DictEntries::KindPrefix ||
          mode == DictLib::DictEntries::KindPrefixPhrase)
        style |= kPrefixStyle;
      if (mode == DictLib::DictEntries::KindExact) style |= kLemmaStyle;
      // For a query of several words, kinds 8 to 12 count as phrase matches.
      if (mode >= 8 && mode <= 12) style |= kPhraseStyle;
    } else if (mode == DictLib::DictEntries::KindSpelling) {
      style |= kFormStyle;
    }
    if (DictLib::ResultWord* added = addFoundWord(word)) _styles[added] = style;
  }
  // The shown list is rebuilt once, after every word and its style have been added.
  rebuildShownList();
  startTiming();
  return true;
}

}  // namespace SemanticsLib
