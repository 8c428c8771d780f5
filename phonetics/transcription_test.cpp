#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "corelib/Alphabet.h"
#include "phonetics/RusPhonetics.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"

using namespace CoreLib::literals;
using namespace PhoneticsLib;
using DictLib::DGramInfo;
using DictLib::Form;

namespace {

// A word as typed: an apostrophe after the stressed vowel; none leaves the stress open.
Form word(const char* marked, DGramInfo info = {}) {
  CoreLib::WordT<CoreLib::StrEx> w(marked, CoreLib::StressFromMarks);
  Form f(w);
  f.gramInfo = info;
  return f;
}

std::string text(const PronouncedWord& w) { return std::string(w.text, w.length); }

// The HTML of the phones between the brackets, with the soft mark written as "'".
std::string inner(const CoreLib::StrEx& html) {
  std::string s(html.c_str());
  const std::string open = "<span class='phones'><s>[</s>", close = "<s>]</s></span>";
  if (s.size() < open.size() + close.size() || s.compare(0, open.size(), open) != 0 ||
      s.compare(s.size() - close.size(), close.size(), close) != 0)
    return "not a phone list: " + s;
  s = s.substr(open.size(), s.size() - open.size() - close.size());
  const std::string soft = "<b>&rsquo;</b>";
  for (std::size_t p; (p = s.find(soft)) != std::string::npos;) s.replace(p, soft.size(), "'");
  return s;
}

class Transcription : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { CoreLib::setLanguage(CoreLib::LangRussian); }

  PhoneString transcribe(const char* marked, RhymeKind kind, bool* ok = nullptr,
                         DGramInfo info = {}) {
    Form f = word(marked, info);
    PhoneString s;
    s.init(&ph, kind);
    bool result = ph.transcribe(f, s, nullptr, false);
    if (ok) *ok = result;
    return s;
  }
  std::string html(const char* marked, RhymeKind kind = RhymeKind::Normal) {
    bool ok = false;
    PhoneString s = transcribe(marked, kind, &ok);
    if (!ok) return "failed";
    return inner(s.toHtml());
  }

  RusPhonetics ph;
};

}  // namespace

TEST_F(Transcription, Descriptors) {
  struct Case {
    char letter;
    char code;
    char paired;
    std::initializer_list<int> features;
  } cases[] = {
      {"а"_w[0], "а"_w [0], 0, { 0, 6 }},
      {"е"_w[0], "э"_w [0], 0, { 0, 11, 29 }},
      {"и"_w[0], "и"_w [0], 0, { 0, 1, 10, 29 }},
      {"ы"_w[0], "ы"_w[0], "и"_w [0], { 0, 3, 10 }},
      {"б"_w[0], "б"_w[0], "п"_w [0], { 19, 22, 24 }},
      {"в"_w[0], "в"_w[0], "ф"_w [0], { 19, 23, 24, 25 }},
      {"й"_w[0], "й"_w[0], "й"_w [0], { 11, 19, 20, 21, 23, 29, 30 }},
      {"л"_w[0], "л"_w [0], 0, { 19, 21, 23 }},
      {"с"_w[0], "с"_w[0], "з"_w [0], { 19, 20, 23, 26, 27 }},
      {"ч"_w[0], "ч"_w[0], "ч"_w [0], { 19, 20, 26, 29, 30 }},
      {"щ"_w[0], "ш"_w[0], "щ"_w [0], { 19, 20, 26, 29, 30 }},
      {"ъ"_w[0], "ъ"_w [0], 0, { 19 }},
      {'A', 'A', 0, {0, 3, 7, 12}},
      {'E', 'E', "э"_w [0], { 0, 2, 8, 15, 18 }},
      {'R', "ь"_w [0], 0, { 0, 3, 8, 12, 16 }},
      {'Z', "ъ"_w [0], 0, { 0, 3, 8, 12 }},
      {'j', 'j', 0, {11, 19, 21, 23, 29, 30}},
      {' ', 0, 0, {}},
  };
  for (const Case& c : cases) {
    const LetterPhoneInfo& d = ph.descriptor(c.letter);
    std::uint64_t features = 0;
    for (int f : c.features) features |= std::uint64_t{1} << f;
    EXPECT_EQ(d.features, features) << c.letter;
    EXPECT_EQ(d.code, static_cast<std::uint8_t>(c.code)) << c.letter;
    EXPECT_EQ(d.paired, static_cast<std::uint8_t>(c.paired)) << c.letter;
    EXPECT_EQ(d.letter, static_cast<std::uint8_t>(c.letter));
  }
  EXPECT_EQ(ph.substitutionCount(), 52);
  EXPECT_EQ(Phonetics::create(0) != nullptr, true);
  EXPECT_EQ(Phonetics::create(1), nullptr);
}

TEST_F(Transcription, PronouncedSpelling) {
  const DGramInfo adverb(8, 0), shortForm(17, std::uint64_t{1} << 12);
  struct Case {
    const char* word;
    DGramInfo info;
    const char* spelling;
    int stress;
  } cases[] = {
      {"сча'стье"_w, {}, "щщастье"_w, 2},
      {"расчёт"_w, {}, "ращщот"_w, 1},
      {"ли'стник"_w, {}, "лисник"_w, 2},
      {"перелистну'ть"_w, {}, "перелистнуть"_w, 1},
      {"че'стный"_w, {}, "чесный"_w, 2},
      {"со'лнце"_w, {}, "сонце"_w, 2},
      {"де'латься"_w, {}, "делацца"_w, 3},
      {"де'лается"_w, {}, "делаецца"_w, 4},
      {"его'"_w, {}, "ево"_w, 1},
      {"кра'сного"_w, {}, "красново"_w, 3},
      {"стро'го"_w, {}, "строво"_w, 2},
      {"стро'го"_w, adverb, "строго"_w, 2},
      {"стро'го"_w, shortForm, "строго"_w, 2},
      {"круто'го"_w, adverb, "крутово"_w, 2},
      {"Москва'"_w, {}, "москва"_w, 1},
      {"кто'-то"_w, {}, "ктото"_w, 2},
      {"СССР"_w, {}, "э@сэ@сэ@сэр"_w, 1},
      {"МГУ"_w, {}, "э@мгэ@у"_w, 1},
      {"ВУЗ"_w, {}, "вуз"_w, 1},  // one vowel: the stress is known
      {"вуз"_w, DGramInfo(0, std::uint64_t{1} << 30), "вуз"_w, 1},
      {"фсб"_w, {}, "э@фэ@сбэ"_w, 1},
  };
  for (const Case& c : cases) {
    Form f = word(c.word, c.info);
    PronouncedWord w = ph.prepareWord(f, false);
    EXPECT_EQ(text(w), c.spelling) << Platform::cp1251ToUtf8(c.word);
    EXPECT_EQ(w.stress, c.stress) << Platform::cp1251ToUtf8(c.word);
  }
}

TEST_F(Transcription, AbbreviationsSettleTheStress) {
  struct Case {
    const char* word;
    int length;       // abbreviationLength
    const char* out;  // the normalised spelling
    int outStress;    // its stressed letter
    int wordStress;   // the word's own stress afterwards
  } cases[] = {
      {"СССР"_w, 4, "эсэсэсэр"_w, 6, CoreLib::kStressUndetermined},
      {"МГУ"_w, 3, "эмгэу"_w, 4, 2},
      {"ВУЗ"_w, 3, "вуз"_w, 1, 1},
      {"Москва'"_w, 1, "москва"_w, 5, 5},
      {"тсс"_w, 3, "тээсэс"_w, 4, CoreLib::kStressUndetermined},
  };
  for (const Case& c : cases) {
    Form f = word(c.word);
    EXPECT_EQ(ph.abbreviationLength(f), c.length) << Platform::cp1251ToUtf8(c.word);
    EXPECT_TRUE(ph.canPlaceStress(f)) << Platform::cp1251ToUtf8(c.word);
    Form::Word out;
    EXPECT_TRUE(ph.normalizeWord(f, out, false)) << Platform::cp1251ToUtf8(c.word);
    EXPECT_STREQ(out.c_str(), c.out) << Platform::cp1251ToUtf8(c.word);
    EXPECT_EQ(out.accent, c.outStress) << Platform::cp1251ToUtf8(c.word);
    EXPECT_EQ(f.accent, c.wordStress) << Platform::cp1251ToUtf8(c.word);
  }
  // An indeclinable word without vowels is spelled whole, not by its leading capital.
  EXPECT_EQ(ph.abbreviationLength(word("Мгт"_w, DGramInfo(0, std::uint64_t{1} << 29))), 3);
  EXPECT_EQ(ph.abbreviationLength(word("Мгт"_w)), 1);

  // An ordinary word whose stress is open can have none placed.
  Form open = word("мама"_w);
  EXPECT_EQ(ph.abbreviationLength(open), 0);
  EXPECT_FALSE(ph.canPlaceStress(open));
  Form::Word out;
  EXPECT_FALSE(ph.normalizeWord(open, out, false));
  EXPECT_EQ(out.length(), 0);
  EXPECT_EQ(out.accent, CoreLib::kNoStress);
}

TEST_F(Transcription, EdgeCasesOfThePasses) {
  // Final devoicing, voicing of с before д, в letting the vowel's voicing through.
  EXPECT_EQ(html("са'д"_w), "с<u>а</u>т"_w);
  EXPECT_EQ(html("сде'лать"_w, RhymeKind::FullWord), "з'д'<u>э</u>лът'"_w);
  EXPECT_EQ(html("отвезти'"_w, RhymeKind::FullWord), "а<sup>ъ</sup>тв'и<sup>э</sup>с'т'<u>и</u>"_w);
  // Soft м and a stressed vowel after a soft consonant; жи read with ы; a yot before е.
  EXPECT_EQ(html("мя'со"_w), "м'<u>а</u>са<sup>ъ</sup>"_w);
  EXPECT_EQ(html("жи'р"_w), "ж<u>ы</u>р"_w);
  EXPECT_EQ(html("е'ль"_w), "j<u>э</u>л'"_w);
  // A devoiced sonorant at the end of театр, a voiced ч before д, long consonants.
  EXPECT_EQ(html("теа'тр"_w, RhymeKind::FullWord),
            "т'и<sup>э</sup><u>а</u>тр<sub class='sub'>^</sub>"_w);
  EXPECT_EQ(html("сча'стье"_w, RhymeKind::FullWord), "ш':<u>а</u>с'т'jи<sup>э</sup>"_w);
  EXPECT_EQ(html("сча'стье"_w), "ш'<u>а</u>с'т'jи<sup>э</sup>"_w);
  EXPECT_EQ(html("ка'сса"_w), "к<u>а</u>с:а<sup>ъ</sup>"_w);
  EXPECT_EQ(html("жё'лчь"_w), "ж<u>о</u>лч"_w);
  EXPECT_EQ(html("це'х"_w), "ц<u>э<sub class='sub'>&gt;</sub></u>х"_w);
  EXPECT_EQ(html("тю'ль"_w), "т'<u>у</u>л'"_w);

  PhoneString s = transcribe("мя'со"_w, RhymeKind::Normal);
  ASSERT_EQ(s.count(), 4);
  EXPECT_EQ(s.stressedPhone(), 3);
  EXPECT_TRUE(s.at(3).has(AfterSoft) && s.at(3).has(Stressed));
  EXPECT_TRUE(s.at(4).has(Soft));
}

TEST_F(Transcription, KindsCutAndSkipPasses) {
  // Every kind but the full word starts at the letter before the stressed vowel.
  EXPECT_EQ(html("сде'лать"_w, RhymeKind::NearClausulas), "д'<u>э</u>лът'"_w);
  EXPECT_EQ(html("сде'лать"_w, RhymeKind::Normal), "д'<u>э</u>лът'"_w);
  EXPECT_EQ(html("сде'лать"_w, RhymeKind::Unknown), "д'<u>э</u>лът'"_w);
  // The assonant kind keeps voicing as written.
  EXPECT_EQ(html("са'д"_w, RhymeKind::Assonant), "с<u>а</u>д"_w);
  // The consonant kind neither stresses nor reduces.
  EXPECT_EQ(html("сде'лать"_w, RhymeKind::Consonant), "д'элат'"_w);

  // An unknown stress fails every kind but the consonant rhyme.
  for (auto kind : {RhymeKind::NearClausulas, RhymeKind::Normal, RhymeKind::Assonant,
                    RhymeKind::FullWord, RhymeKind::Unknown}) {
    bool ok = true;
    PhoneString s = transcribe("мама"_w, kind, &ok);
    EXPECT_FALSE(ok) << static_cast<int>(kind);
    EXPECT_EQ(s.count(), 0);
  }
  bool ok = false;
  PhoneString s = transcribe("мама"_w, RhymeKind::Consonant, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(s.stress(), -1);
  EXPECT_EQ(s.stressedPhone(), 0);
  EXPECT_EQ(inner(s.toHtml()), "мама"_w);

  // A word without any letter that has a phone.
  Form digits = word("12");
  PhoneString none;
  none.init(&ph, RhymeKind::Normal);
  EXPECT_FALSE(ph.transcribe(digits, none, nullptr, false));
  EXPECT_TRUE(none.toHtml().isEmpty());
}

TEST_F(Transcription, OutputSpellingAndCopies) {
  Form f = word("СССР"_w);
  PhoneString s;
  s.init(&ph, RhymeKind::FullWord);
  Form::Word out("x");
  ASSERT_TRUE(ph.transcribe(f, s, &out, false));
  EXPECT_STREQ(out.c_str(), "эсэсэсэр"_w);
  EXPECT_EQ(out.accent, 6);
  EXPECT_EQ(inner(s.toHtml()),
            "и<sup>э</sup>сы<sup>ъ</sup>сы<sup>ъ</sup>с<u>э<sub class='sub'>&gt;</sub></u>р"_w);

  // Only strings of the same transcriber copy.
  RusPhonetics other;
  PhoneString foreign;
  foreign.init(&other, RhymeKind::Normal);
  foreign = s;
  EXPECT_EQ(foreign.count(), 0);
  PhoneString same;
  same.init(&ph, RhymeKind::Normal);
  same = s;
  EXPECT_EQ(same.count(), s.count());
  EXPECT_EQ(same.kind(), RhymeKind::FullWord);
}

// A rhyme search spells thousands of candidates from their tails, and words that share a
// tail share its spelling: the shorter the tail, the more share it. Whatever the tail, the
// spelling it settles must be the whole word's; where the letters in front of it could
// change the spelling (a substitution across its start, an ending rule that would see past
// it, a cut that falls before it), the tail is longer or settles nothing.
TEST_F(Transcription, SpellingTailSettlesAsTheWholeWord) {
  const DGramInfo adverb(8, 0), shortForm(17, std::uint64_t{1} << 12);
  struct Case {
    const char* word;
    DGramInfo info;
    const char* tail;  // null: the whole word must be spelled
    bool whole;
    bool settles;
  } cases[] = {
      // The letter in front of the stressed vowel starts the tail, so prefixes share it.
      {"разгово'р"_w, {}, "вор"_w, false, true},
      {"пригово'р"_w, {}, "вор"_w, false, true},
      {"доро'га"_w, {}, "рога"_w, false, true},
      {"рука'"_w, {}, "ука"_w, false, true},
      {"Москва'"_w, {}, "ква"_w, false, true},
      {"нече'стный"_w, {}, "честный"_w, false, true},
      {"кто'-то"_w, {}, "то-то"_w, false, true},
      // A substitution reaching across the start moves it back.
      {"сча'стье"_w, {}, "счастье"_w, true, true},
      {"лестни'ца"_w, {}, "стница"_w, false, true},
      // -ого and -ся keep five letters for the ending rules (the adverb's -того).
      {"круто'го"_w, adverb, "утого"_w, false, true},
      {"стро'го"_w, shortForm, "трого"_w, false, true},
      {"стро'го"_w, {}, "трого"_w, false, true},
      {"переде'лается"_w, {}, "делается"_w, false, true},
      {"смеё'тся"_w, {}, "еётся"_w, false, true},
      {"его'"_w, {}, "его"_w, true, true},
      {"того'"_w, {}, "того"_w, true, true},
      // Too short for what a longer word's -ся does, and a cut in front of a hyphen.
      {"взвился'"_w, {}, "ился"_w, false, false},
      {"по-у'тру"_w, {}, "-утру"_w, false, false},
      // An abbreviation is spelled whole.
      {"МГУ"_w, {}, nullptr, false, false},
  };
  for (const Case& c : cases) {
    const std::string name = Platform::cp1251ToUtf8(c.word);
    Form f = word(c.word, c.info);
    PronouncedWord tail, fromTail, whole;
    bool isWhole = false;
    const bool hasTail = ph.spellingTail(f, RhymeKind::Normal, tail, isWhole, false);
    ASSERT_EQ(hasTail, c.tail != nullptr) << name;
    Form copy = f;
    ASSERT_TRUE(ph.spellForPhones(copy, RhymeKind::Normal, whole, false)) << name;
    if (!hasTail) continue;
    EXPECT_EQ(text(tail), c.tail) << name;
    EXPECT_EQ(isWhole, c.whole) << name;
    const bool settled = ph.spellFromTail(tail, isWhole, c.info, fromTail);
    EXPECT_EQ(settled, c.settles) << name;
    if (!settled) continue;
    EXPECT_EQ(text(fromTail), text(whole)) << name;
    EXPECT_EQ(fromTail.stress, whole.stress) << name;
  }
}

// Whether a substitution key occurs across a point: what lets a tail start there.
TEST_F(Transcription, SubstitutionSpansAPoint) {
  struct Case {
    const char* text;
    int at;
    bool spans;
  } cases[] = {
      {"счастье"_w, 1, true},    // сч
      {"счастье"_w, 2, false},   // after it
      {"лестница"_w, 3, true},   // стн, from its first letter
      {"лестница"_w, 4, true},   // and to its last
      {"лестница"_w, 5, false},  // ends before the point
      {"листница"_w, 5, true},   // the longest key, листни, reaches past стн
      {"с жаром"_w, 2, true},    // keys act across a blank
      {"сжать"_w, 0, false},     // nothing before the start
      {"мост"_w, 4, false},      // nor after the end
      {"колесо"_w, 3, false},
  };
  for (const Case& c : cases) {
    const int length = static_cast<int>(std::strlen(c.text));
    EXPECT_EQ(ph.substitutionSpans(c.text, length, c.at), c.spans)
        << Platform::cp1251ToUtf8(c.text) << " at " << c.at;
  }
}
