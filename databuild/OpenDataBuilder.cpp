#include "databuild/OpenDataBuilder.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "databuild/AzDictionary.h"
#include "databuild/AzTagMap.h"
#include "databuild/Cp1251Letters.h"
#include "databuild/FrequencyProxy.h"
#include "databuild/StressedList.h"
#include "dictlib/grammar/DGramTab.h"
#include "morphology/MorphSourceBuilder.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"
#include "rhymelib/Rhyme.h"
#include "rhymelib/RhymeDictBuilder.h"

using namespace CoreLib::literals;

namespace DataTools {

namespace {

bool isRussianWord(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return isLowerRussian(c) || c == '-'; });
}

// Labels that make a lexeme without any known form the rarest kind.
bool isMarginal(std::string_view tag) {
  for (const char* label :
       {"Name", "Surn", "Patr", "Geox", "Orgn", "Abbr", "Infr", "Slng", "Arch", "Erro", "Dist"})
    if (tag.find(label) != std::string_view::npos) return true;
  return false;
}

// A proper name's label: a name's stress is its bearer's, not a word's.
bool isProperName(std::string_view tag) {
  for (const char* label : {"Name", "Surn", "Patr", "Geox", "Orgn"})
    if (tag.find(label) != std::string_view::npos) return true;
  return false;
}

// A mass noun's stem that ends in a Russian suffix of nouns stressed on their ending, so
// that az's paradigm rightly stresses it: "-ота́" after a consonant (длиннота́, скукота́),
// "-изна́" (голизна́), "-цо́", "-ца́" (мясцо́, грязца́), the collective "-ва́" after "т", "д",
// "с", "н" (мордва́, пацанва́, детва́); a compound ("плакун-трава́") follows its last word.
bool hasEndStressingSuffix(const std::string& stem) {
  const std::size_t n = stem.size();
  if (stem.find('-') != std::string::npos) return true;
  if (n >= 3 && stem.ends_with("от"_w) && isLowerConsonant(stem[n - 3])) return true;
  if (stem.ends_with("изн"_w) || stem.ends_with("ц"_w)) return true;
  if (n >= 2 && stem.ends_with("в"_w))
    for (const char* before : {"т"_w, "д"_w, "с"_w, "н"_w})
      if (stem[n - 2] == before[0]) return true;
  return false;
}

// Why a stressed form of a word no source but az attests stays out of the rhymes.
enum RhymeExclusion : std::uint8_t {
  kInRhymes,
  kGuessedEnding,  // a loanword's stressed ending that az's paradigms alone gave
  kNameSpelling,   // a person's noun spelled as a given name az lists: the name in lower case
};

// "NOUN,inan,masc sing,nomn": the grammemes of the form follow the space.
bool isNominativeSingular(std::string_view tag) {
  const std::size_t space = tag.find(' ');
  if (space == std::string_view::npos) return false;
  const std::string_view form = tag.substr(space + 1);
  return form.find("sing") != std::string_view::npos && form.find("nomn") != std::string_view::npos;
}

// The part-of-speech class of adjectives, as the stress lexicon tags its records.
constexpr int kAdjectiveClass = 2;

bool isAbbreviation(std::string_view tag) { return tag.find("Abbr") != std::string_view::npos; }

// A verb's form the source marks informal ("хошь" beside "хочешь"): the mark stands among
// the form's own grammemes, after the lexeme's.
bool isMarkedVariant(std::string_view tag) {
  const std::size_t blank = tag.find(' ');
  if (blank == std::string_view::npos) return false;
  const std::string_view form = tag.substr(blank + 1);
  // An informal noun or adjective form is often a poet's too ("года́", "мертва́"); an
  // informal verb form is a spoken one ("хошь").
  return tag.compare(0, 4, "VERB") == 0 && form.find("Infr") != std::string_view::npos;
}

// A form the source marks as an error or a distortion ("хочем", "хочите", "етот",
// "бессоница"): no form of the word at all.
bool isErroneous(std::string_view tag) {
  return tag.find("Erro") != std::string_view::npos || tag.find("Dist") != std::string_view::npos;
}

std::string utf8(const std::string& cp1251) { return Platform::cp1251ToUtf8(cp1251); }

// A lexeme vouches for a spelling's frequency rank when it is a common word (no name, no
// marginal word) and the spelling is its dictionary form or the stress lexicon knows one
// of its forms: "из" ranks the preposition, not the name "Иза" whose genitive plural it
// is; "ам" the interjection, not the rare noun "ама".
bool vouchesFor(std::string_view lexemeTag, bool formKnown, const std::string& headword,
                const std::string& spelling) {
  return !isMarginal(lexemeTag) && (formKnown || spelling == headword);
}

// A noun read letter by letter, which az does not mark as an abbreviation: its dictionary
// form has no vowel ("бтр", "мвд") or is one consonant and a hyphen before the rest
// ("г-жа", "м-р"). Its declined forms ("бтра́", "г-же́") are spelled, not said.
bool isLetterAbbreviation(std::string_view tag, const std::string& headword) {
  if (tag.compare(0, 4, "NOUN") != 0 || headword.empty()) return false;
  if (headword.size() >= 2 && headword[1] == '-' && isLowerConsonant(headword[0])) return true;
  return std::none_of(headword.begin(), headword.end(), isLowerVowel);
}

// A form of a verb's table (a personal form, the infinitive, a participle or gerund).
bool isVerbTableForm(std::string_view tag) {
  for (const char* pos : {"VERB", "INFN", "GRND", "PRTF", "PRTS"})
    if (tag.compare(0, 4, pos) == 0) return true;
  return false;
}

// The tag without its informal mark, or empty when it has none.
std::string withoutInformalMark(std::string_view tag) {
  const std::size_t at = tag.find(",Infr");
  if (at == std::string_view::npos) return {};
  std::string plain(tag);
  plain.erase(at, 5);
  return plain;
}

// Whether `longer` is `shorter` with one letter added anywhere.
bool isOneLetterLonger(const std::string& longer, const std::string& shorter) {
  if (longer.size() != shorter.size() + 1) return false;
  std::size_t i = 0;
  while (i < shorter.size() && longer[i] == shorter[i]) ++i;
  return longer.compare(i + 1, std::string::npos, shorter, i, std::string::npos) == 0;
}

// An adjective whose dictionary form ends in "-ческой" is a lemma made of another
// adjective's oblique form: no Russian adjective in "-ческий" stresses its ending, yet
// the "-ой" declension would.
bool isObliqueLemma(std::string_view tag, const std::string& headword) {
  const std::string_view ending = "ческой"_w;
  return tag.compare(0, 4, "ADJF") == 0 && headword.size() > ending.size() &&
         headword.ends_with(ending);
}

// Adjectives whose short forms az lists but Russian does not have ("рабо́ч" rhyming with
// "ночь", "стоя́ч" and "ходя́ч" with "мяч", "входя́щ" and "говоря́щ" with "хрящ"):
// - an adjective made of a present active participle ("-ущий", "-ющий", "-ащий",
//   "-ящий") that OpenCorpora does not mark qualitative is a relative one, and relative
//   adjectives have no short forms ("соответствующий", "говорящий"); the qualitative
//   ones keep theirs ("блестя́щ", "рабо́тящ");
// - the relative adjectives in "-чий" made of verbs ("рабо́чий", "стоя́чий", "ходя́чий"):
//   OpenCorpora marks some of them qualitative and nothing tells them from "горя́ч",
//   "зряч" or "охо́ч", so they are named, with the compounds ending in them
//   ("нерабо́чий", "прямостоя́чий"). A short form the stress lexicon knows stays.
bool hasNoShortForms(std::string_view tag, const std::string& headword) {
  if (tag.compare(0, 4, "ADJF") != 0) return false;
  if (tag.find("Qual") == std::string_view::npos)
    for (const char* ending : {"ущий"_w, "ющий"_w, "ащий"_w, "ящий"_w})
      if (headword.ends_with(ending)) return true;
  for (const char* word :
       {"рабочий"_w, "стоячий"_w, "сидячий"_w, "лежачий"_w, "ходячий"_w, "бродячий"_w, "висячий"_w})
    if (headword.ends_with(word)) return true;
  return false;
}

// An adjective in "-овый", "-евый", "-ёвый" or "-иный" made of a noun ("дубо́вый" of
// "дуб", "ковро́вый" of "ковёр", "кле́новый" of "клён", "лоси́ный" of "лось") is a relative
// one, which has no short forms; OpenCorpora marks many of them qualitative and gives them
// some ("бордо́в", "ело́в" and "почто́в" rhymed with "готов", "лоси́н" with "пингвин").
// `nouns` holds the nouns' dictionary forms with "ё" spelled "е".
bool isMadeOfNoun(std::string_view tag, const std::string& headword,
                  const std::unordered_set<std::string>& nouns) {
  if (tag.compare(0, 4, "ADJF") != 0) return false;
  std::string base;
  for (const char* suffix : {"овый"_w, "евый"_w, "ёвый"_w, "иный"_w})
    if (headword.size() > std::string_view(suffix).size() + 1 && headword.ends_with(suffix))
      base = withoutYo(std::string_view(headword).substr(0, headword.size() - 4));
  if (base.empty()) return false;
  auto noun = [&](const std::string& stem) {
    // The noun as it stands or with its ending ("дуб", "база", "ель", "акация", "утка").
    for (const char* ending : {"", "а"_w, "я"_w, "о"_w, "е"_w, "ь"_w, "й"_w, "ка"_w})
      if (nouns.count(stem + ending)) return true;
    return false;
  };
  if (noun(base)) return true;
  const std::size_t n = base.size();
  const char last = base.back();
  // A vowel the noun drops in its oblique forms ("ковёр", "огурец", "лев", "соловей").
  if (n >= 2 && isLowerConsonant(last) && isLowerConsonant(base[n - 2]))
    for (const char* vowel : {"о"_w, "е"_w})
      if (nouns.count(base.substr(0, n - 1) + vowel + last)) return true;
  if (n >= 2 && base[n - 2] == "ь"_w[0] && nouns.count(base.substr(0, n - 2) + "е"_w + last))
    return true;
  if (last == "ь"_w[0] && nouns.count(base.substr(0, n - 1) + "ей"_w)) return true;
  // The root's last consonant alternating ("бык", "петух", "круг").
  const std::pair<const char*, const char*> alternations[] = {
      {"ч"_w, "к"_w}, {"ш"_w, "х"_w}, {"ж"_w, "г"_w}};
  for (const auto& [became, was] : alternations)
    if (last == became[0] && noun(base.substr(0, n - 1) + was)) return true;
  return false;
}

// An adjective in "-ный" made of a noun as it stands or with its ending ("капу́стный" of
// "капуста", "пакга́узный" of "пакгауз", "барка́сный" of "баркас") is a relative one,
// whose short forms ("капу́стно", "барка́сна") are no words, where no adverb is spelled as
// its short neuter: the qualitative ones made so have one ("шу́мно", "ла́дно", "ми́рно").
// A noun in "-ь" is left out: it makes qualitative adjectives ("грусть", "страсть").
bool isRelativeInNyj(std::string_view tag, const std::string& headword,
                     const std::unordered_set<std::string>& nouns,
                     const std::unordered_set<std::string>& adverbs) {
  const std::string_view suffix = "ный"_w;
  if (tag.compare(0, 4, "ADJF") != 0 || headword.size() < suffix.size() + 3 ||
      !headword.ends_with(suffix))
    return false;
  const std::string base = withoutYo(std::string_view(headword).substr(0, headword.size() - 3));
  if (adverbs.count(base + "но"_w)) return false;
  for (const char* ending : {"", "а"_w, "я"_w, "о"_w})
    if (nouns.count(base + ending)) return true;
  return false;
}

// az joins an ordinal numeral to its cardinal's lexeme ("пятый" among the forms of "пять",
// "первый" among those of "один", "тысячный" among those of the noun "тысяча") and a
// relative adjective to a noun's ("триллионный" to "триллион"): an adjective's forms in a
// lexeme whose dictionary form is no adjective, an ordinal's in one whose dictionary form
// is no ordinal. They are a word of their own, and so are the superlatives az keeps with
// them ("первейший") where the dictionary form has no degrees (it is not qualitative).
// Per form, whether it is such a word's; none where the lexeme holds no such word. The
// abbreviations among them ("1-й") stay with the other abbreviations.
std::vector<bool> joinedWordForms(const AzDictionary& az, const AzLexeme& lexeme) {
  const std::size_t n = az.formCount(lexeme);
  std::vector<bool> joined(n, false);
  if (n == 0) return joined;
  auto lexemeTag = [&](std::size_t f) {
    const std::string& tag = az.formTag(lexeme, f);
    return std::string_view(tag).substr(0, tag.find(' '));
  };
  auto adjectival = [](std::string_view tag) {
    return tag.starts_with("ADJF") || tag.starts_with("ADJS") || tag.starts_with("COMP");
  };
  auto has = [](std::string_view tag, std::string_view grammeme) {
    return tag.find(grammeme) != std::string_view::npos;
  };
  const std::string_view head = lexemeTag(0);
  const bool headAdjective = adjectival(head), headOrdinal = has(head, "Anum");
  bool any = false;
  for (std::size_t f = 1; f < n; ++f) {
    const std::string_view tag = lexemeTag(f);
    joined[f] = !isAbbreviation(tag) && adjectival(tag) &&
                (!headAdjective || (has(tag, "Anum") && !headOrdinal));
    any = any || joined[f];
  }
  if (any && !has(head, "Qual"))
    for (std::size_t f = 1; f < n; ++f)
      joined[f] = joined[f] || (has(lexemeTag(f), "Supr") && !isAbbreviation(lexemeTag(f)));
  return joined;
}

// The form that heads a lexeme's own forms (group false: its dictionary form) or the forms
// of the word joined to it (group true: the nominative masculine singular, not a
// superlative); the form count where the group is empty.
std::size_t headOfGroup(const AzDictionary& az, const AzLexeme& lexeme,
                        const std::vector<bool>& joined, bool group) {
  std::size_t first = joined.size();
  for (std::size_t f = 0; f < joined.size(); ++f) {
    if (joined[f] != group) continue;
    if (!group) return f;
    const std::string& tag = az.formTag(lexeme, f);
    if (tag.find("Supr") != std::string::npos) continue;
    if (first == joined.size()) first = f;
    if (tag.find("masc,sing,nomn") != std::string::npos) return f;
  }
  if (first < joined.size()) return first;
  for (std::size_t f = 0; f < joined.size(); ++f)
    if (joined[f] == group) return f;
  return joined.size();
}

}  // namespace

bool parseNonWordReadings(std::string_view text, StressedSpellings& readings, std::string& error) {
  return forEachStressedLine(text, [&](std::size_t number, const std::string& word, int stress) {
    if (stress < 0 || !isRussianWord(word) || word.front() == '-') {
      error = "line " + std::to_string(number) +
              ": not one lower-case Russian word with one stress (\"ко'лос\")";
      return false;
    }
    readings.insert({word, stress});
    return true;
  });
}

bool parseStressCorrections(std::string_view text, StressCorrections& corrections,
                            std::string& error) {
  // One stressed word, its mark an apostrophe after a lower-case vowel: false otherwise.
  auto stressed = [](std::string word, std::string& bare, int& stress) {
    const std::size_t mark = word.find('\'');
    if (mark == std::string::npos || mark == 0 || !isLowerVowel(word[mark - 1]) ||
        word.find('\'', mark + 1) != std::string::npos)
      return false;
    word.erase(mark, 1);
    bare = word;
    stress = int(mark) - 1;
    return isRussianWord(bare) && bare.front() != '-';
  };
  for (std::size_t number = 1; !text.empty(); ++number) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string> fields;
    std::string field;
    for (char c : Platform::utf8ToCp1251(line, '\0') + " ") {
      if (c != ' ' && c != '\t' && c != '\r') {
        field += c;
      } else if (!field.empty()) {
        fields.push_back(field);
        field.clear();
      }
    }
    StressCorrection c;
    std::size_t next = 2;
    bool good =
        fields.size() >= 2 && isRussianWord(fields[0]) && fields[0].find('\'') == std::string::npos;
    if (good && fields[1].front() == '-') {
      c.drop = true;
      c.text = fields[1].substr(1);
      good = !c.text.empty() && isRussianWord(c.text) && c.text.front() != '-';
    } else if (good) {
      good = stressed(fields[1], c.text, c.stress);
      std::string second;
      if (good && next < fields.size() && fields[next].find('\'') != std::string::npos) {
        good =
            stressed(fields[next++], second, c.second) && second == c.text && c.second != c.stress;
      }
    }
    if (good && next < fields.size()) {
      std::string_view list = fields[next++];
      good = list.back() != ',';
      while (good && !list.empty()) {
        const std::string grammeme(list.substr(0, list.find(',')));
        list.remove_prefix(std::min(list.size(), grammeme.size() + 1));
        good = !grammeme.empty() && std::all_of(grammeme.begin(), grammeme.end(), [](char g) {
          return (g >= 'A' && g <= 'Z') || (g >= 'a' && g <= 'z') || (g >= '0' && g <= '9') ||
                 g == '-';
        });
        c.grammemes.push_back(grammeme);
      }
    }
    if (!good || next < fields.size()) {
      error = "line " + std::to_string(number) +
              ": not \"LEMMA FORM' [SECOND'] [GRAMMEMES]\" nor \"LEMMA -FORM [GRAMMEMES]\"";
      return false;
    }
    corrections[withoutYo(fields[0])].push_back(std::move(c));
  }
  return true;
}

OpenDataBuilder::OpenDataBuilder(const AzDictionary& az, const StressLexicon& lexicon,
                                 const FrequencyProxy& frequency, StressSettings settings)
    : _az(az), _lexicon(lexicon), _frequency(frequency), _settings(settings) {}

void OpenDataBuilder::_violation(const std::string& what) {
  // The first few tell what went wrong; the count tells how much.
  if (_counts.violations.size() < 20) _counts.violations.push_back(what);
}

// The forms of one lexeme that go out as one lemma, with what is known of them.
struct OpenDataBuilder::LexemePart {
  std::size_t lexeme = 0;
  DictLib::MorphSourceLemma lemma;
  std::vector<std::size_t> poForms;  // indexes of the "по" comparatives in lemma.forms
  std::vector<std::size_t> azForm;   // az's form number of each lemma form
  bool formKnown = false;            // some form is in the stress lexicon
  std::vector<std::string> spellings;
  // Why a form of an unattested word stays out of the rhymes (RhymeExclusion), per form.
  std::vector<std::uint8_t> outOfRhymes;
};

// What one run knows of az's tags and words.
struct OpenDataBuilder::Tables {
  std::vector<DictLib::DGramInfo> infoOfTag;
  std::vector<int> classOfTag;  // -1 for a tag the grammatical table cannot hold
  // The common nouns' dictionary forms, which tell the relative adjectives made of them
  // (a name or a marginal word says nothing: "лило́вый" is not made of "Ли́ла"), and the
  // adverbs', which vouch for a short neuter spelled alike; "ё" spelled "е".
  std::unordered_set<std::string> nouns, adverbs;
  // The ranked spellings some vouched-for lexeme owns (see vouchesFor): a rank goes to the
  // lexemes the spelling is known for, not to a rare word or name spelled alike.
  std::unordered_set<std::string> vouchedRanks;
  // The spellings the stress lexicon or the ranked list knows, each with the dictionary
  // form of the common words that have it, or "" where words of several dictionary forms
  // do; the dictionary forms of given names; "ё" spelled "е".
  std::unordered_map<std::string, std::string> headwordOfKnownSpelling;
  std::unordered_set<std::string> nameHeadwords;
};

void OpenDataBuilder::_readTables(Tables& t) const {
  auto table = DictLib::DGramTab::create(0);
  const AzTagMap map(*table);
  const auto& tags = _az.tags();
  t.infoOfTag.assign(tags.size(), DictLib::DGramInfo());
  t.classOfTag.assign(tags.size(), -1);
  for (std::size_t i = 0; i < tags.size(); ++i)
    if (map.map(tags[i], t.infoOfTag[i]))
      t.classOfTag[i] = AzTagMap::partOfSpeechClass(t.infoOfTag[i]);
  for (const AzLexeme& lexeme : _az.lexemes()) {
    const std::string& tag = tags[_az.paradigms()[lexeme.paradigm].tag[0]];
    if (tag.compare(0, 4, "NOUN") == 0 && !isMarginal(tag.substr(0, tag.find(' '))))
      t.nouns.insert(withoutYo(_az.formText(lexeme, 0)));
  }
  for (const AzLexeme& lexeme : _az.lexemes())
    if (tags[_az.paradigms()[lexeme.paradigm].tag[0]].compare(0, 4, "ADVB") == 0 ||
        tags[_az.paradigms()[lexeme.paradigm].tag[0]].compare(0, 4, "PRED") == 0)
      t.adverbs.insert(withoutYo(_az.formText(lexeme, 0)));
  for (const AzLexeme& lexeme : _az.lexemes()) {
    // A word az joined to the lexeme of another (see joinedWordForms) knows and vouches
    // for its own spellings.
    const std::vector<bool> joined = joinedWordForms(_az, lexeme);
    for (const bool group : {false, true}) {
      const std::size_t head = headOfGroup(_az, lexeme, joined, group);
      if (head >= joined.size()) continue;
      const std::string& tag = _az.formTag(lexeme, head);
      const std::string_view lexemeTag = std::string_view(tag).substr(0, tag.find(' '));
      if (isMarginal(lexemeTag)) {
        if (lexemeTag.find("Name") != std::string_view::npos)
          t.nameHeadwords.insert(withoutYo(_az.formText(lexeme, head)));
        continue;
      }
      const std::string headword = _az.formText(lexeme, head);
      bool known = false;
      std::vector<std::string> ranked;
      const std::string plainHeadword = withoutYo(headword);
      for (std::size_t f = 0; f < _az.formCount(lexeme); ++f) {
        if (joined[f] != group) continue;
        std::string text = _az.formText(lexeme, f);
        if (_lexicon.find(text) || _frequency.bestRank({text}) > 0) {
          const auto [it, added] =
              t.headwordOfKnownSpelling.emplace(withoutYo(text), plainHeadword);
          if (!added && it->second != plainHeadword) it->second.clear();
        }
        known = known || _lexicon.find(text);
        if (_frequency.bestRank({text}) > 0) ranked.push_back(std::move(text));
      }
      for (std::string& text : ranked)
        if (vouchesFor(lexemeTag, known, headword, text)) t.vouchedRanks.insert(std::move(text));
    }
  }
}

void OpenDataBuilder::_splitForms(std::size_t l, const Tables& t, const std::vector<int>& stress,
                                  LexemePart (&parts)[3]) {
  const std::string po = "по"_w, nai = "наи"_w;
  const auto& tags = _az.tags();
  const AzLexeme& lexeme = _az.lexemes()[l];
  const AzParadigm& paradigm = _az.paradigms()[lexeme.paradigm];
  // az joins an abbreviation to the lexeme it stands for ("д" in every cell of "дом",
  // "г-на" among the forms of "господин"): those forms become a lemma of their own,
  // so that the paradigm of the word holds only the word.
  const bool abbreviationLexeme = isAbbreviation(tags[paradigm.tag[0]]);
  // So do the forms of an ordinal numeral or an adjective joined to another word's lexeme.
  const std::vector<bool> joined = joinedWordForms(_az, lexeme);
  // Short forms az gives an adjective that has none are not its forms. Those of one
  // made of a noun stay where the lexicon tags a short form as an adjective
  // ("здоро́в", "суро́вы", "гото́ва": their nouns "здор", "сура", "гот" are chance);
  // those of the others where the lexicon knows that spelling ("прису́щ").
  const std::string& firstTag = tags[paradigm.tag[0]];
  const std::string firstText = _az.formText(lexeme, 0);
  const bool noShortForms = hasNoShortForms(firstTag, firstText);
  bool madeOfNoun = isMadeOfNoun(firstTag, firstText, t.nouns);
  for (std::size_t f = 0; madeOfNoun && f < _az.formCount(lexeme); ++f)
    madeOfNoun = tags[paradigm.tag[f]].compare(0, 4, "ADJS") != 0 ||
                 !_lexicon.hasClass(_az.formText(lexeme, f), kAdjectiveClass);
  // One in "-ный" keeps them where the lexicon knows a short form at all ("видна́").
  bool relativeInNyj = isRelativeInNyj(firstTag, firstText, t.nouns, t.adverbs);
  for (std::size_t f = 0; relativeInNyj && f < _az.formCount(lexeme); ++f)
    relativeInNyj =
        tags[paradigm.tag[f]].compare(0, 4, "ADJS") != 0 || !_lexicon.find(_az.formText(lexeme, f));
  madeOfNoun = madeOfNoun || relativeInNyj;
  // A superlative spelled "наи" and a form of the positive degree is no word: az keeps
  // "наихороший" beside "лу́чший" in a lexeme whose stem is empty, where the prefix is part
  // of the ending ("наилу́чший" stays).
  std::unordered_set<std::string> positive;
  for (std::size_t f = 0; f < _az.formCount(lexeme); ++f)
    if (tags[paradigm.tag[f]].compare(0, 4, "ADJF") == 0 &&
        tags[paradigm.tag[f]].find("Supr") == std::string::npos)
      positive.insert(_az.formText(lexeme, f));
  for (std::size_t f = 0; f < _az.formCount(lexeme); ++f) {
    ++_counts.forms;
    const std::string text = _az.formText(lexeme, f);
    const std::string& prefix = _az.formPrefix(lexeme, f);
    const int tag = paradigm.tag[f];
    if (t.classOfTag[std::size_t(tag)] < 0) {
      ++_counts.unmappedTag;
      continue;
    }
    if (prefix == nai || (text.starts_with(nai) && positive.count(text.substr(nai.size())) > 0 &&
                          tags[std::size_t(tag)].find("Supr") != std::string::npos)) {
      ++_counts.superlativeNai;
      continue;
    }
    if (text.size() > std::size_t(DictLib::MorphSourceBuilder::kMaxFormLength)) {
      ++_counts.tooLong;
      continue;
    }
    if (!isRussianWord(text)) {
      ++_counts.notCyrillic;
      continue;
    }
    // A spelling the stress lexicon knows is in use, however marked ("издалека́", "ху́же"),
    // but for a verb's: the lexicon has some spoken ones too ("хо́чете", "хочу́т").
    if (isErroneous(tags[std::size_t(tag)]) &&
        (!_lexicon.find(text) || tags[std::size_t(tag)].compare(0, 4, "VERB") == 0)) {
      ++_counts.erroneous;
      continue;
    }
    // A verb's spoken variant ("хошь" beside "хочешь") is no form a poet writes, neither
    // among the rhymes nor in the word's table, unless the stress lexicon knows it.
    if (isMarkedVariant(tags[std::size_t(tag)]) && !_lexicon.find(text)) {
      ++_counts.informalVerbForms;
      continue;
    }
    // The rest of a verb's table keeps its informal forms, often a poet's ("умо́лкши",
    // "алка́я"), but for a misspelling: the cell's unmarked form with a letter added
    // ("прийдя" beside "придя").
    if (isVerbTableForm(tags[std::size_t(tag)]) && !_lexicon.find(text)) {
      const std::string plain = withoutInformalMark(tags[std::size_t(tag)]);
      bool misspelled = false;
      for (std::size_t g = 0; !plain.empty() && !misspelled && g < _az.formCount(lexeme); ++g)
        misspelled = tags[paradigm.tag[g]] == plain &&
                     isOneLetterLonger(withoutYo(text), withoutYo(_az.formText(lexeme, g)));
      if (misspelled) {
        ++_counts.misspelledVariants;
        continue;
      }
    }
    if ((madeOfNoun || (noShortForms && !_lexicon.find(text))) &&
        tags[std::size_t(tag)].compare(0, 4, "ADJS") == 0) {
      ++_counts.shortForms;
      continue;
    }
    // A comparative is a qualitative adjective's, as its short forms are: one az gives an
    // adjective it does not mark qualitative is no word where that adjective has no short
    // forms ("автобу́снее") or where it is spelled as one of the adjective's own positive
    // forms ("бу́днее", "бра́тнее", "бодря́щее": the neuter). Its "по" form goes with it.
    if (tags[std::size_t(tag)].compare(0, 4, "COMP") == 0 &&
        tags[std::size_t(tag)].find("Qual") == std::string::npos && prefix != po &&
        (madeOfNoun || positive.count(text) > 0)) {
      ++_counts.relativeComparatives;
      continue;
    }
    int s = f < stress.size() ? stress[f] : -1;
    const std::size_t yo = text.rfind(kYo);
    if (s < 0 && yo != std::string::npos && std::count(text.begin(), text.end(), kYo) == 1)
      s = int(yo);  // "ё" is stressed, whatever else is undecided
    LexemePart& part = parts[!abbreviationLexeme && isAbbreviation(tags[std::size_t(tag)]) ? 1
                             : joined[f]                                                   ? 2
                                                                                           : 0];
    if (part.lemma.forms.empty() && &part == &parts[1]) ++_counts.abbreviationsSplit;
    if (part.lemma.forms.empty() && &part == &parts[2]) ++_counts.joinedWordsSplit;
    if (prefix == po) part.poForms.push_back(part.lemma.forms.size());
    part.formKnown = part.formKnown || _lexicon.find(text);
    part.spellings.push_back(text);
    part.lemma.forms.push_back({text, t.infoOfTag[std::size_t(tag)], s});
    part.azForm.push_back(f);
  }
  // An abbreviation's dictionary form is its nominative singular: "в" of "век", not
  // the "вв" az lists first; a joined word's its nominative masculine singular.
  auto leadWith = [&](LexemePart& part, auto isHead) {
    const auto head = std::find_if(part.azForm.begin(), part.azForm.end(),
                                   [&](std::size_t f) { return isHead(tags[paradigm.tag[f]]); });
    if (head == part.azForm.end() || !part.poForms.empty()) return;
    const auto k = head - part.azForm.begin();
    auto& forms = part.lemma.forms;
    std::rotate(forms.begin(), forms.begin() + k, forms.begin() + k + 1);
    std::rotate(part.azForm.begin(), head, head + 1);
  };
  leadWith(parts[1], isNominativeSingular);
  leadWith(parts[2], [](std::string_view tag) {
    return tag.find("Supr") == std::string_view::npos &&
           tag.find("masc,sing,nomn") != std::string_view::npos;
  });
}

const std::vector<int>& OpenDataBuilder::_correct(LexemePart& part, const std::vector<int>& alt,
                                                  std::vector<int>& correctedAlt) {
  if (_corrections.empty()) return alt;
  const auto listed = _corrections.find(withoutYo(part.lemma.forms.front().text));
  if (listed == _corrections.end()) return alt;
  correctedAlt = alt;
  bool dropped = false;
  const AzParadigm& paradigm = _az.paradigms()[_az.lexemes()[part.lexeme].paradigm];
  auto& forms = part.lemma.forms;
  for (std::size_t k = forms.size(); k-- > 0;) {
    const std::size_t f = part.azForm[k];
    const std::string& tag = _az.tags()[paradigm.tag[f]];
    for (const StressCorrection& c : listed->second) {
      if (withoutYo(forms[k].text) != withoutYo(c.text)) continue;
      const bool fits = std::all_of(c.grammemes.begin(), c.grammemes.end(), [&](const auto& g) {
        for (std::size_t at = tag.find(g); at != std::string::npos; at = tag.find(g, at + 1)) {
          const std::size_t after = at + g.size();
          if ((at == 0 || tag[at - 1] == ',' || tag[at - 1] == ' ') &&
              (after == tag.size() || tag[after] == ',' || tag[after] == ' '))
            return true;
        }
        return false;
      });
      if (!fits) continue;
      if (c.drop) {
        ++_counts.droppedCells;
        dropped = true;
        // A dropped cell's spelling no longer ranks or attests the word.
        const auto spelling =
            std::find(part.spellings.begin(), part.spellings.end(), forms[k].text);
        if (spelling != part.spellings.end()) part.spellings.erase(spelling);
        forms.erase(forms.begin() + std::ptrdiff_t(k));
        part.azForm.erase(part.azForm.begin() + std::ptrdiff_t(k));
        for (std::size_t& po : part.poForms) po -= po > k;
        break;
      }
      ++_counts.correctedCells;
      forms[k].text = c.text;
      forms[k].stress = c.stress;
      if (f < correctedAlt.size()) correctedAlt[f] = c.second;
      break;
    }
  }
  if (dropped)
    part.formKnown = std::any_of(part.spellings.begin(), part.spellings.end(),
                                 [&](const std::string& text) { return _lexicon.find(text); });
  return correctedAlt;
}

void OpenDataBuilder::_pairPoComparatives(LexemePart& part) {
  DictLib::MorphSourceLemma& lemma = part.lemma;
  // A "по" comparative stays only beside its base, stressed as the base is.
  for (std::size_t k = part.poForms.size(); k-- > 0;) {
    DictLib::MorphSourceForm& x = lemma.forms[part.poForms[k]];
    const auto base = std::find_if(lemma.forms.begin(), lemma.forms.end(), [&](const auto& b) {
      return b.text.size() + 2 == x.text.size() &&
             x.text.compare(2, std::string::npos, b.text) == 0 && b.info == x.info;
    });
    if (base == lemma.forms.end()) {
      ++_counts.poWithoutBase;
      lemma.forms.erase(lemma.forms.begin() + std::ptrdiff_t(part.poForms[k]));
      part.azForm.erase(part.azForm.begin() + std::ptrdiff_t(part.poForms[k]));
      continue;
    }
    x.stress = base->stress >= 0 ? base->stress + 2 : -1;
    ++_counts.comparativePo;
  }
}

std::size_t OpenDataBuilder::_checkStresses(const DictLib::MorphSourceLemma& lemma) {
  std::size_t violations = 0;
  for (const DictLib::MorphSourceForm& form : lemma.forms) {
    const std::size_t yo = form.text.rfind(kYo);
    const auto yoCount = std::count(form.text.begin(), form.text.end(), kYo);
    std::string wrong;
    if (form.stress >= 0 && (std::size_t(form.stress) >= form.text.size() ||
                             !isLowerVowel(form.text[std::size_t(form.stress)])))
      wrong = "the stress is not on a vowel";
    else if (form.stress >= 0 && yo != std::string::npos && std::size_t(form.stress) < yo)
      wrong = "the stress comes before \"\xD1\x91\"";
    else if (yoCount == 1 && std::size_t(form.stress) != yo) {
      const std::vector<int>* known = _lexicon.find(form.text);
      const bool compound = form.stress > int(yo) && known &&
                            std::count(known->begin(), known->end(), form.stress) > 0;
      if (!compound) wrong = "a form with one \"\xD1\x91\" is not stressed on it";
    }
    if (!wrong.empty()) {
      ++violations;
      _violation(utf8(form.text) + " (stress " + std::to_string(form.stress) + "): " + wrong);
    }
  }
  return violations;
}

void OpenDataBuilder::_setFrequencyClass(LexemePart& part, const Tables& tables,
                                         const std::vector<StressSource>& sources) {
  DictLib::MorphSourceLemma& lemma = part.lemma;
  const AzParadigm& paradigm = _az.paradigms()[_az.lexemes()[part.lexeme].paradigm];
  const std::string& headword = lemma.forms.front().text;
  const std::string& headTag = _az.tags()[paradigm.tag[part.azForm.front()]];
  // A spelling ranks the lexeme where it vouches for it, or where no lexeme does.
  const std::string_view lexemeTag = std::string_view(headTag).substr(0, headTag.find(' '));
  std::vector<std::string> own;
  for (const std::string& s : part.spellings)
    if (vouchesFor(lexemeTag, part.formKnown, headword, s) || !tables.vouchedRanks.count(s))
      own.push_back(s);
  const int rank = _frequency.bestRank(own);
  if (rank == 0 && _frequency.bestRank(part.spellings) > 0) ++_counts.borrowedRanks;
  lemma.frequencyClass = FrequencyProxy::classOf(rank, _lexicon.find(headword) != nullptr,
                                                 part.formKnown, isMarginal(headTag));
  // A lexeme that neither source knows, stressed only where a form has one vowel
  // ("зга", "смска"), is the rarest kind: nothing vouches for the word itself.
  if (lemma.frequencyClass != 7) return;
  bool vowelOnly = false;
  for (std::size_t k = 0; k < lemma.forms.size(); ++k) {
    if (lemma.forms[k].stress < 0) continue;
    const std::size_t f = part.azForm[k];
    vowelOnly = f < sources.size() && sources[f] == StressSource::vowel;
    if (!vowelOnly) break;
  }
  if (vowelOnly) {
    lemma.frequencyClass = 8;
    ++_counts.unknownOneVowelLexemes;
  }
}

void OpenDataBuilder::_attest(LexemePart& part, const Tables& tables,
                              const std::vector<StressSource>& sources) {
  const DictLib::MorphSourceLemma& lemma = part.lemma;
  part.outOfRhymes.assign(lemma.forms.size(), kInRhymes);
  const AzLexeme& lexeme = _az.lexemes()[part.lexeme];
  const AzParadigm& paradigm = _az.paradigms()[lexeme.paradigm];
  const std::string& headTag = _az.tags()[paradigm.tag[part.azForm.front()]];
  const std::string_view lexemeTag = std::string_view(headTag).substr(0, headTag.find(' '));
  // Names are written with their capitals and keep what they have; abbreviations never
  // rhyme; marked words are the rarest kind already.
  if (isMarginal(lexemeTag)) return;
  const std::string headword = withoutYo(lemma.forms.front().text);
  if (_attestingWords.count(headword)) return;
  for (const std::string& s : part.spellings) {
    if (!_lexicon.find(s) && _frequency.bestRank({s}) == 0) continue;
    const auto it = tables.headwordOfKnownSpelling.find(withoutYo(s));
    if (it != tables.headwordOfKnownSpelling.end() && it->second == headword) return;
  }
  ++_counts.unattestedLexemes;
  const bool noun = headTag.compare(0, 4, "NOUN") == 0;
  const bool nameSpelling = noun && lexemeTag.find("anim") != std::string_view::npos &&
                            lexemeTag.find("inan") == std::string_view::npos &&
                            tables.nameHeadwords.count(headword) > 0;
  // A form's stress guessed by the paradigm's patterns or its stem ending, on the ending.
  auto guessedEnding = [&](std::size_t k) {
    const std::size_t f = part.azForm[k];
    const StressSource from = f < sources.size() ? sources[f] : StressSource::none;
    return lemma.forms[k].stress >= 0 &&
           (from == StressSource::model || from == StressSource::pattern) &&
           std::size_t(lemma.forms[k].stress) >=
               _az.formPrefix(lexeme, f).size() + lexeme.stem.size();
  };
  // A mass noun whose dictionary form ends in a vowel that only such a guess stresses is a
  // loanword az declines as the "-ота́", "-изна́" nouns (амрита́, биота́, антанта́): its stem
  // ending says nothing of where a foreign word is stressed. The masculines' guessed
  // endings (хомячка́, окунька́, бельчо́нок) are the Russian suffixes' and stay.
  const std::string& dictionaryForm = lemma.forms.front().text;
  const bool foreignMass = noun && lexemeTag.find("Sgtm") != std::string_view::npos &&
                           !dictionaryForm.empty() && isLowerVowel(dictionaryForm.back()) &&
                           !hasEndStressingSuffix(lexeme.stem) && guessedEnding(0);
  for (std::size_t k = 0; k < lemma.forms.size(); ++k) {
    if (lemma.forms[k].stress < 0) continue;
    if (nameSpelling)
      part.outOfRhymes[k] = kNameSpelling;
    else if (foreignMass && guessedEnding(k))
      part.outOfRhymes[k] = kGuessedEnding;
  }
}

std::vector<DictLib::MorphSourceLemma> OpenDataBuilder::_readings(
    const LexemePart& part, const std::vector<int>& alt, const std::vector<StressSource>& sources) {
  // A homograph the lexeme's forms cannot tell apart ("за́мок", "замо́к") is kept as a
  // second lemma with the other readings.
  std::vector<DictLib::MorphSourceLemma> readings{part.lemma};
  DictLib::MorphSourceLemma other = part.lemma;
  bool differs = false;
  for (std::size_t k = 0; k < other.forms.size(); ++k) {
    const std::size_t f = part.azForm[k];
    if (f < alt.size() && alt[f] >= 0 && alt[f] != other.forms[k].stress) {
      other.forms[k].stress = alt[f];
      differs = true;
    }
  }
  const AzParadigm& paradigm = _az.paradigms()[_az.lexemes()[part.lexeme].paradigm];
  if (differs && !_nonWords.empty() &&
      !isProperName(_az.tags()[paradigm.tag[part.azForm.front()]])) {
    DictLib::MorphSourceLemma& first = readings.front();
    auto listed = [&](const DictLib::MorphSourceForm& form) {
      return _nonWords.count({form.text, form.stress}) > 0;
    };
    bool secondListed = false, firstListed = false;
    for (std::size_t k = 0; k < other.forms.size(); ++k)
      if (other.forms[k].stress != first.forms[k].stress) {
        secondListed = secondListed || listed(other.forms[k]);
        firstListed = firstListed || listed(first.forms[k]);
      }
    if (secondListed) {
      ++_counts.nonWordReadings;
      return readings;
    }
    // The first reading listed at its dictionary form: the word is the second's, whose
    // other forms only carry that stress through the stem ("у́гол", "у́гла"). A form keeps
    // the first's stress where it is its own spelling's record ("угла́"); a singular one
    // without a record takes the second's, as the first's was carried from the listed
    // form ("ко́лоса" beside "коло́с"), while the plural keeps what the plural's records
    // gave it (the plural may follow either noun: "коло́сьям"). One reading is left, not
    // two under one headword.
    if (firstListed) {
      ++_counts.nonWordReadings;
      for (std::size_t k = 0; k < other.forms.size(); ++k) {
        if (other.forms[k].stress == first.forms[k].stress) continue;
        const std::size_t f = part.azForm[k];
        const StressSource from = f < sources.size() ? sources[f] : StressSource::none;
        const bool plural = _az.tags()[paradigm.tag[f]].find("plur") != std::string::npos;
        if (listed(first.forms[k]) ||
            (from != StressSource::lexicon && from != StressSource::yo && !plural))
          first.forms[k].stress = other.forms[k].stress;
      }
      return readings;
    }
  }
  if (differs) {
    readings.push_back(std::move(other));
    ++_counts.alternativeLemmas;
  }
  return readings;
}

void OpenDataBuilder::_emit(const LexemePart& part,
                            const std::vector<DictLib::MorphSourceLemma>& readings,
                            const std::vector<StressSource>& sources,
                            DictLib::MorphSourceBuilder* morph,
                            RhymeLib::RhymeDictBuilder* rhymes) {
  const auto& tags = _az.tags();
  const AzParadigm& paradigm = _az.paradigms()[_az.lexemes()[part.lexeme].paradigm];
  const bool wrongLemma =
      isObliqueLemma(tags[paradigm.tag[part.azForm.front()]], readings.front().forms.front().text);
  const bool letterAbbreviation = isLetterAbbreviation(tags[paradigm.tag[part.azForm.front()]],
                                                       readings.front().forms.front().text);
  for (std::size_t reading = 0; reading < readings.size(); ++reading) {
    const DictLib::MorphSourceLemma& lemma = readings[reading];
    if (morph) {
      const auto refusal = morph->addLemma(lemma);
      if (refusal != DictLib::MorphSourceBuilder::Accepted) {
        ++_counts.lexemesRefused[std::size_t(refusal)];
        continue;
      }
    }
    if (reading == 0) {
      ++_counts.lexemesKept;
      ++_counts.lemmasByFrequency[std::size_t(lemma.frequencyClass)];
    }
    for (std::size_t k = 0; k < lemma.forms.size(); ++k) {
      const DictLib::MorphSourceForm& form = lemma.forms[k];
      if (reading > 0 && form.stress == readings[0].forms[k].stress) continue;
      ++_counts.formsKept;
      const std::size_t f = part.azForm[k];
      if (_collectCells) {
        const std::vector<int>* known = _lexicon.find(form.text);
        std::string values;
        if (known)
          for (int v : *known) values += (values.empty() ? "" : ",") + std::to_string(v);
        const int from = reading > 0          ? int(kStressSources)
                         : f < sources.size() ? int(sources[f])
                                              : 0;
        _cellList += std::to_string(part.lexeme) + "\t" + std::to_string(f) + "\t" +
                     utf8(form.text) + "\t" + tags[paradigm.tag[f]] + "\t" + values + "\t" +
                     std::to_string(form.stress) + "\t" + std::to_string(from) + "\t" +
                     std::to_string(lemma.frequencyClass) + "\n";
      }
      if (form.stress < 0) continue;
      ++_counts.stressedForms;
      const int wordClass = AzTagMap::partOfSpeechClass(form.info);
      if (isAbbreviation(tags[paradigm.tag[f]])) {
        ++_counts.rhymeAbbreviations;
        continue;
      }
      if (wrongLemma) {
        ++_counts.rhymeWrongLemmas;
        continue;
      }
      if (letterAbbreviation) {
        ++_counts.rhymeLetterAbbreviations;
        continue;
      }
      if (reading == 0 && k < part.outOfRhymes.size() && part.outOfRhymes[k] != kInRhymes) {
        const std::uint8_t why = part.outOfRhymes[k];
        ++(why == kGuessedEnding ? _counts.rhymeGuessedEndings : _counts.rhymeNameSpellings);
        continue;
      }
      if (rhymes) {
        rhymes->addWord(form.text, form.stress, wordClass, lemma.frequencyClass);
        ++_counts.rhymeWords;
      }
      if (_collect) {
        int vowel = 0;
        for (int i = 0; i <= form.stress; ++i) vowel += isLowerVowel(form.text[std::size_t(i)]);
        _wordList += utf8(form.text) + "\t" + std::to_string(vowel) + "\t" +
                     std::to_string(form.stress) + "\t" + std::to_string(wordClass) + "\t" +
                     std::to_string(lemma.frequencyClass) + "\n";
      }
    }
  }
}

bool OpenDataBuilder::run(DictLib::MorphSourceBuilder* morph, RhymeLib::RhymeDictBuilder* rhymes) {
  _counts = OpenDataCounts();
  _wordList.clear();
  _cellList.clear();
  // 1. The tags in our grammatical table, and the nouns and adverbs the adjectives' short
  //    forms are judged by.
  Tables tables;
  _readTables(tables);
  // 2. The stresses of every form.
  StressInference inference(_az, _lexicon, tables.classOfTag, _settings);
  inference.run();
  _stressCounts = inference.counts();

  std::size_t violations = 0;
  for (std::size_t l = 0; l < _az.lexemes().size(); ++l) {
    ++_counts.lexemes;
    // 3. The forms kept, the word's apart from the abbreviations and the words joined to it.
    LexemePart parts[3];
    parts[0].lexeme = parts[1].lexeme = parts[2].lexeme = l;
    _splitForms(l, tables, inference.stresses()[l], parts);
    bool anyForm = false;
    for (LexemePart& part : parts) {
      if (part.lemma.forms.empty()) continue;
      // 4. The "по" comparatives beside their bases.
      _pairPoComparatives(part);
      if (part.lemma.forms.empty()) continue;
      anyForm = true;
      // 5. The checks of what goes out, the frequency class, a homograph's second reading;
      //    then the lemmas to the grammatical dictionary and the stressed forms to the rhymes.
      std::vector<int> correctedAlt;
      const std::vector<int>& alt = _correct(part, inference.alternatives()[l], correctedAlt);
      if (part.lemma.forms.empty()) continue;
      violations += _checkStresses(part.lemma);
      _setFrequencyClass(part, tables, inference.sources()[l]);
      _attest(part, tables, inference.sources()[l]);
      _emit(part, _readings(part, alt, inference.sources()[l]), inference.sources()[l], morph,
            rhymes);
    }
    if (!anyForm) ++_counts.lexemesWithoutForms;
  }
  if (violations > _counts.violations.size())
    _counts.violations.push_back("... " + std::to_string(violations) + " violations in all");
  return violations == 0;
}

bool OpenDataBuilder::checkRhymes(const RhymeLib::RhymeDictBuilder& rhymes) {
  std::size_t violations = 0;
  if (rhymes.prefixes().size() > std::size_t(RhymeLib::kMaxPrefixIndex) + 1) {
    ++violations;
    _violation("the rhyme dictionary has " + std::to_string(rhymes.prefixes().size()) +
               " prefixes: indexes of 20 bits cannot reach them all");
  }
  for (const RhymeLib::Rhyme& r : rhymes.records()) {
    bool bad = r.length() > RhymeLib::kMaxClausulaLength;
    for (int k = 0; !bad && k < r.prefixes.getSize(); ++k)
      bad = r.prefixes[k].prefixIndex() >= rhymes.prefixes().size();
    if (bad) {
      ++violations;
      _violation("rhyme record " + utf8(r.clausula()) +
                 ": a clausula over 14 letters or a prefix index outside the prefixes");
    }
  }
  return violations == 0;
}

bool OpenDataBuilder::checkMorph(const DictLib::MorphSourceBuilder& morph) {
  const auto& s = morph.statistics();
  const int limit = DictLib::MorphSourceBuilder::kMaxModels;
  if (s.flexionModels < limit && s.grammarModels < limit && s.accentModels < limit &&
      s.endings < limit && s.codes < limit)
    return true;
  _violation("models over 16,384: flexion " + std::to_string(s.flexionModels) + ", grammar " +
             std::to_string(s.grammarModels) + ", accent " + std::to_string(s.accentModels));
  return false;
}

}  // namespace DataTools
