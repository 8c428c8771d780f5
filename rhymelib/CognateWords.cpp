/*
 * Groups the words of a result list into stems with prefixes and endings, in three steps run by
 * build. The first pass sorts the source so that words sharing an ending are neighbours. Each word
 * then looks back at earlier words and joins a group, takes an earlier word over into a new group,
 * or starts one, asking CognateWordLists whether a cut-off front is a prefix. During this pass
 * _wordToGroup maps words to groups, and _groups stays sorted in _sortOrder so findGroup can
 * binary-search it. Afterwards, neighbouring groups whose stems begin alike are merged as endings,
 * and the groups of each class are counted for the category headers.
 */
#include "rhymelib/CognateWords.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "corelib/Alphabet.h"
#include "corelib/Letters.h"
#include "corelib/QuickSort.h"

namespace DictLib {

namespace {

// The stress counted from the end of the word; an unset stress counts as its byte value.
int stressDistance(const ResultWord& w) {
  // The negative code of an unset stress is read as a byte, so -1 counts as 255; two unset words
  // match only when their codes are equal. Example: length 6 with the stress at index 4 gives 1.
  return w.accent >= 0 ? w.length() - w.accent - 1 : static_cast<std::uint8_t>(w.accent);
}

std::string_view view(const ResultWord& w) {
  return {w.c_str(), static_cast<std::size_t>(w.length())};
}

// An index outside the word is never a vowel, so callers may pass an index equal to the length.
bool isVowelAt(const char* text, int length, int i) {
  return i >= 0 && i < length && CoreLib::getCurrentAlphabet().isVowel(text[i]);
}

// The word without its first j letters; its stress moves with the letters, and a stress
// in the cut-off part becomes one still to be found.
ResultWord restOf(const ResultWord& word, int j) {
  ResultWord rest(word);
  int accent = word.accent;
  // Example: stress index 7 with j = 4 becomes 3 in the rest, and stress index 2 with j = 4
  // becomes undetermined. Negative codes pass through unchanged.
  if (accent >= 0) accent = accent >= j ? accent - j : CoreLib::kStressUndetermined;
  rest.set(word.c_str() + j, CoreLib::kNoStress);
  rest.accent = static_cast<std::int8_t>(accent);
  return rest;
}

}  // namespace

int commonTail(const ResultWord& a, const ResultWord& b) {
  if (a.partOfSpeech != b.partOfSpeech) return 0;
  const int distance = stressDistance(a);
  if (distance != stressDistance(b)) return 0;
  const int la = a.length(), lb = b.length();
  int d = 0;
  while (d < la && d < lb && a.c_str()[la - 1 - d] == b.c_str()[lb - 1 - d]) ++d;
  // Counting stops at the first differing byte from the end. Example: two words stressed one
  // letter before their end that share their last four letters give d = 4, and 4 > 1 returns 4. An
  // unset stress skips the reach test.
  return a.accent < 0 || d > distance ? d : 0;
}

// --- Groups

CognateWordGroup::CognateWordGroup(const ResultWord& word, CoreLib::MemoryArena& arena)
    : ResultWord(word), _arena(arena) {}

// Both pieces go into one arena block with a closing zero. The shown code releases such blocks
// only through freeAll at the start of build.
const char* CognateWordGroup::store(const char* a, int na, const char* b, int nb) {
  char* s = static_cast<char*>(_arena.alloc(na + nb + 1));
  if (na) std::memcpy(s, a, static_cast<std::size_t>(na));
  if (nb) std::memcpy(s + na, b, static_cast<std::size_t>(nb));
  s[na + nb] = '\0';
  return s;
}

void CognateWordGroup::setStemText(const char* text, int accent) {
  set(text, CoreLib::kNoStress);
  this->accent = static_cast<std::int8_t>(accent);
}

void CognateWordGroup::addMember(const ResultWord& word, int n) {
  if (!_prefixes) _prefixes = std::make_unique<Parts>();
  const int stem = length();
  // An empty _prefixes means the group so far is only its own stem word, so that word enters
  // first: as the cut-off front when the stem shrinks, or as the empty prefix of the bare stem
  // otherwise. Example: stem "ходить" with addMember("переходить", 6) adds "" and then "пере",
  // giving "(пере)ходить".
  if (n < stem) {
    const int cut = stem - n;
    const char* front = store(c_str(), cut, "", 0);
    if (_prefixes->isEmpty()) {
      _prefixes->add(CoreLib::ConstStr(front));
    } else {
      for (int i = 0; i < _prefixes->getSize(); ++i) {
        const CoreLib::ConstStr& p = _prefixes->itemAt(i);
        _prefixes->itemAt(i) = CoreLib::ConstStr(store(front, cut, p.c_str(), p.length()));
      }
    }
    // The stress keeps its distance from the end; one in the cut-off front is unset.
    int accent = this->accent;
    if (accent >= 0) accent = accent >= cut ? accent - cut : CoreLib::kStressUndetermined;
    setStemText(c_str() + cut, accent);
  } else if (_prefixes->isEmpty()) {
    _prefixes->add(CoreLib::ConstStr(""));
  }
  // A word shorter than n adds an empty prefix instead of a negative length.
  const int front = std::max(0, word.length() - n);
  _prefixes->add(CoreLib::ConstStr(store(word.c_str(), front, "", 0)));
}

int CognateWordGroup::findMember(const ResultWord& word) const {
  // The word must share class and stress distance with the stem and end in the stem's bytes. Its
  // remaining front is then matched exactly against the prefixes, and the first equal one wins.
  if (!_prefixes || word.partOfSpeech != partOfSpeech) return -1;
  if (stressDistance(word) != stressDistance(*this)) return -1;
  const int stem = length(), n = word.length();
  if (n < stem || std::memcmp(word.c_str() + n - stem, c_str(), static_cast<std::size_t>(stem)))
    return -1;
  std::string_view front(word.c_str(), static_cast<std::size_t>(n - stem));
  for (int i = 0; i < _prefixes->getSize(); ++i) {
    const CoreLib::ConstStr& p = _prefixes->itemAt(i);
    if (std::string_view(p.c_str(), static_cast<std::size_t>(p.length())) == front) return i;
  }
  return -1;
}

void CognateWordGroup::removeMember(const ResultWord& word) {
  const int i = findMember(word);
  if (i < 0) return;
  const int n = _prefixes->getSize();
  // Later prefixes move down one place and keep their order.
  for (int k = i; k + 1 < n; ++k) _prefixes->itemAt(k) = _prefixes->itemAt(k + 1);
  _prefixes->setSize(n - 1, true);
  // When only the empty prefix of the bare stem is left, the list is dropped, so the group counts
  // as a single word again.
  if (_prefixes->getSize() == 1 && _prefixes->itemAt(0).isEmpty()) _prefixes.reset();
}

int CognateWordGroup::memberCount() const {
  // A missing list counts as one entry, and every prefix combines with every ending: 3 prefixes
  // and 2 endings make 6 members.
  return (_prefixes ? _prefixes->getSize() : 1) * (_endings ? _endings->getSize() : 1);
}

bool CognateWordGroup::hasBareStem() const {
  // This relies on the empty prefix sitting at index 0, which is where addMember puts it when the
  // first member joins.
  return _prefixes && !_prefixes->isEmpty() && _prefixes->itemAt(0).isEmpty();
}

CoreLib::WordT<CoreLib::StrEx> CognateWordGroup::memberWord(int p, int e) const {
  const char* prefix = _prefixes ? _prefixes->getAt(p).c_str() : "";
  const char* ending = _endings ? _endings->getAt(e).c_str() : "";
  CoreLib::StrEx text(prefix);
  text += c_str();
  text += ending;
  CoreLib::WordT<CoreLib::StrEx> word;
  word.assign(text.c_str());
  // The stress moves right by the prefix length. A stem with no stress gives members whose stress
  // is still to be found, and an empty word keeps no stress.
  int accent = this->accent;
  if (accent >= 0)
    accent += static_cast<int>(std::strlen(prefix));
  else if (accent == CoreLib::kNoStress)
    accent = CoreLib::kStressUndetermined;
  word.accent = static_cast<std::int8_t>(text.isEmpty() ? CoreLib::kNoStress : accent);
  return word;
}

CoreLib::StrEx CognateWordGroup::partsText(const Parts* parts) {
  CoreLib::StrEx text;
  if (!parts || parts->isEmpty()) return text;
  // Only the first entry decides the brackets; empty entries are skipped wherever they stand.
  const bool bare = parts->itemAt(0).isEmpty();
  text += bare ? '(' : '[';
  bool first = true;
  for (int i = 0; i < parts->getSize(); ++i) {
    const CoreLib::ConstStr& p = parts->itemAt(i);
    if (p.isEmpty()) continue;
    if (!first) text += ", ";
    text += p.c_str();
    first = false;
  }
  text += bare ? ')' : ']';
  return text;
}

void CognateWordGroup::sortPrefixes() {
  if (!_prefixes) return;
  _prefixes->sortRange(
      0, _prefixes->getSize(),
      [](const CoreLib::ConstStr& a, const CoreLib::ConstStr& b) { return a.compare(b.c_str()); });
}

int CognateWordGroup::mergeLength(const CognateWordGroup& q, const CognateWordGroup& n) {
  if (q.accent != n.accent || q.partOfSpeech != n.partOfSpeech) return 0;
  const int pq = q._prefixes ? q._prefixes->getSize() : 1;
  const int pn = n._prefixes ? n._prefixes->getSize() : 1;
  // Prefixes must match in count and in written text, so only groups with the same prefix set
  // merge.
  if (pq != pn || !q.prefixesText().equals(n.prefixesText())) return 0;
  const int lq = q.length(), ln = n.length();
  int d = 0;
  while (d < lq && d < ln && q.c_str()[d] == n.c_str()[d]) ++d;
  // A negative q.accent passes the reach test for any d, and then the caller's minimum decides.
  // Example: two stems stressed at index 1 that share three first letters give 3.
  return d > q.accent ? d : 0;
}

void CognateWordGroup::mergeEndings(CognateWordGroup& q, const CognateWordGroup& n, int d) {
  if (!q._endings) q._endings = std::make_unique<Parts>();
  Parts& endings = *q._endings;
  const int lq = q.length();
  // When Q's stem is longer than d, its own tail goes in front of each ending it already has, or
  // becomes its first ending. When the stem is exactly d letters, the empty ending stands for Q
  // itself.
  if (d < lq) {
    const char* tail = q.c_str() + d;
    const int nt = lq - d;
    if (endings.isEmpty()) {
      endings.add(CoreLib::ConstStr(q.store(tail, nt, "", 0)));
    } else {
      for (int i = 0; i < endings.getSize(); ++i) {
        const CoreLib::ConstStr& e = endings.itemAt(i);
        endings.itemAt(i) = CoreLib::ConstStr(q.store(tail, nt, e.c_str(), e.length()));
      }
    }
    // The stem keeps its stress position; one still to be found is deduced anew.
    q.set(q.store(q.c_str(), d, "", 0), q.accent);
  } else if (endings.isEmpty()) {
    endings.add(CoreLib::ConstStr(""));
  }
  // N's tail after d goes in front of each of N's endings, so all of N's members land in Q.
  // Example: Q "ходит" and N "ходок" with d = 3 leave Q "ход" with the endings "ит" and "ок".
  const char* tail = n.c_str() + std::min(d, n.length());
  const int nt = static_cast<int>(std::strlen(tail));
  if (n._endings && !n._endings->isEmpty()) {
    for (int i = 0; i < n._endings->getSize(); ++i) {
      const CoreLib::ConstStr& e = n._endings->itemAt(i);
      endings.add(CoreLib::ConstStr(q.store(tail, nt, e.c_str(), e.length())));
    }
  } else {
    endings.add(CoreLib::ConstStr(q.store(tail, nt, "", 0)));
  }
}

// --- The grouping

CognateWords::CognateWords(ResultWords& source, bool allowDoublePrefixes, int unused,
                           const CognateWordLists* lists)
    : _source(source),
      _allowDoublePrefixes(allowDoublePrefixes),
      _unused(unused),
      _lists(lists ? *lists : CognateWordLists::instance()) {}

CognateWords::~CognateWords() = default;

CognateWordLists::Split CognateWords::classify(const ResultWord& word, int n, bool strict) const {
  return _lists.classifySplit(view(word), n, word.partOfSpeech, strict, _allowDoublePrefixes);
}

bool CognateWords::build() {
  // Everything from a previous build is dropped first. The steps must run in this order, because
  // the merge re-sorts the groups by class and the counts use the merged set.
  _groups.removeAll();
  _wordToGroup.removeAll();
  _arena.freeAll();
  if (_source.getCount() == 0) return false;
  firstPass();
  mergeGroups();
  countCategories();
  return true;
}

void CognateWords::firstPass() {
  // Words with the same ending become neighbours, so each word looks only backwards.
  const SortOrder byEnds{WordField::partOfSpeech, 1};
  _source.setSortOrder(byEnds, true, true);
  // The groups use the same order as the source, so insertGroup and findGroup agree with the
  // source order during the pass.
  _sortOrder = byEnds;
  _ascending = 1;
  const int n = _source.getCount();
  // Word 0 has nothing before it to join, so it is left to the next loop.
  for (int i = 1; i < n; ++i) groupWord(i);
  for (int i = 0; i < n; ++i)
    if (!_wordToGroup.lookupPtr(&sourceWord(i))) insertGroup(newGroup(i));
  // The map and the member indexes refer to source positions and matter only while grouping, so
  // both are cleared.
  _wordToGroup.removeAll();
  for (int i = 0; i < _groups.getSize(); ++i) {
    _groups[i]->sortPrefixes();
    _groups[i]->members.removeAll();
  }
}

CognateWordGroup* CognateWords::newGroup(int sourceIndex) {
  auto* group = new CognateWordGroup(sourceWord(sourceIndex), _arena);
  group->members.add(sourceIndex);
  return group;
}

void CognateWords::insertGroup(CognateWordGroup* group) {
  const ResultWordComparer order(_sortOrder, true);
  int lo = 0, hi = _groups.getSize();
  // This upper-bound search inserts after any equal groups, which keeps the array sorted and keeps
  // equal groups in arrival order.
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (order.compare(*_groups[mid], *group) <= 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  _groups.insertAt(lo, group);
  for (int m : group->members) _wordToGroup.setAt(&sourceWord(m), group);
}

CognateWordGroup* CognateWords::findGroup(const ResultWord& stem) const {
  const ResultWordComparer order(_sortOrder, true);
  int lo = 0, hi = _groups.getSize();
  // This lower-bound search finds the first group not before the stem, which is returned only when
  // it compares equal.
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (order.compare(*_groups[mid], stem) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo < _groups.getSize() && order.compare(*_groups[lo], stem) == 0) return _groups[lo];
  return nullptr;
}

void CognateWords::removeGroup(CognateWordGroup* group) {
  for (int i = 0; i < _groups.getSize(); ++i)
    if (_groups[i] == group) {
      _groups.removeAt(i);
      return;
    }
}

void CognateWords::groupWord(int i, int depth) {
  const ResultWord& word = sourceWord(i);
  // m limits the front to _maxPrefixLength letters and leaves at least three letters of rest.
  // Example: a 10-letter word gives m = min(12, 7) = 7, and a word of three letters or fewer is
  // never split.
  const int m = std::min(_maxPrefixLength, word.length() - 3);
  for (int k = 1; k <= m;) {
    int b = k;
    if (!findPrefixRun(word, k, m, b)) {
      ++k;
      continue;
    }
    // Within a run the longest front is tried first. The first successful join ends the search,
    // and after a failed run the search resumes past its end.
    for (int j = b; j >= k; --j)
      if (tryJoin(i, j, depth)) return;
    k = b + 1;
  }
}

bool CognateWords::findPrefixRun(const ResultWord& word, int k, int limit, int& b) const {
  const int length = word.length();
  // classify receives the length of the rest, so a front of k letters is tested as length − k.
  // Only simple prefixes extend a run; a compound front gives a run of just k.
  const CognateWordLists::Split split = classify(word, length - k, true);
  if (split == CognateWordLists::NoPrefix) return false;
  b = k;
  if (split == CognateWordLists::SimplePrefix)
    while (b < limit && classify(word, length - (b + 1), true) == CognateWordLists::SimplePrefix)
      ++b;
  return true;
}

bool CognateWords::tryJoin(int i, int j, int depth) {
  const ResultWord& word = sourceWord(i);
  const int length = word.length();
  // Joining decisions use the non-strict test; the strict one has already chosen the run.
  const bool isPrefix = classify(word, length - j, false) != CognateWordLists::NoPrefix;
  const ResultWord rest = restOf(word, j);
  for (int p = i - 1; p >= 0; --p) {
    const ResultWord& previous = sourceWord(p);
    const int t = commonTail(previous, rest);
    // The shared tail must be longer than two letters and cover the whole rest. The first earlier
    // word that fails this ends the scan for this j.
    if (t <= 2 || j + t < length) return false;
    CognateWordGroup* const* found = _wordToGroup.lookupPtr(&previous);
    if (CognateWordGroup* group = found ? *found : nullptr) {
      const int g = group->length();
      // When the group's stem is exactly the rest, the word joins only if the bare stem is a
      // member or the front is a prefix. Otherwise the scan goes on.
      if (g == t) {
        if (group->hasBareStem() || isPrefix) {
          group->addMember(word, t);
          group->members.add(i);
          _wordToGroup.setAt(&word, group);
          return true;
        }
        continue;
      }
      // When the group's stem is shorter than the shared tail, the earlier word leaves for a group
      // with the longer stem. It does so only if it is not the group's bare stem, and only if it
      // equals the rest or splits before t into a prefix.
      const bool bareStem = previous.length() == g;
      if (g < t && !bareStem &&
          (previous.length() == t ||
           (isPrefix && classify(previous, t, false) != CognateWordLists::NoPrefix))) {
        group->removeMember(previous);
        for (int m = 0; m < group->members.getSize(); ++m)
          if (group->members[m] == p) {
            group->members.removeAt(m);
            break;
          }
        _wordToGroup.removeKey(&previous);
        // A group left with one word or none no longer groups anything, so it is removed and its
        // last word is unmapped.
        if (group->memberCount() <= 1) {
          const int remaining = group->members.isEmpty() ? -1 : group->members[0];
          if (remaining >= 0) _wordToGroup.removeKey(&sourceWord(remaining));
          removeGroup(group);
          // A word left alone looks for a group of its own, a bounded number of times.
          if (remaining >= 0 && depth < 16) groupWord(remaining, depth + 1);
        }
        // An existing group whose stem equals the rest takes both words. Otherwise the earlier
        // word founds a new group, and addMember cuts its stem down to t letters when it is
        // longer.
        if (CognateWordGroup* target = findGroup(rest)) {
          target->addMember(word, t);
          target->addMember(previous, t);
          target->members.add(i);
          target->members.add(p);
          _wordToGroup.setAt(&word, target);
          _wordToGroup.setAt(&previous, target);
        } else {
          CognateWordGroup* made = newGroup(p);
          made->addMember(word, t);
          made->members.add(i);
          insertGroup(made);
        }
        return true;
      }
      continue;
    }
    // The earlier word has no group yet. If it is the whole end of this word and this word splits
    // strictly before it, the new stem is all of it. Otherwise the tail t is used when the earlier
    // word equals the rest or splits before t into a prefix.
    int tail = 0;
    const int h = previous.length();
    if (commonTail(previous, word) == h && classify(word, h, true) != CognateWordLists::NoPrefix)
      tail = h;
    else if (h == t || (isPrefix && classify(previous, t, false) != CognateWordLists::NoPrefix))
      tail = t;
    else
      continue;
    CognateWordGroup* made = newGroup(p);
    made->addMember(word, tail);
    made->members.add(i);
    insertGroup(made);
    return true;
  }
  return false;
}

void CognateWords::mergeGroups() {
  // Groups are sorted by part of speech. Each following group is compared with the latest
  // surviving group, whose stem earlier merges may already have shortened.
  sortGroups(SortOrder{WordField::partOfSpeech, 0}, true);
  const int n = _groups.getSize();
  if (n == 0) return;
  CoreLib::Array<bool> merged;
  merged.setSize(n);
  int current = 0;
  for (int i = 1; i < n; ++i) {
    CognateWordGroup& q = *_groups[current];
    const CognateWordGroup& next = *_groups[i];
    const int d = CognateWordGroup::mergeLength(q, next);
    // A merge needs at least three shared letters and a vowel right after them in both stems.
    // Example: "ходит" and "ходок", both stressed at index 1, share 3 letters and have vowels at
    // index 3.
    if (d >= 3 && isVowelAt(q.c_str(), q.length(), d) &&
        isVowelAt(next.c_str(), next.length(), d)) {
      CognateWordGroup::mergeEndings(q, next, d);
      merged[i] = true;
    } else {
      current = i;
    }
  }
  // Removal runs from the back so the flag indexes stay valid; entry 0 is never merged.
  for (int i = n - 1; i > 0; --i)
    if (merged[i]) _groups.removeAt(i);
}

void CognateWords::countCategories() {
  std::fill(std::begin(_categoryCounts), std::end(_categoryCounts), 0);
  for (int i = 0; i < _groups.getSize(); ++i) {
    const int c = _groups[i]->partOfSpeech;
    // Slots 0..10 count the groups of each class; other classes appear only in the total in slot
    // 11.
    if (c >= 0 && c < 11) ++_categoryCounts[c];
  }
  _categoryCounts[11] = _groups.getSize();
}

void CognateWords::sortGroups(const SortOrder& order, bool ascending) {
  _sortOrder = order;
  // The order is kept so that sort can skip a repeat and getCategories can check the key.
  _ascending = ascending ? 1 : 0;
  const ResultWordComparer comparer(order, ascending);
  CoreLib::quickSort(
      [this](int i) -> auto& { return _groups.elementAt(i).p; }, 0, _groups.getSize(),
      [&comparer](const CognateWordGroup* a, const CognateWordGroup* b) {
        return comparer.compare(*a, *b);
      });
}

bool CognateWords::sort(const SortOrder& order, bool ascending) {
  if (order == _sortOrder && (ascending ? 1 : 0) == _ascending) return false;
  sortGroups(order, ascending);
  return true;
}

bool CognateWords::writeItem(int i, CoreLib::HtmlPage& page, WordField) {
  const CognateWordGroup& group = *_groups.getAt(i);
  CoreLib::StrEx prefixes = group.prefixesText(), endings = group.endingsText();
  // The key is ignored. The stress is passed as its byte, so unset codes arrive as values of 128
  // or more.
  return page.writeListItem(prefixes.c_str(), group.c_str(), group.length(),
                            static_cast<std::uint8_t>(group.accent), endings.c_str(), 0, "");
}

bool CognateWords::getCategories(Categories& categories) {
  // Category headers need the groups ordered by class, so any other key throws instead of
  // returning false.
  if (_sortOrder.key != WordField::partOfSpeech)
    throw std::invalid_argument(
        "CognateWords::getCategories: the groups are not ordered by part of speech");
  if (!_source.getCategories(categories)) return false;
  // The source keeps the order the grouping gave it; the headers follow the groups' own.
  if (_source.isAscending() != (_ascending != 0))
    for (int i = 0, j = categories.getCount() - 1; i < j; ++i, --j)
      std::swap(categories[i], categories[j]);
  for (int c = 0; c < categories.getCount(); ++c) {
    const int id = categories[c].id;
    // Each header's item count becomes the number of groups of its class; ids outside 0..10 get 0.
    categories[c].itemCount = id >= 0 && id < 11 ? _categoryCounts[id] : 0;
  }
  return true;
}

}  // namespace DictLib
