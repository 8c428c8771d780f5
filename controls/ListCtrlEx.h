// A small owner-drawn list of choices: one row per item, each with its own enabled state,
// image and colours. It tracks the row under the mouse, paints selected and hot rows with
// a horizontal gradient, and lets item images act as small buttons. The dictionary
// switcher of the filter panel and the detail list of the card views are built on it.
#pragma once

#include <QListWidget>
#include <array>
#include <vector>

#include "controls/DrawUtils.h"
#include "controls/ImageList.h"

class CListCtrlEx : public QListWidget, public CImageListCtrl {
  Q_OBJECT
 public:
  static constexpr COLORREF kDefault = 0xFF000000;
  struct Item {
    QString text;
    QString secondText;
    bool enabled = true;
    int image = -1;
    // By state, index selected x 2 + hot: normal, hot, selected, selected and hot.
    std::array<COLORREF, 4> background{kDefault, kDefault, kDefault, kDefault};
    // The first for unselected rows, the second for selected ones.
    std::array<COLORREF, 4> textColor{kDefault, kDefault, kDefault, kDefault};
  };

  explicit CListCtrlEx(QWidget* parent = nullptr);

  int AddItem(const Item& item);
  void DeleteItem(int i);
  void DeleteAllItems();
  int GetItemCount() const { return int(_items.size()); }
  const Item& GetItem(int i) const;
  int GetSelectedIndex() const;
  bool IsSelected(int i) const;
  bool SetSelected(int i, bool on);
  int GetFocusedIndex() const;
  bool IsFocused(int i) const;
  bool SetFocused(int i, bool on);
  bool SetSelectedAndFocused(int i, bool on);
  bool EnableItem(int i, bool on);
  bool IsItemEnabled(int i) const;
  int GetItemImage(int i) const;
  bool SetPanelBackground(bool on);
  bool SetRoundCorners(bool on);
  bool SetBorderColor(std::int64_t color);  // -1 none; kDefault the style's frame colour
  bool SetImagePosition(int position);      // 0..3
  bool SetImageButtons(bool on);
  void SetSubtextFont(const QFont* font) { _subtextFont = font; }
  int CalcContentHeight() const;
  int FitHeightToContent();

  int GetItemHeight(int i) const;
  COLORREF GetItemBackground(int i) const;
  COLORREF GetItemTextColor(int i) const;
  QRect GetImageRect(int i) const;
  int HotRow() const { return _hotByMouse ? _hot : -1; }
  int HotImage() const { return _hotImage; }
  int PressedImage() const { return _pressedImage; }

  double rowHeightFactor = 1.0;

 signals:
  void hotRowChanged(int row);       // posted; -1 when none
  void imageButtonClicked(int row);  // posted

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  bool event(QEvent* e) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  friend class CListCtrlExDelegate;
  void checkIndex(int i) const;
  void DrawItem(QPainter& p, int i, const QRect& rect);
  void RepaintRow(int i);
  int RowAt(const QPoint& pos) const;

  bool _panelBackground = false;
  COLORREF _windowColor;
  const QFont* _subtextFont = nullptr;
  int _cornerRadius = 0;
  std::int64_t _borderColor = -1;
  int _borderWidth = 1;
  int _hot = -1;
  bool _hotByMouse = false;
  int _hotImage = -1;
  int _pressedImage = -1;
  int _imagePosition = 0;
  bool _imageButtons = false;
  std::vector<Item> _items;
};
