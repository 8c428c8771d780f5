// Toolbars and menu images: a toolbar that paints its own two-tone gradient with optional
// border lines and a centred title, takes its normal, hot and disabled images from strips,
// and opens menus from drop-down buttons; a toolbar with a second one at its right end;
// the command images of menus; and menu items from the string table with images.
#pragma once

#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "controls/DrawUtils.h"
#include "controls/ImageList.h"

class CCommandRouter;
class CXSuperTooltip;
class QToolButton;

class CTrueColorToolBar : public QToolBar {
  Q_OBJECT
 public:
  enum ColorIndex {
    UpperStart,
    UpperEnd,
    LowerStart,
    LowerEnd,
    TitleText,
    TitleShadow,
    TopLine,
    BottomLine
  };
  struct DropDownInfo {
    int command = 0;
    QPointer<QMenu> menu;
    bool whole = false;
  };
  // The parts left and right of the title: the buttons' room on either side.
  struct Extent {
    int left = 0, right = 0;
  };

  explicit CTrueColorToolBar(QWidget* parent = nullptr);

  // Buttons from command ids (0: a separator), through the router's actions; each takes
  // the image its row names from the strips. False when the normal list is missing.
  bool LoadToolBar(const std::vector<int>& commands, CCommandRouter& router,
                   std::shared_ptr<CImageList> normal, std::shared_ptr<CImageList> hot,
                   std::shared_ptr<CImageList> disabled);
  virtual bool SetAlternateColors(bool on);
  bool IsAlternateColors() const { return _alternate; }
  COLORREF Color(ColorIndex i) const { return _colors[size_t(i)]; }
  bool SetIndent(int indent);
  int GetIndent() const { return _indent; }
  bool SetBorderLines(bool top, bool bottom);
  virtual void ApplyIndent();
  virtual Extent CalcButtonsExtent() const;
  int GetBarHeight() const;
  // The title, and a shorter name shown in its place where the whole one does not fit.
  bool SetTitle(const QString& title, const QString& shortTitle = QString());
  const QString& GetTitle() const { return _title; }
  // Where the title goes in a bar rectangle, and its alignment.
  QRect TitleRect(const QRect& bar, Qt::Alignment* align) const;
  // The title as drawn in this bar: its short name where the room between the buttons is
  // too narrow for the whole title, cut with an ellipsis only where that does not fit
  // either (the whole title then shows as the bar's tooltip).
  QString ShownTitle() const;
  // The pixels the bar lacks to show its title whole between its buttons; 0 when it fits.
  int TitleShortfall() const;
  void AddDropDownButton(int command, QMenu* menu, bool whole);
  bool HasDropDownStyle() const { return _dropDownStyle; }
  QToolButton* ButtonOf(int command) const;
  // The button borders (top, bottom) that ApplyIndent set.
  QMargins Borders() const { return contentsMargins(); }

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void ApplyColors();

 private:
  QString _title;
  QString _shortTitle;
  int _indent = 0;
  std::array<COLORREF, 8> _colors{};
  bool _alternate = false;
  bool _topLine = false, _bottomLine = false;
  bool _dropDownStyle = false;
  std::map<int, DropDownInfo> _dropDowns;
};

class CToolBarEx : public CTrueColorToolBar {
  Q_OBJECT
 public:
  explicit CToolBarEx(QWidget* parent = nullptr);
  bool CreateRightToolBar(const std::vector<int>& commands, CCommandRouter& router,
                          std::shared_ptr<CImageList> normal, std::shared_ptr<CImageList> hot,
                          std::shared_ptr<CImageList> disabled);
  CTrueColorToolBar* RightToolBar() const { return _right; }
  bool SetAlternateColors(bool on) override;
  void ApplyIndent() override;
  Extent CalcButtonsExtent() const override;
  void RecalcLayout();
  bool HideButton(int command, bool hide);
  bool EnableButton(int command, bool enable);
  bool CheckButton(int command, bool check);
  void AttachSuperTooltip(CXSuperTooltip& tooltip);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  QAction* FindAction(int command) const;
  CTrueColorToolBar* _right = nullptr;
};

// The commands whose 16-by-16 images the menu strip holds, in the strip's order.
namespace MenuImageCommand {
enum : int {
  favoritesList = 40009,
  addToSelected = 40012,
  removeFromSelected = 40013,
  sortAscending = 41016,
  sortDescending = 41017,
  // No command of their own: the sort direction's images when the list is sorted by the
  // word or by the word list.
  wordSortAscending = 41018,
  wordSortDescending = 41019,
  // The left and right arrows.
  arrowLeft = 41030,
  arrowRight = 41031,
};
}

// The images of nine commands for menus and word lists.
class MenuCommandImages {
 public:
  MenuCommandImages();
  // Each list from its strip (16 x 16 images); false when the normal one fails (the others
  // are then not loaded).
  bool LoadImageLists(const QImage& normal, const QImage& hot, const QImage& disabled,
                      const QImage& fourth);
  // Our own drawn strips.
  bool LoadOwnImages();
  std::shared_ptr<CImageList> GetNormalImages() const { return _lists[0]; }
  std::shared_ptr<CImageList> GetHotImages() const;
  std::shared_ptr<CImageList> GetDisabledImages() const;
  int GetImageIndex(int command) const;

 private:
  std::map<int, int> _map;
  std::array<std::shared_ptr<CImageList>, 4> _lists;
};

// A menu image drawn on a background colour (-1: the window colour); std::invalid_argument
// for a missing list or an index outside it.
QPixmap ImageToMenuBitmap(const CImageList* list, int index, std::int64_t background);

class CMenuEx : public QMenu {
  Q_OBJECT
 public:
  using QMenu::QMenu;
  // An item for a command with the text of a string id (of the command's row when 0; the
  // item names the command's key, from its row too).
  QAction* AppendItem(CCommandRouter& router, int command, unsigned stringId, bool enabled);
  bool SetItemImage(QAction* item, const CImageList* list, int index);
};
