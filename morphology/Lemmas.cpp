/*
 * Finds the lemmas and forms of a word in a morphological dictionary in one of four ways:
 * splitting the word into stem and ending, walking stems against a pattern with one '*' or '+',
 * trying spelling variants, or taking a lemma by id. Before a word search, _deriveFlags merges the
 * defaults and the query word's stress and grammar into the flags. _needsSearch then compares the
 * call with the stored query and decides whether to start afresh, append to an interrupted search,
 * move to the next portion, or reuse the results. Each candidate passes _passesGrammar and
 * _passesFilters before _add stores it at the end of _results. The current portion runs from
 * _start, and _postProcess sorts it, removes duplicates and cuts it to the limit.
 */
#include "morphology/Lemmas.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "corelib/Alphabet.h"
#include "corelib/HtmlText.h"
#include "corelib/Letters.h"
#include "corelib/QuickSort.h"
#include "dictlib/meter/OperationMeter.h"
#include "dictlib/results/ResultValueTypes.h"
#include "morphology/MorphDict.h"
#include "morphology/MorphSearchIndex.h"
#include "morphology/SpellingVariants.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;

namespace DictLib {

namespace {

using namespace LemmaFlag;

// searchWord refuses longer words, so a query's letters always fit the fixed buffers in lowered
// and _analyze.
constexpr int kMaxSearchedLength = 29;
// Each form takes two characters of a flexion model, so only the first 512 characters of a longer
// model are ever read.
constexpr int kMaxModelForms = 256;
constexpr int kInfinitive = 21;  // ИНФ in the Russian table
// The language string put before the stem text in the pattern search's progress.
constexpr int kWordsStringId = 1504;

// The flag names in the order of their text form.
const struct {
  // Each entry pairs one flag bit with the name getFlagsText joins into the flag text.
  LemmaSearchFlags flag;
  const char* name;
} kFlagNames[] = {
    {form, "форма"_w},
    {pattern, "рег_выр"_w},
    {exhaustive, "точн"_w},
    {caseSensitive, "капит"_w},
    {sameStress, "акцент"_w},
    {knownStress, "есть_акцент"_w},
    {partOfSpeech, "ч_речи"_w},
    {exactGrammemes, "полн_грм"_w},
    {allGrammemes, "грм"_w},
    {anyGrammeme, "люб_грм"_w},
    {notAllGrammemes, "нет_грм"_w},
    {noGrammeme, "нет_люб_грм"_w},
    {yoVariants, "Ё_вар"_w},
    {uniqueWords, "уник_слова"_w},
    {uniqueForms, "уник_формы"_w},
    {uniqueLemmas, "уник_леммы"_w},
    {reflexive, "без_СЯ"_w},
    {firstOnly, "1"},
    {append, "+"},
    {cutToLimit, "<"},
    {resume, "продолж"_w},
};

// _deriveFlags drops sameStress and knownStress for such a word, since there is no stress to
// compare with.
bool isUndetermined(int accent) { return accent < CoreLib::kNoStress; }

// The letters of a word in lower case.
CoreLib::StrT<31> lowered(const Form& word) {
  char letters[32];
  // length + 1 also copies the terminator; 32 bytes hold a 31-letter form.
  std::memcpy(letters, word.c_str(), static_cast<std::size_t>(word.length()) + 1);
  CoreLib::toLower(letters);
  return CoreLib::StrT<31>(letters);
}

// The 2-character code of ending number n.
void endingCode(int n, char code[2]) {
  // Splits n into its high part and its low 7 bits, each offset by 44, to match two characters of
  // a flexion model; e.g. n = 300 gives 2 + 44 = 46 and 44 + 44 = 88.
  code[0] = static_cast<char>((n >> 7) + 44);
  code[1] = static_cast<char>((n & 0x7F) + 44);
}

// Equal forms fall back to lemma id and then form index, so the order of a portion is fully
// determined.
int compareResults(const CoreLib::CPtr<FormAndLemma>& a, const CoreLib::CPtr<FormAndLemma>& b) {
  int r = a->compare(*b);
  if (r != 0) return r;
  if (a->lemmaId != b->lemmaId) return a->lemmaId < b->lemmaId ? -1 : 1;
  return a->formIndex - b->formIndex;
}

// Groups results by lemma with the lowest form index first, so _uniqueLemmas, which drops each
// later neighbour of the same lemma, keeps that lowest index.
int compareIds(const CoreLib::CPtr<FormAndLemma>& a, const CoreLib::CPtr<FormAndLemma>& b) {
  if (a->lemmaId != b->lemmaId) return a->lemmaId < b->lemmaId ? -1 : 1;
  return a->formIndex - b->formIndex;
}

// Grammar info is not compared here; _postProcess adds that check for uniqueForms.
bool sameWord(const Form& a, const Form& b) {
  return std::strcmp(a.c_str(), b.c_str()) == 0 && a.accent == b.accent && a.accent2 == b.accent2 &&
         a.accent3 == b.accent3;
}

}  // namespace

// While alive, the search's limit is raised so that removing duplicates afterwards
// still leaves a full portion.
struct Lemmas::LimitRaise {
  Lemmas& owner;
  int saved;
  // The raise applies only to a positive limit and a unique flag: a limit of 50 becomes 50 +
  // max(10, 5) = 60, a limit of 300 becomes 330.
  LimitRaise(Lemmas& l, LemmaSearchFlags flags) : owner(l), saved(l._limit) {
    if (saved > 0 && (flags & (uniqueWords | uniqueForms | uniqueLemmas)))
      owner._limit = saved + std::max(10, saved * 10 / 100);
  }
  // Runs on exceptions too, so the requested limit always comes back.
  ~LimitRaise() { owner._limit = saved; }
};

// An id beyond the stem count leaves the record empty; a form that cannot be built clears it, and
// addLemmaById stores the result only when it is not isIncomplete.
CoreLib::CPtr<FormAndLemma> makeFormAndLemma(MorphDict& dict, std::uint32_t id, int index) {
  CoreLib::CPtr<FormAndLemma> result(new FormAndLemma);
  result->lemmaId = id;
  result->formIndex = index;
  if (id < static_cast<std::uint32_t>(dict.getStemCount())) {
    result->lemma = dict.lemmaRecord(static_cast<int>(id));
    if (!dict.buildForm(result->lemma, index, *result)) result->lemma.clear();
  }
  return result;
}

bool isSearchPattern(const char* text) {
  // A single '*' or '+' anywhere makes the text a pattern; a null text is not one.
  return text && (std::strchr(text, '*') || std::strchr(text, '+'));
}

void applyCommonNounFilter(Form& word, LemmaSearchFlags& flags) {
  // Acts only when the query has no grammemes of its own and allGrammemes is asked for.
  if (word.gramInfo.grammemes != 0 || !(flags & allGrammemes)) return;
  if (word.gramInfo.partOfSpeech == 0)
    word.gramInfo.grammemes =
        grammemeBit(31) | grammemeBit(32) | grammemeBit(33) | grammemeBit(38) | grammemeBit(39);
  else if (word.gramInfo.partOfSpeech == 1)
    word.gramInfo.grammemes = grammemeBit(32);
  else
    return;
  // The grammemes just set become ones the results must not have.
  flags = (flags & ~allGrammemes) | noGrammeme;
}

// The word itself comes first, then one variant for each е or Е replaced on its own, never
// combined: a word with two such letters gives three forms.
std::vector<Form> makeYoVariants(const Form& word) {
  static const char e = "е"_w[0], E = "Е"_w[0], yo = "ё"_w[0], Yo = "Ё"_w[0];
  std::vector<Form> variants{word};
  for (int i = 0; i < word.length(); ++i) {
    const char c = word[i];
    if (c != e && c != E) continue;
    char letters[32];
    std::memcpy(letters, word.c_str(), static_cast<std::size_t>(word.length()) + 1);
    letters[i] = c == e ? yo : Yo;
    Form v = word;
    v.CoreLib::StrT<31>::assignText(letters);
    // A variant with no stress is marked undetermined instead.
    if (v.accent == CoreLib::kNoStress) v.accent = CoreLib::kStressUndetermined;
    variants.push_back(v);
  }
  return variants;
}

// ---------------------------------------------------------------------------------------
// Settings

Lemmas::Lemmas(MorphDict* dict, LemmaSearchFlags defaults, COperationMeter* meter)
    : _shared(dict), _dict(dict), _defaults(defaults), _meter(meter) {
  _results.setSize(0, 4);
}

Lemmas::Lemmas(MorphDict& dict, Borrowed, LemmaSearchFlags defaults)
    : _dict(&dict), _defaults(defaults), _meter(nullptr) {
  _results.setSize(0, 4);
}

Lemmas::~Lemmas() { clearResults(); }

bool Lemmas::setSearchFlags(LemmaSearchFlags defaults) {
  if (defaults == _defaults) return false;
  _defaults = defaults;
  return true;
}

bool Lemmas::setMeter(COperationMeter* meter) {
  if (meter == _meter) return false;
  _meter = meter;
  return true;
}

// A lower limit trims the current portion at once: with limit 10 and 25 results after _start,
// those from _start + 10 on are removed.
bool Lemmas::setResultLimit(int n) {
  if (n == _limit) return false;
  _limit = n;
  if (n > 0 && _results.getCount() - _start > n) _removeResults(_start + n);
  return true;
}

bool Lemmas::setSyllableFilter(const ValueRange<int>& range) {
  if (range == _syllables) return false;
  _syllables = range;
  // A changed filter makes the next _needsSearch search again even for the same query.
  _filtersChanged = true;
  return true;
}

bool Lemmas::setFrequencyFilter(std::uint8_t type) {
  if (type == _frequencyType) return false;
  _frequencyType = type;
  _filtersChanged = true;
  return true;
}

void Lemmas::clearResults() {
  // Puts the object back in the state of no query, with nothing to continue and the portion
  // starting at 0.
  _kind = none;
  _lastCount = 0;
  _releaseResults();
  _toBeContinued = _interrupted = false;
  _patternIterator.reset();
  _start = 0;
}

void Lemmas::_releaseResults() { _results.removeAll(); }

void Lemmas::_removeResults(int from) {
  if (from < _results.getCount()) _results.removeAt(from, _results.getCount() - from);
}

void Lemmas::_touch() { _changeTime = PerfTimer::now(); }

// Every search and addLemmaById checks this first; an unloaded or empty dictionary makes them
// return false.
bool Lemmas::_isUsable() const { return _dict && _dict->isLoaded() && _dict->getStemCount() > 0; }

std::int64_t Lemmas::_dictStamp() const {
  // A reloaded dictionary may reuse the very addresses of the one the results came from;
  // its load generation never repeats.
  return _dict ? static_cast<std::int64_t>(_dict->getLoadGeneration()) : 0;
}

// ---------------------------------------------------------------------------------------
// Searches

LemmaSearchFlags Lemmas::_deriveFlags(const Form& word, LemmaSearchFlags flags) const {
  // The defaults are always added. What the query carries becomes a filter only with deriveFilter:
  // known stress, part of speech, and allGrammemes when no other grammeme mode was chosen.
  flags |= _defaults;
  if (isUndetermined(word.accent))
    flags &= ~(sameStress | knownStress);
  else if (flags & deriveFilter)
    flags |= knownStress;
  if (!word.gramInfo.hasPartOfSpeech())
    flags &= ~partOfSpeech;
  else if (flags & deriveFilter)
    flags |= partOfSpeech;
  if (flags & deriveFilter) {
    if (word.gramInfo.grammemes != 0 &&
        !(flags & (anyGrammeme | notAllGrammemes | noGrammeme | exactGrammemes)))
      flags |= allGrammemes;
    if (word.length() > 0 && CoreLib::getCurrentAlphabet().isUpper(word[0])) flags |= capitalQuery;
  }
  // exactGrammemes overrides every other grammeme mode, whether asked for or derived.
  if (flags & exactGrammemes) flags &= ~(allGrammemes | anyGrammeme | notAllGrammemes | noGrammeme);
  return flags;
}

// Returns true with nothing changed for a new search, true with append set to go on in the same
// portion, and true for resume to fetch the next portion. False means the stored results still
// answer the call.
bool Lemmas::_needsSearch(const Form& word, LemmaSearchFlags& flags) {
  bool changed = !sameWord(word, _query) || !(word.gramInfo == _query.gramInfo);
  _query = word;
  // A word after a query by lemma id, or after no query, always counts as new.
  if (!word.isEmpty() && (_kind == byLemmaId || _kind == none)) {
    _kind = byWord;
    changed = true;
  }
  // Asking to go on is no new query.
  if ((flags & ~resume) != (_queryFlags & ~resume)) changed = true;
  _queryFlags = flags;
  const std::int64_t stamp = _dictStamp();
  // A reloaded dictionary invalidates the results even when the query is the same.
  if (stamp != _foundInDict) changed = true;
  _foundInDict = stamp;

  if (changed || _filtersChanged) {
    _filtersChanged = false;
    _patternIterator.reset();
    _toBeContinued = _interrupted = false;
    return true;
  }
  // An interrupted search goes on appending, and so does one whose limit was raised;
  // the results it has are still its own.
  if (_interrupted || (_toBeContinued && !isLimitReached())) {
    _toBeContinued = _interrupted = false;
    flags |= append;
    // Tells searchWord to keep _start, so the appended results count toward the same portion's
    // limit.
    _goesOn = true;
    return true;
  }
  // A reached limit moves on to the next portion only when asked.
  return _toBeContinued && (flags & resume) != 0;
}

bool Lemmas::searchWord(const Form& word, LemmaSearchFlags flags) {
  // Such a call leaves the results and query untouched.
  if (word.length() > kMaxSearchedLength || word.isEmpty() || !_isUsable()) return false;
  try {
    flags = _deriveFlags(word, flags);
    if (isSearchPattern(word.c_str())) {
      flags |= pattern;
      // Clears reflexive and yoVariants when the defaults hold them; those the defaults lack stay
      // as passed.
      flags &= ~(_defaults & (reflexive | yoVariants));
    } else {
      flags &= ~pattern;
    }
    _goesOn = false;
    if (!_needsSearch(word, flags)) {
      _touch();
      return _results.getCount() > 0;
    }
    // The change time is set once, at the end: nobody reads it in between.
    if (!(flags & append)) {
      _lastCount = 0;
      _releaseResults();
    } else {
      // Cleared so it is set again only if this search reaches the limit once more.
      _toBeContinued = false;
    }
    // A new portion begins after whatever results are kept; a continued one keeps its start.
    if (!_goesOn) _start = _results.getCount();
    bool found = _searchVariants(word, flags);
    // The reflexive fallback runs when nothing was found, or when more results are wanted and the
    // limit still allows them.
    if ((flags & reflexive) && (!found || (!(flags & firstOnly) && !isLimitReached())))
      found = _reflexiveFallback(word, flags) || found;
    _touch();
    return found;
  } catch (const COperationException&) {
    // A COperationException during the search drops all results and the stored query state, and
    // the call reports nothing found.
    clearResults();
    _touch();
    return false;
  }
}

bool Lemmas::searchLemmaThenForm(const Form& word, LemmaSearchFlags flags) {
  // Forms are searched only when the lemma search finds nothing.
  return searchWord(word, flags & ~form) || searchWord(word, flags | form);
}

bool Lemmas::_searchVariants(const Form& word, LemmaSearchFlags flags) {
  // Read before LimitRaise raises the limit, so cutToLimit in _postProcess cuts to the limit asked
  // for.
  const int limit = _limit;
  {
    LimitRaise raise(*this, flags);
    if (flags & yoVariants) {
      for (const Form& variant : makeYoVariants(word)) {
        _searchOne(variant, flags);
        // With firstOnly, the first variant that adds results ends the loop.
        if (_newResults() && (flags & firstOnly)) break;
        if (isLimitReached()) break;
      }
    } else {
      _searchOne(word, flags);
    }
    // Runs while the limit is still raised; the end of this scope restores it.
    _postProcess(flags, limit);
  }
  _lastCount = _results.getCount();
  return _newResults();
}

void Lemmas::_showProgressText(const Form& word, LemmaSearchFlags flags) {
  if (!_meter) return;
  CoreLib::StrEx text = word.toMarkedText(true);
  const CoreLib::StrEx names = getFlagsText(flags);
  // For flags form and firstOnly the text ends in " {форма,1}".
  if (!names.isEmpty()) text += " {" + names + "}";
  _meter->setTextFromAnsi(std::string_view(text.c_str(), static_cast<std::size_t>(text.length())));
}

void Lemmas::_searchOne(const Form& word, LemmaSearchFlags flags) {
  _showProgressText(word, flags);
  if (flags & pattern)
    _patternSearch(word, flags);
  else
    _analyze(word, flags);
}

bool Lemmas::_passesGrammar(const DGramInfo& g, LemmaSearchFlags flags) const {
  // Candidates are compared with the stored query's grammar, not with that of the variant passed
  // to the search. For query grammemes {a, b}: allGrammemes needs both, anyGrammeme one of them,
  // notAllGrammemes lacks one, and noGrammeme has neither.
  const DGramInfo& f = _query.gramInfo;
  if ((flags & partOfSpeech) && g.partOfSpeech != f.partOfSpeech) return false;
  if ((flags & exactGrammemes) && g.grammemes != f.grammemes) return false;
  if ((flags & allGrammemes) && (g.grammemes & f.grammemes) != f.grammemes) return false;
  if ((flags & anyGrammeme) && (g.grammemes & f.grammemes) == 0) return false;
  if ((flags & notAllGrammemes) && (g.grammemes & f.grammemes) == f.grammemes) return false;
  if ((flags & noGrammeme) && (g.grammemes & f.grammemes) != 0) return false;
  return true;
}

bool Lemmas::_passesFilters(const Form& form, std::uint32_t lemmaId) const {
  if (_frequencyType != FrequencyType::any) {
    // The frequency class belongs to the lemma, so all forms of a lemma pass or fail together.
    const auto range = FrequencyType(_frequencyType).getClassRange();
    const int c = _dict->lemmaFrequency(static_cast<int>(lemmaId));
    if (c < range.lo || c > range.hi) return false;
  }
  // The range 1 to 15 counts as no syllable filter.
  if (!(_syllables == ValueRange<int>(1, 15)) && !_syllables.contains(form.countSyllablesFrom(0)))
    return false;
  return true;
}

void Lemmas::_add(const Form& form, const LemmaRecord& record, std::uint32_t id, int index) {
  _results.add(CoreLib::CPtr<FormAndLemma>(new FormAndLemma(form, record, id, index)));
}

bool Lemmas::_analyze(const Form& word, LemmaSearchFlags flags) {
  MorphDict& dict = *_dict;
  const MorphSearchIndex* index = dict.searchIndexWhenWorthIt();
  const fsa& endings = dict.getEndings();
  ZipStrArray& stems = dict.stems();
  const CoreLib::StrT<31> lower = lowered(word);
  const int length = lower.length();
  ZipStrArrayIterator lines(stems);
  char key[34];
  // Tries every split of the lowered word into a stem of j letters and the rest as its ending; j =
  // length gives the empty ending, written "#". A 5-letter word gives 6 splits.
  for (int j = 0; j <= length; ++j) {
    const char* ending = j == length ? "#" : lower.c_str() + j;
    // The search index gives the ending number when the dictionary finds it worth using, otherwise
    // the endings automaton does; a negative number means no such ending.
    const int n = index ? index->endingNumber(ending, static_cast<int>(std::strlen(ending)))
                        : endings.wordToNumber(ending);
    if (n < 0) continue;
    char code[2];
    endingCode(n, code);
    // The key is the stem followed by '+', so "ab" becomes "ab+" and only lines of that exact stem
    // match, not those of longer stems.
    std::memcpy(key, lower.c_str(), static_cast<std::size_t>(j));
    key[j] = '+';
    key[j + 1] = '\0';
    // The lines of the stem: those that begin with it and "+".
    int first = -1, end = -1;
    if (index) {
      first = index->firstLineOfStem(key, j);
      // Lines are scanned from the stem's first line for as long as they begin with the key.
      for (end = first; end >= 0 && end < stems.getCount(); ++end) {
        const char* line = stems.itemAt(end);
        if (std::strncmp(line, key, static_cast<std::size_t>(j) + 1) != 0) break;
      }
    } else if (lines.find(key, 1)) {
      first = lines.getFirst();
      end = first + lines.getCount();
    }
    if (first < 0) continue;
    for (int id = first; id < end; ++id) {
      LemmaRecord record;
      if (!record.parse(stems.itemAt(id))) continue;
      int modelLength = 0;
      const char* model = dict.flexionModelOf(record, modelLength);
      if (!model) continue;
      // Without the form flag only form 0, the lemma itself, is tested.
      const int forms =
          (flags & form) ? std::min(modelLength / 2, kMaxModelForms) : std::min(modelLength / 2, 1);
      for (int k = 0; k < forms; ++k) {
        // Form k matches when its two model characters equal the ending's code.
        if (model[2 * k] != code[0] || model[2 * k + 1] != code[1]) continue;
        Form candidate;
        // A form that cannot be built ends that lemma's forms rather than skipping one.
        if (!dict.buildFormText(record, k, candidate) ||
            !dict.formGramInfo(record, k, candidate.gramInfo))
          break;
        if (!_passesGrammar(candidate.gramInfo, flags)) continue;
        candidate.applyProperNameCase();
        if ((flags & caseSensitive) && std::strcmp(candidate.c_str(), word.c_str()) != 0) continue;
        // The stress is reset before the accent model so that a model giving none leaves it
        // undetermined.
        candidate.accent = CoreLib::kStressUndetermined;
        candidate.accent2 = candidate.accent3 = CoreLib::kNoStress;
        dict.applyAccentModel(record, k, candidate);
        if ((flags & sameStress) && candidate.accent != word.accent) continue;
        // knownStress rejects only candidates whose stress is known and differs; sameStress also
        // rejects unknown ones.
        if ((flags & knownStress) && candidate.accent >= 0 && candidate.accent != word.accent)
          continue;
        if (!_passesFilters(candidate, static_cast<std::uint32_t>(id))) continue;
        _add(candidate, record, static_cast<std::uint32_t>(id), k);
        // With uniqueLemmas only the first form that passes is kept for each lemma.
        if ((flags & firstOnly) || isLimitReached()) return true;
        if (flags & uniqueLemmas) break;
      }
    }
  }
  return false;
}

void Lemmas::_patternSearch(const Form& word, LemmaSearchFlags flags) {
  MorphDict& dict = *_dict;
  const char* text = word.c_str();
  // The prefix runs up to the first '*' or '+' and the suffix follows it. For "ab*cd" forms need
  // at least 4 letters, any number in the middle; for "ab+cd" at least 5.
  const int at = static_cast<int>(std::strcspn(text, "*+"));
  const bool star = text[at] == '*';
  const int length = word.length();
  const int minLength = star ? length - 1 : length;
  const CoreLib::StrT<31> lower = lowered(word);
  const CoreLib::StrEx prefix(text, at), suffix(text + at + 1);
  const CoreLib::StrEx lowerPrefix(lower.c_str(), at), lowerSuffix(lower.c_str() + at + 1);
  const bool caseSensitive = (flags & LemmaFlag::caseSensitive) != 0;
  const CoreLib::StrEx& wantPrefix = caseSensitive ? prefix : lowerPrefix;
  const CoreLib::StrEx& wantSuffix = caseSensitive ? suffix : lowerSuffix;
  // The query's stress counted from the start when it lies before the pattern
  // character, else from the end.
  const bool stressFromStart = static_cast<std::uint8_t>(word.accent) < at;
  const int queryStressFromEnd = word.accent >= 0 ? length - word.accent - 1 : word.accent;

  // The endings a form can have, when the reversed endings say so.
  std::vector<FlexAndID> candidates;
  // Candidate endings are worked out only for form searches that are not exhaustive and only when
  // reversed endings are loaded.
  const bool useCandidates =
      (flags & form) && !(flags & exhaustive) && dict.getReversedEndings().isLoaded();
  if (useCandidates) {
    const fsa& endings = dict.getEndings();
    auto take = [&](const char* ending) {
      // An empty ending and "#" are the same: looked up as "#", stored with empty text.
      const bool empty = !*ending || std::strcmp(ending, "#") == 0;
      const int n = endings.wordToNumber(empty ? "#" : ending);
      if (n < 0) return;
      FlexAndID f;
      f.ending.assignText(empty ? "" : ending);
      endingCode(n, f.code);
      // Endings with the same code are taken only once.
      for (const FlexAndID& c : candidates)
        if (c.code[0] == f.code[0] && c.code[1] == f.code[1]) return;
      candidates.push_back(f);
    };
    std::string reversed(lowerSuffix.c_str(), static_cast<std::size_t>(lowerSuffix.length()));
    std::reverse(reversed.begin(), reversed.end());
    fsaIterator it(dict.getReversedEndings());
    // The dictionary's endings that end with the suffix, found by walking the reversed endings
    // from the reversed suffix.
    if (it.seekPrefix(reversed.c_str(), true)) {
      for (; !it.atEnd(); it.next()) {
        std::string ending(it.word(), static_cast<std::size_t>(it.length()));
        std::reverse(ending.begin(), ending.end());
        take(ending.c_str());
      }
    }
    // Also the endings shorter than the suffix that the suffix ends with: for "cd" that is "d",
    // then the empty ending below.
    for (int tail = lowerSuffix.length() - 1; tail >= 1; --tail)
      take(lowerSuffix.c_str() + lowerSuffix.length() - tail);
    take("");
    // With no candidate ending no form can match.
    if (candidates.empty()) return;
  }

  // The iterator is kept while the dictionary and lowered prefix stay the same, so a continued or
  // resumed search goes on from its position.
  if (!_patternIterator || &_patternIterator->dict() != &dict ||
      !(_patternIterator->prefix() == lowerPrefix))
    _patternIterator = std::make_unique<PatternStemIterator>(dict, lowerPrefix.c_str());
  PatternStemIterator& lines = *_patternIterator;
  if (_meter) {
    _meter->setRange(static_cast<std::uint32_t>(lines.total()), (flags & form) ? 20 : 5);
    _meter->setPosition(lines.passed());
  }
  // No lines at all: nothing to find and nothing to continue.
  if (lines.total() == 0) {
    _patternIterator.reset();
    return;
  }

  auto matches = [&](const CoreLib::StrT<31>& text) {
    return text.startsWith(wantPrefix.c_str()) && text.endsWith(wantSuffix.c_str());
  };
  // True when the form was added.
  auto test = [&](Form& candidate, const LemmaRecord& record, int id, int k) {
    // The length and the lowered text are checked before the grammar is read, since they are
    // cheaper.
    if (candidate.length() < minLength) return false;
    if (!caseSensitive && !matches(lowered(candidate))) return false;
    if (!dict.formGramInfo(record, k, candidate.gramInfo)) return false;
    if (!_passesGrammar(candidate.gramInfo, flags)) return false;
    candidate.applyProperNameCase();
    // A case-sensitive match is checked only after applyProperNameCase has given the candidate its
    // written case.
    if (caseSensitive && !matches(candidate)) return false;
    candidate.accent = CoreLib::kStressUndetermined;
    candidate.accent2 = candidate.accent3 = CoreLib::kNoStress;
    dict.applyAccentModel(record, k, candidate);
    // The candidate's stress is counted from the same end as the query's, so both refer to the
    // same letter.
    const int stress = stressFromStart ? candidate.accent : candidate.stressFromEnd();
    const int query = stressFromStart ? word.accent : queryStressFromEnd;
    if ((flags & sameStress) && stress != query) return false;
    if ((flags & knownStress) && candidate.accent >= 0 && stress != query) return false;
    if (!_passesFilters(candidate, static_cast<std::uint32_t>(id))) return false;
    _add(candidate, record, static_cast<std::uint32_t>(id), k);
    return true;
  };
  // With one result per lemma, a lemma's first form that passes (the lowest form index,
  // the one the removal of duplicates keeps) ends its line, as in the word analysis: the
  // other forms of a word that begins with the prefix would fill the limit with results
  // that are removed afterwards, leaving a handful of lemmas (12 forms of кошка each).
  const bool oneFormPerLemma = (flags & uniqueLemmas) != 0;

  bool stopped = false;
  while (!lines.atEnd()) {
    if (_meter) {
      if (_meter->getLastReported() == _meter->getPosition()) {
        CoreLib::StrEx progress = CoreLib::loadLangString(kWordsStringId, CoreLib::LangNotSet);
        progress += ": -";
        progress += lines.searchText();
        _meter->setTextFromAnsi(
            std::string_view(progress.c_str(), static_cast<std::size_t>(progress.length())));
      }
      // Stopping keeps the iterator on this line, not yet passed; since _interrupted is set, the
      // next call with the same query appends and tests this line again.
      if (_meter->shouldStop() || !_meter->setPosition(lines.passed() + 1)) {
        _toBeContinued = _interrupted = true;
        stopped = true;
        break;
      }
    }
    const int id = lines.lemmaId();
    LemmaRecord record;
    if (record.parse(dict.stems().itemAt(id))) {
      int modelLength = 0;
      const char* model = dict.flexionModelOf(record, modelLength);
      const int forms = model ? std::min(modelLength / 2, kMaxModelForms) : 0;
      // Without the form flag only form 0 of each lemma is tested.
      if (!(flags & form)) {
        Form candidate;
        if (forms > 0 && dict.buildFormText(record, 0, candidate)) test(candidate, record, id, 0);
      } else if (useCandidates) {
        bool done = false;
        for (int k = 0; k < forms && !done; ++k) {
          for (const FlexAndID& c : candidates) {
            if (model[2 * k] != c.code[0] || model[2 * k + 1] != c.code[1]) continue;
            // The length check avoids building forms that are too short to match.
            if (record.stem.length() + c.ending.length() < minLength) continue;
            Form candidate;
            if (dict.buildFormText(record, k, candidate) && test(candidate, record, id, k) &&
                oneFormPerLemma) {
              done = true;
              break;
            }
          }
        }
      } else {
        for (int k = 0; k < forms; ++k) {
          Form candidate;
          if (dict.buildFormText(record, k, candidate) && test(candidate, record, id, k) &&
              oneFormPerLemma)
            break;
        }
      }
    }
    // The line is done: a search stopped now goes on from the next one.
    lines.next();
    // With firstOnly the search ends after the first line that adds results.
    if (_newResults() && (flags & firstOnly)) break;
    if (isLimitReached()) {
      _toBeContinued = true;
      // The iterator is kept only when lines remain, so a resume has something to go on with.
      stopped = !lines.atEnd();
      break;
    }
  }
  if (!stopped) {
    _patternIterator.reset();
    // A search that ran to the end has nothing left to continue, even when its last line reached
    // the limit.
    if (_toBeContinued && !_interrupted) _toBeContinued = false;
  }
  _lastCount = _results.getCount();
  if (_meter) _meter->end();
  // Sorts the pattern results here; _postProcess sorts the whole portion again.
  _sortResults();
}

bool Lemmas::_reflexiveFallback(const Form& word, LemmaSearchFlags flags) {
  // With a part-of-speech filter only an infinitive query can fall back.
  if ((flags & partOfSpeech) && word.gramInfo.partOfSpeech != kInfinitive) return false;
  const int length = word.length();
  if (length < 4) return false;
  const char* tail = word.c_str() + length - 4;
  if (std::memcmp(tail, "ться"_w, 4) != 0 && std::memcmp(tail, "тись"_w, 4) != 0 &&
      std::memcmp(tail, "чься"_w, 4) != 0)
    return false;
  Form shorter = word;
  // Drops the last two letters: "ться" becomes "ть", and the shorter word is searched with append,
  // so its results join the same portion.
  shorter.erase(length - 2, 2);
  return _searchVariants(shorter, flags | append);
}

// ---------------------------------------------------------------------------------------
// Post-processing

void Lemmas::_uniqueLemmas() {
  // Works only on the current portion, from _start.
  const int from = _start, to = _results.getCount();
  if (to - from < 2) return;
  CoreLib::quickSort([&](int i) -> CoreLib::CPtr<FormAndLemma>& { return _results[i]; }, from, to,
                     compareIds);
  for (int i = to - 1; i > from; --i)
    if (_results[i]->lemmaId == _results[i - 1]->lemmaId) _results.removeAt(i);
}

void Lemmas::_sortResults() {
  if (_results.getCount() - _start < 2) return;
  CoreLib::quickSort([&](int i) -> CoreLib::CPtr<FormAndLemma>& { return _results[i]; }, _start,
                     _results.getCount(), compareResults);
}

void Lemmas::_postProcess(LemmaSearchFlags flags, int limit) {
  if (flags & uniqueLemmas) _uniqueLemmas();
  _sortResults();
  // Duplicates sit next to each other after sorting; the loop runs from the end so removals never
  // move unvisited results. uniqueWords compares text and stress, uniqueForms also grammar.
  if ((flags & (uniqueWords | uniqueForms)) && _results.getCount() - _start >= 2) {
    const bool gram = !(flags & uniqueWords);
    for (int i = _results.getCount() - 1; i > _start; --i) {
      const FormAndLemma& a = *_results[i - 1];
      const FormAndLemma& b = *_results[i];
      if (sameWord(a, b) && (!gram || a.gramInfo == b.gramInfo)) _results.removeAt(i);
    }
  }
  // Pattern searches never get this narrowing.
  if ((flags & capitalQuery) && !(flags & pattern) && _results.getCount() - _start >= 2) {
    // A capitalised query prefers the results written exactly like it.
    int first = -1, last = -1;
    for (int i = _start; i < _results.getCount(); ++i) {
      const FormAndLemma& r = *_results[i];
      const bool exact = std::strcmp(r.c_str(), _query.c_str()) == 0 &&
                         (_query.accent < 0 || r.accent == _query.accent);
      if (!exact) continue;
      if (first < 0) first = i;
      last = i;
    }
    if (first >= 0) {
      // Keeps the span from the first exact result to the last: with exact results at 3 and 5 in a
      // portion of 0 to 7, only 3, 4 and 5 remain.
      _removeResults(last + 1);
      _results.removeAt(_start, first - _start);
    }
  }
  if ((flags & cutToLimit) && limit > 0 && _results.getCount() - _start > limit)
    _removeResults(_start + limit);
}

// ---------------------------------------------------------------------------------------
// Spelling variants and lemmas by id

bool Lemmas::searchSpellingVariants(const Form& word, LemmaSearchFlags flags) {
  if (!_isUsable() || word.isEmpty() || isSearchPattern(word.c_str())) return false;
  // uniqueLemmas is forced; patterns, reflexive search, yo variants and the other unique modes are
  // dropped.
  flags = _deriveFlags(word, flags | _defaults | uniqueLemmas);
  flags &= ~(pattern | reflexive | uniqueForms | uniqueWords | yoVariants);
  _goesOn = false;
  if (!_needsSearch(word, flags)) {
    _touch();
    return _results.getCount() > 0;
  }
  if (!(flags & append)) {
    _lastCount = 0;
    _touch();
    _releaseResults();
  }
  flags |= append;
  if (!_goesOn) _start = _results.getCount();
  const SpellingVariants variants(word.c_str(), _dict->getLanguage(), -1,
                                  (flags & caseSensitive) != 0);
  const int limit = _limit;
  {
    LimitRaise raise(*this, flags);
    if (_meter) {
      _showProgressText(word, flags);
      _meter->setRange(static_cast<std::uint32_t>(variants.count()), 20);
    }
    // A variant keeps the query's stress only when it has the same letter at that position.
    const char stressed = word.getStressedLetter();
    for (int i = 0; i < variants.count(); ++i) {
      if (_meter) {
        _meter->setPosition(i + 1);
        // This exception is not caught here; it leaves this method to its caller.
        if (_meter->shouldStop()) throwOperationException();
      }
      const CoreLib::StrEx& text = variants.at(i);
      if (text.isEmpty() || text.length() > Form::capacity()) continue;
      Form variant;
      variant.assign(text.c_str());
      if (word.accent >= 0 && word.accent < text.length() && text[word.accent] == stressed)
        variant.accent = word.accent;
      variant.gramInfo = word.gramInfo;
      _analyze(variant, flags);
      // Reaching the limit ends the variants and marks the search to be continued.
      if (isLimitReached()) {
        _toBeContinued = true;
        break;
      }
    }
    if (flags & uniqueLemmas) _uniqueLemmas();
    _sortResults();
  }
  if ((flags & cutToLimit) && limit > 0 && _results.getCount() - _start > limit)
    _removeResults(_start + limit);
  // The change time is set only when the results changed.
  if (_results.getCount() != _lastCount) {
    _lastCount = _results.getCount();
    _touch();
  }
  if (_meter) _meter->end();
  return _results.getCount() > 0;
}

bool Lemmas::addLemmaById(std::uint32_t id, int formIndex) {
  if (!_isUsable() || id >= static_cast<std::uint32_t>(_dict->getStemCount())) return false;
  // Asking again for the lemma and form of the last query by id changes nothing and returns false.
  if (_kind == byLemmaId && id == _lemmaId && formIndex == _formIndex) return false;
  _kind = byLemmaId;
  _lemmaId = id;
  _formIndex = formIndex;
  // Without append in the defaults the lemma replaces all results; with it, it is added to them.
  if (!(_defaults & append)) {
    _toBeContinued = _interrupted = false;
    _patternIterator.reset();
    _lastCount = 0;
    _releaseResults();
    _start = 0;
  }
  CoreLib::CPtr<FormAndLemma> found = makeFormAndLemma(*_dict, id, formIndex);
  const bool added = !found->isIncomplete();
  if (added) _results.add(found);
  _touch();
  return added;
}

// ---------------------------------------------------------------------------------------
// Results

Form Lemmas::resultAt(int i) const {
  const FormAndLemma& r = *_results[i];
  // After a word search for forms, a result that is not the lemma form is returned as its lemma,
  // form 0, built from its record.
  if (_kind == byWord && (_queryFlags & form) && r.formIndex != 0) {
    Form lemmaForm;
    _dict->buildForm(r.lemma, 0, lemmaForm);
    return lemmaForm;
  }
  return r;
}

int Lemmas::findByGramInfo(const DGramInfo& filter) const {
  for (int i = 0; i < _results.getCount(); ++i)
    if (_results[i]->gramInfo.matchesFilter(filter)) return i;
  return -1;
}

// Unlike findByGramInfo, tests what resultAt returns, which after a form search is the lemma form.
int Lemmas::findFormByGramInfo(const DGramInfo& filter) const {
  for (int i = 0; i < _results.getCount(); ++i)
    if (resultAt(i).gramInfo.matchesFilter(filter)) return i;
  return -1;
}

int Lemmas::formIndexForGram(int i, const DGramInfo& filter) const {
  return _dict->findFormForGram(_results[i]->lemma, filter);
}

Form Lemmas::buildForm(int i, int n) const {
  Form out;
  _dict->buildForm(_results[i]->lemma, n, out);
  return out;
}

bool Lemmas::isVerbFamily(int i) const {
  const FormAndLemma& r = *_results[i];
  const DGramTab* table = _dict->getGramTab();
  // Only the low 5 bits of the part of speech index the table.
  return table && table->isVerbFamily(r.gramInfo.partOfSpeech & 31);
}

// The part of speech stays only when all results share it; the grammemes are those every result
// has. No results give a default DGramInfo.
DGramInfo Lemmas::commonGramInfo() const {
  DGramInfo common;
  if (_results.isEmpty()) return common;
  common = _results[0]->gramInfo;
  for (int i = 1; i < _results.getCount(); ++i) {
    const DGramInfo& g = _results[i]->gramInfo;
    if (g.partOfSpeech != common.partOfSpeech) common.partOfSpeech = DGramInfo::kNoPartOfSpeech;
    common.grammemes &= g.grammemes;
  }
  return common;
}

// Undetermined stresses are skipped: stresses 2, undetermined, 2 give 2; 2 and 3 give
// undetermined. With no known stress the result is undetermined.
int Lemmas::commonStress() const {
  int stress = CoreLib::kStressUndetermined;
  bool seen = false;
  for (int i = 0; i < _results.getCount(); ++i) {
    const int a = _results[i]->accent;
    if (a == CoreLib::kStressUndetermined) continue;
    if (!seen) {
      stress = a;
      seen = true;
    } else if (a != stress) {
      return CoreLib::kStressUndetermined;
    }
  }
  return stress;
}

bool Lemmas::haveSameText() const {
  // No results count as not having the same text.
  if (_results.isEmpty()) return false;
  const FormAndLemma& first = *_results[0];
  for (int i = 1; i < _results.getCount(); ++i) {
    const FormAndLemma& r = *_results[i];
    if (CoreLib::compareText(first.c_str(), first.length(), r.c_str(), r.length()) != 0)
      return false;
  }
  return true;
}

bool Lemmas::areAllLemmas() const {
  if (_results.isEmpty()) return false;
  if (_kind == byLemmaId) return _formIndex == 0;
  // Such a search tests only form 0 of each lemma, so every result is a lemma form.
  if (_kind == byWord && !(_queryFlags & form)) return true;
  for (int i = 0; i < _results.getCount(); ++i)
    if (_results[i]->formIndex != 0) return false;
  return true;
}

int Lemmas::countByCategory(int c) const {
  // A category above 23 counts every result.
  if (c > 23) return _results.getCount();
  int n = 0;
  for (int i = 0; i < _results.getCount(); ++i) {
    PartOfSpeechCategory category;
    category.setFromGramInfo(_results[i]->gramInfo);
    if (category.value == c) ++n;
  }
  return n;
}

int Lemmas::frequencyClassOf(int i) const {
  return _dict->lemmaFrequency(static_cast<int>(_results[i]->lemmaId));
}

const Form& Lemmas::queryWord() const {
  if (_kind == byLemmaId) throw std::invalid_argument("Lemmas::queryWord: a query by lemma id");
  return _query;
}

// Counts only the current portion, from _start, against the limit.
bool Lemmas::isLimitReached() const { return _limit > 0 && _results.getCount() - _start >= _limit; }

// Names follow the table's order, joined by commas; flags with no name give an empty text.
CoreLib::StrEx Lemmas::getFlagsText(LemmaSearchFlags flags) {
  CoreLib::StrEx text;
  for (const auto& f : kFlagNames) {
    if (!(flags & f.flag)) continue;
    if (!text.isEmpty()) text += ",";
    text += f.name;
  }
  return text;
}

}  // namespace DictLib
