/*
 * Turns lemmas, given as word forms with grammar and stress, into the source files of the
 * grammatical dictionary. `addLemma` validates each lemma, lower-cases and de-duplicates its
 * forms, pairs "по" comparatives with their bases, and splits the forms into a stem with interned
 * endings, grammar infos and an accent string. `finish` runs once: it renumbers endings and codes
 * in sorted order, builds the flexion, grammar and accent models, and sorts and merges the lemma
 * lines. It also computes the entry numbers and statistics and then drops the per-lemma data.
 * `writeText` and `writeData` both call `finish` first, then share `_writeCommon` and differ only
 * in how models, codes, frequencies and numbers are encoded.
 */
#include "morphology/MorphSourceBuilder.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <stdexcept>

#include "corelib/Alphabet.h"
#include "corelib/Letters.h"
#include "dictlib/grammar/DGramTab.h"
#include "dictlib/grammar/LemmaRecord.h"
#include "morphology/FsaBuilder.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"
#include "platform/File.h"

using namespace CoreLib::literals;

namespace DictLib {

namespace {

const CoreLib::Alphabet& alphabetOf(int language) {
  return CoreLib::getAlphabet(static_cast<CoreLib::Language>(language));
}

bool isYo(const CoreLib::Alphabet& abc, char c) { return abc.isVowel(c) && abc.isAccented(c); }

void writeWhole(std::u16string_view path, const std::string& bytes) {
  Platform::writeFileAtomically(Platform::utf16ToUtf8(path), bytes.data(), bytes.size());
}

// Lines joined by CR LF, none after the last.
std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

// Little-endian: the low byte is written first, so 0x01020304 becomes the bytes 04 03 02 01.
void append32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
}

// int32 count, then the strings with their NULs.
std::string modelData(const std::vector<std::string>& models) {
  std::string out;
  append32(out, static_cast<std::uint32_t>(models.size()));
  for (const std::string& m : models) {
    out += m;
    out += '\0';
  }
  return out;
}

// Each byte of the ASCII suffix is widened to one UTF-16 unit, so only ASCII suffixes come through
// unchanged.
std::u16string withSuffix(std::u16string_view base, const char* suffix) {
  std::u16string path(base);
  for (const char* p = suffix; *p; ++p) path += static_cast<char16_t>(*p);
  return path;
}

}  // namespace

// The table is released from its owning pointer and freed in the destructor; copying is deleted so
// that only one builder ever deletes it.
MorphSourceBuilder::MorphSourceBuilder(int language)
    : _language(language), _table(DGramTab::create(language).release()) {
  if (!_table)
    throw std::invalid_argument("MorphSourceBuilder: no grammatical table for the language");
}

MorphSourceBuilder::~MorphSourceBuilder() { delete _table; }

// Ids follow first insertion, so an ending's id is its index in `_endingTexts`; a repeated text
// returns the id it already has.
int MorphSourceBuilder::_internEnding(const std::string& text) {
  auto [it, inserted] = _endingIds.emplace(text, static_cast<int>(_endingTexts.size()));
  if (inserted) _endingTexts.push_back(text);
  return it->second;
}

// Keyed by part of speech and grammemes only; the stored copy is rebuilt from those two, so two
// infos that differ elsewhere share one id.
int MorphSourceBuilder::_internInfo(const DGramInfo& info) {
  auto [it, inserted] = _infoIds.emplace(std::make_pair(int(info.partOfSpeech), info.grammemes),
                                         static_cast<int>(_infos.size()));
  if (inserted) _infos.push_back(DGramInfo(info.partOfSpeech, info.grammemes));
  return it->second;
}

MorphSourceBuilder::Refusal MorphSourceBuilder::addLemma(const MorphSourceLemma& lemma) {
  // Refusals are counted in `_stats`, while these two cases throw instead, because they are caller
  // errors rather than bad data.
  if (_finished)
    throw std::invalid_argument("MorphSourceBuilder::addLemma: the sources are written");
  if (lemma.frequencyClass < 0 || lemma.frequencyClass > kMaxFrequencyClass)
    throw std::invalid_argument("MorphSourceBuilder::addLemma: frequency class outside 0..8");
  const CoreLib::Alphabet& abc = alphabetOf(_language);
  auto refuse = [&](Refusal r) {
    ++_stats.refused[r];
    return r;
  };
  if (lemma.forms.empty()) return refuse(NoForms);

  struct Form {
    std::string text;
    DGramInfo info;
    int stress;
  };
  std::vector<Form> forms;
  int duplicates = 0;
  for (const MorphSourceForm& f : lemma.forms) {
    const int n = static_cast<int>(f.text.size());
    // The length counts bytes, which are letters in Windows-1251.
    if (n < 1 || n > kMaxFormLength) return refuse(BadLength);
    Form form{f.text, DGramInfo(f.info.partOfSpeech, f.info.grammemes), f.stress};
    int lastYo = -1;
    for (int i = 0; i < n; ++i) {
      const char c = form.text[static_cast<std::size_t>(i)];
      // "+" separates the stem from the model codes in a lemma line and "#" stands for an empty
      // ending, so either letter in a form would make its line ambiguous.
      if (static_cast<unsigned char>(c) < 0x20 || c == '+' || c == '#') return refuse(BadCharacter);
      form.text[static_cast<std::size_t>(i)] = abc.toLowerChar(c);
      // Tracks the last "ё" (an accented vowel) after lower-casing; a stress before it is refused
      // below.
      if (isYo(abc, form.text[static_cast<std::size_t>(i)])) lastYo = i;
    }
    // A grammeme bit at or above the table's count is refused. The shift is skipped at 64 or more
    // grammemes, where shifting a 64-bit value would be undefined.
    if (!form.info.hasPartOfSpeech() || form.info.partOfSpeech >= _table->partOfSpeechCount() ||
        (_table->grammemeCount() < 64 && (form.info.grammemes >> _table->grammemeCount()) != 0))
      return refuse(BadGrammar);
    if (form.stress < -1 || form.stress >= n) return refuse(BadStress);
    if (form.stress >= 0 &&
        (!abc.isVowel(form.text[static_cast<std::size_t>(form.stress)]) || form.stress < lastYo))
      return refuse(BadStress);
    // Only exact repeats of letters, grammar and stress are dropped. They are added to the
    // statistics only once the lemma is accepted, so a lemma refused later leaves no trace.
    const bool seen = std::any_of(forms.begin(), forms.end(), [&](const Form& o) {
      return o.text == form.text && o.info == form.info && o.stress == form.stress;
    });
    if (seen) {
      ++duplicates;
      continue;
    }
    forms.push_back(std::move(form));
  }

  // Comparatives with "по": each pairs with the first free base of the same grammar.
  const int adjective = _table->findPartOfSpeech("П"_w);
  const int comparative = _table->findGrammeme("сравн"_w);
  auto isComparative = [&](const Form& f) {
    return adjective >= 0 && comparative >= 0 && f.info.partOfSpeech == adjective &&
           f.info.hasGrammeme(comparative);
  };
  const std::string po = "по"_w;
  std::vector<int> pairOf(forms.size(), -1);
  std::vector<bool> claimed(forms.size(), false);
  for (std::size_t b = 0; b < forms.size(); ++b) {
    // Each form takes part in at most one pair: a partner is claimed once, and a form that is
    // already a base cannot become a partner.
    if (claimed[b] || !isComparative(forms[b]) || forms[b].text.size() > kMaxFormLength - 3)
      continue;
    for (std::size_t g = 0; g < forms.size(); ++g) {
      if (g == b || claimed[g] || pairOf[g] >= 0) continue;
      const Form& x = forms[g];
      // For base "лучше" with stress 1, the partner must be "получше" with the same grammar and
      // stress 3, or both must be unstressed.
      if (x.info == forms[b].info && x.text.size() == forms[b].text.size() + 2 &&
          x.text.compare(0, 2, po) == 0 &&
          x.text.compare(2, std::string::npos, forms[b].text) == 0 &&
          (x.stress < 0 ? forms[b].stress < 0 : x.stress == forms[b].stress + 2)) {
        pairOf[b] = static_cast<int>(g);
        claimed[g] = true;
        break;
      }
    }
  }

  // A pair's second follows its base directly, so when it is stored it can copy the form stored
  // just before it.
  std::vector<std::size_t> order;  // forms in stored order; a pair's second follows its base
  for (std::size_t i = 0; i < forms.size(); ++i) {
    if (claimed[i]) continue;
    order.push_back(i);
    if (pairOf[i] >= 0) order.push_back(static_cast<std::size_t>(pairOf[i]));
  }
  // The stem is the common start of the unclaimed forms only; "по" copies would otherwise shorten
  // it to nothing. For "стол", "стола", "столу" it stays 4, giving the endings "#", "а", "у".
  std::size_t stemLength = std::string::npos;
  for (std::size_t i : order) {
    if (claimed[i]) continue;
    const std::string& t = forms[i].text;
    if (stemLength == std::string::npos) {
      stemLength = t.size();
      continue;
    }
    std::size_t k = 0;
    while (k < stemLength && k < t.size() && t[k] == forms[order.front()].text[k]) ++k;
    stemLength = k;
  }

  Lemma out;
  out.stem = forms[order.front()].text.substr(0, stemLength);
  out.headword = forms[order.front()].text;
  out.frequency = lemma.frequencyClass;
  std::size_t previous = 0;
  for (std::size_t i : order) {
    // The second of a pair is stored as its base.
    const std::size_t src = claimed[i] ? previous : i;
    const Form& f = forms[src];
    const std::string ending =
        f.text.size() == stemLength ? std::string("#") : f.text.substr(stemLength);
    out.endings.push_back(_internEnding(ending));
    out.infos.push_back(_internInfo(f.info));
    if (f.stress < 0) {
      out.accents += '0';
    } else {
      // The accent counts the vowels after the stressed one: "вода" with stress 1 has one vowel
      // after it and gets "B"; stress on the last vowel gives "A".
      int after = 0;
      for (std::size_t k = static_cast<std::size_t>(f.stress) + 1; k < f.text.size(); ++k)
        if (abc.isVowel(f.text[k])) ++after;
      out.accents += static_cast<char>('A' + after);
    }
    // The yo flag looks at the real form, so a "по" form holding "ё" marks the lemma even though
    // its base copy is what is stored.
    if (std::any_of(forms[i].text.begin(), forms[i].text.end(),
                    [&](char c) { return isYo(abc, c); }))
      out.yo = true;
    if (claimed[i]) ++_stats.poForms;
    previous = i;
  }
  // Agreeing accents collapse to one character, for example "BBB" to "B", so such lemmas can share
  // one short accent model.
  if (std::all_of(out.accents.begin(), out.accents.end(),
                  [&](char c) { return c == out.accents[0]; }))
    out.accents.resize(1);
  _stats.duplicateForms += duplicates;
  _lemmas.push_back(std::move(out));
  return Accepted;
}

void MorphSourceBuilder::finish() {
  // Repeated calls return at once; the first call consumes `_lemmas`, so it cannot be run again.
  if (_finished) return;
  if (_lemmas.empty()) throw std::invalid_argument("MorphSourceBuilder: no lemma was added");
  auto checkLimit = [](std::size_t n, const char* what) {
    if (n > static_cast<std::size_t>(kMaxModels))
      throw std::invalid_argument(std::string("MorphSourceBuilder: more than 16384 ") + what);
  };
  // Lemma lines sort in the letter order of the dictionary's alphabet.
  CoreLib::setCurrentAlphabet(static_cast<CoreLib::Language>(_language));

  // Endings numbered by their byte order, as the automaton numbers its words.
  _sortedEndings = _endingTexts;
  std::sort(_sortedEndings.begin(), _sortedEndings.end());
  checkLimit(_sortedEndings.size(), "endings");
  std::vector<int> endingRank(_endingTexts.size());
  // Lemmas keep their first-use ending ids; `endingRank` maps each to its position in byte order,
  // so models refer to the sorted numbering.
  for (std::size_t i = 0; i < _endingTexts.size(); ++i)
    endingRank[i] = static_cast<int>(
        std::lower_bound(_sortedEndings.begin(), _sortedEndings.end(), _endingTexts[i]) -
        _sortedEndings.begin());

  // Codes as the table holds them after loading (plural genders added), each once.
  std::vector<DGramInfo> normalized;
  // Each info is loaded alone into the table so that `addPluralGenders` can change it, and the
  // result is read back. `_table` is left holding the deduplicated sorted list set further down.
  for (const DGramInfo& info : _infos) {
    _table->setCodes({info});
    _table->addPluralGenders();
    normalized.push_back(_table->codes().front());
  }
  _codes = normalized;
  std::sort(_codes.begin(), _codes.end(),
            [](const DGramInfo& a, const DGramInfo& b) { return a.compare(b) < 0; });
  _codes.erase(std::unique(_codes.begin(), _codes.end()), _codes.end());
  checkLimit(_codes.size(), "grammatical codes");
  _table->setCodes(_codes);
  // Maps each interned info to its index in the sorted unique codes, found through its normalized
  // form.
  std::vector<int> codeOf(_infos.size());
  for (std::size_t i = 0; i < _infos.size(); ++i)
    codeOf[i] = static_cast<int>(
        std::lower_bound(_codes.begin(), _codes.end(), normalized[i],
                         [](const DGramInfo& a, const DGramInfo& b) { return a.compare(b) < 0; }) -
        _codes.begin());

  // Models: flexion and grammar models numbered by first use, accent models by use so
  // that the commonest, model 0, needs no character in the lemma lines.
  std::unordered_map<std::string, int> flexIds, gramIds;
  std::map<std::string, int> accentUse;
  std::vector<int> flexOf(_lemmas.size()), gramOf(_lemmas.size());
  // A flexion model is the concatenated codes of a lemma's sorted ending ranks; a grammar model
  // does the same with its code indexes. Lemmas with equal sequences share one model id, numbered
  // by first use.
  for (std::size_t l = 0; l < _lemmas.size(); ++l) {
    const Lemma& lemma = _lemmas[l];
    std::string flex, gram;
    for (int e : lemma.endings) flex += encodeModelCode(endingRank[static_cast<std::size_t>(e)]);
    for (int c : lemma.infos) gram += encodeModelCode(codeOf[static_cast<std::size_t>(c)]);
    auto f = flexIds.emplace(flex, static_cast<int>(_flexionModels.size()));
    if (f.second) _flexionModels.push_back(flex);
    auto g = gramIds.emplace(gram, static_cast<int>(_grammarModels.size()));
    if (g.second) _grammarModels.push_back(gram);
    flexOf[l] = f.first->second;
    gramOf[l] = g.first->second;
    ++accentUse[lemma.accents];
  }
  std::vector<std::pair<int, std::string>> byUse;
  // Negating the use count makes the ascending sort put the commonest accent model first, with
  // ties broken by the model text; that model gets id 0.
  for (const auto& [model, uses] : accentUse) byUse.emplace_back(-uses, model);
  std::sort(byUse.begin(), byUse.end());
  std::unordered_map<std::string, int> accentIds;
  for (const auto& [uses, model] : byUse) {
    accentIds.emplace(model, static_cast<int>(_accentModels.size()));
    _accentModels.push_back(model);
  }
  checkLimit(_flexionModels.size(), "flexion models");
  checkLimit(_grammarModels.size(), "grammar models");
  checkLimit(_accentModels.size(), "accent models");

  std::vector<std::string> lines(_lemmas.size());
  for (std::size_t l = 0; l < _lemmas.size(); ++l) {
    const int accent = accentIds.at(_lemmas[l].accents);
    std::string line =
        _lemmas[l].stem + "+" + encodeModelCode(flexOf[l]) + encodeModelCode(gramOf[l]);
    // Accent model 0 adds nothing; ids 1..127 add one character, the id plus 44; ids from 128 use
    // the two-character code.
    if (accent >= 128)
      line += encodeModelCode(accent);
    else if (accent > 0)
      line += static_cast<char>(accent + 44);
    lines[l] = std::move(line);
  }
  // The order is the alphabet set by `setCurrentAlphabet` above; the stable sort keeps identical
  // lines in the order they were added.
  std::vector<std::size_t> order(_lemmas.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  auto compareLines = [&](std::size_t a, std::size_t b) {
    return CoreLib::compareText(lines[a].data(), static_cast<int>(lines[a].size()), lines[b].data(),
                                static_cast<int>(lines[b].size()));
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return compareLines(a, b) < 0; });

  // Lemmas equal in every line are one lemma; the more frequent class is kept.
  std::vector<std::size_t> kept;
  // After sorting, identical lines are adjacent, so only the last kept line needs comparing. The
  // lower class, meaning the more frequent one, survives, and the merged lemma is left out of all
  // further statistics.
  for (std::size_t l : order) {
    if (!kept.empty() && lines[kept.back()] == lines[l]) {
      Lemma& k = _lemmas[kept.back()];
      k.frequency = std::min(k.frequency, _lemmas[l].frequency);
      ++_stats.mergedLemmas;
      continue;
    }
    kept.push_back(l);
  }
  for (std::size_t l : kept) {
    const Lemma& lemma = _lemmas[l];
    _lines.push_back(lines[l]);
    _lineFrequency.push_back(lemma.frequency);
    ++_stats.lemmas;
    ++_stats.lemmasByFrequency[static_cast<std::size_t>(lemma.frequency)];
    // The part of speech counted for a lemma is that of its first stored form.
    ++_stats.lemmasByPartOfSpeech[_codes[static_cast<std::size_t>(
                                             codeOf[static_cast<std::size_t>(lemma.infos[0])])]
                                      .partOfSpeech];
    for (int c : lemma.infos)
      ++_stats.formsByPartOfSpeech
            [_codes[static_cast<std::size_t>(codeOf[static_cast<std::size_t>(c)])].partOfSpeech];
    _stats.forms += static_cast<int>(lemma.endings.size());
    // All-"0" accents count as neither full nor partial stress.
    const bool any = lemma.accents.find_first_not_of('0') != std::string::npos;
    const bool all = lemma.accents.find('0') == std::string::npos;
    if (all)
      ++_stats.fullStress;
    else if (any)
      ++_stats.partialStress;
    if (lemma.yo) ++_stats.yoParadigms;
  }

  // The entries in the order of their dictionary forms; item i is stored so that
  // lemma = item - count + i.
  std::vector<std::size_t> entries(kept.size());
  std::iota(entries.begin(), entries.end(), std::size_t{0});
  auto head = [&](std::size_t i) -> const std::string& { return _lemmas[kept[i]].headword; };
  std::stable_sort(entries.begin(), entries.end(), [&](std::size_t a, std::size_t b) {
    return CoreLib::compareText(head(a).data(), static_cast<int>(head(a).size()), head(b).data(),
                                static_cast<int>(head(b).size())) < 0;
  });
  const auto count = static_cast<std::uint32_t>(entries.size());
  for (std::uint32_t i = 0; i < count; ++i)
    _lemmaNumbers.push_back(static_cast<std::uint32_t>(entries[i]) + count - i);

  _stats.endings = static_cast<int>(_sortedEndings.size());
  _stats.codes = static_cast<int>(_codes.size());
  _stats.flexionModels = static_cast<int>(_flexionModels.size());
  _stats.grammarModels = static_cast<int>(_grammarModels.size());
  _stats.accentModels = static_cast<int>(_accentModels.size());
  // Clearing the lemmas frees them once everything is derived; `_finished` then makes `addLemma`
  // throw.
  _lemmas.clear();
  _lemmas.shrink_to_fit();
  _finished = true;
}

void MorphSourceBuilder::_writeCommon(std::u16string_view base) {
  writeWhole(withSuffix(base, "_bases.txt"), joinLines(_lines));
  FsaBuilder endings;
  for (const std::string& e : _sortedEndings) endings.add(e);
  endings.writeFile(withSuffix(base, "_flexes.fsa"));
  std::vector<std::string> reversed;
  // "#" marks a missing ending and is left out of the reversed set; each other ending is reversed
  // byte by byte.
  for (const std::string& e : _sortedEndings)
    if (e != "#") reversed.emplace_back(e.rbegin(), e.rend());
  // With no ending but "#" there is nothing to strip, and the file is optional.
  if (!reversed.empty()) {
    const std::vector<std::uint8_t> bytes = FsaBuilder::build(std::move(reversed));
    writeWhole(withSuffix(base, "_flexes_rev.fsa"), std::string(bytes.begin(), bytes.end()));
  }
}

void MorphSourceBuilder::writeText(std::u16string_view base) {
  finish();
  _writeCommon(base);
  writeWhole(withSuffix(base, "_flx_mdl.bin"), joinLines(_flexionModels));
  writeWhole(withSuffix(base, "_grm_mdl.bin"), joinLines(_grammarModels));
  writeWhole(withSuffix(base, "_acc_mdl.bin"), joinLines(_accentModels));
  // `saveText` reports failure by returning false, so it is turned into a `FileError` with the
  // path, as the other writers report.
  if (!_table->saveText(withSuffix(base, "_gramtab.bin")))
    throw Platform::FileError(Platform::FileError::Cause::generic, 0,
                              Platform::utf16ToUtf8(withSuffix(base, "_gramtab.bin")));
  std::vector<std::string> numbers;
  for (int f : _lineFrequency) numbers.push_back(std::to_string(f));
  writeWhole(withSuffix(base, "_freq.bin"), joinLines(numbers));
  numbers.clear();
  for (std::uint32_t n : _lemmaNumbers) numbers.push_back(std::to_string(n));
  writeWhole(withSuffix(base, "_num.bin"), joinLines(numbers));
}

void MorphSourceBuilder::writeData(std::u16string_view base) {
  finish();
  _writeCommon(base);
  writeWhole(withSuffix(base, "_flx_mdl.bin"), modelData(_flexionModels));
  writeWhole(withSuffix(base, "_grm_mdl.bin"), modelData(_grammarModels));
  writeWhole(withSuffix(base, "_acc_mdl.bin"), modelData(_accentModels));
  std::string codes;
  // Each code is written as the raw bytes of a copy rebuilt from its part of speech and grammemes,
  // `sizeof(DGramInfo)` bytes per code.
  for (const DGramInfo& info : _codes) {
    const DGramInfo clean(info.partOfSpeech, info.grammemes);
    codes.append(reinterpret_cast<const char*>(&clean), sizeof clean);
  }
  writeWhole(withSuffix(base, "_gramtab.bin"), codes);
  std::vector<std::uint32_t> words((_lineFrequency.size() + 7) / 8, 0);
  for (std::size_t i = 0; i < _lineFrequency.size(); ++i)
    words[i / 8] |= static_cast<std::uint32_t>(_lineFrequency[i]) << (4 * (i % 8));
  std::string freq;
  for (std::uint32_t w : words) append32(freq, w);
  writeWhole(withSuffix(base, "_freq.bin"), freq);
  std::string numbers;
  for (std::uint32_t n : _lemmaNumbers) append32(numbers, n);
  writeWhole(withSuffix(base, "_num.bin"), numbers);
}

}  // namespace DictLib
