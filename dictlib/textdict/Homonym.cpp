/*
 * Reads, writes and orders dictionary keys made of a headword phrase, optional grammatical
 * attributes in a final bracket and a numbering written as "^homonym sense.subsense.subsubsense".
 * parseKey splits the text at the first "^" or digit 1–9. parseHeadword takes the attributes off
 * and parses the marked phrase, and HomonymNumbering::parse reads the rest. toText writes the
 * pieces back in the same shape. compare orders keys by headword text and marks, using homonym
 * numbers only when both are set and differ.
 */
#include "dictlib/textdict/Homonym.h"

#include <stdexcept>

#include "corelib/Array.h"

namespace DictLib {

namespace {

int sign(std::int32_t a, std::int32_t b) { return (a > b) - (a < b); }

// The items between separator characters; runs of separators give no empty items.
CoreLib::Array<CoreLib::StrEx> itemsOf(const CoreLib::StrEx& text, char separator, bool skipEmpty) {
  CoreLib::Array<CoreLib::StrEx> items;
  int start = 0;
  for (int i = 0; i <= text.length(); ++i) {
    if (i < text.length() && text[i] != separator) continue;
    // With skipEmpty false, splitting "3..1" on '.' gives "3", "", "1", so a missing subsense
    // still keeps its place.
    if (i > start || !skipEmpty) items.add(text.mid(start, i - start));
    start = i + 1;
  }
  return items;
}

bool readNumber(const CoreLib::StrEx& text, std::int32_t& out) {
  int value = 0;
  // out keeps its previous value when the text is not a number.
  if (!text.toInt(value)) return false;
  out = value;
  return true;
}

}  // namespace

void HomonymNumbering::set(int homonymNumber, int senseNumber, int subsenseNumber,
                           int subsubsenseNumber) {
  homonym = homonymNumber;
  sense = senseNumber;
  subsense = subsenseNumber;
  subsubsense = subsubsenseNumber;
}

int HomonymNumbering::compare(const HomonymNumbering& other) const {
  if (int d = sign(homonym, other.homonym)) return d;
  if (int d = sign(sense, other.sense)) return d;
  if (int d = sign(subsense, other.subsense)) return d;
  return sign(subsubsense, other.subsubsense);
}

CoreLib::StrEx HomonymNumbering::toText() const {
  CoreLib::StrEx text;
  // Homonym 2, sense 3, subsense 1 gives "^2 3.1"; subsenses are written only under a nonzero
  // sense.
  if (homonym != 0) text.format("^%d", homonym);
  if (sense != 0) {
    if (!text.isEmpty()) text += ' ';
    text += CoreLib::formatString("%d", sense);
    if (subsense != 0) {
      text += CoreLib::formatString(".%d", subsense);
      if (subsubsense != 0) text += CoreLib::formatString(".%d", subsubsense);
    }
  }
  return text;
}

bool HomonymNumbering::parse(const char* text) {
  clear();
  const CoreLib::StrEx source(text ? text : "");
  if (source.isEmpty()) return false;
  const auto items = itemsOf(source, ' ', true);
  int next = 0;
  if (next < items.getSize() && items[next][0] == '^') {
    if (!readNumber(items[next].mid(1), homonym)) return false;
    ++next;
  }
  if (next < items.getSize() && !items[next].isEmpty()) {
    const auto parts = itemsOf(items[next], '.', false);
    // Only the sense must read. A subsense that does not read stops there, so "3.x.2" leaves
    // subsense and subsubsense at 0 and still returns true.
    if (!readNumber(parts[0], sense)) return false;
    if (parts.getSize() > 1 && readNumber(parts[1], subsense) && parts.getSize() > 2)
      readNumber(parts[2], subsubsense);
  }
  return true;
}

void Homonym::clear() {
  headword = Phrase();
  attributes.clear();
  numbering.clear();
}

Homonym& Homonym::operator=(const Homonym& other) {
  if (this != &other) {
    assignKey(other);
    numbering = other.numbering;
  }
  return *this;
}

void Homonym::assign(const Phrase& phrase) {
  if (&phrase != &headword) headword = phrase;
}

void Homonym::assignKey(const Homonym& other) {
  if (this == &other) return;
  headword = other.headword;
  attributes = other.attributes;
}

bool Homonym::setAttributes(const DGramInfo& info) {
  if (info == attributes) return false;
  attributes = info;
  return true;
}

CoreLib::StrEx Homonym::headwordText() const {
  CoreLib::StrEx text = headword.getMarkedText();
  if (!attributes.isNone()) {
    text += " [";
    text += attributes.toText();
    text += ']';
  }
  return text;
}

CoreLib::StrEx Homonym::toText() const {
  CoreLib::StrEx text = headwordText();
  if (numbering.homonym != 0 || numbering.sense != 0) {
    if (!text.isEmpty()) text += ' ';
    text += numbering.toText();
  }
  return text;
}

bool Homonym::parseHeadword(const char* text) {
  clear();
  const CoreLib::StrEx source(text ? text : "");
  CoreLib::StrEx head = source;
  // Square brackets also mark optional words of a headword ("очень [не] красная роза"):
  // only a final bracket that reads as grammatical information holds attributes.
  const int open = source.find(" [");
  // open is the first " [" and close the first "]" after it. Attributes are taken only when
  // nothing but spaces and tabs follows that "]"; if its contents do not parse as DGramInfo, the
  // brackets stay in the text handed to the phrase parser.
  const int close = open >= 0 ? source.find(']', open + 2) : -1;
  if (close >= 0 && source.findFirstNotOf(" \t", close + 1) < 0) {
    DGramInfo info;
    if (info.parse(source.mid(open + 2, close - open - 2))) {
      head = source.left(open);
      attributes = info;
    }
  }
  // A phrase that does not parse also drops the attributes already taken.
  if (!headword.parseMarkedText(head)) {
    clear();
    return false;
  }
  return true;
}

bool Homonym::parseKey(const char* text) {
  numbering.clear();
  const CoreLib::StrEx source(text ? text : "");
  // For "роза ^2 3" the headword part is "роза " and the numbering "^2 3". The numbering parse's
  // result does not change the return value.
  const int p = source.findOneOf("^123456789");
  if (p < 0) return parseHeadword(source);
  if (!parseHeadword(source.left(p))) return false;
  numbering.parse(source.mid(p));
  return true;
}

int Homonym::compare(const Homonym& other) const {
  const CoreLib::StrEx& a = headword.getText();
  const CoreLib::StrEx& b = other.headword.getText();
  const bool bothMarked = headword.getMarkCount() > 0 && other.headword.getMarkCount() > 0;
  const std::int32_t ha = numbering.homonym;
  const std::int32_t hb = other.numbering.homonym;
  // Homonym numbers decide only when both are set and differ, and then only after the
  // case-insensitive texts, and the marked phrases when both carry marks, are equal.
  if (ha != 0 && hb != 0 && ha != hb) {
    if (int d = a.compareNoCase(b)) return d;
    if (bothMarked)
      if (int d = headword.compare(other.headword)) return d;
    return sign(ha, hb);
  }
  // Two phrases of several words compare by text alone, ignoring case and marks.
  if (headword.getWordCount() > 1 && other.headword.getWordCount() > 1) return a.compareNoCase(b);
  if (int d = a.compare(b)) return d;
  return bothMarked ? headword.compare(other.headword) : 0;
}

int Homonym::stressPosition() const {
  for (int i = 0; i < headword.getMarkCount(); ++i)
    if (Phrase::isPrimaryMark(headword.getMark(i)))
      return Phrase::markPosition(headword.getMark(i));
  // Returns -1 for an empty headword and -2 for text without a primary stress mark; toForm passes
  // either value on as the accent.
  return headword.getText().isEmpty() ? -1 : -2;
}

Form Homonym::toForm() const {
  if (headword.isNotSingleWord() || headword.getText().length() > 30)
    throw std::invalid_argument("Homonym::toForm: the headword is no single word of 30 letters");
  Form::Word word;
  word.assign(headword.getText());
  word.accent = static_cast<std::int8_t>(stressPosition());
  word.accent2 = CoreLib::kNoStress;
  word.accent3 = CoreLib::kNoStress;
  return Form(word, attributes);
}

}  // namespace DictLib
