/*
 * Tests the text forms of dictionary types, languages and versions in both directions, a type's
 * names per language, each type's container signature, and the format and data version registries.
 * Every parse starts from a known value, and a refused text must leave that value untouched. The
 * registry test registers new versions for the frequencies type, and later lookups in the same
 * test see them.
 */
#include "dictlib/container/DictType.h"

#include <gtest/gtest.h>

#include <string>

#include "dictlib/container/DictVersion.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;
using DictLib::DictType;
using DictLib::DictVersion;

namespace {
// Copies by length into std::string, so EXPECT_EQ compares contents and prints them on failure.
std::string str(const CoreLib::StrEx& s) { return std::string(s.c_str(), s.length()); }
}  // namespace

TEST(DictType, EnglishCodes) {
  // Every type in index order, rhymes at 13 and all at 17; index 18 is one past the last, and
  // toString throws for it.
  const char* codes[] = {"ex", "en", "d",  "m", "p", "s", "i",  "th", "S",
                         "A",  "P",  "Si", "M", "R", "e", "ph", "f",  "*"};
  for (int t = 0; t < DictType::count; ++t) {
    EXPECT_EQ(str(DictLib::toString(DictType(std::uint8_t(t)))), codes[t]) << t;
    EXPECT_EQ(str(DictType(std::uint8_t(t)).format()), codes[t]) << t;
  }
  EXPECT_THROW(DictLib::toString(DictType(18)), std::invalid_argument);
}

TEST(DictType, ReadByAnyName) {
  // Each text pairs with the type index it reads as, or -1 when refused; a known name may be
  // followed by a comma and more text or surrounded by spaces and tabs, but nothing else may
  // follow it.
  const std::pair<const char*, int> cases[] = {
      {"R", 13},
      {"rhym.", 13},
      {"rhymes", 13},
      {"Р"_w, 13},
      {"рифм"_w, 13},
      {"rhymes, and further words", 13},
      {" \t rhymes  ", 13},
      {"э"_w, 1},  // the encyclopedia row comes before the epithet row
      {"эпит."_w, 14},
      {"e", 14},
      {"синонимов"_w, 8},
      {"ex", 0},
      {"frequencies", 16},
      {"*", -1},  // "all" has no name that reads
      {"all", -1},
      {"все"_w, -1},
      {",R", -1},
      {"", -1},
      {"r", -1},  // case matters
      {"rhymes!", -1},
  };
  for (auto [text, expected] : cases) {
    // Starts at similes so that a refused text is seen to leave the value alone and an accepted
    // one to overwrite it.
    DictType t(DictType::similes);
    bool ok = DictLib::fromString(CoreLib::StrEx(text), t);
    EXPECT_EQ(ok, expected >= 0) << text;
    EXPECT_EQ(int(t.value), expected >= 0 ? expected : int(DictType::similes)) << text;
  }
}

TEST(DictType, NamesAndSignatures) {
  // The Russian full name is the Cyrillic word, while German yields the English word rhymes.
  EXPECT_STREQ(DictLib::getDictTypeNames(DictType::rhymes, CoreLib::LangRussian).getFullName(),
               "рифм"_w);
  EXPECT_STREQ(DictLib::getDictTypeNames(DictType::rhymes, CoreLib::LangGerman).getFullName(),
               "rhymes");
  EXPECT_STREQ(DictLib::getDictTypeNames(DictType::all, CoreLib::LangEnglish).getFullName(), "all")
      << "no full name: the abbreviation";

  // static_assert evaluates these at compile time, so ContainerSignature must be constexpr for
  // them; only the out-of-range type 18 is tried at run time, where it throws.
  static_assert(DictLib::ContainerSignature(DictType::explanatory) == 0x03931B62);
  static_assert(DictLib::ContainerSignature(DictType::morphologic) == 0x06931B62);
  static_assert(DictLib::ContainerSignature(DictType::synonyms) == 0x0B931B62);
  static_assert(DictLib::ContainerSignature(DictType::rhymes) == 0x10931B62);
  static_assert(DictLib::ContainerSignature(DictType::epithets) == 0x11931B62);
  static_assert(DictLib::ContainerSignature(DictType::all) == 0x02932B64);
  EXPECT_THROW(DictLib::ContainerSignature(DictType(18)), std::invalid_argument);
}

TEST(NameForms, FormsFallBack) {
  // The four forms are letter, abbreviation, full name and plural, reachable by index 0 to 3; a
  // null or empty form is answered from another form that is present.
  DictLib::NameForms full{"l", "ab.", "full", "plural"};
  DictLib::NameForms letterOnly{"x", "", nullptr, nullptr};
  DictLib::NameForms abbreviationOnly{nullptr, "ab.", "", nullptr};
  EXPECT_STREQ(full.getForm(0), "l");
  EXPECT_STREQ(full.getForm(1), "ab.");
  EXPECT_STREQ(full.getForm(2), "full");
  EXPECT_STREQ(full.getForm(3), "plural");
  EXPECT_STREQ(letterOnly.getAbbreviation(), "x");
  EXPECT_STREQ(letterOnly.getPluralName(), "x");
  EXPECT_STREQ(abbreviationOnly.getLetter(), "ab.");
  EXPECT_STREQ(abbreviationOnly.getFullName(), "ab.");
}

TEST(Language, TextForms) {
  // Language codes by value 0 to 8, with 8 written as a question mark; neither that mark, nor
  // unknown, nor English with a capital reads back.
  const char* codes[] = {"ru", "en", "uk", "de", "fr", "it", "es", "la", "?"};
  for (int l = 0; l <= 8; ++l) EXPECT_EQ(str(DictLib::toString(CoreLib::Language(l))), codes[l]);
  const std::pair<const char*, int> cases[] = {
      {"ru, anything", 0}, {"russian", 0}, {"рус."_w, 0},   {"ла"_w, 7},
      {"ukrainian", 2},    {"?", -1},      {"unknown", -1}, {"English", -1},
  };
  for (auto [text, expected] : cases) {
    CoreLib::Language l = CoreLib::LangSpanish;
    EXPECT_EQ(DictLib::fromString(CoreLib::StrEx(text), l), expected >= 0) << text;
    EXPECT_EQ(int(l), expected >= 0 ? expected : int(CoreLib::LangSpanish)) << text;
  }
}

TEST(DictVersion, FormatAndParse) {
  // The default is 1.00 beta; the minor number always has two digits, and a release has no suffix,
  // while the other stages append f, a, b or pr.
  EXPECT_EQ(str(DictVersion().format()), "1.00b");
  EXPECT_EQ(str(DictVersion(1, 0, DictVersion::release).format()), "1.00");
  EXPECT_EQ(str(DictVersion(1, 50, DictVersion::fixed).format()), "1.50f");
  EXPECT_EQ(str(DictVersion(3, 5, DictVersion::alpha).format()), "3.05a");
  EXPECT_EQ(str(DictVersion(2, 1, DictVersion::prerelease).format()), "2.01pr");

  // The third number is the stage: alpha 0, prerelease 2, release 3 and fixed 4, as these expected
  // values show.
  const std::pair<const char*, DictVersion> good[] = {
      {"1.00", {1, 0, 3}},      {"3.50f", {3, 50, 4}},   {"3.05a", {3, 5, 0}},
      {"12.99pr", {12, 99, 2}}, {"255.00", {255, 0, 3}},
  };
  for (auto [text, expected] : good) {
    DictVersion v;
    EXPECT_TRUE(v.parse(CoreLib::StrEx(text))) << text;
    EXPECT_EQ(v, expected) << text;
  }
  // Refused: trailing text or spaces, a one- or three-digit minor, a leading zero, major 0 or
  // above 255, a missing minor, and an unknown suffix.
  const char* bad[] = {
      "3.00 release", "3.00 релиз"_w, "3.5f",  "03.00", "3.00 ", "3.00,", "0.50", "3.00x", "3",
      "3.0",          "256.00",       "3.100", "3.00?", "",      "1.00b" /* the current value */};
  for (const char* text : bad) {
    DictVersion v;
    EXPECT_FALSE(v.parse(CoreLib::StrEx(text))) << text;
    EXPECT_EQ(v, DictVersion()) << text;
  }
  std::uint8_t stage = 9;
  EXPECT_TRUE(DictVersion::parseStage(CoreLib::StrEx("  "), stage));
  EXPECT_EQ(stage, DictVersion::release);
  EXPECT_TRUE(DictVersion::parseStage(CoreLib::StrEx("бета"_w), stage));
  EXPECT_EQ(stage, DictVersion::beta);
  EXPECT_TRUE(DictVersion::parseStage(CoreLib::StrEx("fixed"), stage));
  EXPECT_EQ(stage, DictVersion::fixed);
  EXPECT_FALSE(DictVersion::parseStage(CoreLib::StrEx("?"), stage));
}

TEST(DictVersion, Order) {
  // Ordered by major, minor, then stage: 1.50f comes before 2.00a, and alpha before beta at 2.00.
  DictVersion a(1, 50, DictVersion::fixed), b(2, 0, DictVersion::alpha), c(2, 0, DictVersion::beta);
  EXPECT_TRUE(a.isLess(b));
  EXPECT_TRUE(b.isLess(c));
  EXPECT_FALSE(c.isLess(c));
  EXPECT_TRUE(c.isLessOrEqual(c));
  EXPECT_FALSE(c.isLessOrEqual(b));
  EXPECT_NE(a, b);
}

TEST(DictVersion, Registries) {
  // A text that does not parse leaves stage 5, so it is checked as that invalid version.
  auto supported = [](DictType t, const char* text) {
    DictVersion v(1, 0, 5);  // invalid until parsed
    v.parse(CoreLib::StrEx(text));
    return DictLib::isFormatVersionSupported(t, v);
  };
  // Rhymes accepts 3.00a up to 3.50f inclusive; 3.51a lies above that range and 2.99f below it.
  EXPECT_TRUE(supported(DictType::rhymes, "3.00a"));
  EXPECT_TRUE(supported(DictType::rhymes, "3.50f"));
  EXPECT_FALSE(supported(DictType::rhymes, "3.51a"));
  EXPECT_FALSE(supported(DictType::rhymes, "2.99f"));
  EXPECT_FALSE(supported(DictType::rhymes, "1.00"));
  EXPECT_TRUE(supported(DictType::encyclopedia, "7.00")) << "a type without an entry";
  // Even for a type without an entry, a version with major 0 or stage 5 is refused.
  EXPECT_FALSE(DictLib::isFormatVersionSupported(DictType::encyclopedia, DictVersion(0, 5, 3)));
  EXPECT_FALSE(DictLib::isFormatVersionSupported(DictType::encyclopedia, DictVersion(1, 5, 5)));

  DictVersion v;
  ASSERT_TRUE(DictLib::getCurrentFormatVersion(DictType::rhymes, v));
  EXPECT_EQ(v, DictVersion(3, 0, DictVersion::release));
  EXPECT_FALSE(DictLib::getCurrentFormatVersion(DictType::encyclopedia, v));
  for (DictType t : {DictType::morphologic, DictType::pronunciation, DictType::epithets,
                     DictType::explanatory, DictType::synonyms}) {
    ASSERT_TRUE(DictLib::getCurrentFormatVersion(t, v)) << int(t.value);
    EXPECT_EQ(v, DictVersion(1, 0, DictVersion::release));
    ASSERT_TRUE(DictLib::getDataVersion(t, CoreLib::LangRussian, v));
    EXPECT_EQ(v, DictVersion(1, 0, DictVersion::release));
  }
  ASSERT_TRUE(DictLib::getDataVersion(DictType::rhymes, CoreLib::LangRussian, v));
  EXPECT_EQ(v, DictVersion(3, 0, DictVersion::release));
  EXPECT_FALSE(DictLib::getDataVersion(DictType::rhymes, CoreLib::LangEnglish, v));

  // A later registration replaces the earlier one; a current version outside the range
  // is clamped into it.
  DictLib::DictFormatVersions frequencies(DictType::frequencies, "1.00a", "1.50f", "2.00");
  // The arguments are the lowest, highest and current version: 2.00 lies above 1.50f and becomes
  // 1.50f, and in the next registration 1.00 lies below 1.10 and becomes 1.10. The registry then
  // answers with that second registration, and 1.05 falls below its lowest.
  EXPECT_EQ(frequencies.current, DictVersion(1, 50, DictVersion::fixed));
  DictLib::DictFormatVersions low(DictType::frequencies, "1.10", "1.50f", "1.00");
  EXPECT_EQ(low.current, DictVersion(1, 10, DictVersion::release));
  ASSERT_TRUE(DictLib::getCurrentFormatVersion(DictType::frequencies, v));
  EXPECT_EQ(v, low.current);
  EXPECT_FALSE(supported(DictType::frequencies, "1.05"));
  // A data version registered by type, language and text; getDataVersion then returns 2.01 for
  // English frequencies.
  DictVersion data(DictType::frequencies, CoreLib::LangEnglish, "2.01");
  ASSERT_TRUE(DictLib::getDataVersion(DictType::frequencies, CoreLib::LangEnglish, v));
  EXPECT_EQ(v, DictVersion(2, 1, DictVersion::release));
}
