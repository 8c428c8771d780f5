/*
 * Decides whether the front of a word is a prefix, using four sorted word lists read from text
 * files in the module folder. Each list is loaded on its first use through list() and then kept;
 * setLines replaces a list directly. Lookups are binary searches in plain byte order: contains
 * tests membership, and entryBefore gives the nearest smaller entry, which serves for head-of-word
 * matches. classifySplit cuts a word into front and rest, tries isSimplePrefix and then
 * isComplexPrefix, and reports which one held.
 */
#include "rhymelib/CognateWordLists.h"

#include <cstring>

#include "corelib/Alphabet.h"
#include "corelib/BufFile.h"
#include "corelib/Shell.h"
#include "platform/Cp1251Literal.h"

namespace DictLib {

using namespace CoreLib::literals;

namespace {

// The literal is in code page 1251, so its first byte is the hard sign as a single char.
constexpr char kHardSign = "ъ"_w[0];

const CoreLib::Alphabet& letters() { return CoreLib::getCurrentAlphabet(); }

bool endsWithVowel(std::string_view s) { return !s.empty() && letters().isVowel(s.back()); }
bool endsWithConsonant(std::string_view s) { return !s.empty() && letters().isConsonant(s.back()); }
bool beginsWithVowel(std::string_view s) { return !s.empty() && letters().isVowel(s.front()); }
bool beginsWithConsonant(std::string_view s) {
  return !s.empty() && letters().isConsonant(s.front());
}
bool isSingleConsonant(std::string_view s) { return s.size() == 1 && letters().isConsonant(s[0]); }

// Like memcmp, but ties are broken by length, so a string that is the head of a longer one sorts
// first: "по" before "под".
int compareBytes(const CoreLib::StrEx& entry, std::string_view text) {
  std::size_t a = static_cast<std::size_t>(entry.length());
  std::size_t n = a < text.size() ? a : text.size();
  int r = n ? std::memcmp(entry.c_str(), text.data(), n) : 0;
  if (r != 0) return r;
  return (a > text.size()) - (a < text.size());
}

std::string_view view(const CoreLib::StrEx& s) {
  return {s.c_str(), static_cast<std::size_t>(s.length())};
}

}  // namespace

// Indexed by ListId when load opens a list's file.
const char16_t* const CognateWordLists::kFileNames[ListCount] = {
    u"rus_prefixes.txt", u"rus_complex_prefixes.txt", u"rus_complex_base_roots.txt",
    u"rus_complex_base_root_exceptions.txt"};

CognateWordLists& CognateWordLists::instance() {
  static CognateWordLists lists(CoreLib::getModuleDirectory());
  return lists;
}

CognateWordLists::CognateWordLists(std::u16string folder) : _folder(std::move(folder)) {}

// Cuts from the first '#', trims both ends and collapses inner spaces: "  при  # note" gives
// "при". A comment-only line becomes empty, and the callers drop it.
CoreLib::StrEx CognateWordLists::normalizeLine(const CoreLib::StrEx& line) {
  CoreLib::StrEx s(line);
  int hash = s.find('#');
  if (hash >= 0) s = s.left(hash);
  s.trimLeft();
  s.trimRight();
  s.collapseSpaces();
  return s;
}

void CognateWordLists::load(ListId id) const {
  if (_loaded[id]) return;
  // The flag is set before reading, so a missing folder, an unopenable file or an exception leaves
  // the list empty and never retried.
  _loaded[id] = true;
  if (_folder.empty()) return;
  CoreLib::CInpBufFile file;
  try {
    if (!file.open(CoreLib::combinePath(_folder, kFileNames[id]))) return;
    CoreLib::StrEx line;
    while (file.readLine(line)) {
      CoreLib::StrEx entry = normalizeLine(line);
      if (!entry.isEmpty()) _lists[id].add(entry);
    }
  } catch (const std::exception&) {
    // An unreadable list groups nothing, as a missing one does; it is not tried again.
    _lists[id].removeAll();
  }
  // Sorting after the read is what place's binary search relies on; on the failure paths the list
  // is empty.
  _lists[id].sort();
}

void CognateWordLists::setLines(ListId id, std::initializer_list<const char*> lines) {
  // Marking the list as loaded keeps a later list() call from reading the file over these lines.
  _loaded[id] = true;
  _lists[id].removeAll();
  for (const char* line : lines) {
    CoreLib::StrEx entry = normalizeLine(CoreLib::StrEx(line));
    if (!entry.isEmpty()) _lists[id].add(entry);
  }
  _lists[id].sort();
}

const CoreLib::CSortedArray<CoreLib::StrEx>& CognateWordLists::list(ListId id) const {
  load(id);
  return _lists[id];
}

// Lower bound: the first index whose entry is not less than the text. With {"за","по","при"},
// "пере" gives 1, since е comes before о.
int CognateWordLists::place(ListId id, std::string_view text) const {
  const auto& entries = list(id);
  int lo = 0, hi = entries.getSize();
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    if (compareBytes(entries[mid], text) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

bool CognateWordLists::contains(ListId id, std::string_view text) const {
  int i = place(id, text);
  return i < list(id).getSize() && compareBytes(list(id)[i], text) == 0;
}

// The largest entry below the text; callers check only this one neighbour for being a head of the
// text.
const CoreLib::StrEx* CognateWordLists::entryBefore(ListId id, std::string_view text) const {
  int i = place(id, text);
  return i > 0 ? &list(id)[i - 1] : nullptr;
}

bool CognateWordLists::isSimplePrefix(std::string_view front, std::string_view rest, int cat,
                                      bool allowDoublePrefixes) const {
  if (!rest.empty() && rest[0] == '-') return false;
  // For these categories, a rest under 8 bytes is accepted only where a vowel-ending front meets a
  // vowel-initial rest: "по"+"дать" fails.
  bool shortWordClass = cat == 0 || cat == 1 || cat == 3 || cat == 8 || cat == 9;
  if (rest.size() < 8 && shortWordClass && !(endsWithVowel(front) && beginsWithVowel(rest)))
    return false;
  if (list(SimplePrefixes).isEmpty()) return false;
  if (contains(SimplePrefixes, front))
    return !(endsWithConsonant(front) && !rest.empty() && rest[0] == kHardSign);
  if (!allowDoublePrefixes) return false;
  const CoreLib::StrEx* before = entryBefore(SimplePrefixes, front);
  if (!before) return false;
  // The head shared with the nearest smaller entry becomes the first part. With {"на","по"}, front
  // "пона" finds "по", so k=2, giving "по"+"на", both listed.
  std::size_t k = 0;
  while (k < front.size() && k < static_cast<std::size_t>(before->length()) &&
         (*before)[static_cast<int>(k)] == front[k])
    ++k;
  // k equal to the front's length would leave no second part.
  if (k == 0 || k >= front.size()) return false;
  std::string_view first = front.substr(0, k), second = front.substr(k);
  if (!contains(SimplePrefixes, first) || !contains(SimplePrefixes, second)) return false;
  return !isSingleConsonant(first) && !isSingleConsonant(second);
}

bool CognateWordLists::isRootException(std::string_view rest) const {
  if (contains(RootExceptions, rest)) return true;
  const CoreLib::StrEx* before = entryBefore(RootExceptions, rest);
  // The rest counts as an exception when it equals an entry or begins with the nearest smaller
  // one, as "ходить" does for "ход".
  return before && rest.substr(0, static_cast<std::size_t>(before->length())) == view(*before);
}

bool CognateWordLists::junctionOk(std::string_view front, std::string_view rest, bool strict) {
  // A consonant ending is allowed only on fronts of at most 4 bytes followed by a consonant.
  // Otherwise, strict accepts; lenient refuses a rest that begins with two consonants.
  if (endsWithConsonant(front)) return front.size() <= 4 && beginsWithConsonant(rest);
  if (strict) return true;
  return !(rest.size() >= 2 && letters().isConsonant(rest[0]) && letters().isConsonant(rest[1]));
}

bool CognateWordLists::isComplexPrefix(std::string_view front, std::string_view rest, int cat,
                                       bool strict) const {
  // A rest under 3 bytes or starting with a hyphen is never split, and neither are these
  // categories.
  if (rest.size() < 3 || rest[0] == '-') return false;
  if (cat == 1 || cat == 3 || cat == 4 || cat == 5 || cat == 6 || cat == 9) return false;
  // A front ending in a hyphen is accepted before any exception check.
  if (!front.empty() && front.back() == '-') return true;
  if (isRootException(rest)) return false;
  std::size_t hyphen = front.rfind('-');
  // s counts the bytes after the front's last hyphen, or the whole front when it has none:
  // "аб-вгд" gives 3.
  std::size_t s = hyphen == std::string_view::npos ? front.size() : front.size() - hyphen - 1;
  static const char* const kLinkingVowels = "ое"_w;
  // A linking vowel is a front ending in о or е before a rest of at least 6 bytes.
  bool linking = rest.size() >= 6 && !front.empty() && std::strchr(kLinkingVowels, front.back());
  if (s < 4) {
    if (!contains(ComplexPrefixes, front)) return false;
  } else if (cat == 2 || cat == 8) {
    return linking || contains(ComplexPrefixes, front);
  }
  // The root checks are skipped when strict, with a rest of at least 4 bytes and s plus the rest
  // at least 8. Otherwise the rest must be a base root or begin with the nearest smaller one,
  // unless a linking vowel with a good junction settles it first.
  if (!(strict && rest.size() >= 4 && rest.size() + s >= 8)) {
    if (linking && junctionOk(front, rest, strict)) return true;
    if (list(BaseRoots).isEmpty()) return false;
    if (contains(BaseRoots, rest)) return true;
    const CoreLib::StrEx* before = entryBefore(BaseRoots, rest);
    if (!before) return false;
    if (rest.substr(0, static_cast<std::size_t>(before->length())) != view(*before)) return false;
  }
  if (contains(ComplexPrefixes, front)) return true;
  // An unlisted front ending in one of these letters fails; otherwise the junction decides.
  static const char* const kClosingLetters = "иыэёаяуюйьъцчшщ"_w;
  return !front.empty() && !std::strchr(kClosingLetters, front.back()) &&
         junctionOk(front, rest, strict);
}

CognateWordLists::Split CognateWordLists::classifySplit(std::string_view word, int n, int cat,
                                                        bool strict,
                                                        bool allowDoublePrefixes) const {
  // n is the length of the rest, counted from the end: "подвод" with n=4 gives "по" and "двод". An
  // n outside 0..size gives NoPrefix.
  if (n < 0 || static_cast<std::size_t>(n) > word.size()) return NoPrefix;
  std::string_view front = word.substr(0, word.size() - static_cast<std::size_t>(n));
  std::string_view rest = word.substr(word.size() - static_cast<std::size_t>(n));
  if (isSimplePrefix(front, rest, cat, allowDoublePrefixes)) return SimplePrefix;
  if (isComplexPrefix(front, rest, cat, strict)) return ComplexPrefix;
  return NoPrefix;
}

}  // namespace DictLib
