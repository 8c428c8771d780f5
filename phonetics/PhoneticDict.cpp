#include "phonetics/PhoneticDict.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "corelib/BufFile.h"
#include "corelib/HtmlPage.h"
#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"
#include "dictlib/meter/OperationMeter.h"
#include "morphology/MorphDict.h"
#include "phonetics/Phonetics.h"
#include "platform/Cp1251Literal.h"

namespace PhoneticsLib {

using namespace CoreLib::literals;

namespace {

constexpr std::uint32_t kEntryBlockSize = 65535;

// The word of an entry: its text before the last "+".
std::string entryWord(const char* entry) {
  const char* plus = std::strrchr(entry, '+');
  return plus ? std::string(entry, static_cast<std::size_t>(plus - entry)) : std::string(entry);
}

bool startsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The first two characters of a text of at least two, as one number.
std::size_t headOf(const char* text) {
  return static_cast<std::size_t>(static_cast<unsigned char>(text[0])) << 8 |
         static_cast<unsigned char>(text[1]);
}

// The first three characters of a text of at least three, hashed to 16 bits.
std::size_t head3Of(const char* text) {
  const std::uint32_t v =
      static_cast<std::uint32_t>(headOf(text)) << 8 | static_cast<unsigned char>(text[2]);
  return (v * 2654435761u) >> 16;
}

// First characters (as one number of up to 32 bits) and a length, hashed to 16 bits.
std::size_t headLengthKey(std::uint64_t head, int length) {
  const std::uint64_t v = head << 6 | (static_cast<std::uint64_t>(length) & 63);
  return static_cast<std::size_t>((v * 0x9E3779B97F4A7C15ull) >> 48);
}

// The first n characters of a text of at least n (n at most 4), as one number.
std::uint64_t firstLetters(const char* text, int n) {
  std::uint64_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | static_cast<unsigned char>(text[i]);
  return v;
}

// The fragments of a source line's list: split at "," and ";" and trimmed; a ";" ends
// the list, and so does a "," whose second character after it is "_" (a comment).
CoreLib::Array<CoreLib::StrEx> splitFragments(const CoreLib::StrEx& list) {
  CoreLib::Array<CoreLib::StrEx> fragments;
  int from = 0;
  for (int i = 0;; ++i) {
    char c = i < list.length() ? list[i] : '\0';
    if (c != '\0' && c != ',' && c != ';') continue;
    CoreLib::StrEx fragment = list.mid(from, i - from);
    fragment.trimLeft();
    fragment.trimRight();
    fragments.add(fragment);
    if (c != ',' || (i + 2 < list.length() && list[i + 2] == '_')) break;
    from = i + 1;
  }
  return fragments;
}

}  // namespace

PhoneticDict::PhoneticDict(DictLib::COperationMeter* meter)
    : DictEx(meter), _entries(getHeap()), _fragmentIndex(17) {
  setType(DictLib::DictType::pronunciation);
  setTitle("Орфоэпический словарь"_w);
  clear();
  setFlags(getFlags() | kInfoFlags);
}

PhoneticDict::~PhoneticDict() {
  if (_phonetics) _phonetics->forgetPhoneticDict();
}

bool PhoneticDict::read(DictLib::CInpZipFile& reader) {
  const bool ok = DictEx::read(reader) && _entries.read(reader, DictLib::DictComponentData);
  indexEntries();
  return ok;
}

bool PhoneticDict::write(DictLib::COutZipFile& writer) {
  return DictEx::write(writer) &&
         _entries.write(writer, DictLib::DictComponentData, kEntryBlockSize);
}

DictLib::Phrase PhoneticDict::getEntry(int index) {
  PronunciationRule rule;
  rule.parse(_entries[index]);
  DictLib::Phrase phrase;
  phrase.fromAccentedWord(rule.key);
  return phrase;
}

void PhoneticDict::clearData() {
  _entries.clear();
  _entryHeads.reset();
  _shortFormHeads.reset();
  _entryHeads3.reset();
  _entriesByBytes.clear();
  _formsEntries.clear();
  _entryWords.clear();
  _formsHeads.clear();
  _fragments.removeAll();
  _fragmentIndex.removeAll();
}

void PhoneticDict::writeStatisticsXml(CoreLib::HtmlPage& page, bool details) {
  page.beginTable("", "dictInfo");
  page.writeNumberRow("Статьи (исключения)"_w, static_cast<std::int32_t>(getEntryCount()));
  if (details && getErrorCount() != 0)
    page.writeNumberRow("Ошибки"_w, static_cast<std::int32_t>(getErrorCount()), true);
  if (_phonetics)
    page.writeNumberRow("Фонетические замены (правила)"_w, _phonetics->substitutionCount());
  page.endTable();
}

void PhoneticDict::countFragment(const CoreLib::StrEx& fragment, const CoreLib::StrEx& headword) {
  if (std::uint16_t* index = _fragmentIndex.lookupPtr(fragment)) {
    ++_fragments[*index].count;
    return;
  }
  // The index is 16-bit: fragments beyond it are no longer counted.
  if (_fragments.getSize() > 0xFFFF) return;
  _fragmentIndex.setAt(fragment, static_cast<std::uint16_t>(_fragments.getSize()));
  _fragments.add(PhonesDesc{fragment, 1, headword});
}

bool PhoneticDict::importText(CoreLib::CInpBufFile& file) {
  const std::u16string source = file.getFilePath();
  CoreLib::COutBufFile accepted, rejected;
  if (!accepted.open(source + u".words.ok") || !rejected.open(source + u".words.err")) return false;
  _fragments.removeAll();
  _fragmentIndex.removeAll();

  DictLib::COperationMeter* meter = getMeter();
  std::int32_t position = 0;
  CoreLib::StrEx line;
  while (file.readLine(line)) {
    position += line.length() + 2;
    if (meter) {
      meter->setPosition(position);
      if (meter->shouldStop()) DictLib::throwOperationException();
    }
    if (line.isEmpty()) continue;

    int blank = line.find(' ');
    CoreLib::WordT<CoreLib::StrEx> headword(blank < 0 ? line.c_str() : line.left(blank).c_str(),
                                            -6);
    CoreLib::StrEx list = line.getDelimited("[", "]");
    if (list.startsWith("_")) {
      if (list.find("_не_ "_w) >= 0) continue;
      throw std::invalid_argument("orthoepic source: a fragment list that begins with \"_\"");
    }
    CoreLib::Array<CoreLib::StrEx> fragments = splitFragments(list);
    CoreLib::StrEx marked = headword.toMarkedText(true);
    for (const CoreLib::StrEx& fragment : fragments) countFragment(fragment, marked);

    PronunciationRule rule = deriveRule(headword, fragments);
    if (!rule.key.isEmpty()) {
      CoreLib::StrEx entry = rule.toText();
      accepted.writeLine(entry);
      _entries.add(std::string_view(entry.c_str(), static_cast<std::size_t>(entry.length())));
    } else {
      for (const CoreLib::StrEx& fragment : fragments) {
        CoreLib::StrEx report;
        report.format("%s \t%s", fragment.c_str(), marked.c_str());
        rejected.writeLine(report);
      }
    }
  }
  accepted.close();
  rejected.close();
  writeFragmentMaps(source);
  _fragments.removeAll();
  _fragmentIndex.removeAll();

  _entries.sort();
  indexEntries();
  setEntryCount(static_cast<std::uint32_t>(_entries.getSize()));
  setFlags(getFlags() | kEntryCountValid);
  return true;
}

void PhoneticDict::writeFragmentMaps(const std::u16string& sourcePath) {
  CoreLib::COutBufFile withE, others;
  if (!withE.open(sourcePath + u".map") || !others.open(sourcePath + u".map1")) return;
  std::int32_t totalWithE = 0, totalOthers = 0;
  const char hardE = "э"_w[0];
  for (const PhonesDesc& desc : _fragments) {
    bool hasE = desc.variant.find(hardE) >= 0;
    CoreLib::StrEx report;
    report.format("%s (%d) \t%s", desc.variant.c_str(), desc.count, desc.headword.c_str());
    (hasE ? withE : others).writeLine(report);
    (hasE ? totalWithE : totalOthers) += desc.count;
  }
  CoreLib::StrEx total;
  withE.writeText(total.format("\nTotal: %d", totalWithE));
  others.writeText(total.format("\nTotal: %d", totalOthers));
}

int PhoneticDict::firstEntryWith(const char* stem) const {
  return _entries.lowerBoundIn(stem, 0, _entries.getSize());
}

bool PhoneticDict::findException(PronouncedWord& word) const {
  if (word.length <= 2) return false;
  if (word.text[0] && word.text[1] && word.text[2]) {
    const bool mayMatch = getMorphDict() ? _shortFormHeads.test(headOf(word.text)) ||
                                               _entryHeads3.test(head3Of(word.text))
                                         : _entryHeads.test(headOf(word.text));
    if (!mayMatch) return false;
  }
  // An entry begins with the word and "+" when its word is this one (a word never holds
  // a "+"); a text cut short by a NUL is looked up as it stands. Most words are none:
  // they are looked up where they lie.
  const std::string_view text(word.text, word.length);
  const bool known =
      text.find('\0') == std::string_view::npos
          ? _entryWordKeys.test(headLengthKey(firstLetters(word.text, 3), word.length)) &&
                _entryWords.find(text) != _entryWords.end()
          : hasEntryStartingWith((std::string(text) + '+').c_str());
  if (known) {
    const std::string key = std::string(text) + '+';
    int i = firstEntryWith(key.c_str());
    if (i < _entries.getSize() && startsWith(_entries.itemAt(i), key.c_str())) {
      const char* entry = _entries.itemAt(i);
      PronunciationRule rule;
      if (std::strlen(entry) > static_cast<std::size_t>(word.length) + 2 && rule.parse(entry))
        rule.applyTo(word, word.length);
      return true;
    }
  }
  return getMorphDict() ? findByForms(word) : findByStem(word);
}

bool PhoneticDict::mayHaveException(const char* text, int length) const {
  // findException's own refusals, in its order.
  if (length <= 2) return false;
  if (std::memchr(text, 0, static_cast<std::size_t>(length))) return true;
  const bool mayMatch = getMorphDict()
                            ? _shortFormHeads.test(headOf(text)) || _entryHeads3.test(head3Of(text))
                            : _entryHeads.test(headOf(text));
  if (!mayMatch) return false;
  if (_entryWordKeys.test(headLengthKey(firstLetters(text, 3), length))) return true;
  if (!getMorphDict()) return true;
  for (int n = 2; n <= std::min(length, 4); ++n)
    if (_formsKeys[n - 2].test(headLengthKey(firstLetters(text, n), length))) return true;
  return false;
}

bool PhoneticDict::hasEntryStartingWith(const char* prefix) const {
  const std::string_view p(prefix);
  auto it = std::lower_bound(_entriesByBytes.begin(), _entriesByBytes.end(), p);
  return it != _entriesByBytes.end() && std::string_view(*it).substr(0, p.size()) == p;
}

void PhoneticDict::indexEntries() {
  _entryHeads.reset();
  _shortFormHeads.reset();
  _entryHeads3.reset();
  _entriesByBytes.clear();
  _formsEntries.clear();
  for (int i = 0; i < _entries.getSize(); ++i) {
    const char* entry = _entries.itemAt(i);
    if (entry[0] && entry[1]) _entryHeads.set(headOf(entry));
    if (entry[0] && entry[1] && entry[2]) _entryHeads3.set(head3Of(entry));
    _entriesByBytes.emplace_back(entry);
    PronunciationRule rule;
    if (!rule.parse(entry) || rule.text.isEmpty()) continue;
    _formsEntries.push_back(FormsEntry{rule.key.c_str(), rule.start, rule.end,
                                       static_cast<int>(std::strlen(rule.key.c_str()))});
    // A form shares at least two letters with the entry's word and always those the rule
    // edits.
    const char* key = rule.key.c_str();
    if (key[0] && key[1] && rule.start < 2 && rule.end < 2) _shortFormHeads.set(headOf(key));
  }
  std::sort(_entriesByBytes.begin(), _entriesByBytes.end());
  std::sort(_formsEntries.begin(), _formsEntries.end(),
            [](const FormsEntry& a, const FormsEntry& b) { return a.word < b.word; });
  _entryWords.clear();
  _entryWordKeys.reset();
  for (auto& keys : _formsKeys) keys.reset();
  for (const std::string& entry : _entriesByBytes) {
    const std::size_t plus = entry.find('+');
    if (plus == std::string::npos) continue;
    const std::string& word = *_entryWords.insert(entry.substr(0, plus)).first;
    if (word.size() >= 3)
      _entryWordKeys.set(headLengthKey(firstLetters(word.c_str(), 3), int(word.size())));
  }
  _formsHeads.clear();
  for (std::size_t i = 0; i < _formsEntries.size(); ++i) {
    const std::string& w = _formsEntries[i].word;
    if (w.size() < 2) continue;
    const auto head = static_cast<std::uint16_t>(headOf(w.c_str()));
    if (_formsHeads.empty() || _formsHeads.back().head != head)
      _formsHeads.push_back(HeadRange{head, std::uint32_t(i), std::uint32_t(i)});
    _formsHeads.back().end = std::uint32_t(i + 1);
    // A form shares at least the letters up to the rule's last (see mayBeFormOfEntry).
    const FormsEntry& e = _formsEntries[i];
    if (e.length <= 2) continue;
    const int shared = std::clamp(std::max<int>(e.start, e.end) + 1, 2, std::min(e.length, 4));
    for (int l = e.length - 2; l <= e.length + 2; ++l)
      _formsKeys[shared - 2].set(headLengthKey(firstLetters(w.c_str(), shared), l));
  }
}

// findByForms takes an entry only when the word and the entry's word share a stem of at
// least two letters (commonStemLength) that holds the rule's letters; the ending analysis
// can only narrow that down.
bool PhoneticDict::mayBeFormOfEntry(const PronouncedWord& word) const {
  if (word.length < 2) return false;
  const auto head = static_cast<std::uint16_t>(headOf(word.text));
  // Most words share no first letters and length with an entry's word.
  const int most = static_cast<int>(strnlen(word.text, word.length));
  if (most <= 2) return false;
  bool mayShare = false;
  for (int n = 2; n <= std::min(most, 4) && !mayShare; ++n)
    mayShare = _formsKeys[n - 2].test(headLengthKey(firstLetters(word.text, n), most));
  if (!mayShare) return false;
  auto range = std::lower_bound(_formsHeads.begin(), _formsHeads.end(), head,
                                [](const HeadRange& r, std::uint16_t h) { return r.head < h; });
  if (range == _formsHeads.end() || range->head != head) return false;
  // commonStemLength over every entry of the head, with its cheap refusals first: the
  // lengths differ by at most two, and the common start must reach past the rule's
  // letters.
  // The text ends at its length or at a NUL before it; a word's text is terminated
  // where its length ends, else it is copied.
  std::string copy;
  const char* text = word.text;
  if (text[word.length] != '\0') text = copy.assign(word.text, word.length).c_str();
  const int length = static_cast<int>(std::strlen(text));
  if (length <= 2) return false;
  for (auto it = _formsEntries.begin() + range->begin, end = _formsEntries.begin() + range->end;
       it != end; ++it) {
    const int other = it->length;
    if (other <= 2 || length - other > 2 || other - length > 2) continue;
    const int need = std::max(it->start, it->end) + 1;
    const char* entry = it->word.c_str();
    int same = 0;
    while (same < length && same < other && text[same] == entry[same]) ++same;
    if (same < need) continue;
    int common = 0;
    if (DictLib::commonStemLength(text, entry, common) && it->start < common && it->end < common)
      return true;
  }
  return false;
}

bool PhoneticDict::findByForms(PronouncedWord& word) const {
  if (!mayBeFormOfEntry(word)) return false;
  auto* morph = dynamic_cast<DictLib::MorphDict*>(getMorphDict());
  if (!morph) return false;
  const std::string text(word.text, word.length);
  CoreLib::StrEx stem(word.text, word.length);
  morph->stripKnownEnding(stem);
  for (int i = firstEntryWith(stem); i < _entries.getSize(); ++i) {
    const char* entry = _entries.itemAt(i);
    if (!startsWith(entry, stem)) break;
    PronunciationRule rule;
    if (!rule.parse(entry) || rule.text.isEmpty()) continue;
    int common = 0;
    if (!morph->differOnlyInEndings(text.c_str(), rule.key.c_str(), common)) continue;
    if (rule.start >= common || rule.end >= common) continue;
    // Endings alone can join two lemmas ("тест", "тесто"): the word must be a form of
    // the entry's own lemma.
    if (!morph->isFormOfLemmaOf(rule.key.c_str(), text.c_str())) continue;
    rule.applyTo(word, common);
    return true;
  }
  return false;
}

bool PhoneticDict::findByStem(PronouncedWord& word) const {
  int cut = word.length < 5 ? 1 : word.length < 7 ? 2 : 3;
  std::string stem(word.text, static_cast<std::size_t>(word.length - cut));
  for (int i = firstEntryWith(stem.c_str()); i < _entries.getSize(); ++i) {
    const char* entry = _entries.itemAt(i);
    if (!startsWith(entry, stem.c_str())) break;
    int common = 0;
    if (!DictLib::commonStemLength(word.text, entryWord(entry).c_str(), common)) continue;
    PronunciationRule rule;
    if (rule.parse(entry)) rule.applyTo(word, common);
    return true;
  }
  return false;
}

}  // namespace PhoneticsLib
