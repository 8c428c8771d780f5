// The groups of a word list: consecutive runs of its shown words, one per value of the
// grouping key, each with a name and a count.
#pragma once

#include <cstdint>

#include "corelib/Array.h"
#include "corelib/StrEx.h"

namespace DictLib {

struct Category {
  CoreLib::StrEx name;
  int itemCount = 0;  // shown words in the group
  int secondCount = 0;
  int id = 0;  // the value of the grouping key the group stands for
  // The list was cut to its maximum count, so the count may be incomplete.
  std::uint8_t truncated = 0;
};

class Categories : public CoreLib::Array<Category> {
 public:
  // The index of group c's first item: the counts of the groups before it.
  int getFirstItemOfCategory(int c) const;
  // The group that holds item n; -1 when n lies beyond every group.
  int findCategoryOfItem(int n) const;
  // Appends a group whose second count equals its item count.
  int addCategory(const CoreLib::StrEx& name, int count, int id);
};

// "1 слог", "2 слога", ... in the current alphabet's language; n of 0 names all counts.
CoreLib::StrEx syllableCountName(int n);

}  // namespace DictLib
