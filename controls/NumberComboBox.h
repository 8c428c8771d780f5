// The drop-down list of a filter panel: one item per value of a filter, each showing,
// right-aligned after its text, how many result words have that value. The special item
// stands for all values and carries the total. Items with no words can be hidden unless
// the counts are only lower bounds or unknown. The shown rows carry their item index as
// data; views identify values by item index, never by row.
//
// User input never raises and never selects by itself while the list is closed: the
// arrow keys open the list (the extended keyboard interface), and a choice is reported
// by itemChosen only. Selections made through the operations report nothing.
#pragma once

#include <QComboBox>
#include <QString>
#include <vector>

class CNumberComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit CNumberComboBox(QWidget* parent = nullptr);

  // The item that stands for all values; a view sets it.
  int specialItem = 0;

  // Appends an item; -1 when it is hidden (hide empty on, count <= 0, not special),
  // else its row.
  int AddItem(const QString& text, int count);
  QString GetItemText(int i) const;
  int GetItemCount() const { return int(_texts.size()); }
  int GetCount(int i) const;
  bool SetItemCount(int i, int count);
  bool SetCounts(const std::vector<int>& counts, bool hideEmpty);
  void ResetCounts();
  void ShowEmptyItems(bool show);
  bool SetCountsTruncated(bool truncated);
  bool SetCountsUnknown(bool unknown);
  bool IsHideEmpty() const { return _hideEmpty; }
  void RebuildList();
  // Every other item with a count has exactly the special item's count (hide empty on);
  // a count above the special item's is std::invalid_argument.
  bool IsSpecialRedundant() const;

  int GetSelectedData() const;
  bool SelectByData(int i);
  bool SelectPrevItem();
  bool SelectNextItem();

  // The count text of a row's item: "" for no count, " ?", " >N" or " N".
  QString CountText(int item) const;
  int ItemHeight() const;

 signals:
  // The user chose the item (by its index).
  void itemChosen(int item);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  friend class CNumberComboDelegate;
  void checkIndex(int i) const;
  bool SyncHideEmpty();

  mutable int _itemHeight = 0;
  bool _hideEmpty = false;
  bool _upToDate = true;
  bool _truncated = false;
  bool _unknown = false;
  std::vector<QString> _texts;
  std::vector<int> _counts;
};
