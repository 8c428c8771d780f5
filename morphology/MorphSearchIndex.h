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
  // A slot holds an ending's number or a stem's first line (-1: empty) and the text's
  // hash, so that most probes never touch the text.
  struct Slot {
    std::int32_t value = -1;
    std::uint32_t hash = 0;
  };
  static std::uint32_t hash(const char* text, int length);
  static std::vector<Slot> makeTable(int items);
  static void insert(std::vector<Slot>& table, std::uint32_t h, std::int32_t value);

  MorphDict& _dict;
  std::vector<Slot> _endings;
  std::vector<Slot> _stems;
};

}  // namespace DictLib
