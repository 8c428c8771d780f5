#include "databuild/MorphReadings.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "corelib/Letters.h"
#include "morphology/Lemmas.h"
#include "platform/Encoding.h"

namespace DataTools {

namespace {

using DictLib::grammemeBit;

// Parts of speech of the Russian table.
enum : int {
  kNoun = 0,
  kAdjective = 1,
  kPronoun = 3,
  kPronounAdjective = 4,
  kNumeral = 6,
  kOrdinal = 7,
  kAdverb = 8,
  kPreposition = 10,
  kConjunction = 12,
  kInterjection = 13,
  kParenthetical = 14,
  kParticle = 16,
  kInfinitive = 21,
};
// Grammemes of the Russian table.
enum : int {
  kPlural = 1,
  kMasculine = 8,
  kFeminine = 9,
  kNeuter = 10,
  kCommonGender = 11,
  kPerfective = 23,
  kImperfective = 24,
};

int partOfSpeechOf(const std::string& label) {
  if (label == "сущ.") return kNoun;
  if (label == "гл.") return kInfinitive;
  if (label == "прил.") return kAdjective;
  if (label == "нареч.") return kAdverb;
  return -1;
}

// Lower case with "ё" as "е", Windows-1251: what tells a found form from a stray one.
std::string folded(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == 0xA8 || c == 0xB8)
      c = 0xE5;  // Ё, ё -> е
    else if (c >= 0xC0 && c <= 0xDF)
      c += 0x20;  // А..Я -> а..я
    out += static_cast<char>(c);
  }
  return out;
}

struct Reading {
  std::string text;  // Windows-1251
  int accent;
  bool twoStresses;
  int partOfSpeech;
  std::string gram;
  bool operator<(const Reading& o) const {
    return std::tie(text, accent, twoStresses, partOfSpeech, gram) <
           std::tie(o.text, o.accent, o.twoStresses, o.partOfSpeech, o.gram);
  }
};

std::vector<Reading> readingsOf(DictLib::MorphDict& dict, const std::string& word1251, int pos,
                                bool forms) {
  std::vector<Reading> found;
  DictLib::Lemmas search(dict, DictLib::Lemmas::Borrowed{});
  DictLib::Form query;
  query.assign(word1251.c_str());
  DictLib::LemmaSearchFlags flags = DictLib::LemmaFlag::yoVariants;
  if (forms) flags |= DictLib::LemmaFlag::form;
  if (!search.searchWord(query, flags)) return found;
  const std::string want = folded(word1251.c_str());
  for (int i = 0; i < search.count(); ++i) {
    const DictLib::FormAndLemma& f = search.formAt(i);
    if (folded(f.c_str()) != want) continue;
    if (pos >= 0 && f.gramInfo.partOfSpeech != pos) continue;
    found.push_back({f.c_str(), f.accent, f.getAltStress() >= 0, f.gramInfo.partOfSpeech,
                     forms ? std::string() : MorphReadings::gramLabels(f.gramInfo)});
  }
  return found;
}

}  // namespace

std::string MorphReadings::gramLabels(const DictLib::DGramInfo& info) {
  const std::uint64_t g = info.grammemes;
  auto has = [g](int bit) { return (g & grammemeBit(bit)) != 0; };
  switch (info.partOfSpeech) {
    case kNoun:
      if (has(kCommonGender)) return "м. и ж.";
      if (has(kMasculine)) return "м.";
      if (has(kFeminine)) return "ж.";
      if (has(kNeuter)) return "ср.";
      if (has(kPlural)) return "мн.";
      return "сущ.";
    case kAdjective:
      return "прил.";
    case kInfinitive:
      if (has(kPerfective) && has(kImperfective)) return "св и нсв";
      if (has(kPerfective)) return "св";
      if (has(kImperfective)) return "нсв";
      return "";
    case kPronoun:
      return "местоим.";
    case kPronounAdjective:
      return "местоим. прил.";
    case kNumeral:
      return "числ.";
    case kOrdinal:
      return "числ. порядк.";
    case kAdverb:
      return "нареч.";
    case kPreposition:
      return "предлог";
    case kConjunction:
      return "союз";
    case kInterjection:
      return "межд.";
    case kParenthetical:
      return "вводн.";
    case kParticle:
      return "частица";
    default:
      return "";
  }
}

WordReadings::Spelling MorphReadings::spell(const std::string& word,
                                            const std::string& partOfSpeech) {
  const std::string key = word + '\t' + partOfSpeech;
  const auto cached = _cache.find(key);
  if (cached != _cache.end()) return cached->second;
  Spelling s = lookUp(word, partOfSpeech);
  _cache.emplace(key, s);
  return s;
}

WordReadings::Spelling MorphReadings::lookUp(const std::string& word,
                                             const std::string& partOfSpeech) {
  Spelling given;
  given.text = word;
  const std::string word1251 = Platform::utf8ToCp1251(word);
  if (word1251.empty() || word1251.size() > 30 || !CoreLib::isValidWord(word1251.c_str()))
    return given;
  // The lemmas of that spelling; a word that is no lemma ("сапоги", "хлеба") by its forms.
  std::vector<Reading> found = readingsOf(_dict, word1251, partOfSpeechOf(partOfSpeech), false);
  if (found.empty()) found = readingsOf(_dict, word1251, partOfSpeechOf(partOfSpeech), true);
  if (found.empty()) return given;
  // A word written in lower case is no name: "барак" is not "Барак".
  const auto isName = [](const Reading& r) {
    const unsigned char c = static_cast<unsigned char>(r.text[0]);
    return c == 0xA8 || (c >= 0xC0 && c <= 0xDF);
  };
  const unsigned char initial = static_cast<unsigned char>(word1251[0]);
  const bool givenLower = initial == 0xB8 || initial >= 0xE0;
  if (givenLower && !std::all_of(found.begin(), found.end(), isName))
    found.erase(std::remove_if(found.begin(), found.end(), isName), found.end());

  const Reading& first = found.front();
  bool sameText = true, sameStress = true, sameGrammar = true;
  std::set<std::tuple<std::string, int, int>> readings;
  for (const Reading& r : found) {
    sameText = sameText && r.text == first.text;
    sameStress = sameStress && r.accent == first.accent && r.twoStresses == first.twoStresses;
    sameGrammar = sameGrammar && r.partOfSpeech == first.partOfSpeech && r.gram == first.gram;
    readings.insert({r.text, r.accent, r.partOfSpeech});
  }
  // "все" and "всё", "Роза" and "роза": which one is meant is not ours to say.
  if (!sameText) return given;
  Spelling s;
  std::string text = first.text;
  if (sameStress && !first.twoStresses && first.accent >= 0 &&
      first.accent < static_cast<int>(text.size()) &&
      CoreLib::isVowel(text[static_cast<std::size_t>(first.accent)])) {
    s.stressKnown = true;
    const unsigned char stressed = static_cast<unsigned char>(text[first.accent]);
    // A single vowel and "ё" carry the stress without a mark, as dictionaries print them.
    const bool plain =
        CoreLib::countVowels(text.c_str()) < 2 || stressed == 0xB8 || stressed == 0xA8;
    if (!plain) text.insert(static_cast<std::size_t>(first.accent) + 1, "^");
  }
  // "Штаты" in the source is the name of a country, whatever the lemma's case.
  const unsigned char head = static_cast<unsigned char>(text[0]);
  if (!givenLower && head >= 0xE0) text[0] = static_cast<char>(head - 0x20);
  if (!givenLower && head == 0xB8) text[0] = static_cast<char>(0xA8);
  s.text = Platform::cp1251ToUtf8(text);
  if (readings.size() == 1 && sameGrammar) s.gram = first.gram;
  // A verb of both aspects keeps them in two infinitives of one paradigm ("бежать"): the
  // label names every aspect its infinitives have.
  if (!s.gram.empty() && first.partOfSpeech == kInfinitive) {
    std::uint64_t aspects = 0;
    DictLib::Lemmas search(_dict, DictLib::Lemmas::Borrowed{});
    DictLib::Form query;
    query.assign(first.text.c_str());
    if (search.searchWord(query, DictLib::LemmaFlag::form))
      for (int i = 0; i < search.count(); ++i) {
        const DictLib::FormAndLemma& f = search.formAt(i);
        if (f.gramInfo.partOfSpeech == kInfinitive && first.text == f.c_str())
          aspects |= f.gramInfo.grammemes;
      }
    s.gram = gramLabels(DictLib::DGramInfo(kInfinitive, aspects));
  }
  return s;
}

}  // namespace DataTools
