/*
 * Maps grammatical label words to a part-of-speech value and to a 64-bit grammeme mask kept as two
 * 32-bit halves. It then reads label strings into DictLib::DGramInfo. findLabel looks pieces up by
 * exact text in a map built from gramLabels on first use. parseGramLabels folds the pieces left to
 * right, and a label valued 3 or 6 changes how the next one is read. parseParadigmGram takes the
 * Gram element out of paradigm XML and passes its written-out children on.
 */
#include "semantics/GramLabels.h"

#include <string>
#include <unordered_map>

#include "dictlib/textdict/ComplexPhrase.h"
#include "dictlib/xml/XmlParser.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;

namespace SemanticsLib {

namespace {
constexpr std::uint32_t bit(int n) { return std::uint32_t{1} << n; }
}  // namespace

// grammemesHigh holds bits 32 to 63 of the mask, so bit(41 - 32) stands for bit 41.
const GramLabel gramLabels[kGramLabelCount] = {
    {"м"_w, 0, bit(8), 0},
    {"ж"_w, 0, bit(9), 0},
    {"ср"_w, 0, bit(10), 0},
    {"ед"_w, 0, bit(0), 0},
    {"мн"_w, 0, bit(1), 0},
    {"сущ"_w, 0, 0, 0},
    {"неизм"_w, 255, bit(29), 0},
    {"прил"_w, 1, 0, 0},
    {"нареч"_w, 8, 0, 0},
    {"местоим"_w, 3, 0, 0},
    {"местоим нареч"_w, 5, 0, 0},
    {"местоим сущ"_w, 3, 0, 0},
    {"местоим прил"_w, 4, 0, 0},
    {"местоим числ"_w, 6, 0, 0},
    {"числ"_w, 6, 0, 0},
    {"числ собир"_w, 6, 0, 0},
    {"числ колич"_w, 6, 0, 0},
    {"числ порядк"_w, 7, 0, 0},
    {"порядк"_w, 7, 0, 0},
    {"св"_w, 21, bit(23), 0},
    {"нсв"_w, 21, bit(24), 0},
    {"союз"_w, 12, 0, 0},
    {"союза"_w, 12, 0, 0},
    {"частица"_w, 16, 0, 0},
    {"частицы"_w, 16, 0, 0},
    {"предлог"_w, 10, 0, 0},
    {"предлога"_w, 10, 0, 0},
    {"межд"_w, 13, 0, 0},
    {"вводн"_w, 14, 0, 0},
    {"превосх"_w, 255, 0, bit(41 - 32)},
    {"сравнит"_w, 255, bit(22), 0},
    {"союзн"_w, 12, 0, 0},
    {"повел"_w, 2, bit(19), 0},
};

namespace {

const GramLabel* findLabel(const char* text) {
  // Built once, on the first call, from the array. Lookup is by exact, case-sensitive text.
  static const std::unordered_map<std::string, const GramLabel*> table = [] {
    std::unordered_map<std::string, const GramLabel*> m;
    for (const GramLabel& g : gramLabels) m.emplace(g.label, &g);
    return m;
  }();
  const auto it = table.find(text);
  return it == table.end() ? nullptr : it->second;
}

}  // namespace

DictLib::DGramInfo parseGramLabels(const char* text, std::uint32_t* partsSeen) {
  DictLib::DGramInfo result;
  std::uint32_t seen = 0;
  DictLib::TextList pieces;
  // Null text reads as empty, and empty pieces are skipped below.
  DictLib::splitAtChars(text ? text : "", pieces, " ._,", true);
  std::uint8_t previous = 255;
  for (const CoreLib::StrEx& piece : pieces) {
    if (piece.isEmpty()) continue;
    const GramLabel* label = findLabel(piece);
    if (label == nullptr) continue;
    const std::uint8_t d = label->partOfSpeech;
    const std::uint64_t mask =
        (std::uint64_t{label->grammemesHigh} << 32) | std::uint64_t{label->grammemesLow};
    bool handled = false;
    // By the table, "местоим" is 3 and "числ" is 6. For "местоим. прил." the first piece sets 3
    // when nothing set a part before, and "прил" then turns it into 4 without adding a seen bit of
    // its own.
    if (previous == 3) {
      // "местоим" followed by the class it stands for.
      if (d == 0 || d == 6) {
        handled = true;
      } else if (d == 1) {
        result.partOfSpeech = 4;
        handled = true;
      } else if (d == 8) {
        result.partOfSpeech = 5;
        handled = true;
      }
    } else if (previous == 6 && d == 7) {
      result.partOfSpeech = 7;
      handled = true;
    }
    if (!handled) {
      if (d != 255 && d < 32) seen |= std::uint32_t{1} << d;
      // A label of a different part than the one already set adds only its seen bit. A label with
      // no part of speech adds its grammemes.
      if (d == 255 || !result.hasPartOfSpeech() || d == result.partOfSpeech) {
        result.grammemes |= mask;
        result.partOfSpeech = d;
      }
    }
    // Unknown pieces were skipped before this point, so they never break a pair such as "числ.
    // порядк.".
    previous = d;
  }
  if (partsSeen) *partsSeen = seen;
  return result;
}

DictLib::DGramInfo parseParadigmGram(const CoreLib::StrEx& paradigmXml, std::uint32_t* partsSeen) {
  // Cleared first, so a parse error or a missing Gram leaves no bits.
  if (partsSeen) *partsSeen = 0;
  try {
    DictLib::CXMLParser parser;
    parser.parse(paradigmXml);
    const DictLib::CXMLNode* root = parser.getRoot();
    const DictLib::CXMLNode* paradigm = root ? root->findChild("Paradigm") : nullptr;
    // The root itself is taken when it has no Paradigm child, so the XML may have Paradigm as its
    // root.
    if (paradigm == nullptr) paradigm = root;
    const DictLib::CXMLNode* gram = paradigm ? paradigm->findChild("Gram") : nullptr;
    if (gram == nullptr) return DictLib::DGramInfo();
    CoreLib::StrEx text = gram->writeChildren();
    return parseGramLabels(text, partsSeen);
  } catch (const DictLib::CXMLParserException&) {
    // Bad markup yields empty information rather than an exception.
    return DictLib::DGramInfo();
  }
}

}  // namespace SemanticsLib
