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
  kVerb = 2,
  kAdverb = 8,
  kPreposition = 10,
  kConjunction = 12,
  kInterjection = 13,
  kParenthetical = 14,
  kParticle = 16,
  kGerund = 19,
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
  std::uint32_t lemmaId;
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
                     forms ? std::string() : MorphReadings::gramLabels(f.gramInfo), f.lemmaId});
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
  return cached(word, partOfSpeech, false);
}

WordReadings::Spelling MorphReadings::spellInPhrase(const std::string& word) {
  return cached(word, "", true);
}

WordReadings::Spelling MorphReadings::cached(const std::string& word,
                                             const std::string& partOfSpeech, bool inPhrase) {
  const std::string key = word + '\t' + partOfSpeech + (inPhrase ? "\tp" : "");
  const auto found = _cache.find(key);
  if (found != _cache.end()) return found->second;
  Spelling s = lookUp(word, partOfSpeech, inPhrase);
  _cache.emplace(key, s);
  return s;
}

namespace {

// A capital letter of Windows-1251 ("Ё" included).
bool isCapital(unsigned char c) { return c == 0xA8 || (c >= 0xC0 && c <= 0xDF); }

// The reading's letters in the case the source wrote the word: "ё" and the stress come
// from the grammatical dictionary, the case never ("об" is not the abbreviation "ОБ").
std::string inGivenCase(const std::string& reading, const std::string& given) {
  std::string out = reading;
  for (std::size_t i = 0; i < out.size() && i < given.size(); ++i) {
    const unsigned char r = static_cast<unsigned char>(out[i]);
    const unsigned char g = static_cast<unsigned char>(given[i]);
    if (isCapital(r) == isCapital(g)) continue;
    if (isCapital(g))
      out[i] = static_cast<char>(r == 0xB8 ? 0xA8 : r - 0x20);
    else
      out[i] = static_cast<char>(r == 0xA8 ? 0xB8 : r + 0x20);
  }
  return out;
}

// Whether two lexemes spelled alike share their stress by derivation, so that neither's
// record lends the other a stress it lacks: an adverb and the adjective's short form
// ("абсолю́тно"), a noun made of an adjective ("бу́дущее"), a noun's case and an adverb
// ("весно́й"), the parts of speech of one function word ("одна́ко"). A verb's form beside
// another word ("пекло́", the past of "печь", beside the noun) and two nouns ("силу" of
// "сила" and "сило") are different words whose stresses one record cannot tell apart.
bool sharesItsStress(const Reading& a, const Reading& b) {
  const auto verbal = [](int pos) { return pos == kVerb || pos == kInfinitive || pos == kGerund; };
  if (verbal(a.partOfSpeech) || verbal(b.partOfSpeech)) return false;
  return a.partOfSpeech != kNoun || b.partOfSpeech != kNoun;
}

}  // namespace

WordReadings::Spelling MorphReadings::lookUp(const std::string& word,
                                             const std::string& partOfSpeech, bool inPhrase) {
  Spelling given;
  given.text = word;
  const std::string word1251 = Platform::utf8ToCp1251(word);
  if (word1251.empty() || word1251.size() > 30 || !CoreLib::isValidWord(word1251.c_str()))
    return given;
  const int pos = partOfSpeechOf(partOfSpeech);
  // Every form of that spelling, whichever lexeme it belongs to, and the lemmas among them.
  std::vector<Reading> forms = readingsOf(_dict, word1251, pos, true);
  std::vector<Reading> lemmas = readingsOf(_dict, word1251, pos, false);
  // Whatever part of speech is meant, any lexeme spelled alike may have lent the stress.
  std::vector<Reading> lenders = pos < 0 ? forms : readingsOf(_dict, word1251, -1, true);
  if (forms.empty() && lemmas.empty()) return given;
  given.known = true;
  // A word written in lower case is no name and no abbreviation: "того" is not the
  // country "Того", "калита" not the name "Калита".
  const bool givenLower = !isCapital(static_cast<unsigned char>(word1251[0]));
  const auto isName = [](const Reading& r) {
    return isCapital(static_cast<unsigned char>(r.text[0]));
  };
  if (givenLower) {
    forms.erase(std::remove_if(forms.begin(), forms.end(), isName), forms.end());
    lemmas.erase(std::remove_if(lemmas.begin(), lemmas.end(), isName), lemmas.end());
    lenders.erase(std::remove_if(lenders.begin(), lenders.end(), isName), lenders.end());
  }
  // A word standing alone in a card is written in its dictionary form: its readings are
  // the lemmas of that spelling where there are any ("пекло" the noun, not the verb's
  // past). A word of a phrase may be any form of any lexeme ("силу" in "в силу").
  const bool byForms = inPhrase || lemmas.empty();
  const std::vector<Reading>& found = byForms ? forms : lemmas;
  if (found.empty()) return given;

  const Reading& first = found.front();
  bool sameText = true, sameStress = true, oneLexeme = true;
  for (const Reading& r : found) {
    sameText = sameText && inGivenCase(r.text, first.text) == first.text;
    sameStress = sameStress && r.accent == first.accent && r.twoStresses == first.twoStresses;
    oneLexeme = oneLexeme && r.lemmaId == first.lemmaId;
  }
  // "все" and "всё": which one is meant is not ours to say.
  if (!sameText) return given;
  // The stress is that of the word's own reading only where no other lexeme's form of the
  // same spelling could have lent it: the lexicon's record of "пекло" fits the noun and the
  // verb's past alike, so the noun carries the verb's "пекло́". Another lexeme stressed
  // alike leaves the stress open unless the two share it by derivation; stressed
  // elsewhere, it had a record of its own.
  bool lent = false;
  for (const Reading& r : found)
    for (const Reading& f : lenders)
      if (f.lemmaId != r.lemmaId && f.accent == r.accent && !sharesItsStress(r, f)) lent = true;
  Spelling s;
  s.known = true;
  std::string text = inGivenCase(first.text, word1251);
  if (sameStress && !first.twoStresses && first.accent >= 0 &&
      first.accent < static_cast<int>(text.size()) &&
      CoreLib::isVowel(text[static_cast<std::size_t>(first.accent)])) {
    const unsigned char stressed = static_cast<unsigned char>(text[first.accent]);
    // A single vowel and "ё" carry the stress without a mark, as dictionaries print them,
    // whichever lexeme is meant.
    const bool plain =
        CoreLib::countVowels(text.c_str()) < 2 || stressed == 0xB8 || stressed == 0xA8;
    if (plain || !lent) {
      s.stressKnown = true;
      if (!plain) text.insert(static_cast<std::size_t>(first.accent) + 1, "^");
    }
  }
  s.text = Platform::cp1251ToUtf8(text);
  // The part of speech where the spelling is the lemma of exactly one reading.
  std::set<std::tuple<std::string, int, int>> lemmaReadings;
  bool sameGrammar = true;
  for (const Reading& r : lemmas) {
    lemmaReadings.insert({r.text, r.accent, r.partOfSpeech});
    sameGrammar = sameGrammar && r.partOfSpeech == lemmas.front().partOfSpeech &&
                  r.gram == lemmas.front().gram;
  }
  if (lemmaReadings.size() == 1 && sameGrammar) s.gram = lemmas.front().gram;
  const Reading& lemma = lemmas.empty() ? first : lemmas.front();
  // A verb of both aspects keeps them in two infinitives of one paradigm ("бежать"): the
  // label names every aspect its infinitives have.
  if (!s.gram.empty() && lemma.partOfSpeech == kInfinitive) {
    std::uint64_t aspects = 0;
    DictLib::Lemmas search(_dict, DictLib::Lemmas::Borrowed{});
    DictLib::Form query;
    query.assign(lemma.text.c_str());
    if (search.searchWord(query, DictLib::LemmaFlag::form))
      for (int i = 0; i < search.count(); ++i) {
        const DictLib::FormAndLemma& f = search.formAt(i);
        if (f.gramInfo.partOfSpeech == kInfinitive && lemma.text == f.c_str())
          aspects |= f.gramInfo.grammemes;
      }
    s.gram = gramLabels(DictLib::DGramInfo(kInfinitive, aspects));
  }
  return s;
}

}  // namespace DataTools
