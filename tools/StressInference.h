// Puts the stress on the forms of az's lexemes from a lexicon of stressed spellings
// (festvox-ru with "ё" restored) and from "ё" itself, which is always stressed.
//
// A form's stress is kept relative to its lexeme's stem: d >= 0 is the stem's vowel d
// counted from the stem's end (0 = its last vowel), d < 0 a vowel of the ending (-1 = its
// last vowel). Lexemes of one paradigm share their endings, so d says the same thing
// across them: stress on the ending, or on the stem at the lexeme's own place.
//
// 1. Evidence: the lexicon's stresses of the form's spelling (none before its last "ё"),
//    else the last "ё".
// 2. Patterns: over all lexemes, how the stress of one form predicts that of another
//    (stem or which ending vowel): per paradigm and form pair, and, for pairs that are
//    rare in their paradigm, per pair of (tag, ending) shared across paradigms.
// 3. A lexeme with evidence: a form with one evidence value takes it; the others take
//    what every confident pattern from its evidence forms agrees on, a stem stress going
//    to the lexeme's stem vowel (its evidence forms' commonest). Disagreement, weak
//    patterns or an unknown stem vowel leave the form undetermined.
// 4. A lexeme without evidence: each form takes the stress that lexemes of its paradigm
//    with the same stem ending have (longest ending of enough support, one value for
//    nearly all), but only in the part-of-speech classes where a held-out measurement
//    shows such predictions right for at least the required share of forms.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace DataTools {

class AzDictionary;

// Stressed spellings: letter indexes of the stressed vowel per lower-case word
// (Windows-1251). A word may have several (homographs).
class StressLexicon {
 public:
  void add(std::string_view word, int stressIndex);
  // The stresses of a word; null when the lexicon does not have it.
  const std::vector<int>* find(std::string_view word) const;
  std::size_t size() const { return _words.size(); }

 private:
  std::unordered_map<std::string, std::vector<int>> _words;
};

enum class StressSource : std::uint8_t {
  none,     // undetermined
  lexicon,  // the spelling's stress in the lexicon
  yo,       // the form's last "ё"
  pattern,  // from the lexeme's other forms
  model,    // predicted from the paradigm and stem ending (no evidence in the lexeme)
};

struct StressSettings {
  double patternShare = 0.95;      // a pattern's commonest outcome at least this share
  int paradigmSupport = 4;         // observations of a form pair within one paradigm
  int sharedSupport = 10;          // observations of a (tag, ending) pair across paradigms
  int maxEvidencePairs = 40;       // evidence forms per lexeme that enter the pair counts
  // A stem-ending prediction's commonest outcome share. Below about 0.93 the held-out
  // accuracy of the classes that use the model falls under requiredAccuracy; above it,
  // many reliable predictions are given up (0.97 left 130,000 fewer rhyme words for a
  // gain of 0.1% in agreement with an independent stress dictionary).
  double modelShare = 0.93;
  int modelSupport = 5;            // lexeme forms behind a stem-ending prediction
  int modelEnding = 5;             // longest stem ending looked at
  int modelMinEnding = 0;          // shortest
  double requiredAccuracy = 0.95;  // held-out accuracy a class needs for predictions
  int minHeldOutForms = 200;       // and the held-out forms it is measured on
  int heldOutModulus = 10;         // one lexeme (and spelling) in this many is held out
};

struct StressCounts {
  std::size_t forms = 0;
  std::array<std::size_t, 5> bySource{};  // indexed by StressSource
  std::size_t lexemesWithEvidence = 0;
  std::size_t fullyStressed = 0;
  std::size_t partlyStressed = 0;
  // Held-out measurements: forms predicted and right.
  std::size_t patternHeldOut = 0, patternPredicted = 0, patternRight = 0;
  std::array<std::size_t, 11> modelPredicted{}, modelRight{};  // by class of form 0
  std::array<bool, 11> modelEnabled{};
};

class StressInference {
 public:
  // classOf gives the part-of-speech class (0..10) of a lexeme by its form 0's tag index.
  StressInference(const AzDictionary& az, const StressLexicon& lexicon, std::vector<int> classOfTag,
                  StressSettings settings = {});

  // Measures on held-out data, decides where predictions are allowed, then stresses
  // every form. result[l][f] is the letter index of form f of lexeme l, or -1.
  void run();

  const std::vector<std::vector<int>>& stresses() const { return _stress; }
  const std::vector<std::vector<StressSource>>& sources() const { return _source; }
  const StressCounts& counts() const { return _counts; }

 private:
  struct Evidence {
    std::uint8_t form;
    std::int8_t d;
    bool yo;  // from the form's "ё", not from the lexicon
  };
  struct Pass;

  void _collectEvidence(bool hideHeldOut);
  void _countPatterns(Pass& pass, bool skipHeldOutLexemes) const;
  // Stresses the forms of lexeme l that `stress` leaves open from the evidence given
  // (its own, or what the model predicted); taken values are marked `from`.
  void _inferLexeme(const Pass& pass, std::size_t l, const std::vector<Evidence>& evidence,
                    std::vector<int>& stress, std::vector<StressSource>& source) const;
  void _trainModel(Pass& pass, bool skipHeldOutLexemes,
                   const std::vector<std::vector<int>>& stress) const;
  void _predictLexeme(const Pass& pass, std::size_t l, std::vector<int>& stress,
                      std::vector<StressSource>& source) const;
  bool _heldOutLexeme(std::size_t l) const;
  bool _heldOutWord(std::string_view word) const;

  const AzDictionary& _az;
  const StressLexicon& _lexicon;
  std::vector<int> _classOfTag;
  StressSettings _settings;
  std::vector<std::vector<Evidence>> _evidence;  // per lexeme
  std::vector<std::vector<int>> _stress;
  std::vector<std::vector<StressSource>> _source;
  StressCounts _counts;
};

}  // namespace DataTools
