/*
 * Keeps the last seven prefix lists of a block in slots ranked by recency, so a repeated list can
 * be written as a slot number and read back. _recency holds the slot numbers from most to least
 * recent. store overwrites the least recent slot, take and store move the slot they use to the
 * front, and find only compares without changing the ranking.
 */
#include "rhymelib/PrefixListCache.h"

#include <cstring>

namespace RhymeLib {

namespace {

bool sameList(const PrefixList& a, const PrefixList& b) {
  if (a.getSize() != b.getSize()) return false;
  for (int i = 0; i < a.getSize(); ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

}  // namespace

void PrefixListCache::clear() {
  for (int s = 0; s < slotCount; ++s) {
    _slots[s].removeAll();
    _recency[s] = s;
  }
}

void PrefixListCache::_makeMostRecent(int s) {
  // Example: with the recency 0..6, s = 4 gives 4, 0, 1, 2, 3, 5, 6.
  int at = 0;
  while (_recency[at] != s) ++at;
  for (; at > 0; --at) _recency[at] = _recency[at - 1];
  _recency[0] = s;
}

int PrefixListCache::store(const PrefixList& list) {
  int s = _recency[slotCount - 1];
  // A slot is only copied out again or compared, never searched: a block copy through the
  // plain array is enough, and the slot honestly claims no sorted items.
  const int n = list.getSize();
  _slots[s].setSize(0);
  _slots[s].setSize(n);
  if (n > 0)
    std::memcpy(static_cast<CoreLib::Array<PrefixID>&>(_slots[s]).getData(), list.getData(),
                sizeof(PrefixID) * std::size_t(n));
  _makeMostRecent(s);
  ++listsRead;
  prefixesDelivered += static_cast<std::uint32_t>(list.getSize());
  return s;
}

bool PrefixListCache::take(int slot, int expectedCount, PrefixList& list) {
  // The slot, recency and counters change only when the reference succeeds.
  if (slot < 0 || slot >= slotCount || _slots[slot].getSize() != expectedCount) return false;
  _makeMostRecent(slot);
  list.setSize(0);
  for (const PrefixID& id : _slots[slot]) list.add(id);
  ++referencesResolved;
  prefixesDelivered += static_cast<std::uint32_t>(expectedCount);
  return true;
}

int PrefixListCache::find(const PrefixList& list) const {
  // An empty list is never looked up, so empty slots cannot match it.
  if (list.isEmpty()) return -1;
  for (int s = 0; s < slotCount; ++s)
    if (sameList(_slots[s], list)) return s;
  return -1;
}

}  // namespace RhymeLib
