// The rules of the grammar that stress forms from other forms of their word, once the
// evidence, its patterns and the stem-ending model have spoken. Each rule sees one lexeme's
// forms at a time (their text, grammar, stress and where the stress came from) and runs in
// the order of stressRules(); a rule that needs what other lexemes say looks at every
// lexeme first. A new rule is one function and one line of that list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "databuild/FormGrammar.h"
#include "databuild/StressInference.h"

namespace DataTools {

class AzDictionary;
struct AzLexeme;

// What the rules read beside the forms, and the stresses they change.
struct StressRuleContext {
  const AzDictionary& az;
  const StressLexicon& lexicon;
  const std::vector<FormGrammar>& grammar;  // per tag
  const std::vector<int>& classOfTag;       // the lexicon's part-of-speech class, per tag
  // Lexemes that spell a lexicon spelling, and their dictionary form (empty for several).
  const std::unordered_map<std::string, int>& lexemesOfSpelling;
  const std::unordered_map<std::string, std::string>& lemmaOfSpelling;
  const std::vector<bool>& withEvidence;  // per lexeme: the lexicon or "ё" spoke for a form
  std::vector<std::vector<int>>& stress;
  std::vector<std::vector<StressSource>>& source;
  std::vector<std::vector<int>>& alt;
  StressRuleCount* count = nullptr;  // of the rule that runs

  // Several lexemes spell it, and a record of it may be any one's.
  bool contested(const std::string& text) const;
};

// One lexeme's forms as the rules see them.
class LexemeForms {
 public:
  LexemeForms(StressRuleContext& context, std::size_t lexeme);

  std::size_t lexeme() const { return _l; }
  std::size_t size() const { return _context.stress[_l].size(); }
  const std::string& text(std::size_t f) const;
  const std::vector<std::string>& texts() const;
  const FormGrammar& grammar(std::size_t f) const;
  const FormGrammar& head() const { return grammar(0); }
  const std::string& stem() const;
  std::size_t prefixSize(std::size_t f) const;
  // Where the form's ending starts (after its prefix and the lexeme's stem).
  std::size_t suffixStart(std::size_t f) const;
  // The lexicon's part-of-speech class of the lexeme (0..10).
  int lexemeClass() const;
  bool withEvidence() const { return _context.withEvidence[_l]; }

  int stress(std::size_t f) const { return _context.stress[_l][f]; }
  StressSource source(std::size_t f) const { return _context.source[_l][f]; }
  int alt(std::size_t f) const { return _context.alt[_l][f]; }
  // Stressed by the lexicon's record of its spelling or by its "ё".
  bool recorded(std::size_t f) const {
    return source(f) == StressSource::lexicon || source(f) == StressSource::yo;
  }
  // Stressed by evidence, patterns or a rule, not by the stem-ending model's guess.
  bool decided(std::size_t f) const {
    return stress(f) >= 0 && source(f) != StressSource::model && source(f) != StressSource::none;
  }
  bool hasYo(std::size_t f) const;
  void set(std::size_t f, int index, StressSource from = StressSource::pattern);
  void setAlt(std::size_t f, int index) { _context.alt[_l][f] = index; }

  const StressRuleContext& context() const { return _context; }
  // The forms of another lexeme.
  LexemeForms other(std::size_t lexeme) const { return LexemeForms(_context, lexeme); }

 private:
  StressRuleContext& _context;
  std::size_t _l;
  const AzLexeme& _lexeme;
  mutable std::vector<std::string> _texts;
};

class StressRule {
 public:
  explicit StressRule(const char* name) : _name(name) {}
  virtual ~StressRule() = default;
  const char* name() const { return _name; }
  // Whether the rule looks at every lexeme before it applies to any.
  virtual bool looksFirst() const { return false; }
  virtual void look(const LexemeForms&) {}
  virtual void apply(LexemeForms& forms) = 0;

 private:
  const char* _name;
};

// The rules in the order they run.
std::vector<std::unique_ptr<StressRule>> stressRules();

// Letter index helpers the rules share with the inference (Windows-1251 text).
int vowelsIn(std::string_view s);
int vowelNumber(const std::string& text, int index);    // vowels before the letter
int indexOfVowel(const std::string& text, int number);  // the letter of vowel `number`, or -1
// Letter index -> d (relative to the stem: 0 its last vowel, -1 the ending's first) and back.
int stemOffsetOf(const std::string& text, int index, std::size_t suffixStart);
int indexOfStemOffset(const std::string& text, int d, std::size_t suffixStart);

}  // namespace DataTools
