/*
 * Locates items and groups in a Categories list, where each group covers the next itemCount items,
 * by summing counts from the first group. Also appends groups and builds syllable-count names from
 * strings loaded by numeric id.
 */
#include "dictlib/results/Categories.h"

#include <stdexcept>

#include "corelib/HtmlText.h"

namespace DictLib {

int Categories::getFirstItemOfCategory(int c) const {
  if (c < 0 || c >= getCount())
    throw std::invalid_argument("getFirstItemOfCategory: no such group");
  int first = 0;
  for (int i = 0; i < c; ++i) first += getAt(i).itemCount;
  return first;
}

int Categories::findCategoryOfItem(int n) const {
  if (n < 0) throw std::invalid_argument("findCategoryOfItem: negative item");
  int end = 0;
  for (int c = 0; c < getCount(); ++c) {
    end += getAt(c).itemCount;
    // With counts 2 and 3, item 4 passes group 0 (end 2) and stops in group 1 (end 5); item 5
    // returns -1.
    if (n < end) return c;
  }
  return -1;
}

int Categories::addCategory(const CoreLib::StrEx& name, int count, int id) {
  Category category;
  category.name = name;
  category.itemCount = category.secondCount = count;
  category.id = id;
  return add(std::move(category));
}

CoreLib::StrEx syllableCountName(int n) {
  static constexpr unsigned kFirstId = 1280;  // n = 0 .. 4 at 1280, 1282, ...
  static constexpr unsigned kManyId = 1290;
  // n = 3 loads string 1286; negative n and n above 4 fill the number into the format string
  // instead.
  if (n >= 0 && n <= 4)
    return CoreLib::loadLangString(kFirstId + 2 * unsigned(n), CoreLib::LangNotSet);
  CoreLib::StrEx format = CoreLib::loadLangString(kManyId, CoreLib::LangNotSet);
  return CoreLib::formatString(format.c_str(), n);
}

}  // namespace DictLib
