/*
 * Translates between the filter combos' item numbers and query values. It maps syllable items to
 * ranges and back, and shifts part-of-speech items by one to get categories. It turns per-category
 * counts into one count per combo item, and adds or removes the "*" that each search mode puts on
 * a word. No function keeps state.
 */
#include "views/MorphFilters.h"

#include <cstring>

namespace MorphFilters {

namespace {

// Bounds-checked read: a negative or past-end index gives -1 rather than touching the array.
int At(const CoreLib::Array<int>& counts, int i) {
  return i >= 0 && i < counts.getCount() ? counts[i] : -1;
}

}  // namespace

DictLib::IntRange SyllableRange(int item) {
  // Item 3 gives {3, 3}. Item 0, any negative item and any item above 8 all fall through to 1..15.
  if (item >= 1 && item < kLongWordsItem) return {item, item};
  if (item == kLongWordsItem) return kLongWords;
  return kAllSyllables;
}

int SyllableItem(const DictLib::IntRange& range) {
  if (range == kAllSyllables) return 0;
  if (range == kLongWords) return kLongWordsItem;
  // A range such as {2, 5} matches no item and gives -1.
  if (range.lo == range.hi && range.lo >= 1 && range.lo < kLongWordsItem) return range.lo;
  return -1;
}

int PartOfSpeechCategory(int item, int count) {
  // Item 1 gives category 0; item 0, or an item past count, gives the "any" category.
  return item >= 1 && item <= count ? item - 1 : DictLib::PartOfSpeechCategory::any;
}

int PartOfSpeechItem(int category, int count) {
  return category >= 0 && category < count ? category + 1 : 0;
}

std::vector<int> PartOfSpeechCounts(const CoreLib::Array<int>& counts, int count) {
  // There are count + 1 slots. Slot 0 reads the total, which is stored at the "any" index rather
  // than at 0.
  std::vector<int> out(std::size_t(count + 1), -1);
  out[0] = At(counts, DictLib::PartOfSpeechCategory::any);
  for (int i = 1; i <= count; ++i) out[std::size_t(i)] = At(counts, i - 1);
  return out;
}

std::vector<int> LexisCounts(const CoreLib::Array<int>& counts) {
  std::vector<int> out(kLexisItems, -1);
  for (int i = 0; i < kLexisItems; ++i) out[std::size_t(i)] = At(counts, i);
  return out;
}

std::vector<int> SyllableCounts(const CoreLib::Array<int>& counts) {
  std::vector<int> out(kSyllableItems, -1);
  for (int i = 0; i < kLongWordsItem; ++i) out[std::size_t(i)] = At(counts, i);
  // The ">7" count is summed only when the counts reach index 8. For example, counts of length 10
  // give indexes 8 and 9 summed, while a shorter array leaves -1.
  if (counts.getCount() > kLongWords.lo) {
    int longWords = 0;
    for (int n = kLongWords.lo; n <= kLongWords.hi && n < counts.getCount(); ++n)
      longWords += counts[n];
    out[kLongWordsItem] = longWords;
  }
  return out;
}

int ModeOfInput(const CoreLib::StrEx& input, int lastMode) {
  return std::strchr(input.c_str(), '*') ? 3 : lastMode;
}

Word QueryWordOfMode(const Word& input, int mode) {
  Word word = input;
  if (mode == 1) {
    word.append("*");
  } else if (mode == 2) {
    word.insert(0, "*");
  }
  return word;
}

HistoryWord FromHistoryWord(const Word& stored, int lastMode) {
  HistoryWord h;
  h.word = stored;
  const char* text = stored.c_str();
  const int n = stored.length();
  if (n == 0 || !std::strchr(text, '*')) return h;
  // "дом*" is trailing and "*дом" is leading; "д*м*" is neither, so it becomes a pattern.
  const bool trailing = text[n - 1] == '*' && !std::memchr(text, '*', std::size_t(n - 1));
  const bool leading = text[0] == '*' && !std::strchr(text + 1, '*');
  // The "*" is stripped only when it fits the last mode: "дом*" with lastMode 2 stays whole and
  // gets mode 3.
  if (lastMode == 1 && trailing) {
    h.word.erase(n - 1, 1);
    h.mode = 1;
  } else if (lastMode == 2 && leading) {
    h.word.erase(0, 1);
    h.mode = 2;
  } else {
    h.mode = 3;
  }
  return h;
}

}  // namespace MorphFilters
