/*
 * Orders, filters and narrows DGramInfo records, and converts them to and from text through the
 * name-only table of the current alphabet's language.
 */
#include "dictlib/grammar/DGramInfo.h"

#include "corelib/Alphabet.h"
#include "dictlib/grammar/DGramTab.h"

namespace DictLib {

// kNoPartOfSpeech is the largest byte value, yet it sorts before every index. Equal parts of
// speech are ordered by their masks as unsigned numbers.
int DGramInfo::compare(const DGramInfo& other) const {
  if (partOfSpeech != other.partOfSpeech) {
    if (partOfSpeech == kNoPartOfSpeech) return -1;
    if (other.partOfSpeech == kNoPartOfSpeech) return 1;
    return partOfSpeech < other.partOfSpeech ? -1 : 1;
  }
  if (grammemes == other.grammemes) return 0;
  return grammemes < other.grammemes ? -1 : 1;
}

bool DGramInfo::matchesFilter(const DGramInfo& filter) const {
  // A missing part of speech on either side never contradicts the other.
  if (hasPartOfSpeech() && filter.hasPartOfSpeech() && partOfSpeech != filter.partOfSpeech)
    return false;
  if (grammemes == 0) return true;
  // For example, a form with mask 0b1010 matches a filter with 0b0010 but not one with 0b0011.
  return (grammemes & filter.grammemes) == filter.grammemes;
}

bool DGramInfo::intersectCategory(std::uint64_t category, std::uint64_t other) {
  if ((grammemes & category) == 0 || (other & category) == 0) return false;
  // Only the bits inside `category` change; every other grammeme of this mask stays.
  grammemes = (grammemes & ~category) | (other & category);
  return true;
}

CoreLib::StrEx DGramInfo::toText() const {
  return DGramTab::instance(CoreLib::getCurrentAlphabet().language()).formatGramInfo(*this);
}

bool DGramInfo::parse(const char* text) {
  return DGramTab::instance(CoreLib::getCurrentAlphabet().language())
      .parseGramInfo(text, *this, false);
}

}  // namespace DictLib
