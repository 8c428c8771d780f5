/*
 * Describes a rhyme dictionary as the dictionary base plus the rhyme header it inherits. The
 * constructor fixes the type, title and class-based grammar table before clearing. Reading and
 * writing both handle the base's description first and the header right after it, and a read
 * succeeds only if the header passes its checks against the word count. Clearing statistics resets
 * the header's counts and statistics but keeps its four limits. The text export prints those
 * counts, limits and six of the seven statistics.
 */
#include "rhymelib/RhymeDictInfo.h"

#include "corelib/BufFile.h"
#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;

namespace RhymeLib {

RhymeDictInfo::RhymeDictInfo() {
  setType(DictLib::DictType::rhymes);
  setTitle("Словарь рифм"_w);
  // Rhymes count their words by the eleven part-of-speech classes.
  getGramTable().setGrammarKind(DictLib::GramCompositionTable::classes);
  clear();
}

bool RhymeDictInfo::read(DictLib::CInpZipFile& reader) {
  if (!DictEx::read(reader)) return false;
  // The header is stored right after the description, so it can only be read once the base read
  // has succeeded. Short-circuiting means the checks run only after a full 78-byte read. A header
  // whose rhymeCount exceeds the base's entry count makes the whole read fail.
  return readHeader(reader) && isConsistent(getWordCount());
}

bool RhymeDictInfo::write(DictLib::COutZipFile& writer) {
  if (!DictEx::write(writer)) return false;
  // writeHeader reports nothing, so once the base part is written this always returns true.
  writeHeader(writer);
  return true;
}

void RhymeDictInfo::clearStatistics() {
  DictEx::clearStatistics();
  // The four limits are copied into a freshly defaulted header, so every count and statistic goes
  // back to zero. For example, maxWordLength 25 stays 25 while rhymeCount returns to 0.
  RhymeHeader limits;
  limits.maxRhymeSylls = maxRhymeSylls;
  limits.maxWordSylls = maxWordSylls;
  limits.maxWordLength = maxWordLength;
  limits.minPrefixCount = minPrefixCount;
  // The cast assigns only the RhymeHeader base, leaving the DictEx part untouched.
  static_cast<RhymeHeader&>(*this) = limits;
}

bool RhymeDictInfo::exportText(CoreLib::COutBufFile& file) {
  CoreLib::StrEx text;
  appendStatisticsText(text);
  file.writeText(text.c_str());
  return true;
}

void RhymeDictInfo::appendStatisticsText(CoreLib::StrEx& text) {
  using CoreLib::formatString;
  text += formatString("rhymeCount:       %u\n", rhymeCount);
  text += formatString("wordCount:        %u\n", getWordCount());
  // FifthStatistic is never printed here, although the header stores it.
  text += "\n";
  text += formatString("maxRhymeSylls:    %d\n", maxRhymeSylls);
  text += formatString("maxWordSylls:     %d\n", maxWordSylls);
  text += formatString("maxWordLength:    %d\n", maxWordLength);
  text += formatString("minPrefixCount:   %d\n", minPrefixCount);
  text += "\n";
  text += formatString("errCount:         %u\n", getErrorCount());
  text += formatString("lemmaCount:       %u\n", lemmaCount);
  text += formatString("badLemmaCount:    %u\n", badLemmaCount);
  text += formatString("emptyParaCount:   %u\n", emptyParaCount);
  text += formatString("formCount:        %u\n", formCount);
  text += formatString("excludedWordCount:%u\n", excludedWordCount);
  text += formatString("badWordCount:     %u\n", badWordCount);
  text += "\n";
  text += "(Statistics)        Min    Max     Mean\n";
  // Letter statistics fit in a byte, so two-digit columns suffice. The count statistics below use
  // four-digit columns because they are stored as 16-bit values.
  auto letters = [&text](const char* name, const RhymeStatistic& s) {
    text += formatString("%s%2d     %2d    %5.2f\n", name, s.min, s.max, double(s.mean));
  };
  letters("WordSyllables:       ", WordSyllables);
  letters("WordLength:          ", WordLength);
  letters("ClausulaLetters:     ", ClausulaLetters);
  letters("PrefixLetters:       ", PrefixLetters);
  auto counts = [&text](const char* name, const RhymeCountStatistic& s) {
    text += formatString("%s%4d   %4d  %7.2f\n", name, s.min, s.max, double(s.mean));
  };
  counts("PrefixPerClausula: ", PrefixPerClausula);
  counts("ClausulaPerPrefix: ", ClausulaPerPrefix);
}

void RhymeDictInfo::clearData() {}

}  // namespace RhymeLib
