// Hash tables over a grammatical dictionary held in memory: the number of each ending
// and the first lemma line of each stem. The word analysis asks both for every split
// of every word; walking the endings automaton and bisecting the sorted lemma lines in
// alphabet order would cost most of its time. Built once, from data that never change
// while the dictionary stays loaded.
#pragma once

#include <cstdint>
#include <vector>

namespace DictLib {

class MorphDict;

class MorphSearchIndex {
 public:
  // The dictionary's lemma lines must be in memory and its ending cache filled.
  explicit MorphSearchIndex(MorphDict& dict);

  // The ending's number in the endings automaton ("#" for the empty ending); -1 when it
  // is none.
  int endingNumber(const char* text, int length) const;
  // The first lemma line whose stem is the text (the line begins with it and "+"); -1
  // when there is none. The lines of one stem follow each other.
  int firstLineOfStem(const char* text, int length) const;

 private:
  // A table of one 32-bit word a slot: the low bits hold the value (an ending's number
  // or a stem's first line) plus one, 0 marking an empty slot; the bits above them hold
  // the top of the text's hash, so that most probes never touch the text. Half the
  // memory of a value and a whole hash a slot: the stems' table alone has half a million
  // slots, kept for as long as the dictionary stays loaded.
  struct Table {
    std::vector<std::uint32_t> slots;
    int valueBits = 0;

    void make(int items);
    void insert(std::uint32_t hash, std::int32_t value);
    std::uint32_t tagOf(std::uint32_t hash) const {
      return valueBits >= 32 ? 0 : (hash >> valueBits) << valueBits;
    }
    std::uint32_t valueMask() const {
      return valueBits >= 32 ? ~std::uint32_t(0) : (std::uint32_t(1) << valueBits) - 1;
    }
    // Calls `match(value)` for every value whose tag fits the hash until it returns true;
    // returns that value, else -1.
    template <class Match>
    std::int32_t find(std::uint32_t hash, Match match) const {
      const std::size_t mask = slots.size() - 1;
      const std::uint32_t tag = tagOf(hash), values = valueMask();
      for (std::size_t slot = hash & mask; slots[slot] != 0; slot = (slot + 1) & mask) {
        if ((slots[slot] & ~values) != tag) continue;
        const std::int32_t value = std::int32_t((slots[slot] & values) - 1);
        if (match(value)) return value;
      }
      return -1;
    }
  };
  static std::uint32_t hash(const char* text, int length);

  MorphDict& _dict;
  Table _endings;
  Table _stems;
};

}  // namespace DictLib
