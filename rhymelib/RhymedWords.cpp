#include "rhymelib/RhymedWords.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "corelib/Alphabet.h"
#include "corelib/HtmlText.h"
#include "corelib/Letters.h"
#include "dictlib/dictionary/Phrase.h"
#include "dictlib/results/RhymeQuality.h"
#include "platform/Cp1251Literal.h"
#include "rhymelib/CognateWordLists.h"

namespace RhymeLib {

using DictLib::PartOfSpeechClass;
using DictLib::ResultWord;
using namespace CoreLib::literals;

namespace {

constexpr unsigned kSearchTitleId = 1500;
constexpr unsigned kSortingTextId = 1502;
constexpr unsigned kWordsTextId = 1504;
// A perfect rhyme stands out among imperfect ones.
constexpr DictLib::TextStyles kPerfectStyle = DictLib::TextStyle::bold;

[[noreturn]] void throwInvalid(const char* what) { throw std::invalid_argument(what); }

std::u16string langText(unsigned id) {
  return CoreLib::toBstr(CoreLib::loadLangString(id, CoreLib::LangNotSet));
}

std::string lowerLetters(const char* text, std::size_t length) {
  const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
  std::string lower(text, length);
  for (char& c : lower) c = alphabet.toLowerChar(c);
  return lower;
}

}  // namespace

RhymedWords::RhymedWords() {
  found().params.setBadnessRange(0, 3);
  shown().params.setBadnessRange(0, 3);
}

RhymedWords::~RhymedWords() = default;

bool RhymedWords::attach(RhymeDict* dict, const PhoneticsLib::Phonetics* transcriber,
                         PhoneticsLib::RhymeBadnessSettings* settings) {
  if (!dict || !transcriber || !settings) throwInvalid("RhymedWords::attach: missing parts");
  if (dict->getLanguage() != transcriber->alphabet().language()) return false;
  _dict = dict;
  _matcher =
      std::make_unique<RhymeMatcher>(transcriber, settings, 2, PhoneticsLib::RhymeKind::Normal);
  _settings = settings;
  // Phones made by the matcher before are not this one's.
  _intervalPhones.clear();
  _lastIntervalPhones = nullptr;
  _cachedBytes = 0;
  _phonesKind = PhoneticsLib::RhymeKind::Unknown;
  if (!_meter) _meter = dict->getMeter();
  return true;
}

const DictLib::DGramInfo& RhymedWords::classGramInfo(int partOfSpeech) {
  // Asked for every candidate word: the twelve answers are made once.
  static const struct Table {
    DictLib::DGramInfo info[12];
    Table() {
      static constexpr std::uint8_t kCategoryOfClass[12] = {0,  1,  6,  8,  11, 12,
                                                            13, 14, 16, 22, 26, 27};
      for (int c = 0; c < 12; ++c)
        info[c] = DictLib::PartOfSpeechCategory(kCategoryOfClass[c]).getGramInfo();
    }
  } table;
  return table.info[partOfSpeech >= 0 && partOfSpeech < 12 ? partOfSpeech : PartOfSpeechClass::any];
}

bool RhymedWords::buildCandidateWord(const char* prefix, const char* clausula, int partOfSpeech,
                                     DictLib::Form& word) {
  return buildCandidateWord(prefix, static_cast<int>(std::strlen(prefix)), clausula,
                            static_cast<int>(std::strlen(clausula)), partOfSpeech, word);
}

bool RhymedWords::buildCandidateWord(const char* prefix, int pl, const char* clausula, int cl,
                                     int partOfSpeech, DictLib::Form& word) {
  if (pl + cl > kMaxWordLength || cl == 0) return false;
  char text[kMaxWordLength + 1];
  std::memcpy(text, prefix, std::size_t(pl));
  std::memcpy(text + pl, clausula, std::size_t(cl) + 1);
  const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
  if (partOfSpeech == PartOfSpeechClass::properNoun &&
      (pl == 0 || text[pl - 1] == ' ' || text[pl - 1] == '-'))
    text[pl] = alphabet.toUpperChar(text[pl]);
  const int stress = pl + (alphabet.isVowel(clausula[0]) ? 0 : 1);
  if (stress >= pl + cl || !alphabet.isVowel(text[stress])) return false;
  // Asked for every candidate: the letters are copied with their known length, and the
  // stress, on a vowel within them, is set as it stands.
  word.CoreLib::StrT<31>::assign(text, pl + cl);
  if (word.length() != pl + cl) {
    // A NUL within the letters ends the word early, as the letters' own reading does.
    word.assign(text);
    word.setStress(stress);
    return word.accent == stress;
  }
  word.accent = static_cast<std::int8_t>(stress);
  word.accent2 = word.accent3 = CoreLib::kNoStress;
  return true;
}

// --- The list's own readings ---

CoreLib::CPtr<DictLib::IOutputWord> RhymedWords::createOutputWord(int i) {
  if (i < 0) throwInvalid("RhymedWords::createOutputWord: negative index");
  if (i >= getCount()) return nullptr;
  const ResultWord& word = getShownWord(i);
  DictLib::TextStyles style =
      word.getBadness() == 0 && shownList().badnessCount(1) > 0 ? kPerfectStyle : 0;
  return CoreLib::CPtr<DictLib::IOutputWord>(new DictLib::COutputWord(&word, style));
}

int RhymedWords::findByBadness(int start, int badness, bool backwards) const {
  if (_settings && badness > _settings->maximum) return -1;
  return ResultWords::findByBadness(start, badness, backwards);
}

// The text stored right after the dictionary's versions: the name by which links and the
// grouped list's headers name the dictionary.
CoreLib::StrEx RhymedWords::getDescription() const {
  return _dict ? _dict->getShortName() : CoreLib::StrEx();
}

CoreLib::StrEx RhymedWords::getComment() const {
  return _dict ? _dict->getTitle() : CoreLib::StrEx();
}

CoreLib::WordT<CoreLib::StrEx> RhymedWords::getQueryWord() const {
  return CoreLib::WordT<CoreLib::StrEx>(static_cast<const DictLib::Form::Word&>(_queryForm));
}

void RhymedWords::setNoQueryWord() {
  ResultWords::setNoQueryWord();
  _queryForm = DictLib::Form();
}

bool RhymedWords::setQueryWord(const CoreLib::WordT<CoreLib::StrEx>& word) {
  // The same word again after a search that stopped early: the search goes on.
  if (!word.isEmpty() && word.equals(ResultWords::getQueryWord()) && _iterator.isPositioned()) {
    requestSearch();
    return true;
  }
  // The form is made first: a list that runs requests at once searches within the call.
  DictLib::Form form;
  DictLib::Phrase phrase;
  phrase.fromAccentedWord(word);
  DictLib::Phrase::Words words;
  phrase.splitWords(words);
  const int n = words.getCount();
  if (n == 1) {
    form = DictLib::Form(*words[0]);
  } else if (n >= 2) {
    const DictLib::Phrase::Word& before = *words[n - 2];
    const DictLib::Phrase::Word& last = *words[n - 1];
    // A phrase is rhymed on its last two words, read as one with a hard separator; when
    // they do not fit into a word, on the last one alone.
    if (before.length() + 1 + last.length() <= kMaxWordLength) {
      form = DictLib::Form(before);
      form.append("ъ"_w);
      form.appendWord(DictLib::Form::Word(last));
      if (last.accent >= 0) form.setStressFromEnd(last.stressFromEnd());
    } else {
      form = DictLib::Form(last);
    }
  }
  form.gramInfo = getShownParameters().gramFilter;
  DictLib::Form previous = _queryForm;
  std::string previousLast = std::move(_lastWord);
  _queryForm = form;
  _lastWord = n > 0 ? lowerLetters(words[n - 1]->c_str(), std::size_t(words[n - 1]->length()))
                    : std::string();
  std::string previousBackwards = std::move(_lastWordBackwards);
  _lastWordBackwards.assign(_lastWord.rbegin(), _lastWord.rend());
  const bool previousHold = _ownFormsHold;
  _ownFormsHold = !_ownForms.empty() && _ownFormsOf == _lastWord;
  if (!ResultWords::setQueryWord(word)) {
    _queryForm = previous;
    _lastWord = std::move(previousLast);
    _lastWordBackwards = std::move(previousBackwards);
    _ownFormsHold = previousHold;
    return false;
  }
  return true;
}

void RhymedWords::setOwnForms(const CoreLib::StrEx& word, const std::vector<std::string>& forms) {
  _ownFormsOf = lowerLetters(word.c_str(), std::size_t(word.length()));
  _ownForms.clear();
  _ownFormLengths.clear();
  for (const std::string& f : forms)
    if (!f.empty() && f.size() <= std::size_t(kMaxWordLength))
      _ownForms.push_back(lowerLetters(f.data(), f.size()));
  // Asked for every rhyme found: a candidate's ends of the forms' lengths are looked up.
  std::sort(_ownForms.begin(), _ownForms.end());
  _ownForms.erase(std::unique(_ownForms.begin(), _ownForms.end()), _ownForms.end());
  _ownFormsBackwards.clear();
  for (const std::string& f : _ownForms) {
    _ownFormLengths.push_back(int(f.size()));
    _ownFormsBackwards.emplace_back(f.rbegin(), f.rend());
  }
  std::sort(_ownFormsBackwards.begin(), _ownFormsBackwards.end());
  std::sort(_ownFormLengths.begin(), _ownFormLengths.end());
  _ownFormLengths.erase(std::unique(_ownFormLengths.begin(), _ownFormLengths.end()),
                        _ownFormLengths.end());
  _ownFormsHold = !_ownForms.empty() && _ownFormsOf == _lastWord;
}

bool RhymedWords::isCompoundFront(std::string_view front, int restLength, int partOfSpeech) {
  if (front.empty()) return false;
  // A hyphen joins a compound; a blank makes a phrase that ends in the word ("с утра́").
  if (front.back() == '-' || front.back() == ' ') return front.size() > 1;
  // A verb, a participle or a name whose front looks like a first part is a prefixed
  // word (на-но-сила, разно-сила), never a compound.
  switch (partOfSpeech) {
    case PartOfSpeechClass::noun:
    case PartOfSpeechClass::adjective:
    case PartOfSpeechClass::numeral:
    case PartOfSpeechClass::adverb:
      break;
    default:
      return false;
  }
  const DictLib::CognateWordLists& lists = DictLib::CognateWordLists::instance();
  // A short front and a short rest are too often the ends of an unrelated word
  // (пол-оса, шоко-лада); a front that is a prefix makes a derived word (пере-вала).
  if (lists.contains(DictLib::CognateWordLists::ComplexPrefixes, front))
    return restLength >= 5 || (restLength >= 4 && front.size() >= 4);
  // A stem and a linking vowel make compounds of adjectives and adverbs (вечнозелёной);
  // in nouns the same letters end too many other stems (зате-мнение, моло-точка).
  if (partOfSpeech != PartOfSpeechClass::adjective && partOfSpeech != PartOfSpeechClass::adverb)
    return false;
  const char last = front.back();
  return restLength >= 5 && front.size() >= 4 && (last == "о"_w[0] || last == "е"_w[0]) &&
         !lists.contains(DictLib::CognateWordLists::SimplePrefixes, front);
}

bool RhymedWords::recordMayHoldOwnForms(const Rhyme& record) const {
  const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
  // The clausula backwards: a form ends in it when the form backwards begins with it, and
  // is an end of it when it begins the clausula backwards.
  char reversed[kMaxClausulaLength];
  const int length = std::min(record.length(), kMaxClausulaLength);
  for (int i = 0; i < length; ++i)
    reversed[i] = alphabet.toLowerChar(record.clausula()[length - 1 - i]);
  const std::string_view clausula(reversed, std::size_t(length));
  const auto shares = [&clausula](std::string_view backwards) {
    return backwards.starts_with(clausula) || clausula.starts_with(backwards);
  };
  if (!_lastWord.empty() && shares(_lastWordBackwards)) return true;
  if (!_ownFormsHold) return false;
  const auto at = std::lower_bound(_ownFormsBackwards.begin(), _ownFormsBackwards.end(), clausula);
  if (at != _ownFormsBackwards.end() && at->starts_with(clausula)) return true;
  for (int n = 1; n <= length; ++n)
    if (std::binary_search(_ownFormsBackwards.begin(), _ownFormsBackwards.end(),
                           clausula.substr(0, std::size_t(n))))
      return true;
  return false;
}

bool RhymedWords::isOwnForm(const char* text, int length, int partOfSpeech) const {
  if (length <= 0 || length > kMaxWordLength) return false;
  const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
  char lower[kMaxWordLength];
  for (int i = 0; i < length; ++i) lower[i] = alphabet.toLowerChar(text[i]);
  const std::string_view word(lower, std::size_t(length));
  // Whether the word's last `n` letters are an own form: the word itself or a compound.
  const auto ownEnd = [&](std::size_t n) {
    return n == word.size() ||
           isCompoundFront(word.substr(0, word.size() - n), static_cast<int>(n), partOfSpeech);
  };
  if (!_lastWord.empty() && word.ends_with(_lastWord) && ownEnd(_lastWord.size())) return true;
  if (!_ownFormsHold) return false;
  for (const int n : _ownFormLengths) {
    if (n > length) break;
    const std::string_view end = word.substr(word.size() - std::size_t(n));
    const auto it = std::lower_bound(_ownForms.begin(), _ownForms.end(), end);
    if (it != _ownForms.end() && *it == end && ownEnd(std::size_t(n))) return true;
  }
  return false;
}

void RhymedWords::clear() {
  ResultWords::clear();
  _iterator.reset();
}

// --- Search ---

namespace {

// Phones of a clausula at most, as a rule (a stressed vowel and what follows it).
constexpr std::size_t kPhonesPerClausula = 8;
static_assert(PhoneticsLib::Long < 40, "a cached phone keeps 40 bits of features");

}  // namespace

void RhymedWords::forgetInterval(std::size_t i) {
  const IntervalPhones& p = *_intervalPhones[i];
  _cachedBytes -= p.entries.size() * sizeof(RecordPhones) + p.phones.size() * sizeof(PackedPhone);
  if (_lastIntervalPhones == &p) _lastIntervalPhones = nullptr;
  _intervalPhones.erase(_intervalPhones.begin() + std::ptrdiff_t(i));
}

RhymedWords::IntervalPhones* RhymedWords::phonesOfInterval() {
  const std::shared_ptr<const IntervalRecords>& records = _iterator.currentRecords();
  if (!records) return nullptr;
  if (_lastIntervalPhones && _lastIntervalPhones->key == records.get() &&
      !_lastIntervalPhones->records.expired())
    return _lastIntervalPhones;
  if (_matcher->quickTestKind() != _phonesKind) {
    _intervalPhones.clear();
    _lastIntervalPhones = nullptr;
    _cachedBytes = 0;
    _phonesKind = _matcher->quickTestKind();
  }
  // Intervals whose records are gone (the dictionary was read again) are dropped.
  for (std::size_t i = _intervalPhones.size(); i-- > 0;)
    if (_intervalPhones[i]->records.expired()) forgetInterval(i);
  // The list is kept in the order of use, the latest last.
  for (std::size_t i = 0; i < _intervalPhones.size(); ++i) {
    if (_intervalPhones[i]->key != records.get()) continue;
    std::rotate(_intervalPhones.begin() + std::ptrdiff_t(i),
                _intervalPhones.begin() + std::ptrdiff_t(i) + 1, _intervalPhones.end());
    return _lastIntervalPhones = _intervalPhones.back().get();
  }
  const std::size_t needed = records->records.size() * sizeof(RecordPhones);
  if (needed > _phoneMemoryLimit / 2) return nullptr;
  while (!_intervalPhones.empty() && _cachedBytes + needed > _phoneMemoryLimit) forgetInterval(0);
  auto added = std::make_unique<IntervalPhones>();
  added->records = records;
  added->key = records.get();
  added->entries.resize(records->records.size());
  _cachedBytes += needed;
  // Room for the phones of every record at once: grown by doubling, the list would be
  // copied over and over, each copy touching fresh memory.
  const std::size_t room =
      (_phoneMemoryLimit - std::min(_cachedBytes, _phoneMemoryLimit)) / sizeof(PackedPhone);
  added->phones.reserve(std::min(room, records->records.size() * kPhonesPerClausula));
  _intervalPhones.push_back(std::move(added));
  return _lastIntervalPhones = _intervalPhones.back().get();
}

bool RhymedWords::quickTest(const Rhyme& record) {
  DictLib::Form clausula;
  clausula.assign(record.clausula());
  const bool consonantLed = !CoreLib::getCurrentAlphabet().isVowel(record.clausula()[0]);
  clausula.setStress(consonantLed ? 1 : 0);
  int lowest = 0;
  while (lowest < kPartOfSpeechClasses && !(record.classMask() >> lowest & 1)) ++lowest;
  clausula.gramInfo = classGramInfo(lowest);
  IntervalPhones* cache = _referenceSearch || _matcher->mode() != 2 ? nullptr : phonesOfInterval();
  const int index = _iterator.currentIndex();
  if (!cache || index < 0 || std::size_t(index) >= cache->entries.size())
    return _matcher->quickTest(clausula);

  RecordPhones& entry = cache->entries[std::size_t(index)];
  if (entry.state == 0) {
    const bool made = _matcher->quickTestPhones(clausula, _clausulaPhones);
    const std::size_t bytes = std::size_t(_clausulaPhones.count()) * sizeof(PackedPhone);
    if (made && _cachedBytes + bytes <= _phoneMemoryLimit &&
        cache->phones.size() + std::size_t(_clausulaPhones.count()) <= cache->phones.capacity()) {
      entry.offset = static_cast<std::uint32_t>(cache->phones.size());
      entry.count = static_cast<std::uint8_t>(_clausulaPhones.count());
      entry.stress = static_cast<std::int16_t>(_clausulaPhones.stress());
      for (int i = 1; i <= _clausulaPhones.count(); ++i) {
        const PhoneticsLib::Phone& phone = _clausulaPhones.at(i);
        cache->phones.push_back({static_cast<std::uint32_t>(phone.features),
                                 static_cast<std::uint8_t>(phone.features >> 32), phone.code,
                                 phone.letter, phone.paired});
      }
      _cachedBytes += bytes;
      entry.state = 1;
    } else if (!made) {
      entry.state = 2;
    }
    return _matcher->quickTest(clausula, made ? &_clausulaPhones : nullptr);
  }
  if (entry.state == 2) return _matcher->quickTest(clausula, nullptr);
  _clausulaPhones.init(_matcher->phones().phonetics(), _phonesKind);
  for (int i = 1; i <= entry.count; ++i) {
    const PackedPhone& packed = cache->phones[entry.offset + std::size_t(i) - 1];
    PhoneticsLib::Phone& phone = _clausulaPhones.at(i);
    phone.features = packed.features | std::uint64_t{packed.highFeatures} << 32;
    phone.code = packed.code;
    phone.letter = packed.letter;
    phone.paired = packed.paired;
  }
  _clausulaPhones.setCount(entry.count);
  _clausulaPhones.setStress(entry.stress);
  return _matcher->quickTest(clausula, &_clausulaPhones);
}

bool RhymedWords::evaluateCandidate(int i) {
  ++_candidatesTried;
  PrefixID id;
  int prefixLength = 0;
  const char* prefix = _iterator.getPrefix(i, id, prefixLength);
  const int partOfSpeech = id.partOfSpeech();
  const Rhyme& record = _iterator.current();
  if (!buildCandidateWord(prefix, prefixLength, record.clausula(), record.length(), partOfSpeech,
                          _candidate))
    return false;
  _candidate.gramInfo = classGramInfo(partOfSpeech);
  if (!_matcher->match(_candidate)) return false;
  const std::uint8_t badness = badnessOfPenalty(_matcher->finalPenalty());
  const DictLib::ResultParameters& p = getFoundParameters();
  if (!p.syllables.contains(_candidate.countSyllablesFrom(0))) return false;
  if (!p.badness.contains(badness)) return false;
  if (CoreLib::compareText(_candidate.c_str(), _candidate.length(), _queryForm.c_str(),
                           _queryForm.length()) == 0 ||
      (_recordMayHoldOwn && isOwnForm(_candidate.c_str(), _candidate.length(), partOfSpeech)))
    return false;

  ResultWord word;
  word.init(_candidate.c_str(), _candidate.accent, partOfSpeech, std::min<int>(badness, 15),
            std::uint8_t(std::min(id.frequencyClass(), 8)));
  if (hasNext() && findInSorted(word)) return false;
  ResultWord* added = addFoundWord(word);
  if (getSortAfterSearch() && passesFilters(*added, getShownParameters())) {
    if (getShownParameters().sortOrder.key == DictLib::WordField::none)
      throwInvalid("RhymedWords::search: sorting as it searches needs a sort order");
    shown().insertAt(findInsertPosition(*added), added);
  }
  return true;
}

bool RhymedWords::search() {
  if (!_dict) return false;
  if (isStoredList()) throwInvalid("RhymedWords::search: a stored list is not searched");
  _matcher->setRememberEndings(!_referenceSearch);
  if (!_matcher->prepare(_queryForm)) return false;

  DictLib::ResultParameters& p = found().params;
  p = getShownParameters();
  p.sortOrder = DictLib::SortOrder(DictLib::WordField::none, 0);
  switch (getRefiningMode()) {
    case 0:
      break;
    case 1:
    case 2: {
      p.truncated = 0;
      p.partOfSpeech = PartOfSpeechClass::any;
      p.variants = true;
      p.frequency = DictLib::ResultParameters::kFrequencyBounds;
      // Both modes search every quality: the matcher's bound follows the searched range,
      // and a narrower bound loses words of the qualities within it (its quick test on
      // the clausula is not exact), so that the cache switch would change the rhymes.
      if (getRefiningMode() == 2) p.syllables = DictLib::ResultParameters::kSyllableBounds;
      p.badness = DictLib::ByteRange(
          0, std::max(getShownParameters().badness.hi, PhoneticsLib::worstQualityBadness()));
      break;
    }
    default:
      throwInvalid("RhymedWords::search: unknown refining mode");
  }
  // The best quality is chosen from what the search finds, so it looks as far as the
  // worst quality whatever range the last choice left.
  if (getQuality() == PhoneticsLib::RhymeQualityLevel::best)
    p.badness = DictLib::ByteRange(0, std::max(p.badness.hi, PhoneticsLib::worstQualityBadness()));
  _settings->setMaxBadness(2 * p.badness.hi);
  if (getSortAfterSearch()) {
    rebuildShownList();
    shown().params.truncated = 1;
  }
  const int syllables = _matcher->getClausulaSyllables();
  if (syllables <= 0 || syllables > getShownParameters().syllables.hi ||
      syllables > _dict->maxRhymeSylls)
    return false;

  // A start with the same word on the same dictionary keeps the iterator's place: the
  // search goes on after what it handled before. Most records fail the quick test on
  // their clausula: their lists are read only when they pass.
  _iterator.start(_dict.get(), _matcher->getWord(), RhymeIterator::rhymeMode, !_referenceSearch);
  adaptiveRange() = kPerfectRange;

  std::int32_t position = 0;
  std::uint32_t total = 0;
  if (_meter) {
    total = _iterator.total() + _iterator.total() / 10;
    _meter->setTitle(langText(kSearchTitleId));
    _meter->setRange(total, 25);
    position = static_cast<std::int32_t>(_iterator.delivered());
    _meter->setPosition(position);
  }

  // The search finds every rhyme: the maximum count cuts the shown list, by badness,
  // once all are known. A search stopped at the first words over the maximum would keep
  // the first in dictionary order, not the best.
  bool incomplete = false;
  while (_iterator.isPositioned() && !incomplete) {
    if (_meter) {
      if (_meter->shouldStop() || !_meter->setPosition(++position)) {
        incomplete = true;
        break;
      }
      if (std::uint32_t(position) >= total) {
        startTiming();
        CoreLib::StrEx text = CoreLib::loadLangString(kWordsTextId, CoreLib::LangNotSet);
        text += ": -";
        text += _iterator.current().clausula();
        _meter->setTextFromAnsi(text.c_str());
      }
    }
    ++_recordsVisited;
    if ((_matcher->mode() > 2 || quickTest(_iterator.current())) && _iterator.loadCandidates()) {
      const int candidates = _iterator.candidateCount();
      if (!_referenceSearch) _matcher->beginRecord(_iterator.current().length(), candidates);
      _recordMayHoldOwn = recordMayHoldOwnForms(_iterator.current());
      // The prefixes lie scattered over the dictionary's list: their places, then their
      // letters, are asked for a few candidates ahead, so that their loads overlap.
      constexpr int kOffsetsAhead = 16, kTextAhead = 8;
      for (int i = 0; i < std::min(candidates, kOffsetsAhead); ++i)
        _iterator.prefetchPrefix(i, true);
      for (int i = 0; i < std::min(candidates, kTextAhead); ++i) _iterator.prefetchPrefix(i, false);
      for (int i = 0; i < candidates; ++i) {
        if (i + kOffsetsAhead < candidates) _iterator.prefetchPrefix(i + kOffsetsAhead, true);
        if (i + kTextAhead < candidates) _iterator.prefetchPrefix(i + kTextAhead, false);
        evaluateCandidate(i);
      }
      _matcher->beginRecord(0);
    }
    _iterator.next();
  }

  if (_meter) _meter->setText(langText(kSortingTextId));
  found().params.truncated = incomplete ? 1 : 0;
  rebuildShownList();
  if (_meter) _meter->end();
  startTiming();
  return !shownList().isEmpty();
}

}  // namespace RhymeLib
