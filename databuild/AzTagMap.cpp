/*
 * Maps an OpenCorpora tag string onto the Russian grammatical table's part of speech and grammeme
 * mask. The constructor throws unless the table reports language 0 and "С" as part of speech 0.
 * map takes the part of speech from the first token, then ORs the bit of each known grammeme from
 * the remaining tokens. After that it adjusts the result: COMP gains the comparative grammeme, and
 * ADJF becomes a pronominal or ordinal adjective by its labels. partOfSpeechClass reads a class
 * back from a mapped result.
 */
#include "databuild/AzTagMap.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "dictlib/grammar/DGramTab.h"
#include "dictlib/results/ResultValueTypes.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;

namespace DataTools {

namespace {

struct Pair {
  const char* az;
  const char* ours;  // Windows-1251 short name
};

}  // namespace

AzTagMap::AzTagMap(const DictLib::DGramTab& russian) : _table(russian) {
  if (russian.language() != 0 || russian.findPartOfSpeech("С"_w) != 0)
    throw std::invalid_argument("AzTagMap: the grammatical table is not the Russian one");
}

bool AzTagMap::map(std::string_view tag, DictLib::DGramInfo& out) const {
  // Parts of speech; ADJF becomes a pronominal or ordinal adjective by its labels.
  static const Pair parts[] = {
      {"NOUN", "С"_w},     {"ADJF", "П"_w},     {"ADJS", "КР_П"_w}, {"COMP", "П"_w},
      {"INFN", "ИНФ"_w},   {"VERB", "Г"_w},     {"PRTF", "ПРИЧ"_w}, {"PRTS", "КР_ПРИЧ"_w},
      {"GRND", "ДЕЕПР"_w}, {"NUMR", "ЧИСЛ"_w},  {"ADVB", "Н"_w},    {"NPRO", "МС"_w},
      {"PRED", "ПРЕДК"_w}, {"PREP", "ПРЕДЛ"_w}, {"CONJ", "СОЮЗ"_w}, {"PRCL", "ЧАСТ"_w},
      {"INTJ", "МЕЖД"_w},
  };
  // Grammemes by meaning. The second genitive and locative are a genitive and a
  // prepositional; "ANim" (either animacy) sets both.
  static const Pair grammemes[] = {
      {"sing", "ед"_w},   {"plur", "мн"_w},    {"nomn", "им"_w},  {"gent", "рд"_w},
      {"gen2", "рд"_w},   {"datv", "дт"_w},    {"accs", "вн"_w},  {"ablt", "тв"_w},
      {"loct", "пр"_w},   {"loc2", "пр"_w},    {"masc", "мр"_w},  {"femn", "жр"_w},
      {"neut", "ср"_w},   {"Ms-f", "мр-жр"_w}, {"pres", "нст"_w}, {"past", "прш"_w},
      {"futr", "буд"_w},  {"1per", "1л"_w},    {"2per", "2л"_w},  {"3per", "3л"_w},
      {"impr", "пвл"_w},  {"perf", "св"_w},    {"impf", "нс"_w},  {"tran", "пе"_w},
      {"intr", "нп"_w},   {"actv", "дст"_w},   {"pssv", "стр"_w}, {"anim", "од"_w},
      {"inan", "но"_w},   {"ANim", "од"_w},    {"ANim", "но"_w},  {"Name", "имя"_w},
      {"Surn", "фам"_w},  {"Patr", "отч"_w},   {"Geox", "лок"_w}, {"Orgn", "орг"_w},
      {"Abbr", "аббр"_w}, {"Fixd", "неизм"_w}, {"Qual", "кач"_w}, {"Supr", "превосх"_w},
  };
  // Cleared first so that a false return leaves out empty.
  out.clear();
  // The part of speech ends at the first comma or blank, so "NOUN,anim,masc sing,nomn" yields
  // "NOUN".
  std::size_t end = tag.find_first_of(", ");
  const std::string_view part = tag.substr(0, end);
  const char* pos = nullptr;
  for (const Pair& p : parts)
    if (part == p.az) pos = p.ours;
  if (!pos) return false;

  std::uint64_t mask = 0;
  bool pronominal = false, ordinal = false;
  // A tag with no separator starts past its end, so the loop is skipped and only the part of
  // speech is set.
  std::size_t at = end == std::string_view::npos ? tag.size() : end + 1;
  while (at < tag.size()) {
    end = tag.find_first_of(", ", at);
    if (end == std::string_view::npos) end = tag.size();
    const std::string_view g = tag.substr(at, end - at);
    if (g == "Apro") pronominal = true;
    if (g == "Anum") ordinal = true;
    // Every pair is checked rather than stopping at the first match, which lets "ANim" set both
    // animacy bits.
    for (const Pair& p : grammemes)
      if (g == p.az) mask |= DictLib::grammemeBit(_table.findGrammeme(p.ours));
    at = end + 1;
  }
  // "COMP,Qual" traces to the "П" part of speech, with the bit of "кач" from Qual plus the bit of
  // "сравн" added here.
  if (part == "COMP") mask |= DictLib::grammemeBit(_table.findGrammeme("сравн"_w));
  if (part == "ADJF" && pronominal) pos = "МС-П"_w;
  // This check runs after the pronominal one, so a tag carrying both Apro and Anum ends as
  // "ЧИСЛ-П".
  if (part == "ADJF" && ordinal) pos = "ЧИСЛ-П"_w;
  out = DictLib::DGramInfo(static_cast<std::uint8_t>(_table.findPartOfSpeech(pos)), mask);
  return true;
}

int AzTagMap::partOfSpeechClass(const DictLib::DGramInfo& info) {
  DictLib::PartOfSpeechCategory category;
  category.setFromGramInfo(info);
  return category.getClass();
}

}  // namespace DataTools
