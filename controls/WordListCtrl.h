// The list-view word list: a report list over a result list that holds no row data of its
// own (rows and texts are read from the list on demand), with groups that collapse, keys
// that jump to words, hot tracking, word links, sorting by a header click, a column menu
// and tooltips for cut-off cells. It paints every row itself: stressed letters in colour,
// tinted backgrounds by selection, hot row, sort column, stored lists and frequency.
//
// What the window messages told the owner, the signals tell the view; typing keys (letters,
// Backspace, Enter on a word) are posted to the parent widget, which passes them to the
// word input.
#pragma once

#include <QAbstractItemModel>
#include <QTreeView>
#include <array>
#include <memory>
#include <vector>

#include "controls/DrawUtils.h"
#include "controls/ExceptionBoundary.h"
#include "controls/IWordListCtrl.h"
#include "controls/ImageList.h"
#include "controls/WordListColumns.h"
#include "dictlib/results/Categories.h"

class CWordListCtrl;

// The rows as Qt sees them: the words alone, or one row per group with the group's words
// under it. A row index of the list is an "item"; groups are above the items.
class CWordListModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  explicit CWordListModel(CWordListCtrl* ctrl);

  // New rows: the count, and the groups when they cover every row (else the list is flat).
  void Reset(int count, const DictLib::Categories* groups);
  bool IsGrouped() const { return _grouped; }
  const DictLib::Categories& Groups() const { return _groups; }
  int ItemCount() const { return _count; }

  int ItemOf(const QModelIndex& index) const;   // -1 for a group row
  int GroupOf(const QModelIndex& index) const;  // a group row's group, else -1
  QModelIndex IndexOfItem(int item, int column = 0) const;
  QModelIndex IndexOfGroup(int group) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  void HeaderChanged() { emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); }

 private:
  CWordListCtrl* _ctrl;
  int _count = 0;
  bool _grouped = false;
  DictLib::Categories _groups;
};

class CWordListCtrl : public QTreeView, public IWordListCtrl, public CImageListCtrl {
  Q_OBJECT
 public:
  explicit CWordListCtrl(QWidget* parent = nullptr);
  ~CWordListCtrl() override;

  // IWordListCtrl
  QWidget* GetWnd() override { return this; }
  CoreLib::CPtr<DictLib::IResultWords> GetWords() override { return _words; }
  bool SetWords(DictLib::IResultWords* words, bool rebuild) override;
  bool CopyStateFrom(IWordListCtrl* other) override;
  bool Rebuild() override;
  bool IsEmpty() override;
  void Clear() override;
  int GetCount() override;
  CoreLib::CPtr<DictLib::IOutputWord> GetOutputWord(int i) override;
  bool SupportsGroups() override { return true; }
  bool IsGroupingOn() override { return groupingOn; }
  bool SetGrouping(bool on) override;
  bool IsGroupExpanded(int g) override;
  bool ExpandGroup(int g, bool expand) override;
  bool ExpandAllGroups(bool expand) override;
  bool AreAllGroupsExpanded() override;
  bool AreAllGroupsCollapsed() override;
  DictLib::AccentOutputMode GetAccentMode() override { return accentMode; }
  std::uint32_t GetColor() override { return _background; }
  std::uint8_t GetFontSize() override { return fontSize; }
  bool SetAccentMode(DictLib::AccentOutputMode mode) override;
  bool SetColor(std::uint32_t color) override;
  bool SetFontSize(std::uint8_t level) override;
  bool CanColorBy(DictLib::WordField field) override;
  DictLib::WordField GetColoringType() override { return coloringType; }
  bool SetColoringType(DictLib::WordField field) override;
  bool IsAutoColoring() override { return autoColoring; }
  bool SetAutoColoring(bool on) override;
  bool IsBoldShown() override { return boldShown; }
  bool ShowBold(bool on) override;
  bool HasWordLinks() override { return wordLinks; }
  bool SetWordLinks(bool on) override;
  bool IsMarkingOn() override { return _marking; }
  bool SetMarking(bool on) override;
  int GetSelectedIndex() override;
  bool IsSelected(int i) override;
  bool SetSelected(int i, bool on) override;
  bool SelectAll() override;
  bool ClearSelection() override;
  bool GetSelection(std::vector<int>& rows) override;
  bool SetSelection(const std::vector<int>& rows) override;
  bool HasFocus() override { return hasFocus(); }
  void SetFocus() override { setFocus(Qt::OtherFocusReason); }
  int GetFocusedIndex() override;
  bool IsFocused(int i) override;
  bool SetFocused(int i, bool on) override;
  bool SetSelectedAndFocused(int i, bool on) override;
  bool SelectOnly(int i) override;
  bool IsItemVisible(int i) override;
  bool ScrollToTop(int i) override;
  bool EnsureFocusedVisible() override;
  DictLib::SortOrder GetSortOrder() override { return _sortOrder; }
  bool IsSortAscending() override { return _ascending; }

  // Further operations of the views.
  // Only before the control is first shown (std::invalid_argument after).
  void SetColumns(const CWordListColumns& columns);
  const CWordListColumns& GetColumns() const { return _columns; }
  void HideHeader(bool hide);
  // What the word column's header names the count by in place of "Найдено" (empty: the
  // column's own name), for a list that offers words rather than finds them.
  void SetCountCaption(const QString& caption);
  void SetSingleSelection(bool on);
  void ShowColumnImages(int column, bool on);
  void ForgetListStamp() { _stamp = 0; }
  void LayoutColumns(bool ensureFocusedVisible);
  // The width a column's header needs to show the text whole (with its sort mark).
  int HeaderWidth(int column, const QString& text) const;
  // Widens the shown columns after the first towards their header names out of the spare
  // pixels; the pixels used.
  int WidenToHeaders(int spare);
  bool SetSort(const DictLib::SortOrder& order, bool ascending);
  QString GetCellText(int item, int column);
  // A word's text in the word column: the word, and the headword it is a form of.
  static QString WordCellText(const DictLib::IOutputWord& word, bool marks);
  // The grammemes of one word that another word reading alike lacks ("од" of the animate
  // "кошка" beside the inanimate one), joined by commas; empty when none.
  static QString GramDifference(const DictLib::IOutputWord& word,
                                const DictLib::IOutputWord& other);
  QString GetCellTooltipText(int item, int column);
  bool IsPartOfSpeechWide() const { return _posWide; }
  // The column menu as it would show now: (column index, text, checked, enabled) of
  // each column but the word column. ToggleColumn is what choosing an entry does.
  struct ColumnMenuEntry {
    int column;
    QString text;
    bool checked, enabled;
  };
  std::vector<ColumnMenuEntry> ColumnMenuEntries() const;
  // A column's header as it shows: its name, its short name when the column is too
  // narrow for that, or a name cut with an ellipsis.
  QString HeaderShownText(int column) const;
  void ToggleColumn(int column);
  // The group of a header row under the point in viewport coordinates; -1 when none.
  int GroupAt(const QPoint& pos) const;
  // The row colours in use (index selected x 4 + hot x 2 + sort column).
  COLORREF RowColor(int index) const { return _rowColors[size_t(index)]; }
  COLORREF CellBackColor(int item, bool selected, bool hot, bool sortColumn);
  int HotItem() const { return _hotItem; }
  const QString& AltSearchText() const { return _altText; }
  void SetNotify(bool on) { _notify = on; }
  // The settings that tint rows by frequency and colour the columns' texts.
  void SetColouredSettings(bool background, bool text);
  // Caps Lock as the keyboard reports it: XKB on X11; -1 where it cannot be read.
  static int ReadCapsLock();

 signals:
  // What the list tells the view that owns it.
  void contextMenuRequested(const QRect& screenRect, int item);
  void wordDoubleClicked(int item);
  void wordLinkClicked(int item, int field);
  void sortOrderSet(DictLib::SortOrder order, bool ascending);
  void deletePressed();
  void spacePressed();
  void focusedSelected(int item);
  void groupToggled(int group, bool expanded);

 protected:
  void drawRow(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  friend class CWordListModel;
  class RedrawSuspender;

  void RebuildView();
  void RebuildGroups();
  void UpdateHeaderText();
  void UpdateSortIndicator();
  void BuildColors();
  void ApplyFonts();
  void ApplyGrouping();
  void ApplySelectionMode();
  void UpdateEffectiveColoring();
  void Repaint() { viewport()->update(); }
  void RepaintItem(int item);
  void RefreshHotItem();
  void SetHotItem(int item);
  bool JumpToWord(const QString& typed, bool shift);
  bool AltSearch(QKeyEvent* e);
  bool ForwardKeyToParent(QKeyEvent* e);
  void ShowColumnMenu(const QPoint& globalPos);
  void ShowCellTooltip(const QPoint& pos);
  void OnHeaderClicked(int section);
  int HitTestWordLink(const QPoint& pos, int* column = nullptr);
  QRect GetWordTextRect(int item, int column, const QRect& cell);
  QRect CellRect(int item, int column) const;

  // Drawing (one row at a time).
  void DrawRow(QPainter& p, int item, const QRect& rect, bool selected, bool focused, bool hot);
  void DrawGroupRow(QPainter& p, int group, const QRect& rect, bool focused);
  QRect DrawCellText(QPainter& p, int item, int column, QRect r, bool selected, bool hot,
                     COLORREF back, const DictLib::IOutputWord* word);
  void DrawCellImage(QPainter& p, int item, int column, const QRect& cell, const QRect& text,
                     bool selected, bool hot, const DictLib::IOutputWord* word);
  void DrawStressedLetters(QPainter& p, int item, int column, const QString& shown,
                           const QString& full, const QRect& r, bool right, COLORREF back,
                           bool selected, bool focused, bool hot, const DictLib::IOutputWord* word);
  void DrawFocusFrame(QPainter& p, const QRect& rect, bool selected, bool hot);
  void DrawSearchPrefix(QPainter& p, int item, const QRect& rect);
  QFont CellFont(int column, DictLib::TextStyles style, bool hotLink) const;
  COLORREF CellTextColor(int column, bool selected, bool hotLink) const;
  int SortColumn() const;
  int ImageSpace(int column, int image) const;
  static QPixmap GroupSign(bool expanded);

  CWordListModel* _model;
  bool _marking = true;
  bool _singleSelection = false;
  std::uint32_t _userBackground = 0xFFFFFFFF;  // -1: the system window colour
  COLORREF _background = 0xFFFFFF;
  COLORREF _textColor = 0;
  std::array<COLORREF, 8> _rowColors{};
  std::array<std::array<COLORREF, 9>, 4> _shades{};
  bool _shadesOn = false;
  bool _shadesWanted = false;
  bool _coloredText = false;
  CoreLib::CPtr<DictLib::IResultWords> _words;
  std::int64_t _stamp = 0;
  DictLib::SortOrder _sortOrder{DictLib::WordField::none, 0};
  bool _ascending = true;
  bool _headerHidden = false;
  CWordListColumns _columns;
  bool _columnsInserted = false;
  bool _posWide = false;
  int _hotItem = -1;
  int _hotColumn = -1;
  bool _hotRowShown = false;
  int _altItem = -1;
  int _redrawSuspended = 0;
  bool _notify = true;
  QString _altText;
  QFont _listFont;
  QString _wordHeader;
  QString _countCaption;
  int _notifiedFocus = -1;
};
