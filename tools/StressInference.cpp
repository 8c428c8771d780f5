/*
 * Infers a stress position for each form of each lexeme in an AzDictionary. Known stresses come
 * from the lexicon or from the last ё, and each is stored per form as d, a vowel offset from the
 * stem's end. Pair patterns, counting how the stresses of two forms of one lexeme go together,
 * then vote on the forms that have no evidence. A stem-ending model counted from those results
 * fills what is still open. run first measures on held-out spellings and lexemes, which decides
 * per class whether the model may be used, and then repeats the work on all the evidence.
 */
#include "tools/StressInference.h"

#include <algorithm>
#include <stdexcept>

#include "tools/AzDictionary.h"
#include "tools/Cp1251Letters.h"

namespace DataTools {

namespace {

// The stress of a form as one small code: 0 the stem, n the ending's n-th vowel from
// its end. Codes above 15 are not counted.
constexpr int kStem = 0;
constexpr int kNoCode = -1;

// Example: d -1, stress on the ending's last vowel, gives code 1. d 2, a stem vowel, gives 0. d
// -20 gives kNoCode and is left out of the counts.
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

  // Sorting puts equal observations side by side, so each run of equal keys becomes one key with
  // its count. The raw list is released afterwards.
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
    // context << bits is the smallest key of the context, so the scan covers exactly its keys, and
    // on a tie the lowest outcome stays top. Example: outcome 0 seen three times and 2 seen five
    // times give total 8, top 2 and topCount 5. An unseen context gives 0 and top -1.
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

// One step of 64-bit FNV-1a.
std::uint64_t fnv(std::uint64_t h, unsigned char c) { return (h ^ c) * 0x100000001B3ull; }

// The node of a paradigm and the last k letters of a stem, as 40 bits.
std::uint64_t modelNode(std::uint32_t paradigm, std::string_view stem, std::size_t k) {
  // Only the low 16 bits of paradigm, the byte of k and the last k stem letters go in, so k must
  // not exceed the stem length. Keeping 40 bits leaves room for the form (8 bits) and the outcome
  // (5 bits) in a 64-bit key.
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
  // A word may keep several stresses, as a homograph does; a repeated stress is ignored.
  auto& v = _words[std::string(word)];
  if (std::find(v.begin(), v.end(), stressIndex) == v.end()) v.push_back(stressIndex);
}

const std::vector<int>* StressLexicon::find(std::string_view word) const {
  auto it = _words.find(std::string(word));
  return it == _words.end() ? nullptr : &it->second;
}

// The count tables of one run: _countPatterns and _trainModel build them, and _inferLexeme and
// _predictLexeme read them.
struct StressInference::Pass {
  CountTable pairs;   // paradigm, form j, code j, form i | code i
  CountTable shared;  // tag j, ending j, code j, tag i, ending i | code i
  CountTable model;   // stem-ending node, form | d + 16
  std::array<bool, 11> modelEnabled{};
};

StressInference::StressInference(const AzDictionary& az, const StressLexicon& lexicon,
                                 std::vector<int> classOfTag, StressSettings settings)
    : _az(az), _lexicon(lexicon), _classOfTag(std::move(classOfTag)), _settings(settings) {
  // classOf indexes this vector by tag, so it must cover every tag.
  if (_classOfTag.size() != az.tags().size())
    throw std::invalid_argument("StressInference: one class a tag is needed");
}

bool StressInference::_heldOutLexeme(std::size_t l) const {
  // A multiplicative hash of the lexeme index; heldOutModulus must not be zero.
  return (l * 2654435761u >> 7) % std::size_t(_settings.heldOutModulus) == 0;
}

bool StressInference::_heldOutWord(std::string_view word) const {
  // Held out by the spelling's FNV-1a hash, so every lexeme with that spelling hides it alike.
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (char c : word) h = fnv(h, static_cast<unsigned char>(c));
  return h % std::uint64_t(_settings.heldOutModulus) == 0;
}

namespace {

// The evidence stresses of a spelling: the lexicon's (none before the last "ё"), else
// the last "ё". `fromYo` tells which.
std::vector<int> evidenceOf(const std::string& text, const std::vector<int>* lexicon,
                            bool& fromYo) {
  // A lexicon stress counts only if it is in range, falls on a lowercase vowel and does not lie
  // before the last ё. Only when no lexicon stress counts does the ё itself become the evidence.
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
  // Gives the number of stem vowels after the stressed letter, which is negative in the ending and
  // at least the stem's vowel count in a prefix. Example: окно with suffix о gives 0 - 1 = -1 for
  // the last о and 1 - 1 = 0 for the first.
  const int after = vowelsIn(std::string_view(text).substr(std::size_t(index) + 1));
  return after - vowelsIn(std::string_view(text).substr(suffixStart));
}

int indexOf(const std::string& text, int d, std::size_t suffixStart) {
  // Inverts dOf by searching from the end for the vowel with d plus the ending's vowel count
  // vowels after it. It returns -1 when no such vowel exists. Example: окно with d -1 needs 0
  // vowels after, which is the last о at index 3.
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
  // Rebuilt from scratch on every call. Forms past 256 are ignored because the form index is
  // stored in a byte.
  _evidence.assign(lexemes.size(), {});
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    const AzLexeme& lexeme = lexemes[l];
    const std::size_t n = _az.formCount(lexeme);
    for (std::size_t f = 0; f < n && f < 256; ++f) {
      const std::string text = _az.formText(lexeme, f);
      // A held-out spelling loses only its lexicon stresses; a ё in it still counts.
      const std::vector<int>* known =
          hideHeldOut && _heldOutWord(text) ? nullptr : _lexicon.find(text);
      bool fromYo = false;
      const std::size_t suffixStart = _az.formPrefix(lexeme, f).size() + lexeme.stem.size();
      for (int s : evidenceOf(text, known, fromYo)) {
        const int d = dOf(text, s, suffixStart);
        // A d below -15 could never be coded, and the upper bound keeps d within the signed byte.
        if (d < -15 || d > 100) continue;
        Evidence e{std::uint8_t(f), std::int8_t(d), fromYo};
        auto& v = _evidence[l];
        // The same value for the same form is kept once, so a spelling repeated in a lexeme is not
        // counted twice.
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
  // A form with two or more values is a homograph and gives no pattern.
  for (std::size_t k = 0; k < evidence.size(); ++k) {
    int same = 0;
    for (const E& o : evidence) same += o.form == evidence[k].form;
    if (same == 1) single.emplace_back(evidence[k].form, evidence[k].d);
  }
  if (single.size() > std::size_t(limit)) {
    std::vector<std::pair<int, int>> thinned;
    // Thinning keeps evenly spaced entries. Example: 10 forms with limit 4 give step 2.5 and keep
    // indexes 0, 2, 5 and 7.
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
  // The shared key packs tags into 13 bits and endings into 14, so it is built only when the ids
  // fit. Otherwise the table stays empty and every lookup in it totals 0.
  const bool sharedFits = _az.tags().size() < 8192 && _az.suffixes().size() < 16384;
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    // A pair needs at least two evidence entries.
    if (_evidence[l].size() < 2 || (skipHeldOutLexemes && _heldOutLexeme(l))) continue;
    const AzParadigm& p = _az.paradigms()[lexemes[l].paradigm];
    const auto single = singleEvidence(_evidence[l], _settings.maxEvidencePairs);
    // Each ordered pair of distinct forms with codable stresses gives one observation: given form
    // j's code, form i had code ci. The key packs paradigm, j (8 bits), cj (4), i (8) and ci (4),
    // and lookup splits off the last 4 bits as the outcome.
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
        // The same pair again, keyed by tag and ending in place of paradigm and form numbers,
        // which _inferLexeme falls back on when a paradigm's own counts are too few.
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

void StressInference::_inferLexeme(const Pass& pass, std::size_t l,
                                   const std::vector<Evidence>& evidence, std::vector<int>& stress,
                                   std::vector<StressSource>& source) const {
  const AzLexeme& lexeme = _az.lexemes()[l];
  const AzParadigm& p = _az.paradigms()[lexeme.paradigm];
  const std::size_t n = std::min<std::size_t>(_az.formCount(lexeme), 256);
  const int stemVowels = vowelsIn(lexeme.stem);

  // The lexeme's stem vowel: the commonest of its stem-stressed evidence.
  int stemD = -1;
  {
    // Each stem evidence entry adds to its d. The winner must outnumber the runner-up, so a tie
    // leaves the stem vowel unknown. Example: stem values 1, 1 and 0 give 1.
    std::vector<std::pair<int, int>> counts;  // d, forms
    for (const Evidence& e : evidence) {
      if (e.d < 0) continue;
      auto it =
          std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == e.d; });
      if (it == counts.end())
        counts.emplace_back(e.d, 1);
      else
        ++it->second;
    }
    std::sort(counts.begin(), counts.end(),
              [](const auto& a, const auto& b) { return a.second > b.second; });
    if (!counts.empty() && (counts.size() == 1 || counts[0].second > counts[1].second))
      stemD = counts[0].first;
    // A stem with one vowel needs no vote. A value at or past the stem's vowel count points into a
    // prefix and is dropped.
    if (stemD < 0 && stemVowels == 1) stemD = 0;
    if (stemD >= stemVowels) stemD = -1;
  }

  const auto single = singleEvidence(evidence, _settings.maxEvidencePairs);
  for (std::size_t i = 0; i < n; ++i) {
    // Forms that already have a stress are kept as they are; stress must have one slot per form.
    if (stress[i] >= 0) continue;
    std::vector<int> direct;
    bool fromYo = false;
    for (const Evidence& e : evidence)
      if (e.form == i) {
        direct.push_back(e.d);
        fromYo = e.yo;
      }
    // What the patterns say: the outcome most confident votes give; a tie decides
    // nothing. A vote is confident when its commonest outcome has the required share.
    auto predict = [&]() {
      int votes[16] = {};
      for (const auto& [j, dj] : single) {
        // A form's own evidence is not used to predict it.
        if (std::size_t(j) == i) continue;
        const int cj = codeOf(dj);
        if (cj == kNoCode) continue;
        int top;
        std::uint32_t topCount;
        const std::uint64_t c1 =
            (((std::uint64_t(lexeme.paradigm) << 8 | std::uint64_t(j)) << 4 | std::uint64_t(cj))
             << 8) |
            std::uint64_t(i);
        // The paradigm's own counts come first. Below paradigmSupport the shared counts by tag and
        // ending are used instead, and below sharedSupport form j casts no vote.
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
        // Example: with patternShare 0.8, a top outcome of 9 out of 10 observations votes, while 7
        // out of 10 does not.
        if (topCount >= _settings.patternShare * total) ++votes[top];
      }
      int best = kNoCode, bestVotes = 0;
      bool tie = false;
      // Example: 3 votes for code 0 and 3 for code 2 tie, so nothing is predicted. A later higher
      // count clears an earlier tie.
      for (int c = 0; c < 16; ++c) {
        if (votes[c] > bestVotes) {
          best = c;
          bestVotes = votes[c];
          tie = false;
        } else if (votes[c] > 0 && votes[c] == bestVotes) {
          tie = true;
        }
      }
      return tie ? kNoCode : best;
    };
    const std::string text = _az.formText(lexeme, i);
    const std::size_t suffixStart = _az.formPrefix(lexeme, i).size() + lexeme.stem.size();
    int d = 0;
    StressSource from = StressSource::none;
    if (direct.size() == 1) {
      d = direct[0];
      from = fromYo ? StressSource::yo : StressSource::lexicon;
    } else {
      const int code = predict();
      if (code < 0) continue;
      if (direct.size() > 1) {
        // A homograph: the value the lexeme's patterns confirm.
        int match = 0;
        for (int v : direct)
          if (codeOf(v) == code && (code != kStem || v == stemD)) {
            d = v;
            ++match;
          }
        if (match != 1) continue;
        from = StressSource::lexicon;
      } else if (code == kStem) {
        // A stem code needs the stem vowel; without it the form stays open.
        if (stemD < 0) continue;
        d = stemD;
        from = StressSource::pattern;
      } else {
        // Ending code n means d = -n.
        d = -code;
        from = StressSource::pattern;
      }
    }
    const int index = indexOf(text, d, suffixStart);
    const std::size_t yo = text.rfind(kYo);
    // The letter must exist and must not lie before the last ё, the same rule the evidence
    // follows.
    if (index < 0 || (yo != std::string::npos && std::size_t(index) < yo)) continue;
    stress[i] = index;
    source[i] = from;
  }
}

void StressInference::_trainModel(Pass& pass, bool skipHeldOutLexemes,
                                  const std::vector<std::vector<int>>& stress) const {
  std::vector<std::uint64_t> raw;
  const auto& lexemes = _az.lexemes();
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    if (_evidence[l].empty() || (skipHeldOutLexemes && _heldOutLexeme(l))) continue;
    const AzLexeme& lexeme = lexemes[l];
    // Nodes cover stem endings from 0 letters up to modelEnding, or up to the stem length if that
    // is shorter.
    const std::size_t depth =
        std::min<std::size_t>(std::size_t(_settings.modelEnding), lexeme.stem.size());
    std::vector<std::uint64_t> nodes;
    for (std::size_t k = 0; k <= depth; ++k)
      nodes.push_back(modelNode(lexeme.paradigm, lexeme.stem, k));
    for (std::size_t i = 0; i < stress[l].size(); ++i) {
      // Trains on every inferred stress, whether it came from the lexicon, from ё or from a
      // pattern.
      if (stress[l][i] < 0) continue;
      const std::string text = _az.formText(lexeme, i);
      const int d = dOf(text, stress[l][i], _az.formPrefix(lexeme, i).size() + lexeme.stem.size());
      // The outcome d + 16 must fit in 5 bits. Example: d -1 is stored as 15 and d 2 as 18.
      if (d < -16 || d > 15) continue;
      // Every node gets the observation, so each ending length has its own counts.
      for (std::uint64_t node : nodes) raw.push_back((node << 8 | i) << 5 | std::uint64_t(d + 16));
    }
  }
  pass.model.build(raw);
}

void StressInference::_predictLexeme(const Pass& pass, std::size_t l, std::vector<int>& stress,
                                     std::vector<StressSource>& source) const {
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
        // An outcome at or past the stem's vowel count points into a prefix and is not used.
        if (d < stemVowels) {
          const std::string text = _az.formText(lexeme, i);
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

void StressInference::run() {
  const auto& lexemes = _az.lexemes();
  _counts = StressCounts();
  auto truthOf = [&](std::size_t l, std::size_t f, std::vector<int>& truth) {
    const std::string text = _az.formText(lexemes[l], f);
    bool fromYo;
    truth = evidenceOf(text, _lexicon.find(text), fromYo);
    return !fromYo && !truth.empty();  // measured on the lexicon's words only
  };
  auto classOf = [&](std::size_t l) {
    const int c = _classOfTag[_az.paradigms()[lexemes[l].paradigm].tag[0]];
    // Classes run from 0 to 10, and an out-of-range class goes to 10.
    return c >= 0 && c < 11 ? c : 10;
  };

  // Held-out measurement: one spelling in ten is hidden from the evidence, and one
  // lexeme in ten from the counts and the stem-ending model.
  {
    // Spellings are hidden by _collectEvidence(true), which skips their lexicon lookups. Lexemes
    // are hidden by _countPatterns(true) and later by _trainModel(true).
    _collectEvidence(true);
    Pass pass;
    _countPatterns(pass, true);
    std::vector<std::vector<int>> stress(lexemes.size());
    std::vector<std::vector<StressSource>> source(lexemes.size());
    std::vector<int> truth;
    for (std::size_t l = 0; l < lexemes.size(); ++l) {
      const std::size_t n = std::min<std::size_t>(_az.formCount(lexemes[l]), 256);
      stress[l].assign(n, -1);
      source[l].assign(n, StressSource::none);
      // Held-out lexemes are skipped here so the model can be measured on them below.
      if (_heldOutLexeme(l) || _evidence[l].empty()) continue;
      _inferLexeme(pass, l, _evidence[l], stress[l], source[l]);
      for (std::size_t f = 0; f < n; ++f) {
        const std::string text = _az.formText(lexemes[l], f);
        // Only hidden spellings with truth are scored. patternHeldOut counts them,
        // patternPredicted counts those given a stress, and patternRight counts those matching any
        // truth value.
        if (!_heldOutWord(text) || !truthOf(l, f, truth)) continue;
        ++_counts.patternHeldOut;
        if (stress[l][f] < 0) continue;
        ++_counts.patternPredicted;
        _counts.patternRight += std::count(truth.begin(), truth.end(), stress[l][f]) > 0;
      }
    }
    // Only lexemes that were not held out carry stresses here, so they alone train the model.
    _trainModel(pass, true, stress);
    // All evidence is restored. Held-out lexemes need it here only to be non-empty, and the real
    // pass below uses this collection.
    _collectEvidence(false);
    for (std::size_t l = 0; l < lexemes.size(); ++l) {
      if (!_heldOutLexeme(l) || _evidence[l].empty()) continue;
      // The held-out lexeme starts from nothing, so the model alone is measured on it.
      std::vector<int> predicted(stress[l].size(), -1);
      std::vector<StressSource> from(stress[l].size(), StressSource::none);
      _predictLexeme(pass, l, predicted, from);
      const int c = classOf(l);
      for (std::size_t f = 0; f < predicted.size(); ++f) {
        if (predicted[f] < 0 || !truthOf(l, f, truth)) continue;
        ++_counts.modelPredicted[std::size_t(c)];
        _counts.modelRight[std::size_t(c)] +=
            std::count(truth.begin(), truth.end(), predicted[f]) > 0;
      }
    }
    // A class enables the model when it has at least minHeldOutForms measured forms and enough of
    // them right. Example: 190 right out of 200 with requiredAccuracy 0.9 passes, because 190 ≥
    // 180.
    for (std::size_t c = 0; c < 11; ++c)
      _counts.modelEnabled[c] =
          _counts.modelPredicted[c] >= std::size_t(_settings.minHeldOutForms) &&
          double(_counts.modelRight[c]) >=
              _settings.requiredAccuracy * double(_counts.modelPredicted[c]);
  }

  // The real pass, on all the evidence.
  Pass pass;
  // A fresh Pass counts over every lexeme, and _evidence still holds the full collection from
  // above.
  _countPatterns(pass, false);
  _stress.assign(lexemes.size(), {});
  _source.assign(lexemes.size(), {});
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    const std::size_t n = std::min<std::size_t>(_az.formCount(lexemes[l]), 256);
    _stress[l].assign(n, -1);
    _source[l].assign(n, StressSource::none);
    if (_evidence[l].empty()) continue;
    ++_counts.lexemesWithEvidence;
    _inferLexeme(pass, l, _evidence[l], _stress[l], _source[l]);
  }
  // The model is trained before it fills any gaps, so its own guesses never feed back into it.
  _trainModel(pass, false, _stress);
  // The stem-ending model fills what the evidence left open, in the classes where it
  // measured right.
  for (std::size_t l = 0; l < lexemes.size(); ++l)
    if (_counts.modelEnabled[std::size_t(classOf(l))])
      _predictLexeme(pass, l, _stress[l], _source[l]);

  // Counts each form by its source and each lexeme as fully stressed, partly stressed or neither.
  // A lexeme with no forms counts as neither.
  for (std::size_t l = 0; l < lexemes.size(); ++l) {
    std::size_t stressed = 0;
    for (std::size_t f = 0; f < _stress[l].size(); ++f) {
      ++_counts.forms;
      ++_counts.bySource[std::size_t(_source[l][f])];
      stressed += _stress[l][f] >= 0;
    }
    if (stressed == _stress[l].size() && stressed > 0)
      ++_counts.fullyStressed;
    else if (stressed > 0)
      ++_counts.partlyStressed;
  }
  // The evidence is freed here, and the next run collects it again.
  _evidence.clear();
  _evidence.shrink_to_fit();
}

}  // namespace DataTools
