/*
 * Prepares one query word and tests candidate words against it for rhyme, charging every mismatch
 * into the badness held by the shared settings object. prepare lowers and stresses the query,
 * builds its spelling and, in mode 2, its phones, and forgets every remembered outcome. quickTest
 * then screens a rhyme record by its clausula, and match tests each word of that record. Mode 0
 * match reuses the written penalties that the last quickTest left behind and adds only the
 * pre-stress charge, so quickTest must run before it. Mode 2 goes through matchPhones, which
 * remembers outcomes per record tail, per tail and per pronounced ending in generation-cleared
 * tables.
 */
#include "rhymelib/RhymeMatcher.h"

#include <algorithm>
#include <cstring>

#include "corelib/Letters.h"

namespace RhymeLib {

using PhoneticsLib::RhymeKind;
using PhoneticsLib::RhymePenalty;

RhymeMatcher::RhymeMatcher(const PhoneticsLib::Phonetics* transcriber,
                           PhoneticsLib::RhymeBadnessSettings* settings, std::uint8_t mode,
                           RhymeKind kind)
    : _mode(mode), _compare(settings), _transcriber(transcriber), _settings(settings) {
  // Both phone strings keep this kind for the matcher's life, because prepare re-initializes
  // _phones with its own kind.
  _phones.init(transcriber, kind);
  _candidatePhones.init(transcriber, kind);
}

bool RhymeMatcher::isVowel(char c) const { return _transcriber->alphabet().isVowel(c); }

// а/я, е/э, ё/о, у/ю and ы/и: one sound, or a vowel and its pair.
bool RhymeMatcher::soundsAlike(char a, char b) const {
  const PhoneticsLib::LetterPhoneInfo& da = _transcriber->descriptor(a);
  const PhoneticsLib::LetterPhoneInfo& db = _transcriber->descriptor(b);
  // A code of 0 marks a letter with no phone descriptor, and such letters are alike only when they
  // are identical.
  if (da.code == 0 || db.code == 0) return a == b;
  return da.code == db.code || da.paired == db.code || db.paired == da.code;
}

// Only a's paired code is read, and a descriptor whose paired code is 0 has no partner at all.
bool RhymeMatcher::isVoicingPartner(char a, char b) const {
  std::uint8_t paired = _transcriber->descriptor(a).paired;
  return paired != 0 && paired == _transcriber->descriptor(b).code;
}

bool RhymeMatcher::prepare(const DictLib::Form& query, bool transcribeAlso) {
  // This early failure resets nothing, so the previous query stays prepared.
  if (query.isEmpty() || !_transcriber->canPlaceStress(query)) return false;
  RhymeKind kind = _phones.kind();
  _query = DictLib::Form();
  _spelling = Word();
  _queryPenalty = _spellingPenalty = kNotComputed;
  _finalPenalty = 0;
  _phones.init(_transcriber, kind);
  _settings->badness = 0;
  // Remembered outcomes were measured against the old query, so they are dropped here.
  forgetEndings();

  _query = query;
  char letters[Word::capacity() + 1];
  // The copy includes the terminator, so the query must fit within Word::capacity() letters.
  std::memcpy(letters, _query.c_str(), std::size_t(_query.length()) + 1);
  if (CoreLib::toLower(letters)) {
    // Lowering keeps every letter in its place, so the stresses stay as they are.
    std::int8_t stresses[3] = {_query.accent, _query.accent2, _query.accent3};
    // assign replaces the text, and the three stresses are put back after it.
    _query.assign(letters);
    _query.accent = stresses[0];
    _query.accent2 = stresses[1];
    _query.accent3 = stresses[2];
  }

  if (_mode >= 2) {
    // In mode 2 the spelling comes out of the transcription, and a query that cannot be
    // transcribed fails.
    if (!_transcriber->transcribe(_query, _phones, &_spelling, true)) return false;
  } else {
    // Modes 0 and 1 need only the normalized spelling. Phones are made on request, and their
    // failure is ignored, but the query or the spelling must carry a stress.
    _transcriber->normalizeWord(_query, _spelling, true);
    if (transcribeAlso) _transcriber->transcribe(_query, _phones, nullptr, true);
    if (_query.accent < 0 && _spelling.accent < 0) return false;
  }
  // A spelling equal to the query is dropped, so getWord returns the query and quickTest does not
  // compare the same letters twice.
  if (_spelling.equals(_query)) _spelling = Word();
  return true;
}

int RhymeMatcher::getClausulaSyllables() const {
  if (_mode >= 2) return _phones.stress();
  // The stressed spelling is preferred, and syllables are counted from the stressed letter to the
  // end.
  const Word& w = _spelling.accent >= 0 ? _spelling : static_cast<const Word&>(_query);
  if (w.accent >= 0) return w.countSyllablesFrom(w.accent);
  return _query.accent == CoreLib::kStressUndetermined ? -1 : 0;
}

bool RhymeMatcher::comparePenalty(const Word& word, const Word& candidate) {
  _settings->badness = 0;
  // Identical words pass with zero badness.
  if (word.equals(candidate)) return true;
  const int wl = word.length(), cl = candidate.length();
  const int wa = word.accent, ca = candidate.accent;
  // Without a stressed vowel on both sides there is nothing to compare from.
  if (wa < 0 || wa >= wl || ca < 0 || ca >= cl) return false;

  char a = word[wa], b = candidate[ca];
  // addPenalty returns false once the badness passes the maximum, and that ends the comparison.
  if (a != b && !_settings->addPenalty(soundsAlike(a, b) ? PhoneticsLib::AccentPairVowel
                                                         : PhoneticsLib::AccentNonpairVowel))
    return false;

  const CoreLib::Alphabet& alphabet = _transcriber->alphabet();
  int i = wa + 1, j = ca + 1;
  // Each pass takes the next vowel on both sides and the consonants before it. The pass in which
  // either word runs out of vowels compares the groups up to the word ends and is the last.
  for (;;) {
    int vi = i, vj = j;
    while (vi < wl && !isVowel(word[vi])) ++vi;
    while (vj < cl && !isVowel(candidate[vj])) ++vj;
    bool bothVowels = vi < wl && vj < cl;
    if (bothVowels && word[vi] != candidate[vj] && !soundsAlike(word[vi], candidate[vj]) &&
        !_settings->addPenalty(PhoneticsLib::VowelLift))
      return false;

    // The consonant groups in front of those vowels, matched from their ends.
    int p = vi - 1, q = vj - 1;
    // Letters are matched from the ends of the groups, and a hyphen is skipped on its own side
    // only. A mismatch costs 10 for voicing partners and 18 otherwise.
    while (p >= i && q >= j) {
      bool hp = alphabet.isHyphen(word[p]), hq = alphabet.isHyphen(candidate[q]);
      if (hp || hq) {
        if (hp) --p;
        if (hq) --q;
        continue;
      }
      if (word[p] != candidate[q] &&
          !_settings->charge(isVoicingPartner(word[p], candidate[q]) ? 10 : 18))
        return false;
      --p;
      --q;
    }
    // Letters left over in the longer group cost at most two ExtraConsonant penalties. Groups "ст"
    // and "т" match on "т" and leave one letter, so they cost one penalty; "нскт" against "т"
    // leaves three letters but still costs two.
    int extra = 0;
    for (; p >= i; --p) extra += !alphabet.isHyphen(word[p]);
    for (; q >= j; --q) extra += !alphabet.isHyphen(candidate[q]);
    for (int k = 0; k < std::min(extra, 2); ++k)
      if (!_settings->addPenalty(PhoneticsLib::ExtraConsonant)) return false;

    if (!bothVowels) return true;
    i = vi + 1;
    j = vj + 1;
  }
}

std::uint8_t RhymeMatcher::preStressPenalty(const Word& word, const Word& candidate) {
  const int wa = word.accent, ca = candidate.accent;
  // A letter must stand in front of each stressed vowel; otherwise nothing is charged.
  if (wa <= 0 || ca <= 0 || wa >= word.length() || ca >= candidate.length()) return 0;
  char a = word[wa - 1], b = candidate[ca - 1];
  if (a == b) return 0;
  bool va = isVowel(a), vb = isVowel(b);
  int amount;
  // Two vowels are weighed as VowelLift, two consonants as AnyNoisyConsonant, and a vowel against
  // a consonant as PreaccentConsonantPair.
  if (va == vb)
    amount = _settings->weight(va ? PhoneticsLib::VowelLift : PhoneticsLib::AnyNoisyConsonant);
  else
    amount = _settings->weight(PhoneticsLib::PreaccentConsonantPair);
  // An open rhyme leans on the sounds in front of its vowel.
  bool open = wa == word.length() - 1 || ca == candidate.length() - 1;
  // Halving uses integer division, so a weight of 7 becomes 14 when the rhyme is open and 3 when
  // it is closed.
  amount = open ? amount * 2 : amount / 2;
  amount = std::min(amount, 255);
  // charge's result is not checked, so the amount is returned even when it passes the maximum.
  _settings->charge(amount);
  return static_cast<std::uint8_t>(amount);
}

bool RhymeMatcher::writtenQuickTest(const Word& candidate) {
  // The query is tried first, and the spelling only when the query has no stress.
  if (_query.accent >= 0) return comparePenalty(_query, candidate);
  if (_spelling.accent >= 0) return comparePenalty(_spelling, candidate);
  return false;
}

RhymeKind RhymeMatcher::quickTestKind() const {
  // Normal rhymes are screened as NearClausulas, and any other kind is used as it is.
  return _phones.kind() == RhymeKind::Normal ? RhymeKind::NearClausulas : _phones.kind();
}

bool RhymeMatcher::quickTestPhones(const DictLib::Form& clausula,
                                   PhoneticsLib::PhoneString& phones) const {
  phones.init(_transcriber, quickTestKind());
  // transcribe works on a copy, so the caller's clausula is left untouched.
  DictLib::Form candidate = clausula;
  return _transcriber->transcribe(candidate, phones, nullptr, false);
}

bool RhymeMatcher::quickTest(const DictLib::Form& clausula,
                             const PhoneticsLib::PhoneString* phones) {
  _queryPenalty = _spellingPenalty = kNotComputed;
  std::uint8_t saved = _settings->maximum;
  // The phone comparison may go one unit of badness over the maximum, and the maximum is restored
  // right after.
  _settings->setMaxBadness(saved + 1);
  bool rhymes = phones && _compare.compare(_phones, *phones);
  _settings->maximum = saved;
  // When no phones are given, or they do not rhyme, the written test decides.
  return rhymes || writtenQuickTest(clausula);
}

bool RhymeMatcher::quickTest(const DictLib::Form& clausula) {
  if (_mode >= 2) {
    const bool transcribed = quickTestPhones(clausula, _candidatePhones);
    return quickTest(clausula, transcribed ? &_candidatePhones : nullptr);
  }
  _queryPenalty = _spellingPenalty = kNotComputed;
  bool passed = false;
  // Each stressed form is compared, and each penalty is kept for mode 0 match.
  if (_query.accent >= 0) {
    passed = comparePenalty(_query, clausula);
    _queryPenalty = _finalPenalty = _settings->badness;
  }
  if (_spelling.accent >= 0) {
    bool spellingPassed = comparePenalty(_spelling, clausula);
    _spellingPenalty = _settings->badness;
    // The final penalty becomes the spelling's when the query did not pass or the spelling's is
    // lower: a passing query at 12 and a spelling at 8 give 8.
    if (!passed || _spellingPenalty < _finalPenalty) _finalPenalty = _spellingPenalty;
    passed = passed || spellingPassed;
  }
  return passed;
}

bool RhymeMatcher::match(DictLib::Form& candidate) {
  bool rhymes = false;
  if (_mode == 0) {
    // kNotComputed stands in for an unstressed form, and the choice below never picks such a form.
    int queryPre = _query.accent >= 0 ? preStressPenalty(_query, candidate) : kNotComputed;
    int spellingPre = _spelling.accent >= 0 ? preStressPenalty(_spelling, candidate) : kNotComputed;
    int written, pre;
    bool useSpelling;
    if (_query.accent < 0)
      useSpelling = true;
    else if (_spelling.accent < 0)
      useSpelling = false;
    else
      useSpelling = spellingPre + _spellingPenalty <= queryPre + _queryPenalty;
    written = useSpelling ? _spellingPenalty : _queryPenalty;
    pre = useSpelling ? spellingPre : queryPre;
    int total = written + pre;
    // This overwrites the badness that preStressPenalty charged, so only the chosen sum stands.
    _settings->badness = static_cast<std::uint8_t>(std::min(total, 255));
    rhymes = total <= _settings->maximum;
  } else if (_mode == 1) {
    Word spelled;
    // Mode 1 compares the candidate's normalized spelling with getWord(), then adds the pre-stress
    // charge before checking the maximum.
    _transcriber->normalizeWord(candidate, spelled, true);
    if (comparePenalty(getWord(), spelled)) {
      preStressPenalty(getWord(), spelled);
      rhymes = _settings->badness <= _settings->maximum;
    }
  } else {
    rhymes = matchPhones(candidate);
  }
  _finalPenalty = _settings->badness;
  return rhymes;
}

namespace {

std::uint32_t endingHash(const PhoneticsLib::PronouncedWord& w, bool whole,
                         const DictLib::DGramInfo& info) {
  // An FNV-1a-style hash over the stress, length, whole flag, part of speech and both halves of
  // the grammemes, then over the text bytes. The closing shift mixes high bits into the low bits
  // that the mask keeps.
  std::uint32_t h = 2166136261u ^ (std::uint32_t(w.stress) * 31u + w.length + (whole ? 64 : 0)) ^
                    (std::uint32_t(info.partOfSpeech) << 8) ^ std::uint32_t(info.grammemes) ^
                    std::uint32_t(info.grammemes >> 32);
  for (int i = 0; i < w.length; ++i) h = (h ^ static_cast<unsigned char>(w.text[i])) * 16777619u;
  return h ^ h >> 15;
}

}  // namespace

RhymeMatcher::EndingResult& RhymeMatcher::EndingTable::find(const PhoneticsLib::PronouncedWord& key,
                                                            bool whole,
                                                            const DictLib::DGramInfo& info) {
  // Slots are allocated on first use. Zeroed tags carry generation 0, which clear never uses, so
  // fresh slots read as empty.
  if (_slots.empty()) {
    _slots.resize(kSlots);
    _tags.assign(kSlots, 0);
  }
  const std::size_t mask = kSlots - 1;
  const std::uint32_t hash = endingHash(key, whole, info);
  const std::uint64_t tag = std::uint64_t(_generation) << 32 | hash;
  // Linear probing. A tag of another generation marks an empty slot, which is returned for put. A
  // matching tag is confirmed field by field, since two keys can share a hash. matchPhones clears
  // the table once half its slots are used, which leaves empty slots where the probe stops.
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const std::uint64_t t = _tags[slot];
    if (t >> 32 != _generation) return _slots[slot];
    if (t != tag) continue;
    EndingResult& e = _slots[slot];
    if (e.length == key.length && e.stress == key.stress && e.whole == whole &&
        e.partOfSpeech == info.partOfSpeech && e.grammemes == info.grammemes &&
        std::memcmp(e.text, key.text, key.length) == 0)
      return e;
  }
}

void RhymeMatcher::EndingTable::put(EndingResult& e, const PhoneticsLib::PronouncedWord& key,
                                    bool whole, const DictLib::DGramInfo& info) {
  e.generation = _generation;
  // The index is taken from the slot's address, so e must be a slot that find returned from this
  // table.
  _tags[std::size_t(&e - _slots.data())] =
      std::uint64_t(_generation) << 32 | endingHash(key, whole, info);
  e.whole = whole;
  e.stress = key.stress;
  e.length = key.length;
  e.partOfSpeech = info.partOfSpeech;
  e.grammemes = info.grammemes;
  std::memcpy(e.text, key.text, key.length);
  ++_used;
}

void RhymeMatcher::EndingTable::clear() {
  // A new generation empties every slot at once. Only when the counter wraps to 0 are the slots
  // really wiped and the count restarted at 1, so old entries cannot come back.
  if (++_generation == 0) {
    _slots.assign(_slots.size(), EndingResult());
    _tags.assign(_tags.size(), 0);
    _generation = 1;
  }
  _used = 0;
}

void RhymeMatcher::forgetEndings() {
  _endings.clear();
  _tails.clear();
  _endingsMaximum = _settings->maximum;
  // The record restarts with a count that rebuilds the same mask: a mask of 255 gives 128
  // candidates, and beginRecord grows 63 to 127 to 255 and stops there.
  beginRecord(_recordClausula, int(_recordMask + 1) / 2);
}

void RhymeMatcher::beginRecord(int clausulaLength, int candidates) {
  _recordClausula = clausulaLength;
  _recordTailsUsed = 0;
  _recordMask = 63;
  // The mask ends as the smallest power of two minus one, between 63 and 4095, that holds at least
  // twice the candidates: 100 candidates give 255.
  while (_recordMask + 1 < kRecordTailSlots && _recordMask + 1 < std::size_t(candidates) * 2)
    _recordMask = _recordMask * 2 + 1;
  if (++_recordGeneration == 0) {
    _recordTails.assign(_recordTails.size(), RecordTail());
    _recordGeneration = 1;
  }
}

RhymeMatcher::RecordTail* RhymeMatcher::recordTail(const PhoneticsLib::PronouncedWord& tail,
                                                   bool whole, const DictLib::DGramInfo& info) {
  const int front = tail.length - _recordClausula;
  // A tail is kept only when it is the clausula plus 0 to 3 letters in front of it, with a stress
  // that fits a byte.
  if (_recordClausula <= 0 || front < 0 || front > 3 || tail.stress < 0 || tail.stress > 255)
    return nullptr;
  std::uint64_t key = 0;
  // The key packs the front letters and the clausula's first letter (up to four bytes), then a
  // byte of front count and whole flag, the stress and the part of speech.
  for (int i = 0; i <= front; ++i) key = key << 8 | static_cast<unsigned char>(tail.text[i]);
  key = key << 8 | std::uint64_t(front) << 1 | (whole ? 1 : 0);
  key = key << 8 | std::uint64_t(tail.stress);
  key = key << 8 | info.partOfSpeech;
  if (_recordTails.empty()) _recordTails.resize(kRecordTailSlots);
  const std::size_t mask = _recordMask;
  std::uint64_t h = (key ^ info.grammemes) * 0x9E3779B97F4A7C15ull;
  for (std::size_t slot = std::size_t(h >> 40) & mask;; slot = (slot + 1) & mask) {
    RecordTail& t = _recordTails[slot];
    if (t.generation != _recordGeneration) {
      // A new entry is refused once mask / 2 slots are used, which keeps the table at most half
      // full (31 entries for a mask of 63). The caller sets the generation when it fills the slot.
      if (_recordTailsUsed >= int(mask / 2)) return nullptr;
      t.key = key;
      t.grammemes = info.grammemes;
      return &t;
    }
    if (t.key == key && t.grammemes == info.grammemes) return &t;
  }
}

bool RhymeMatcher::matchPhones(DictLib::Form& candidate) {
  const RhymeKind kind = _phones.kind();
  if (!_rememberEndings) {
    _candidatePhones.init(_transcriber, kind);
    return _transcriber->transcribe(candidate, _candidatePhones, nullptr, true) &&
           _compare.compare(_phones, _candidatePhones);
  }
  // A changed maximum invalidates every remembered outcome, while tables that are merely full are
  // just emptied.
  if (_settings->maximum != _endingsMaximum) {
    forgetEndings();
  } else if (_endings.isFull() || _tails.isFull()) {
    _endings.clear();
    _tails.clear();
  }

  PhoneticsLib::PronouncedWord tail;
  bool whole = false;
  if (_transcriber->spellingTail(candidate, kind, tail, whole, true)) {
    if (RecordTail* memo = recordTail(tail, whole, candidate.gramInfo)) {
      // An entry that is filled but unsettled falls through to the whole-word spelling below.
      if (memo->generation == _recordGeneration) {
        if (memo->settled) {
          _settings->badness = memo->badness;
          return memo->rhymes;
        }
      } else {
        PhoneticsLib::PronouncedWord spelling;
        const bool settled = _transcriber->spellFromTail(tail, whole, candidate.gramInfo, spelling);
        const bool rhymes = settled && matchSpelling(spelling);
        memo->generation = _recordGeneration;
        ++_recordTailsUsed;
        memo->settled = settled;
        memo->rhymes = rhymes;
        memo->badness = _settings->badness;
        // An unsettled tail is recorded as such, so the next candidate with that tail goes
        // straight to the whole word.
        if (settled) return rhymes;
      }
      PhoneticsLib::PronouncedWord spelling;
      if (!_transcriber->spellForPhones(candidate, kind, spelling, true)) return false;
      return matchSpelling(spelling);
    }
    // Outside a record, or when the record's table is full, the tail table is used in the same
    // way.
    EndingResult& known = _tails.find(tail, whole, candidate.gramInfo);
    if (_tails.isFound(known) && known.settled) {
      _settings->badness = known.badness;
      return known.rhymes;
    }
    if (!_tails.isFound(known)) {
      PhoneticsLib::PronouncedWord spelling;
      const bool settled = _transcriber->spellFromTail(tail, whole, candidate.gramInfo, spelling);
      const bool rhymes = settled && matchSpelling(spelling);
      EndingResult& e = known;
      _tails.put(e, tail, whole, candidate.gramInfo);
      e.settled = settled;
      e.rhymes = rhymes;
      e.badness = _settings->badness;
      if (settled) return rhymes;
    }
  }

  // The spelling is made from the whole word where its tail does not settle it.
  PhoneticsLib::PronouncedWord spelling;
  if (!_transcriber->spellForPhones(candidate, kind, spelling, true)) return false;
  return matchSpelling(spelling);
}

bool RhymeMatcher::matchSpelling(const PhoneticsLib::PronouncedWord& spelling) {
  // Endings are keyed by the spelling alone, so one empty grammar serves for all of them.
  static const DictLib::DGramInfo kNoGrammar;
  EndingResult& known = _endings.find(spelling, false, kNoGrammar);
  if (_endings.isFound(known)) {
    _settings->badness = known.badness;
    return known.rhymes;
  }
  _candidatePhones.init(_transcriber, _phones.kind());
  const bool rhymes = _transcriber->phonesOfSpelling(spelling, _candidatePhones) &&
                      _compare.compare(_phones, _candidatePhones);
  // The outcome is stored even when the spelling yields no phones, and it is then stored as not
  // rhyming.
  _endings.put(known, spelling, false, kNoGrammar);
  known.settled = true;
  known.rhymes = rhymes;
  known.badness = _settings->badness;
  return rhymes;
}

}  // namespace RhymeLib
