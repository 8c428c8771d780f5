/*
 * Implements the two rules declared in the header without any window. The focus row is found by
 * binary searches over the sorted selection. The clipboard text is built by choosing a separator
 * by format.
 */
#include "views/ResultListRules.h"

#include <algorithm>

namespace ResultListRules {

int FindRowAfterRemoval(const std::vector<int>& selected, int focused, int oldCount) {
  auto isSelected = [&](int row) {
    return std::binary_search(selected.begin(), selected.end(), row);
  };
  int runStart = focused;
  while (runStart > 0 && isSelected(runStart - 1) && isSelected(runStart)) --runStart;
  const auto from = std::lower_bound(selected.begin(), selected.end(), focused);
  const int selectedBelow = int(selected.end() - from);
  int target = -1;
  if (selectedBelow < oldCount - focused) {
    for (int row = focused; row < oldCount; ++row)
      if (!isSelected(row)) {
        target = row;
        break;
      }
  } else {
    for (int row = runStart - 1; row >= 0; --row)
      if (!isSelected(row)) {
        target = row;
        break;
      }
  }
  const int newCount = oldCount - int(selected.size());
  if (target < 0 || newCount <= 0) return 0;
  const int removedBefore =
      int(std::lower_bound(selected.begin(), selected.end(), target) - selected.begin());
  // Example: six rows, {2,3} selected, row 3 focused. One selected row lies at or below row 3,
  // against three rows, so the scan down finds row 4. Two rows are removed before it and four
  // remain, which gives min(2, 3) = 2.
  return std::min(target - removedBefore, newCount - 1);
}

QString JoinSelection(const QStringList& words, int format) {
  if (words.size() <= 1) return words.isEmpty() ? QString() : words.front();
  switch (format) {
    case 1:
      return words.join(QStringLiteral(", "));
    case 2:
      return words.front() + QStringLiteral(" (") + words.mid(1).join(QStringLiteral(", ")) +
             QLatin1Char(')');
    default:
      return words.join(QLatin1Char(' '));
  }
}

}  // namespace ResultListRules
