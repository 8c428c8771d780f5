// The operations of the grammatical dictionary that turn its stored data into words:
// lemma records, endings, the forms of a lemma with letters, grammar and stress, and the
// tests of words against lemmas and endings.
#include <algorithm>
#include <cstring>
#include <string>

#include "corelib/Alphabet.h"
#include "corelib/Letters.h"
#include "morphology/MorphDict.h"

namespace DictLib {

// ---------------------------------------------------------------------------------------
// Records, frequencies, endings

LemmaRecord MorphDict::lemmaRecord(int i) {
  // An index outside the lemma lines gives an empty record, which the form builders below turn
  // down through isEmpty.
  LemmaRecord record;
  if (i >= 0 && i < _stems.getCount()) record.parse(_stems.itemAt(i));
  return record;
}

int MorphDict::findLemmaIndex(const LemmaRecord& record) {
  // Finds a lemma by its whole line: the record is turned back into its text and looked up among
  // the stem lines. An empty record or an empty list gives -1.
  if (record.isEmpty() || _stems.getCount() == 0) return -1;
  return _stems.lookup(record.toLine().c_str(), 0);
}

int MorphDict::lemmaFrequency(int i) const {
  if (!hasFrequencies() || i < 0 || !_frequenciesInMemory() || i >= _frequencyCount) return 0;
  // Frequencies are packed four bits a lemma, eight lemmas to a word. Lemma 10 lies in word 1,
  // shifted by 4 * 2 = 8 bits, and the mask keeps a class from 0 to 15.
  return static_cast<int>((_frequencyWords[static_cast<std::size_t>(i) / 8] >> (4 * (i % 8))) & 15);
}

const char* MorphDict::endingText(int n) {
  // Until the full cache is filled, endings are spelled one at a time from the automaton into a
  // map. Once the map holds 500 entries, the next call fills the full cache instead, and from then
  // on every call is a plain index.
  if (!_endingsCached.load(std::memory_order_acquire)) {
    if (n < 0 || !_endings.isLoaded() || n >= _endings.wordCount()) return nullptr;
    // A query builds a few forms: walking every ending of the automaton for them costs far
    // more than spelling out the few it asks for, one by one. A search that asks for many
    // fills the cache after all.
    constexpr std::size_t kSpelledBeforeCache = 500;
    {
      std::lock_guard<std::mutex> lock(_cacheLock);
      if (!_endingsCached.load(std::memory_order_relaxed) &&
          _endingsSpelled.size() < kSpelledBeforeCache) {
        // A failed spelling still leaves an empty entry, so the same number later returns nullptr
        // without asking the automaton again.
        auto [it, added] = _endingsSpelled.try_emplace(n);
        CoreLib::StrEx text;
        if (added && _endings.numberToWord(n, text))
          it->second.assign(text.c_str(), static_cast<std::size_t>(text.length()));
        return it->second.empty() ? nullptr : it->second.c_str();
      }
    }
    // Reached when the map is full or another thread has filled the cache meanwhile.
    // fillEndingCache takes the same lock, so it must run after the block above has released it.
    fillEndingCache();
  }
  return n >= 0 && n < _endingCache.getCount() ? _endingCache.itemAt(n) : nullptr;
}

void MorphDict::fillEndingCache() {
  std::lock_guard<std::mutex> lock(_cacheLock);
  // Checked again under the lock: two threads may both have seen the flag unset, and only the
  // first walks the automaton. The release store pairs with the acquire load in endingText, so a
  // reader that sees the flag also sees the filled array.
  if (_endingsCached.load(std::memory_order_relaxed) || !_endings.isLoaded()) return;
  for (fsaIterator it(_endings); !it.atEnd(); it.next()) _endingCache.add(it.word());
  _endingsCached.store(true, std::memory_order_release);
}

bool MorphDict::hasEnding(const char* text) const {
  // A null or empty text counts as an ending, so a stem that makes up the whole word passes.
  return !text || !*text || _endings.wordToNumber(text) >= 0;
}

const char* MorphDict::_modelString(BlockwiseStrArray& models, int n, int& length) const {
  length = 0;
  if (n < 0) return nullptr;
  const char* model = nullptr;
  if (models.isAttached()) {
    // Another query may be unpacking more of the array: its index is read under the lock.
    std::lock_guard<std::mutex> lock(_modelsLock);
    // For an attached array, entries up to index n are unpacked on demand. A failed unpack leaves
    // the model null, so the caller gets nullptr and length 0.
    if (n < models.getSize() || models.unpackThrough(n)) model = models.itemAt(n);
  } else if (n < models.getSize()) {
    model = models.itemAt(n);
  }
  if (!model) return nullptr;
  length = static_cast<int>(std::strlen(model));
  return model;
}

// ---------------------------------------------------------------------------------------
// Forms

int MorphDict::formCount(const LemmaRecord& r) const {
  int length = 0;
  const char* model = _modelString(_flexionModels, r.flexionModel, length);
  // Each form takes two characters of the flexion model, so a model of 12 characters gives 6
  // forms. An odd length counts as no forms.
  return model && length % 2 == 0 && !r.isEmpty() ? length / 2 : 0;
}

bool MorphDict::buildFormText(const LemmaRecord& r, int i, Form::Word& out) {
  int length = 0;
  const char* model = _modelString(_flexionModels, r.flexionModel, length);
  if (!model || length % 2 != 0 || i < 0 || i >= length / 2) return false;
  const char* ending = endingText(decodeModelCode(model + 2 * i, 2));
  if (!ending) return false;
  // "#" names the empty ending, so the form is the stem alone.
  if (std::strcmp(ending, "#") == 0) {
    out.assign(r.stem.c_str());
    return true;
  }
  const std::size_t n = std::strlen(ending);
  // The stem and the ending together must fit the letter buffer, which keeps one more byte for the
  // terminator.
  if (static_cast<std::size_t>(r.stem.length()) + n > static_cast<std::size_t>(kMaxFormLength))
    return false;
  char letters[kMaxFormLength + 1];
  std::memcpy(letters, r.stem.c_str(), static_cast<std::size_t>(r.stem.length()));
  std::memcpy(letters + r.stem.length(), ending, n + 1);
  out.assign(letters);
  return true;
}

bool MorphDict::formGramInfo(const LemmaRecord& r, int i, DGramInfo& out) const {
  out.clear();
  int length = 0;
  const char* model = _modelString(_grammarModels, r.grammarModel, length);
  if (!model || !_gramTab || length % 2 != 0 || i < 0 || i >= length / 2) return false;
  return _gramTab->lookup(decodeModelCode(model + 2 * i, 2), out);
}

int MorphDict::findFormForGram(const LemmaRecord& r, const DGramInfo& filter) const {
  int length = 0;
  const char* model = _modelString(_grammarModels, r.grammarModel, length);
  // A grammar code the table does not know ends the search with -1 rather than moving on to the
  // next form.
  if (!model || !_gramTab || length % 2 != 0 || length == 0) return -1;
  DGramInfo info;
  for (int i = 0; i < length / 2; ++i) {
    if (!_gramTab->lookup(decodeModelCode(model + 2 * i, 2), info)) return -1;
    if (info.matchesFilter(filter)) return i;
  }
  return -1;
}

bool MorphDict::applyAccentModel(const LemmaRecord& r, int i, Form::Word& word) const {
  int length = 0;
  const char* model = _modelString(_accentModels, r.accentModel, length);
  if (!model) return false;
  char c;
  // A one-character model gives the same stress to every form; a longer one has one character for
  // each form index.
  if (length == 1)
    c = model[0];
  else if (i >= 0 && i < length)
    c = model[i];
  else
    return false;
  // These two characters mark an unknown stress: the primary is left undetermined, and the
  // function reports no change.
  if (c == '0' || c == '@') {
    word.accent = CoreLib::kStressUndetermined;
    word.accent2 = word.accent3 = CoreLib::kNoStress;
    return false;
  }
  // The character minus 65 is the vowel's count from the word's end, 0 being its last vowel.
  return setStressOnVowelFromEnd(word, static_cast<std::uint8_t>(c - 65));
}

bool MorphDict::buildForm(const LemmaRecord& r, int i, Form& out) {
  // Reset first, so that every failing path returns an empty form.
  out = Form();
  if (r.isEmpty()) return false;
  DGramInfo info;
  if (!buildFormText(r, i, out) || !formGramInfo(r, i, info)) {
    out = Form();
    return false;
  }
  out.gramInfo = info;
  // The stress is reset before the accent model runs, so a model that sets nothing leaves it
  // undetermined. The model's result is ignored, and the form still counts as built.
  out.accent = CoreLib::kStressUndetermined;
  out.accent2 = out.accent3 = CoreLib::kNoStress;
  out.applyProperNameCase();
  applyAccentModel(r, i, out);
  return true;
}

bool MorphDict::getForm(int lemma, int i, Form& out) {
  out = Form();
  // A lemma index past the stem lines is turned down here as well, so the caller gets false rather
  // than a form built from an empty record.
  if (!isLoaded() || getEntryCount() == 0 || lemma < 0 || lemma >= _stems.getCount()) return false;
  return buildForm(lemmaRecord(lemma), i, out);
}

bool MorphDict::buildFormForGram(const LemmaRecord& r, const DGramInfo& filter, Form& out) {
  // Builds the first form, in the model's order, whose grammar matches the filter.
  const int i = findFormForGram(r, filter);
  if (i < 0) {
    out = Form();
    return false;
  }
  return buildForm(r, i, out);
}

bool setStressOnVowelFromEnd(Form::Word& word, int n) {
  const int length = word.length();
  const int before = word.accent;
  // An empty word has no stress at all.
  if (length == 0) {
    word.accent = word.accent2 = word.accent3 = CoreLib::kNoStress;
    return before != word.accent;
  }
  const CoreLib::Alphabet& abc = CoreLib::getCurrentAlphabet();
  int position = -1;
  int vowels = 0;
  // Walks from the end and counts vowels. For vowels at 1, 3 and 5 with n = 1, the vowel at 5
  // counts as 0, and the one at 3 is taken.
  for (int k = length - 1; k >= 0; --k) {
    if (!abc.isVowel(word[k])) continue;
    if (vowels++ == n) {
      position = k;
      break;
    }
  }
  if (position < 0) {
    // Fewer vowels than asked for: the word's own stress where it has one.
    if (vowels >= 2)
      position = CoreLib::yoStressPosition(word.c_str(), length);
    else if (vowels == 1)
      position = CoreLib::findFirstVowel(word.c_str());
    else
      position = CoreLib::kNoStress;
  }
  word.accent = static_cast<std::int8_t>(position);
  // Secondary stresses at or behind the primary one do not stand (254 and 255 never do).
  if (word.accent2 >= position && position >= 0) word.accent2 = CoreLib::kNoStress;
  if (word.accent3 >= position && position >= 0) word.accent3 = CoreLib::kNoStress;
  return before != word.accent;
}

// ---------------------------------------------------------------------------------------
// Word tests

bool MorphDict::isFormOfLemma(const LemmaRecord& r, const char* word) {
  if (r.isEmpty() || !word) return false;
  const std::size_t length = std::strlen(word);
  const std::size_t stem = static_cast<std::size_t>(r.stem.length());
  if (length < stem || std::memcmp(word, r.stem.c_str(), stem) != 0) return false;
  // The rest of the word after the stem is looked up as an ending; an empty rest is looked up as
  // "#".
  const int n = _endings.wordToNumber(length == stem ? "#" : word + stem);
  if (n < 0) return false;
  int modelLength = 0;
  const char* model = _modelString(_flexionModels, r.flexionModel, modelLength);
  if (!model) return false;
  // The ending's number is coded as the model codes it: its high bits and its low seven bits, each
  // plus 44. For n = 300 that gives 46 and 88.
  const char c0 = static_cast<char>((n >> 7) + 44), c1 = static_cast<char>((n & 127) + 44);
  // Only whole pairs are compared, and no more than the first 256 of them.
  for (int k = 0; k + 1 < modelLength && k < 2 * 256; k += 2)
    if (model[k] == c0 && model[k + 1] == c1) return true;
  return false;
}

bool MorphDict::stripKnownEnding(CoreLib::StrEx& word) const {
  const int length = word.length();
  // A word of two letters or fewer has nothing to strip, since the stem keeps at least two
  // letters.
  if (length <= 2) return false;
  if (_reversedEndings.isLoaded()) {
    // The word backwards without its first two letters: an ending leaves at least them.
    std::string reversed(word.c_str() + 2, static_cast<std::size_t>(length - 2));
    std::reverse(reversed.begin(), reversed.end());
    // The word's tail is reversed, so the word's endings become prefixes of it; the matched entry
    // is spelled back, and its length is cut off the word.
    const int n = _reversedEndings.wordToNumber(reversed, fsa::kLongestPrefix);
    if (n < 0) return false;
    CoreLib::StrEx ending;
    if (!_reversedEndings.numberToWord(n, ending)) return false;
    word = word.left(length - ending.length());
    return true;
  }
  // Without the reversed automaton, suffixes are tried from the third letter on, so the first hit
  // is the longest ending that leaves at least two letters.
  for (int from = 2; from < length; ++from) {
    if (_endings.wordToNumber(word.c_str() + from) >= 0) {
      word = word.left(from);
      return true;
    }
  }
  return false;
}

bool commonStemLength(const char* a, const char* b, int& length) {
  length = 0;
  if (!a || !b) return false;
  const int la = static_cast<int>(std::strlen(a)), lb = static_cast<int>(std::strlen(b));
  // Both words need more than two letters, and their lengths may differ by at most two.
  if (la <= 2 || lb <= 2 || la - lb > 2 || lb - la > 2) return false;
  int common = 0;
  while (common < la && common < lb && a[common] == b[common]) ++common;
  if (common < 2 || common >= std::max(la, lb)) return false;
  const CoreLib::Alphabet& russian = CoreLib::getAlphabet(CoreLib::LangRussian);
  // A word that goes on past the common part must go on with a Russian vowel. For words of 6 and 5
  // letters sharing 4, both fifth letters are tested; if the 5-letter word shared all 5, only the
  // longer word's sixth letter would be.
  if (la > common && !russian.isVowel(a[common])) return false;
  if (lb > common && !russian.isVowel(b[common])) return false;
  length = common;
  return true;
}

bool MorphDict::differOnlyInEndings(const char* a, const char* b, int& length) const {
  if (!commonStemLength(a, b, length)) return false;
  // Both remainders after the stem must be endings; an empty remainder passes through hasEnding.
  return hasEnding(a + length) && hasEnding(b + length);
}

}  // namespace DictLib
