// The ini-file text forms of the value types that settings store: each is written as
// its English code (ranges as "n" or "lo;hi", sort orders with their "#" flag, time
// spans and stamps in their slashed forms, points and rectangles as comma lists) and
// read by any of its names, Russian first.
#pragma once

#include "corelib/DelimitedList.h"
#include "corelib/IniFile.h"
#include "corelib/Language.h"
#include "dictlib/container/DictType.h"
#include "dictlib/results/ResultValueTypes.h"
#include "dictlib/results/TimeStamp.h"
#include "dictlib/settings/ValueConversions.h"

namespace DictLib {

// A type whose text form is toString / fromString in DictLib.
template <typename T>
struct IniNamedValueText {
  static CoreLib::StrEx write(const T& value) { return DictLib::toString(value); }
  static bool read(const CoreLib::StrEx& text, T& value) {
    return DictLib::fromString(text, value);
  }
};

// A type with its own format and parse.
template <typename T>
struct IniParsedValueText {
  static CoreLib::StrEx write(const T& value) { return value.format(); }
  static bool read(const CoreLib::StrEx& text, T& value) { return value.parse(text); }
};

}  // namespace DictLib

namespace CoreLib {

template <>
struct IniValueText<DictLib::DictType> : DictLib::IniNamedValueText<DictLib::DictType> {};
template <>
struct IniValueText<Language> : DictLib::IniNamedValueText<Language> {};
template <>
struct IniValueText<DictLib::WordField> : DictLib::IniNamedValueText<DictLib::WordField> {};
template <>
struct IniValueText<DictLib::PartOfSpeechClass>
    : DictLib::IniNamedValueText<DictLib::PartOfSpeechClass> {};
template <>
struct IniValueText<DictLib::FrequencyType> : DictLib::IniNamedValueText<DictLib::FrequencyType> {};
template <>
struct IniValueText<PhoneticsLib::RhymeQualityLevel>
    : DictLib::IniNamedValueText<PhoneticsLib::RhymeQualityLevel> {};
template <>
struct IniValueText<FontSizeLevel> : DictLib::IniNamedValueText<FontSizeLevel> {};
template <>
struct IniValueText<WordListViewMode> : DictLib::IniNamedValueText<WordListViewMode> {};
template <>
struct IniValueText<WordListClipboardFormat> : DictLib::IniNamedValueText<WordListClipboardFormat> {
};

template <>
struct IniValueText<DictLib::SortOrder> : DictLib::IniParsedValueText<DictLib::SortOrder> {};
template <>
struct IniValueText<DictLib::ByteRange> : DictLib::IniParsedValueText<DictLib::ByteRange> {};
template <>
struct IniValueText<DictLib::IntRange> : DictLib::IniParsedValueText<DictLib::IntRange> {};
template <>
struct IniValueText<DictLib::TimeSpan> : DictLib::IniParsedValueText<DictLib::TimeSpan> {};

template <>
struct IniValueText<DictLib::TimeStamp> {
  static StrEx write(const DictLib::TimeStamp& value) { return value.formatSlashed(); }
  static bool read(const StrEx& text, DictLib::TimeStamp& value) { return value.parse(text); }
};
template <>
struct IniValueText<Point> {
  static StrEx write(const Point& p) { return formatPoint(p.x, p.y); }
  static bool read(const StrEx& text, Point& p) { return parsePoint(text, p); }
};
template <>
struct IniValueText<Rect> {
  static StrEx write(const Rect& r) { return formatRect(r.left, r.top, r.right, r.bottom); }
  static bool read(const StrEx& text, Rect& r) { return parseRect(text, r); }
};

}  // namespace CoreLib

namespace DictLib {

// A set of result-list columns: English codes joined by ","; an absent key leaves the
// set as it was.
bool readColumnSet(CoreLib::CIniFile& ini, const CoreLib::StrEx& section, const CoreLib::StrEx& key,
                   WordFieldSet& set);
void writeColumnSet(CoreLib::CIniFile& ini, const CoreLib::StrEx& section,
                    const CoreLib::StrEx& key, WordFieldSet set);

// A list of names joined by ",". The list is emptied first; an absent key, or one whose
// item count differs from `count` when that is not -1, gives the default names.
bool readStringList(CoreLib::CIniFile& ini, const CoreLib::StrEx& section,
                    const CoreLib::StrEx& key, CoreLib::Array<CoreLib::StrEx>& list,
                    const char* const* defaultNames, int count);
void writeStringList(CoreLib::CIniFile& ini, const CoreLib::StrEx& section,
                     const CoreLib::StrEx& key, const CoreLib::Array<CoreLib::StrEx>& list);

}  // namespace DictLib
