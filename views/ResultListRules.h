// The rules of the result-list view that stand apart from its windows: which row takes
// the focus after selected rows left the list, how selected words are joined for the
// clipboard, and the order of the three layouts.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace ResultListRules {

// The result layouts: in line, in columns, the detailed table.
enum Layout : int { inLine = 0, columns = 1, table = 2 };
inline int NextLayout(int layout) { return (layout + 1) % 3; }

// The row to focus once the selected rows (ascending) are gone from a list of
// `oldCount` rows, the focused row among them: the first row after the focused row's run
// of selected rows when rows remain below, else the last one before that run; its index
// in the shorter list, clamped to its last row; 0 when no row remains.
int FindRowAfterRemoval(const std::vector<int>& selected, int focused, int oldCount);

// Selected words for the clipboard. Format 0: separated by a blank; 1: by ", "; 2: the
// first word, then the others in parentheses separated by ", ". One word stands alone in
// every format.
QString JoinSelection(const QStringList& words, int format);

}  // namespace ResultListRules
