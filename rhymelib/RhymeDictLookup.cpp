// Looking words up in a loaded rhyme dictionary: whether and under which class a
// stressed word is known, and under which stresses an unstressed one is.
#include <cstring>

#include "corelib/Letters.h"
#include "rhymelib/RhymeDict.h"

namespace RhymeLib {

int RhymeDict::findWord(const RhymeWord& word) {
  constexpr int notFound = kPartOfSpeechClasses;
  if (!_rhymeLoaded || word.accent < 0 || word.accent >= word.length() ||
      word.length() > maxWordLength)
    return notFound;
  if (word.countSyllablesFrom(word.accent) > maxRhymeSylls ||
      word.countSyllablesFrom(0) > maxWordSylls)
    return notFound;
  CoreLib::StrT<31> clausula, prefix;
  if (!splitClausula(word, clausula, prefix) || clausula.length() > kMaxClausulaLength)
    return notFound;
  int prefixIndex = findPrefix(prefix.c_str(), prefix.length());
  if (prefixIndex < 0) return notFound;

  // The exact-mode walk stops at the first record that does not sort before the word's.
  RhymeIterator it;
  if (!it.start(this, word, RhymeIterator::exactMode)) return notFound;
  const PrefixList& list = it.current().prefixes;
  int i = list.lowerBound(PrefixID(static_cast<std::uint32_t>(prefixIndex), notFound, 0)) - 1;
  if (i < 0 || list[i].prefixIndex() != std::uint32_t(prefixIndex)) return notFound;
  return list[i].partOfSpeech();
}

bool RhymeDict::findStressPositions(const RhymeWord& word, CoreLib::Array<int>& positions) {
  positions.removeAll();
  RhymeWord copy(word);
  if (copy.accent == CoreLib::kStressUndetermined) copy.setDefaultStress();
  if (copy.accent >= 0) {
    positions.add(copy.accent);
    return true;
  }
  if (copy.accent != CoreLib::kStressUndetermined) return true;  // no stress at all
  const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
  for (int i = 0; i < copy.length(); ++i) {
    if (!alphabet.isVowel(copy[i])) continue;
    RhymeWord probe(copy);
    probe.setStress(i, false);
    if (probe.accent == i && isKnownWord(probe)) positions.add(i);
  }
  return !positions.isEmpty();
}

}  // namespace RhymeLib
