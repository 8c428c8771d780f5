// The small value types around result words: the fields of a word, sort orders, parts
// of speech, frequency types, rhyme quality levels and value ranges, each with the text
// form that settings files and query parameters store.
#pragma once

#include <cstdint>

#include "corelib/StrEx.h"
#include "dictlib/container/NameForms.h"

namespace DictLib {

struct DGramInfo;

// A field of a result word: list column, sort key, grouping key and colouring key.
struct WordField {
  enum : std::uint8_t {
    word,
    badness,
    partOfSpeech,
    gramInfo,
    frequency,
    syllables,
    number,
    transcription,
    explanation,
    labels,
    date,
    wordList,
    lemma,
    lemmaGramInfo,
    none,  // also no sort order and no grouping
    count
  };
  std::uint8_t value = none;

  constexpr WordField() = default;
  constexpr WordField(std::uint8_t v) : value(v) {}
  constexpr operator std::uint8_t() const { return value; }

  static const NameTable& names();
};

// The English letter of the field ("w", "b", "p", ... "-").
CoreLib::StrEx getWordFieldCode(WordField field);
inline CoreLib::StrEx wordFieldToText(WordField field) { return getWordFieldCode(field); }
CoreLib::StrEx toString(WordField field);
bool fromString(const char* text, WordField& field);

// A sort key and whether words are compared from their last letter backwards.
struct SortOrder {
  WordField key = WordField::none;
  std::uint8_t fromEnd = 0;

  constexpr SortOrder() = default;
  constexpr SortOrder(WordField k, std::uint8_t flag) : key(k), fromEnd(flag) {}

  // The key difference; equal when both keys are "none" or the flags agree; else the
  // order with the flag is the greater.
  int compare(const SortOrder& other) const;
  bool operator==(const SortOrder& other) const { return compare(other) == 0; }
  bool setFlag(bool flag);

  // The key's text, followed by "#" when compared from the end.
  CoreLib::StrEx format() const;
  // A final "#" sets the flag (cleared otherwise) before the key is read. The key
  // "number" is itself written "#": a text that is "#" alone is that key without the
  // flag, so every order reads back from its own text.
  bool parse(const char* text);
};

CoreLib::StrEx toString(const SortOrder& order);

// The coarse part of speech of filters and colouring.
struct PartOfSpeechClass {
  enum : std::uint8_t {
    noun,
    properNoun,
    adjective,
    pronoun,
    verb,
    participle,
    verbalAdverb,
    numeral,
    adverb,
    syntactic,
    phrase,
    any,
    count
  };
  std::uint8_t value = any;

  constexpr PartOfSpeechClass() = default;
  constexpr PartOfSpeechClass(std::uint8_t v) : value(v) {}
  constexpr operator std::uint8_t() const { return value; }

  static const NameTable& names();
  CoreLib::StrEx format() const { return names().format(value); }
};

CoreLib::StrEx toString(PartOfSpeechClass value);
bool fromString(const char* text, PartOfSpeechClass& value);

// The finer category of a grammatical information.
struct PartOfSpeechCategory {
  static constexpr std::uint8_t any = 27;
  static constexpr int count = 28;
  std::uint8_t value = any;

  constexpr PartOfSpeechCategory() = default;
  constexpr PartOfSpeechCategory(std::uint8_t v) : value(v) {}
  constexpr operator std::uint8_t() const { return value; }

  static const NameTable& names();
  // With `phraseMapping` the information is read as a phrase's (24..26).
  void setFromGramInfo(const DGramInfo& info, bool phraseMapping = false);
  // The category's canonical grammatical information.
  DGramInfo getGramInfo() const;
  PartOfSpeechClass getClass() const;

  // The 11-bit word-class mask of a part-of-speech class (0x7FF for "any"); the wide
  // mask adds the classes the rhyme dictionary treats as neighbours.
  static std::uint16_t getClassMask(PartOfSpeechClass c);
  static std::uint16_t getClassMaskWide(PartOfSpeechClass c);
};

// A range {lo, hi}: badness and frequency classes over bytes, syllables over ints.
template <typename T>
struct ValueRange {
  T lo{};
  T hi{};

  constexpr ValueRange() = default;
  constexpr ValueRange(T l, T h) : lo(l), hi(h) {}

  bool operator==(const ValueRange& other) const { return lo == other.lo && hi == other.hi; }
  bool contains(T v) const { return lo <= v && v <= hi; }
  void assign(T l, T h) {
    lo = l;
    hi = h;
  }

  // One number when both ends are equal, else "lo;hi".
  CoreLib::StrEx format() const;
  // "n" or "a;b" (ordered on reading); an empty second part means hi = lo. A failed
  // second part leaves lo already stored.
  bool parse(const char* text);
};

using ByteRange = ValueRange<std::uint8_t>;
using IntRange = ValueRange<std::int32_t>;

CoreLib::StrEx toString(const ValueRange<std::uint8_t>& range);
CoreLib::StrEx toString(const ValueRange<std::int32_t>& range);

// A filter on a word's frequency class (0 the most frequent .. 8).
struct FrequencyType {
  enum : std::uint8_t { any, base, frequent, ordinary, rare, unique, unknown, count };
  std::uint8_t value = any;

  constexpr FrequencyType() = default;
  constexpr FrequencyType(std::uint8_t v) : value(v) {}
  constexpr operator std::uint8_t() const { return value; }

  static const NameTable& names();
  CoreLib::StrEx format() const { return names().format(value); }
  // Types 6 and above stand for every class, as "any".
  ValueRange<std::uint8_t> getClassRange() const;
  static FrequencyType fromFrequencyClass(std::uint8_t frequencyClass);
  static FrequencyType fromClassRange(const ValueRange<std::uint8_t>& range);
};

CoreLib::StrEx toString(FrequencyType value);
bool fromString(const char* text, FrequencyType& value);

}  // namespace DictLib

namespace PhoneticsLib {

// The quality a rhyme list is filtered by; best is chosen per list, 6 means not set.
struct RhymeQualityLevel {
  enum : std::uint8_t { best, perfect, rich, medium, rough, any, unknown, count };
  std::uint8_t value = unknown;

  constexpr RhymeQualityLevel() = default;
  constexpr RhymeQualityLevel(std::uint8_t v) : value(v) {}
  constexpr operator std::uint8_t() const { return value; }

  static const DictLib::NameTable& names();
  CoreLib::StrEx format() const { return names().format(value); }
};

}  // namespace PhoneticsLib

namespace DictLib {

CoreLib::StrEx toString(PhoneticsLib::RhymeQualityLevel value);
bool fromString(const char* text, PhoneticsLib::RhymeQualityLevel& value);

}  // namespace DictLib
