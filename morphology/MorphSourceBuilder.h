// Builds the source files of the grammatical dictionary from lemmas given as their word
// forms with grammar and stress: the lemma lines ("_bases.txt"), the endings automata
// ("_flexes.fsa", "_flexes_rev.fsa"), the flexion, grammar and accent models, the
// grammatical codes, the frequency classes and the entry order. MorphDict imports them
// (text files) or builds from them (data files); both sets can be written from one
// builder.
//
// How a lemma is encoded:
// - forms are stored in lower case (the dictionary capitalises names itself) and exact
//   duplicates (letters, grammar and stress) are dropped;
// - a comparative adjective form "по" + X, where X is a comparative form of the lemma
//   with the same grammar and the same stress two letters on, is stored as a second copy
//   of X right behind it: the dictionary derives the "по" form from such a pair;
// - the stem is the longest common start of the other forms, each form's ending the rest
//   ("#" for none);
// - the accent of a form is "A" + n, the stressed vowel being the n-th from the end, or
//   "0" when the stress is not known; one character stands for all forms when they agree.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dictlib/grammar/DGramInfo.h"

namespace DictLib {

class DGramTab;

struct MorphSourceForm {
  std::string text;  // Windows-1251 letters
  DGramInfo info;
  int stress = -1;  // letter index of the stressed vowel; -1 not known
};

struct MorphSourceLemma {
  std::vector<MorphSourceForm> forms;  // form 0 is the dictionary form
  int frequencyClass = 8;              // 0 (most frequent) to 8
};

class MorphSourceBuilder {
 public:
  static constexpr int kMaxFormLength = 30;
  // Models, endings and codes are written as two characters of 7 bits.
  static constexpr int kMaxModels = 16384;
  static constexpr int kMaxFrequencyClass = 8;

  // Why a lemma was not taken.
  enum Refusal {
    Accepted = 0,
    NoForms,
    BadLength,     // a form of no letters or more than 30
    BadCharacter,  // a control character, "+" or "#"
    BadGrammar,    // no part of speech, or one or a grammeme the table lacks
    BadStress,     // not a vowel of the form, or before its last "ё"
    RefusalCount
  };

  struct Statistics {
    int lemmas = 0;
    int forms = 0;
    int endings = 0;
    int codes = 0;
    int flexionModels = 0;
    int grammarModels = 0;
    int accentModels = 0;
    int fullStress = 0;     // lemmas whose every form is stressed
    int partialStress = 0;  // lemmas with some but not all forms stressed
    int yoParadigms = 0;    // lemmas with a form holding "ё"
    int mergedLemmas = 0;   // lemmas equal to another in every line and dropped
    int duplicateForms = 0;
    int poForms = 0;  // comparatives stored as pairs
    int refused[RefusalCount] = {};
    std::map<int, int> lemmasByPartOfSpeech;  // of form 0
    std::map<int, int> formsByPartOfSpeech;
    std::array<int, kMaxFrequencyClass + 1> lemmasByFrequency{};
  };

  // language: 0 Russian (the others as DGramTab::create takes them).
  explicit MorphSourceBuilder(int language = 0);
  ~MorphSourceBuilder();
  MorphSourceBuilder(const MorphSourceBuilder&) = delete;
  MorphSourceBuilder& operator=(const MorphSourceBuilder&) = delete;

  // Takes a lemma, or tells why not. A frequency class outside 0..8 is
  // std::invalid_argument. No lemma can be added once the sources were written.
  Refusal addLemma(const MorphSourceLemma& lemma);

  // Writes the sources at basePath + suffix (UTF-16 path), each file atomically. The text
  // set has one model, code or number a line; the data set the binary forms. Both write
  // the same "_bases.txt" and automata. std::invalid_argument when nothing was added or a
  // limit of the format is exceeded; Platform::FileError on a write failure.
  void writeText(std::u16string_view basePath);
  void writeData(std::u16string_view basePath);

  // Valid once the sources were written (or finish was called).
  const Statistics& statistics() const { return _stats; }
  // Sorts and numbers everything; called by the writers.
  void finish();

  // The sorted lemma lines and, for each, its frequency class and its dictionary form.
  const std::vector<std::string>& lemmaLines() const { return _lines; }

 private:
  struct Lemma {
    std::string stem;
    std::vector<int> endings;  // ids of _endingTexts
    std::vector<int> infos;    // ids of _infos
    std::string accents;       // one character a form
    std::string headword;      // form 0
    int frequency = 0;
    bool yo = false;
  };

  int _internEnding(const std::string& text);
  int _internInfo(const DGramInfo& info);
  void _writeCommon(std::u16string_view basePath);

  int _language;
  DGramTab* _table;
  std::vector<Lemma> _lemmas;
  std::vector<std::string> _endingTexts;
  std::unordered_map<std::string, int> _endingIds;
  std::vector<DGramInfo> _infos;
  std::map<std::pair<int, std::uint64_t>, int> _infoIds;
  bool _finished = false;

  // Results of finish.
  Statistics _stats;
  std::vector<std::string> _lines;
  std::vector<int> _lineFrequency;
  std::vector<std::uint32_t> _lemmaNumbers;
  std::vector<std::string> _sortedEndings;
  std::vector<DGramInfo> _codes;
  std::vector<std::string> _flexionModels;
  std::vector<std::string> _grammarModels;
  std::vector<std::string> _accentModels;
};

}  // namespace DictLib
