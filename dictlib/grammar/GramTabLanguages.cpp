// The names of the four languages' tables and the Russian and Ukrainian rules.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "dictlib/grammar/DGramTab.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;

namespace DictLib {

namespace {

// The OR of grammemeBit over every argument, as a fold expression; it is constexpr so that the
// category masks below are compile-time constants, and it gives 0 with no arguments.
template <typename... Bits>
constexpr std::uint64_t bits(Bits... n) {
  return (std::uint64_t{0} | ... | grammemeBit(n));
}

// The codes the Russian and Ukrainian rules share, in each table's own numbering.
struct SlavicCodes {
  // The only part of speech that keeps the active-voice grammeme in normalizeSlavic.
  int participle;
  // addSlavicPluralGenders fills the genders only into plural codes of these parts of speech;
  // nouns are not among them.
  std::array<int, 6> adjectival;  // the parts of speech that take a gender in the plural
  // Grammeme numbers in the table's own order; the two tables number them differently.
  int active, common, masc, fem, indeclinable, pl;
  // Masks of whole categories: every bit of the category set means the value is open.
  std::uint64_t cases, numbers, genders, animacy;
};

// ---- Russian -------------------------------------------------------------------------

const char* const kRusPos[] = {
    "С"_w,    "П"_w,     "Г"_w,     "МС"_w,    "МС-П"_w,    "МС-ПРЕДК"_w, "ЧИСЛ"_w,  "ЧИСЛ-П"_w,
    "Н"_w,    "ПРЕДК"_w, "ПРЕДЛ"_w, "ПОСЛ"_w,  "СОЮЗ"_w,    "МЕЖД"_w,     "ВВОДН"_w, "ФРАЗ"_w,
    "ЧАСТ"_w, "КР_П"_w,  "ПРИЧ"_w,  "ДЕЕПР"_w, "КР_ПРИЧ"_w, "ИНФ"_w,      "?"_w,
};
// Parallel to kRusPos by index, so both arrays must keep the same order; the static_asserts below
// hold their sizes equal.
const char* const kRusPosLong[] = {
    "СУЩЕСТВИТЕЛЬНОЕ"_w,
    "ПРИЛАГАТЕЛЬНОЕ"_w,
    "ГЛАГОЛ"_w,
    "МЕСТОИМЕНИЕ"_w,
    "МЕСТОИМЕННОЕ ПРИЛАГАТЕЛЬНОЕ"_w,
    "ПРЕДИКАТИВНОЕ МЕСТОИМЕНИЕ"_w,
    "ЧИСЛИТЕЛЬНОЕ КОЛИЧЕСТВЕННОЕ"_w,
    "ЧИСЛИТЕЛЬНОЕ ПОРЯДКОВОЕ"_w,
    "НАРЕЧИЕ"_w,
    "ПРЕДИКАТИВ"_w,
    "ПРЕДЛОГ"_w,
    "ПОСЛЕСЛОВИЕ"_w,
    "СОЮЗ"_w,
    "МЕЖДОМЕТИЕ"_w,
    "ВВОДНОЕ СЛОВО"_w,
    "ФРАЗЕОЛОГИЗМ"_w,
    "ЧАСТИЦА"_w,
    "КРАТКОЕ ПРИЛАГАТЕЛЬНОЕ"_w,
    "ПРИЧАСТИЕ"_w,
    "ДЕЕПРИЧАСТИЕ"_w,
    "КРАТКОЕ ПРИЧАСТИЕ"_w,
    "ИНФИНИТИВ"_w,
    "НЕИЗВЕСТНАЯ ЧАСТЬ РЕЧИ"_w,
};
// The index of a name is its grammeme bit, so rus::Grammeme below must follow these positions; for
// example "мн" at index 1 is rus::pl.
const char* const kRusGrammemes[] = {
    "ед"_w,   "мн"_w,      "им"_w,      "рд"_w,    "дт"_w,   "вн"_w,         "тв"_w,    "пр"_w,
    "мр"_w,   "жр"_w,      "ср"_w,      "мр-жр"_w, "кф"_w,   "нст"_w,        "буд"_w,   "прш"_w,
    "1л"_w,   "2л"_w,      "3л"_w,      "пвл"_w,   "од"_w,   "но"_w,         "сравн"_w, "св"_w,
    "нс"_w,   "нп"_w,      "пе"_w,      "дст"_w,   "стр"_w,  "неизм"_w,      "аббр"_w,  "отч"_w,
    "лок"_w,  "орг"_w,     "кач"_w,     "дфед"_w,  "вопр"_w, "относ"_w,      "имя"_w,   "фам"_w,
    "безл"_w, "превосх"_w, "ум-ласк"_w, "прокл"_w, "энкл"_w, "относ.клит"_w, "?"_w,     "-"_w,
    "*"_w,    "сост"_w,    "опеч"_w,    "сленг"_w, "разг"_w, "арх"_w,        "поэт"_w,  "проф"_w,
};
const char* const kRusGrammemesLong[] = {
    "единственного числа"_w,
    "множественного числа"_w,
    "именительного падежа"_w,
    "родительного падежа"_w,
    "дательного падежа"_w,
    "винительного падежа"_w,
    "творительного падежа"_w,
    "предложного падежа"_w,
    "мужского рода"_w,
    "женского рода"_w,
    "среднего рода"_w,
    "общего рода"_w,
    "краткая форма"_w,
    "настоящего времени"_w,
    "будущего времени"_w,
    "прошедшего времени"_w,
    "1 лица"_w,
    "2 лица"_w,
    "3 лица"_w,
    "повелительного наклонения"_w,
    "одушевленное"_w,
    "неодушевленное"_w,
    "сравнительной степени"_w,
    "совершенного вида"_w,
    "несовершенного вида"_w,
    "непереходный"_w,
    "переходный"_w,
    "действительного залога"_w,
    "страдательного залога"_w,
    "неизменяемое"_w,
    "аббревиатура"_w,
    "отчество"_w,
    "локатив (географическое)"_w,
    "организация"_w,
    "качественное"_w,
    "де-факто единственного числа"_w,
    "вопросительное"_w,
    "относительное"_w,
    "имя"_w,
    "фамилия"_w,
    "безличная форма"_w,
    "превосходной степени"_w,
    "уменьшительно-ласкательное"_w,
    "проклитика"_w,
    "энклитика"_w,
    "относительная клитика"_w,
    "предположительно"_w,
    "образование затруднительно"_w,
    "крайне редкое"_w,
    "составное-изменяемое"_w,
    "опечатка"_w,
    "сленг"_w,
    "разговорное"_w,
    "архаизм"_w,
    "поэтическое"_w,
    "профессиональное"_w,
};
// 23 names for the 22 parts of speech given to the constructor: the last one, "?", is the name
// shown for any index outside 0..21, as the tests check with index 200.
static_assert(std::size(kRusPos) == 23 && std::size(kRusPosLong) == 23);
static_assert(std::size(kRusGrammemes) == 56 && std::size(kRusGrammemesLong) == 56);

namespace rus {
// Indexes into kRusPos, for example 17 "КР_П" and 18 "ПРИЧ".
enum Pos {
  noun = 0,
  adj = 1,
  verb = 2,
  pronAdj = 4,
  ordNum = 7,
  shortAdj = 17,
  participle = 18,
  shortParticiple = 20
};
// Bit numbers into kRusGrammemes; only the grammemes the rules below use are named.
enum Grammeme {
  sg = 0,
  pl = 1,
  nom = 2,
  gen = 3,
  dat = 4,
  acc = 5,
  ins = 6,
  loc = 7,
  masc = 8,
  fem = 9,
  neut = 10,
  common = 11,
  present = 13,
  future = 14,
  past = 15,
  first = 16,
  second = 17,
  third = 18,
  anim = 20,
  inanim = 21,
  perfective = 23,
  imperfective = 24,
  intransitive = 25,
  transitive = 26,
  active = 27,
  indeclinable = 29
};
constexpr std::uint64_t kCases = bits(nom, gen, dat, acc, ins, loc);
constexpr std::uint64_t kNumbers = bits(sg, pl);
// The Russian gender category includes the common gender "мр-жр"; the Ukrainian one below does
// not.
constexpr std::uint64_t kGenders = bits(masc, fem, neut, common);
constexpr std::uint64_t kAnimacy = bits(anim, inanim);
constexpr std::uint64_t kPersons = bits(first, second, third);
// The categories agree takes over from the other info, one intersectCategory call each; a category
// the other info lacks is left as it is.
constexpr std::uint64_t kAgreement[] = {kAnimacy,
                                        kNumbers,
                                        kCases,
                                        kGenders,
                                        bits(present, future, past),
                                        kPersons,
                                        kAnimacy,
                                        bits(intransitive, transitive),
                                        bits(perfective, imperfective)};
// Bundles the Russian codes for the helpers both Slavic tables share.
constexpr SlavicCodes kCodes{
    .participle = participle,
    .adjectival = {adj, pronAdj, ordNum, shortAdj, participle, shortParticiple},
    .active = active,
    .common = common,
    .masc = masc,
    .fem = fem,
    .indeclinable = indeclinable,
    .pl = pl,
    .cases = kCases,
    .numbers = kNumbers,
    .genders = kGenders,
    .animacy = kAnimacy,
};
}  // namespace rus

// ---- Ukrainian -----------------------------------------------------------------------

const char* const kUkrPos[] = {
    "С"_w,    "П"_w,    "КР_П"_w,     "ИНФ"_w,   "Г"_w,      "ПРИЧ"_w, "КР_ПРИЧ"_w, "ДЕЕПР"_w,
    "МС"_w,   "МС-П"_w, "МС-ПРЕДК"_w, "ЧИСЛ"_w,  "ЧИСЛ-П"_w, "Н"_w,    "ПРЕДК"_w,   "ПРЕДЛ"_w,
    "ПОСЛ"_w, "СОЮЗ"_w, "МЕЖД"_w,     "ВВОДН"_w, "ЧАСТ"_w,   "ФРАЗ"_w, "*"_w,
};
// Parallel to kUkrPos; its order differs from the Russian one, so the same part of speech has
// another code here (the verb is 4, not 2).
const char* const kUkrPosLong[] = {
    "СУЩЕСТВИТЕЛЬНОЕ"_w,
    "ПРИЛАГАТЕЛЬНОЕ"_w,
    "КРАТКОЕ ПРИЛАГАТЕЛЬНОЕ"_w,
    "ИНФИНИТИВ"_w,
    "ГЛАГОЛ"_w,
    "ПРИЧАСТИЕ"_w,
    "КРАТКОЕ ПРИЧАСТИЕ"_w,
    "ДЕЕПРИЧАСТИЕ"_w,
    "МЕСТОИМЕНИЕ"_w,
    "МЕСТОИМЕННОЕ ПРИЛАГАТЕЛЬНОЕ"_w,
    "ПРЕДИКАТИВНОЕ МЕСТОИМЕНИЕ"_w,
    "ЧИСЛИТЕЛЬНОЕ КОЛИЧЕСТВЕННОЕ"_w,
    "ЧИСЛИТЕЛЬНОЕ ПОРЯДКОВОЕ"_w,
    "НАРЕЧИЕ"_w,
    "ПРЕДИКАТИВ"_w,
    "ПРЕДЛОГ"_w,
    "ПОСЛЕСЛОВИЕ"_w,
    "СОЮЗ"_w,
    "МЕЖДОМЕТИЕ"_w,
    "ВВОДНОЕ СЛОВО"_w,
    "ЧАСТИЦА"_w,
    "ФРАЗЕОЛОГИЗМ"_w,
    "НЕИЗВЕСТНАЯ ЧАСТЬ РЕЧИ"_w,
};
// Bit numbers of the Ukrainian table; "зв" at 8 adds a vocative case, so singular and plural come
// after the cases, at 9 and 10.
const char* const kUkrGrammemes[] = {
    "#"_w,     "2"_w,      "им"_w,   "рд"_w,   "дт"_w,   "вн"_w,     "тв"_w,    "пр"_w,
    "зв"_w,    "ед"_w,     "мн"_w,   "мр"_w,   "жр"_w,   "ср"_w,     "мр-жр"_w, "кр"_w,
    "сравн"_w, "превсх"_w, "нст"_w,  "буд"_w,  "прш"_w,  "1л"_w,     "2л"_w,    "3л"_w,
    "пвл"_w,   "од"_w,     "но"_w,   "св"_w,   "нс"_w,   "нп"_w,     "пе"_w,    "дст"_w,
    "стр"_w,   "неизм"_w,  "аббр"_w, "имя"_w,  "фам"_w,  "отч"_w,    "лок"_w,   "орг"_w,
    "назв"_w,  "кач"_w,    "дфед"_w, "вопр"_w, "указ"_w, "притяж"_w, "безл"_w,  "опеч"_w,
    "жарг"_w,  "разг"_w,   "арх"_w,  "поэт"_w, "проф"_w, "прокл"_w,  "энкл"_w,  "относ"_w,
    ""_w,
};
const char* const kUkrGrammemesLong[] = {
    "затрудненное словообразование"_w,
    "второй падеж"_w,
    "именительного падежа"_w,
    "родительного падежа"_w,
    "дательного падежа"_w,
    "винительного падежа"_w,
    "творительного падежа"_w,
    "предложного падежа"_w,
    "звательного падежа"_w,
    "единственного числа"_w,
    "множественного числа"_w,
    "мужского рода"_w,
    "женского рода"_w,
    "среднего рода"_w,
    "общего рода"_w,
    "краткая форма"_w,
    "сравнительной степени"_w,
    "превосходной степени"_w,
    "настоящего времени"_w,
    "будущего времени"_w,
    "прошедшего времени"_w,
    "1 лица"_w,
    "2 лица"_w,
    "3 лица"_w,
    "повелительного наклонения"_w,
    "одушевленное"_w,
    "неодушевленное"_w,
    "совершенного вида"_w,
    "несовершенного вида"_w,
    "непереходный"_w,
    "переходный"_w,
    "действительного залога"_w,
    "страдательного залога"_w,
    "неизменяемое"_w,
    "аббревиатура"_w,
    "имя"_w,
    "фамилия"_w,
    "отчество"_w,
    "локатив (географическое)"_w,
    "организация"_w,
    "название"_w,
    "качественное"_w,
    "де-факто единственного числа"_w,
    "вопросительное"_w,
    "указательное"_w,
    "притяжательное"_w,
    "безличная форма"_w,
    "опечатка"_w,
    "жаргон"_w,
    "разговорное"_w,
    "архаизм"_w,
    "поэтическое"_w,
    "профессиональное"_w,
    "проклитика"_w,
    "энклитика"_w,
    "относительная клитика"_w,
    "предположительно"_w,
};
static_assert(std::size(kUkrPos) == 23 && std::size(kUkrPosLong) == 23);
// kUkrPos has 23 names for the 22 parts of speech of the constructor, the last being the name for
// any other index; the 57 grammeme names match the count passed there.
static_assert(std::size(kUkrGrammemes) == 57 && std::size(kUkrGrammemesLong) == 57);

namespace ukr {
// Indexes into kUkrPos, for example 4 "Г" and 5 "ПРИЧ".
enum Pos {
  adj = 1,
  shortAdj = 2,
  verb = 4,
  participle = 5,
  shortParticiple = 6,
  pronAdj = 9,
  ordNum = 12
};
enum Grammeme {
  nom = 2,
  gen = 3,
  dat = 4,
  acc = 5,
  ins = 6,
  loc = 7,
  voc = 8,
  sg = 9,
  pl = 10,
  masc = 11,
  fem = 12,
  neut = 13,
  common = 14,
  present = 18,
  future = 19,
  past = 20,
  first = 21,
  second = 22,
  third = 23,
  anim = 25,
  inanim = 26,
  perfective = 27,
  imperfective = 28,
  intransitive = 29,
  transitive = 30,
  active = 31,
  indeclinable = 33
};
constexpr std::uint64_t kCases = bits(nom, gen, dat, acc, ins, loc, voc);
constexpr std::uint64_t kNumbers = bits(sg, pl);
// Without "мр-жр": adding plural genders to a Ukrainian adjective sets masculine, feminine and
// neuter only.
constexpr std::uint64_t kGenders = bits(masc, fem, neut);
constexpr std::uint64_t kAnimacy = bits(anim, inanim);
constexpr std::uint64_t kPersons = bits(first, second, third);
constexpr std::uint64_t kAgreement[] = {kAnimacy,
                                        kNumbers,
                                        kCases,
                                        kGenders,
                                        bits(present, future, past),
                                        kPersons,
                                        kAnimacy,
                                        bits(intransitive, transitive),
                                        bits(perfective, imperfective)};
constexpr SlavicCodes kCodes{
    .participle = participle,
    .adjectival = {adj, pronAdj, ordNum, shortAdj, participle, shortParticiple},
    .active = active,
    .common = common,
    .masc = masc,
    .fem = fem,
    .indeclinable = indeclinable,
    .pl = pl,
    .cases = kCases,
    .numbers = kNumbers,
    .genders = kGenders,
    .animacy = kAnimacy,
};
}  // namespace ukr

// ---- English and German --------------------------------------------------------------

const char* const kEngPos[] = {"NOUN", "ADJECTIVE", "VERB", "VBE",  "MOD",     "NUMERAL",
                               "CONJ", "INT",       "PREP", "PART", "ARTICLE", "ADVERB",
                               "PN",   "ORDNUM",    "PRON", "POSS", "PN_ADJ",  "*"};
// The bit number is the position, so 33 "org" is the last valid English grammeme.
const char* const kEngGrammemes[] = {"sg",      "pl",   "m",    "f",     "anim", "perf", "nom",
                                     "obj",     "narr", "geo",  "prop",  "pers", "poss", "pred",
                                     "uncount", "ref",  "dem",  "mass",  "comp", "sup",  "1",
                                     "2",       "3",    "prsa", "inf",   "pasa", "pp",   "ing",
                                     "fut",     "if",   "plsq", "plsgs", "name", "org"};
// 18 part-of-speech names for 17 parts of speech: the last is the name for any other index.
static_assert(std::size(kEngPos) == 18 && std::size(kEngGrammemes) == 34);

// German, like English, has no long names; nullptr is passed for them and the short names are
// shown instead.
const char* const kGerPos[] = {"ART", "ADJ", "ADV", "EIG", "SUB", "VER", "PA1",    "PA2",  "PRO",
                               "PRP", "KON", "NEG", "INJ", "ZAL", "ZUS", "PROBEG", "INF?", ""};
const char* const kGerGrammemes[] = {
    "noa", "prd", "pro",  "tmp", "nac", "mou", "cou", "geo", "wat", "geb",  "std", "lok",
    "a",   "b",   "vor",  "sft", "non", "mod", "aux", "kj1", "kj2", "pa1",  "pa2", "eiz",
    "imp", "prt", "prae", "gru", "kom", "sup", "pri", "inf", "vgl", "neb",  "unt", "per",
    "dem", "inr", "pos",  "ref", "rin", "alg", "sol", "ind", "def", "1",    "2",   "3",
    "fem", "mas", "neu",  "plu", "sin", "nom", "gen", "dat", "akk", "abbr", "ew"};
static_assert(std::size(kGerPos) == 18 && std::size(kGerGrammemes) == 59);

// The mask is 32 bits wide, so every listed part of speech must be below 32.
constexpr std::uint32_t posBits(std::initializer_list<int> list) {
  std::uint32_t mask = 0;
  for (int p : list) mask |= std::uint32_t{1} << p;
  return mask;
}

// The part-of-speech test of agreement: two verb-family members agree, two others only
// when they are the same part of speech.
bool partsOfSpeechAgree(const DGramTab& table, const DGramInfo& a, const DGramInfo& b) {
  // An other info without a part of speech agrees on any part of speech. Example in Russian: verb
  // 2 and participle 18 agree, noun 0 and adjective 1 do not.
  if (!b.hasPartOfSpeech()) return true;
  bool verbA = table.isVerbFamily(a.partOfSpeech), verbB = table.isVerbFamily(b.partOfSpeech);
  if (verbA && verbB) return true;
  return !verbA && !verbB && a.partOfSpeech == b.partOfSpeech;
}

// The normalization both Slavic tables start with.
void normalizeSlavic(const SlavicCodes& c, DGramInfo& info) {
  // In order: active voice is kept only on a participle; both animacy grammemes together mean
  // neither; the common gender removes masculine and feminine but not neuter; an indeclinable word
  // drops every case, and drops both numbers only when both are set. Example: {неизм, ед, мн, им,
  // рд, мр} becomes {неизм, мр}.
  std::uint64_t& g = info.grammemes;
  if (info.partOfSpeech != c.participle) g &= ~grammemeBit(c.active);
  if ((g & c.animacy) == c.animacy) g &= ~c.animacy;
  if (g & grammemeBit(c.common)) g &= ~(grammemeBit(c.masc) | grammemeBit(c.fem));
  if (g & grammemeBit(c.indeclinable)) {
    g &= ~c.cases;
    if ((g & c.numbers) == c.numbers) g &= ~c.numbers;
  }
}

bool addSlavicPluralGenders(const SlavicCodes& c, std::vector<DGramInfo>& codes) {
  bool changed = false;
  for (DGramInfo& info : codes) {
    if (std::find(c.adjectival.begin(), c.adjectival.end(), info.partOfSpeech) ==
        c.adjectival.end())
      continue;
    // Only a plural code whose gender category is not yet full is changed, so a second call on the
    // same list changes nothing and returns false.
    if ((info.grammemes & grammemeBit(c.pl)) && (info.grammemes & c.genders) != c.genders) {
      info.grammemes |= c.genders;
      changed = true;
    }
  }
  return changed;
}

template <std::size_t N>
bool takeOverCategories(DGramInfo& a, const DGramInfo& b, const std::uint64_t (&categories)[N]) {
  bool any = false;
  for (std::uint64_t category : categories)
    if (a.intersectCategory(category, b.grammemes)) any = true;
  return any;
}

void requirePartOfSpeech(const DGramInfo& a) {
  // Called first by both agree methods, so the exception comes before the other info is looked at.
  if (!a.hasPartOfSpeech())
    throw std::invalid_argument("grammatical agreement of an info without a part of speech");
}

}  // namespace

// Language 0 with 22 parts of speech and 56 grammemes; posBits sets Г, ПРИЧ, ДЕЕПР, КР_ПРИЧ and
// ИНФ, the parts of speech the tests find with isVerbFamily.
RusGramTab::RusGramTab()
    : DGramTab({0, 22, 56, posBits({2, 18, 19, 20, 21}), kRusPos, kRusPosLong, kRusGrammemes,
                kRusGrammemesLong}) {}

bool RusGramTab::normalize(DGramInfo& info) const {
  using namespace rus;
  normalizeSlavic(kCodes, info);
  // Only full and short adjectives lose their genders in the plural here; a plural noun keeps its
  // gender.
  if ((info.partOfSpeech == adj || info.partOfSpeech == shortAdj) &&
      (info.grammemes & grammemeBit(pl)))
    info.grammemes &= ~kGenders;
  // The Russian rules never reject an info.
  return true;
}

bool RusGramTab::agree(DGramInfo& a, const DGramInfo& b) const {
  using namespace rus;
  requirePartOfSpeech(a);
  // Returning before any category is touched leaves a unchanged when the parts of speech differ.
  if (!partsOfSpeechAgree(*this, a, b)) return false;
  bool any = takeOverCategories(a, b, kAgreement);
  // Trace: a participle {ед, мн, им, рд, мр, жр, 1л, 3л} against a verb {мн, рд, 3л} takes мн, рд
  // and 3л; the plural then drops мр and жр, and 3л goes because a participle is not a verb,
  // leaving {мн, рд}.
  if (a.grammemes & grammemeBit(pl)) a.grammemes &= ~kGenders;
  // A verb has no animacy or case; every other part of speech loses person.
  if (a.partOfSpeech == verb)
    a.grammemes &= ~(kAnimacy | kCases);
  else
    a.grammemes &= ~kPersons;
  return any;
}

bool RusGramTab::addPluralGenders() { return addSlavicPluralGenders(rus::kCodes, mutableCodes()); }

// Language 2 with 22 parts of speech and 57 grammemes; posBits sets ИНФ, Г, ПРИЧ, КР_ПРИЧ and
// ДЕЕПР in the Ukrainian numbering.
UkrGramTab::UkrGramTab()
    : DGramTab({2, 22, 57, posBits({3, 4, 5, 6, 7}), kUkrPos, kUkrPosLong, kUkrGrammemes,
                kUkrGrammemesLong}) {}

bool UkrGramTab::normalize(DGramInfo& info) const {
  using namespace ukr;
  normalizeSlavic(kCodes, info);
  // Unlike Russian, a plural loses its genders whatever the part of speech.
  if (info.grammemes & grammemeBit(pl)) info.grammemes &= ~kGenders;
  return true;
}

bool UkrGramTab::agree(DGramInfo& a, const DGramInfo& b) const {
  using namespace ukr;
  requirePartOfSpeech(a);
  if (!partsOfSpeechAgree(*this, a, b)) return false;
  bool any = takeOverCategories(a, b, kAgreement);
  if (a.grammemes & grammemeBit(pl)) a.grammemes &= ~kGenders;
  // A Ukrainian verb also loses its genders, and only the full adjective loses person; other parts
  // of speech keep it.
  if (a.partOfSpeech == verb)
    a.grammemes &= ~(kAnimacy | kCases | kGenders);
  else if (a.partOfSpeech == adj)
    a.grammemes &= ~kPersons;
  return any;
}

bool UkrGramTab::addPluralGenders() { return addSlavicPluralGenders(ukr::kCodes, mutableCodes()); }

// Language 1 with 17 parts of speech and 34 grammemes; the fourth value, where the Slavic tables
// list their verb family, is 0.
EngGramTab::EngGramTab() : DGramTab({1, 17, 34, 0, kEngPos, nullptr, kEngGrammemes, nullptr}) {}

// Language 3 with 17 parts of speech and 59 grammemes, built like the English table.
GerGramTab::GerGramTab() : DGramTab({3, 17, 59, 0, kGerPos, nullptr, kGerGrammemes, nullptr}) {}

}  // namespace DictLib
