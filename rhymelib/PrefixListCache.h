// The shared-list cache of a rhyme block: records whose prefix lists repeat an earlier
// one of the same block name its slot instead of storing it again. One per reader and
// per writer, emptied at the start of every block; writer and reader keep it in step.
#pragma once

#include <cstdint>

#include "corelib/Array.h"
#include "rhymelib/Rhyme.h"

namespace RhymeLib {

class PrefixListCache {
 public:
  static constexpr int slotCount = 7;

  PrefixListCache() { clear(); }

  // Empty slots and the recency 0, 1, ... 6 from most to least recent.
  void clear();

  // A list that follows in the file: copied into the least recent slot, which becomes
  // the most recent. Returns that slot.
  int store(const PrefixList& list);
  // A reference to slot s: the slot becomes the most recent and its list is copied out.
  // False (nothing changed) for a slot outside 0..6 or a list of another length.
  bool take(int slot, int expectedCount, PrefixList& list);
  // The slot holding exactly this list, or -1; the writer's side of `take`.
  int find(const PrefixList& list) const;

  int mostRecent() const { return _recency[0]; }
  const PrefixList& slot(int s) const { return _slots[s]; }

  // Counters for the statistics: lists stored, references resolved, prefixes delivered.
  std::uint32_t listsRead = 0;
  std::uint32_t referencesResolved = 0;
  std::uint32_t prefixesDelivered = 0;

 private:
  void _makeMostRecent(int s);

  PrefixList _slots[slotCount];
  int _recency[slotCount] = {};
};

}  // namespace RhymeLib
