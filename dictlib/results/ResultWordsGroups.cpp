// Grouping the shown words into categories and counting them for the filter panels, the
// caption and items of the HTML word list, the prefix search and the text preview.
#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "corelib/Alphabet.h"
#include "corelib/HtmlText.h"
#include "corelib/Letters.h"
#include "corelib/ResourceString.h"
#include "dictlib/results/ResultWordSource.h"
#include "dictlib/results/ResultWords.h"
#include "dictlib/results/RhymeQuality.h"

namespace DictLib {

using PhoneticsLib::RhymeQualityLevel;

namespace {

// These are the resource string ids that getCaption loads: the joining word between two quality
// names, and the word for rhymes.
constexpr unsigned kAndTextId = 1508;
constexpr unsigned kRhymesTextId = 1506;
// Words with 1..15 vowels count in slots 1..15, and slot 0 ends up holding the total of all words.
constexpr int kSyllableSlots = 16;

[[noreturn]] void throwInvalid(const char* what) { throw std::invalid_argument(what); }

// Lowers c, then finds its position in the current alphabet's lower-case letters by a linear
// search. Any character that is not a letter gives -1, which countCategoryItems turns into an
// exception.
int letterIndex(char c) {
  const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
  c = alphabet.toLowerChar(c);
  const char* letters = alphabet.lowerLetters();
  for (int i = 0; i < alphabet.lowerCount(); ++i)
    if (letters[i] == c) return i;
  return -1;
}

// The counting key of a sort key: the lemma groups by letter, its grammar by category.
WordField countingKey(WordField key) {
  if (key == WordField::lemma) return WordField::word;
  if (key == WordField::lemmaGramInfo) return WordField::gramInfo;
  return key;
}

// Returns the names row of a category value in the default language; its full or plural name
// labels groups and captions.
const NameForms& defaultRow(const NameTable& table, int value) {
  return table.row(value, CoreLib::defaultLanguage);
}

}  // namespace

// Empties counts, fills one slot per category of the key and returns the number of slots. Slots
// are indexed by category value, so getCategories and isGroupingTrivial read counts[value]. Keys
// without counts throw, including lemma and lemmaGramInfo when they are passed before countingKey
// maps them.
int ResultWords::countCategoryItems(WordField key, const _ResultWordsT& list,
                                    CoreLib::Array<int>& counts) {
  const int n = list.getCount();
  switch (key) {
    case WordField::word: {
      const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
      counts.removeAll();
      counts.fill(0, alphabet.lowerCount());
      // Words sorted from the end are grouped by their last letter; all other words are grouped by
      // their first.
      const bool fromEnd = list.params.sortOrder.fromEnd != 0;
      for (int i = 0; i < n; ++i) {
        const ResultWord& w = *list.at(i);
        // An empty word, or one whose chosen letter is outside the alphabet, throws instead of
        // being skipped, so the letter slots add up to n.
        int letter = w.length() == 0 ? -1 : letterIndex(w.c_str()[fromEnd ? w.length() - 1 : 0]);
        if (letter < 0) throwInvalid("ResultWords::countCategoryItems: a word without a letter");
        ++counts[letter];
      }
      break;
    }
    case WordField::badness: {
      counts.removeAll();
      // There is one slot per level below unknown, so best and any each get a slot of their own.
      counts.fill(0, RhymeQualityLevel::unknown);
      const std::uint8_t worst = PhoneticsLib::worstQualityBadness();
      // Badness values 0..14 are gathered from the list's per-badness counts. Any badness above
      // worstQualityBadness() (3) has no quality of its own and counts as rough.
      for (int b = 0; b < 15; ++b) {
        int level =
            b > worst ? RhymeQualityLevel::rough : PhoneticsLib::qualityOfBadness(std::uint8_t(b));
        counts[level] += list.badnessCount(b);
      }
      // The best slot is derived from the others. With 50 or more perfect rhymes, best is just the
      // perfect ones. With 1..49 perfect, the rich ones are added, so 10 perfect and 30 rich give
      // 40. With no perfect rhyme, best takes the first non-empty level from rich to rough, so
      // counts of 0, 0 and 7 give 7.
      int perfect = counts[RhymeQualityLevel::perfect];
      if (perfect >= 50)
        counts[RhymeQualityLevel::best] = perfect;
      else if (perfect > 0)
        counts[RhymeQualityLevel::best] = perfect + counts[RhymeQualityLevel::rich];
      else
        for (int level = RhymeQualityLevel::rich; level <= RhymeQualityLevel::rough; ++level)
          if (counts[level] > 0) {
            counts[RhymeQualityLevel::best] = counts[level];
            break;
          }
      // The any slot holds every word, whatever its level.
      counts[RhymeQualityLevel::any] = n;
      break;
    }
    case WordField::partOfSpeech:
      counts.removeAll();
      counts.fill(0, PartOfSpeechClass::count);
      // Part-of-speech values above 11 share slot 11; the any slot is then set to the total.
      for (int i = 0; i < n; ++i) ++counts[std::min<int>(list.at(i)->partOfSpeech, 11)];
      counts[PartOfSpeechClass::any] = n;
      break;
    case WordField::gramInfo:
      counts.removeAll();
      counts.fill(0, PartOfSpeechCategory::count);
      for (int i = 0; i < n; ++i) {
        PartOfSpeechCategory category;
        // The category is derived from the gram info of the word's source record, not from the
        // word's own part-of-speech field.
        category.setFromGramInfo(detail::wordSource(*list.at(i)).gramInfo);
        ++counts[category];
      }
      counts[PartOfSpeechCategory::any] = n;
      break;
    case WordField::frequency:
      counts.removeAll();
      // There is one slot per frequency type below unknown, indexed by the type that each word's
      // frequency class maps to.
      counts.fill(0, FrequencyType::unknown);
      for (int i = 0; i < n; ++i)
        ++counts[FrequencyType::fromFrequencyClass(list.at(i)->getFrequencyClass())];
      counts[FrequencyType::any] = n;
      break;
    case WordField::syllables:
      counts.removeAll();
      counts.fill(0, kSyllableSlots);
      // A long phrase can have more vowels than there are slots: it counts in the last.
      for (int i = 0; i < n; ++i)
        ++counts[std::min(CoreLib::countVowels(list.at(i)->c_str()), kSyllableSlots - 1)];
      // Overwriting slot 0 with the total drops the count of words without vowels, so no such
      // group is offered.
      counts[0] = n;
      break;
    default:
      throwInvalid("ResultWords::countCategoryItems: no counts for that key");
  }
  return counts.getCount();
}

// Counts a list freshly built by applyFilters for this key instead of the shown list, using the
// slot layout of countCategoryItems.
int ResultWords::countCategories(WordField key, CoreLib::Array<int>& counts) {
  _ResultWordsT list(false);
  applyFilters(list, key);
  // A word listed once is counted once, as the list shows it.
  if (_distinctWords) keepDistinctWords(list);
  return countCategoryItems(key, list, counts);
}

// Rebuilds the groups of the shown list by its sort key. While an action is pending it returns
// false with the groups left empty; an unsorted list throws.
bool ResultWords::getCategories(Categories& categories) {
  categories.removeAll();
  if (_pending != none) return false;
  const WordField key = _shown.params.sortOrder.key;
  switch (key) {
    case WordField::word:
    case WordField::lemma:
    case WordField::badness:
    case WordField::partOfSpeech:
    case WordField::gramInfo:
    case WordField::lemmaGramInfo:
    case WordField::frequency:
    case WordField::syllables:
      break;
    case WordField::none:
      throwInvalid("ResultWords::getCategories: the list has no sort order");
    default:
      // Keys without counts are grouped by buildOtherCategories, which must fill the groups
      // itself. The reversing and the dropping of empty groups further down do not run for these
      // keys.
      if (!buildOtherCategories(key, categories))
        throwInvalid("ResultWords::getCategories: no groups for that key");
      return true;
  }
  CoreLib::Array<int> counts;
  // Counting under countingKey makes a lemma sort show letter groups and a lemma-grammar sort show
  // grammar groups.
  countCategoryItems(countingKey(key), _shown, counts);
  switch (countingKey(key)) {
    case WordField::word: {
      const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
      const bool fromEnd = _shown.params.sortOrder.fromEnd != 0;
      for (int i = 0; i < alphabet.lowerCount(); ++i) {
        // The letter is held in a one-letter string so it can be appended. Names come out as
        // "[a-]" for words starting with a, or "[-a]" for words ending in it, and the group value
        // is the letter's index.
        char letter[2] = {alphabet.lowerLetters()[i], '\0'};
        CoreLib::StrEx name(fromEnd ? "[-" : "[");
        name += letter;
        name += fromEnd ? "]" : "-]";
        categories.addCategory(name, counts[i], i);
      }
      break;
    }
    case WordField::badness:
      // Only the levels from perfect to rough are listed; the derived best slot and the any total
      // never become groups.
      for (int level = RhymeQualityLevel::perfect; level <= RhymeQualityLevel::rough; ++level)
        categories.addCategory(defaultRow(RhymeQualityLevel::names(), level).getFullName(),
                               counts[level], level);
      break;
    case WordField::partOfSpeech:
      // Only classes below any are listed; the total in the any slot is left out.
      for (int c = 0; c < PartOfSpeechClass::any; ++c)
        categories.addCategory(defaultRow(PartOfSpeechClass::names(), c).getFullName(), counts[c],
                               c);
      break;
    case WordField::gramInfo:
      for (int c = 0; c < PartOfSpeechCategory::any; ++c)
        categories.addCategory(defaultRow(PartOfSpeechCategory::names(), c).getFullName(),
                               counts[c], c);
      break;
    case WordField::frequency:
      for (int t = FrequencyType::base; t <= FrequencyType::unique; ++t)
        categories.addCategory(defaultRow(FrequencyType::names(), t).getFullName(), counts[t], t);
      break;
    case WordField::syllables:
      // Slot 0, which holds the total, is skipped; syllableCountName labels slots 1..15.
      for (int s = 1; s < kSyllableSlots; ++s)
        categories.addCategory(syllableCountName(s), counts[s], s);
      break;
    default:
      break;
  }
  // A descending list shows its groups in reverse, so they are swapped end to end to follow the
  // list.
  if (!_shown.params.ascending)
    for (int i = 0, j = categories.getCount() - 1; i < j; ++i, --j)
      std::swap(categories[i], categories[j]);
  // Walking from the end keeps the indexes still to be visited valid while empty groups are
  // removed. Each kept group takes the list's truncated flag.
  for (int c = categories.getCount() - 1; c >= 0; --c) {
    if (categories[c].itemCount == 0)
      categories.removeAt(c);
    else
      categories[c].truncated = _shown.params.truncated;
  }
  return true;
}

// Answers whether grouping the shown list by the key would offer fewer than two groups. An empty
// list answers false. A single word, or a list already sorted by the key, answers true without
// counting.
bool ResultWords::isGroupingTrivial(WordField key) {
  if (_shown.isEmpty()) return false;
  if (_shown.getCount() < 2 || _shown.params.sortOrder.key == key) return true;
  const ResultParameters& p = _shown.params;
  switch (key) {
    // Grouping by word or lemma always answers true.
    case WordField::word:
    case WordField::lemma:
      return true;
    case WordField::badness:
      // A quality filter other than best or any confines the list to one level, so no counting is
      // needed. The cases below take the same shortcut for their own filters.
      if (_quality != RhymeQualityLevel::best && _quality != RhymeQualityLevel::any &&
          _quality != 7)
        return true;
      break;
    case WordField::partOfSpeech:
      if (p.partOfSpeech != PartOfSpeechClass::any) return true;
      break;
    case WordField::gramInfo:
    case WordField::lemmaGramInfo:
      if (p.gramFilter.hasPartOfSpeech()) return true;
      break;
    case WordField::frequency:
      if (getFrequencyType() != FrequencyType::any) return true;
      break;
    case WordField::syllables:
      // A syllable range whose lo is not below its hi allows only a single count.
      if (p.syllables.lo >= p.syllables.hi) return true;
      break;
    default:
      throwInvalid("ResultWords::isGroupingTrivial: no groups for that key");
  }
  CoreLib::Array<int> counts;
  const WordField counting = countingKey(key);
  countCategoryItems(counting, _shown, counts);
  // This is the index of the slot holding the total, which must not count as a group.
  int all;
  switch (counting) {
    case WordField::badness:
      all = RhymeQualityLevel::any;
      if (_quality == RhymeQualityLevel::best) {
        // Removing the best slot shifts every later slot down by one, so the any index drops with
        // it: with best at 0 and any at 5, the total ends up at 4.
        counts.removeAt(RhymeQualityLevel::best);
        --all;
      }
      break;
    case WordField::partOfSpeech:
      all = PartOfSpeechClass::any;
      break;
    case WordField::gramInfo:
      all = PartOfSpeechCategory::any;
      break;
    default:
      // The remaining keys use 0, which is the total slot of the syllable counts.
      all = 0;
      break;
  }
  int groups = 0;
  for (int i = 0; i < counts.getCount(); ++i)
    if (i != all && counts[i] > 0) ++groups;
  // For example, non-total slots holding 0, 12 and 3 make two groups, so that grouping is not
  // trivial.
  return groups < 2;
}

// Gives the class name written on a shown item for the key. Badness gives "g" with the quality
// level of the word's badness, part of speech gives "c" with its class, and frequency gives "g"
// with its frequency type. All other keys give an empty name.
CoreLib::StrEx ResultWords::getCategoryName(int i, WordField key) {
  const ResultWord& w = getShownWord(i);
  switch (key) {
    case WordField::badness:
      return CoreLib::formatString("g%d", int(PhoneticsLib::qualityOfBadness(w.getBadness())));
    case WordField::partOfSpeech:
      return CoreLib::formatString("c%d", int(w.partOfSpeech));
    case WordField::frequency:
      return CoreLib::formatString("g%d",
                                   int(FrequencyType::fromFrequencyClass(w.getFrequencyClass())));
    default:
      return CoreLib::StrEx();
  }
}

// Writes the shown word with its stress position cast to a byte and the class name from
// getCategoryName; it always returns true.
bool ResultWords::writeItem(int i, CoreLib::HtmlPage& page, WordField key) {
  const ResultWord& w = getShownWord(i);
  CoreLib::StrEx classes = getCategoryName(i, key);
  page.writeListItem("", w.c_str(), w.length(), static_cast<std::uint8_t>(w.accent), "", 0,
                     classes.c_str());
  return true;
}

// Writes a caption only for a list filtered to best quality that has words shown. The caption
// names the lowest and highest quality of the adaptive badness range as "<Low> <and> <high>
// <rhymes>", or as "<Low> <rhymes>" when both are the same level.
bool ResultWords::getCaption(CoreLib::HtmlPage& page) {
  if (_quality != RhymeQualityLevel::best || isShownEmpty()) return false;
  auto pluralName = [](int level) {
    CoreLib::StrEx name = defaultRow(RhymeQualityLevel::names(), level).getPluralName();
    return name;
  };
  const int low = PhoneticsLib::qualityOfBadness(_adaptive.lo);
  const int high = PhoneticsLib::qualityOfBadness(_adaptive.hi);
  page.beginDiv("caption");
  CoreLib::StrEx text = pluralName(low);
  if (!text.isEmpty()) {
    // The plural name's first letter is raised to upper case in place through the string's buffer.
    char* first = text.getBuffer(text.length());
    CoreLib::toUpperLetter(first);
    text.releaseBuffer(text.length());
  }
  // The second name is added only when the high level differs from the low one and is known; an
  // unknown high level is left out.
  if (high != low && high != RhymeQualityLevel::unknown) {
    text += " ";
    text += CoreLib::loadResourceString(kAndTextId);
    text += " ";
    text += pluralName(high);
  }
  CoreLib::StrEx rhymes = CoreLib::loadResourceString(kRhymesTextId);
  // The loaded rhymes text is lowered because it follows the quality names.
  rhymes.toLower();
  text += " ";
  text += rhymes;
  page.getHtml() += text;
  page.endDiv();
  return true;
}

// Returns the index of the first shown word starting with text at or after start, or at or before
// it when searching backwards. Null text, an empty list or no match give -1; empty text gives 0.
int ResultWords::findByPrefix(const char* text, int start, bool backwards) {
  const int n = _shown.getCount();
  if (!text || n == 0) return -1;
  if (!*text) return 0;
  const ResultParameters& p = _shown.params;
  // A forward search with no start position, over a list sorted ascending in plain word order,
  // uses binary search. Every word with the prefix sorts together at or after the prefix, so only
  // the word at the insert position can match.
  if (start < 0 && !backwards && p.ascending && p.sortOrder.compare({WordField::word, 0}) == 0) {
    ResultWord probe;
    // The probe has undetermined stress and any part of speech, so only its letters decide its
    // place.
    probe.init(text, CoreLib::kStressUndetermined, PartOfSpeechClass::any, 0, 0);
    probe.setStressPosition(CoreLib::kStressUndetermined, true);
    int i = findInsertPosition(probe);
    return i < n && _shown.at(i)->startsWith(text) ? i : -1;
  }
  if (backwards) {
    // A negative start begins at the last word, and a start past the end is clamped to it.
    for (int i = start < 0 ? n - 1 : std::min(start, n - 1); i >= 0; --i)
      if (_shown.at(i)->startsWith(text)) return i;
  } else {
    // A negative start begins at the first word.
    for (int i = std::max(start, 0); i < n; ++i)
      if (_shown.at(i)->startsWith(text)) return i;
  }
  return -1;
}

// Joins the first n words with ", " for a short preview; n that is not positive, or larger than
// the list, means all words. A stored list takes its found words, and any other list takes its
// shown words.
std::u16string ResultWords::getWordsPreview(int n) const {
  const _ResultWordsT& list = _stored ? _found : _shown;
  const int count = list.getCount();
  const int shown = n <= 0 || n > count ? count : n;
  std::u16string preview;
  for (int i = 0; i < shown; ++i) {
    const ResultWord& w = *list.at(i);
    if (i) preview += u", ";
    std::u16string word = CoreLib::toBstr(CoreLib::StrEx(w.c_str()));
    const int stress = w.accent;
    // A combining acute accent (U+0301) is inserted after the stressed letter when the stress lies
    // inside the text. The letters U+0451 and U+0401 get no mark.
    if (stress >= 0 && stress < int(word.size()) && word[std::size_t(stress)] != u'\u0451' &&
        word[std::size_t(stress)] != u'\u0401')
      word.insert(std::size_t(stress) + 1, 1, u'\u0301');
    preview += word;
  }
  // An ellipsis marks a preview that was cut short or a list only partly read from its file.
  if (shown < count || _partiallyLoaded) preview += u"...";
  return preview;
}

}  // namespace DictLib
