/*
 * Loads a morphological dictionary from five files: a packed word graph, a binary paradigm table,
 * and three JSON texts giving suffixes, grammatical tags and paradigm prefixes. A small JSON
 * reader handles only arrays of strings, decoding escapes and surrogate pairs to UTF-8. Suffixes
 * and prefixes are then turned into CP1251. The paradigms index into those three tables, so the
 * tables are filled first. The graph walk then reads each key as word, separator and four coded
 * bytes. It keeps one lexeme per distinct paradigm and stem, and counts bad keys and missing
 * forms. Any failure clears every table, so a failed load leaves an empty dictionary.
 */
#include "databuild/AzDictionary.h"

#include <cstring>
#include <unordered_map>

#include "databuild/ToolFiles.h"
#include "platform/Encoding.h"

namespace DataTools {

namespace {

constexpr std::uint32_t kLeafBit = 0x80000000u;

// Little-endian whatever the host's byte order, e.g. bytes 01 02 00 00 give 0x201.
std::uint32_t read32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return std::uint32_t(u[0]) | std::uint32_t(u[1]) << 8 | std::uint32_t(u[2]) << 16 |
         std::uint32_t(u[3]) << 24;
}

// Keeps bit 31 with the low byte, so a unit with bit 31 set never equals a one-byte label.
std::uint32_t unitLabel(std::uint32_t unit) { return unit & (kLeafBit | 0xFF); }
bool unitHasLeaf(std::uint32_t unit) { return (unit >> 8) & 1; }
// Bits 10 and up give the offset, shifted left by 8 when bit 9 is set. For example, 0xC00 gives 3,
// while 0xE00 gives 3 << 8 = 768.
std::uint32_t unitOffset(std::uint32_t unit) { return (unit >> 10) << ((unit & 0x200) >> 6); }

// Skips the four whitespace characters that JSON allows.
void skipBlanks(std::string_view s, std::size_t& i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t')) ++i;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads exactly four hex digits starting at s[i] without moving i; the caller advances past them.
bool readHex4(std::string_view s, std::size_t i, char32_t& out) {
  if (i + 4 > s.size()) return false;
  out = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const int h = hexValue(s[i + k]);
    if (h < 0) return false;
    out = out << 4 | char32_t(h);
  }
  return true;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | cp >> 6);
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | cp >> 12);
    out += char(0x80 | (cp >> 6 & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | cp >> 18);
    out += char(0x80 | (cp >> 12 & 0x3F));
    out += char(0x80 | (cp >> 6 & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// A JSON string starting at s[i] == '"'; i ends after the closing quote. UTF-8 out.
bool parseString(std::string_view s, std::size_t& i, std::string& out) {
  out.clear();
  if (i >= s.size() || s[i] != '"') return false;
  for (++i; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') {
      ++i;
      return true;
    }
    if (static_cast<unsigned char>(c) < 0x20) return false;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= s.size()) return false;
    switch (s[i]) {
      case '"':
        out += '"';
        break;
      case '\\':
        out += '\\';
        break;
      case '/':
        out += '/';
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'u': {
        char32_t cp;
        if (!readHex4(s, i + 1, cp)) return false;
        // i now stands on the last hex digit, and the loop's ++i steps past it.
        i += 4;
        if (cp >= 0xD800 && cp < 0xDC00) {
          char32_t low;
          if (i + 2 >= s.size() || s[i + 1] != '\\' || s[i + 2] != 'u' ||
              !readHex4(s, i + 3, low) || low < 0xDC00 || low >= 0xE000)
            return false;
          // Moves onto the last hex digit of the low half.
          i += 6;
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        } else if (cp >= 0xDC00 && cp < 0xE000) {
          return false;
        }
        appendUtf8(out, cp);
        break;
      }
      default:
        return false;
    }
  }
  return false;
}

// An array of strings at s[i]; i ends after the closing bracket.
bool parseArrayAt(std::string_view s, std::size_t& i, std::vector<std::string>& out) {
  out.clear();
  skipBlanks(s, i);
  if (i >= s.size() || s[i] != '[') return false;
  ++i;
  skipBlanks(s, i);
  if (i < s.size() && s[i] == ']') {
    ++i;
    return true;
  }
  std::string item;
  for (;;) {
    skipBlanks(s, i);
    if (!parseString(s, i, item)) return false;
    out.push_back(item);
    skipBlanks(s, i);
    if (i >= s.size()) return false;
    if (s[i] == ']') {
      ++i;
      return true;
    }
    if (s[i] != ',') return false;
    ++i;
  }
}

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool startsWith(std::string_view s, std::string_view head) {
  return s.size() >= head.size() && s.compare(0, head.size(), head) == 0;
}

}  // namespace

// The whole text must be one array, with only blanks after it; on any failure out is left empty.
bool parseJsonStringArray(std::string_view json, std::vector<std::string>& out) {
  std::size_t i = 0;
  if (!parseArrayAt(json, i, out)) {
    out.clear();
    return false;
  }
  skipBlanks(json, i);
  if (i != json.size()) {
    out.clear();
    return false;
  }
  return true;
}

// Expects a uint32 unit count n, then n four-byte units, then a uint32 guide count equal to n,
// then n two-byte guide entries. For n = 2 that is exactly 8 + 8 + 4 = 20 bytes; any other size is
// refused.
bool AzDawg::load(std::string_view bytes) {
  _units.clear();
  _guide.clear();
  if (bytes.size() < 4) return false;
  const std::uint32_t n = read32(bytes.data());
  const std::size_t unitBytes = std::size_t(n) * 4;
  if (n == 0 || bytes.size() < 8 + unitBytes) return false;
  const std::uint32_t g = read32(bytes.data() + 4 + unitBytes);
  if (g != n || bytes.size() != 8 + unitBytes + std::size_t(g) * 2) return false;
  _units.resize(n);
  for (std::uint32_t k = 0; k < n; ++k) _units[k] = read32(bytes.data() + 4 + 4 * std::size_t(k));
  const char* guide = bytes.data() + 8 + unitBytes;
  _guide.assign(reinterpret_cast<const unsigned char*>(guide),
                reinterpret_cast<const unsigned char*>(guide) + 2 * std::size_t(g));
  return true;
}

bool AzDawg::_child(std::uint32_t index, unsigned char label, std::uint32_t& out) const {
  // The child is found by XOR of the index, the unit's offset and the label. It is accepted only
  // if it lies inside the units and carries that same label.
  const std::uint32_t next = index ^ unitOffset(_units[index]) ^ label;
  if (next >= _units.size() || unitLabel(_units[next]) != label) return false;
  out = next;
  return true;
}

// Passes each stored key to the callback in increasing byte order. Each guide entry holds two
// bytes: the label of its first child, then the label of its next sibling, with 0 meaning none.
// Returns false when the structure points outside itself or breaks a bound.
bool AzDawg::forEachKey(const std::function<void(std::string_view)>& key) const {
  if (_units.empty()) return true;
  // Depth-first along the guide: each stack entry is a unit whose label is in the key.
  std::vector<std::uint32_t> path{0};
  std::string text;
  // Children come in increasing label order and keys are short: a damaged guide can
  // neither cycle nor run deep. The step bound keeps a crafted file from running on for
  // ever; the real dictionary takes a small fraction of it.
  constexpr std::size_t kMaxDepth = 256;
  constexpr std::size_t kMaxSteps = std::size_t(1) << 30;
  std::size_t steps = 0;
  bool descend = true;
  while (!path.empty()) {
    if (++steps > kMaxSteps || path.size() > kMaxDepth) return false;
    const std::uint32_t index = path.back();
    if (descend) {
      // Unit 0 is the root and stands for the empty text, so it is never reported.
      if (unitHasLeaf(_units[index]) && index != 0) key(text);
      const unsigned char first = _guide[2 * std::size_t(index)];
      if (first != 0) {
        std::uint32_t next;
        if (!_child(index, first, next)) return false;
        path.push_back(next);
        text += char(first);
        continue;
      }
    }
    // Done below this unit: move to its next sibling, or up.
    const unsigned char sibling = _guide[2 * std::size_t(index) + 1];
    path.pop_back();
    if (path.empty()) break;
    // The popped unit's label is dropped from the text before the sibling's label replaces it.
    text.pop_back();
    if (sibling != 0) {
      // Siblings must come in strictly increasing label order; this is what rules out a cycle
      // among them.
      if (sibling <= (_units[index] & 0xFF)) return false;
      std::uint32_t next;
      if (!_child(path.back(), sibling, next)) return false;
      path.push_back(next);
      text += char(sibling);
      descend = true;
    } else {
      // No sibling: the parent's children are done, so the next turn climbs without descending
      // again.
      descend = false;
    }
  }
  return true;
}

void AzDictionary::_clear() {
  _paradigms.clear();
  _suffixes.clear();
  _prefixes.clear();
  _tags.clear();
  _lexemes.clear();
  _counts = AzCounts();
}

// The files are read in the order of names and handed to loadFrom in that same order. The first
// file that cannot be read ends the load and names its path in error.
bool AzDictionary::load(const std::string& folder, std::string& error) {
  const char* names[] = {"words.dawg", "paradigms.array", "suffixes.json",
                         "gramtab-opencorpora-int.json", "meta.json"};
  std::string contents[5];
  for (int k = 0; k < 5; ++k) {
    if (!readFile(folder + "/" + names[k], contents[k])) {
      _clear();
      error = "cannot read " + folder + "/" + names[k];
      return false;
    }
  }
  return loadFrom(contents[0], contents[1], contents[2], contents[3], contents[4], error);
}

bool AzDictionary::loadFrom(std::string_view dawgBytes, std::string_view paradigmBytes,
                            std::string_view suffixesJson, std::string_view tagsJson,
                            std::string_view metaJson, std::string& error) {
  _clear();
  auto fail = [&](const std::string& message) {
    _clear();
    error = message;
    return false;
  };

  std::vector<std::string> utf8;
  // Suffixes and tags must be loaded before paradigms, which are checked against their sizes.
  if (!parseJsonStringArray(suffixesJson, utf8)) return fail("suffixes.json is not a string array");
  for (const std::string& s : utf8) _suffixes.push_back(Platform::utf8ToCp1251(s));
  if (!parseJsonStringArray(tagsJson, _tags)) return fail("the tag table is not a string array");
  {
    // meta.json is not parsed as a whole. The code searches its text for the key, takes the next
    // colon, and reads the array that follows.
    const std::size_t at = metaJson.find("\"paradigm_prefixes\"");
    std::size_t i = at == std::string_view::npos ? 0 : metaJson.find(':', at);
    if (at == std::string_view::npos || i == std::string_view::npos)
      return fail("meta.json names no paradigm prefixes");
    ++i;
    // utf8 is reused here and cleared by parseArrayAt. An empty prefix list is refused, since
    // every form needs a prefix index.
    if (!parseArrayAt(metaJson, i, utf8) || utf8.empty())
      return fail("meta.json: the paradigm prefixes are not a string array");
    for (const std::string& s : utf8) _prefixes.push_back(Platform::utf8ToCp1251(s));
  }

  // paradigms.array: uint16 count, then per paradigm its length and the numbers.
  {
    auto read16 = [&](std::size_t at) {
      const auto* u = reinterpret_cast<const unsigned char*>(paradigmBytes.data() + at);
      return std::uint16_t(u[0] | u[1] << 8);
    };
    std::size_t at = 0;
    if (paradigmBytes.size() < 2) return fail("paradigms.array is too short");
    const std::uint16_t count = read16(0);
    at = 2;
    for (std::uint16_t p = 0; p < count; ++p) {
      if (at + 2 > paradigmBytes.size()) return fail("paradigms.array is cut short");
      const std::uint16_t length = read16(at);
      at += 2;
      // length counts uint16 values: a third are suffix indexes, then a third tag indexes, then a
      // third prefix indexes. For example, length 6 gives n = 2, with suffixes at at and at+2,
      // tags at at+4 and at+6, and prefixes at at+8 and at+10.
      if (length == 0 || length % 3 != 0 || at + 2 * std::size_t(length) > paradigmBytes.size())
        return fail("paradigms.array: paradigm " + std::to_string(p) + " is malformed");
      const std::size_t n = length / 3;
      AzParadigm paradigm;
      for (std::size_t f = 0; f < n; ++f) {
        paradigm.suffix.push_back(read16(at + 2 * f));
        paradigm.tag.push_back(read16(at + 2 * (n + f)));
        paradigm.prefix.push_back(read16(at + 2 * (2 * n + f)));
        if (paradigm.suffix.back() >= _suffixes.size() || paradigm.tag.back() >= _tags.size() ||
            paradigm.prefix.back() >= _prefixes.size())
          return fail("paradigms.array: paradigm " + std::to_string(p) +
                      " names a suffix, tag or prefix that does not exist");
      }
      at += 2 * std::size_t(length);
      _paradigms.push_back(std::move(paradigm));
    }
    // Leftover bytes mean the count and the lengths disagree, so the file is refused.
    if (at != paradigmBytes.size()) return fail("paradigms.array has bytes after its paradigms");
  }

  AzDawg dawg;
  if (!dawg.load(dawgBytes)) return fail("words.dawg: the sizes do not add up");

  // Keys: word 0x01 b0 b1 b2 b3. Form 0 names the lexeme; the other forms are checked.
  std::unordered_map<std::string, std::uint32_t> seen;  // paradigm bytes + stem
  std::size_t otherForms = 0;
  const bool walked = dawg.forEachKey([&](std::string_view key) {
    ++_counts.keys;
    // A key needs the separator plus four coded bytes after the word; anything shorter is bad.
    const std::size_t sep = key.size() >= 5 ? key.size() - 5 : std::string_view::npos;
    if (sep == std::string_view::npos || key[sep] != '\x01') {
      ++_counts.badKeys;
      return;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(key.data() + sep + 1);
    // Each number is spread over two bytes. For example, b0 = 0x01 and b1 = 0x0A give ((1 ^ 1) <<
    // 6) + (0x0A >> 1) = 5.
    const unsigned paradigm = ((b[0] ^ 1u) << 6) + (b[1] >> 1);
    const unsigned form = ((b[2] ^ 1u) << 6) + (b[3] >> 1);
    const std::string_view word = key.substr(0, sep);
    if (paradigm >= _paradigms.size() || form >= _paradigms[paradigm].size()) {
      ++_counts.badKeys;
      return;
    }
    const AzParadigm& p = _paradigms[paradigm];
    const std::string& prefix = _prefixes[p.prefix[form]];
    const std::string& suffix = _suffixes[p.suffix[form]];
    // The word must really carry the prefix and suffix its form names; otherwise the key is
    // counted as bad.
    if (word.size() < prefix.size() + suffix.size() || !startsWith(word, prefix) ||
        !endsWith(word, suffix)) {
      ++_counts.badKeys;
      return;
    }
    if (form != 0) {
      ++otherForms;
      return;
    }
    const std::string_view stem =
        word.substr(prefix.size(), word.size() - prefix.size() - suffix.size());
    // The paradigm's two bytes lead the id, so the same stem under different paradigms gives
    // separate lexemes.
    std::string id{char(paradigm & 0xFF), char(paradigm >> 8)};
    id += stem;
    // A repeated form-0 key keeps the first lexeme and adds nothing.
    if (seen.emplace(std::move(id), std::uint32_t(_lexemes.size())).second)
      _lexemes.push_back({std::uint16_t(paradigm), std::string(stem)});
  });
  if (!walked) return fail("words.dawg: the structure leads outside itself");
  if (_lexemes.empty()) return fail("words.dawg holds no lexeme");
  std::size_t expected = 0;
  for (const AzLexeme& l : _lexemes) expected += formCount(l) - 1;
  // Compares totals only: the forms each lexeme should have beyond form 0, against every valid
  // non-zero form seen. It never goes below zero.
  _counts.missingForms = expected > otherForms ? expected - otherForms : 0;
  return true;
}

std::size_t AzDictionary::formCount(const AzLexeme& lexeme) const {
  return _paradigms[lexeme.paradigm].size();
}

// f must be below formCount(lexeme), since none of these accessors check it.
std::string AzDictionary::formText(const AzLexeme& lexeme, std::size_t f) const {
  const AzParadigm& p = _paradigms[lexeme.paradigm];
  return _prefixes[p.prefix[f]] + lexeme.stem + _suffixes[p.suffix[f]];
}

const std::string& AzDictionary::formTag(const AzLexeme& lexeme, std::size_t f) const {
  return _tags[_paradigms[lexeme.paradigm].tag[f]];
}

const std::string& AzDictionary::formPrefix(const AzLexeme& lexeme, std::size_t f) const {
  return _prefixes[_paradigms[lexeme.paradigm].prefix[f]];
}

}  // namespace DataTools
