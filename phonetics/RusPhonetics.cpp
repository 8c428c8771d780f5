/*
 * Turns a Russian word into the phone string that rhymes are compared on. The constructor fills a
 * descriptor for every byte and registers the spelling substitutions. A transcription takes the
 * pronounced spelling from prepareWord, with its stress counted from the last vowel, and cuts it
 * for the rhyme kind. buildPhones then stores the phones reversed, so position 1 holds the word's
 * last phone. The softness, voicing and reduction passes each walk from the word's end towards its
 * start, so in the first two a phone's following neighbour is already settled when the phone is
 * visited.
 */
#include "phonetics/RusPhonetics.h"

#include <algorithm>
#include <cstring>

#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;

namespace PhoneticsLib {

namespace {

// The first byte of each one-letter literal is that letter's Windows-1251 code, used as a
// descriptor index and compared with phone letters and codes.
constexpr char kHardSign = "ъ"_w[0];
constexpr char kSoftSign = "ь"_w[0];
constexpr char kShortI = "й"_w[0];
constexpr char kYery = "ы"_w[0];
constexpr char kI = "и"_w[0];
constexpr char kE = "э"_w[0];
constexpr char kA = "а"_w[0];
constexpr char kO = "о"_w[0];
constexpr char kU = "у"_w[0];
constexpr char kV = "в"_w[0];
constexpr char kR = "р"_w[0];

// Tables are indexed by the unsigned byte, since a plain char above 127 may be negative.
constexpr std::uint8_t u8(char c) { return static_cast<std::uint8_t>(c); }

// The spelling substitutions in the order they are added; keys with a blank act across
// the words of a phrase, keys mapped to themselves shield their letters from shorter keys.
const char* const kSubstitutions[][2] = {
    {"стн"_w, "сн"_w},      {"листни"_w, "лисни"_w}, {"листн"_w, "листн"_w}, {"здн"_w, "зн"_w},
    {"стлив"_w, "слив"_w},  {"ндск"_w, "нск"_w},     {"нтск"_w, "нск"_w},    {"стск"_w, "сск"_w},
    {"лнц"_w, "нц"_w},      {"увс"_w, "ус"_w},       {"дравс"_w, "драс"_w},  {"лвс"_w, "лс"_w},
    {"ердц"_w, "ерц"_w},    {"тск"_w, "цк"_w},       {"дск"_w, "цк"_w},      {"тств"_w, "цтв"_w},
    {"дств"_w, "цтв"_w},    {"тч"_w, "чч"_w},        {"дч"_w, "чч"_w},       {"тц"_w, "цц"_w},
    {"дц"_w, "цц"_w},       {"зж"_w, "жж"_w},        {"жж"_w, "жж"_w},       {"сж"_w, "жж"_w},
    {"с ж"_w, "жж"_w},      {"масшт"_w, "машт"_w},   {"сш"_w, "шш"_w},       {"с ш"_w, "шш"_w},
    {"зш"_w, "шш"_w},       {"з ш"_w, "шш"_w},       {"зчи"_w, "щщи"_w},     {"зч"_w, "щч"_w},
    {"сч"_w, "щщ"_w},       {"расчё"_w, "ращщо"_w},  {"расч"_w, "ращч"_w},   {"красч"_w, "кращщ"_w},
    {"бесч"_w, "бещч"_w},   {"сче"_w, "щче"_w},      {"сщ"_w, "щщ"_w},       {"здч"_w, "щщ"_w},
    {"сегод"_w, "севод"_w}, {"ьо"_w, "ьйо"_w},       {"шю"_w, "шу"_w},       {"ентг"_w, "енг"_w},
    {"нтщ"_w, "ньщ"_w},     {"ьдше"_w, "ьчшэ"_w},    {"егк"_w, "ехк"_w},     {"ягк"_w, "яхк"_w},
    {"ёгк"_w, "ёхк"_w},     {"егч"_w, "ехч"_w},      {"мягч"_w, "мяхч"_w},   {"ньо"_w, "ньё"_w},
};
static_assert(std::size(kSubstitutions) == 52);

// Names of the consonants, by their index among the alphabet's consonants, for spelling
// abbreviations; й and the signs add nothing.
const char* const kLetterNames[] = {
    "бэ"_w, "вэ"_w, "гэ"_w, "дэ"_w, "жэ"_w, "зэ"_w, "",     "ка"_w, "эл"_w, "эм"_w, "эн"_w, "пэ"_w,
    "эр"_w, "эс"_w, "тэ"_w, "эф"_w, "ха"_w, "цэ"_w, "чэ"_w, "ша"_w, "ща"_w, "",     "",
};

}  // namespace

RusPhonetics::RusPhonetics() : Phonetics(CoreLib::getAlphabet(CoreLib::LangRussian)) {
  const CoreLib::Alphabet& abc = alphabet();
  auto at = [this](char c) -> LetterPhoneInfo& { return _descriptors[u8(c)]; };
  auto mark = [&](const char* chars, PhoneFeature f) {
    for (const char* p = chars; *p; ++p) at(*p).set(f);
  };

  // Every byte starts from a default descriptor whose letter is the byte itself; only letters,
  // hyphens and special characters get a code, and all other bytes keep the default one.
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    LetterPhoneInfo& d = _descriptors[b];
    d = LetterPhoneInfo();
    if (abc.isVowel(c))
      d.set(Vowel);
    else if (abc.isConsonant(c))
      d.set(Consonant);
    d.letter = static_cast<std::uint8_t>(b);
    if (abc.hasClass(c, CoreLib::LetterLower | CoreLib::LetterUpper | CoreLib::LetterHyphen |
                            CoreLib::LetterSpecial))
      d.code = static_cast<std::uint8_t>(b);
  }

  // The internal symbols of the reduced and the hard stressed vowels.
  at('E').features = featureBit(Vowel) | featureBit(Stressed) | featureBit(HardE);
  // 'E' is the hard stressed е that reduceVowels puts after a hard consonant; its pair points back
  // to э.
  at('E').code = 'E';
  at('E').paired = u8(kE);
  // The reduced vowels lose whatever the alphabet gave these Latin bytes and receive only the
  // marks set below.
  for (char c : {'A', 'I', 'Y'}) {
    at(c).features = 0;
    at(c).code = u8(c);
  }
  // 'Z' and 'R' are reduced vowels whose codes are the hard and soft signs, so they print as those
  // signs; 'R' carries AfterSoft from the start.
  at('Z').features = 0;
  at('Z').code = u8(kHardSign);
  at('R').features = featureBit(AfterSoft);
  at('R').code = u8(kSoftSign);
  at(kYery).paired = u8(kI);
  mark("AIYZR", Vowel);
  mark("AIYZR", Reduced);

  // A letter may take several classes: й, for one, is voiceless, sonorant, fricative, iotated,
  // soft and of fixed hardness.
  mark("иэI"_w, FrontRow);
  mark("E", FrontedRow);
  mark("ыYZRA"_w, CentralRow);
  mark("уо"_w, BackRow);
  mark("а"_w, OpenLift);
  mark("A", ReducedOpenLift);
  mark("эEZRо"_w, MidLift);
  mark("IY", ReducedCloseLift);
  mark("иыу"_w, CloseLift);
  mark("яюёей"_w, Iotated);
  mark("пткфсшщцчхй"_w, Voiceless);
  mark("йлрмн"_w, Sonorant);
  mark("бпдтгк"_w, Plosive);
  mark("вфзсжшйхл"_w, Fricative);
  mark("пбвфм"_w, Labial);
  mark("в"_w, ExtendedSonorant);
  mark("тдсзнщч"_w, Dental);
  mark("тдсзн"_w, PlainDental);
  mark("кгх"_w, Velar);
  // The Soft mark on these vowels is what applySoftness tests to soften the consonant before them;
  // щ, ч and й are soft in themselves.
  mark("яюёеи"_w, Soft);
  mark("щчй"_w, Soft);
  mark("жшцщчй"_w, FixedHardness);

  // Iotated vowels take the code of their plain vowel (я as а, ю as у, ё as о, е as э), so the
  // iotation lives only in the features.
  const char* iotated = "яюёеи"_w;
  const char* plain = "ауоэи"_w;
  for (int i = 0; iotated[i]; ++i) at(iotated[i]).code = u8(plain[i]);

  // The two lists pair by position: б/п, д/т, г/к, в/ф, з/с, ж/ш point at each other, while щ, ц,
  // ч, х and й are their own pair, which becomePair treats as having none.
  const char* voiceless = "пткфсшщцчхй"_w;
  const char* voiced = "бдгвзжщцчхй"_w;
  for (int i = 0; voiceless[i]; ++i) {
    at(voiceless[i]).paired = u8(voiced[i]);
    if (voiced[i] != voiceless[i]) at(voiced[i]).paired = u8(voiceless[i]);
  }
  // щ is written with ш's code; its softness comes from its own Soft feature.
  at("щ"_w[0]).code = u8("ш"_w[0]);

  // 'j' is the glide that applySoftness inserts: a copy of й that is neither voiceless nor paired.
  LetterPhoneInfo& yot = at('j');
  yot = at(kShortI);
  yot.clear(Voiceless);
  yot.letter = 'j';
  yot.code = 'j';
  yot.paired = 0;

  // Names go to consonants by their position in the alphabet's consonant list; consonants past the
  // table keep a null name.
  for (int i = 0; i < abc.consonantCount(); ++i) {
    const char c = abc.consonants()[i];
    if (i < static_cast<int>(std::size(kLetterNames))) _letterNames[u8(c)] = kLetterNames[i];
  }

  for (const auto& pair : kSubstitutions) addSubstitution(pair[0], pair[1]);
  buildSubstitutionIndex();
}

int RusPhonetics::countVowels(const char* text, int length) const {
  int n = 0;
  for (int i = 0; i < length; ++i)
    if (alphabet().isVowel(text[i])) ++n;
  return n;
}

// A word can be stressed when it has an accent or reads as an abbreviation of at least two
// letters.
bool RusPhonetics::canPlaceStress(const DictLib::Form& word) const {
  return word.accent >= 0 || abbreviationLength(word) > 1;
}

// Copies the spelling without its '@' marks, at most 30 characters. It then turns the stress
// counted from the end into a vowel index from the front: "мама" stressed on its first vowel has
// stress 2 and two vowels, giving 2 - 2 = 0.
void RusPhonetics::fillOutput(const PronouncedWord& w, Word& out) const {
  char text[31];
  int n = 0;
  for (int i = 0; i < w.length && n < 30; ++i)
    if (w.text[i] != '@') text[n++] = w.text[i];
  text[n] = 0;
  out.assign(text);
  if (w.stress != -1) out.setStressOnVowel(countVowels(text, n) - w.stress);
}

// An empty word, or a spelling without stress, leaves out empty and returns false; otherwise the
// result is true only when out received an accent.
bool RusPhonetics::normalizeWord(DictLib::Form& word, Word& out, bool useDictionary) const {
  out.assign("");
  if (word.length() == 0) return false;
  PronouncedWord w = prepareWord(word, useDictionary);
  if (w.stress == -1) return false;
  fillOutput(w, out);
  return out.accent >= 0;
}

// phones and out are cleared first, so after a failure neither holds a previous word. out gets the
// whole word before the cut, while phones get only the part the kind keeps.
bool RusPhonetics::transcribe(DictLib::Form& word, PhoneString& phones, Word* out,
                              bool useDictionary) const {
  phones.clear();
  if (out) out->assign("");
  if (word.length() == 0) return false;
  PronouncedWord w = prepareWord(word, useDictionary);
  if (out) fillOutput(w, *out);
  return cutForKind(w, phones.kind()) && phonesOfSpelling(w, phones);
}

// spelling is filled even when the cut then fails.
bool RusPhonetics::spellForPhones(DictLib::Form& word, RhymeKind kind, PronouncedWord& spelling,
                                  bool useDictionary) const {
  if (word.length() == 0) return false;
  spelling = prepareWord(word, useDictionary);
  return cutForKind(spelling, kind);
}

// Only the consonant kind accepts a spelling without stress. The full-word kind keeps everything,
// and every other kind is cut to its clausula. With stress -1 the cut finds no vowel of that
// number and leaves the word whole.
bool RusPhonetics::cutForKind(PronouncedWord& w, RhymeKind kind) const {
  if (kind != RhymeKind::Consonant && w.stress == -1) return false;
  if (kind != RhymeKind::FullWord) cutToClausula(w);
  return true;
}

// Softness runs first because the reduction reads the softness of the consonant before each vowel.
// The assonant kind skips voicing, and the consonant kind skips reduction, so its stressed vowel
// is never marked Stressed.
bool RusPhonetics::phonesOfSpelling(const PronouncedWord& w, PhoneString& phones) const {
  if (!buildPhones(w, phones)) return false;
  const RhymeKind kind = phones.kind();
  applySoftness(phones);
  if (kind != RhymeKind::Assonant) applyVoicing(phones);
  if (kind != RhymeKind::Consonant) reduceVowels(phones);
  return true;
}

// The word keeps the letter before its stressed vowel and everything after it.
void RusPhonetics::cutToClausula(PronouncedWord& w) const {
  int vowelNumber = 0;
  // Vowels are counted from the end, as the stress is: "рука" with stress 1 finds а at index 3 and
  // keeps from к, giving "ка". A stressed vowel at index 0 or 1 would keep the whole word anyway,
  // so the search stops at 2.
  for (int i = w.length - 1; i >= 2; --i) {
    if (!descriptor(w.text[i]).isVowel()) continue;
    if (++vowelNumber != w.stress) continue;
    for (int k = i - 1; k >= 0; --k) {
      if (alphabet().isLetter(w.text[k])) {
        w.assign(w.text + k, w.length - k);
        return;
      }
    }
    // When no letter precedes the stressed vowel, the word stays as it is.
    return;
  }
}

bool RusPhonetics::buildPhones(const PronouncedWord& w, PhoneString& phones) const {
  phones.clear();
  // A first character with a zero code is not a phone, and the string is refused.
  if (w.isEmpty() || descriptor(w.text[0]).code == 0) return false;
  // A hyphen is read as the hard sign, here and below.
  phones.push(descriptor(w.text[0] == '-' ? kHardSign : w.text[0]));
  for (int i = 1; i < w.length; ++i) {
    const char c = w.text[i];
    // at(count) is the phone pushed last, which is the letter just before c; the marks ':',
    // apostrophe, '#' and '@' change that phone instead of making one.
    Phone& last = phones.at(phones.count());
    if (c == ':') {
      last.set(Long);
      continue;
    }
    if (c == '\'' && last.isConsonant()) {
      last.set(Soft);
      continue;
    }
    if (c == '#' && last.isVowel()) {
      last.set(UnreducedMark);
      continue;
    }
    if (c == '@' && last.isVowel()) {
      last.set(UnstressedMark);
      continue;
    }
    const LetterPhoneInfo& d = descriptor(c == '-' ? kHardSign : c);
    // A consonant equal to the phone before it merges into one long phone, so "сс" gives a single
    // long с; a hyphen never merges.
    if (c != '-' && d.isConsonant() && d == last)
      last.set(Long);
    else
      phones.push(d);
  }
  // The reversal puts the last phone at position 1, matching the stress counted from the end.
  phones.reverse();
  phones.setStress(w.stress);
  return true;
}

void RusPhonetics::applySoftness(PhoneString& s) const {
  // Left unset: zeroing 64 phones for every word cost more than the pass itself, and
  // only the first n are ever read.
  union Buffer {
    Buffer() {}
    Phone phones[PhoneString::kCapacity];
  } buffer;
  Phone* const result = buffer.phones;
  int n = 0;
  auto put = [&](const Phone& p) {
    if (n < PhoneString::kCapacity) result[n++] = p;
  };
  const int count = s.count();
  // result is built in walk order, so result[n-1] is the phone that follows r in the word, while
  // before is the one that precedes it.
  for (int i = 1; i <= count; ++i) {
    Phone r = s.at(i);
    const Phone* before = i < count ? &s.at(i + 1) : nullptr;
    if (r.isVowel()) {
      put(r);
      if (!r.has(Soft)) continue;
      // An iotated vowel at the word's start gets j before it, so я gives j followed by а; nothing
      // precedes it, so the walk ends.
      if (!before) {
        if (r.has(Iotated)) put(descriptor('j'));
        break;
      }
      // After a soft sign, or for an iotated vowel after a vowel, space or hard sign, j is
      // inserted before the vowel; и, the only soft vowel that is not iotated, becomes ы after a
      // space.
      if (before->letter == u8(kSoftSign) ||
          (r.has(Iotated) &&
           (before->isVowel() || before->letter == ' ' || before->letter == u8(kHardSign)))) {
        put(descriptor('j'));
      } else if (!r.has(Iotated) && before->letter == ' ') {
        result[n - 1] = descriptor(kYery);
      }
      continue;
    }
    // Spaces and hard signs leave no phone; the vowel after them has already taken their effect.
    if (r.letter == ' ' || r.letter == u8(kHardSign)) continue;
    // A soft sign takes the phone before it and softens it unless its hardness is fixed; ++i keeps
    // that phone from being visited twice, and a soft sign at the start ends the walk.
    if (r.letter == u8(kSoftSign)) {
      if (!before) break;
      Phone b = *before;
      ++i;
      if (b.isConsonant() && !b.has(FixedHardness)) b.set(Soft);
      put(b);
      continue;
    }
    if (n > 0) {
      Phone& after = result[n - 1];
      // й before a vowel becomes the glide j.
      if (r.letter == u8(kShortI) && after.isVowel()) {
        r = descriptor('j');
      } else if (r.isConsonant() && r.has(Soft) && r.has(FixedHardness)) {
        // щ and ч are soft by themselves.
      } else if (after.has(Soft)) {
        // Before a soft vowel, a consonant without fixed hardness turns soft.
        if (after.isVowel()) {
          if (!r.has(FixedHardness))
            r.set(Soft);
          else if (after.letter == u8(kI))
            after = descriptor(kYery);  // жи, ши, ци are read with ы
        } else if (after.isConsonant()) {
          // Softness spreads to a consonant only within a place: labial before labial, a plain
          // dental before any dental, velar before velar. So с before a soft т turns soft, while м
          // before it stays hard.
          if ((r.has(Labial) && after.has(Labial)) || (r.has(PlainDental) && after.has(Dental)) ||
              (r.has(Velar) && after.has(Velar)))
            r.set(Soft);
        }
      }
    }
    put(r);
  }
  // The new count is set and the first n phones are copied back from position 1; put has already
  // dropped any phones past the capacity.
  s.setCount(n);
  std::copy(result, result + n, &s.at(1));
}

// Swaps the phone to its partner's code and letter and keeps the old code in paired, so a second
// call swaps it back: д (pair т) becomes т with pair д. Voiceless is left for the caller to set.
void RusPhonetics::becomePair(Phone& phone) const {
  if (phone.paired == 0 || phone.paired == phone.code) return;
  const std::uint8_t old = phone.code;
  const LetterPhoneInfo& d = descriptor(static_cast<char>(phone.paired));
  phone.code = d.code;
  phone.letter = d.letter;
  phone.paired = old;
}

void RusPhonetics::applyVoicing(PhoneString& s) const {
  const int count = s.count();
  // With fewer than two phones nothing changes, not even final devoicing.
  if (count < 2) return;
  auto isVoicelessNoise = [](const Phone& p) {
    return p.isConsonant() && p.has(Voiceless) && !p.has(Sonorant);
  };
  for (int i = 1; i <= count; ++i) {
    Phone& r = s.at(i);
    if (!r.isConsonant()) continue;
    // Length is dropped on the word's last phone and on р.
    if (r.has(Long) && (i == 1 || r.letter == u8(kR))) r.clear(Long);
    if (!r.has(Sonorant)) {
      // A voiced noisy consonant at the word's end is devoiced, so "ко'д" ends in т and rhymes
      // with "ко'т" at no cost.
      if (i == 1) {
        if (!r.has(Voiceless)) {
          becomePair(r);
          r.set(Voiceless);
        }
        continue;
      }
      // Otherwise a noisy consonant takes the voicing of the noisy consonant that follows it. That
      // neighbour is already settled, so a cluster assimilates leftward from its last member. A
      // sonorant or vowel that follows changes nothing.
      const Phone* after = &s.at(i - 1);
      // в passes on the voicing of what follows it.
      if (after->letter == u8(kV) && i - 2 >= 1) after = &s.at(i - 2);
      if (after->isConsonant() && !after->has(Sonorant) &&
          after->has(Voiceless) != r.has(Voiceless)) {
        becomePair(r);
        if (after->has(Voiceless))
          r.set(Voiceless);
        else
          r.clear(Voiceless);
      }
    } else if (!r.has(Iotated)) {
      // A non-iotated sonorant between two voiceless noisy consonants, or last in the word after
      // one, is marked voiceless; self keeps the sonorant's index because i also steps past the
      // phone before it.
      if (i == count) continue;
      const Phone& before = s.at(i + 1);
      const int self = i++;
      if (!isVoicelessNoise(before)) continue;
      if (self == 1 || isVoicelessNoise(s.at(self - 1))) r.set(Voiceless);
    }
  }
}

void RusPhonetics::reduceVowels(PhoneString& s) const {
  const int stress = s.stress();
  // A stress of 0 or less leaves every vowel as written.
  if (stress <= 0) return;
  const int count = s.count();
  int vowelNumber = 0;
  // Vowels are counted from the end like the stress. before is the preceding phone in the word and
  // after the following one, and a vowel is at the start when nothing or a vowel precedes it.
  for (int i = 1; i <= count; ++i) {
    Phone& v = s.at(i);
    if (!v.isVowel()) continue;
    ++vowelNumber;
    const Phone* before = i < count ? &s.at(i + 1) : nullptr;
    const Phone* after = i > 1 ? &s.at(i - 1) : nullptr;
    const bool atStart = !before || before->isVowel();
    const bool afterConsonant = before && before->isConsonant();
    const bool afterSoft = afterConsonant && before->has(Soft);
    // code is the plain vowel, so я and ё count as а and о here, and е counts as э.
    const std::uint8_t code = v.code;
    const bool openOrMid = code == u8(kA) || code == u8(kO);

    // The stressed vowel keeps its quality. At the start, ы is read as и. After a soft consonant,
    // any vowel but и gains AfterSoft. After a hard consonant, е becomes the hard 'E' and и
    // becomes ы.
    if (vowelNumber == stress) {
      if (atStart) {
        if (code == u8(kYery)) v = descriptor(kI);
      } else if (afterSoft) {
        if (code != u8(kI)) v.set(AfterSoft);
      } else if (afterConsonant) {
        if (code == u8(kE))
          v = descriptor('E');
        else if (code == u8(kI))
          v = descriptor(kYery);
      }
      v.set(Stressed);
    } else if (!v.has(UnreducedMark)) {
      if (atStart) {
        if (code != u8(kU)) v = descriptor(openOrMid ? 'A' : 'I');
      } else if (afterSoft) {
        // After a soft consonant, a final а or о becomes 'R', у stays with AfterSoft, and any
        // other vowel becomes 'I'.
        if (openOrMid && i == 1) {
          v = descriptor('R');
          v.set(AfterSoft);
        } else if (code == u8(kU)) {
          v.set(AfterSoft);
        } else {
          v = descriptor('I');
        }
      } else if (afterConsonant) {
        // vowelNumber stress + 1 is the vowel just before the stressed one, since both count from
        // the end. It, the final vowel and any '@' vowel reduce to 'A' or 'Y', the rest to 'Z' or
        // 'Y': the final а of "мама" becomes 'A'.
        if (vowelNumber == stress + 1 || i == 1 || v.has(UnstressedMark)) {
          if (code != u8(kU)) v = descriptor(openOrMid ? 'A' : 'Y');
        } else if (code != u8(kU)) {
          v = descriptor(code == u8(kI) || code == u8(kYery) ? 'Y' : 'Z');
        }
      }
    }
    // A vowel before a soft consonant is marked BeforeSoft; an unstressed у between soft
    // consonants also moves to the front row and close lift.
    if (after && after->isConsonant() && after->has(Soft)) {
      v.set(BeforeSoft);
      if (v.has(AfterSoft) && !v.has(Stressed) && v.code == u8(kU)) {
        v.set(FrontedRow);
        v.set(CloseLift);
      }
    }
  }
}

// Walks from count down to 1, restoring reading order; phones with code 0 print nothing.
CoreLib::StrEx RusPhonetics::phonesToHtml(const PhoneString& s) const {
  if (s.isEmpty()) return CoreLib::StrEx();
  CoreLib::StrEx html("<span class='phones'><s>[</s>");
  for (int i = s.count(); i >= 1; --i) {
    const Phone& p = s.at(i);
    if (p.code == 0) continue;
    CoreLib::StrEx part;
    // The internal reduced symbols print as a letter with a shade above, and 'E' as э with '>'
    // below. 'Z' and 'R' fall to the default and print as the hard and soft signs through their
    // codes.
    switch (p.code) {
      case 'I':
        part = "и<sup>э</sup>"_w;
        break;
      case 'A':
        part = "а<sup>ъ</sup>"_w;
        break;
      case 'Y':
        part = "ы<sup>ъ</sup>"_w;
        break;
      case 'E':
        part = "э<sub class='sub'>&gt;</sub>"_w;
        break;
      default:
        part = static_cast<char>(p.code);
        break;
    }
    // Consonant marks: '^' for a voiceless sonorant, '!' for a voiced noisy consonant whose pair
    // is its own code, and an apostrophe for softness the letter does not carry by itself, so щ, ч
    // and й get none.
    if (p.isConsonant()) {
      if (p.has(Sonorant) && p.has(Voiceless)) part += "<sub class='sub'>^</sub>";
      if (!p.has(Sonorant) && p.paired == p.code && !p.has(Voiceless))
        part += "<sub class='sub'>!</sub>";
      if (p.has(Soft) && !descriptor(static_cast<char>(p.code)).has(Soft)) part += "<b>&rsquo;</b>";
    }
    if (p.has(Long)) part += ":";
    // Stress underlines the phone together with its marks.
    if (p.has(Stressed)) part = "<u>" + part + "</u>";
    html += part;
  }
  html += "<s>]</s></span>";
  return html;
}

}  // namespace PhoneticsLib
