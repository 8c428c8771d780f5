/*
 * Implements the panel helpers. Each returns at once on a null control, and the setters change a
 * control only when its state differs from the wanted one, so a value already shown is not set
 * again.
 */
#include "views/FilterPanelControls.h"

#include <QAbstractButton>

#include "controls/NumberComboBox.h"
#include "controls/WordText.h"

namespace PanelControls {

QString NameTableText(const DictLib::NameTable& table, int row, bool full) {
  // The row's forms are always taken in Russian, and the chosen string goes through FromCp1251
  // before it becomes a QString.
  const DictLib::NameForms& f = table.row(row, CoreLib::LangRussian);
  return FromCp1251(full ? f.getFullName() : f.getAbbreviation());
}

void SelectData(CNumberComboBox* combo, int data) {
  if (combo && data >= 0 && combo->GetSelectedData() != data) combo->SelectByData(data);
}

void SetCheck(QAbstractButton* button, bool on) {
  if (button && button->isChecked() != on) button->setChecked(on);
}

void ShowCounts(CNumberComboBox* combo, const std::vector<int>& counts, bool truncated,
                bool unknown) {
  if (!combo) return;
  // Stops at the shorter of the two: five counts for a three-item combo write three, and items
  // past the counts keep theirs.
  for (int i = 0; i < int(counts.size()) && i < combo->GetItemCount(); ++i)
    combo->SetItemCount(i, counts[std::size_t(i)]);
  combo->SetCountsTruncated(truncated);
  combo->SetCountsUnknown(unknown);
  // Rebuilt once, after the counts and both flags are written.
  combo->RebuildList();
}

void ResetCounts(CNumberComboBox* combo) {
  if (!combo) return;
  combo->ResetCounts();
  combo->RebuildList();
}

void ShowEmptyItems(CNumberComboBox* combo) {
  if (combo) combo->ShowEmptyItems(true);
}

}  // namespace PanelControls
