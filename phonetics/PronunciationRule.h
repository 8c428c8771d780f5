// One entry of the orthoepic dictionary: a word whose pronunciation the transcription
// rules get wrong, with the small edit that turns its spelling into its pronounced
// spelling. Stored as text "word+rule": the rule is empty (the word is read as written)
// or a start letter "A" + position, an optional end letter, and the replacement text.
#pragma once

#include <cstdint>

#include "corelib/Array.h"
#include "corelib/StrEx.h"
#include "corelib/Word.h"
#include "phonetics/PhoneString.h"

namespace PhoneticsLib {

struct PronunciationRule {
  CoreLib::WordT<CoreLib::StrEx> key;
  CoreLib::StrEx text;
  std::uint8_t start = 0;
  std::uint8_t end = 0;

  // False when the entry has no "+" or exactly one character after its last "+".
  bool parse(const char* entry);
  CoreLib::StrEx toText() const;
  // Edits the first n letters of the word (n <= 0: all of them); false, the word
  // unchanged, when the rule has no text or its positions lie at or beyond n.
  bool applyTo(PronouncedWord& word, int n) const;
};

// A pronounced fragment of the source as the build counts it.
struct PhonesDesc {
  CoreLib::StrEx variant;
  std::int32_t count = 0;
  CoreLib::StrEx headword;
};

// The fragment as it is spelled: "шн" and "шт" come from "чн" and "чт", and every other
// fragment is spelled with "е" where it is pronounced "э".
CoreLib::StrEx normalizeVariant(const CoreLib::StrEx& fragment);

// The rule that spells the headword as the fragments say it is pronounced, each fragment
// found in the headword after the one before it; a rule with an empty key when a fragment
// is not found or nothing changes. A single fragment "!" reads the word as written.
PronunciationRule deriveRule(const CoreLib::WordT<CoreLib::StrEx>& headword,
                             const CoreLib::Array<CoreLib::StrEx>& fragments);

}  // namespace PhoneticsLib
