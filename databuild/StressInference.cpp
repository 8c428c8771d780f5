#include "databuild/StressInference.h"

#include <algorithm>
#include <stdexcept>

#include "databuild/AzDictionary.h"
#include "databuild/Cp1251Letters.h"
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

int vowelsIn(std::string_view s) {
  int n = 0;
  for (char c : s) n += isLowerVowel(c);
  return n;
}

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
  _kind.resize(az.tags().size());
  for (std::size_t t = 0; t < az.tags().size(); ++t) {
    const std::string_view tag = az.tags()[t];
    const std::size_t blank = tag.find(' ');
    const std::string_view lexeme = tag.substr(0, blank);
    const std::string_view form = blank == std::string_view::npos ? "" : tag.substr(blank + 1);
    auto has = [](std::string_view list, std::string_view g) {
      for (std::size_t from = 0; from <= list.size();) {
        std::size_t comma = list.find(',', from);
        if (comma == std::string_view::npos) comma = list.size();
        if (list.substr(from, comma - from) == g) return true;
        from = comma + 1;
      }
      return false;
    };
    Kind& k = _kind[t];
    if (lexeme.substr(0, 4) == "NOUN")
      k.pos = 'N';
    else if (lexeme.substr(0, 4) == "VERB")
      k.pos = 'V';
    k.number = has(form, "sing") ? 1 : has(form, "plur") ? 2 : 0;
    const std::pair<const char*, char> cases[] = {{"nomn", 'n'}, {"gent", 'g'}, {"gen2", 'g'},
                                                  {"datv", 'd'}, {"accs", 'a'}, {"ablt", 'i'},
                                                  {"loct", 'l'}, {"loc2", 'L'}};
    for (const auto& [name, c] : cases)
      if (has(form, name)) k.kase = c;
    for (const auto& [name, c] :
         {std::pair<const char*, char>{"masc", 'm'}, {"femn", 'f'}, {"neut", 'n'}})
      if (has(lexeme, name) || has(form, name)) k.gender = c;
    if (has(lexeme, "Ms-f")) k.gender = 0;
    k.imperative = has(form, "impr");
    k.inclusive = has(form, "incl");
    // Full adjectives (superlatives apart) and participles by tense and voice.
    if (lexeme.substr(0, 4) == "ADJF" || lexeme.substr(0, 4) == "PRTF")
      k.declension = 1 + (lexeme.substr(0, 4) == "PRTF") * 2 + has(lexeme, "Supr") * 8 +
                     (has(form, "past") || has(lexeme, "past")) * 16 +
                     (has(form, "pssv") || has(lexeme, "pssv")) * 32 +
                     (has(form, "futr") || has(lexeme, "futr")) * 64;
    k.person = has(form, "1per") ? 1 : has(form, "2per") ? 2 : has(form, "3per") ? 3 : 0;
  }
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
  const int after = vowelsIn(std::string_view(text).substr(std::size_t(index) + 1));
  return after - vowelsIn(std::string_view(text).substr(suffixStart));
}

int indexOf(const std::string& text, int d, std::size_t suffixStart) {
  const int after = d + vowelsIn(std::string_view(text).substr(suffixStart));
  if (after < 0) return -1;
  int seen = 0;
  for (std::size_t i = text.size(); i-- > 0;)
    if (isLowerVowel(text[i]) && seen++ == after) return int(i);
  return -1;
}

}  // namespace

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
      const bool verb = _az.tags()[p.tag[0]].compare(0, 4, "INFN") == 0;
      for (std::size_t f = 0; f < n; ++f) {
        const std::string& tag = _az.tags()[p.tag[f]];
        if (!verb || tag.compare(0, 4, "VERB") == 0 || tag.compare(0, 4, "INFN") == 0 ||
            tag.compare(0, 4, "GRND") == 0)
          sorted.push_back(texts[f]);
      }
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
      const std::vector<int>* known =
          hideHeldOut && _heldOutWord(text) ? nullptr : _lexicon.find(text);
      // A spelling that stands for forms of different kinds in the lexeme ("глаза":
      // genitive singular, nominative plural) is evidence for one of them, not for each.
      bool shared = false, firstOfSpelling = true;
      for (std::size_t g = 0; g < n; ++g) {
        if (g == f || texts[g] != text) continue;
        firstOfSpelling = firstOfSpelling && g > f;
        shared = shared || _kind[p.tag[g]].splitKey() != _kind[p.tag[f]].splitKey();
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
      for (int s : evidenceOf(text, known, fromYo)) {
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

namespace {

int vowelNumber(const std::string& text, int index) {
  return vowelsIn(std::string_view(text).substr(0, std::size_t(index)));
}

int indexOfVowel(const std::string& text, int number) {
  int seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (isLowerVowel(text[i]) && seen++ == number) return int(i);
  return -1;
}

}  // namespace

int StressInference::_ruleStress(std::size_t l, std::size_t i,
                                 const std::vector<std::string>& texts,
                                 const std::vector<int>& stress,
                                 const std::vector<bool>& shared) const {
  const AzLexeme& lexeme = _az.lexemes()[l];
  const AzParadigm& p = _az.paradigms()[lexeme.paradigm];
  const Kind& k = _kind[p.tag[i]];
  const std::string& text = texts[i];
  // The stress of the first decided form matching `want`, moved to form i as the same
  // vowel counted from the word's start (the forms share prefix and stem).
  auto copyFrom = [&](auto want) {
    for (std::size_t j = 0; j < stress.size(); ++j) {
      if (j == i || stress[j] < 0 || shared[j] || texts[j] == text) continue;
      if (!want(_kind[p.tag[j]], j)) continue;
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
  if (k.pos == 'N') {
    if (k.kase == 'L')  // the second locative is stressed on its ending: "в лесу́"
      return lastVowel;
    if (k.number == 1) {  // the oblique singular cases share their stress
      int r = copyFrom([](const Kind& o, std::size_t) {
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
        r = copyFrom([](const Kind& o, std::size_t) { return o.number == 1 && o.kase == 'i'; });
      if (r < 0)
        r = copyFrom([&](const Kind& o, std::size_t j) {
          const std::size_t start = _az.formPrefix(lexeme, j).size() + lexeme.stem.size();
          return o.number == 1 && o.kase == 'n' && !texts[j].empty() &&
                 isLowerVowel(texts[j].back()) &&
                 vowelsIn(std::string_view(texts[j]).substr(start)) > 0;
        });
      return r;
    }
    if (k.number != 2) return -1;
    auto plural = [&](const Kind& o, std::size_t) {
      return o.number == 2 && (o.kase == 'd' || o.kase == 'i' || o.kase == 'l');
    };
    if (k.kase != 'n' && k.kase != 'a') return copyFrom(plural);
    // A masculine noun declined as a feminine one ("ба́тя", "мужчи́на", "Пе́тя") forms its
    // plural as they do: "ба́ти", not "бати́".
    const std::string& head = texts[0];
    const bool declinedAsFeminine = k.gender == 'm' && !head.empty() &&
                                    _kind[p.tag[0]].number == 1 &&
                                    (head.back() == kLowerA || head.back() == kLowerYa);
    // Only a plural spelled as the genitive singular moves to its ending ("глаза́"); one
    // spelled as the locative ("сценарии") keeps the stress of the other plural cases, or
    // of the singular's stem, as every noun in "-ий" does.
    bool asGenitive = false;
    for (std::size_t g = 0; g < texts.size() && !asGenitive; ++g)
      asGenitive = texts[g] == text && _kind[p.tag[g]].number == 1 && _kind[p.tag[g]].kase == 'g';
    switch (declinedAsFeminine ? 'f' : k.gender) {
      case 'm': {  // "глаза́", "города́": a masculine plural spelled as the genitive singular
        if (asGenitive) return lastVowel;
        int r = copyFrom(plural);
        if (r < 0)
          r = copyFrom(
              [&](const Kind& o, std::size_t j) { return o.number == 1 && stemStressed(j); });
        return r;
      }
      case 'n':  // "слова́", "о́кна": as the other plural cases
        return copyFrom(plural);
      case 'f': {  // "ру́ки", "сте́ны", "бе́лки": on the stem, where the singular accusative
                   // or the plural has it
        int r = copyFrom([&](const Kind& o, std::size_t j) {
          return o.number == 1 && o.kase == 'a' && stemStressed(j);
        });
        if (r < 0)
          r = copyFrom(
              [&](const Kind& o, std::size_t j) { return plural(o, j) && stemStressed(j); });
        if (r < 0 && vowelsIn(lexeme.stem) == 1 && _az.formPrefix(lexeme, i).empty())
          r = indexOf(text, 0, suffixStart);
        if (r < 0)
          r = copyFrom([&](const Kind& o, std::size_t j) {
            return o.number == 1 && o.kase != 'i' && stemStressed(j);
          });
        return r;
      }
      default:
        return -1;
    }
  }
  if (k.pos == 'V') {
    // The present's or future's plural persons share their stress ("хоти́м", "хоти́те",
    // "хотя́т" beside "хо́чешь"; "дади́м" beside "дам"), and the inclusive imperative is
    // spelled as the first person plural.
    auto indicativePlural = [&](const Kind& o, std::size_t) {
      return !o.imperative && o.person != 0 && o.number == 2;
    };
    if (k.inclusive) return copyFrom(indicativePlural);
    if (k.imperative)  // "люби́те" as "люби́"
      return copyFrom([&](const Kind& o, std::size_t) { return o.imperative && o.number == 1; });
    if (k.number == 2 && k.person != 0) {
      const int r = copyFrom(indicativePlural);
      if (r >= 0) return r;
    }
    return copyFrom([&](const Kind& o, std::size_t) {  // "лю́бите" as "лю́бишь"
      return !o.imperative && o.person == k.person && o.number == 1;
    });
  }
  return -1;
}

int StressInference::_singularVowel(std::size_t l, const std::vector<std::string>& texts,
                                    const std::vector<int>& stress) const {
  const AzLexeme& lexeme = _az.lexemes()[l];
  const AzParadigm& p = _az.paradigms()[lexeme.paradigm];
  const Kind& first = _kind[p.tag[0]];
  const std::size_t suffixStart = _az.formPrefix(lexeme, 0).size() + lexeme.stem.size();
  auto contested = [&](const std::string& text) {
    const auto it = _lexemesOfSpelling.find(text);
    return it != _lexemesOfSpelling.end() && it->second > 1;
  };
  if (first.pos != 'N' || first.gender != 'f' || first.number != 1 || first.kase != 'n' ||
      vowelsIn(std::string_view(texts[0]).substr(suffixStart)) != 0 || contested(texts[0]))
    return -1;
  int vowel = -1;
  if (stress[0] >= 0)
    vowel = vowelNumber(texts[0], stress[0]);
  else if (vowelsIn(lexeme.stem) == 1 && _az.formPrefix(lexeme, 0).empty())
    vowel = 0;
  // The genitive's own record, on the stem, says otherwise: one of the two is the lexicon's
  // error ("хо́лодность" beside "холо́дности"), and nothing here tells which.
  for (std::size_t g = 1; g < texts.size() && vowel >= 0; ++g) {
    const Kind& k = _kind[p.tag[g]];
    if (k.number != 1 || k.kase != 'g' || contested(texts[g])) continue;
    const std::vector<int>* known = _lexicon.find(texts[g]);
    const std::size_t start = _az.formPrefix(lexeme, g).size() + lexeme.stem.size();
    if (known && known->size() == 1 && (*known)[0] >= 0 && std::size_t((*known)[0]) < start &&
        vowelNumber(texts[g], (*known)[0]) != vowel)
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
  const std::string& tag = _az.tags()[w.p.tag[f]];
  return tag.compare(0, 4, "VERB") == 0 || tag.compare(0, 4, "INFN") == 0 ||
         tag.compare(0, 4, "GRND") == 0;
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
    if (uncontestedOnly && _kind[p.tag[std::size_t(j)]].imperative && _kind[p.tag[i]].pos == 'V' &&
        !_kind[p.tag[i]].imperative)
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
  const Kind& first = _kind[w.p.tag[0]];
  // Two nouns of one paradigm and stem ("за́мок", "замо́к"; "му́ка", "мука́"): the lexicon
  // stresses the dictionary form against every other spelling of the lexeme, which agree
  // among themselves. The dictionary form takes their reading, and the lexicon's is kept
  // as a second one (through the whole lexeme when it is a stem stress).
  if (first.pos == 'N' && first.number == 1 && first.kase == 'n' && n > 1) {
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
      if (_kind[p.tag[e.form]].number == 1) {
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
      homographIndex = indexOf(texts[0], d0, suffixStarts[0]);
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
    const std::string& tag = _az.tags()[p.tag[i]];
    const bool adjective = tag.compare(0, 4, "ADJF") == 0;
    const bool noun = tag.compare(0, 4, "NOUN") == 0 && i == 0 && n > 1 && texts[1].size() > 3 &&
                      texts[1].compare(texts[1].size() - 3, 3, "\xEE\xE3\xEE") == 0;  // "-ого"
    if ((!adjective && !noun) || tag.find("sing,nomn") == std::string::npos ||
        (adjective && tag.find("masc") == std::string::npos) || texts[i].size() < 3 ||
        texts[i].compare(texts[i].size() - 2, 2, "\xEE\xE9") != 0)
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
        const std::string& t = _az.tags()[p.tag[g]];
        if (t.compare(0, 4, "ADJS") == 0 && t.find("femn") != std::string::npos &&
            !texts[g].empty() && isLowerVowel(texts[g].back()) &&
            texts[g].find(kYo) == std::string::npos)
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
  const Kind& first = _kind[w.p.tag[0]];
  // A neuter noun's "-е" after a consonant is never stressed (a stressed ending is written
  // "ё" or "о": "бельё", "деревцо́"), and a neuter unstressed in the nominative keeps its
  // singular on the stem: "го́ре", "по́ле" whatever a record of "гора́" or "пола́" says.
  if (first.pos == 'N' && first.gender == 'n' && first.number == 1 && first.kase == 'n' &&
      texts[0].size() >= 3 && texts[0].back() == kYe &&
      isLowerConsonant(texts[0][texts[0].size() - 2]) &&
      std::any_of(texts.begin(), texts.end(),
                  [&](const std::string& t) { return t != texts[0]; })) {
    for (std::size_t i = 0; i < n; ++i) {
      if (_kind[p.tag[i]].number != 1) continue;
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
      const std::string& tag = _az.tags()[p.tag[i]];
      const bool ownMobile = !_contestedSpelling(texts[i]) &&
                             (tag.compare(0, 4, "COMP") == 0 ||
                              (tag.compare(0, 4, "ADJS") == 0 &&
                               (_kind[p.tag[i]].gender == 'f' || _kind[p.tag[i]].number == 2)));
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
      const Kind& k = _kind[p.tag[i]];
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
                  _kind[p.tag[g]].splitKey() != _kind[p.tag[i]].splitKey();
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

void StressInference::_retractFullVowelPlurals() {
  const auto& lexemes = _az.lexemes();
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    const AzLexeme& lexeme = lexemes[l];
    const AzParadigm& p = _az.paradigms()[lexeme.paradigm];
    const std::string& stem = lexeme.stem;
    const std::size_t m = stem.size();
    const Kind& first = _kind[p.tag[0]];
    if (first.pos != 'N' || first.gender != 'f' || first.number != 1 || first.kase != 'n' ||
        m < 4 || stem[m - 4] != stem[m - 2] || (stem[m - 4] != kLowerO && stem[m - 4] != kYe) ||
        (stem[m - 3] != '\xEB' && stem[m - 3] != '\xF0') ||  // л, р
        !isLowerConsonant(stem[m - 1]))
      continue;
    const std::size_t n = _stress[l].size();
    std::vector<std::string> texts(n);
    for (std::size_t f = 0; f < n; ++f) texts[f] = _az.formText(lexeme, f);
    // Stressed on the word's last vowel, in its ending.
    auto onEnding = [&](std::size_t f) {
      const std::size_t start = _az.formPrefix(lexeme, f).size() + m;
      return _stress[l][f] >= 0 && std::size_t(_stress[l][f]) >= start &&
             vowelNumber(texts[f], _stress[l][f]) == vowelsIn(texts[f]) - 1;
    };
    bool plural = false;
    for (std::size_t f = 0; f < n && !plural; ++f) {
      const Kind& k = _kind[p.tag[f]];
      plural = k.number == 2 && (k.kase == 'd' || k.kase == 'i' || k.kase == 'l') && onEnding(f);
    }
    if (!plural || !onEnding(0) || !_az.formPrefix(lexeme, 0).empty()) continue;
    for (std::size_t f = 0; f < n; ++f) {
      const Kind& k = _kind[p.tag[f]];
      if (k.number != 2 || (k.kase != 'n' && k.kase != 'a') ||
          texts[f].find(kYo) != std::string::npos)
        continue;
      bool asGenitive = false;
      for (std::size_t g = 0; g < n && !asGenitive; ++g)
        asGenitive =
            texts[g] == texts[f] && _kind[p.tag[g]].number == 1 && _kind[p.tag[g]].kase == 'g';
      if (!asGenitive) continue;
      _stress[l][f] = indexOfVowel(texts[f], 0);
      _source[l][f] = StressSource::pattern;
    }
  }
}

void StressInference::_followNonReflexive() {
  const auto& lexemes = _az.lexemes();
  const std::string sya = "\xF1\xFF", s = "\xF1\xFC";  // "ся", "сь"
  auto formPart = [&](std::size_t tag) {
    const std::string& t = _az.tags()[tag];
    const std::size_t blank = t.find(' ');
    return blank == std::string::npos ? std::string() : t.substr(blank + 1);
  };
  auto kindOf = [&](std::size_t tag) { return std::string_view(_az.tags()[tag]).substr(0, 4); };
  std::unordered_map<std::string, std::vector<std::size_t>> verbsOf;  // infinitive -> lexemes
  for (std::size_t l = 0; l < lexemes.size(); ++l)
    if (kindOf(_az.paradigms()[lexemes[l].paradigm].tag[0]) == "INFN")
      verbsOf[_az.formText(lexemes[l], 0)].push_back(l);
  // Only the twin's records: its patterns may be wrong where the reflexive's are right.
  auto firm = [](StressSource s) { return s == StressSource::lexicon || s == StressSource::yo; };
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    const AzParadigm& p = _az.paradigms()[lexemes[l].paradigm];
    if (kindOf(p.tag[0]) != "INFN") continue;
    const std::string head = _az.formText(lexemes[l], 0);
    if (!head.ends_with(sya) && !head.ends_with(s)) continue;
    const auto bases = verbsOf.find(head.substr(0, head.size() - 2));
    if (bases == verbsOf.end()) continue;
    // The base's forms by spelling and grammemes; a disagreement among homonymous bases
    // decides nothing.
    std::unordered_map<std::string, int> stressOf;
    for (std::size_t b : bases->second) {
      const AzParadigm& bp = _az.paradigms()[lexemes[b].paradigm];
      for (std::size_t g = 0; g < _stress[b].size(); ++g) {
        if (_stress[b][g] < 0 || !firm(_source[b][g])) continue;
        const std::string text = _az.formText(lexemes[b], g);
        const auto shared = _lexemesOfSpelling.find(text);
        if (shared != _lexemesOfSpelling.end() && shared->second > 1) continue;
        const auto [it, added] = stressOf.emplace(text + '\t' + formPart(bp.tag[g]), _stress[b][g]);
        if (!added && it->second != _stress[b][g]) it->second = -1;
      }
    }
    for (std::size_t f = 0; f < _stress[l].size(); ++f) {
      // The past may move its stress onto the particle ("начался́" beside "на́чал").
      const std::string_view kind = kindOf(p.tag[f]);
      const Kind& k = _kind[p.tag[f]];
      const bool wanted =
          kind == "INFN" || kind == "PRTF" || (kind == "VERB" && (k.person != 0 || k.imperative));
      if (!wanted || _source[l][f] == StressSource::lexicon || _source[l][f] == StressSource::yo)
        continue;
      const std::string text = _az.formText(lexemes[l], f);
      std::size_t cut = text.size();
      if (text.ends_with(sya) || text.ends_with(s))
        cut -= 2;
      else
        continue;
      const auto it = stressOf.find(text.substr(0, cut) + '\t' + formPart(p.tag[f]));
      if (it == stressOf.end() || it->second < 0) continue;
      _stress[l][f] = it->second;
      _source[l][f] = StressSource::pattern;
    }
  }
}

void StressInference::_followPastFamily() {
  const auto& lexemes = _az.lexemes();
  // The prefixes that leave a verb's past as its root's ("про-жила́", "при-шла́"); "вы"
  // takes the stress itself and is not one of them.
  static const std::vector<std::string> prefixes = [] {
    std::vector<std::string> v;
    for (const char* x :
         {"в"_w,   "вз"_w,   "во"_w,  "воз"_w, "вос"_w,  "вс"_w,  "до"_w,   "за"_w,  "из"_w,
          "изо"_w, "ис"_w,   "на"_w,  "над"_w, "недо"_w, "о"_w,   "об"_w,   "обо"_w, "от"_w,
          "ото"_w, "пере"_w, "по"_w,  "под"_w, "подо"_w, "пре"_w, "пред"_w, "при"_w, "про"_w,
          "раз"_w, "разо"_w, "рас"_w, "с"_w,   "со"_w,   "у"_w})
      v.emplace_back(x);
    return v;
  }();
  auto pastForm = [&](std::size_t tag) {
    const std::string& t = _az.tags()[tag];
    return t.compare(0, 4, "VERB") == 0 && t.find("past") != std::string::npos &&
           t.find("masc") == std::string::npos;
  };
  auto formPart = [&](std::size_t tag) {
    const std::string& t = _az.tags()[tag];
    const std::size_t blank = t.find(' ');
    return blank == std::string::npos ? std::string() : t.substr(blank + 1);
  };
  // Each way a past form is a prefix and a root: the root with the form's grammemes and
  // the infinitive's root under the same prefix ("при-шла", "при-йти" as "у-шла", "у-йти";
  // "подо-брела" is no form of "брести").
  auto roots = [&](const std::string& text, const std::string& grammemes,
                   const std::string& infinitive, auto&& visit) {
    visit(text + '\t' + grammemes + '\t' + infinitive, std::size_t(0));
    for (const std::string& x : prefixes)
      if (text.size() > x.size() && text.starts_with(x) && infinitive.starts_with(x) &&
          vowelsIn(std::string_view(text).substr(x.size())) > 0)
        visit(text.substr(x.size()) + '\t' + grammemes + '\t' + infinitive.substr(x.size()),
              x.size());
  };
  // Votes of the lexicon's verb records: the stressed vowel counted from the word's end.
  std::unordered_map<std::string, std::array<std::uint32_t, 4>> votes;
  auto infinitiveOf = [&](std::size_t l) {
    const AzParadigm& p = _az.paradigms()[lexemes[l].paradigm];
    return _az.tags()[p.tag[0]].compare(0, 4, "INFN") == 0 ? _az.formText(lexemes[l], 0)
                                                           : std::string();
  };
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    const AzParadigm& p = _az.paradigms()[lexemes[l].paradigm];
    const std::string infinitive = infinitiveOf(l);
    for (std::size_t f = 0; f < _stress[l].size(); ++f) {
      if (infinitive.empty() || !pastForm(p.tag[f])) continue;
      const std::string text = _az.formText(lexemes[l], f);
      const std::vector<int>* known = _lexicon.find(text);
      if (!known || known->size() != 1 || !_lexicon.hasClass(text, kVerbClass)) continue;
      const int fromEnd = vowelsIn(std::string_view(text).substr(std::size_t((*known)[0]) + 1));
      if (fromEnd > 3) continue;
      roots(text, formPart(p.tag[f]), infinitive, [&](const std::string& key, std::size_t prefix) {
        if (std::size_t((*known)[0]) >= prefix) ++votes[key][std::size_t(fromEnd)];
      });
    }
  }
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    const AzParadigm& p = _az.paradigms()[lexemes[l].paradigm];
    const std::string infinitive = infinitiveOf(l);
    for (std::size_t f = 0; f < _stress[l].size(); ++f) {
      if (infinitive.empty() || !pastForm(p.tag[f]) || _source[l][f] == StressSource::yo) continue;
      const std::string text = _az.formText(lexemes[l], f);
      // A verb's own record stays; one of another part of speech ("при́шла" of "при́шлый",
      // the noun "жи́ла") is no evidence for the verb.
      if (_source[l][f] == StressSource::lexicon && _lexicon.hasClass(text, kVerbClass)) continue;
      if (text.find(kYo) != std::string::npos) continue;
      // The shortest root with enough votes decides, where they nearly all agree.
      int decided = -1;
      std::size_t shortest = std::string::npos;
      roots(text, formPart(p.tag[f]), infinitive, [&](const std::string& key, std::size_t) {
        const auto it = votes.find(key);
        if (it == votes.end() || key.size() >= shortest) return;
        std::uint32_t total = 0, top = 0;
        int best = -1;
        for (int k = 0; k < 4; ++k) {
          total += it->second[std::size_t(k)];
          if (it->second[std::size_t(k)] > top) {
            top = it->second[std::size_t(k)];
            best = k;
          }
        }
        if (total < 3) return;
        shortest = key.size();
        decided = 5 * top >= 4 * total ? best : -1;
      });
      // Only the move onto the ending is taken ("жила́", "пришла́"): the stem's vowel of a
      // root varies with the aspect of its prefixed verbs ("подбега́ло", "побе́гало").
      if (decided != 0) continue;
      const int index = indexOfVowel(text, vowelsIn(text) - 1 - decided);
      if (index < 0 || index == _stress[l][f]) continue;
      _stress[l][f] = index;
      _source[l][f] = StressSource::pattern;
    }
  }
}

void StressInference::_followParticiplesEnding() {
  const auto& lexemes = _az.lexemes();
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    const AzParadigm& p = _az.paradigms()[lexemes[l].paradigm];
    if (_az.tags()[p.tag[0]].compare(0, 4, "INFN") != 0) continue;
    const std::size_t n = _stress[l].size();
    auto femininePart = [&](std::size_t f, const char* pos) {
      const std::string& tag = _az.tags()[p.tag[f]];
      return tag.compare(0, 4, pos) == 0 && tag.find("femn") != std::string::npos &&
             tag.find("sing") != std::string::npos;
    };
    bool onEnding = false;
    for (std::size_t f = 1; f < n && !onEnding; ++f) {
      if (!femininePart(f, "PRTS") || (_source[l][f] != StressSource::lexicon)) continue;
      const std::string text = _az.formText(lexemes[l], f);
      onEnding = text.size() > 2 && text.ends_with("\xF2\xE0") &&  // "-та"
                 _stress[l][f] == int(text.size()) - 1;
    }
    if (!onEnding) continue;
    for (std::size_t f = 1; f < n; ++f) {
      if (!femininePart(f, "VERB") || _az.tags()[p.tag[f]].find("past") == std::string::npos)
        continue;
      const std::string text = _az.formText(lexemes[l], f);
      if (!text.ends_with("\xEB\xE0") || text.find(kYo) != std::string::npos ||  // "-ла"
          _stress[l][f] == int(text.size()) - 1)
        continue;
      _stress[l][f] = int(text.size()) - 1;
      _source[l][f] = StressSource::pattern;
    }
  }
}

void StressInference::_fillOpenForms() {
  const auto& lexemes = _az.lexemes();
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    const AzParadigm& p = _az.paradigms()[lexemes[l].paradigm];
    const std::size_t n = _stress[l].size();
    std::vector<std::string> texts(n);
    for (std::size_t f = 0; f < n; ++f) texts[f] = _az.formText(lexemes[l], f);
    auto decided = [&](std::size_t f) {
      return _stress[l][f] >= 0 && _source[l][f] != StressSource::model &&
             _source[l][f] != StressSource::none;
    };
    const Kind& first = _kind[p.tag[0]];
    // A masculine noun whose genitive singular stresses its ending stresses the last vowel
    // of a nominative without one: "стола́", "соловья́", "куска́" give "сто́л", "солове́й",
    // "кусо́к". A vowel dropped after another vowel may take the stress back ("у́гол",
    // "у́голь" beside "угла́", "угля́"), so the dropped vowel counts only in the suffixes
    // "-ей", "-ец", "-ок".
    if (first.pos == 'N' && first.gender == 'm' && first.number == 1 && first.kase == 'n' &&
        _stress[l][0] < 0 && !texts[0].empty() && !isLowerVowel(texts[0].back()) &&
        texts[0].back() != '\xFC') {
      int genitive = -1;
      for (std::size_t f = 1; f < n && genitive < 0; ++f)
        if (_kind[p.tag[f]].number == 1 && _kind[p.tag[f]].kase == 'g' && decided(f))
          genitive = int(f);
      if (genitive >= 0) {
        const std::string& g = texts[std::size_t(genitive)];
        const bool onEnding = !g.empty() && isLowerVowel(g.back()) &&
                              _stress[l][std::size_t(genitive)] == int(g.size()) - 1;
        const int nomVowels = vowelsIn(texts[0]), genVowels = vowelsIn(g);
        const std::string& w = texts[0];
        const bool suffix = w.size() > 2 && (w.ends_with(std::string_view("\xE5\xE9")) ||
                                             w.ends_with(std::string_view("\xE5\xF6")) ||
                                             w.ends_with(std::string_view("\xEE\xEA")));
        if (onEnding && nomVowels > 0 &&
            (nomVowels < genVowels || (nomVowels == genVowels && suffix)))
          for (std::size_t f = 0; f < n; ++f)
            if (texts[f] == w && _stress[l][f] < 0) {
              _stress[l][f] = indexOfVowel(w, nomVowels - 1);
              _source[l][f] = StressSource::pattern;
            }
      }
    }
    // The present's or future's second and third persons singular share their stress, and
    // so do its three plural persons ("лети́т": лети́шь): an open or guessed one takes one
    // the lexicon records (a pattern's may be a mobile verb's error spread). The first person
    // singular may differ ("люблю́", "лю́бишь"), and the two numbers may too ("хо́чет", "хоти́м").
    if (first.pos != 0 || _az.tags()[p.tag[0]].compare(0, 4, "INFN") != 0) continue;
    auto finite = [&](std::size_t f) {
      const Kind& k = _kind[p.tag[f]];
      const std::string& tag = _az.tags()[p.tag[f]];
      return k.pos == 'V' && !k.imperative && k.person != 0 && !(k.number == 1 && k.person == 1) &&
             (tag.find("pres") != std::string::npos || tag.find("futr") != std::string::npos);
    };
    for (std::size_t f = 0; f < n; ++f) {
      if (decided(f) || !finite(f) || texts[f].find(kYo) != std::string::npos) continue;
      for (std::size_t g = 0; g < n; ++g) {
        const bool recorded =
            _source[l][g] == StressSource::lexicon || _source[l][g] == StressSource::yo;
        if (g == f || !recorded || !finite(g) || _kind[p.tag[g]].number != _kind[p.tag[f]].number)
          continue;
        const int index = indexOfVowel(texts[f], vowelNumber(texts[g], _stress[l][g]));
        if (index < 0) break;
        _stress[l][f] = index;
        _source[l][f] = StressSource::pattern;
        break;
      }
    }
    // A present's first person singular is stressed as its second or third person, or on
    // its ending where the others move back to the stem ("люблю́", "лю́бишь"); never the
    // other way round, nor anywhere else. So where the second or third person has the
    // lexicon's own verb record or "ё" on its last vowel ("бредёшь", "зовёт"), the first
    // person's ending is stressed; elsewhere a first person stressed on neither vowel takes
    // the second person's (a record of another word: "бре́ду" of "бред", "зо́ву", "це́лую" of
    // "це́лый"). Another verb's record of a shared spelling says nothing ("стои́шь" of
    // "стоя́ть").
    auto contested = [&](const std::string& text) {
      const auto it = _lexemesOfSpelling.find(text);
      return it != _lexemesOfSpelling.end() && it->second > 1;
    };
    int siblingVowel = -1;
    bool siblingOnLast = false;
    for (std::size_t g = 0; g < n && siblingVowel < 0; ++g) {
      const Kind& k = _kind[p.tag[g]];
      if (!finite(g) || k.number != 1 || _stress[l][g] < 0 ||
          !(_source[l][g] == StressSource::yo ||
            (_source[l][g] == StressSource::lexicon && _lexicon.hasClass(texts[g], kVerbClass) &&
             !contested(texts[g]))))
        continue;
      siblingVowel = vowelNumber(texts[g], _stress[l][g]);
      siblingOnLast = siblingVowel == vowelsIn(texts[g]) - 1;
    }
    for (std::size_t f = 0; f < n && siblingVowel >= 0; ++f) {
      const Kind& k = _kind[p.tag[f]];
      const std::string& tag = _az.tags()[p.tag[f]];
      if (k.pos != 'V' || k.imperative || k.person != 1 || k.number != 1 ||
          (tag.find("pres") == std::string::npos && tag.find("futr") == std::string::npos) ||
          texts[f].find(kYo) != std::string::npos || !isLowerVowel(texts[f].back()) ||
          (_source[l][f] == StressSource::lexicon && _lexicon.hasClass(texts[f], kVerbClass)))
        continue;
      const int last = vowelsIn(texts[f]) - 1;
      int vowel = -1;
      if (siblingOnLast)
        vowel = last;
      else if (_stress[l][f] >= 0 && vowelNumber(texts[f], _stress[l][f]) != siblingVowel &&
               vowelNumber(texts[f], _stress[l][f]) != last)
        vowel = siblingVowel;
      const int index = vowel < 0 ? -1 : indexOfVowel(texts[f], vowel);
      if (index < 0 || index == _stress[l][f]) continue;
      _stress[l][f] = index;
      _source[l][f] = StressSource::pattern;
    }
  }
}

void StressInference::_stressGenitivePluralEnding() {
  const auto& lexemes = _az.lexemes();
  const std::string_view ov = "ов"_w, ev = "ев"_w, ej = "ей"_w;
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    const AzParadigm& p = _az.paradigms()[lexemes[l].paradigm];
    const std::size_t n = _stress[l].size();
    if (n == 0 || _kind[p.tag[0]].pos != 'N') continue;
    std::vector<std::string> texts(n);
    for (std::size_t f = 0; f < n; ++f) texts[f] = _az.formText(lexemes[l], f);
    // The vowel that opens the plural ending: "-а́м", "-а́ми" (or "-ми́"), "-а́х".
    auto endingVowel = [&](std::size_t f, char kase) -> int {
      const std::string& t = texts[f];
      const std::size_t size = t.size();
      if (size < 3) return -1;
      if (kase == 'i' && std::string_view(t).ends_with("ми"_w))
        return int(size) -
               (size >= 4 && (t[size - 3] == kLowerA || t[size - 3] == kLowerYa) ? 3 : 1);
      const char last = kase == 'd' ? "м"_w[0] : kase == 'l' ? "х"_w[0] : 0;
      if (kase == 'i' || t[size - 1] != last || (t[size - 2] != kLowerA && t[size - 2] != kLowerYa))
        return -1;
      return int(size) - 2;
    };
    // Abbreviations az keeps among the word's forms ("гор" of "город") are left aside.
    auto abbreviation = [&](std::size_t f) {
      return _az.tags()[p.tag[f]].find("Abbr") != std::string::npos;
    };
    bool seen[3] = {}, onEnding = true;
    std::string stem;  // the dative plural without "-ам"
    for (std::size_t f = 0; f < n && onEnding; ++f) {
      const Kind& k = _kind[p.tag[f]];
      if (k.number != 2 || abbreviation(f)) continue;
      const int slot = k.kase == 'd' ? 0 : k.kase == 'i' ? 1 : k.kase == 'l' ? 2 : -1;
      if (slot < 0) continue;
      seen[slot] = true;
      onEnding = _source[l][f] != StressSource::none && _source[l][f] != StressSource::model &&
                 _stress[l][f] >= 0 && _stress[l][f] == endingVowel(f, k.kase);
      if (slot == 0) stem = texts[f].substr(0, texts[f].size() - 2);
    }
    if (!onEnding || !seen[0] || !seen[1] || !seen[2]) continue;
    std::string genitive;
    for (std::size_t f = 0; f < n; ++f) {
      const Kind& k = _kind[p.tag[f]];
      const std::string& t = texts[f];
      if (k.number != 2 || k.kase != 'g' || abbreviation(f) || _stress[l][f] >= 0 ||
          _source[l][f] != StressSource::none || t.size() != stem.size() + 2 ||
          t.compare(0, stem.size(), stem) != 0 || t.find(kYo) != std::string::npos ||
          _lexicon.find(t) != nullptr)
        continue;
      const std::string_view ending = std::string_view(t).substr(stem.size());
      if (ending != ov && ending != ev && ending != ej) continue;
      _stress[l][f] = int(t.size()) - 2;
      _source[l][f] = StressSource::pattern;
      genitive = t;
    }
    // An animate noun's accusative plural is its genitive.
    for (std::size_t f = 0; f < n && !genitive.empty(); ++f)
      if (_kind[p.tag[f]].number == 2 && _kind[p.tag[f]].kase == 'a' && texts[f] == genitive &&
          _source[l][f] == StressSource::none) {
        _stress[l][f] = int(genitive.size()) - 2;
        _source[l][f] = StressSource::pattern;
      }
  }
}

void StressInference::_splitContestedPlurals() {
  const auto& lexemes = _az.lexemes();
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    const AzParadigm& p = _az.paradigms()[lexemes[l].paradigm];
    const std::size_t n = _stress[l].size();
    if (n < 2 || _kind[p.tag[0]].pos != 'N') continue;
    auto suffixStart = [&](std::size_t f) {
      return _az.formPrefix(lexemes[l], f).size() + lexemes[l].stem.size();
    };
    std::size_t nominative = n;
    int stemD = -1;
    bool oblique = true, known = false;
    for (std::size_t f = 0; f < n && oblique; ++f) {
      const Kind& k = _kind[p.tag[f]];
      if (k.number != 2) continue;
      if (k.kase == 'n') {
        if (nominative == n) nominative = f;
      } else if (k.kase == 'd' || k.kase == 'i' || k.kase == 'l') {
        const std::string text = _az.formText(lexemes[l], f);
        const int d = _stress[l][f] < 0 ? -1 : dOf(text, _stress[l][f], suffixStart(f));
        oblique = d >= 0 && (stemD < 0 || d == stemD);
        stemD = d;
        known = known || _source[l][f] == StressSource::lexicon;
      }
    }
    if (nominative == n || !oblique || stemD < 0 || !known ||
        _source[l][nominative] != StressSource::lexicon)
      continue;
    const std::string text = _az.formText(lexemes[l], nominative);
    const auto others = _lexemesOfSpelling.find(text);
    if (others == _lexemesOfSpelling.end() || others->second < 2 ||
        text.find(kYo) != std::string::npos ||
        dOf(text, _stress[l][nominative], suffixStart(nominative)) >= 0)
      continue;
    const int stem = indexOf(text, stemD, suffixStart(nominative));
    const int record = _stress[l][nominative];
    if (stem < 0) continue;
    // A singular spelled alike that bears the record ("пилы́", the genitive) keeps that
    // reading; the plural needs no second one.
    bool singularHasIt = false;
    for (std::size_t f = 0; f < n; ++f)
      singularHasIt = singularHasIt || (_kind[p.tag[f]].number == 1 && _stress[l][f] == record &&
                                        _az.formText(lexemes[l], f) == text);
    for (std::size_t f = 0; f < n; ++f) {
      if (_kind[p.tag[f]].number != 2 || _az.formText(lexemes[l], f) != text) continue;
      if (!singularHasIt) _alt[l][f] = record;
      _stress[l][f] = stem;
      _source[l][f] = StressSource::pattern;
    }
  }
}

void StressInference::_stemStressComparativesInE() {
  const auto& lexemes = _az.lexemes();
  // A comparative in "-е" after a consonant never stresses that "-е" ("у́же", "бога́че"): such
  // a record is another word's ("уже́", the particle) or wrong; the stem's last vowel bears it.
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    const AzParadigm& p = _az.paradigms()[lexemes[l].paradigm];
    for (std::size_t f = 0; f < _stress[l].size(); ++f) {
      if (_az.tags()[p.tag[f]].compare(0, 4, "COMP") != 0 || _stress[l][f] < 0) continue;
      const std::string text = _az.formText(lexemes[l], f);
      const std::size_t last = text.size() - 1;
      if (text.size() < 3 || std::size_t(_stress[l][f]) != last || text[last] != kYe ||
          !isLowerConsonant(text[last - 1]) || vowelsIn(text) < 2)
        continue;
      _stress[l][f] = indexOfVowel(text, vowelsIn(text) - 2);
      _source[l][f] = StressSource::pattern;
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
    truth = evidenceOf(text, _lexicon.find(text), fromYo);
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
        shared = shared || _kind[p.tag[g]].splitKey() != _kind[p.tag[f]].splitKey();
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
                 _kind[p.tag[g]].splitKey() != _kind[p.tag[f]].splitKey();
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

void StressInference::_keepDeclensionStress() {
  const auto& lexemes = _az.lexemes();
  // The full forms of an adjective, and of each participle, keep the stress on one
  // vowel through their declension: where the decided forms of such a declension agree,
  // the others follow them.
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    const AzParadigm& p = _az.paradigms()[lexemes[l].paradigm];
    const std::size_t n = _stress[l].size();
    std::vector<std::string> texts(n);
    for (std::size_t f = 0; f < n; ++f) texts[f] = _az.formText(lexemes[l], f);
    std::unordered_map<int, int> vowelOf;  // declension -> vowel number, -1 disagreeing
    for (std::size_t f = 0; f < n; ++f) {
      const int key = _kind[p.tag[f]].declension;
      if (key == 0 || _stress[l][f] < 0) continue;
      const int v = vowelNumber(texts[f], _stress[l][f]);
      const auto [it, added] = vowelOf.emplace(key, v);
      if (!added && it->second != v) it->second = -1;
    }
    for (std::size_t f = 0; f < n; ++f) {
      const int key = _kind[p.tag[f]].declension;
      if (key == 0 || _stress[l][f] >= 0) continue;
      const auto it = vowelOf.find(key);
      if (it == vowelOf.end() || it->second < 0) continue;
      const int index = indexOfVowel(texts[f], it->second);
      if (index < 0 || texts[f].find(kYo) != std::string::npos) continue;
      _stress[l][f] = index;
      _source[l][f] = StressSource::pattern;
    }
  }
}

void StressInference::_followShortForms() {
  const auto& lexemes = _az.lexemes();
  // The short forms of an adjective, where its patterns left them open or where they
  // contradict what the short forms themselves fix:
  // - a masculine stressed on the vowel it inserts before its last consonant ("темё́н",
  //   "смешо́н", "умё́н") stresses the endings of the others: темна́, темно́, темны́ (the
  //   ending is stressed throughout; a stem-stressed masculine says nothing);
  // - a stem-stressed plural, or else feminine, carries its vowel to the neuter and the
  //   masculine: убо́ги, убо́го, убо́г (no adjective stresses a short neuter's ending
  //   beside a plural stressed on the stem), in a word the lexicon knows.
  // A record of the lexicon or an "ё" stays as it is.
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    const AzParadigm& p = _az.paradigms()[lexemes[l].paradigm];
    const std::size_t none = _stress[l].size();
    std::size_t masc = none, femn = none, neut = none, plur = none;
    for (std::size_t f = 0; f < _stress[l].size(); ++f) {
      const std::string& tag = _az.tags()[p.tag[f]];
      if (tag.compare(0, 4, "ADJS") != 0) continue;
      std::size_t& slot = tag.find("plur") != std::string::npos   ? plur
                          : tag.find("masc") != std::string::npos ? masc
                          : tag.find("femn") != std::string::npos ? femn
                          : tag.find("neut") != std::string::npos ? neut
                                                                  : plur;
      if (slot == none) slot = f;
    }
    if (neut == none && masc == none) continue;
    auto text = [&](std::size_t f) { return _az.formText(lexemes[l], f); };
    auto firm = [&](std::size_t f) {
      return _source[l][f] == StressSource::lexicon || _source[l][f] == StressSource::yo;
    };
    if (masc != none && neut != none && _stress[l][masc] >= 0) {
      const std::string m = text(masc), n = text(neut);
      const std::size_t at = m.size() - 2;
      const bool inserted =
          m.size() == n.size() && m.size() >= 3 && m.compare(0, at, n, 0, at) == 0 &&
          std::size_t(_stress[l][masc]) == at && (m[at] == kYo || m[at] == kLowerO) &&
          isLowerConsonant(m.back()) && n.back() == kLowerO;
      if (inserted)
        for (std::size_t f : {femn, neut, plur}) {
          if (f == none || firm(f)) continue;
          const std::string t = text(f);
          if (t.empty() || !isLowerVowel(t.back()) || t.find(kYo) != std::string::npos) continue;
          _stress[l][f] = int(t.size()) - 1;
          _source[l][f] = StressSource::pattern;
        }
    }
    // Only for a word the lexicon knows: az gives short forms to many relative adjectives
    // that have none ("напо́льны"), and nothing else vouches for them.
    if (_evidence[l].empty()) continue;
    std::size_t from = none;
    for (std::size_t f : {plur, femn})
      if (from == none && f != none && _stress[l][f] >= 0 &&
          std::size_t(_stress[l][f]) + 1 < text(f).size())
        from = f;
    if (from == none) continue;
    const int vowel = vowelNumber(text(from), _stress[l][from]);
    for (std::size_t f : {neut, masc}) {
      if (f == none || _stress[l][f] >= 0) continue;
      const std::string t = text(f);
      const int index = indexOfVowel(t, vowel);
      const std::size_t yo = t.rfind(kYo);
      if (index < 0 || (f == neut && std::size_t(index) + 1 >= t.size()) ||
          (yo != std::string::npos && std::size_t(index) != yo))
        continue;
      _stress[l][f] = index;
      _source[l][f] = StressSource::pattern;
    }
  }
}

void StressInference::_followComparatives() {
  const auto& lexemes = _az.lexemes();
  // A short feminine nothing decided follows the comparative's own record: "миле́е" says
  // мила́, "краси́вее" краси́ва (an adjective whose comparative stresses "-е́е" moves the
  // short feminine's stress onto its ending, one whose comparative keeps the stem keeps
  // it there too).
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    const AzParadigm& p = _az.paradigms()[lexemes[l].paradigm];
    const std::size_t n = _stress[l].size();
    int comparativeVowel = -1;
    bool comparativeOnEnding = false;
    for (std::size_t f = 0; f < n && comparativeVowel < 0; ++f) {
      const std::string& tag = _az.tags()[p.tag[f]];
      if (tag.compare(0, 4, "COMP") != 0 || tag.find("Cmp2") != std::string::npos ||
          _source[l][f] != StressSource::lexicon)
        continue;
      const std::string text = _az.formText(lexemes[l], f);
      if (text.size() < 3 || !text.ends_with("\xE5\xE5")) continue;  // "-ее"
      comparativeVowel = vowelNumber(text, _stress[l][f]);
      comparativeOnEnding = _stress[l][f] == int(text.size()) - 2;
    }
    if (comparativeVowel < 0) continue;
    for (std::size_t f = 0; f < n; ++f) {
      const std::string& tag = _az.tags()[p.tag[f]];
      if (tag.compare(0, 4, "ADJS") != 0 || tag.find("femn") == std::string::npos ||
          _stress[l][f] >= 0)
        continue;
      const std::string text = _az.formText(lexemes[l], f);
      // Not the "-ня" az gives soft adjectives ("си́ний": синя, "домашня"), which are no
      // words a poet writes.
      if (text.empty() || text.back() != kLowerA || text.find(kYo) != std::string::npos) continue;
      const int last = vowelsIn(text) - 1;
      const int vowel = comparativeOnEnding ? last : comparativeVowel;
      if (vowel > last || (!comparativeOnEnding && vowel == last)) continue;
      _stress[l][f] = indexOfVowel(text, vowel);
      _source[l][f] = StressSource::pattern;
    }
  }
}

void StressInference::_followRefusedNeuters() {
  const auto& lexemes = _az.lexemes();
  // An adverb spelled as a short neuter whose lexicon stress its adjective's pattern
  // refused shares that stress ("протя́жно", "стра́стно").
  std::unordered_map<std::string, int> refused;
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    const AzParadigm& p = _az.paradigms()[lexemes[l].paradigm];
    for (std::size_t f = 0; f < _stress[l].size(); ++f) {
      if (_source[l][f] != StressSource::pattern ||
          _az.tags()[p.tag[f]].compare(0, 4, "ADJS") != 0 || _kind[p.tag[f]].gender != 'n')
        continue;
      const std::string text = _az.formText(lexemes[l], f);
      const std::vector<int>* known = _lexicon.find(text);
      if (known && std::count(known->begin(), known->end(), _stress[l][f]) == 0)
        refused.emplace(text, _stress[l][f]);
    }
  }
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    const AzParadigm& p = _az.paradigms()[lexemes[l].paradigm];
    if (_stress[l].size() != 1 || _source[l][0] != StressSource::lexicon ||
        _az.tags()[p.tag[0]].compare(0, 4, "ADVB") != 0)
      continue;
    const auto it = refused.find(_az.formText(lexemes[l], 0));
    if (it == refused.end()) continue;
    _stress[l][0] = it->second;
    _source[l][0] = StressSource::pattern;
  }
}

void StressInference::_followShortNeuters() {
  const auto& lexemes = _az.lexemes();
  // An adverb nothing stresses takes the stress of the short neuter spelled as it, where
  // the adjectives of that spelling agree on one ("убо́го", "темно́"): the adverb is made
  // of the neuter; where the two part ("высоко́" beside "высо́ко"), the lexicon has both.
  std::unordered_map<std::string, int> neuter;  // spelling -> stress, -1 disagreeing
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    const AzParadigm& p = _az.paradigms()[lexemes[l].paradigm];
    for (std::size_t f = 0; f < _stress[l].size(); ++f) {
      const std::string& tag = _az.tags()[p.tag[f]];
      if (_stress[l][f] < 0 || tag.compare(0, 4, "ADJS") != 0 ||
          tag.find("neut") == std::string::npos)
        continue;
      const auto [it, added] = neuter.emplace(_az.formText(lexemes[l], f), _stress[l][f]);
      if (!added && it->second != _stress[l][f]) it->second = -1;
    }
  }
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    const AzParadigm& p = _az.paradigms()[lexemes[l].paradigm];
    if (_stress[l].size() != 1 || _stress[l][0] >= 0 ||
        _az.tags()[p.tag[0]].compare(0, 4, "ADVB") != 0)
      continue;
    const auto it = neuter.find(_az.formText(lexemes[l], 0));
    if (it == neuter.end() || it->second < 0) continue;
    _stress[l][0] = it->second;
    _source[l][0] = StressSource::pattern;
  }
}

void StressInference::_stressVyPrefix() {
  const auto& lexemes = _az.lexemes();
  // A perfective verb with the prefix "вы" stresses it in every form ("вы́яснюсь",
  // "вы́пиленная"), whatever a pattern or the model said; so does a masculine noun made
  // of the prefix and a root of one syllable ("вы́дел", "вы́кат", "вы́ход") where the
  // model guessed or nothing decided. A name may not be such a noun ("Высо́цк").
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    const AzParadigm& p = _az.paradigms()[lexemes[l].paradigm];
    const std::string& tag = _az.tags()[p.tag[0]];
    const std::string vy = "\xE2\xFB";  // "вы"
    const std::string head = _az.formText(lexemes[l], 0);
    if (head.compare(0, 2, vy) != 0) continue;
    const std::string_view lexemeTag = std::string_view(tag).substr(0, tag.find(' '));
    const bool verb = tag.compare(0, 4, "INFN") == 0 && tag.find("perf") != std::string::npos;
    bool noun = lexemeTag.compare(0, 4, "NOUN") == 0 &&
                lexemeTag.find("masc") != std::string_view::npos && head.size() >= 4 &&
                isLowerConsonant(head[2]) && isLowerConsonant(head.back()) && vowelsIn(head) == 2;
    for (const char* label : {"Name", "Surn", "Patr", "Geox", "Orgn", "Abbr", "Fixd"})
      noun = noun && lexemeTag.find(label) == std::string_view::npos;
    if (!verb && !noun) continue;
    for (std::size_t f = 0; f < _stress[l].size(); ++f) {
      if (_source[l][f] == StressSource::lexicon || _source[l][f] == StressSource::yo) continue;
      // A noun's own records outweigh its shape: "вы́мпел" is no prefixed noun (вымпела́).
      if (noun && _source[l][f] == StressSource::pattern) continue;
      const std::string text = _az.formText(lexemes[l], f);
      if (text.compare(0, 2, vy) != 0 || text.find(kYo) != std::string::npos) continue;
      _stress[l][f] = 1;
      _source[l][f] = StressSource::pattern;
    }
  }
}

void StressInference::_keepInfinitivesSide() {
  const auto& lexemes = _az.lexemes();
  // A verb's first person singular keeps its infinitive's side, stem or ending
  // ("плати́ть": плачу́; "сто́ить": сто́ю). A record of a spelling that other lexemes share
  // and that says otherwise is another verb's ("пла́чу" of "пла́кать", "стою́" of
  // "стоя́ть"). Only the infinitive's own record decides, and only where it has a vowel
  // in its ending ("мочь": могу́); a stem-stressed infinitive must end in "ть" ("па́сти" is
  // the noun's record). Done last, so that nothing else follows the corrected form.
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    const AzParadigm& p = _az.paradigms()[lexemes[l].paradigm];
    if (_stress[l].size() < 2 || _az.tags()[p.tag[0]].compare(0, 4, "INFN") != 0 ||
        _source[l][0] != StressSource::lexicon)
      continue;
    const std::string infinitive = _az.formText(lexemes[l], 0);
    const std::size_t infinitiveSuffix =
        _az.formPrefix(lexemes[l], 0).size() + lexemes[l].stem.size();
    if (vowelsIn(std::string_view(infinitive).substr(infinitiveSuffix)) == 0) continue;
    const bool onStem = std::size_t(_stress[l][0]) < infinitiveSuffix;
    if (onStem && (infinitive.size() < 2 ||
                   infinitive.compare(infinitive.size() - 2, 2, "\xF2\xFC") != 0))  // "ть"
      continue;
    // The infinitive's record may be a homograph's ("спе́шить" beside "спеши́ть", the noun
    // "по́честь"): the masculine past's record must be on the same side.
    bool pastAgrees = false, pastDisagrees = false;
    for (std::size_t f = 1; f < _stress[l].size(); ++f) {
      const std::string& tag = _az.tags()[p.tag[f]];
      if (tag.find("masc,sing,past") == std::string::npos || _source[l][f] != StressSource::lexicon)
        continue;
      const std::size_t suffix = _az.formPrefix(lexemes[l], f).size() + lexemes[l].stem.size();
      const bool pastOnStem = std::size_t(_stress[l][f]) < suffix;
      (pastOnStem == onStem ? pastAgrees : pastDisagrees) = true;
    }
    if (!pastAgrees || pastDisagrees) continue;
    // A stem-stressed infinitive has every present form on the stem: one of them on its
    // ending, spelled so by no other verb, says the record is the homograph's
    // ("спе́шить", "спеша́т"). A prefix "вы"
    // stresses the perfective ("вы́носить") and not its imperfective twin ("выноси́ть"),
    // which one record cannot tell apart.
    if (onStem) {
      bool presentOnEnding = false;
      for (std::size_t f = 1; f < _stress[l].size(); ++f) {
        const Kind& k = _kind[p.tag[f]];
        if (k.pos != 'V' || k.person == 0 || k.imperative || _source[l][f] != StressSource::lexicon)
          continue;
        const auto spelled = _lemmaOfSpelling.find(_az.formText(lexemes[l], f));
        if (spelled != _lemmaOfSpelling.end() && spelled->second.empty()) continue;  // "стои́т"
        const std::size_t suffix = _az.formPrefix(lexemes[l], f).size() + lexemes[l].stem.size();
        presentOnEnding = presentOnEnding || (std::size_t(_stress[l][f]) >= suffix &&
                                              !(k.person == 1 && k.number == 1));
      }
      if (presentOnEnding || infinitive.compare(0, 2, "\xE2\xFB") == 0) continue;  // "вы"
    }
    // A guess (a pattern's or the model's) gives way too, toward the ending: "вспоро́ть",
    // "вспоро́л" say вспорю́, not the guessed вспо́рю beside вспо́рет. Not where another verb
    // spells the infinitive alike (the aspects of "рассы́пать" and "рассыпа́ть"), nor for a
    // "вы-" perfective, which keeps its prefix's stress.
    const auto infinitiveLexemes = _lexemesOfSpelling.find(infinitive);
    const bool guessesYield =
        !onStem && infinitive.compare(0, 2, "\xE2\xFB") != 0 &&
        (infinitiveLexemes == _lexemesOfSpelling.end() || infinitiveLexemes->second <= 1);
    bool firstOnEnding = false;
    for (std::size_t f = 1; f < _stress[l].size(); ++f) {
      const Kind& k = _kind[p.tag[f]];
      if (k.pos != 'V' || k.person != 1 || k.number != 1 || k.imperative) continue;
      const bool recorded =
          _source[l][f] == StressSource::lexicon || _source[l][f] == StressSource::yo;
      const std::string text = _az.formText(lexemes[l], f);
      const auto others = _lexemesOfSpelling.find(text);
      const bool contested = others != _lexemesOfSpelling.end() && others->second >= 2;
      if ((recorded && (_source[l][f] != StressSource::lexicon || !contested)) ||
          (!recorded && !guessesYield) || text.find(kYo) != std::string::npos)
        continue;
      const std::size_t suffix = _az.formPrefix(lexemes[l], f).size() + lexemes[l].stem.size();
      const bool formOnStem = _stress[l][f] >= 0 && std::size_t(_stress[l][f]) < suffix;
      if (!onStem && !formOnStem && _stress[l][f] >= 0) firstOnEnding = true;
      if (formOnStem == onStem && _stress[l][f] >= 0) continue;
      int index = -1;
      if (onStem) {
        index = indexOfVowel(text, vowelNumber(infinitive, _stress[l][0]));
        if (index < 0 || std::size_t(index) >= suffix) continue;
      } else {
        const std::string_view ending = std::string_view(text).substr(suffix);
        if (vowelsIn(ending) != 1) continue;
        index = indexOfVowel(text, vowelsIn(text) - 1);
        firstOnEnding = true;
      }
      _stress[l][f] = index;
      _source[l][f] = StressSource::pattern;
    }
    // The imperative in "-и" is stressed as that first person: "вспори́", "вспори́те"
    // (a guess from a wrong first person gave "вспо́ри").
    for (std::size_t f = 1; f < _stress[l].size() && firstOnEnding; ++f) {
      const Kind& k = _kind[p.tag[f]];
      if (k.pos != 'V' || !k.imperative || k.inclusive || _source[l][f] == StressSource::lexicon ||
          _source[l][f] == StressSource::yo)
        continue;
      const std::string text = _az.formText(lexemes[l], f);
      const bool singular = text.ends_with("\xE8");                           // "-и"
      const bool plural = text.size() > 3 && text.ends_with("\xE8\xF2\xE5");  // "-ите"
      if ((!singular && !plural) || text.find(kYo) != std::string::npos) continue;
      const int index = indexOfVowel(text, vowelsIn(text) - (singular ? 1 : 2));
      if (index < 0) continue;
      _stress[l][f] = index;
      _source[l][f] = StressSource::pattern;
    }
  }
}

void StressInference::_stressOneVowel() {
  const auto& lexemes = _az.lexemes();
  // A form of one vowel is stressed on it ("прочь", "мгла"), a syntactic word's
  // excepted (a preposition or particle leans on its neighbour).
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    if (_classOf(l) == 9) continue;
    for (std::size_t f = 0; f < _stress[l].size(); ++f) {
      if (_stress[l][f] >= 0) continue;
      const std::string text = _az.formText(lexemes[l], f);
      if (vowelsIn(text) != 1) continue;
      _stress[l][f] = indexOfVowel(text, 0);
      _source[l][f] = StressSource::vowel;
    }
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
  _measureHeldOut();
  Pass pass;
  _inferFromEvidence(pass);
  _fillFromModel(pass);
  _retractFullVowelPlurals();
  _followNonReflexive();
  _fillOpenForms();
  _stressGenitivePluralEnding();
  _keepDeclensionStress();
  _followShortForms();
  _followComparatives();
  _followRefusedNeuters();
  _followShortNeuters();
  _stressVyPrefix();
  _followPastFamily();
  _followParticiplesEnding();
  _keepInfinitivesSide();
  _stemStressComparativesInE();
  _splitContestedPlurals();
  _stressOneVowel();
  _countResults();
  _evidence.clear();
  _evidence.shrink_to_fit();
}

}  // namespace DataTools
