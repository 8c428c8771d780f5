/*
 * Implements the shared part of a text-dictionary entry around the derived parse. setText resets
 * the key, reference flag and statistics, stores the text and calls parse, emptying the text again
 * on failure. compare orders entries by key, then by the further headwords from getHeadwords, then
 * by source text.
 */
#include "dictlib/textdict/DictEntry.h"

#include <algorithm>
#include <stdexcept>

namespace DictLib {

bool DictEntry::getHeadwords(CoreLib::Array<Homonym>&) const { return false; }

bool DictEntry::setText(const char* text) {
  // Only a non-empty text equal to the stored one takes this shortcut, and the key and statistics
  // of the earlier parse then stay as they are.
  if (text != nullptr && *text != '\0' && !_text.isEmpty() && _text == text) return true;
  key.clear();
  _isReference = 0;
  _statistics = EntryStatistics();
  _text = text;
  if (_text.isEmpty()) return false;
  if (parse()) return true;
  // A failed parse must not pass for a parsed entry when the same text comes again.
  _text.empty();
  key.clear();
  return false;
}

CoreLib::StrEx DictEntry::toStoredText() const {
  CoreLib::StrEx stored = key.headword.getNormalizedText(_language);
  stored += kSeparator;
  stored += _text;
  return stored;
}

int DictEntry::compareKeys(const Homonym& a, const Homonym& b) {
  if (int d = a.compare(b)) return d;
  const std::int32_t ha = a.numbering.homonym;
  const std::int32_t hb = b.numbering.homonym;
  if (ha != hb) return ha < hb ? -1 : 1;
  return a.headword.compare(b.headword);
}

int DictEntry::compare(const DictEntry& other) const {
  if (isEmpty() || other.isEmpty())
    throw std::invalid_argument("DictEntry::compare: an empty entry");
  if (int d = compareKeys(key, other.key)) return d;
  CoreLib::Array<Homonym> mine;
  CoreLib::Array<Homonym> theirs;
  getHeadwords(mine);
  other.getHeadwords(theirs);
  const int n = std::min(mine.getSize(), theirs.getSize());
  for (int i = 0; i < n; ++i)
    if (int d = compareKeys(mine[i], theirs[i])) return d;
  // When the shared headwords are equal, the entry with fewer headwords sorts first, e.g. 1
  // against 2 gives -1.
  if (mine.getSize() != theirs.getSize()) return mine.getSize() - theirs.getSize();
  return _text.compare(other._text);
}

}  // namespace DictLib
