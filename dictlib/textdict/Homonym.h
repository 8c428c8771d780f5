// The key of a text-dictionary entry: the headword phrase with its stress marks, optional
// grammatical attributes and the numbering of homonyms and senses. Its text form is the
// marked headword, the attributes in " [..]" and the numbering: "лук ^2 1.3" is homonym
// 2, sense 1, subsense 3.
#pragma once

#include <cstdint>

#include "corelib/StrEx.h"
#include "dictlib/dictionary/Phrase.h"
#include "dictlib/grammar/DGramInfo.h"
#include "dictlib/grammar/Form.h"

namespace DictLib {

// 0 stands for a number not set.
struct HomonymNumbering {
  std::int32_t homonym = 0;
  std::int32_t sense = 0;
  std::int32_t subsense = 0;
  std::int32_t subsubsense = 0;

  void set(int homonymNumber, int senseNumber, int subsenseNumber, int subsubsenseNumber);
  void clear() { set(0, 0, 0, 0); }
  int compare(const HomonymNumbering& other) const;
  // "^2 1.3.4"; the parts not set are left out.
  CoreLib::StrEx toText() const;
  // An optional "^homonym", then "sense.subsense.subsubsense". False for an empty text, a
  // homonym or sense that is no number; a subsense or subsubsense that is no number stays
  // 0.
  bool parse(const char* text);
};

class Homonym {
 public:
  Homonym() { clear(); }
  Homonym(const Homonym& other) = default;
  Homonym& operator=(const Homonym& other);

  void clear();
  // The headword only.
  void assign(const Phrase& phrase);
  // The headword and the attributes.
  void assignKey(const Homonym& other);
  // False when the attributes are unchanged.
  bool setAttributes(const DGramInfo& info);

  // The marked headword, with " [attributes]" when there are any.
  CoreLib::StrEx headwordText() const;
  // headwordText and, when a homonym or sense number is set, the numbering.
  CoreLib::StrEx toText() const;
  // A headword text, ending with " [attributes]" when it has any: a final bracket whose
  // text reads as grammatical information; other brackets belong to the headword. False,
  // with the key cleared, when the headword holds no word.
  bool parseHeadword(const char* text);
  // The numbering starts at the first "^" or digit 1-9; the text before it, trailing
  // blank included, is the headword.
  bool parseKey(const char* text);

  // Homonyms of one headword order by their numbers; the attributes take no part.
  int compare(const Homonym& other) const;
  // The letter index of the first primary mark; -2 without marks, -1 without text.
  int stressPosition() const;
  // A single word of at most 30 characters, else std::invalid_argument.
  Form toForm() const;

  const Phrase& getHeadword() const { return headword; }
  const CoreLib::StrEx& getText() const { return headword.getText(); }

  Phrase headword;
  DGramInfo attributes;
  HomonymNumbering numbering;
};

}  // namespace DictLib
