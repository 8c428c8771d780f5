#include "databuild/StressInference.h"

#include <algorithm>
#include <stdexcept>

#include "databuild/AzDictionary.h"
#include "databuild/Cp1251Letters.h"
#include "databuild/StressRules.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;

namespace DataTools {

namespace {

// The stress of a form as one small code: 0 the stem, n the ending's n-th vowel from
// its end. Codes above 15 are not counted.
constexpr int kStem = 0;
constexpr int kVerbClass = 4;  // the lexicon's class of finite verbs and infinitives
constexpr int kNoCode = -1;

int codeOf(int d) { return d >= 0 ? kStem : (-d <= 15 ? -d : kNoCode); }

// Keys and counts of sorted, counted observations; the lowest `bits` of a key are the
// outcome, the rest its context.
struct CountTable {
  std::vector<std::uint64_t> keys;
  std::vector<std::uint32_t> counts;

  void build(std::vector<std::uint64_t>& raw) {
    std::sort(raw.begin(), raw.end());
    keys.clear();
    counts.clear();
    for (std::size_t i = 0; i < raw.size();) {
      std::size_t j = i;
      while (j < raw.size() && raw[j] == raw[i]) ++j;
      keys.push_back(raw[i]);
      counts.push_back(std::uint32_t(j - i));
      i = j;
    }
    raw.clear();
    raw.shrink_to_fit();
  }

  // The total of a context's observations and its commonest outcome.
  std::uint32_t lookup(std::uint64_t context, int bits, int& top, std::uint32_t& topCount) const {
    auto it = std::lower_bound(keys.begin(), keys.end(), context << bits);
    std::uint32_t total = 0;
    topCount = 0;
    top = -1;
    for (auto k = std::size_t(it - keys.begin()); k < keys.size() && (keys[k] >> bits) == context;
         ++k) {
      total += counts[k];
      if (counts[k] > topCount) {
        topCount = counts[k];
        top = int(keys[k] & ((1u << bits) - 1));
      }
    }
    return total;
  }
};

std::uint64_t fnv(std::uint64_t h, unsigned char c) { return (h ^ c) * 0x100000001B3ull; }

// The node of a paradigm and the last k letters of a stem, as 40 bits.
std::uint64_t modelNode(std::uint32_t paradigm, std::string_view stem, std::size_t k) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  h = fnv(h, static_cast<unsigned char>(paradigm));
  h = fnv(h, static_cast<unsigned char>(paradigm >> 8));
  h = fnv(h, static_cast<unsigned char>(k));
  for (std::size_t i = stem.size() - k; i < stem.size(); ++i)
    h = fnv(h, static_cast<unsigned char>(stem[i]));
  return h & ((std::uint64_t(1) << 40) - 1);
}

}  // namespace

void StressLexicon::add(std::string_view word, int stressIndex) {
  auto& v = _words[std::string(word)];
  if (std::find(v.begin(), v.end(), stressIndex) == v.end()) v.push_back(stressIndex);
}

void StressLexicon::add(std::string_view word, int stressIndex, int partOfSpeech) {
  const std::string key(word);
  auto& v = _words[key];
  auto& classes = _stressClasses[key];
  auto at = std::size_t(std::find(v.begin(), v.end(), stressIndex) - v.begin());
  if (at == v.size()) v.push_back(stressIndex);
  classes.resize(v.size(), 0);
  if (partOfSpeech >= 0 && partOfSpeech < 16) classes[at] |= std::uint16_t(1u << partOfSpeech);
  addClass(word, partOfSpeech);
}

std::uint16_t StressLexicon::alikeClasses(int c) {
  if (c < 0 || c > 10) return 0x7FF;
  // Pairs of classes that stress one spelling alike: an adverb and a function word
  // ("по́сле"), an adjective's short neuter and its adverb ("тепло́"), a verb and its verbal
  // adverbs, an adjective and a pronoun or numeral used as one. A finite verb and its
  // participle do not ("лю́бим", "люби́м"), nor a
  // noun and a proper name ("а́вгуста", "Авгу́ста"), nor a noun's case and an adverb
  // ("кру́гом", "круго́м"), nor an adjective and a participle (festvox's participle records of
  // "гладких" are stressed as no adjective is).
  static constexpr std::uint16_t kAlike[11] = {
      0x001,                          // 0 noun
      0x002,                          // 1 proper name
      0x004 | 0x008 | 0x080 | 0x100,  // 2 adjective
      0x008 | 0x004,                  // 3 pronoun
      0x010 | 0x040,                  // 4 verb
      0x020,                          // 5 participle
      0x040 | 0x010,                  // 6 verbal adverb
      0x080 | 0x004,                  // 7 numeral
      0x100 | 0x200 | 0x004,          // 8 adverb
      0x200 | 0x100,                  // 9 function word
      0x400,                          // 10 phrase
  };
  return kAlike[c];
}

std::vector<int> StressLexicon::stressesFor(std::string_view word, int partOfSpeech,
                                            std::uint16_t spelledAs) const {
  const auto it = _words.find(std::string(word));
  if (it == _words.end()) return {};
  const std::vector<int>& all = it->second;
  const auto tagged = _stressClasses.find(it->first);
  // One stress says nothing of whose it is: festvox's tags are too coarse to refuse it (a
  // noun declined as an adjective has the adjective's record, an adverb its noun's).
  if (tagged == _stressClasses.end() || all.size() < 2) return all;
  // An untagged stress is evidence for every class.
  auto classesOf = [&](std::size_t k) -> std::uint16_t {
    const std::uint16_t c = k < tagged->second.size() ? tagged->second[k] : 0;
    return c != 0 ? c : 0x7FF;
  };
  const std::uint16_t alike = alikeClasses(partOfSpeech);
  std::uint16_t claimed = 0;  // the classes whose records some form so spelled takes
  for (int c = 0; c < 11; ++c)
    if (spelledAs >> c & 1u) claimed |= alikeClasses(c);
  // The records of the form's kind; without them, those of a class no form so spelled has:
  // the tag's error, which may be anyone's (a record of a word the grammar lacks is
  // that word's, "Ку́стов" beside "кусто́в").
  std::vector<int> own, unclaimed;
  for (std::size_t k = 0; k < all.size(); ++k) {
    if ((classesOf(k) & alike) != 0)
      own.push_back(all[k]);
    else if ((classesOf(k) & claimed) == 0)
      unclaimed.push_back(all[k]);
  }
  return own.empty() ? unclaimed : own;
}

const std::vector<int>* StressLexicon::find(std::string_view word) const {
  auto it = _words.find(std::string(word));
  return it == _words.end() ? nullptr : &it->second;
}

void StressLexicon::addClass(std::string_view word, int partOfSpeech) {
  if (partOfSpeech >= 0 && partOfSpeech < 16)
    _classes[std::string(word)] |= std::uint16_t(1u << partOfSpeech);
}

bool StressLexicon::hasClass(std::string_view word, int partOfSpeech) const {
  const auto it = _classes.find(std::string(word));
  return it != _classes.end() && partOfSpeech >= 0 && partOfSpeech < 16 &&
         (it->second >> partOfSpeech & 1u) != 0;
}

struct StressInference::Pass {
  CountTable pairs;   // paradigm, form j, code j, form i | code i
  CountTable shared;  // tag j, ending j, code j, tag i, ending i | code i
  CountTable model;   // stem-ending node, form | d + 16
  std::array<bool, 11> modelEnabled{};
};

StressInference::StressInference(const AzDictionary& az, const StressLexicon& lexicon,
                                 std::vector<int> classOfTag, StressSettings settings)
    : _az(az), _lexicon(lexicon), _classOfTag(std::move(classOfTag)), _settings(settings) {
  if (_classOfTag.size() != az.tags().size())
    throw std::invalid_argument("StressInference: one class a tag is needed");
  _grammar.reserve(az.tags().size());
  for (const std::string& tag : az.tags()) _grammar.push_back(parseFormGrammar(tag));
}

bool StressInference::_heldOutLexeme(std::size_t l) const {
  return (l * 2654435761u >> 7) % std::size_t(_settings.heldOutModulus) == 0;
}

bool StressInference::_heldOutWord(std::string_view word) const {
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (char c : word) h = fnv(h, static_cast<unsigned char>(c));
  return h % std::uint64_t(_settings.heldOutModulus) == 0;
}

namespace {

// The evidence stresses of a spelling: the lexicon's (none before the last "ё"), else
// the last "ё". `fromYo` tells which.
std::vector<int> evidenceOf(const std::string& text, const std::vector<int>* lexicon,
                            bool& fromYo) {
  const std::size_t yo = text.rfind(kYo);
  std::vector<int> out;
  if (lexicon)
    for (int s : *lexicon)
      if (s >= 0 && std::size_t(s) < text.size() && isLowerVowel(text[std::size_t(s)]) &&
          (yo == std::string::npos || std::size_t(s) >= yo))
        out.push_back(s);
  fromYo = out.empty() && yo != std::string::npos;
  if (fromYo) out.push_back(int(yo));
  return out;
}

// Letter index -> d (relative to the stem) and back.
int dOf(const std::string& text, int index, std::size_t suffixStart) {
  return stemOffsetOf(text, index, suffixStart);
}

int indexOf(const std::string& text, int d, std::size_t suffixStart) {
  return indexOfStemOffset(text, d, suffixStart);
}

}  // namespace

void StressInference::_collectSpellingClasses() {
  _classesOfSpelling.clear();
  const auto& lexemes = _az.lexemes();
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    const AzParadigm& p = _az.paradigms()[lexemes[l].paradigm];
    const std::size_t n = std::min<std::size_t>(_az.formCount(lexemes[l]), 256);
    for (std::size_t f = 0; f < n; ++f) {
      std::string text = _az.formText(lexemes[l], f);
      if (!_lexicon.find(text)) continue;
      const int c = _classOfTag[p.tag[f]];
      auto& classes = _classesOfSpelling[std::move(text)];
      if (c >= 0 && c < 11) classes |= std::uint16_t(1u << c);
    }
  }
}

std::vector<int> StressInference::_recordsOf(std::size_t l, std::size_t f,
                                             const std::string& text) const {
  const auto spelled = _classesOfSpelling.find(text);
  if (spelled == _classesOfSpelling.end()) return {};
  const int c = _classOfTag[_az.paradigms()[_az.lexemes()[l].paradigm].tag[f]];
  return _lexicon.stressesFor(text, c, spelled->second);
}

void StressInference::_collectEvidence(bool hideHeldOut) {
  const auto& lexemes = _az.lexemes();
  _evidence.assign(lexemes.size(), {});
  _lexemesOfSpelling.clear();
  _lemmaOfSpelling.clear();
  _shapeOfSpelling.clear();
  std::vector<std::string> texts;
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    const AzLexeme& lexeme = lexemes[l];
    const AzParadigm& p = _az.paradigms()[lexeme.paradigm];
    const std::size_t n = std::min<std::size_t>(_az.formCount(lexeme), 256);
    texts.resize(n);
    for (std::size_t f = 0; f < n; ++f) texts[f] = _az.formText(lexeme, f);
    // The lexeme's shape: its spellings, whatever its tags, and a verb's those of its
    // finite forms, infinitive and verbal adverbs. Twins that differ only by a tag or by
    // their participles ("засыпать" intransitive and transitive) have one shape, and a
    // record of one of their spellings says the same of both.
    std::uint64_t shape = 0;
    {
      std::vector<std::string> sorted;
      const bool verb = _grammar[p.tag[0]].is(PartOfSpeech::infinitive);
      for (std::size_t f = 0; f < n; ++f)
        if (!verb || _grammar[p.tag[f]].verbal()) sorted.push_back(texts[f]);
      std::sort(sorted.begin(), sorted.end());
      sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
      std::uint64_t h = 0xCBF29CE484222325ull;
      for (const std::string& t : sorted) {
        for (char c : t) h = fnv(h, static_cast<unsigned char>(c));
        h = fnv(h, 0);
      }
      shape = h | 1;  // never 0, the mark of several shapes
    }
    for (std::size_t f = 0; f < n; ++f) {
      const std::string& text = texts[f];
      const std::vector<int> known =
          hideHeldOut && _heldOutWord(text) ? std::vector<int>() : _recordsOf(l, f, text);
      // A spelling that stands for forms of different kinds in the lexeme ("глаза":
      // genitive singular, nominative plural) is evidence for one of them, not for each.
      bool shared = false, firstOfSpelling = true;
      for (std::size_t g = 0; g < n; ++g) {
        if (g == f || texts[g] != text) continue;
        firstOfSpelling = firstOfSpelling && g > f;
        shared = shared || _grammar[p.tag[g]].splitKey() != _grammar[p.tag[f]].splitKey();
      }
      if (firstOfSpelling && _lexicon.find(text)) {
        ++_lexemesOfSpelling[text];
        const auto [shapeOf, firstShape] = _shapeOfSpelling.try_emplace(text, shape);
        if (!firstShape && shapeOf->second != shape) shapeOf->second = 0;
        const auto [it, added] = _lemmaOfSpelling.try_emplace(text, texts[0]);
        if (!added && it->second != texts[0]) it->second.clear();  // several lemmas
      }
      bool fromYo = false;
      const std::size_t suffixStart = _az.formPrefix(lexeme, f).size() + lexeme.stem.size();
      for (int s : evidenceOf(text, known.empty() ? nullptr : &known, fromYo)) {
        const int d = dOf(text, s, suffixStart);
        if (d < -15 || d > 100) continue;
        Evidence e{std::uint8_t(f), std::int8_t(d), fromYo, shared && !fromYo};
        auto& v = _evidence[l];
        if (std::none_of(v.begin(), v.end(),
                         [&](const Evidence& o) { return o.form == e.form && o.d == e.d; }))
          v.push_back(e);
      }
    }
  }
}

namespace {

// The forms of a lexeme with exactly one evidence value, at most `limit` of them taken
// evenly.
template <typename E>
std::vector<std::pair<int, int>> singleEvidence(const std::vector<E>& evidence, int limit) {
  std::vector<std::pair<int, int>> single;  // form, d
  for (std::size_t k = 0; k < evidence.size(); ++k) {
    if (evidence[k].shared) continue;
    int same = 0;
    for (const E& o : evidence) same += o.form == evidence[k].form;
    if (same == 1) single.emplace_back(evidence[k].form, evidence[k].d);
  }
  if (single.size() > std::size_t(limit)) {
    std::vector<std::pair<int, int>> thinned;
    const double step = double(single.size()) / limit;
    for (int k = 0; k < limit; ++k) thinned.push_back(single[std::size_t(k * step)]);
    single.swap(thinned);
  }
  return single;
}

}  // namespace

void StressInference::_countPatterns(Pass& pass, bool skipHeldOutLexemes) const {
  std::vector<std::uint64_t> pairs, shared;
  const auto& lexemes = _az.lexemes();
  const bool sharedFits = _az.tags().size() < 8192 && _az.suffixes().size() < 16384;
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    if (_evidence[l].size() < 2 || (skipHeldOutLexemes && _heldOutLexeme(l))) continue;
    const AzParadigm& p = _az.paradigms()[lexemes[l].paradigm];
    const auto single = singleEvidence(_evidence[l], _settings.maxEvidencePairs);
    for (const auto& [j, dj] : single) {
      const int cj = codeOf(dj);
      if (cj == kNoCode) continue;
      for (const auto& [i, di] : single) {
        const int ci = codeOf(di);
        if (i == j || ci == kNoCode) continue;
        pairs.push_back(((((std::uint64_t(lexemes[l].paradigm) << 8 | std::uint64_t(j)) << 4 |
                           std::uint64_t(cj))
                              << 8 |
                          std::uint64_t(i))
                         << 4) |
                        std::uint64_t(ci));
        if (sharedFits)
          shared.push_back(
              (((((std::uint64_t(p.tag[std::size_t(j)]) << 14 | p.suffix[std::size_t(j)]) << 4 |
                  std::uint64_t(cj))
                     << 13 |
                 p.tag[std::size_t(i)])
                    << 14 |
                p.suffix[std::size_t(i)])
               << 4) |
              std::uint64_t(ci));
      }
    }
  }
  pass.pairs.build(pairs);
  pass.shared.build(shared);
}

namespace {}  // namespace

int StressInference::_ruleStress(std::size_t l, std::size_t i,
                                 const std::vector<std::string>& texts,
                                 const std::vector<int>& stress,
                                 const std::vector<bool>& shared) const {
  const AzLexeme& lexeme = _az.lexemes()[l];
  const AzParadigm& p = _az.paradigms()[lexeme.paradigm];
  const FormGrammar& k = _grammar[p.tag[i]];
  const std::string& text = texts[i];
  // The stress of the first decided form matching `want`, moved to form i as the same
  // vowel counted from the word's start (the forms share prefix and stem).
  auto copyFrom = [&](auto want) {
    for (std::size_t j = 0; j < stress.size(); ++j) {
      if (j == i || stress[j] < 0 || shared[j] || texts[j] == text) continue;
      if (!want(_grammar[p.tag[j]], j)) continue;
      return indexOfVowel(text, vowelNumber(texts[j], stress[j]));
    }
    return -1;
  };
  auto stemStressed = [&](std::size_t j) {
    const std::size_t suffixStart = _az.formPrefix(lexeme, j).size() + lexeme.stem.size();
    return dOf(texts[j], stress[j], suffixStart) >= 0;
  };
  const std::size_t suffixStart = _az.formPrefix(lexeme, i).size() + lexeme.stem.size();
  const int endingVowels = vowelsIn(std::string_view(text).substr(suffixStart));
  // The ending's vowel, where the word ends in it.
  const int lastVowel =
      !text.empty() && isLowerVowel(text.back()) && endingVowels > 0 ? int(text.size()) - 1 : -1;
  // Without an ending vowel the stress is on the stem, as in the other forms so spelled
  // ("солда́т" both nominative singular and genitive plural).
  if (endingVowels == 0) {
    for (std::size_t j = 0; j < stress.size(); ++j)
      if (j != i && texts[j] == text && stress[j] >= 0) return stress[j];
  }
  if (k.is(PartOfSpeech::noun)) {
    if (k.kase == 'L')  // the second locative is stressed on its ending: "в лесу́"
      return lastVowel;
    if (k.number == 1) {  // the oblique singular cases share their stress
      int r = copyFrom([](const FormGrammar& o, std::size_t) {
        return o.number == 1 && (o.kase == 'g' || o.kase == 'd' || o.kase == 'l');
      });
      // Where they are all one spelling ("а́рмии", "руки́", "бы́ли"), a feminine's nominative
      // without an ending vowel has it ("быль", "ло́шадь": such nouns never move the stress
      // in the singular, and a wrong record of the instrumental, "былью́", must not spread),
      // else the instrumental, or a nominative with an ending vowel ("а́рмия", "рука́";
      // "стол" says nothing of "стола́").
      if (r < 0 && k.gender == 'f') {
        const int vowel = _singularVowel(l, texts, stress);
        if (vowel >= 0) r = indexOfVowel(text, vowel);
      }
      if (r < 0)
        r = copyFrom(
            [](const FormGrammar& o, std::size_t) { return o.number == 1 && o.kase == 'i'; });
      if (r < 0)
        r = copyFrom([&](const FormGrammar& o, std::size_t j) {
          const std::size_t start = _az.formPrefix(lexeme, j).size() + lexeme.stem.size();
          return o.number == 1 && o.kase == 'n' && !texts[j].empty() &&
                 isLowerVowel(texts[j].back()) &&
                 vowelsIn(std::string_view(texts[j]).substr(start)) > 0;
        });
      return r;
    }
    if (k.number != 2) return -1;
    auto plural = [&](const FormGrammar& o, std::size_t) {
      return o.number == 2 && (o.kase == 'd' || o.kase == 'i' || o.kase == 'l');
    };
    if (k.kase != 'n' && k.kase != 'a') return copyFrom(plural);
    // A masculine noun declined as a feminine one ("ба́тя", "мужчи́на", "Пе́тя") forms its
    // plural as they do: "ба́ти", not "бати́".
    const std::string& head = texts[0];
    const bool declinedAsFeminine = k.gender == 'm' && !head.empty() &&
                                    _grammar[p.tag[0]].number == 1 &&
                                    (head.back() == kLowerA || head.back() == kLowerYa);
    // Only a plural spelled as the genitive singular moves to its ending ("глаза́"); one
    // spelled as the locative ("сценарии") keeps the stress of the other plural cases, or
    // of the singular's stem, as every noun in "-ий" does.
    bool asGenitive = false;
    for (std::size_t g = 0; g < texts.size() && !asGenitive; ++g)
      asGenitive =
          texts[g] == text && _grammar[p.tag[g]].number == 1 && _grammar[p.tag[g]].kase == 'g';
    switch (declinedAsFeminine ? 'f' : k.gender) {
      case 'm': {  // "глаза́", "города́": a masculine plural spelled as the genitive singular
        if (asGenitive) return lastVowel;
        int r = copyFrom(plural);
        if (r < 0)
          r = copyFrom([&](const FormGrammar& o, std::size_t j) {
            return o.number == 1 && stemStressed(j);
          });
        return r;
      }
      case 'n':  // "слова́", "о́кна": as the other plural cases
        return copyFrom(plural);
      case 'f': {  // "ру́ки", "сте́ны", "бе́лки": on the stem, where the singular accusative
                   // or the plural has it
        int r = copyFrom([&](const FormGrammar& o, std::size_t j) {
          return o.number == 1 && o.kase == 'a' && stemStressed(j);
        });
        if (r < 0)
          r = copyFrom(
              [&](const FormGrammar& o, std::size_t j) { return plural(o, j) && stemStressed(j); });
        if (r < 0 && vowelsIn(lexeme.stem) == 1 && _az.formPrefix(lexeme, i).empty())
          r = indexOf(text, 0, suffixStart);
        if (r < 0)
          r = copyFrom([&](const FormGrammar& o, std::size_t j) {
            return o.number == 1 && o.kase != 'i' && stemStressed(j);
          });
        return r;
      }
      default:
        return -1;
    }
  }
  if (k.is(PartOfSpeech::verb)) {
    // The present's or future's plural persons share their stress ("хоти́м", "хоти́те",
    // "хотя́т" beside "хо́чешь"; "дади́м" beside "дам"), and the inclusive imperative is
    // spelled as the first person plural.
    auto indicativePlural = [&](const FormGrammar& o, std::size_t) {
      return !o.imperative && o.person != 0 && o.number == 2;
    };
    if (k.inclusive) return copyFrom(indicativePlural);
    if (k.imperative)  // "люби́те" as "люби́"
      return copyFrom(
          [&](const FormGrammar& o, std::size_t) { return o.imperative && o.number == 1; });
    if (k.number == 2 && k.person != 0) {
      const int r = copyFrom(indicativePlural);
      if (r >= 0) return r;
    }
    return copyFrom([&](const FormGrammar& o, std::size_t) {  // "лю́бите" as "лю́бишь"
      return !o.imperative && o.person == k.person && o.number == 1;
    });
  }
  return -1;
}

int StressInference::_singularVowel(std::size_t l, const std::vector<std::string>& texts,
                                    const std::vector<int>& stress) const {
  const AzLexeme& lexeme = _az.lexemes()[l];
  const AzParadigm& p = _az.paradigms()[lexeme.paradigm];
  const FormGrammar& first = _grammar[p.tag[0]];
  const std::size_t suffixStart = _az.formPrefix(lexeme, 0).size() + lexeme.stem.size();
  auto contested = [&](const std::string& text) {
    const auto it = _lexemesOfSpelling.find(text);
    return it != _lexemesOfSpelling.end() && it->second > 1;
  };
  if (!first.is(PartOfSpeech::noun) || first.gender != 'f' || first.number != 1 ||
      first.kase != 'n' || vowelsIn(std::string_view(texts[0]).substr(suffixStart)) != 0 ||
      contested(texts[0]))
    return -1;
  int vowel = -1;
  if (stress[0] >= 0)
    vowel = vowelNumber(texts[0], stress[0]);
  else if (vowelsIn(lexeme.stem) == 1 && _az.formPrefix(lexeme, 0).empty())
    vowel = 0;
  // The genitive's own record, on the stem, says otherwise: one of the two is the lexicon's
  // error ("хо́лодность" beside "холо́дности"), and nothing here tells which.
  for (std::size_t g = 1; g < texts.size() && vowel >= 0; ++g) {
    const FormGrammar& k = _grammar[p.tag[g]];
    if (k.number != 1 || k.kase != 'g' || contested(texts[g])) continue;
    const std::vector<int> known = _recordsOf(l, g, texts[g]);
    const std::size_t start = _az.formPrefix(lexeme, g).size() + lexeme.stem.size();
    if (known.size() == 1 && known[0] >= 0 && std::size_t(known[0]) < start &&
        vowelNumber(texts[g], known[0]) != vowel)
      vowel = -1;
  }
  return vowel;
}

// The state of one lexeme while _inferLexeme stresses it.
struct StressInference::LexemeWork {
  LexemeWork(std::size_t l, const AzLexeme& lexeme, const AzParadigm& p, std::size_t n,
             const std::vector<Evidence>& given, std::vector<int>& stress,
             std::vector<StressSource>& source, std::vector<int>& alt)
      : l(l),
        lexeme(lexeme),
        p(p),
        n(n),
        stemVowels(vowelsIn(lexeme.stem)),
        texts(n),
        suffixStarts(n),
        shared(n, false),
        evidence(given),
        stemOnly(n, false),
        stress(stress),
        source(source),
        alt(alt) {}
  std::size_t l;
  const AzLexeme& lexeme;
  const AzParadigm& p;
  std::size_t n;
  int stemVowels;
  std::vector<std::string> texts;
  std::vector<std::size_t> suffixStarts;
  std::vector<bool> shared;  // spellings standing for forms of different kinds
  std::vector<Evidence> evidence;
  int homographIndex = -1;  // the dictionary form's second reading, if any
  // The lexeme's stem vowel (d), and how many spellings say so and otherwise.
  int stemD = -1, stemForms = 0, otherStemForms = 0;
  // The stem vowel a verb's own finite forms, infinitive and verbal adverbs agree on, and how
  // many say so.
  int ownStemD = -1, ownStemForms = 0;
  std::vector<std::pair<int, int>> single;  // forms with one evidence value: form, d
  std::vector<bool> stemOnly;               // forms whose ending cannot be stressed
  std::vector<int>& stress;
  std::vector<StressSource>& source;
  std::vector<int>& alt;
};

bool StressInference::_contestedSpelling(const std::string& text) const {
  const auto it = _lexemesOfSpelling.find(text);
  return it != _lexemesOfSpelling.end() && it->second > 1;
}

bool StressInference::_otherShapes(const std::string& text) const {
  const auto it = _shapeOfSpelling.find(text);
  return it != _shapeOfSpelling.end() && it->second == 0;
}

bool StressInference::_verbForm(const LexemeWork& w, std::size_t f) const {
  return _grammar[w.p.tag[f]].verbal();
}

void StressInference::_findOwnStemVowel(LexemeWork& w) const {
  std::vector<std::string> seen;
  bool agree = true;
  for (const Evidence& e : w.evidence) {
    if (e.shared || e.yo || !_verbForm(w, e.form) || _otherShapes(w.texts[e.form]) ||
        std::find(seen.begin(), seen.end(), w.texts[e.form]) != seen.end())
      continue;
    seen.push_back(w.texts[e.form]);
    if (e.d < 0) continue;
    agree = agree && (w.ownStemForms == 0 || e.d == w.ownStemD);
    w.ownStemD = e.d;
    ++w.ownStemForms;
  }
  if (!agree || w.ownStemD >= w.stemVowels) w.ownStemD = -1;
}

// What the patterns say about form i from the lexeme's forms spelled otherwise: the
// outcome most confident votes give; a tie decides nothing. A vote is confident when
// its commonest outcome has the required share. `support` and `against` count the
// votes for the outcome and for others.
int StressInference::_predict(const Pass& pass, const LexemeWork& w, std::size_t i, int& support,
                              int& against, bool uncontestedOnly, bool ownOnly) const {
  const auto& texts = w.texts;
  const auto& single = w.single;
  const auto& p = w.p;
  const auto& lexeme = w.lexeme;
  int votes[16] = {};
  for (const auto& [j, dj] : single) {
    if (std::size_t(j) == i || texts[std::size_t(j)] == texts[i]) continue;
    if (uncontestedOnly && _contestedSpelling(texts[std::size_t(j)])) continue;
    if (ownOnly && _otherShapes(texts[std::size_t(j)])) continue;
    // Nor may an imperative refute a finite form's record: its own stress may lean on
    // its stem where the present's ending is stressed ("бо́йся" beside "бою́сь").
    if (uncontestedOnly && _grammar[p.tag[std::size_t(j)]].imperative &&
        _grammar[p.tag[i]].is(PartOfSpeech::verb) && !_grammar[p.tag[i]].imperative)
      continue;
    const int cj = codeOf(dj);
    if (cj == kNoCode) continue;
    int top;
    std::uint32_t topCount;
    const std::uint64_t c1 =
        (((std::uint64_t(lexeme.paradigm) << 8 | std::uint64_t(j)) << 4 | std::uint64_t(cj)) << 8) |
        std::uint64_t(i);
    std::uint32_t total = pass.pairs.lookup(c1, 4, top, topCount);
    if (total < std::uint32_t(_settings.paradigmSupport)) {
      const std::uint64_t c2 =
          ((((std::uint64_t(p.tag[std::size_t(j)]) << 14 | p.suffix[std::size_t(j)]) << 4 |
             std::uint64_t(cj))
                << 13 |
            p.tag[i])
           << 14) |
          p.suffix[i];
      total = pass.shared.lookup(c2, 4, top, topCount);
      if (total < std::uint32_t(_settings.sharedSupport)) continue;
    }
    if (topCount >= _settings.patternShare * total) ++votes[top];
  }
  int best = kNoCode, bestVotes = 0, all = 0;
  bool tie = false;
  for (int c = 0; c < 16; ++c) {
    all += votes[c];
    if (votes[c] > bestVotes) {
      best = c;
      bestVotes = votes[c];
      tie = false;
    } else if (votes[c] > 0 && votes[c] == bestVotes) {
      tie = true;
    }
  }
  support = bestVotes;
  against = all - bestVotes;
  return tie ? kNoCode : best;
}

bool StressInference::_onEnding(const LexemeWork& w, std::size_t i, int index) const {
  return w.stemOnly[i] && dOf(w.texts[i], index, w.suffixStarts[i]) < 0;
}

bool StressInference::_place(LexemeWork& w, std::size_t i, int d, StressSource from) const {
  if (d < 0 && w.stemOnly[i]) return false;
  const int index = indexOf(w.texts[i], d, w.suffixStarts[i]);
  const std::size_t yo = w.texts[i].rfind(kYo);
  if (index < 0 || (yo != std::string::npos && std::size_t(index) < yo)) return false;
  w.stress[i] = index;
  w.source[i] = from;
  return true;
}

void StressInference::_findTwoNouns(LexemeWork& w, const std::vector<Evidence>& given) const {
  auto& texts = w.texts;
  auto& suffixStarts = w.suffixStarts;
  auto& evidence = w.evidence;
  auto& homographIndex = w.homographIndex;
  const auto n = w.n;
  const auto& p = w.p;
  const FormGrammar& first = _grammar[w.p.tag[0]];
  // Two nouns of one paradigm and stem ("за́мок", "замо́к"; "му́ка", "мука́"): the lexicon
  // stresses the dictionary form against every other spelling of the lexeme, which agree
  // among themselves. The dictionary form takes their reading, and the lexicon's is kept
  // as a second one (through the whole lexeme when it is a stem stress).
  if (first.is(PartOfSpeech::noun) && first.number == 1 && first.kase == 'n' && n > 1) {
    int d0 = 0, found0 = 0, others = 0, otherD = 0;
    int singulars = 0, singularD = 0;  // the same for the other singular spellings
    bool agree = true, singularsAgree = true;
    for (std::size_t k = 0; k < given.size(); ++k) {
      const Evidence& e = given[k];
      if (e.yo || e.shared) continue;
      if (texts[e.form] == texts[0]) {
        found0 += e.d != d0 || found0 == 0;
        d0 = e.d;
        continue;
      }
      bool seen = false;
      for (std::size_t m = 0; m < k && !seen; ++m) seen = texts[given[m].form] == texts[e.form];
      // A spelling without an ending vowel has its stress on the stem whatever the
      // lexeme's pattern: it says nothing here ("мук").
      if (seen || vowelsIn(std::string_view(texts[e.form]).substr(suffixStarts[e.form])) == 0)
        continue;
      const int d = e.d < 0 ? -1 : e.d;
      agree = agree && (others == 0 || d == otherD);
      otherD = d;
      ++others;
      if (_grammar[p.tag[e.form]].number == 1) {
        singularsAgree = singularsAgree && (singulars == 0 || e.d == singularD);
        singularD = e.d;
        ++singulars;
      }
    }
    const int endingVowels = vowelsIn(std::string_view(texts[0]).substr(suffixStarts[0]));
    // What the other spellings say the dictionary form has.
    int expected = otherD >= 0 ? otherD : endingVowels > 0 ? -1 : 0;
    const int d0Class = d0 < 0 ? -1 : d0;
    bool homograph = found0 == 1 && others >= 2 && agree && d0Class != expected;
    // The plural may follow either noun ("му́ки" of "му́ка" beside "муку́", "муко́й" of
    // "мука́"), but no noun stresses its ending throughout the oblique singular while its
    // nominative, which ends in a vowel too, is stressed on the stem (a fleeting vowel,
    // "ды́мок" beside "дымка́", says nothing: it is the lexicon's error).
    // The dictionary form's record must be its own: "ма́стерская" is the adjective's.
    const auto lexemesOfFirst = _lexemesOfSpelling.find(texts[0]);
    const bool firstContested =
        lexemesOfFirst != _lexemesOfSpelling.end() && lexemesOfFirst->second > 1;
    if (!homograph && found0 == 1 && d0 >= 0 && isLowerVowel(texts[0].back()) && singulars >= 2 &&
        singularsAgree && singularD < 0 && !firstContested) {
      homograph = true;
      expected = singularD;
    }
    if (homograph) {
      // A verb's record that a verb of the spelling explains, and not as a word of this
      // lexeme's class, is that verb's (the verb's "на́чало" beside the noun "нача́ло"): the
      // dictionary form takes the reading of its other forms, and the record makes no second
      // reading of it ("за́мок", recorded as a noun beside the verb's "замо́к", does).
      const bool verbsRecord = _otherShapes(texts[0]) && _lexicon.hasClass(texts[0], kVerbClass) &&
                               !_lexicon.hasClass(texts[0], _classOfTag[p.tag[0]]);
      if (!verbsRecord) homographIndex = indexOf(texts[0], d0, suffixStarts[0]);
      evidence.clear();
      for (const Evidence& e : given)
        if (texts[e.form] != texts[0]) evidence.push_back(e);
      for (std::size_t i = 0; i < n; ++i)
        if (texts[i] == texts[0])
          evidence.push_back({std::uint8_t(i), std::int8_t(expected), false, false});
    }
  }
}

void StressInference::_findStemVowel(LexemeWork& w) const {
  auto& texts = w.texts;
  auto& evidence = w.evidence;
  auto& stemD = w.stemD;
  auto& stemForms = w.stemForms;
  auto& otherStemForms = w.otherStemForms;
  const auto stemVowels = w.stemVowels;
  // The lexeme's stem vowel: the commonest of its stem-stressed evidence, and how many
  // spellings say so.
  {
    std::vector<std::pair<int, int>> counts;  // d, spellings
    for (std::size_t k = 0; k < evidence.size(); ++k) {
      const Evidence& e = evidence[k];
      if (e.d < 0 || e.shared) continue;
      bool seen = false;  // the same spelling and stress under another form
      for (std::size_t m = 0; m < k && !seen; ++m)
        seen = evidence[m].d == e.d && texts[evidence[m].form] == texts[e.form];
      if (seen) continue;
      auto it =
          std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == e.d; });
      if (it == counts.end())
        counts.emplace_back(e.d, 1);
      else
        ++it->second;
    }
    std::sort(counts.begin(), counts.end(),
              [](const auto& a, const auto& b) { return a.second > b.second; });
    if (!counts.empty() && (counts.size() == 1 || counts[0].second > counts[1].second)) {
      stemD = counts[0].first;
      stemForms = counts[0].second;
      for (std::size_t k = 1; k < counts.size(); ++k) otherStemForms += counts[k].second;
    }
    if (stemD < 0 && stemVowels == 1) stemD = 0;
    if (stemD >= stemVowels) stemD = -1;
  }
}

void StressInference::_stressAdjectiveOj(LexemeWork& w) const {
  auto& texts = w.texts;
  auto& suffixStarts = w.suffixStarts;
  auto& evidence = w.evidence;
  auto& stress = w.stress;
  auto& source = w.source;
  const auto n = w.n;
  const auto& p = w.p;
  // An adjective's "-ой" is stressed ("голубо́й", "дорого́й"), so is a noun's declined
  // as one ("рулево́й", "-ого"), and so is every form spelled as it.
  for (std::size_t i = 0; i < n; ++i) {
    const FormGrammar& k = _grammar[p.tag[i]];
    const bool adjective = k.is(PartOfSpeech::adjective);
    const bool noun = k.is(PartOfSpeech::noun) && i == 0 && n > 1 && texts[1].size() > 3 &&
                      texts[1].compare(texts[1].size() - 3, 3, "\xEE\xE3\xEE") == 0;  // "-ого"
    if ((!adjective && !noun) || k.number != 1 || k.kase != 'n' || (adjective && k.gender != 'm') ||
        texts[i].size() < 3 || texts[i].compare(texts[i].size() - 2, 2, "\xEE\xE9") != 0)
      continue;
    const int index = int(texts[i].size()) - 2;
    if (texts[i].find(kYo) != std::string::npos) break;  // "ё" decides
    auto set = [&](std::size_t g, int at) {
      bool known = false;
      for (const Evidence& e : evidence)
        known = known || (e.form == g && indexOf(texts[g], e.d, suffixStarts[g]) == at);
      stress[g] = at;
      source[g] = known ? StressSource::lexicon : StressSource::pattern;
    };
    for (std::size_t g = 0; g < n; ++g)
      if (texts[g] == texts[i]) set(g, index);
    // Such an adjective's short feminine is stressed on its ending whatever the rest of
    // its short forms do ("дорога́", "молода́", "холоста́"): a record of the spelling is
    // another word's ("доро́га").
    if (adjective)
      for (std::size_t g = 0; g < n; ++g) {
        const FormGrammar& short_ = _grammar[p.tag[g]];
        if (short_.is(PartOfSpeech::shortAdjective) && short_.gender == 'f' && !texts[g].empty() &&
            isLowerVowel(texts[g].back()) && texts[g].find(kYo) == std::string::npos)
          set(g, int(texts[g].size()) - 1);
      }
    break;
  }
}

void StressInference::_keepNeuterSingularOnStem(LexemeWork& w) const {
  auto& texts = w.texts;
  auto& shared = w.shared;
  auto& evidence = w.evidence;
  auto& stemD = w.stemD;
  auto& stemOnly = w.stemOnly;
  auto& stress = w.stress;
  const auto n = w.n;
  const auto& p = w.p;
  const FormGrammar& first = _grammar[w.p.tag[0]];
  // A neuter noun's "-е" after a consonant is never stressed (a stressed ending is written
  // "ё" or "о": "бельё", "деревцо́"), and a neuter unstressed in the nominative keeps its
  // singular on the stem: "го́ре", "по́ле" whatever a record of "гора́" or "пола́" says.
  if (first.is(PartOfSpeech::noun) && first.gender == 'n' && first.number == 1 &&
      first.kase == 'n' && texts[0].size() >= 3 && texts[0].back() == kYe &&
      isLowerConsonant(texts[0][texts[0].size() - 2]) &&
      std::any_of(texts.begin(), texts.end(),
                  [&](const std::string& t) { return t != texts[0]; })) {
    for (std::size_t i = 0; i < n; ++i) {
      if (_grammar[p.tag[i]].number != 1) continue;
      stemOnly[i] = true;
      if (stress[i] >= 0 || shared[i]) continue;
      int d = -1;
      for (const Evidence& e : evidence)
        if (e.form == i && e.d >= 0) d = e.d;
      const bool known = d >= 0;
      if (!known) d = stemD;
      // Without a known stem vowel the form stays open rather than take the ending.
      if (d >= 0) _place(w, i, d, known ? StressSource::lexicon : StressSource::pattern);
    }
  }
}

void StressInference::_stressFromEvidence(const Pass& pass, LexemeWork& w) const {
  auto& texts = w.texts;
  auto& suffixStarts = w.suffixStarts;
  auto& shared = w.shared;
  auto& evidence = w.evidence;
  auto& stemD = w.stemD;
  auto& stemForms = w.stemForms;
  auto& otherStemForms = w.otherStemForms;
  auto& stress = w.stress;
  auto& alt = w.alt;
  const auto n = w.n;
  const auto& p = w.p;
  for (std::size_t i = 0; i < n; ++i) {
    if (stress[i] >= 0 || shared[i]) continue;
    std::vector<int> direct;
    bool fromYo = false;
    for (const Evidence& e : evidence)
      if (e.form == i) {
        direct.push_back(e.d);
        fromYo = e.yo;
      }
    int support = 0, against = 0;
    const int code = _predict(pass, w, i, support, against);
    if (direct.size() == 1) {
      int d = direct[0];
      StressSource from = fromYo ? StressSource::yo : StressSource::lexicon;
      // A lexicon stress the lexeme's own pattern contradicts was put on the wrong
      // lexeme or form ("голу́бой" for "голубо́й", "плачу" of "плакать" on "платить"):
      // the pattern wins where it is strong, or where another lexeme has the spelling.
      if (_probing && !fromYo && (code == kNoCode || codeOf(d) == code)) _fitting.insert(texts[i]);
      // Only forms no other lexeme spells alike may refute a record: theirs may be
      // another lexeme's too ("ду́ше" of "душ" is no vote against "душа́").
      // A comparative's, a short feminine's or a short plural's own record stands: their
      // stress moves word by word, which no pattern of the full forms foretells ("сильне́е",
      // "сильна́", "сильны́" beside "си́льный").
      const FormGrammar& k = _grammar[p.tag[i]];
      const bool ownMobile =
          !_contestedSpelling(texts[i]) &&
          (k.is(PartOfSpeech::comparative) ||
           (k.is(PartOfSpeech::shortAdjective) &&
            (_grammar[p.tag[i]].gender == 'f' || _grammar[p.tag[i]].number == 2)));
      int firmSupport = 0, firmAgainst = 0;
      const int firmCode =
          fromYo || ownMobile ? kNoCode : _predict(pass, w, i, firmSupport, firmAgainst, true);
      if (firmCode != kNoCode && firmAgainst == 0) {
        const int code = firmCode;
        const int support = firmSupport;
        const bool otherCode = codeOf(d) != code;
        const bool otherStemVowel = code == kStem && codeOf(d) == kStem && stemD >= 0 &&
                                    d != stemD && stemForms >= 3 && otherStemForms <= 1;
        // Contested: the stress fits another lexeme of the spelling.
        const bool contested = _contestedSpelling(texts[i]) && _fitting.count(texts[i]) > 0;
        if ((otherCode && (support >= 2 || contested)) || (otherStemVowel && support >= 1)) {
          const int predicted = code == kStem ? stemD : -code;
          if (predicted >= 0 || code != kStem) {
            d = predicted;
            from = StressSource::pattern;
          }
        }
      }
      // A verb's record of a spelling that a verb of another shape shares, and whose
      // stress fits that verb, gives way to what this verb's own spellings say
      // ("засыпа́ю", "засыпа́ет": засыпа́ть; the record "засы́пать" is the perfective's).
      if (from == StressSource::lexicon && _verbForm(w, i) && _otherShapes(texts[i]) &&
          _fitting.count(texts[i]) > 0) {
        int ownSupport = 0, ownAgainst = 0;
        const int own = _predict(pass, w, i, ownSupport, ownAgainst, false, true);
        if (own != kNoCode && own != kStem && ownAgainst == 0 && ownSupport >= 2 &&
            codeOf(d) != own) {
          d = -own;
          from = StressSource::pattern;
        } else if (own == kStem && ownAgainst == 0 && codeOf(d) == kStem && w.ownStemD >= 0 &&
                   d != w.ownStemD && w.ownStemForms >= 2) {
          d = w.ownStemD;
          from = StressSource::pattern;
        }
      }
      _place(w, i, d, from);
      continue;
    }
    if (code < 0) {
      // A homograph nothing decides: both readings.
      if (direct.size() == 2 && _place(w, i, direct[0], StressSource::lexicon)) {
        const int second = indexOf(texts[i], direct[1], suffixStarts[i]);
        const std::size_t yo = texts[i].rfind(kYo);
        if (second >= 0 && (yo == std::string::npos || std::size_t(second) >= yo)) alt[i] = second;
      }
      continue;
    }
    if (direct.size() > 1) {
      // A homograph: the value the lexeme's patterns confirm.
      int match = 0, d = 0;
      for (int v : direct)
        if (codeOf(v) == code && (code != kStem || v == stemD)) {
          d = v;
          ++match;
        }
      if (match == 1) _place(w, i, d, StressSource::lexicon);
    } else if (code == kStem) {
      if (stemD >= 0) _place(w, i, stemD, StressSource::pattern);
    } else {
      _place(w, i, -code, StressSource::pattern);
    }
  }
}

void StressInference::_followNominativeInInstrumental(LexemeWork& w) const {
  auto& texts = w.texts;
  auto& stress = w.stress;
  auto& source = w.source;
  const auto n = w.n;
  const auto& p = w.p;
  const auto l = w.l;
  // A feminine whose nominative has no ending vowel stresses its instrumental "-ью" as the
  // nominative: the ending is never stressed there, and a record of it is wrong ("былью́",
  // "тка́нью" recorded as "тканью́").
  if (const int vowel = _singularVowel(l, texts, stress); vowel >= 0) {
    const std::string instrumental = texts[0] + "\xFE";  // "ю"
    for (std::size_t i = 0; i < n; ++i) {
      const FormGrammar& k = _grammar[p.tag[i]];
      if (k.number != 1 || k.kase != 'i' || texts[i] != instrumental ||
          texts[i].find(kYo) != std::string::npos)
        continue;
      const int index = indexOfVowel(texts[i], vowel);
      if (index < 0 || index == stress[i]) continue;
      stress[i] = index;
      source[i] = StressSource::pattern;
    }
  }
}

void StressInference::_stressSharedSpellings(LexemeWork& w) const {
  auto& texts = w.texts;
  auto& suffixStarts = w.suffixStarts;
  auto& shared = w.shared;
  auto& evidence = w.evidence;
  auto& stress = w.stress;
  auto& source = w.source;
  auto& alt = w.alt;
  const auto n = w.n;
  const auto l = w.l;
  // Forms spelled as forms of another kind: each decided from the forms that govern it;
  // the lexicon's stress goes to a form of the spelling that nothing else decided.
  for (std::size_t i = 0; i < n; ++i) {
    if (!shared[i] || stress[i] >= 0) continue;
    const int r = _ruleStress(l, i, texts, stress, shared);
    const std::size_t yo = texts[i].rfind(kYo);
    if (r < 0 || (yo != std::string::npos && std::size_t(r) < yo) || _onEnding(w, i, r)) continue;
    bool known = false;
    for (const Evidence& e : evidence)
      known = known || (e.form == i && indexOf(texts[i], e.d, suffixStarts[i]) == r);
    stress[i] = r;
    source[i] = known ? StressSource::lexicon : StressSource::pattern;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (!shared[i] || stress[i] >= 0) continue;
    std::vector<int> direct;
    for (const Evidence& e : evidence)
      if (e.form == i) direct.push_back(indexOf(texts[i], e.d, suffixStarts[i]));
    // The stresses no form of the spelling has yet: one goes to this form; two, which
    // nothing tells apart, both.
    std::vector<int> untaken;
    for (int r : direct) {
      bool taken = r < 0;
      for (std::size_t g = 0; g < n; ++g)
        taken = taken || (texts[g] == texts[i] && (stress[g] == r || alt[g] == r));
      if (!taken) untaken.push_back(r);
    }
    if (untaken.empty() || _onEnding(w, i, untaken[0])) continue;
    stress[i] = untaken[0];
    source[i] = StressSource::lexicon;
    if (untaken.size() > 1) alt[i] = untaken[1];
  }
}

void StressInference::_stressFromDecidedSpellings(const Pass& pass, LexemeWork& w) const {
  auto& texts = w.texts;
  auto& suffixStarts = w.suffixStarts;
  auto& shared = w.shared;
  auto& evidence = w.evidence;
  auto& stemD = w.stemD;
  auto& single = w.single;
  auto& stress = w.stress;
  auto& source = w.source;
  const auto n = w.n;
  const auto stemVowels = w.stemVowels;
  const auto l = w.l;
  // The forms of shared spellings now decided are evidence for what is still open
  // ("сини́цы" alone known: сини́ца, сини́цу).
  {
    std::vector<Evidence> decided;
    for (std::size_t i = 0; i < n; ++i)
      if (shared[i] && stress[i] >= 0 && texts[i].find(kYo) == std::string::npos)
        decided.push_back({std::uint8_t(i), std::int8_t(dOf(texts[i], stress[i], suffixStarts[i])),
                           false, false});
    if (!decided.empty()) {
      for (const Evidence& e : evidence)
        if (!e.shared) decided.push_back(e);
      single = singleEvidence(decided, _settings.maxEvidencePairs);
      if (stemD < 0) {
        int d = -1, forms = 0;
        bool one = true;
        for (const auto& [f, dj] : single)
          if (dj >= 0) {
            one = one && (forms == 0 || dj == d);
            d = dj;
            ++forms;
          }
        if (forms > 0 && one && d < stemVowels) stemD = d;
      }
      for (std::size_t i = 0; i < n; ++i) {
        if (stress[i] >= 0 || shared[i]) continue;
        int support = 0, against = 0;
        const int code = _predict(pass, w, i, support, against);
        if (code == kStem && stemD >= 0)
          _place(w, i, stemD, StressSource::pattern);
        else if (code > 0)
          _place(w, i, -code, StressSource::pattern);
      }
      for (std::size_t i = 0; i < n; ++i) {
        if (!shared[i] || stress[i] >= 0) continue;
        const int r = _ruleStress(l, i, texts, stress, shared);
        const std::size_t yo = texts[i].rfind(kYo);
        if (r < 0 || (yo != std::string::npos && std::size_t(r) < yo) || _onEnding(w, i, r))
          continue;
        stress[i] = r;
        source[i] = StressSource::pattern;
      }
    }
  }
}

void StressInference::_keepSecondReading(LexemeWork& w) const {
  auto& texts = w.texts;
  auto& suffixStarts = w.suffixStarts;
  auto& homographIndex = w.homographIndex;
  auto& stress = w.stress;
  auto& alt = w.alt;
  const auto n = w.n;
  if (homographIndex >= 0 && stress[0] >= 0 && homographIndex != stress[0]) {
    const bool stem = dOf(texts[0], homographIndex, suffixStarts[0]) >= 0;
    const int vowel = vowelNumber(texts[0], homographIndex);
    for (std::size_t i = 0; i < n; ++i) {
      if (!(texts[i] == texts[0] || stem) || texts[i].find(kYo) != std::string::npos) continue;
      const int index = indexOfVowel(texts[i], vowel);
      if (index >= 0 && index != stress[i]) alt[i] = index;
    }
  }
}

void StressInference::_inferLexeme(const Pass& pass, std::size_t l,
                                   const std::vector<Evidence>& given, std::vector<int>& stress,
                                   std::vector<StressSource>& source, std::vector<int>& alt) const {
  const AzLexeme& lexeme = _az.lexemes()[l];
  const AzParadigm& p = _az.paradigms()[lexeme.paradigm];
  const std::size_t n = std::min<std::size_t>(_az.formCount(lexeme), 256);
  LexemeWork w(l, lexeme, p, n, given, stress, source, alt);
  auto& texts = w.texts;
  auto& suffixStarts = w.suffixStarts;
  auto& shared = w.shared;
  for (std::size_t i = 0; i < n; ++i) {
    texts[i] = _az.formText(lexeme, i);
    suffixStarts[i] = _az.formPrefix(lexeme, i).size() + lexeme.stem.size();
  }
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t g = 0; g < n && !shared[i]; ++g)
      shared[i] = g != i && texts[g] == texts[i] &&
                  _grammar[p.tag[g]].splitKey() != _grammar[p.tag[i]].splitKey();
  for (const Evidence& e : given)
    if (e.yo) shared[e.form] = false;  // "ё" decides whatever the spelling stands for

  _findTwoNouns(w, given);
  _findStemVowel(w);
  _findOwnStemVowel(w);
  w.single = singleEvidence(w.evidence, _settings.maxEvidencePairs);
  _stressAdjectiveOj(w);
  _keepNeuterSingularOnStem(w);
  _stressFromEvidence(pass, w);
  _followNominativeInInstrumental(w);
  _stressSharedSpellings(w);
  _stressFromDecidedSpellings(pass, w);
  _keepSecondReading(w);
}

void StressInference::_trainModel(Pass& pass, bool skipHeldOutLexemes,
                                  const std::vector<std::vector<int>>& stress) const {
  std::vector<std::uint64_t> raw;
  const auto& lexemes = _az.lexemes();
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    if (_evidence[l].empty() || (skipHeldOutLexemes && _heldOutLexeme(l))) continue;
    const AzLexeme& lexeme = lexemes[l];
    const std::size_t depth =
        std::min<std::size_t>(std::size_t(_settings.modelEnding), lexeme.stem.size());
    std::vector<std::uint64_t> nodes;
    for (std::size_t k = 0; k <= depth; ++k)
      nodes.push_back(modelNode(lexeme.paradigm, lexeme.stem, k));
    for (std::size_t i = 0; i < stress[l].size(); ++i) {
      if (stress[l][i] < 0) continue;
      const std::string text = _az.formText(lexeme, i);
      const int d = dOf(text, stress[l][i], _az.formPrefix(lexeme, i).size() + lexeme.stem.size());
      if (d < -16 || d > 15) continue;
      for (std::uint64_t node : nodes) raw.push_back((node << 8 | i) << 5 | std::uint64_t(d + 16));
    }
  }
  pass.model.build(raw);
}

std::string StressInference::_family(const std::string& text) const {
  const std::size_t k = std::size_t(_settings.familyLetters);
  return text.size() <= k ? text : text.substr(text.size() - k);
}

void StressInference::_predictLexeme(const Pass& pass, std::size_t l, std::vector<int>& stress,
                                     std::vector<StressSource>& source, bool judge,
                                     bool judgedFamiliesOnly) const {
  const AzLexeme& lexeme = _az.lexemes()[l];
  const std::size_t n = std::min<std::size_t>(_az.formCount(lexeme), 256);
  const int stemVowels = vowelsIn(lexeme.stem);
  const std::size_t depth =
      std::min<std::size_t>(std::size_t(_settings.modelEnding), lexeme.stem.size());
  std::vector<std::uint64_t> nodes;
  for (std::size_t k = 0; k <= depth; ++k)
    nodes.push_back(modelNode(lexeme.paradigm, lexeme.stem, k));
  for (std::size_t i = 0; i < n; ++i) {
    if (stress[i] >= 0) continue;
    // The longest stem ending with enough support decides, or nothing does.
    for (std::size_t k = nodes.size(); k-- > std::size_t(_settings.modelMinEnding);) {
      int top;
      std::uint32_t topCount;
      const std::uint32_t total = pass.model.lookup(nodes[k] << 8 | i, 5, top, topCount);
      if (total < std::uint32_t(_settings.modelSupport)) continue;
      if (topCount >= _settings.modelShare * total) {
        const int d = top - 16;
        const std::string text = _az.formText(lexeme, i);
        if (judge) {
          // A family measured wrong is never used; one not measured only where its
          // class measured right.
          const auto it = _familyUsed.find(_family(text));
          if (it == _familyUsed.end() ? judgedFamiliesOnly : !it->second) break;
        }
        if (d < stemVowels) {
          const int index = indexOf(text, d, _az.formPrefix(lexeme, i).size() + lexeme.stem.size());
          const std::size_t yo = text.rfind(kYo);
          if (index >= 0 && (yo == std::string::npos || std::size_t(index) >= yo)) {
            stress[i] = index;
            source[i] = StressSource::model;
          }
        }
      }
      break;
    }
  }
}

int StressInference::_classOf(std::size_t l) const {
  const int c = _classOfTag[_az.paradigms()[_az.lexemes()[l].paradigm].tag[0]];
  return c >= 0 && c < 11 ? c : 10;
}

void StressInference::_measureHeldOut() {
  const auto& lexemes = _az.lexemes();
  auto truthOf = [&](std::size_t l, std::size_t f, std::vector<int>& truth) {
    const std::string text = _az.formText(lexemes[l], f);
    bool fromYo;
    const std::vector<int> known = _recordsOf(l, f, text);
    truth = evidenceOf(text, known.empty() ? nullptr : &known, fromYo);
    return !fromYo && !truth.empty();  // measured on the lexicon's words only
  };
  // Held-out measurement: one spelling in ten is hidden from the evidence, and one
  // lexeme in ten from the counts and the stem-ending model.
  _collectEvidence(true);
  Pass pass;
  _countPatterns(pass, true);
  std::vector<std::vector<int>> stress(lexemes.size());
  std::vector<std::vector<StressSource>> source(lexemes.size());
  std::vector<int> truth, alt;
  std::vector<std::string> texts;
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    const std::size_t n = std::min<std::size_t>(_az.formCount(lexemes[l]), 256);
    stress[l].assign(n, -1);
    source[l].assign(n, StressSource::none);
    if (_heldOutLexeme(l) || _evidence[l].empty()) continue;
    alt.assign(n, -1);
    _inferLexeme(pass, l, _evidence[l], stress[l], source[l], alt);
    texts.resize(n);
    for (std::size_t f = 0; f < n; ++f) texts[f] = _az.formText(lexemes[l], f);
    const AzParadigm& p = _az.paradigms()[lexemes[l].paradigm];
    for (std::size_t f = 0; f < n; ++f) {
      const std::string& text = texts[f];
      if (!_heldOutWord(text) || !truthOf(l, f, truth)) continue;
      // A spelling of forms of different kinds, counted once: right when one of them
      // has the lexicon's stress.
      bool first = true, shared = false;
      for (std::size_t g = 0; g < n; ++g) {
        if (g == f || texts[g] != text) continue;
        first = first && g > f;
        shared = shared || _grammar[p.tag[g]].splitKey() != _grammar[p.tag[f]].splitKey();
      }
      if (shared) {
        if (!first) continue;
        ++_counts.sharedHeldOut;
        bool any = false, right = false;
        for (std::size_t g = 0; g < n; ++g)
          if (texts[g] == text && stress[l][g] >= 0) {
            any = true;
            right = right || std::count(truth.begin(), truth.end(), stress[l][g]) > 0;
          }
        _counts.sharedPredicted += any;
        _counts.sharedRight += right;
        continue;
      }
      ++_counts.patternHeldOut;
      if (stress[l][f] < 0) continue;
      ++_counts.patternPredicted;
      _counts.patternRight += std::count(truth.begin(), truth.end(), stress[l][f]) > 0;
    }
  }
  _trainModel(pass, true, stress);
  _collectEvidence(false);
  std::unordered_map<std::string, std::pair<std::size_t, std::size_t>> families;
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    if (!_heldOutLexeme(l) || _evidence[l].empty()) continue;
    std::vector<int> predicted(stress[l].size(), -1);
    std::vector<StressSource> from(stress[l].size(), StressSource::none);
    _predictLexeme(pass, l, predicted, from, false, false);
    const int c = _classOf(l);
    const AzParadigm& p = _az.paradigms()[lexemes[l].paradigm];
    texts.resize(predicted.size());
    for (std::size_t f = 0; f < predicted.size(); ++f) texts[f] = _az.formText(lexemes[l], f);
    for (std::size_t f = 0; f < predicted.size(); ++f) {
      if (predicted[f] < 0 || !truthOf(l, f, truth)) continue;
      // The lexicon's one stress of a spelling shared by forms of different kinds is
      // no truth for each of them.
      bool shared = false;
      for (std::size_t g = 0; g < predicted.size() && !shared; ++g)
        shared = g != f && texts[g] == texts[f] &&
                 _grammar[p.tag[g]].splitKey() != _grammar[p.tag[f]].splitKey();
      if (shared) continue;
      const bool right = std::count(truth.begin(), truth.end(), predicted[f]) > 0;
      ++_counts.modelPredicted[std::size_t(c)];
      _counts.modelRight[std::size_t(c)] += right;
      auto& family = families[_family(_az.formText(lexemes[l], f))];
      ++family.first;
      family.second += right;
    }
  }
  // A family of endings measured on enough forms is judged on its own: a class
  // average hides the families where the model errs ("-ико́й").
  _familyUsed.clear();
  for (const auto& [family, counts] : families) {
    if (counts.first < std::size_t(_settings.familyMinForms)) continue;
    const bool used = double(counts.second) >= _settings.requiredAccuracy * double(counts.first);
    _familyUsed[family] = used;
    ++_counts.familiesMeasured;
    _counts.familiesUsed += used;
  }
  for (std::size_t c = 0; c < 11; ++c)
    _counts.modelEnabled[c] = _counts.modelPredicted[c] >= std::size_t(_settings.minHeldOutForms) &&
                              double(_counts.modelRight[c]) >=
                                  _settings.requiredAccuracy * double(_counts.modelPredicted[c]);
}

void StressInference::_inferFromEvidence(Pass& pass) {
  const auto& lexemes = _az.lexemes();
  // The real pass, on all the evidence.
  _countPatterns(pass, false);
  // Which lexicon stresses fit the pattern of some lexeme of their spelling: one that
  // fits none is no reason to refuse it anywhere.
  _fitting.clear();
  _probing = true;
  {
    std::vector<int> stress, alt;
    std::vector<StressSource> source;
    for (std::size_t l = 0; l < lexemes.size(); ++l) {
      if (_evidence[l].empty()) continue;
      const std::size_t n = std::min<std::size_t>(_az.formCount(lexemes[l]), 256);
      stress.assign(n, -1);
      alt.assign(n, -1);
      source.assign(n, StressSource::none);
      _inferLexeme(pass, l, _evidence[l], stress, source, alt);
    }
  }
  _probing = false;
  _stress.assign(lexemes.size(), {});
  _source.assign(lexemes.size(), {});
  _alt.assign(lexemes.size(), {});
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    const std::size_t n = std::min<std::size_t>(_az.formCount(lexemes[l]), 256);
    _stress[l].assign(n, -1);
    _source[l].assign(n, StressSource::none);
    _alt[l].assign(n, -1);
    if (_evidence[l].empty()) continue;
    ++_counts.lexemesWithEvidence;
    _inferLexeme(pass, l, _evidence[l], _stress[l], _source[l], _alt[l]);
  }
}

void StressInference::_fillFromModel(Pass& pass) {
  const auto& lexemes = _az.lexemes();
  _trainModel(pass, false, _stress);
  // The stem-ending model fills what the evidence left open, in the classes where it
  // measured right.
  // A lexeme whose dictionary form the model cannot stress keeps none of its guesses
  // of a stressed ending: they rest on forms known from a few lexemes of the paradigm
  // ("апофиго́й" beside an unstressed "апофига"), where a stem stress holds through.
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    _predictLexeme(pass, l, _stress[l], _source[l], true,
                   !_counts.modelEnabled[std::size_t(_classOf(l))]);
    if (!_stress[l].empty() && _stress[l][0] < 0)
      for (std::size_t f = 0; f < _stress[l].size(); ++f)
        if (_source[l][f] == StressSource::model &&
            dOf(_az.formText(lexemes[l], f), _stress[l][f],
                _az.formPrefix(lexemes[l], f).size() + lexemes[l].stem.size()) < 0) {
          _stress[l][f] = -1;
          _source[l][f] = StressSource::none;
        }
  }
}

void StressInference::_applyRules() {
  std::vector<bool> withEvidence(_evidence.size());
  for (std::size_t l = 0; l < _evidence.size(); ++l) withEvidence[l] = !_evidence[l].empty();
  StressRuleContext context{
      _az,          _lexicon, _grammar, _classOfTag, _lexemesOfSpelling, _lemmaOfSpelling,
      withEvidence, _stress,  _source,  _alt};
  const std::size_t lexemes = _az.lexemes().size();
  for (const auto& rule : stressRules()) {
    _counts.rules.push_back({rule->name()});
    if (rule->looksFirst())
      for (std::size_t l = 0; l < lexemes; ++l) rule->look(LexemeForms(context, l));
    context.count = &_counts.rules.back();
    for (std::size_t l = 0; l < lexemes; ++l) {
      LexemeForms forms(context, l);
      rule->apply(forms);
    }
    context.count = nullptr;
  }
}

void StressInference::_countResults() {
  const auto& lexemes = _az.lexemes();
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    std::size_t stressed = 0;
    for (std::size_t f = 0; f < _stress[l].size(); ++f) {
      _counts.alternatives += _alt[l][f] >= 0;
      ++_counts.forms;
      ++_counts.bySource[std::size_t(_source[l][f])];
      stressed += _stress[l][f] >= 0;
    }
    if (stressed == _stress[l].size() && stressed > 0)
      ++_counts.fullyStressed;
    else if (stressed > 0)
      ++_counts.partlyStressed;
  }
}

void StressInference::run() {
  _counts = StressCounts();
  _collectSpellingClasses();
  _measureHeldOut();
  Pass pass;
  _inferFromEvidence(pass);
  _fillFromModel(pass);
  _applyRules();
  _countResults();
  _evidence.clear();
  _evidence.shrink_to_fit();
}

}  // namespace DataTools
