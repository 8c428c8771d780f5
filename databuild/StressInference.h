// Puts the stress on the forms of az's lexemes from a lexicon of stressed spellings
// (festvox-ru with "ё" restored) and from "ё" itself, which is always stressed.
//
// A form's stress is kept relative to its lexeme's stem: d >= 0 is the stem's vowel d
// counted from the stem's end (0 = its last vowel), d < 0 a vowel of the ending (-1 = its
// last vowel). Lexemes of one paradigm share their endings, so d says the same thing
// across them: stress on the ending, or on the stem at the lexeme's own place.
//
// 1. Evidence: the lexicon's stresses of the form's spelling (none before its last "ё"),
//    else the last "ё". A lexicon record is evidence for one form, not for every form so
//    spelled: where a spelling stands for forms of different kinds in the lexeme
//    ("глаза": genitive singular and nominative plural), it is kept apart.
// 2. Patterns: over all lexemes, how the stress of one form predicts that of another
//    (stem or which ending vowel): per paradigm and form pair, and, for pairs that are
//    rare in their paradigm, per pair of (tag, ending) shared across paradigms.
// 3. A lexeme with evidence: a form with one evidence value takes it, unless the
//    lexeme's own pattern refuses it (strongly, or where the record fits another lexeme
//    of the spelling; only forms no other lexeme spells alike vote: "голу́бой" is
//    refused, "ду́ше" of "душ" cannot refute "душа́"); the others take what every confident pattern
//    from its evidence forms agrees on, a stem stress going to the lexeme's stem vowel. Forms of a
//    shared spelling follow the forms that govern their kind (the other oblique singular cases, the
//    plural by gender, the singular imperative), and the lexicon's stress goes to one of them that
//    nothing else decided. Two nouns of one paradigm and stem ("за́мок", "замо́к") keep both
//    readings. Disagreement, weak patterns or an unknown stem vowel leave the form undetermined.
// 4. A lexeme without evidence: each form takes the stress that lexemes of its paradigm
//    with the same stem ending have (longest ending of enough support, one value for
//    nearly all), but only in the part-of-speech classes and families of word endings
//    where a held-out measurement shows such predictions right for at least the required
//    share of forms; ending stresses are dropped where the dictionary form stays open.
// 5. and 6. are the rules of StressRules.h, each a function over one lexeme's forms, run in
//    one ordered list. What the forms' grammar fixes: the full forms of an adjective or participle
//    keep one stressed vowel, an adjective's "-ой" and a "вы-" perfective's prefix are stressed
//    (and a masculine noun's of "вы-" and one syllable, where only the model spoke), the short
//    forms of an adjective follow each other (темё́н: темно́; убо́ги: убо́го) and an adverb its short
//    neuter, and a form of one vowel is stressed on it.
// 6. Forms tied by grammar to others of their word follow them, where a record of another
//    word or a guess would not: a reflexive verb its twin (вспо́мнюсь), a verb's past its
//    root's ending under other prefixes (жила́, пришла́) or its participle's (взяла́), the
//    present's persons each other (лети́шь, бреду́, целу́ю), a guessed first person and its
//    imperative the infinitive's ending (вспорю́, вспори́), a masculine's nominative its
//    end-stressed genitive (солове́й), a feminine's singular its nominative (бы́ли, бы́лью),
//    a full-vowel stem's nominative plural its first vowel (го́ловы), and an open short
//    feminine its comparative's record (мила́).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "databuild/FormGrammar.h"

namespace DataTools {

class AzDictionary;

// Stressed spellings: letter indexes of the stressed vowel per lower-case word
// (Windows-1251). A word may have several (homographs).
class StressLexicon {
 public:
  void add(std::string_view word, int stressIndex);
  // A record of a word tagged with its part of speech: the stress and the class, and which
  // class stressed it so.
  void add(std::string_view word, int stressIndex, int partOfSpeech);
  // The stresses of a word; null when the lexicon does not have it.
  const std::vector<int>* find(std::string_view word) const;
  // The stresses of a word that are evidence for a form of the class given (0..10; any
  // other value takes every record). Where the word's records stress it differently under
  // different parts of speech, each stress is its own lexeme's: "по́сле" a preposition's, not
  // the case of посо́л spelled alike ("после́"), and the other way round. Records of the
  // form's class or of one that stresses alike (an adverb and a function word, a verb and
  // its verbal adverbs) count, and so does a record of a class that no form so spelled has
  // (`spelledAs`, bit per class of the forms of every lexeme of the spelling): the tag's
  // error, which may be anyone's. A word of one stress keeps it for every form. Empty when
  // nothing counts or the lexicon lacks the word.
  std::vector<int> stressesFor(std::string_view word, int partOfSpeech,
                               std::uint16_t spelledAs) const;
  // The classes whose records are evidence for a form of class c (bit per class).
  static std::uint16_t alikeClasses(int c);
  std::size_t size() const { return _words.size(); }

  // The part-of-speech classes (0..10) the lexicon's records of a word are tagged with.
  void addClass(std::string_view word, int partOfSpeech);
  bool hasClass(std::string_view word, int partOfSpeech) const;

 private:
  std::unordered_map<std::string, std::vector<int>> _words;
  std::unordered_map<std::string, std::uint16_t> _classes;  // bit per class
  // The classes of each stress of a word, beside _words (bit per class; 0 untagged).
  std::unordered_map<std::string, std::vector<std::uint16_t>> _stressClasses;
};

enum class StressSource : std::uint8_t {
  none,     // undetermined
  lexicon,  // the spelling's stress in the lexicon
  yo,       // the form's last "ё"
  pattern,  // from the lexeme's other forms
  model,    // predicted from the paradigm and stem ending (no evidence in the lexeme)
  vowel,    // the form's only vowel
};
constexpr std::size_t kStressSources = 6;

struct StressSettings {
  double patternShare = 0.95;  // a pattern's commonest outcome at least this share
  int paradigmSupport = 4;     // observations of a form pair within one paradigm
  int sharedSupport = 10;      // observations of a (tag, ending) pair across paradigms
  int maxEvidencePairs = 40;   // evidence forms per lexeme that enter the pair counts
  // A stem-ending prediction's commonest outcome share. Below about 0.93 the held-out
  // accuracy of the classes that use the model falls under requiredAccuracy; above it,
  // many reliable predictions are given up (0.97 left 130,000 fewer rhyme words for a
  // gain of 0.1% in agreement with an independent stress dictionary).
  double modelShare = 0.93;
  int modelSupport = 5;  // lexeme forms behind a stem-ending prediction
  int modelEnding = 5;   // longest stem ending looked at
  // The shortest stem ending that may decide: a paradigm alone is too little (its few
  // known lexemes stressed "тоско́й" put "авионико́й" on every noun of it).
  int modelMinEnding = 1;
  double requiredAccuracy = 0.95;  // held-out accuracy a class needs for predictions
  int minHeldOutForms = 200;       // and the held-out forms it is measured on
  int heldOutModulus = 10;         // one lexeme (and spelling) in this many is held out
  // The stem-ending model is judged per family of word endings (the last familyLetters
  // letters of a form) as well as per class: a family measured on at least
  // familyMinForms held-out forms needs requiredAccuracy, or its forms stay unstressed.
  int familyLetters = 4;
  int familyMinForms = 10;
};

// What one rule of the grammar did: the open forms it stressed and the stressed ones it
// moved, and of those the forms whose spelling the lexicon records and where it agrees.
struct StressRuleCount {
  std::string name;
  std::size_t stressed = 0, changed = 0;
  std::size_t withRecord = 0, agreeing = 0;
};

struct StressCounts {
  std::size_t forms = 0;
  std::array<std::size_t, kStressSources> bySource{};  // indexed by StressSource
  std::size_t alternatives = 0;  // forms given a second stress (homographs in one lexeme)
  std::size_t lexemesWithEvidence = 0;
  std::size_t fullyStressed = 0;
  std::size_t partlyStressed = 0;
  // Held-out measurements: forms predicted and right.
  std::size_t patternHeldOut = 0, patternPredicted = 0, patternRight = 0;
  // Held-out spellings shared by forms of different kinds in one lexeme ("глаза": genitive
  // singular and nominative plural): lexicon stresses given to one of those forms.
  std::size_t sharedHeldOut = 0, sharedPredicted = 0, sharedRight = 0;
  std::size_t familiesMeasured = 0, familiesUsed = 0;
  std::array<std::size_t, 11> modelPredicted{}, modelRight{};  // by class of form 0
  std::array<bool, 11> modelEnabled{};
  std::vector<StressRuleCount> rules;  // in the order they ran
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
  // A second stress of a form, or -1: both readings of a spelling the lexicon gives for
  // one lexeme's form where its patterns cannot tell which is meant.
  const std::vector<std::vector<int>>& alternatives() const { return _alt; }
  const StressCounts& counts() const { return _counts; }

 private:
  struct Evidence {
    std::uint8_t form;
    std::int8_t d;
    bool yo;      // from the form's "ё", not from the lexicon
    bool shared;  // the spelling stands for forms of different kinds in the lexeme
  };
  struct Pass;

  // The classes of the forms of every lexeme spelled as a lexicon word.
  void _collectSpellingClasses();
  // The lexicon's stresses of form f of lexeme l that are evidence for it: those its part of
  // speech explains (StressLexicon::stressesFor).
  std::vector<int> _recordsOf(std::size_t l, std::size_t f, const std::string& text) const;
  void _collectEvidence(bool hideHeldOut);
  void _countPatterns(Pass& pass, bool skipHeldOutLexemes) const;
  // Stresses the forms of lexeme l that `stress` leaves open from the evidence given
  // (its own, or what the model predicted); taken values are marked `from`.
  void _inferLexeme(const Pass& pass, std::size_t l, const std::vector<Evidence>& evidence,
                    std::vector<int>& stress, std::vector<StressSource>& source,
                    std::vector<int>& alt) const;
  // The steps of _inferLexeme, over the state of one lexeme.
  struct LexemeWork;
  bool _contestedSpelling(const std::string& text) const;
  // `uncontestedOnly` leaves out the votes of spellings other lexemes share, `ownOnly` those
  // of spellings lexemes of another shape share.
  int _predict(const Pass& pass, const LexemeWork& w, std::size_t i, int& support, int& against,
               bool uncontestedOnly = false, bool ownOnly = false) const;
  // A spelling that lexemes of other shapes share may be theirs.
  bool _otherShapes(const std::string& text) const;
  bool _verbForm(const LexemeWork& w, std::size_t f) const;
  // The stem vowel a verb's own finite forms, infinitive and verbal adverbs agree on (its
  // participles may stress another: "за́данный" beside "зада́ть").
  void _findOwnStemVowel(LexemeWork& w) const;
  bool _onEnding(const LexemeWork& w, std::size_t i, int index) const;
  bool _place(LexemeWork& w, std::size_t i, int d, StressSource from) const;
  // Two nouns of one paradigm and stem ("за́мок", "замо́к"): the dictionary form's reading.
  void _findTwoNouns(LexemeWork& w, const std::vector<Evidence>& given) const;
  // The lexeme's stem vowel from its stem-stressed evidence.
  void _findStemVowel(LexemeWork& w) const;
  // An adjective's "-ой" and its short feminine's ending ("дорого́й", "дорога́").
  void _stressAdjectiveOj(LexemeWork& w) const;
  // A neuter in "-е" after a consonant keeps its singular on the stem ("го́ре", "по́ле").
  void _keepNeuterSingularOnStem(LexemeWork& w) const;
  // Each open form from its own evidence and what the patterns say.
  void _stressFromEvidence(const Pass& pass, LexemeWork& w) const;
  // A feminine's instrumental "-ью" as its nominative without an ending vowel ("бы́лью").
  void _followNominativeInInstrumental(LexemeWork& w) const;
  // Spellings of forms of different kinds: by rule, then the lexicon's stress to one of them.
  void _stressSharedSpellings(LexemeWork& w) const;
  // The shared spellings decided are evidence for the forms still open ("сини́ца").
  void _stressFromDecidedSpellings(const Pass& pass, LexemeWork& w) const;
  // The dictionary form's second reading through the lexeme ("за́мок" beside "замо́к").
  void _keepSecondReading(LexemeWork& w) const;
  // The stress of a form whose spelling it shares with a form of another kind, from the
  // forms of the lexeme that decide it (the genitive singular from the other oblique
  // singular cases, the nominative plural by gender from the plural or the accusative
  // singular, the plural imperative from the singular one), as a letter index or -1.
  int _ruleStress(std::size_t l, std::size_t i, const std::vector<std::string>& texts,
                  const std::vector<int>& stress, const std::vector<bool>& shared) const;
  // The vowel (counted from the word's start) that a feminine's dictionary form without
  // an ending vowel ("быль", "ло́шадь") gives its whole singular, which such nouns never
  // move; -1 where it is no such noun, its stress is open or another word's, or the
  // genitive's own record disagrees.
  int _singularVowel(std::size_t l, const std::vector<std::string>& texts,
                     const std::vector<int>& stress) const;
  void _trainModel(Pass& pass, bool skipHeldOutLexemes,
                   const std::vector<std::vector<int>>& stress) const;
  void _predictLexeme(const Pass& pass, std::size_t l, std::vector<int>& stress,
                      std::vector<StressSource>& source, bool judge, bool judgedFamiliesOnly) const;
  std::string _family(const std::string& text) const;
  // The steps of run(), in their order.
  // Measures the patterns and the stem-ending model on held-out lexicon words, and decides
  // the classes and families of endings where the model may be used.
  void _measureHeldOut();
  // Counts the patterns on all the evidence and stresses every lexeme that has some.
  void _inferFromEvidence(Pass& pass);
  // Trains the stem-ending model on the stresses found and fills what they left open.
  void _fillFromModel(Pass& pass);
  // The rules of the grammar (StressRules.h), in their order, each counted.
  void _applyRules();
  // The counts of the result by source and by lexeme.
  void _countResults();
  // The part-of-speech class (0..10) of lexeme l.
  int _classOf(std::size_t l) const;
  bool _heldOutLexeme(std::size_t l) const;
  bool _heldOutWord(std::string_view word) const;

  const AzDictionary& _az;
  const StressLexicon& _lexicon;
  std::vector<int> _classOfTag;
  StressSettings _settings;
  std::vector<FormGrammar> _grammar;                        // per tag
  std::vector<std::vector<Evidence>> _evidence;             // per lexeme
  std::unordered_map<std::string, int> _lexemesOfSpelling;  // lexicon spellings
  // The classes (bit per class) of the forms that spell a lexicon spelling.
  std::unordered_map<std::string, std::uint16_t> _classesOfSpelling;
  // The dictionary form of the lexemes that spell a lexicon spelling; empty for several.
  std::unordered_map<std::string, std::string> _lemmaOfSpelling;
  // The shape (a hash of all its spellings) of the lexemes that spell a lexicon spelling;
  // 0 for lexemes of several shapes, whose one record may be either's.
  std::unordered_map<std::string, std::uint64_t> _shapeOfSpelling;
  std::unordered_map<std::string, bool> _familyUsed;  // judged families of endings
  std::vector<std::vector<int>> _alt;
  // Spellings whose lexicon stress fits some lexeme's own pattern (found in a first pass).
  mutable std::unordered_set<std::string> _fitting;
  mutable bool _probing = false;
  std::vector<std::vector<int>> _stress;
  std::vector<std::vector<StressSource>> _source;
  StressCounts _counts;
};

}  // namespace DataTools
