#include "databuild/StressRules.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_set>

#include "databuild/AzDictionary.h"
#include "databuild/Cp1251Letters.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;

namespace DataTools {

int vowelsIn(std::string_view s) {
  int n = 0;
  for (char c : s) n += isLowerVowel(c);
  return n;
}

int vowelNumber(const std::string& text, int index) {
  return vowelsIn(std::string_view(text).substr(0, std::size_t(index)));
}

int indexOfVowel(const std::string& text, int number) {
  int seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (isLowerVowel(text[i]) && seen++ == number) return int(i);
  return -1;
}

int stemOffsetOf(const std::string& text, int index, std::size_t suffixStart) {
  const int after = vowelsIn(std::string_view(text).substr(std::size_t(index) + 1));
  return after - vowelsIn(std::string_view(text).substr(suffixStart));
}

int indexOfStemOffset(const std::string& text, int d, std::size_t suffixStart) {
  const int after = d + vowelsIn(std::string_view(text).substr(suffixStart));
  if (after < 0) return -1;
  int seen = 0;
  for (std::size_t i = text.size(); i-- > 0;)
    if (isLowerVowel(text[i]) && seen++ == after) return int(i);
  return -1;
}

bool StressRuleContext::contested(const std::string& text) const {
  const auto it = lexemesOfSpelling.find(text);
  return it != lexemesOfSpelling.end() && it->second > 1;
}

LexemeForms::LexemeForms(StressRuleContext& context, std::size_t lexeme)
    : _context(context), _l(lexeme), _lexeme(context.az.lexemes()[lexeme]) {}

const std::vector<std::string>& LexemeForms::texts() const {
  if (_texts.size() != size()) {
    _texts.resize(size());
    for (std::size_t f = 0; f < size(); ++f) _texts[f] = _context.az.formText(_lexeme, f);
  }
  return _texts;
}

const std::string& LexemeForms::text(std::size_t f) const { return texts()[f]; }

const FormGrammar& LexemeForms::grammar(std::size_t f) const {
  return _context.grammar[_context.az.paradigms()[_lexeme.paradigm].tag[f]];
}

const std::string& LexemeForms::stem() const { return _lexeme.stem; }

std::size_t LexemeForms::prefixSize(std::size_t f) const {
  return _context.az.formPrefix(_lexeme, f).size();
}

std::size_t LexemeForms::suffixStart(std::size_t f) const {
  return prefixSize(f) + _lexeme.stem.size();
}

int LexemeForms::lexemeClass() const {
  const int c = _context.classOfTag[_context.az.paradigms()[_lexeme.paradigm].tag[0]];
  return c >= 0 && c < 11 ? c : 10;
}

bool LexemeForms::hasYo(std::size_t f) const { return text(f).find(kYo) != std::string::npos; }

void LexemeForms::set(std::size_t f, int index, StressSource from) {
  int& stress = _context.stress[_l][f];
  if (StressRuleCount* count = _context.count; count && index != stress && index >= 0) {
    ++(stress < 0 ? count->stressed : count->changed);
    const std::vector<int>* known = _context.lexicon.find(text(f));
    if (known && vowelsIn(text(f)) > 1) {
      ++count->withRecord;
      count->agreeing += std::count(known->begin(), known->end(), index) > 0;
    }
  }
  stress = index;
  _context.source[_l][f] = from;
}

namespace {

constexpr int kVerbClass = 4;  // the lexicon's class of finite verbs and infinitives
constexpr int kNounClass = 0;  // and of common nouns

using P = PartOfSpeech;

// A rule that needs nothing but the lexeme's own forms.
class LexemeRule : public StressRule {
 public:
  LexemeRule(const char* name, void (*rule)(LexemeForms&)) : StressRule(name), _rule(rule) {}
  void apply(LexemeForms& forms) override { _rule(forms); }

 private:
  void (*_rule)(LexemeForms&);
};

// A feminine of a full-vowel stem ("-олов", "-ород", "-орон", "-олос", "-еред") stressed on
// the ending in the nominative singular and in the dative, instrumental or locative plural
// stresses the first vowel of its nominative plural spelled as the genitive singular, as
// its accusative singular does ("го́ловы", "бо́роды", "сто́роны" beside "головы́"). Done
// after the stem-ending model learnt from the lexemes, which this must not teach.
void retractFullVowelPlurals(LexemeForms& w) {
  const std::string& stem = w.stem();
  const std::size_t m = stem.size();
  const FormGrammar& first = w.head();
  if (!first.is(P::noun) || first.gender != 'f' || first.number != 1 || first.kase != 'n' ||
      m < 4 || stem[m - 4] != stem[m - 2] || (stem[m - 4] != kLowerO && stem[m - 4] != kYe) ||
      (stem[m - 3] != '\xEB' && stem[m - 3] != '\xF0') ||  // л, р
      !isLowerConsonant(stem[m - 1]))
    return;
  const std::size_t n = w.size();
  // Stressed on the word's last vowel, in its ending.
  auto onEnding = [&](std::size_t f) {
    const std::size_t start = w.prefixSize(f) + m;
    return w.stress(f) >= 0 && std::size_t(w.stress(f)) >= start &&
           vowelNumber(w.text(f), w.stress(f)) == vowelsIn(w.text(f)) - 1;
  };
  bool plural = false;
  for (std::size_t f = 0; f < n && !plural; ++f) {
    const FormGrammar& k = w.grammar(f);
    plural = k.number == 2 && (k.kase == 'd' || k.kase == 'i' || k.kase == 'l') && onEnding(f);
  }
  if (!plural || !onEnding(0) || w.prefixSize(0) != 0) return;
  for (std::size_t f = 0; f < n; ++f) {
    const FormGrammar& k = w.grammar(f);
    if (k.number != 2 || (k.kase != 'n' && k.kase != 'a') || w.hasYo(f)) continue;
    bool asGenitive = false;
    for (std::size_t g = 0; g < n && !asGenitive; ++g)
      asGenitive = w.text(g) == w.text(f) && w.grammar(g).number == 1 && w.grammar(g).kase == 'g';
    if (!asGenitive) continue;
    w.set(f, indexOfVowel(w.text(f), 0));
  }
}

// What the rules that derive a form from another of its word share.
//
// A form a derivation may stress: nothing but the stem-ending model's guess stands there,
// and no "ё" decides it.
bool derivable(const LexemeForms& w, std::size_t f) {
  return (w.stress(f) < 0 || w.source(f) == StressSource::model) && !w.hasYo(f);
}

// Stresses vowel `number` (counted from the word's start) of form f where f is derivable.
void deriveVowel(LexemeForms& w, std::size_t f, int number) {
  if (number < 0 || !derivable(w, f)) return;
  const int index = indexOfVowel(w.text(f), number);
  if (index >= 0) w.set(f, index);
}

// A record of the form's own spelling, which no other lexeme shares.
bool ownRecord(const LexemeForms& w, std::size_t f) {
  return w.recorded(f) && !w.context().contested(w.text(f));
}

// Stresses vowel `number` of form f over anything but its own record or "ё": a derivation
// from a firm base outweighs a pattern or another word's record.
void deriveOver(LexemeForms& w, std::size_t f, int number) {
  if (number < 0 || w.hasYo(f) || ownRecord(w, f)) return;
  const int index = indexOfVowel(w.text(f), number);
  if (index >= 0 && index != w.stress(f)) w.set(f, index);
}

// The first decided form that `want` accepts, or size() for none.
template <typename Want>
std::size_t decidedForm(const LexemeForms& w, Want&& want) {
  for (std::size_t f = 0; f < w.size(); ++f)
    if (w.decided(f) && want(w.grammar(f))) return f;
  return w.size();
}

// A decided form another may be derived from: its spelling is no other verb's (the
// twins of one dictionary form, "выводить" of both aspects, may share it): "признаю́т" of
// "признава́ть" is also "призна́ют" of "призна́ть".
bool ownSpelling(const LexemeForms& w, std::size_t f) {
  const auto& lemmas = w.context().lemmaOfSpelling;
  const auto it = lemmas.find(w.text(f));
  return it == lemmas.end() || !it->second.empty();
}

// The spelling with "е" for "ё" (берёг, берегла).
std::string withoutYo(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), kYo, kYe);
  return out;
}

// The spelling without a reflexive particle.
std::string_view withoutParticle(std::string_view text) {
  if (text.ends_with("ся"_w) || text.ends_with("сь"_w))  // "ся", "сь"
    return text.substr(0, text.size() - 2);
  return text;
}

bool presentPerson(const FormGrammar& k, int person, int number) {
  return k.is(P::verb) && !k.imperative && k.person == person && k.number == number &&
         (k.tense == 'r' || k.tense == 'f');
}

// The active present participle is stressed as the third person plural in "-ущий", "-ющий"
// (рису́ют: рису́ющий; пи́шут: пи́шущий) and as the first person singular in "-ащий",
// "-ящий" (люблю́: любя́щий beside лю́бят; ви́жу: ви́дящий), on the same vowel.
void activePresentParticiples(LexemeForms& w) {
  if (!w.head().is(P::infinitive)) return;
  const std::size_t plural =
      decidedForm(w, [](const FormGrammar& k) { return presentPerson(k, 3, 2) && k.tense == 'r'; });
  const std::size_t first =
      decidedForm(w, [](const FormGrammar& k) { return presentPerson(k, 1, 1) && k.tense == 'r'; });
  for (std::size_t f = 0; f < w.size(); ++f) {
    const FormGrammar& k = w.grammar(f);
    if (!k.is(P::participle) || k.passive || k.tense != 'r') continue;
    const std::string& text = w.text(f);
    const std::size_t shch = text.rfind('\xF9');  // "щ"
    if (shch == std::string::npos || shch == 0) continue;
    const char vowel = text[shch - 1];
    const bool firstConjugation = vowel == '\xF3' || vowel == '\xFE';      // у, ю
    const bool secondConjugation = vowel == kLowerA || vowel == kLowerYa;  // а, я
    const std::size_t base = firstConjugation ? plural : secondConjugation ? first : w.size();
    if (base == w.size() || !ownSpelling(w, base)) continue;
    const int vowels = vowelsIn(std::string_view(text).substr(0, shch));
    if (vowelsIn(withoutParticle(w.text(base))) != vowels) continue;
    deriveVowel(w, f, vowelNumber(w.text(base), w.stress(base)));
  }
}

// The active past participle and the past verbal adverb in "-вший", "-в", "-вши" keep the
// infinitive's stressed vowel (рисова́ть: рисова́вший, рисова́в; прода́ть: прода́вший beside
// про́дал), or else the masculine past's (рисова́л). Whatever a pattern said of them gives
// way: only a record of the form itself stands.
void activePastParticiples(LexemeForms& w) {
  if (!w.head().is(P::infinitive)) return;
  std::string base;
  int stress = -1;
  auto stemOf = [](std::string_view text, std::string_view ending) {
    text = withoutParticle(text);
    if (text.ends_with("т"_w) && ending == "ть"_w) text.remove_suffix(1);  // "-ться"
    return text.ends_with(ending) ? std::string(text.substr(0, text.size() - ending.size()))
                                  : std::string();
  };
  if (w.decided(0)) {
    base = stemOf(w.text(0), "ть"_w);  // "ть"
    stress = w.stress(0);
  }
  if (base.empty()) {
    const std::size_t past = decidedForm(w, [](const FormGrammar& k) {
      return k.is(P::verb) && k.tense == 'p' && k.gender == 'm' && k.number == 1;
    });
    if (past == w.size()) return;
    base = stemOf(w.text(past), "л"_w);  // "л"
    stress = w.stress(past);
  }
  if (base.empty() || !isLowerVowel(base.back()) || stress < 0 ||
      std::size_t(stress) >= base.size())
    return;
  const std::string withV = base + "\xE2";  // "в"
  for (std::size_t f = 0; f < w.size(); ++f) {
    const FormGrammar& k = w.grammar(f);
    const bool participle = k.is(P::participle) && !k.passive && k.tense == 'p';
    const bool gerund = k.is(P::gerund) && k.tense == 'p';
    // A record of a spelling a word of another dictionary form shares may be that word's
    // (the surname Го́рев beside горе́в); the two aspects of one infinitive share theirs.
    if ((!participle && !gerund) || !w.text(f).starts_with(withV) ||
        (w.recorded(f) && ownSpelling(w, f)))
      continue;
    if (w.stress(f) != stress) w.set(f, stress);
  }
}

// The active past participle in "-ший" after a consonant keeps the masculine past's vowel
// (помо́г: помо́гший, привёз: привёзший); not after "-р" (у́мер: уме́рший).
void consonantPastParticiples(LexemeForms& w) {
  if (!w.head().is(P::infinitive)) return;
  const std::size_t masculine = decidedForm(w, [](const FormGrammar& k) {
    return k.is(P::verb) && k.tense == 'p' && k.gender == 'm' && k.number == 1;
  });
  if (masculine < w.size()) {
    const std::string bare = withoutYo(withoutParticle(w.text(masculine)));
    if (!bare.empty() && isLowerConsonant(bare.back()) && !bare.ends_with("л"_w) &&
        !bare.ends_with("р"_w))
      for (std::size_t f = 0; f < w.size(); ++f) {
        const FormGrammar& k = w.grammar(f);
        if (k.is(P::participle) && !k.passive && k.tense == 'p' &&
            withoutYo(w.text(f)).starts_with(bare + "ш"_w))
          deriveVowel(w, f, vowelNumber(w.text(masculine), w.stress(masculine)));
      }
  }
}

// The passive present participle, full and short, is stressed as the first person plural
// (храни́м: храни́мый, храни́ма; ви́дим: ви́димый, ви́димы), but on that person's ending
// of a verb whose infinitive has it there (люби́ть, лю́бим: люби́мый).
void passivePresentParticiples(LexemeForms& w) {
  if (!w.head().is(P::infinitive)) return;
  const std::size_t plural =
      decidedForm(w, [](const FormGrammar& k) { return presentPerson(k, 1, 2) && k.tense == 'r'; });
  if (plural == w.size()) return;
  const std::string& base = w.text(plural);
  int vowel = vowelNumber(base, w.stress(plural));
  const int last = vowelsIn(base) - 1;
  if (!ownSpelling(w, plural)) return;
  // A verb of the second conjugation stressed on the ending in the infinitive and on the
  // stem in this person moves its stress (носи́ть, но́сим): носи́мый.
  const std::string& infinitive = w.text(0);
  const std::string_view bare = withoutParticle(infinitive);
  if (vowel != last && base.ends_with("им"_w) && w.decided(0) &&
      vowelNumber(infinitive, w.stress(0)) == vowelsIn(bare) - 1 &&
      (bare.ends_with("ить"_w) || bare.ends_with("еть"_w)))
    vowel = last;
  for (std::size_t f = 0; f < w.size(); ++f) {
    const FormGrammar& k = w.grammar(f);
    if ((k.is(P::participle) || k.is(P::shortParticiple)) && k.passive && k.tense == 'r' &&
        w.text(f).starts_with(base))
      deriveVowel(w, f, vowel);
  }
}

// The short forms of a passive present participle keep its full forms' stress (люби́мый:
// люби́м, люби́ма, люби́мо, люби́мы; ви́димый: ви́димы), over a pattern or the record of
// another word spelled alike (лю́бим, the first person plural).
void shortPassivePresentParticiples(LexemeForms& w) {
  if (!w.head().is(P::infinitive)) return;
  const std::size_t full = decidedForm(w, [](const FormGrammar& k) {
    return k.is(P::participle) && k.passive && k.tense == 'r' && k.gender == 'm' && k.number == 1 &&
           k.kase == 'n';
  });
  if (full == w.size() || w.text(full).size() < 4) return;
  const std::string& text = w.text(full);
  const std::string stem = text.substr(0, text.size() - 2);  // "-ый", "-ий"
  const int vowel = vowelNumber(text, w.stress(full));
  if (vowel >= vowelsIn(stem)) return;
  for (std::size_t f = 0; f < w.size(); ++f) {
    const FormGrammar& k = w.grammar(f);
    if (!k.is(P::shortParticiple) || !k.passive || k.tense != 'r' || !w.text(f).starts_with(stem))
      continue;
    // A record of the masculine spelled as the first person plural is that person's
    // (но́сим: носи́м).
    bool person = false;
    for (std::size_t g = 0; g < w.size() && !person; ++g)
      person = presentPerson(w.grammar(g), 1, 2) && w.text(g) == w.text(f);
    const int index = indexOfVowel(w.text(f), vowel);
    if (person && !w.hasYo(f) && index >= 0 && index != w.stress(f))
      w.set(f, index);
    else
      deriveOver(w, f, vowel);
  }
}

// Verbs in "-ать", "-ять" of a root of one syllable whose passive participle draws the
// stress back onto the prefix (о́тданный, пе́реданный, за́нятый, на́чатый, со́бранный); its
// short feminine is stressed on the ending (отдана́, занята́).
// 0: no such root; 1: its short feminine keeps the stem (у́знанный, у́знана); 2: it is
// stressed on its ending (о́тданный, отдана́; alone: да́нный, дана́; взя́тый, взята́).
int retractingRoot(std::string_view root) {
  for (const char* r : {"да"_w, "зда"_w, "гна"_w, "бра"_w, "зва"_w, "рва"_w, "дра"_w, "тка"_w,
                        "ня"_w, "ча"_w, "сла"_w, "стла"_w, "взя"_w, "сня"_w})
    if (root == r) return 2;
  for (const char* r : {"зна"_w, "спа"_w, "жда"_w})
    if (root == r) return 1;
  return 0;
}

const std::vector<std::string>& verbPrefixes() {
  static const std::vector<std::string> prefixes = [] {
    std::vector<std::string> v;
    for (const char* x :
         {"в"_w,   "вз"_w,  "во"_w,   "воз"_w, "вос"_w,  "вс"_w,   "до"_w,  "за"_w,   "из"_w,
          "изо"_w, "ис"_w,  "на"_w,   "над"_w, "надо"_w, "недо"_w, "о"_w,   "об"_w,   "обо"_w,
          "от"_w,  "ото"_w, "пере"_w, "по"_w,  "под"_w,  "подо"_w, "пре"_w, "пред"_w, "при"_w,
          "про"_w, "раз"_w, "разо"_w, "рас"_w, "с"_w,    "со"_w,   "у"_w})
      v.emplace_back(x);
    return v;
  }();
  return prefixes;
}

// The passive past participle from the infinitive's stress by its known shifts:
// - an infinitive in "-ать", "-ять" stressed there draws the stress one vowel back (чита́ть:
//   чи́танный, держа́ть: де́ржанный, рисова́ть: рисо́ванный), onto the prefix for a root of
//   one syllable that retracts (отда́ть: о́тданный, переда́ть: пе́реданный, заня́ть: за́нятый;
//   a prefix of two vowels but "пере" keeps its last: обо́бранный); a participle in "-тый"
//   of any other root keeps the infinitive's vowel (пожа́тый, измя́тый);
// - an infinitive stressed on its stem keeps that vowel (ре́зать: ре́занный, ви́деть:
//   ви́денный);
// - a verb in "-ить", "-еть" stressed on its stem keeps that vowel where the present does
//   (ста́вить: ста́вленный, ви́деть: ви́денный);
// - a verb in "-ить" stressed on the ending in every person (реши́ть, решу́, реши́шь)
//   stresses "-е́нн-" (решённый), and its short forms their endings (решена́).
// The full forms keep one stress. The short forms keep the full one's vowel, but the
// feminine of a mobile root (занята́, отдана́; not у́знана), or of a participle in "-ённый", is
// stressed on its ending (хранена́), and so are the neuter and plural of the latter (хранено́);
// those of a mobile root alone stay open where no record speaks (дано́ beside взя́то).
void passivePastParticiples(LexemeForms& w) {
  if (!w.head().is(P::infinitive)) return;
  const std::string& infinitive = w.text(0);
  const bool known = w.decided(0) && infinitive.size() >= 4 && infinitive.ends_with("ть"_w);
  const int infinitiveVowel = known ? vowelNumber(infinitive, w.stress(0)) : -1;
  // An infinitive recorded as itself decides over the participle's patterns and over
  // records of other words spelled as its forms (занята́я of "занятой": за́нятая).
  const bool strong = known && ownRecord(w, 0);
  const int lastVowel = vowelsIn(infinitive) - 1;
  const char before = known ? infinitive[infinitive.size() - 3] : 0;
  const std::string stem = known ? infinitive.substr(0, infinitive.size() - 2) : std::string();
  int full = -1;             // the full forms' vowel
  bool endingShort = false;  // the short feminine on its ending
  bool allEndings = false;   // every short form but the masculine on its ending
  bool unprefixed = false;   // a root of one syllable alone
  bool stemBefore = false;   // "-ить", "-еть": the participle replaces the vowel
  bool mobile = false;       // "-ить", "-еть" of a present that moves its stress
  bool stemParticiple = false;  // and a participle without "ё" (ку́ренный, not делённый)
  if (before == kLowerA || before == kLowerYa) {
    if (infinitiveVowel < lastVowel) {
      full = infinitiveVowel;
    } else if (lastVowel == 0) {
      full = 0;
      unprefixed = true;
      endingShort = retractingRoot(stem) == 2;
    } else {
      for (const std::string& prefix : verbPrefixes()) {
        if (!stem.starts_with(prefix) ||
            !retractingRoot(std::string_view(stem).substr(prefix.size())))
          continue;
        const int prefixVowels = vowelsIn(prefix);
        if (prefixVowels == 0) continue;
        full = prefix == "пере"_w ? 0 : prefixVowels - 1;
        endingShort = retractingRoot(std::string_view(stem).substr(prefix.size())) == 2;
        break;
      }
      if (full < 0) full = lastVowel - 1;  // "-тый" of other roots below
    }
  } else if (before == '\xE8' || before == kYe) {  // и, е
    stemBefore = true;
    const std::size_t second = decidedForm(
        w, [](const FormGrammar& k) { return presentPerson(k, 2, 1) || presentPerson(k, 3, 1); });
    const std::size_t first =
        decidedForm(w, [](const FormGrammar& k) { return presentPerson(k, 1, 1); });
    if (infinitiveVowel < lastVowel) {
      // The stem's vowel where the present keeps it too ("ви́деть", "ви́дит").
      if (second < w.size() && vowelNumber(w.text(second), w.stress(second)) == infinitiveVowel)
        full = infinitiveVowel;
    } else if (before == '\xE8' && second < w.size() && first < w.size() &&
               vowelNumber(w.text(second), w.stress(second)) == vowelsIn(w.text(second)) - 1 &&
               vowelNumber(w.text(first), w.stress(first)) == vowelsIn(w.text(first)) - 1) {
      full = lastVowel;  // "-е́нн-" in place of the infinitive's "-и́-"
      allEndings = true;
    } else if (second < w.size() && first < w.size() &&
               vowelNumber(w.text(first), w.stress(first)) == vowelsIn(w.text(first)) - 1 &&
               vowelNumber(w.text(second), w.stress(second)) < vowelsIn(w.text(second)) - 1) {
      // The present moves its stress back from the first person (курю́, ку́ришь; смотрю́,
      // смо́тришь): the participle keeps the other persons' stem vowel (ку́ренный,
      // смо́тренный, полу́ченный); the few that stress "-ённ-" write its "ё" (делённый,
      // изменённый), which no derivation overrides.
      full = vowelNumber(w.text(second), w.stress(second));
      mobile = true;
    }
  }
  auto passivePast = [](const FormGrammar& k, PartOfSpeech pos) {
    return k.is(pos) && k.passive && k.tense == 'p';
  };
  for (std::size_t f = 0; f < w.size() && full >= 0; ++f) {
    const FormGrammar& k = w.grammar(f);
    if (!passivePast(k, P::participle)) continue;
    const std::string& text = w.text(f);
    // The participle is the infinitive's stem and "-нн-", "-т-"; or "-енн-" in place of
    // "-и-", "-е-", after a stem of as many vowels (ста́вить: ста́вленный).
    if (stemBefore) {
      const std::size_t enn = text.find("енн"_w);
      if (enn == std::string::npos || vowelsIn(std::string_view(text).substr(0, enn)) != lastVowel)
        continue;
      stemParticiple = stemParticiple || (mobile && !w.hasYo(f));
      (strong ? deriveOver : deriveVowel)(w, f, full);
      continue;
    }
    if (!text.starts_with(stem)) continue;
    const char next = text.size() > stem.size() ? text[stem.size()] : 0;
    if (next != '\xED' && next != '\xF2') continue;  // н, т
    // "-тый" of a root that keeps its stress, as "пожа́ть": пожа́тый.
    const int vowel = !stemBefore && next == '\xF2' && !endingShort && !unprefixed &&
                              infinitiveVowel == lastVowel && lastVowel > 0
                          ? lastVowel
                          : full;
    (strong ? deriveOver : deriveVowel)(w, f, vowel);
  }
  // The short forms from the full ones decided now.
  const std::size_t fullForm =
      decidedForm(w, [&](const FormGrammar& k) { return passivePast(k, P::participle); });
  if (fullForm == w.size()) return;
  // A mobile present's participle may have a variant in "-ённый" beside it (приманённый,
  // прима́ненный): the short forms without "ё" are the stem-stressed one's.
  const int fullVowel = stemParticiple ? full : vowelNumber(w.text(fullForm), w.stress(fullForm));
  // "-ённый" stresses the endings of its short forms: унесённый, унесена́, унесено́.
  const std::string& fullText = w.text(fullForm);
  const std::size_t fullStress = std::size_t(w.stress(fullForm));
  allEndings = !stemParticiple &&
               (fullText[fullStress] == kYo || (allEndings && fullText[fullStress] == kYe)) &&
               fullText.compare(fullStress + 1, 2, "нн"_w) == 0;
  for (std::size_t f = 0; f < w.size(); ++f) {
    const FormGrammar& k = w.grammar(f);
    if (!passivePast(k, P::shortParticiple)) continue;
    const std::string& text = w.text(f);
    const bool masculine = k.gender == 'm' && k.number == 1;
    const bool feminine = k.gender == 'f' && k.number == 1;
    const int last = vowelsIn(text) - 1;
    // The short forms of a mobile present's participle are stressed on its stem as the
    // full ones, whatever a pattern learnt from "-ённый" (ку́рен, ку́рена, not курена́).
    const auto derive = strong && stemParticiple ? deriveOver : deriveVowel;
    if (masculine)
      derive(w, f, std::min(fullVowel, last));
    else if (allEndings || (feminine && endingShort))
      derive(w, f, last);
    else if (!unprefixed || !endingShort)
      derive(w, f, fullVowel);
    else
      // A mobile root alone keeps its stem in the neuter and plural (зва́но, зва́ны, взя́то),
      // but "дать": дано́, даны́; over a pattern, which learnt the one from the others.
      deriveOver(w, f, stem == "да"_w ? last : fullVowel);
  }
}

// The imperative from the first person singular: one on its ending stresses "-и́", "-и́те"
// (шепчу́: шепчи́; пишу́: пиши́), and an imperative without an ending vowel its last vowel
// (стою́: сто́й); one on its stem keeps that vowel (ви́жу: ви́дь, ви́дьте; по́мню: по́мни).
// The inclusive one is spelled as the first person plural and stressed as it.
void imperatives(LexemeForms& w) {
  if (!w.head().is(P::infinitive)) return;
  const std::size_t first =
      decidedForm(w, [](const FormGrammar& k) { return presentPerson(k, 1, 1); });
  if (first == w.size()) return;
  const std::string& base = w.text(first);
  const int vowel = vowelNumber(base, w.stress(first));
  const bool onEnding = vowel == vowelsIn(withoutParticle(base)) - 1 &&
                        std::size_t(w.stress(first)) >= w.suffixStart(first);
  // The inclusive imperative as the first person plural: бро́сим, бро́симте.
  const std::size_t plural =
      decidedForm(w, [](const FormGrammar& k) { return presentPerson(k, 1, 2); });
  for (std::size_t f = 0; f < w.size() && plural < w.size(); ++f)
    if (w.grammar(f).inclusive &&
        withoutParticle(w.text(f)).starts_with(withoutParticle(w.text(plural))))
      deriveVowel(w, f, vowelNumber(w.text(plural), w.stress(plural)));
  for (std::size_t f = 0; f < w.size(); ++f) {
    const FormGrammar& k = w.grammar(f);
    if (!k.is(P::verb) || !k.imperative || k.inclusive) continue;
    std::string_view text = withoutParticle(w.text(f));
    if (k.number == 2 && text.ends_with("те"_w)) text.remove_suffix(2);  // "-те"
    const int vowels = vowelsIn(text);
    if (vowels == 0) continue;
    const bool vowelEnding = isLowerVowel(text.back());
    if (onEnding)
      deriveVowel(w, f, vowels - 1);
    else if (!vowelEnding || vowel < vowels - 1)
      deriveVowel(w, f, std::min(vowel, vowels - 1));
  }
}

// The comparative of a soft adjective of a stem of one vowel is spelled as its neuter (or,
// in "-ей", as its feminine's oblique cases) and stressed on its ending: сине́е, сине́й,
// посине́е (си́нее is the neuter), древне́е, поздне́е; the record of the spelling is the other
// form's.
void softComparatives(LexemeForms& w) {
  const FormGrammar& head = w.head();
  const std::string& lemma = w.text(0);
  if (!head.is(P::adjective) || !lemma.ends_with("ний"_w) ||
      vowelsIn(std::string_view(lemma).substr(0, lemma.size() - 2)) != 1)
    return;
  const std::string stem = lemma.substr(0, lemma.size() - 2);
  for (std::size_t f = 0; f < w.size(); ++f) {
    const FormGrammar& k = w.grammar(f);
    // Not the comparatives az gives relative adjectives ("будний": буднее, the neuter).
    if (!k.is(P::comparative) || !k.qualitative || w.hasYo(f)) continue;
    auto soft = [&](std::string_view text) {
      return text == stem + "ее"_w || text == stem + "ей"_w;
    };
    const std::string_view text = w.text(f);
    if (!soft(text) && !(text.starts_with("по"_w) && soft(text.substr(2)))) continue;
    const int index = int(w.text(f).size()) - 2;
    if (w.stress(f) != index) w.set(f, index);
  }
}

// The short feminine of an adjective whose short masculine has one vowel is stressed on its
// ending (гол: гола́, бел: бела́, мил: мила́) where the lexicon's record of its spelling may
// be another word's (го́ла, the genitive of "гол"). Only an adjective with full forms: "рад"
// has none, and ра́да keeps its stem.
void shortFemininesOfOneSyllable(LexemeForms& w) {
  // Nor an adjective made of a participle in a vowel and "-тый" (кры́тый: кры́та, мя́тый: мя́та;
  // жёлтый, чи́стый: желта́, чиста́ do move).
  const std::string& lemma = w.text(0);
  if (!w.head().is(P::adjective) ||
      (lemma.size() > 4 && lemma.ends_with("тый"_w) && isLowerVowel(lemma[lemma.size() - 4])))
    return;
  std::size_t masculine = w.size();
  for (std::size_t f = 0; f < w.size() && masculine == w.size(); ++f)
    if (w.grammar(f).is(P::shortAdjective) && w.grammar(f).gender == 'm' &&
        w.grammar(f).number == 1)
      masculine = f;
  if (masculine == w.size() || vowelsIn(w.text(masculine)) != 1) return;
  for (std::size_t f = 0; f < w.size(); ++f) {
    const FormGrammar& k = w.grammar(f);
    const std::string& text = w.text(f);
    if (!k.is(P::shortAdjective) || k.gender != 'f' || k.number != 1 || w.hasYo(f) ||
        text.empty() || (text.back() != kLowerA && text.back() != kLowerYa) ||
        vowelsIn(text) != 2 || !w.context().contested(text) || w.source(f) == StressSource::yo)
      continue;
    // The record must be a noun's (го́ла of "гол"): a verb's past shares the stem stress of
    // the adjectives made of it (вя́ла, ро́сла, при́шла).
    const StressLexicon& lexicon = w.context().lexicon;
    if (!lexicon.hasClass(text, kNounClass) || lexicon.hasClass(text, kVerbClass)) continue;
    if (w.stress(f) != int(text.size()) - 1) w.set(f, int(text.size()) - 1);
  }
}

// A superlative in "-айший" after a hushing consonant stresses its "-а́й-" (жарча́йший,
// глубоча́йший, ближа́йший): the suffix always bears the stress.
void superlativesInAjshij(LexemeForms& w) {
  for (std::size_t f = 0; f < w.size(); ++f) {
    if (!w.grammar(f).superlative) continue;
    const std::string& text = w.text(f);
    const std::size_t at = text.rfind("айш"_w);
    if (at == std::string::npos || at == 0) continue;
    const char before = text[at - 1];
    if (before != '\xE6' && before != '\xF7' && before != '\xF8' && before != '\xF9')  // ж ч ш щ
      continue;
    deriveVowel(w, f, vowelNumber(text, int(at)));
  }
}

// The superlative in "-ейший" keeps the vowel of the comparative in "-ее" (сине́е:
// сине́йший; краси́вее: краси́вейший), through its declension. A comparative stressed on
// its suffix ("-е́е") puts the superlative's stress on "-е́йш-" over a pattern or another
// word's record (the patterns stressed the nominatives гру́стнейший, холо́днейший,
// я́снейший as the positive beside грустне́е and the rest of the block on "-е́йш-"), and a
// comparative's own record over the superlative's own.
void superlatives(LexemeForms& w) {
  const std::size_t comparative = decidedForm(
      w, [](const FormGrammar& k) { return k.is(P::comparative) && !k.secondComparative; });
  if (comparative == w.size()) return;
  const std::string& base = w.text(comparative);
  if (base.size() < 4 || !base.ends_with("ее"_w)) return;             // "-ее"
  const std::string head = base.substr(0, base.size() - 1) + "\xE9";  // "-ей"
  const int vowel = vowelNumber(base, w.stress(comparative));
  if (vowel >= vowelsIn(base) - 1) return;
  const bool onSuffix = vowel == vowelsIn(base) - 2;
  const bool recorded = onSuffix && ownRecord(w, comparative);
  for (std::size_t f = 0; f < w.size(); ++f) {
    if (!w.grammar(f).superlative || !w.text(f).starts_with(head)) continue;
    if (!onSuffix) {
      deriveVowel(w, f, vowel);
    } else if (!recorded) {
      deriveOver(w, f, vowel);
    } else {
      const int index = indexOfVowel(w.text(f), vowel);
      if (index >= 0 && index != w.stress(f) && !w.hasYo(f)) w.set(f, index);
    }
  }
}

// The feminine, neuter and plural past beside a stressed masculine (ви́дел: ви́дела,
// ви́дело; рисова́л: рисова́ла). The mobile past moves the feminine's stress onto its ending:
// a root of one syllable of the known mobile verbs (была́, дала́, взяла́, жила́), and a
// masculine stressed on its prefix (про́дал: продала́, при́нял: приняла́, у́мер: умерла́); the
// others keep the masculine's vowel (бы́ло, про́дало, при́няли). A masculine stressed on its
// last "ё" and not in "-л" or "-р" moves all three onto the ending (нёс: несла́, несло́,
// несли́; ушёл: ушла́).
void pastFromMasculine(LexemeForms& w) {
  if (!w.head().is(P::infinitive)) return;
  const std::size_t masculine = decidedForm(w, [](const FormGrammar& k) {
    return k.is(P::verb) && k.tense == 'p' && k.gender == 'm' && k.number == 1;
  });
  if (masculine == w.size()) return;
  const std::string& base = w.text(masculine);
  const std::string_view bare = withoutParticle(base);
  const int vowel = vowelNumber(base, w.stress(masculine));
  const int vowels = vowelsIn(bare);
  if (vowels == 0 || vowel >= vowels) return;
  bool mobileFeminine = false, allEndings = false;
  const bool yo = base[std::size_t(w.stress(masculine))] == kYo && vowel == vowels - 1;
  if (yo && !bare.ends_with("л"_w) && !bare.ends_with("р"_w)) {  // л, р
    allEndings = true;
  } else if (yo && bare.ends_with("шёл"_w)) {  // "-шёл": ушла́
    allEndings = true;
  } else if (bare.starts_with("вы"_w)) {  // "вы" takes the stress itself
  } else if (vowels == 1 && bare.ends_with("л"_w)) {
    for (const char* root :
         {"был"_w,  "дал"_w,   "взял"_w, "жил"_w,  "пил"_w,  "лил"_w,  "вил"_w,  "ждал"_w,
          "брал"_w, "врал"_w,  "звал"_w, "рвал"_w, "лгал"_w, "гнал"_w, "ткал"_w, "драл"_w,
          "жрал"_w, "стлал"_w, "клял"_w, "спал"_w, "плыл"_w, "слыл"_w, "гнил"_w, "снял"_w})
      mobileFeminine = mobileFeminine || bare == root;
  } else if (vowels >= 2 && vowel < vowels - 1 && bare.ends_with("л"_w) &&
             vowelNumber(base, int(w.suffixStart(masculine))) > vowel) {
    // Stressed on a prefix before the root's last vowel: при́нял, про́дал, на́чал.
    for (const std::string& prefix : verbPrefixes())
      mobileFeminine =
          mobileFeminine || (bare.starts_with(prefix) && vowelsIn(prefix) == vowel + 1 &&
                             vowelsIn(bare.substr(prefix.size())) == 1);
  }
  // A masculine in "-л" the lexicon records under its own spelling outweighs a record the
  // verb shares with another word: "шепта́ла", not the noun's "шептала́".
  const bool firm = (ownRecord(w, masculine) || w.hasYo(masculine)) && bare.ends_with("л"_w);
  const auto derive = [&](std::size_t f, int number) {
    if (firm && w.recorded(f))
      deriveOver(w, f, number);
    else
      deriveVowel(w, f, number);
  };
  for (std::size_t f = 0; f < w.size(); ++f) {
    const FormGrammar& k = w.grammar(f);
    if (!k.is(P::verb) || k.tense != 'p' || (k.gender == 'm' && k.number == 1)) continue;
    const std::string_view text = withoutParticle(w.text(f));
    if (!withoutYo(text).starts_with(withoutYo(bare.substr(0, bare.size() - 1)))) continue;
    const int last = vowelsIn(text) - 1;
    const bool feminine = k.gender == 'f';
    if (allEndings || (mobileFeminine && feminine))
      derive(f, last);
    else if (!mobileFeminine || vowel < last)
      derive(f, vowel);
  }
}

// A noun whose nominative plural is stressed on its last "-а́", "-я́" (колокола́, поля́,
// города́) stresses the ending of every oblique plural after that stem: колоколо́в, поля́м,
// городо́в (not the archaic accusative "ве́ки" beside века́).
// Over a pattern or another word's record (the surname's "Ко́локолов", recorded for the
// spelling as a name's), not over the form's own record as a word of its class; a form
// without an ending vowel (глаз, серде́ц) or with "ё" keeps its stress.
void pluralOnTheEnding(LexemeForms& w) {
  if (!w.head().is(P::noun)) return;
  const std::size_t nominative = decidedForm(w, [](const FormGrammar& k) {
    return k.is(P::noun) && k.number == 2 && k.kase == 'n' && !k.abbreviation;
  });
  if (nominative == w.size()) return;
  const std::string& base = w.text(nominative);
  if (base.size() < 3 || w.stress(nominative) != int(base.size()) - 1 ||
      (base.back() != kLowerA && base.back() != kLowerYa))
    return;
  const std::string_view stem = std::string_view(base).substr(0, base.size() - 1);
  // A second nominative plural (про́воды beside провода́, учи́тели beside учителя́) shares
  // the oblique plural: nothing tells which variant each form is.
  for (std::size_t f = 0; f < w.size(); ++f) {
    const FormGrammar& k = w.grammar(f);
    if (k.is(P::noun) && k.number == 2 && k.kase == 'n' && !k.abbreviation && w.text(f) != base)
      return;
  }
  const int vowel = vowelsIn(stem);
  for (std::size_t f = 0; f < w.size(); ++f) {
    const FormGrammar& k = w.grammar(f);
    const std::string& text = w.text(f);
    const bool oblique = k.kase == 'g' || k.kase == 'd' || k.kase == 'i' || k.kase == 'l';
    if (!k.is(P::noun) || k.number != 2 || !oblique || k.abbreviation || !text.starts_with(stem) ||
        vowelsIn(std::string_view(text).substr(stem.size())) == 0 || w.hasYo(f))
      continue;
    if (ownRecord(w, f) && w.context().lexicon.hasClass(text, w.lexemeClass())) continue;
    const int index = indexOfVowel(text, vowel);
    if (index >= 0 && index != w.stress(f)) w.set(f, index);
  }
}

// The full forms of each participle keep one stress (за́нятый, за́нятая):
// where the decided ones disagree, the vowel of the most forms the lexicon records under a
// spelling no other lexeme has (on a tie, the first decided form's, the dictionary form's as
// a rule) is given to all; a disagreeing record is another word's (занята́я of "занятой"). Not an
// adjective's: az joins variants of one ("ра́звитой", "развито́й").
void oneDeclensionStress(LexemeForms& w) {
  std::unordered_map<int, std::vector<std::size_t>> groups;
  for (std::size_t f = 0; f < w.size(); ++f)
    if (w.grammar(f).is(P::participle)) groups[w.grammar(f).declension].push_back(f);
  for (const auto& [key, forms] : groups) {
    std::unordered_map<int, std::pair<int, int>> votes;  // vowel -> own records, decided
    int first = -1;
    for (std::size_t f : forms) {
      if (!w.decided(f)) continue;
      const int v = vowelNumber(w.text(f), w.stress(f));
      if (first < 0) first = v;
      auto& vote = votes[v];
      vote.first += w.recorded(f) && !w.context().contested(w.text(f));
      ++vote.second;
    }
    if (votes.size() < 2) continue;
    int best = first;
    for (const auto& [v, vote] : votes) {
      const auto& top = votes[best];
      if (vote.first > top.first) best = v;
    }
    // Without a record of its own the participle may be spelled as another verb's in every
    // form ("стоящий" of "стоить" and "стоять"): nothing tells which stress is whose.
    if (votes[best].first == 0) continue;
    for (std::size_t f : forms) {
      if (w.stress(f) < 0 || w.hasYo(f) || vowelNumber(w.text(f), w.stress(f)) == best) continue;
      if (w.recorded(f) && !w.context().contested(w.text(f))) continue;
      const int index = indexOfVowel(w.text(f), best);
      if (index >= 0) w.set(f, index);
    }
  }
}

// A variant form ("-ою", "-ею" beside "-ой", "-ей") is stressed on the vowel of the form it
// varies: ве́дьмой, ве́дьмою; голово́й, голово́ю.
void variantForms(LexemeForms& w) {
  for (std::size_t f = 0; f < w.size(); ++f) {
    const std::string& grammemes = w.grammar(f).grammemes;
    for (const char* mark : {",V-oy", ",V-ey"}) {
      const std::size_t at = grammemes.find(mark);
      if (at == std::string::npos) continue;
      const std::string plain = grammemes.substr(0, at) + grammemes.substr(at + 5);
      const std::size_t base = decidedForm(w, [&](const FormGrammar& k) {
        return k.grammemes == plain && k.pos == w.grammar(f).pos &&
               k.declension == w.grammar(f).declension;
      });
      if (base < w.size()) deriveVowel(w, f, vowelNumber(w.text(base), w.stress(base)));
    }
  }
}

// The present's or future's persons but the first singular share one stress (лети́шь,
// лети́т, лети́м, лети́те, летя́т): where every decided one agrees, the open ones take it; the
// first person singular too where they are on the ending (лечу́) or the infinitive is
// stressed on its stem as they are (вспо́мнить, вспо́мнишь: вспо́мню).
void presentPersons(LexemeForms& w) {
  if (!w.head().is(P::infinitive)) return;
  auto person = [&](std::size_t f) {
    const FormGrammar& k = w.grammar(f);
    return k.is(P::verb) && !k.imperative && k.person != 0 && (k.tense == 'r' || k.tense == 'f');
  };
  // The personal ending's vowel: the last, but in "-ите", "-ете" the one before.
  auto endingVowel = [&](std::size_t f) {
    const FormGrammar& k = w.grammar(f);
    return vowelsIn(withoutParticle(w.text(f))) - (k.person == 2 && k.number == 2 ? 2 : 1);
  };
  // The persons of a number the lexicon records under spellings of their own, where they
  // agree, outweigh a pattern's other stress of the rest (при́мешь, при́мут: при́мем, not
  // приме́м); the other number may differ (хо́чешь, хоти́м).
  for (int number : {1, 2}) {
    int own = -1;
    bool ownAgree = true;
    for (std::size_t f = 0; f < w.size(); ++f) {
      const FormGrammar& k = w.grammar(f);
      if (!person(f) || k.number != number || (k.person == 1 && number == 1) || !ownRecord(w, f))
        continue;
      const int v = vowelNumber(w.text(f), w.stress(f));
      ownAgree = ownAgree && (own < 0 || v == own);
      own = v;
    }
    if (own < 0 || !ownAgree) continue;
    for (std::size_t f = 0; f < w.size(); ++f) {
      const FormGrammar& k = w.grammar(f);
      if (person(f) && k.number == number && !(k.person == 1 && number == 1) && w.stress(f) >= 0 &&
          !w.recorded(f))
        deriveOver(w, f, own);
    }
  }
  int vowel = -1, decided = 0;
  bool agree = true, onEnding = true;
  for (std::size_t f = 0; f < w.size(); ++f) {
    const FormGrammar& k = w.grammar(f);
    if (!person(f) || (k.person == 1 && k.number == 1) || !w.decided(f) || !ownSpelling(w, f))
      continue;
    const int v = vowelNumber(w.text(f), w.stress(f));
    agree = agree && (decided == 0 || v == vowel);
    onEnding = onEnding && v == endingVowel(f);
    vowel = v;
    ++decided;
  }
  if (decided < 2 || !agree) return;
  const bool infinitiveOnStem = w.decided(0) && vowelNumber(w.text(0), w.stress(0)) == vowel &&
                                vowel < vowelsIn(withoutParticle(w.text(0))) - 1;
  for (std::size_t f = 0; f < w.size(); ++f) {
    const FormGrammar& k = w.grammar(f);
    if (!person(f)) continue;
    const std::string_view text = withoutParticle(w.text(f));
    if (k.person == 1 && k.number == 1) {
      if (onEnding)
        deriveVowel(w, f, endingVowel(f));
      else if (infinitiveOnStem)
        deriveVowel(w, f, vowel);
    } else if (!onEnding || vowelsIn(text) - 1 >= vowel) {
      deriveVowel(w, f, onEnding ? endingVowel(f) : vowel);
    }
  }
}

// A noun whose decided forms of one number that have an ending vowel are all stressed on one
// vowel of the stem, in the nominative and an oblique case of the singular or in two cases of
// the plural, stresses
// the open forms of that number there (алкого́ль: алкого́лям, алкого́лями); the second
// locative apart (в бреду́). The other number may move (бог, бо́га: бога́м).
void fixedStemNouns(LexemeForms& w) {
  if (!w.head().is(P::noun)) return;
  for (int number : {1, 2}) {
    int d = -1, decided = 0;
    bool agree = true, nominative = false;
    for (std::size_t f = 0; f < w.size(); ++f) {
      const FormGrammar& k = w.grammar(f);
      if (k.number != number || k.kase == 'L' || !w.decided(f)) continue;
      nominative = nominative || k.kase == 'n';
      // A form without an ending vowel has its stress on the stem whatever the noun does
      // (боб, бо́б: боба́).
      if (vowelsIn(std::string_view(w.text(f)).substr(w.suffixStart(f))) == 0) continue;
      const int own = stemOffsetOf(w.text(f), w.stress(f), w.suffixStart(f));
      agree = agree && own >= 0 && (decided == 0 || own == d);
      d = own;
      ++decided;
    }
    if (!agree || decided < 2 || (number == 1 && !nominative)) continue;
    for (std::size_t f = 0; f < w.size(); ++f) {
      const FormGrammar& k = w.grammar(f);
      if (k.number != number || k.kase == 'L' || !derivable(w, f)) continue;
      const int index = indexOfStemOffset(w.text(f), d, w.suffixStart(f));
      if (index >= 0 && std::size_t(index) < w.suffixStart(f)) w.set(f, index);
    }
  }
}

// The stress of form f moved to form g of one noun: on the same vowel of the ending, or of
// the stem.
void followNounForm(LexemeForms& w, std::size_t from, std::size_t to) {
  if (!derivable(w, to)) return;
  const int d = stemOffsetOf(w.text(from), w.stress(from), w.suffixStart(from));
  const int endingVowels = vowelsIn(std::string_view(w.text(to)).substr(w.suffixStart(to)));
  int index = -1;
  if (d >= 0)
    index = indexOfStemOffset(w.text(to), d, w.suffixStart(to));
  else if (endingVowels > 0)
    // The same vowel of the ending, counted from its start (az's ending may hold more than
    // the case's: кочана́, кочано́м of the stem "коч").
    if (-d - 1 < endingVowels)
      index = indexOfVowel(
          w.text(to), vowelsIn(std::string_view(w.text(to)).substr(0, w.suffixStart(to))) - d - 1);
  if (index >= 0) w.set(to, index);
}

// The dative, instrumental and locative singular of a noun are stressed as its genitive
// singular, on the ending (жены́: жене́, жено́й; стола́: столу́) or on the same vowel of the
// stem (ла́мпы: ла́мпе); the dative, instrumental and locative plural as each other
// (борода́ми: борода́м, борода́х; ко́льцами: ко́льцам).
void obliqueCases(LexemeForms& w) {
  // An "ending" of more than two vowels is az's mark of forms that vary inside the word
  // (телевидение, телевиденье, of the stem "т"): no case ending.
  if (!w.head().is(P::noun)) return;
  auto withEnding = [&](std::size_t f) {
    const int vowels = vowelsIn(std::string_view(w.text(f)).substr(w.suffixStart(f)));
    return vowels > 0 && vowels <= 2;
  };
  // A base no other lexeme spells, not stressed only for having one vowel (пням: пня́ми), and
  // recorded itself or in a word whose dictionary form is, as a noun (the noun "ага" has
  // only the interjection's record, and a pattern's аги́ says little).
  const bool ownHead = w.recorded(0) && (!w.context().contested(w.text(0)) ||
                                         w.context().lexicon.hasClass(w.text(0), kNounClass));
  // A record of a spelling other lexemes share is taken where the dictionary form's agrees
  // with it on stem or ending (жена́, жены́: not a name's; со́кол, сокола́: the tool's).
  auto sameSide = [&](std::size_t f) {
    return (stemOffsetOf(w.text(f), w.stress(f), w.suffixStart(f)) < 0) ==
           (stemOffsetOf(w.text(0), w.stress(0), w.suffixStart(0)) < 0);
  };
  auto base = [&](std::size_t f) {
    return w.decided(f) && w.source(f) != StressSource::vowel && withEnding(f) &&
           !w.grammar(f).abbreviation && (w.recorded(f) || ownHead) &&
           (!w.context().contested(w.text(f)) || (w.recorded(f) && ownHead && sameSide(f)));
  };
  std::size_t genitive = w.size(), plural = w.size();
  for (std::size_t f = 0; f < w.size(); ++f) {
    const FormGrammar& k = w.grammar(f);
    if (!base(f)) continue;
    if (k.number == 1 && k.kase == 'g' && genitive == w.size()) genitive = f;
    if (k.number == 2 && (k.kase == 'd' || k.kase == 'i' || k.kase == 'l') && plural == w.size())
      plural = f;
  }
  for (std::size_t f = 0; f < w.size(); ++f) {
    const FormGrammar& k = w.grammar(f);
    if (k.abbreviation || !withEnding(f) || (k.kase != 'd' && k.kase != 'i' && k.kase != 'l'))
      continue;
    if (k.number == 1 && genitive < w.size())
      followNounForm(w, genitive, f);
    else if (k.number == 2 && plural < w.size())
      followNounForm(w, plural, f);
  }
}

// A reflexive verb's present, future, imperative, infinitive and participles take the
// stress of its non-reflexive twin's forms spelled without the particle ("вспо́мнюсь" as
// "вспо́мню"), where its own records leave them to patterns or guesses.
class FollowNonReflexive : public StressRule {
 public:
  FollowNonReflexive() : StressRule("reflexive verb as its twin") {}
  bool looksFirst() const override { return true; }
  void look(const LexemeForms& w) override {
    if (w.head().is(P::infinitive)) _verbsOf[w.text(0)].push_back(w.lexeme());
  }
  void apply(LexemeForms& w) override {
    const std::string sya = "\xF1\xFF", s = "\xF1\xFC";  // "ся", "сь"
    if (!w.head().is(P::infinitive)) return;
    const std::string& head = w.text(0);
    if (!head.ends_with(sya) && !head.ends_with(s)) return;
    const auto bases = _verbsOf.find(head.substr(0, head.size() - 2));
    if (bases == _verbsOf.end()) return;
    // The base's forms by spelling and grammemes; a disagreement among homonymous bases
    // decides nothing. Only the twin's records: its patterns may be wrong where the
    // reflexive's are right.
    std::unordered_map<std::string, int> stressOf;
    for (std::size_t b : bases->second) {
      const LexemeForms base = w.other(b);
      for (std::size_t g = 0; g < base.size(); ++g) {
        if (base.stress(g) < 0 || !base.recorded(g)) continue;
        const std::string& text = base.text(g);
        if (w.context().contested(text)) continue;
        const auto [it, added] =
            stressOf.emplace(text + '\t' + base.grammar(g).grammemes, base.stress(g));
        if (!added && it->second != base.stress(g)) it->second = -1;
      }
    }
    for (std::size_t f = 0; f < w.size(); ++f) {
      // The past may move its stress onto the particle ("начался́" beside "на́чал").
      const FormGrammar& k = w.grammar(f);
      const bool wanted = k.is(P::infinitive) || k.is(P::participle) ||
                          (k.is(P::verb) && (k.person != 0 || k.imperative));
      if (!wanted || w.recorded(f)) continue;
      const std::string& text = w.text(f);
      std::size_t cut = text.size();
      if (text.ends_with(sya) || text.ends_with(s))
        cut -= 2;
      else
        continue;
      const auto it = stressOf.find(text.substr(0, cut) + '\t' + k.grammemes);
      if (it == stressOf.end() || it->second < 0) continue;
      w.set(f, it->second);
    }
  }

 private:
  std::unordered_map<std::string, std::vector<std::size_t>> _verbsOf;  // infinitive -> lexemes
};

// Forms the grammar ties to a decided one: a masculine noun's nominative without an
// ending vowel beside its genitive's stressed ending ("солове́й": соловья́), and the
// present's persons of one number ("лети́шь": лети́т).
void fillOpenForms(LexemeForms& w) {
  const std::size_t n = w.size();
  const auto& texts = w.texts();
  const FormGrammar& first = w.head();
  // A masculine noun whose genitive singular stresses its ending stresses the last vowel
  // of a nominative without one: "стола́", "соловья́", "куска́" give "сто́л", "солове́й",
  // "кусо́к". A vowel dropped after another vowel may take the stress back ("у́гол",
  // "у́голь" beside "угла́", "угля́"), so the dropped vowel counts only in the suffixes
  // "-ей", "-ец", "-ок".
  if (first.is(P::noun) && first.gender == 'm' && first.number == 1 && first.kase == 'n' &&
      w.stress(0) < 0 && !texts[0].empty() && !isLowerVowel(texts[0].back()) &&
      texts[0].back() != '\xFC') {
    int genitive = -1;
    for (std::size_t f = 1; f < n && genitive < 0; ++f)
      if (w.grammar(f).number == 1 && w.grammar(f).kase == 'g' && w.decided(f)) genitive = int(f);
    if (genitive >= 0) {
      const std::string& g = texts[std::size_t(genitive)];
      const bool onEnding = !g.empty() && isLowerVowel(g.back()) &&
                            w.stress(std::size_t(genitive)) == int(g.size()) - 1;
      const int nomVowels = vowelsIn(texts[0]), genVowels = vowelsIn(g);
      const std::string& nom = texts[0];
      const bool suffix = nom.size() > 2 && (nom.ends_with(std::string_view("\xE5\xE9")) ||
                                             nom.ends_with(std::string_view("\xE5\xF6")) ||
                                             nom.ends_with(std::string_view("\xEE\xEA")));
      if (onEnding && nomVowels > 0 &&
          (nomVowels < genVowels || (nomVowels == genVowels && suffix)))
        for (std::size_t f = 0; f < n; ++f)
          if (texts[f] == nom && w.stress(f) < 0) w.set(f, indexOfVowel(nom, nomVowels - 1));
    }
  }
  // The present's or future's second and third persons singular share their stress, and
  // so do its three plural persons ("лети́т": лети́шь): an open or guessed one takes one
  // the lexicon records (a pattern's may be a mobile verb's error spread). The first person
  // singular may differ ("люблю́", "лю́бишь"), and the two numbers may too ("хо́чет", "хоти́м").
  if (!first.is(P::infinitive)) return;
  auto finite = [&](std::size_t f) {
    const FormGrammar& k = w.grammar(f);
    return k.is(P::verb) && !k.imperative && k.person != 0 && !(k.number == 1 && k.person == 1) &&
           (k.tense == 'r' || k.tense == 'f');
  };
  for (std::size_t f = 0; f < n; ++f) {
    if (w.decided(f) || !finite(f) || w.hasYo(f)) continue;
    for (std::size_t g = 0; g < n; ++g) {
      if (g == f || !w.recorded(g) || !finite(g) || w.grammar(g).number != w.grammar(f).number)
        continue;
      const int index = indexOfVowel(texts[f], vowelNumber(texts[g], w.stress(g)));
      if (index < 0) break;
      w.set(f, index);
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
  const StressLexicon& lexicon = w.context().lexicon;
  int siblingVowel = -1;
  bool siblingOnLast = false;
  for (std::size_t g = 0; g < n && siblingVowel < 0; ++g) {
    if (!finite(g) || w.grammar(g).number != 1 || w.stress(g) < 0 ||
        !(w.source(g) == StressSource::yo ||
          (w.source(g) == StressSource::lexicon && lexicon.hasClass(texts[g], kVerbClass) &&
           !w.context().contested(texts[g]))))
      continue;
    siblingVowel = vowelNumber(texts[g], w.stress(g));
    siblingOnLast = siblingVowel == vowelsIn(texts[g]) - 1;
  }
  for (std::size_t f = 0; f < n && siblingVowel >= 0; ++f) {
    const FormGrammar& k = w.grammar(f);
    if (!k.is(P::verb) || k.imperative || k.person != 1 || k.number != 1 ||
        (k.tense != 'r' && k.tense != 'f') || w.hasYo(f) || !isLowerVowel(texts[f].back()) ||
        (w.source(f) == StressSource::lexicon && lexicon.hasClass(texts[f], kVerbClass)))
      continue;
    const int last = vowelsIn(texts[f]) - 1;
    int vowel = -1;
    if (siblingOnLast)
      vowel = last;
    else if (w.stress(f) >= 0 && vowelNumber(texts[f], w.stress(f)) != siblingVowel &&
             vowelNumber(texts[f], w.stress(f)) != last)
      vowel = siblingVowel;
    const int index = vowel < 0 ? -1 : indexOfVowel(texts[f], vowel);
    if (index < 0 || index == w.stress(f)) continue;
    w.set(f, index);
  }
}

// A noun whose dative, instrumental and locative plural are all stressed on the ending
// stresses the ending "-ов", "-ев" or "-ей" of its genitive plural too ("городо́в" beside
// "города́м"), where no record of the spelling and no "ё" speak. The patterns leave such a
// genitive open: the surnames spelled alike ("Бы́ков", "Но́сов") lend it their stem's
// stress in the lexicon often enough that no share is confident.
void stressGenitivePluralEnding(LexemeForms& w) {
  const std::string_view ov = "ов"_w, ev = "ев"_w, ej = "ей"_w;
  const std::size_t n = w.size();
  if (n == 0 || !w.head().is(P::noun)) return;
  const auto& texts = w.texts();
  // The vowel that opens the plural ending: "-а́м", "-а́ми" (or "-ми́"), "-а́х".
  auto endingVowel = [&](std::size_t f, char kase) -> int {
    const std::string& t = texts[f];
    const std::size_t size = t.size();
    if (size < 3) return -1;
    if (kase == 'i' && std::string_view(t).ends_with("ми"_w))
      return int(size) - (size >= 4 && (t[size - 3] == kLowerA || t[size - 3] == kLowerYa) ? 3 : 1);
    const char last = kase == 'd' ? "м"_w[0] : kase == 'l' ? "х"_w[0] : 0;
    if (kase == 'i' || t[size - 1] != last || (t[size - 2] != kLowerA && t[size - 2] != kLowerYa))
      return -1;
    return int(size) - 2;
  };
  // Abbreviations az keeps among the word's forms ("гор" of "город") are left aside.
  bool seen[3] = {}, onEnding = true;
  std::string stem;  // the dative plural without "-ам"
  for (std::size_t f = 0; f < n && onEnding; ++f) {
    const FormGrammar& k = w.grammar(f);
    if (k.number != 2 || k.abbreviation) continue;
    const int slot = k.kase == 'd' ? 0 : k.kase == 'i' ? 1 : k.kase == 'l' ? 2 : -1;
    if (slot < 0) continue;
    seen[slot] = true;
    onEnding = w.decided(f) && w.stress(f) == endingVowel(f, k.kase);
    if (slot == 0) stem = texts[f].substr(0, texts[f].size() - 2);
  }
  if (!onEnding || !seen[0] || !seen[1] || !seen[2]) return;
  std::string genitive;
  for (std::size_t f = 0; f < n; ++f) {
    const FormGrammar& k = w.grammar(f);
    const std::string& t = texts[f];
    if (k.number != 2 || k.kase != 'g' || k.abbreviation || w.stress(f) >= 0 ||
        w.source(f) != StressSource::none || t.size() != stem.size() + 2 ||
        t.compare(0, stem.size(), stem) != 0 || w.hasYo(f) ||
        w.context().lexicon.find(t) != nullptr)
      continue;
    const std::string_view ending = std::string_view(t).substr(stem.size());
    if (ending != ov && ending != ev && ending != ej) continue;
    w.set(f, int(t.size()) - 2);
    genitive = t;
  }
  // An animate noun's accusative plural is its genitive.
  for (std::size_t f = 0; f < n && !genitive.empty(); ++f)
    if (w.grammar(f).number == 2 && w.grammar(f).kase == 'a' && texts[f] == genitive &&
        w.source(f) == StressSource::none)
      w.set(f, int(genitive.size()) - 2);
}

// The full forms of an adjective, and of each participle, keep the stress on one
// vowel through their declension: where the decided forms of such a declension agree,
// the others follow them.
void keepDeclensionStress(LexemeForms& w) {
  const std::size_t n = w.size();
  std::unordered_map<int, int> vowelOf;  // declension -> vowel number, -1 disagreeing
  for (std::size_t f = 0; f < n; ++f) {
    const int key = w.grammar(f).declension;
    if (key == 0 || w.stress(f) < 0) continue;
    const int v = vowelNumber(w.text(f), w.stress(f));
    const auto [it, added] = vowelOf.emplace(key, v);
    if (!added && it->second != v) it->second = -1;
  }
  for (std::size_t f = 0; f < n; ++f) {
    const int key = w.grammar(f).declension;
    if (key == 0 || w.stress(f) >= 0) continue;
    const auto it = vowelOf.find(key);
    if (it == vowelOf.end() || it->second < 0) continue;
    const int index = indexOfVowel(w.text(f), it->second);
    if (index < 0 || w.hasYo(f)) continue;
    w.set(f, index);
  }
}

// The short forms of an adjective, where its patterns left them open or where they
// contradict what the short forms themselves fix:
// - a masculine stressed on the vowel it inserts before its last consonant ("темё́н",
//   "смешо́н", "умё́н") stresses the endings of the others: темна́, темно́, темны́ (the
//   ending is stressed throughout; a stem-stressed masculine says nothing);
// - a stem-stressed plural, or else feminine, carries its vowel to the neuter and the
//   masculine: убо́ги, убо́го, убо́г (no adjective stresses a short neuter's ending
//   beside a plural stressed on the stem), in a word the lexicon knows.
// A record of the lexicon or an "ё" stays as it is.
void followShortForms(LexemeForms& w) {
  const std::size_t none = w.size();
  std::size_t masc = none, femn = none, neut = none, plur = none;
  for (std::size_t f = 0; f < w.size(); ++f) {
    const FormGrammar& k = w.grammar(f);
    if (!k.is(P::shortAdjective)) continue;
    std::size_t& slot = k.number == 2     ? plur
                        : k.gender == 'm' ? masc
                        : k.gender == 'f' ? femn
                        : k.gender == 'n' ? neut
                                          : plur;
    if (slot == none) slot = f;
  }
  if (neut == none && masc == none) return;
  if (masc != none && neut != none && w.stress(masc) >= 0) {
    const std::string &m = w.text(masc), &n = w.text(neut);
    const std::size_t at = m.size() - 2;
    const bool inserted = m.size() == n.size() && m.size() >= 3 &&
                          m.compare(0, at, n, 0, at) == 0 && std::size_t(w.stress(masc)) == at &&
                          (m[at] == kYo || m[at] == kLowerO) && isLowerConsonant(m.back()) &&
                          n.back() == kLowerO;
    if (inserted)
      for (std::size_t f : {femn, neut, plur}) {
        if (f == none || w.recorded(f)) continue;
        const std::string& t = w.text(f);
        if (t.empty() || !isLowerVowel(t.back()) || w.hasYo(f)) continue;
        w.set(f, int(t.size()) - 1);
      }
  }
  // Only for a word the lexicon knows: az gives short forms to many relative adjectives
  // that have none ("напо́льны"), and nothing else vouches for them.
  if (!w.withEvidence()) return;
  std::size_t from = none;
  for (std::size_t f : {plur, femn})
    if (from == none && f != none && w.stress(f) >= 0 &&
        std::size_t(w.stress(f)) + 1 < w.text(f).size())
      from = f;
  if (from == none) return;
  const int vowel = vowelNumber(w.text(from), w.stress(from));
  for (std::size_t f : {neut, masc}) {
    if (f == none || w.stress(f) >= 0) continue;
    const std::string& t = w.text(f);
    const int index = indexOfVowel(t, vowel);
    const std::size_t yo = t.rfind(kYo);
    if (index < 0 || (f == neut && std::size_t(index) + 1 >= t.size()) ||
        (yo != std::string::npos && std::size_t(index) != yo))
      continue;
    w.set(f, index);
  }
}

// A short feminine nothing decided follows the comparative's own record: "миле́е" says
// мила́, "краси́вее" краси́ва (an adjective whose comparative stresses "-е́е" moves the
// short feminine's stress onto its ending, one whose comparative keeps the stem keeps
// it there too).
void followComparatives(LexemeForms& w) {
  const std::size_t n = w.size();
  int comparativeVowel = -1;
  bool comparativeOnEnding = false;
  for (std::size_t f = 0; f < n && comparativeVowel < 0; ++f) {
    const FormGrammar& k = w.grammar(f);
    if (!k.is(P::comparative) || k.secondComparative || w.source(f) != StressSource::lexicon)
      continue;
    const std::string& text = w.text(f);
    if (text.size() < 3 || !text.ends_with("\xE5\xE5")) continue;  // "-ее"
    comparativeVowel = vowelNumber(text, w.stress(f));
    comparativeOnEnding = w.stress(f) == int(text.size()) - 2;
  }
  if (comparativeVowel < 0) return;
  for (std::size_t f = 0; f < n; ++f) {
    const FormGrammar& k = w.grammar(f);
    if (!k.is(P::shortAdjective) || k.gender != 'f' || w.stress(f) >= 0) continue;
    const std::string& text = w.text(f);
    // Not the "-ня" az gives soft adjectives ("си́ний": синя, "домашня"), which are no
    // words a poet writes.
    if (text.empty() || text.back() != kLowerA || w.hasYo(f)) continue;
    const int last = vowelsIn(text) - 1;
    const int vowel = comparativeOnEnding ? last : comparativeVowel;
    if (vowel > last || (!comparativeOnEnding && vowel == last)) continue;
    w.set(f, indexOfVowel(text, vowel));
  }
}

// An adverb spelled as a short neuter whose lexicon stress its adjective's pattern
// refused shares that stress ("протя́жно", "стра́стно").
class FollowRefusedNeuters : public StressRule {
 public:
  FollowRefusedNeuters() : StressRule("adverb as a refused short neuter") {}
  bool looksFirst() const override { return true; }
  void look(const LexemeForms& w) override {
    for (std::size_t f = 0; f < w.size(); ++f) {
      if (w.source(f) != StressSource::pattern || !w.grammar(f).is(P::shortAdjective) ||
          w.grammar(f).gender != 'n')
        continue;
      const std::vector<int>* known = w.context().lexicon.find(w.text(f));
      if (known && std::count(known->begin(), known->end(), w.stress(f)) == 0)
        _refused.emplace(w.text(f), w.stress(f));
    }
  }
  void apply(LexemeForms& w) override {
    if (w.size() != 1 || w.source(0) != StressSource::lexicon || !w.head().is(P::adverb)) return;
    const auto it = _refused.find(w.text(0));
    if (it != _refused.end()) w.set(0, it->second);
  }

 private:
  std::unordered_map<std::string, int> _refused;
};

// An adverb nothing stresses takes the stress of the short neuter spelled as it, where
// the adjectives of that spelling agree on one ("убо́го", "темно́"): the adverb is made
// of the neuter; where the two part ("высоко́" beside "высо́ко"), the lexicon has both.
class FollowShortNeuters : public StressRule {
 public:
  FollowShortNeuters() : StressRule("adverb as its short neuter") {}
  bool looksFirst() const override { return true; }
  void look(const LexemeForms& w) override {
    for (std::size_t f = 0; f < w.size(); ++f) {
      if (w.stress(f) < 0 || !w.grammar(f).is(P::shortAdjective) || w.grammar(f).gender != 'n')
        continue;
      const auto [it, added] = _neuter.emplace(w.text(f), w.stress(f));
      if (!added && it->second != w.stress(f)) it->second = -1;
    }
  }
  void apply(LexemeForms& w) override {
    if (w.size() != 1 || w.stress(0) >= 0 || !w.head().is(P::adverb)) return;
    const auto it = _neuter.find(w.text(0));
    if (it != _neuter.end() && it->second >= 0) w.set(0, it->second);
  }

 private:
  std::unordered_map<std::string, int> _neuter;  // spelling -> stress, -1 disagreeing
};

// A perfective verb with the prefix "вы" stresses it in every form ("вы́яснюсь",
// "вы́пиленная"), whatever a pattern or the model said; so does a masculine noun made
// of the prefix and a root of one syllable ("вы́дел", "вы́кат", "вы́ход") where the
// model guessed or nothing decided. A name may not be such a noun ("Высо́цк").
void stressVyPrefix(LexemeForms& w) {
  const std::string vy = "\xE2\xFB";  // "вы"
  const std::string& head = w.text(0);
  if (head.compare(0, 2, vy) != 0) return;
  const FormGrammar& first = w.head();
  const bool verb = first.is(P::infinitive) && first.perfective;
  const bool noun = first.is(P::noun) && first.lexemeGender == 'm' && !first.nameOrAbbreviation &&
                    head.size() >= 4 && isLowerConsonant(head[2]) &&
                    isLowerConsonant(head.back()) && vowelsIn(head) == 2;
  if (!verb && !noun) return;
  for (std::size_t f = 0; f < w.size(); ++f) {
    if (w.recorded(f)) continue;
    // A noun's own records outweigh its shape: "вы́мпел" is no prefixed noun (вымпела́).
    if (noun && w.source(f) == StressSource::pattern) continue;
    if (w.text(f).compare(0, 2, vy) != 0 || w.hasYo(f)) continue;
    w.set(f, 1);
  }
}

// A verb's feminine, neuter and plural past take the ending's stress where the lexicon's
// verb records give it to the same root under other prefixes ("пришла́" as "ушла́",
// "нашла́"; "жила́" as "прожила́", "ожила́"), and the form's own record is another word's
// or missing.
class FollowPastFamily : public StressRule {
 public:
  FollowPastFamily() : StressRule("past as its root under other prefixes") {}
  bool looksFirst() const override { return true; }
  void look(const LexemeForms& w) override {
    if (!w.head().is(P::infinitive)) return;
    const std::string& infinitive = w.text(0);
    const StressLexicon& lexicon = w.context().lexicon;
    for (std::size_t f = 0; f < w.size(); ++f) {
      if (!pastForm(w.grammar(f))) continue;
      const std::string& text = w.text(f);
      const std::vector<int>* known = lexicon.find(text);
      if (!known || known->size() != 1 || !lexicon.hasClass(text, kVerbClass)) continue;
      const int fromEnd = vowelsIn(std::string_view(text).substr(std::size_t((*known)[0]) + 1));
      if (fromEnd > 3) continue;
      roots(text, w.grammar(f).grammemes, infinitive,
            [&](const std::string& key, std::size_t prefix) {
              if (std::size_t((*known)[0]) >= prefix) ++_votes[key][std::size_t(fromEnd)];
            });
    }
  }
  void apply(LexemeForms& w) override {
    if (!w.head().is(P::infinitive)) return;
    const std::string& infinitive = w.text(0);
    for (std::size_t f = 0; f < w.size(); ++f) {
      if (!pastForm(w.grammar(f)) || w.source(f) == StressSource::yo) continue;
      const std::string& text = w.text(f);
      // A verb's own record stays; one of another part of speech ("при́шла" of "при́шлый",
      // the noun "жи́ла") is no evidence for the verb.
      if (w.source(f) == StressSource::lexicon && w.context().lexicon.hasClass(text, kVerbClass))
        continue;
      if (w.hasYo(f)) continue;
      // The shortest root with enough votes decides, where they nearly all agree.
      int decided = -1;
      std::size_t shortest = std::string::npos;
      roots(text, w.grammar(f).grammemes, infinitive, [&](const std::string& key, std::size_t) {
        const auto it = _votes.find(key);
        if (it == _votes.end() || key.size() >= shortest) return;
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
      if (index < 0 || index == w.stress(f)) continue;
      w.set(f, index);
    }
  }

 private:
  static bool pastForm(const FormGrammar& k) {
    return k.is(P::verb) && k.tense == 'p' && k.gender != 'm';
  }
  // Each way a past form is a prefix and a root: the root with the form's grammemes and
  // the infinitive's root under the same prefix ("при-шла", "при-йти" as "у-шла", "у-йти";
  // "подо-брела" is no form of "брести").
  template <typename Visit>
  static void roots(const std::string& text, const std::string& grammemes,
                    const std::string& infinitive, Visit&& visit) {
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
    visit(text + '\t' + grammemes + '\t' + infinitive, std::size_t(0));
    for (const std::string& x : prefixes)
      if (text.size() > x.size() && text.starts_with(x) && infinitive.starts_with(x) &&
          vowelsIn(std::string_view(text).substr(x.size())) > 0)
        visit(text.substr(x.size()) + '\t' + grammemes + '\t' + infinitive.substr(x.size()),
              x.size());
  }

  // Votes of the lexicon's verb records: the stressed vowel counted from the word's end.
  std::unordered_map<std::string, std::array<std::uint32_t, 4>> _votes;
};

// A verb whose short passive participle's feminine in "-та" has the lexicon's stress on
// its ending stresses the ending of its feminine past too ("взята́": взяла́, "начата́":
// начала́), against a record of the stem ("взя́ла").
void followParticiplesEnding(LexemeForms& w) {
  if (!w.head().is(P::infinitive)) return;
  const std::size_t n = w.size();
  auto feminine = [&](std::size_t f, PartOfSpeech pos) {
    const FormGrammar& k = w.grammar(f);
    return k.is(pos) && k.gender == 'f' && k.number == 1;
  };
  bool onEnding = false;
  for (std::size_t f = 1; f < n && !onEnding; ++f) {
    if (!feminine(f, P::shortParticiple) || w.source(f) != StressSource::lexicon) continue;
    const std::string& text = w.text(f);
    onEnding = text.size() > 2 && text.ends_with("\xF2\xE0") &&  // "-та"
               w.stress(f) == int(text.size()) - 1;
  }
  if (!onEnding) return;
  for (std::size_t f = 1; f < n; ++f) {
    if (!feminine(f, P::verb) || w.grammar(f).tense != 'p') continue;
    const std::string& text = w.text(f);
    if (!text.ends_with("\xEB\xE0") || w.hasYo(f) ||  // "-ла"
        w.stress(f) == int(text.size()) - 1)
      continue;
    w.set(f, int(text.size()) - 1);
  }
}

// A verb's first person singular keeps its infinitive's side, stem or ending
// ("плати́ть": плачу́; "сто́ить": сто́ю). A record of a spelling that other lexemes share
// and that says otherwise is another verb's ("пла́чу" of "пла́кать", "стою́" of
// "стоя́ть"). Only the infinitive's own record decides, and only where it has a vowel
// in its ending ("мочь": могу́); a stem-stressed infinitive must end in "ть" ("па́сти" is
// the noun's record). Done late, so that nothing else follows the corrected form.
void keepInfinitivesSide(LexemeForms& w) {
  const std::size_t n = w.size();
  if (n < 2 || !w.head().is(P::infinitive) || w.source(0) != StressSource::lexicon) return;
  const StressRuleContext& context = w.context();
  const std::string& infinitive = w.text(0);
  const std::size_t infinitiveSuffix = w.suffixStart(0);
  if (vowelsIn(std::string_view(infinitive).substr(infinitiveSuffix)) == 0) return;
  const bool onStem = std::size_t(w.stress(0)) < infinitiveSuffix;
  if (onStem && (infinitive.size() < 2 ||
                 infinitive.compare(infinitive.size() - 2, 2, "\xF2\xFC") != 0))  // "ть"
    return;
  // The infinitive's record may be a homograph's ("спе́шить" beside "спеши́ть", the noun
  // "по́честь"): the masculine past's record must be on the same side.
  bool pastAgrees = false, pastDisagrees = false;
  for (std::size_t f = 1; f < n; ++f) {
    const FormGrammar& k = w.grammar(f);
    if (!k.is(P::verb) || k.gender != 'm' || k.number != 1 || k.tense != 'p' ||
        w.source(f) != StressSource::lexicon)
      continue;
    const bool pastOnStem = std::size_t(w.stress(f)) < w.suffixStart(f);
    (pastOnStem == onStem ? pastAgrees : pastDisagrees) = true;
  }
  // A mobile past stresses its masculine's prefix and its feminine's ending (при́нял,
  // приняла́ beside приня́ть): its stem says nothing against the infinitive's ending.
  if (pastDisagrees && !onStem) {
    bool feminineOnEnding = false;
    for (std::size_t f = 1; f < n; ++f) {
      const FormGrammar& k = w.grammar(f);
      feminineOnEnding = feminineOnEnding ||
                         (k.is(P::verb) && k.gender == 'f' && k.number == 1 && k.tense == 'p' &&
                          w.recorded(f) && w.stress(f) == int(w.text(f).size()) - 1);
    }
    if (feminineOnEnding) pastAgrees = true, pastDisagrees = false;
  }
  if (!pastAgrees || pastDisagrees) return;
  // A stem-stressed infinitive has every present form on the stem: one of them on its
  // ending, spelled so by no other verb, says the record is the homograph's
  // ("спе́шить", "спеша́т"). A prefix "вы" stresses the perfective ("вы́носить") and not
  // its imperfective twin ("выноси́ть"), which one record cannot tell apart.
  if (onStem) {
    bool presentOnEnding = false;
    for (std::size_t f = 1; f < n; ++f) {
      const FormGrammar& k = w.grammar(f);
      if (!k.is(P::verb) || k.person == 0 || k.imperative || w.source(f) != StressSource::lexicon)
        continue;
      const auto spelled = context.lemmaOfSpelling.find(w.text(f));
      if (spelled != context.lemmaOfSpelling.end() && spelled->second.empty()) continue;  // "стои́т"
      presentOnEnding = presentOnEnding || (std::size_t(w.stress(f)) >= w.suffixStart(f) &&
                                            !(k.person == 1 && k.number == 1));
    }
    if (presentOnEnding || infinitive.compare(0, 2, "\xE2\xFB") == 0) return;  // "вы"
  }
  // A guess (a pattern's or the model's) gives way too, toward the ending: "вспоро́ть",
  // "вспоро́л" say вспорю́, not the guessed вспо́рю beside вспо́рет. Not where another verb
  // spells the infinitive alike (the aspects of "рассы́пать" and "рассыпа́ть"), nor for a
  // "вы-" perfective, which keeps its prefix's stress.
  const bool guessesYield =
      !onStem && infinitive.compare(0, 2, "\xE2\xFB") != 0 && !context.contested(infinitive);
  bool firstOnEnding = false;
  for (std::size_t f = 1; f < n; ++f) {
    const FormGrammar& k = w.grammar(f);
    if (!k.is(P::verb) || k.person != 1 || k.number != 1 || k.imperative) continue;
    const bool recorded = w.recorded(f);
    const std::string& text = w.text(f);
    const bool contested = context.contested(text);
    if ((recorded && (w.source(f) != StressSource::lexicon || !contested)) ||
        (!recorded && !guessesYield) || w.hasYo(f))
      continue;
    const std::size_t suffix = w.suffixStart(f);
    const bool formOnStem = w.stress(f) >= 0 && std::size_t(w.stress(f)) < suffix;
    if (!onStem && !formOnStem && w.stress(f) >= 0) firstOnEnding = true;
    if (formOnStem == onStem && w.stress(f) >= 0) continue;
    int index = -1;
    if (onStem) {
      index = indexOfVowel(text, vowelNumber(infinitive, w.stress(0)));
      if (index < 0 || std::size_t(index) >= suffix) continue;
    } else {
      const std::string_view ending = std::string_view(text).substr(suffix);
      if (vowelsIn(ending) != 1) continue;
      index = indexOfVowel(text, vowelsIn(text) - 1);
      firstOnEnding = true;
    }
    w.set(f, index);
  }
  // The imperative in "-и" is stressed as that first person: "вспори́", "вспори́те"
  // (a guess from a wrong first person gave "вспо́ри").
  for (std::size_t f = 1; f < n && firstOnEnding; ++f) {
    const FormGrammar& k = w.grammar(f);
    if (!k.is(P::verb) || !k.imperative || k.inclusive || w.recorded(f)) continue;
    const std::string& text = w.text(f);
    const bool singular = text.ends_with("\xE8");                           // "-и"
    const bool plural = text.size() > 3 && text.ends_with("\xE8\xF2\xE5");  // "-ите"
    if ((!singular && !plural) || w.hasYo(f)) continue;
    const int index = indexOfVowel(text, vowelsIn(text) - (singular ? 1 : 2));
    if (index < 0) continue;
    w.set(f, index);
  }
}

// A comparative in "-е" after a consonant never stresses that "-е" ("у́же", "бога́че"): such
// a record is another word's ("уже́", the particle) or wrong; the stem's last vowel bears it.
void stemStressComparativesInE(LexemeForms& w) {
  for (std::size_t f = 0; f < w.size(); ++f) {
    if (!w.grammar(f).is(P::comparative) || w.stress(f) < 0) continue;
    const std::string& text = w.text(f);
    const std::size_t last = text.size() - 1;
    if (text.size() < 3 || std::size_t(w.stress(f)) != last || text[last] != kYe ||
        !isLowerConsonant(text[last - 1]) || vowelsIn(text) < 2)
      continue;
    w.set(f, indexOfVowel(text, vowelsIn(text) - 2));
  }
}

// No noun stresses its nominative plural's ending while its dative, instrumental and
// locative plural are stressed on the stem: where the nominative's record says so of a
// spelling other lexemes share ("духи́", the perfume, beside "ду́хам"), the records are
// of two words, and the spelling gets both readings, the stem's first.
void splitContestedPlurals(LexemeForms& w) {
  const std::size_t n = w.size();
  if (n < 2 || !w.head().is(P::noun)) return;
  std::size_t nominative = n;
  int stemD = -1;
  bool oblique = true, known = false;
  for (std::size_t f = 0; f < n && oblique; ++f) {
    const FormGrammar& k = w.grammar(f);
    if (k.number != 2) continue;
    if (k.kase == 'n') {
      if (nominative == n) nominative = f;
    } else if (k.kase == 'd' || k.kase == 'i' || k.kase == 'l') {
      const int d = w.stress(f) < 0 ? -1 : stemOffsetOf(w.text(f), w.stress(f), w.suffixStart(f));
      oblique = d >= 0 && (stemD < 0 || d == stemD);
      stemD = d;
      known = known || w.source(f) == StressSource::lexicon;
    }
  }
  if (nominative == n || !oblique || stemD < 0 || !known ||
      w.source(nominative) != StressSource::lexicon)
    return;
  const std::string& text = w.text(nominative);
  const auto others = w.context().lexemesOfSpelling.find(text);
  if (others == w.context().lexemesOfSpelling.end() || others->second < 2 || w.hasYo(nominative) ||
      stemOffsetOf(text, w.stress(nominative), w.suffixStart(nominative)) >= 0)
    return;
  const int stem = indexOfStemOffset(text, stemD, w.suffixStart(nominative));
  const int record = w.stress(nominative);
  if (stem < 0) return;
  // A singular spelled alike that bears the record ("пилы́", the genitive) keeps that
  // reading; the plural needs no second one.
  bool singularHasIt = false;
  for (std::size_t f = 0; f < n; ++f)
    singularHasIt =
        singularHasIt || (w.grammar(f).number == 1 && w.stress(f) == record && w.text(f) == text);
  for (std::size_t f = 0; f < n; ++f) {
    if (w.grammar(f).number != 2 || w.text(f) != text) continue;
    if (!singularHasIt) w.setAlt(f, record);
    w.set(f, stem);
  }
}

// A form of one vowel is stressed on it ("прочь", "мгла"), a syntactic word's excepted
// (a preposition or particle leans on its neighbour).
void stressOneVowel(LexemeForms& w) {
  if (w.lexemeClass() == 9) return;
  for (std::size_t f = 0; f < w.size(); ++f) {
    if (w.stress(f) >= 0 || vowelsIn(w.text(f)) != 1) continue;
    w.set(f, indexOfVowel(w.text(f), 0), StressSource::vowel);
  }
}

// A comparative in "-е" after a consonant is stressed on the vowel before it (ста́рше,
// кра́ше, поста́рше, деше́вле): its suffix never bears the stress.
void comparativesInE(LexemeForms& w) {
  for (std::size_t f = 0; f < w.size(); ++f) {
    if (!w.grammar(f).is(P::comparative)) continue;
    const std::string& text = w.text(f);
    const int vowels = vowelsIn(text);
    if (text.size() < 3 || text.back() != kYe || !isLowerConsonant(text[text.size() - 2]) ||
        vowels < 2)
      continue;
    deriveVowel(w, f, vowels - 2);
  }
}

// A comparative in "-ей" is stressed as its twin in "-ее" (старе́е: старе́й; тепле́е: тепле́й,
// потепле́й).
void comparativesInEj(LexemeForms& w) {
  for (std::size_t f = 0; f < w.size(); ++f) {
    const FormGrammar& k = w.grammar(f);
    const std::string& text = w.text(f);
    if (!k.is(P::comparative) || text.size() < 4 || !text.ends_with("ей"_w)) continue;
    const std::string twin = text.substr(0, text.size() - 1) + "е"_w;
    const std::size_t base = decidedForm(w, [&](const FormGrammar& g) {
      return g.is(P::comparative) && g.secondComparative == k.secondComparative;
    });
    bool found = false;
    for (std::size_t g = base; g < w.size() && !found; ++g) {
      const FormGrammar& other = w.grammar(g);
      if (!w.decided(g) || !other.is(P::comparative) ||
          other.secondComparative != k.secondComparative || w.text(g) != twin)
        continue;
      deriveVowel(w, f, vowelNumber(twin, w.stress(g)));
      found = true;
    }
    // Beside a comparative in "-е" after a consonant, the spoken "-е́й" (ярче́й, жарче́й).
    const std::string plain = text.substr(0, text.size() - 1);
    if (found || !isLowerConsonant(plain[plain.size() - 2])) continue;
    for (std::size_t g = 0; g < w.size(); ++g)
      if (w.grammar(g).is(P::comparative) && w.text(g) == plain) {
        deriveVowel(w, f, vowelsIn(text) - 1);
        break;
      }
  }
}

// A comparative in "-ее" ("-ей") is stressed as the short feminine: on "-е́е" beside a
// feminine on its ending (тепла́: тепле́е; мила́: миле́е), on the same vowel of the stem
// beside one on its stem (обы́чна: обы́чнее; знамени́та: знамени́тее). Where no record
// stresses it: the lexicon's own comparatives say otherwise now and then (здоро́ва,
// здорове́е).
void comparativesAsShortFeminine(LexemeForms& w) {
  if (!w.head().is(P::adjective)) return;
  const std::size_t feminine = decidedForm(w, [](const FormGrammar& k) {
    return k.is(P::shortAdjective) && k.gender == 'f' && k.number == 1;
  });
  // Not from a record another word may own (ту́скла, the verb's past, beside тускла́).
  if (feminine == w.size() || (w.recorded(feminine) && !ownRecord(w, feminine))) return;
  const std::string& base = w.text(feminine);
  if (base.size() < 3 || base.back() != kLowerA) return;
  int vowel = vowelNumber(base, w.stress(feminine));
  const int last = vowelsIn(base) - 1;
  const std::string stem = base.substr(0, base.size() - 1);
  // On the stem, the full forms' vowel where the short ones draw it back (сча́стлива,
  // счастли́вый: счастли́вее).
  if (vowel < last && w.decided(0) && vowelNumber(w.text(0), w.stress(0)) < last)
    vowel = vowelNumber(w.text(0), w.stress(0));
  for (std::size_t f = 0; f < w.size(); ++f) {
    if (!w.grammar(f).is(P::comparative)) continue;
    std::string_view text = w.text(f);
    if (w.grammar(f).secondComparative && text.starts_with("по"_w)) text.remove_prefix(2);
    if (text != stem + "ее"_w && text != stem + "ей"_w) continue;
    const int offset = int(w.text(f).size() - text.size()) == 2 ? 1 : 0;  // "по"
    deriveVowel(w, f, vowel + offset);
  }
}

// A verbal adverb in "-ши" is stressed as the active past participle in "-ший" it shares
// its stem with (наше́дший: наше́дши; горе́вший: горе́вши; вознёсшийся: вознёсшись).
void gerundsAsPastParticiples(LexemeForms& w) {
  if (!w.head().is(P::infinitive)) return;
  for (std::size_t f = 0; f < w.size(); ++f) {
    const FormGrammar& k = w.grammar(f);
    const std::string& text = w.text(f);
    if (!k.is(P::gerund) || k.tense != 'p') continue;
    const bool reflexive = text.ends_with("шись"_w);
    if (!reflexive && !text.ends_with("ши"_w)) continue;
    const std::string participle =
        reflexive ? text.substr(0, text.size() - 2) + "йся"_w : text + "й"_w;
    const std::size_t g = decidedForm(w, [](const FormGrammar& p) {
      return p.is(P::participle) && !p.passive && p.tense == 'p' && p.gender == 'm' &&
             p.number == 1 && p.kase == 'n';
    });
    for (std::size_t h = g; h < w.size(); ++h) {
      const FormGrammar& p = w.grammar(h);
      if (!w.decided(h) || !p.is(P::participle) || p.passive || p.tense != 'p' ||
          w.text(h) != participle)
        continue;
      deriveVowel(w, f, vowelNumber(participle, w.stress(h)));
      break;
    }
  }
}

// A verbal adverb of the present stem in "-я", "-а" is stressed as the first person singular:
// on its ending beside an ending-stressed one (курю́: куря́; плачу́: платя́; пишу́: пиша́),
// else on the same vowel (ви́жу: ви́дя; игра́ю: игра́я). Only where the third person plural
// shows it is made of that stem ("дава́я" is not made of "даю́т").
void presentGerunds(LexemeForms& w) {
  if (!w.head().is(P::infinitive)) return;
  const std::size_t first =
      decidedForm(w, [](const FormGrammar& k) { return presentPerson(k, 1, 1); });
  if (first == w.size() || !ownSpelling(w, first)) return;
  const std::string_view base = withoutParticle(w.text(first));
  const int baseVowels = vowelsIn(base);
  const int vowel = vowelNumber(w.text(first), w.stress(first));
  if (baseVowels == 0 || vowel >= baseVowels || !isLowerVowel(base.back())) return;
  const bool onEnding = vowel == baseVowels - 1;
  std::vector<std::string> stems;  // of the third person plural
  for (std::size_t f = 0; f < w.size(); ++f) {
    if (!presentPerson(w.grammar(f), 3, 2)) continue;
    const std::string_view plural = withoutParticle(w.text(f));
    if (plural.size() > 2 && (plural.ends_with("ут"_w) || plural.ends_with("ют"_w) ||
                              plural.ends_with("ат"_w) || plural.ends_with("ят"_w)))
      stems.emplace_back(plural.substr(0, plural.size() - 2));
  }
  for (std::size_t f = 0; f < w.size(); ++f) {
    if (!w.grammar(f).is(P::gerund)) continue;
    const std::string_view text = withoutParticle(w.text(f));
    if (text.size() < 2 || (text.back() != kLowerA && text.back() != kLowerYa)) continue;
    const std::string_view stem = text.substr(0, text.size() - 1);
    if (std::find(stems.begin(), stems.end(), stem) == stems.end()) continue;
    const int vowels = vowelsIn(text);
    if (onEnding)
      deriveVowel(w, f, vowels - 1);
    else if (vowel < vowels - 1)
      deriveVowel(w, f, vowel);
  }
}

// A noun whose dative, instrumental and locative plural are all stressed on one vowel of the
// plural's stem stresses its nominative plural (and the accusative spelled so) there too: no
// noun stresses the nominative plural's ending beside such a plural (ре́кам: ре́ки, where
// "реки́" is the genitive singular's record).
void nominativePluralAsObliques(LexemeForms& w) {
  if (!w.head().is(P::noun)) return;
  std::string prefix;
  bool any = false;
  std::string nominative;
  int index = -1;
  bool agree = true;
  int oblique = 0;
  for (std::size_t f = 0; f < w.size() && agree; ++f) {
    const FormGrammar& k = w.grammar(f);
    if (k.number != 2 || k.abbreviation) continue;
    const std::string& text = w.text(f);
    if (!any) {
      prefix = text;
      any = true;
    } else {
      std::size_t common = 0;
      while (common < prefix.size() && common < text.size() && prefix[common] == text[common])
        ++common;
      prefix.resize(common);
    }
    if (k.kase == 'n') {
      agree = nominative.empty() || nominative == text;  // two nominatives: про́воды, провода́
      nominative = text;
    } else if (k.kase == 'd' || k.kase == 'i' || k.kase == 'l') {
      agree = w.decided(f) && (index < 0 || w.stress(f) == index);
      index = w.stress(f);
      ++oblique;
    }
  }
  // The stress must stand before what the plural's forms share (a stem of "-ы" in every
  // one, the surname's "Огневы́", "Огневы́х", is no stem).
  if (!agree || oblique < 2 || index < 0 || std::size_t(index) >= prefix.size() ||
      nominative.empty() || vowelsIn(std::string_view(nominative).substr(prefix.size())) == 0)
    return;
  for (std::size_t f = 0; f < w.size(); ++f) {
    const FormGrammar& k = w.grammar(f);
    if (k.number != 2 || k.abbreviation || w.text(f) != nominative || !derivable(w, f)) continue;
    w.set(f, index);
  }
}

// A feminine in a stressed "-ья́" keeps its accusative singular's ending (статью́, семью́,
// судью́), over the record of another word spelled so (ста́тью of "стать", полы́нью of
// "полы́нь"); and where its dative, instrumental and locative plural are on the ending, so is
// its nominative plural (статьи́, beside статья́м: no such noun draws it back).
void feminineNounsInYa(LexemeForms& w) {
  const FormGrammar& head = w.head();
  const std::string& lemma = w.text(0);
  if (!head.is(P::noun) || head.lexemeGender != 'f' || head.number != 1 || head.kase != 'n' ||
      lemma.size() < 3 || !lemma.ends_with("ья"_w) || !w.decided(0) ||
      w.stress(0) != int(lemma.size()) - 1)
    return;
  auto onEnding = [&](std::size_t f) {
    return w.stress(f) >= 0 && vowelNumber(w.text(f), w.stress(f)) == vowelsIn(w.text(f)) - 1 &&
           std::size_t(w.stress(f)) > 0 && w.text(f)[std::size_t(w.stress(f)) - 1] == '\xFC';
  };
  bool pluralOnEnding = true, pluralSeen = false;
  for (std::size_t f = 0; f < w.size(); ++f) {
    const FormGrammar& k = w.grammar(f);
    if (k.number != 2 || (k.kase != 'd' && k.kase != 'i' && k.kase != 'l')) continue;
    const std::string& text = w.text(f);
    // "-ья́м", "-ья́ми", "-ья́х": the vowel after "ь".
    const std::size_t soft = text.rfind('\xFC');
    pluralSeen = true;
    pluralOnEnding =
        pluralOnEnding && w.decided(f) && soft != std::string::npos && w.stress(f) == int(soft) + 1;
  }
  for (std::size_t f = 1; f < w.size(); ++f) {
    const FormGrammar& k = w.grammar(f);
    const std::string& text = w.text(f);
    const bool accusative = k.number == 1 && k.kase == 'a' && text.ends_with("ью"_w);
    const bool plural = k.number == 2 && (k.kase == 'n' || k.kase == 'a') &&
                        text.ends_with("ьи"_w) && pluralSeen && pluralOnEnding;
    if ((!accusative && !plural) || onEnding(f) || w.hasYo(f) || ownRecord(w, f)) continue;
    w.set(f, int(text.size()) - 1);
  }
}

}  // namespace

std::vector<std::unique_ptr<StressRule>> stressRules() {
  std::vector<std::unique_ptr<StressRule>> rules;
  auto add = [&](const char* name, void (*rule)(LexemeForms&)) {
    rules.push_back(std::make_unique<LexemeRule>(name, rule));
  };
  add("full-vowel feminine plurals", retractFullVowelPlurals);
  rules.push_back(std::make_unique<FollowNonReflexive>());
  add("open forms beside decided ones", fillOpenForms);
  add("genitive plural ending", stressGenitivePluralEnding);
  add("one vowel", stressOneVowel);
  add("variant forms", variantForms);
  add("present persons", presentPersons);
  add("noun of a fixed stem stress", fixedStemNouns);
  add("oblique cases of a noun", obliqueCases);
  add("active present participle", activePresentParticiples);
  add("active past participle and verbal adverb", activePastParticiples);
  add("active past participle after a consonant", consonantPastParticiples);
  add("passive present participle", passivePresentParticiples);
  add("short passive present participle as the full one", shortPassivePresentParticiples);
  add("passive past participle", passivePastParticiples);
  add("verbal adverb in -shi as its participle", gerundsAsPastParticiples);
  add("present verbal adverb", presentGerunds);
  add("imperative", imperatives);
  add("comparative of a soft adjective", softComparatives);
  add("comparative in -e after a consonant", comparativesInE);
  add("comparative in -ej as in -ee", comparativesInEj);
  add("comparative as the short feminine", comparativesAsShortFeminine);
  add("superlative", superlatives);
  add("superlative in -ajshij", superlativesInAjshij);
  add("short feminine of one syllable", shortFemininesOfOneSyllable);
  add("past beside its masculine", pastFromMasculine);
  add("plural on the ending", pluralOnTheEnding);
  add("nominative plural as the oblique plural", nominativePluralAsObliques);
  add("feminine in -ya on the ending", feminineNounsInYa);
  add("one stress through a declension", keepDeclensionStress);
  add("one stress through a declension, against other words' records", oneDeclensionStress);
  add("short forms of an adjective", followShortForms);
  add("short feminine as the comparative", followComparatives);
  rules.push_back(std::make_unique<FollowRefusedNeuters>());
  rules.push_back(std::make_unique<FollowShortNeuters>());
  add("prefix \"vy-\"", stressVyPrefix);
  rules.push_back(std::make_unique<FollowPastFamily>());
  add("feminine past as the short participle", followParticiplesEnding);
  add("first person on the infinitive's side", keepInfinitivesSide);
  add("comparative in -e on the stem", stemStressComparativesInE);
  add("contested nominative plurals", splitContestedPlurals);
  return rules;
}

}  // namespace DataTools
