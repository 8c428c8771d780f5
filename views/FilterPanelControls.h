// The filter panel's controls as the views fill, set and read them. A panel template may
// lack any control a view knows, so every helper takes a missing control (null) and leaves
// it alone.
#pragma once

#include <QString>
#include <vector>

#include "dictlib/container/NameForms.h"

class CNumberComboBox;
class QAbstractButton;

namespace PanelControls {

// A combo item's text from a row of a grammatical name table: its full name or its
// abbreviation, in Russian.
QString NameTableText(const DictLib::NameTable& table, int row, bool full);
// Selects the item that carries `data`; a negative data is no value and keeps the
// selection as it is.
void SelectData(CNumberComboBox* combo, int data);
void SetCheck(QAbstractButton* button, bool on);
// Writes the counts of the combo's items (the first counts.size() of them) and whether
// they are cut short or not known.
void ShowCounts(CNumberComboBox* combo, const std::vector<int>& counts, bool truncated,
                bool unknown);
// The counts are forgotten: every item shows without one.
void ResetCounts(CNumberComboBox* combo);
// Items with no results show again (while the input is typed nothing is counted).
void ShowEmptyItems(CNumberComboBox* combo);

}  // namespace PanelControls
