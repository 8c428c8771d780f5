// The rules between the grammatical view's filter panel and its query, over plain values:
// the items of the part-of-speech and syllable combos and the ranges they stand for, the
// counts each item shows, and the search mode a typed word or a history word implies. The
// view only moves these values between its controls and the output.
#pragma once

#include <vector>

#include "corelib/Array.h"
#include "corelib/StrEx.h"
#include "corelib/Word.h"
#include "dictlib/results/ResultValueTypes.h"

namespace MorphFilters {

using Word = CoreLib::WordT<CoreLib::StrEx>;

// The syllables a grammatical query takes when the combo says "все".
inline constexpr DictLib::IntRange kAllSyllables{1, 15};
// The syllable combo: "все", "1".."7", ">7".
inline constexpr int kSyllableItems = 9;
inline constexpr int kLongWordsItem = 8;
inline constexpr DictLib::IntRange kLongWords{8, 15};
inline constexpr int kLexisItems = 6;
inline constexpr int kModeCount = 4;

// The syllable item's range: "все" (or no selection) 1..15, "1".."7" that number, ">7"
// 8..15.
DictLib::IntRange SyllableRange(int item);
// The item showing a range; -1 for a range no item stands for (the combo stays as it is).
int SyllableItem(const DictLib::IntRange& range);

// Part of speech: item 0 "все" is any category (27); item d in 1..count category d-1.
int PartOfSpeechCategory(int item, int count);
// The item of a category; 0 for any and for a category with no item.
int PartOfSpeechItem(int category, int count);

// The counts of the combos from the result list's counts per category
// (ResultWords::countCategories); an item the counts do not reach gets -1.
// Part of speech: item 0 the total (index 27), item i the category i-1.
std::vector<int> PartOfSpeechCounts(const CoreLib::Array<int>& counts, int count);
std::vector<int> LexisCounts(const CoreLib::Array<int>& counts);
// Syllables: "все" the total, "1".."7" their counts, ">7" every word of 8 to 15
// syllables, the words that item filters.
std::vector<int> SyllableCounts(const CoreLib::Array<int>& counts);

// The mode of a typed input: a pattern when it holds "*", else the last other mode.
int ModeOfInput(const CoreLib::StrEx& input, int lastMode);
// The query word of the input in a mode: a prefix query ends with "*" (a word without
// stress gets its stress to be determined), a suffix query starts with it.
Word QueryWordOfMode(const Word& input, int mode);
// A history word back into the input and its mode: a prefix or suffix query of the last
// mode loses its "*"; any other "*" is a pattern.
struct HistoryWord {
  Word word;
  int mode = 0;
};
HistoryWord FromHistoryWord(const Word& stored, int lastMode);

}  // namespace MorphFilters
