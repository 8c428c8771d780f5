/*
 * Shows a result word list in a tree view. A two-level model maps flat item numbers to rows,
 * either directly or under category groups, and the control fills cells from the list's output
 * words. Rebuild and RebuildView reload the model when the list's change time moves on, and keep
 * the focused item, the collapsed groups and the sort mark. LayoutColumns then fits the columns to
 * the viewport's width, and the header shows short or cut names where room is short. Most
 * selection and focus setters turn _notify off while they act, and RedrawSuspender counts nested
 * batches so that a batch repaints once.
 */
#include "controls/WordListCtrl.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QToolTip>
#include <algorithm>
#include <stdexcept>

#include "controls/DrawUtils.h"
#include "controls/WordText.h"
#include "corelib/Alphabet.h"
#include "dictlib/grammar/DGramTab.h"
#include "dictlib/grammar/FormAndLemma.h"
#include "dictlib/results/TimeStamp.h"

using DictLib::WordField;

namespace {

// The role of a header's short name in the model.
constexpr int kShortHeaderRole = Qt::UserRole;

// The column header. A name wider than its column shows its short name, or cut with an
// ellipsis when even that is too wide (a centred name clipped by the column would lose
// both its ends), and whole as its tooltip.
class CWordListHeader : public QHeaderView {
 public:
  explicit CWordListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

  // The pixels of a section its label cannot use: the margins and, on the sorted section,
  // the sort mark, as the style draws the label.
  int LabelMargins(int section) const {
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    int margins = 2 * margin;
    // With a margin of 4 and a header 20 pixels high, the sorted section loses 8 + 10 + 8 = 26
    // pixels. Before the header has a height, the height of its size hint is used.
    if (isSortIndicatorShown() && sortIndicatorSection() == section)
      margins += (height() > 0 ? height() : sizeHint().height()) / 2 + 2 * margin;
    return margins;
  }
  // The name as it fits the section.
  QString Shown(int section) const {
    const QString text = model()->headerData(section, orientation()).toString();
    const int room = sectionSize(section) - LabelMargins(section);
    // The full name is kept when it fits. Otherwise the short name, or the full name when there is
    // no short one, is elided to the room. The room is clamped at 0, so a section narrower than
    // its margins shows only what elidedText leaves.
    if (fontMetrics().horizontalAdvance(text) <= room) return text;
    const QString shortName =
        model()->headerData(section, orientation(), kShortHeaderRole).toString();
    return fontMetrics().elidedText(shortName.isEmpty() ? text : shortName, Qt::ElideRight,
                                    std::max(0, room));
  }

 protected:
  void initStyleOptionForIndex(QStyleOptionHeader* option, int section) const override {
    QHeaderView::initStyleOptionForIndex(option, section);
    // Overrides the label the base class set, so the style draws the fitted name rather than the
    // model's full one.
    option->text = Shown(section);
  }

  bool viewportEvent(QEvent* e) override {
    if (e->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(e);
      const int section = logicalIndexAt(help->pos());
      const QString text =
          section < 0 ? QString() : model()->headerData(section, orientation()).toString();
      // A tooltip appears only when the drawn label is not the whole name; otherwise the base
      // class handles the event.
      if (!text.isEmpty() && Shown(section) != text) {
        QToolTip::showText(help->globalPos(), text, viewport());
        return true;
      }
    }
    return QHeaderView::viewportEvent(e);
  }
};

}  // namespace

// ---------------------------------------------------------------------------- the model

CWordListModel::CWordListModel(CWordListCtrl* ctrl) : QAbstractItemModel(ctrl), _ctrl(ctrl) {}

// The reset invalidates every index the view holds. Example: groups of 5, 7 and 8 items with a
// count of 20 are kept; with a count of 21 the list stays flat. The sum is a long long so that
// large counts cannot overflow it.
void CWordListModel::Reset(int count, const DictLib::Categories* groups) {
  beginResetModel();
  _count = count;
  _groups.removeAll();
  _grouped = false;
  if (groups && groups->getCount() > 0) {
    // Groups must cover every row; a row left without one shows the whole list flat.
    long long covered = 0;
    for (int g = 0; g < groups->getCount(); ++g) covered += groups->getAt(g).itemCount;
    if (covered == count) {
      for (int g = 0; g < groups->getCount(); ++g) _groups.add(groups->getAt(g));
      _grouped = true;
    }
  }
  endResetModel();
}

int CWordListModel::ItemOf(const QModelIndex& index) const {
  if (!index.isValid()) return -1;
  // Index scheme: internalId 0 marks a top-level row, which is either a flat item or a group
  // header; g + 1 marks an item row under group g.
  if (!_grouped) return index.row();
  if (index.internalId() == 0) return -1;
  // The item is the group's first item plus the row: row 2 under a group whose first item is 5
  // gives item 7.
  return _groups.getFirstItemOfCategory(int(index.internalId()) - 1) + index.row();
}

int CWordListModel::GroupOf(const QModelIndex& index) const {
  // Only top-level rows of a grouped model are group headers.
  return index.isValid() && _grouped && index.internalId() == 0 ? index.row() : -1;
}

QModelIndex CWordListModel::IndexOfItem(int item, int column) const {
  if (item < 0 || item >= _count) return QModelIndex();
  if (!_grouped) return createIndex(item, column, quintptr(0));
  const int g = _groups.findCategoryOfItem(item);
  if (g < 0) return QModelIndex();
  // This is the inverse of ItemOf: item 7 in a group starting at item 5 becomes row 2 with
  // internalId g + 1.
  return createIndex(item - _groups.getFirstItemOfCategory(g), column, quintptr(g + 1));
}

QModelIndex CWordListModel::IndexOfGroup(int group) const {
  if (!_grouped || group < 0 || group >= _groups.getCount()) return QModelIndex();
  return createIndex(group, 0, quintptr(0));
}

QModelIndex CWordListModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column < 0 || column >= columnCount()) return QModelIndex();
  if (!parent.isValid()) {
    // At the top level the rows are groups when the model is grouped, and items otherwise.
    if (row >= (_grouped ? _groups.getCount() : _count)) return QModelIndex();
    return createIndex(row, column, quintptr(0));
  }
  const int g = GroupOf(parent);
  // Only group headers have children, and only as many rows as the group has items.
  if (g < 0 || row >= _groups.getAt(g).itemCount) return QModelIndex();
  return createIndex(row, column, quintptr(g + 1));
}

QModelIndex CWordListModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || !_grouped || child.internalId() == 0) return QModelIndex();
  // An item row rebuilds its group header's index from internalId. The header's column is 0, so
  // rowCount and GroupOf accept it.
  return createIndex(int(child.internalId()) - 1, 0, quintptr(0));
}

int CWordListModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return _grouped ? _groups.getCount() : _count;
  // Only column 0 of a header has children, as Qt's tree views expect.
  if (parent.column() != 0) return 0;
  const int g = GroupOf(parent);
  return g < 0 ? 0 : _groups.getAt(g).itemCount;
}

int CWordListModel::columnCount(const QModelIndex&) const { return int(_ctrl->_columns.size()); }

QVariant CWordListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return QVariant();
  const int g = GroupOf(index);
  // A group header shows its CP1251 name, then ": " and its item count, in column 0. The other
  // columns stay empty because RebuildGroups spans the first column over the row.
  if (g >= 0)
    return index.column() == 0
               ? FromCp1251(_groups.getAt(g).name) + QString(": %1").arg(_groups.getAt(g).itemCount)
               : QVariant();
  const int item = ItemOf(index);
  return item < 0 ? QVariant() : QVariant(_ctrl->GetCellText(item, index.column()));
}

Qt::ItemFlags CWordListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Group headers are enabled but not selectable, so a selection holds only item rows.
  if (GroupOf(index) >= 0) return Qt::ItemIsEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QVariant CWordListModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || section < 0 || section >= columnCount()) return QVariant();
  if (role == Qt::DisplayRole) {
    const CWordListColumn& c = _ctrl->_columns[size_t(section)];
    // The word column shows _wordHeader (a caption and a count) that UpdateHeaderText builds, when
    // it is set.
    if (c.field == WordField::word && !_ctrl->_wordHeader.isEmpty()) return _ctrl->_wordHeader;
    return c.HeaderText();
  }
  // CWordListHeader::Shown reads this role when the full name does not fit.
  if (role == kShortHeaderRole) return _ctrl->_columns[size_t(section)].ShortHeaderText();
  if (role == Qt::TextAlignmentRole) {
    const CWordListColumn& c = _ctrl->_columns[size_t(section)];
    // The header follows the column's alignment code, which UpdateSortIndicator changes for the
    // word column.
    return int(c.alignment == AlignRight    ? Qt::AlignRight | Qt::AlignVCenter
               : c.alignment == AlignCenter ? Qt::AlignHCenter | Qt::AlignVCenter
                                            : Qt::AlignLeft | Qt::AlignVCenter);
  }
  return QVariant();
}

// --------------------------------------------------------------------- redraw suspension

class CWordListCtrl::RedrawSuspender {
 public:
  explicit RedrawSuspender(CWordListCtrl* c) : _c(c) {
    // Only the outermost suspender turns viewport updates off; inner ones only raise the count.
    if (_c->_redrawSuspended++ <= 0) _c->viewport()->setUpdatesEnabled(false);
  }
  ~RedrawSuspender() {
    // When the last suspender goes, the count is reset to 0 so it cannot stay negative. Updates
    // are then turned back on and a single repaint is scheduled.
    if (--_c->_redrawSuspended <= 0) {
      _c->_redrawSuspended = 0;
      _c->viewport()->setUpdatesEnabled(true);
      _c->viewport()->update();
    }
  }

 private:
  CWordListCtrl* _c;
};

// ------------------------------------------------------------------------- the control

CWordListCtrl::CWordListCtrl(QWidget* parent)
    : QTreeView(parent), _model(new CWordListModel(this)), _columns(CWordListColumns::Default()) {
  groupingOn = false;
  accentMode = DictLib::AccentOutputMode::color;
  fontSize = 3;
  setHeader(new CWordListHeader(this));
  setModel(_model);
  // Uniform heights let LayoutColumns measure row 0 and multiply its height by the number of
  // visible rows.
  setUniformRowHeights(true);
  setRootIsDecorated(false);
  // With no indentation, the item rows under a group line up with the rows of a flat list.
  setIndentation(0);
  setItemsExpandable(true);
  // Double-clicking a group header does not expand or collapse it.
  setExpandsOnDoubleClick(false);
  setAllColumnsShowFocus(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);  // hot rows, word links and cell tooltips
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // LayoutColumns always fits the columns to the viewport's width, so no horizontal bar is needed.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setTextElideMode(Qt::ElideRight);
  header()->setSectionsMovable(false);
  header()->setSectionsClickable(true);
  header()->setStretchLastSection(false);
  // Sections are fixed; only LayoutColumns sets their widths.
  header()->setSectionResizeMode(QHeaderView::Fixed);
  header()->setContextMenuPolicy(Qt::CustomContextMenu);
  header()->setSortIndicatorShown(false);
  connect(header(), &QHeaderView::sectionClicked, this,
          [this](int s) { ExceptionBoundary::Run([&] { OnHeaderClicked(s); }); });
  connect(header(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint& pos) {
    ExceptionBoundary::Run([&] { ShowColumnMenu(header()->mapToGlobal(pos)); });
  });
  // Emits focusedSelected once for each newly focused and selected item. _notifiedFocus stops a
  // repeat when the selection changes again around the same focused item.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const int focused = GetFocusedIndex();
    if (_notify && focused >= 0 && IsSelected(focused) && _notifiedFocus != focused) {
      _notifiedFocus = focused;
      emit focusedSelected(focused);
    }
  });
  // The selection mode, the colours, the fonts (which lay out the columns) and the header text are
  // set in this order after the model is in place.
  ApplySelectionMode();
  BuildColors();
  ApplyFonts();
  UpdateHeaderText();
}

CWordListCtrl::~CWordListCtrl() = default;

void CWordListCtrl::SetColumns(const CWordListColumns& columns) {
  // Once the control has been shown, the column set is fixed.
  if (_columnsInserted)
    throw std::invalid_argument("CWordListCtrl::SetColumns after the window exists");
  _model->Reset(0, nullptr);
  _columns = columns;
  _model->Reset(0, nullptr);
  UpdateHeaderText();
}

void CWordListCtrl::showEvent(QShowEvent* e) {
  // The flag set here locks SetColumns. The layout runs only after the base class has shown the
  // view, so that it uses the real viewport width.
  _columnsInserted = true;
  QTreeView::showEvent(e);
  LayoutColumns(true);
}

void CWordListCtrl::focusInEvent(QFocusEvent* e) {
  // Taking the focus focuses no row by itself: the list starts without a focused word.
  const bool hadCurrent = currentIndex().isValid();
  QTreeView::focusInEvent(e);
  if (!hadCurrent && currentIndex().isValid()) {
    // Clears the current index with notification off, so no focusedSelected is emitted.
    const bool notify = std::exchange(_notify, false);
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    _notify = notify;
  }
}

bool CWordListCtrl::SetWords(DictLib::IResultWords* words, bool rebuild) {
  // Passing the same list again changes nothing and returns false.
  if (words == _words.get()) return false;
  _words = words;
  // A _stamp of 0 makes the next Rebuild reload the view and drop the selection and focus.
  _stamp = 0;
  if (rebuild) {
    Rebuild();
    // A null list makes Rebuild return at once, so the colours and rows are cleared here instead.
    if (!_words) {
      BuildColors();
      Clear();
    }
  }
  return true;
}

bool CWordListCtrl::CopyStateFrom(IWordListCtrl* other) {
  if (!other || other == this) return false;
  // Selection and focus are read by item number before anything here changes, and are applied
  // again after the rebuild.
  std::vector<int> selection;
  other->GetSelection(selection);
  const int focused = other->GetFocusedIndex();
  CoreLib::CPtr<DictLib::IResultWords> list = other->GetWords();
  // _stamp is reset only when the list changes, so the same list with an unchanged change time is
  // not reloaded.
  if (list.get() != _words.get()) {
    _words = list;
    _stamp = 0;
  }
  wordLinks = other->HasWordLinks();
  accentMode = other->GetAccentMode();
  coloringType = other->GetColoringType();
  UpdateEffectiveColoring();
  {
    // The suspender merges the rebuild, the grouping, the font change and the restored selection
    // into one repaint.
    RedrawSuspender quiet(this);
    Rebuild();
    if (other->SupportsGroups()) SetGrouping(other->IsGroupingOn());
    SetFontSize(other->GetFontSize());
    SetSelection(selection);
    SetFocused(focused, true);
  }
  return true;
}

bool CWordListCtrl::Rebuild() {
  if (!_words) return false;
  const std::int64_t stamp = _words->getChangeTime();
  // An equal, nonzero change time means nothing changed; a time of 0 rebuilds on every call.
  if (stamp == _stamp && stamp != 0) return false;
  RebuildView();
  _stamp = stamp;
  return true;
}

bool CWordListCtrl::IsEmpty() { return !_words || _words->isShownEmpty(); }

void CWordListCtrl::Clear() {
  {
    RedrawSuspender quiet(this);
    _words.release();
    _model->Reset(0, nullptr);
    BuildColors();
    // Without rows the header is hidden.
    header()->setVisible(false);
  }
  _stamp = 0;
  _altItem = -1;
  _hotItem = -1;
}

int CWordListCtrl::GetCount() { return _words ? _words->getCount() : 0; }

CoreLib::CPtr<DictLib::IOutputWord> CWordListCtrl::GetOutputWord(int i) {
  if (!_words) throw std::invalid_argument("CWordListCtrl::GetOutputWord without a list");
  return _words->createOutputWord(i);
}

void CWordListCtrl::RebuildView() {
  RedrawSuspender quiet(this);
  // The focused item is read before the model reset makes the current index invalid.
  const int first = GetFocusedIndex();
  RebuildGroups();
  _sortOrder = _words ? _words->getSortOrder() : _sortOrder;
  _ascending = _words ? _words->isAscending() : _ascending;
  UpdateSortIndicator();
  BuildColors();
  LayoutColumns(false);
  // _stamp is still the old value here, because Rebuild sets it afterwards. On a first build
  // (_stamp 0) the view starts with no selection or focus; otherwise the focused item is restored
  // by its number.
  if (_stamp == 0) {
    selectionModel()->clearSelection();
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    _notifiedFocus = -1;
  } else if (first >= 0) {
    selectionModel()->setCurrentIndex(_model->IndexOfItem(first), QItemSelectionModel::NoUpdate);
  }
  _hotItem = -1;
  UpdateHeaderText();
}

void CWordListCtrl::RebuildGroups() {
  const int count = _words ? _words->getCount() : 0;
  DictLib::Categories groups;
  // Groups are wanted only when grouping is on and the list is sorted by a key.
  const bool wanted = groupingOn && _words && _words->getSortOrder().key != WordField::none;
  const bool have = wanted && _words->getCategories(groups);
  // Collapsed groups stay collapsed while the same groups come back.
  std::vector<std::string> collapsed;
  // Collapsed groups are remembered by name, because the model reset drops every expansion state.
  if (_model->IsGrouped())
    for (int g = 0; g < _model->Groups().getCount(); ++g)
      if (!isExpanded(_model->IndexOfGroup(g)))
        collapsed.push_back(_model->Groups().getAt(g).name.c_str());
  _model->Reset(count, have ? &groups : nullptr);
  if (_model->IsGrouped()) {
    for (int g = 0; g < _model->Groups().getCount(); ++g) {
      // Spanning the first column lets a header's name use the whole row.
      setFirstColumnSpanned(g, QModelIndex(), true);
      const bool closed =
          std::find(collapsed.begin(), collapsed.end(),
                    std::string(_model->Groups().getAt(g).name.c_str())) != collapsed.end();
      // New groups and groups seen before as expanded open; groups seen before as collapsed stay
      // closed.
      setExpanded(_model->IndexOfGroup(g), !closed);
    }
  }
}

void CWordListCtrl::SetCountCaption(const QString& caption) {
  if (caption == _countCaption) return;
  _countCaption = caption;
  UpdateHeaderText();
}

void CWordListCtrl::UpdateHeaderText() {
  const int count = GetCount();
  QString text;
  const int w = _columns.IndexOf(WordField::word);
  if (w >= 0) {
    // A stored list uses string 3, then comes the caption, then the word column's header. Example:
    // caption C, 42 words and the shown-state flag give "C: >42".
    text = _words && _words->isStoredList() ? UiString(3)
           : !_countCaption.isEmpty()       ? _countCaption
                                            : _columns[size_t(w)].HeaderText();
    text += ": ";
    if (_words && _words->getShownStateFlag()) text += ">";
    text += QString::number(count);
  }
  _wordHeader = text;
  _model->HeaderChanged();
  // The header shows only when it is not hidden, the list has words and the model has rows.
  header()->setVisible(!_headerHidden && count > 0 && _model->ItemCount() > 0);
}

void CWordListCtrl::UpdateSortIndicator() {
  if (_words) {
    _sortOrder = _words->getSortOrder();
    _ascending = _words->isAscending();
  }
  const int w = _columns.IndexOf(WordField::word);
  // A sort from the end of the words aligns the word column to the right.
  if (w >= 0) _columns[size_t(w)].alignment = _sortOrder.fromEnd ? AlignRight : AlignLeft;
  const int sorted = SortColumn();
  if (sorted >= 0) {
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(sorted, _ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
  } else {
    header()->setSortIndicatorShown(false);
  }
  _model->HeaderChanged();
  Repaint();
}

int CWordListCtrl::SortColumn() const {
  if (_sortOrder.key == WordField::none) return -1;
  // A key with no column gives -1, and no sort mark is shown.
  return _columns.IndexOf(_sortOrder.key);
}

bool CWordListCtrl::SetSort(const DictLib::SortOrder& order, bool ascending) {
  bool changed;
  if (_words) {
    // With a list, the list itself decides whether the order changed. Reloading with _stamp 0 then
    // clears the selection and focus.
    changed = _words->setSortOrder(order, ascending, true);
    if (changed) {
      const int focused = GetFocusedIndex();
      (void)focused;
      _stamp = 0;
      Rebuild();
    }
  } else {
    // Without a list, only the stored order and direction change.
    changed = !(order == _sortOrder) || ascending != _ascending;
    _sortOrder = order;
    _ascending = ascending;
    UpdateSortIndicator();
  }
  DictLib::SortOrder o = _sortOrder;
  // The signal is emitted even when nothing changed.
  if (_notify) emit sortOrderSet(o, _ascending);
  return changed;
}

void CWordListCtrl::OnHeaderClicked(int section) {
  if (!_words || section < 0 || section >= int(_columns.size())) return;
  const DictLib::SortOrder order(_columns[size_t(section)].field, _sortOrder.fromEnd);
  // A click on a new column sorts by it in the same direction. A click on the sorted column leaves
  // the order unchanged, so the second call reverses the direction. The fromEnd setting carries
  // over in both cases.
  if (!SetSort(order, _ascending)) SetSort(_sortOrder, !_ascending);
}

// ----------------------------------------------------------------------------- options

void CWordListCtrl::UpdateEffectiveColoring() {
  // With automatic colouring, a field the list cannot be coloured by falls back to none. Without
  // it, the chosen field is used as it is.
  effectiveColoringType = !autoColoring || CanColorBy(coloringType)
                              ? coloringType
                              : DictLib::WordField(WordField::none);
}

bool CWordListCtrl::CanColorBy(WordField field) {
  // Only badness, part of speech and frequency can colour, and only when grouping the list by them
  // is not trivial.
  return _words &&
         (field == WordField::badness || field == WordField::partOfSpeech ||
          field == WordField::frequency) &&
         !_words->isGroupingTrivial(field);
}

bool CWordListCtrl::SetAccentMode(DictLib::AccentOutputMode mode) {
  const bool changed = accentMode != mode;
  accentMode = mode;
  Repaint();
  return changed;
}

bool CWordListCtrl::SetColor(std::uint32_t color) {
  const bool changed = _userBackground != color;
  _userBackground = color;
  BuildColors();
  Repaint();
  return changed;
}

bool CWordListCtrl::SetFontSize(std::uint8_t level) {
  const bool changed = fontSize != level;
  fontSize = level;
  ApplyFonts();
  return changed;
}

bool CWordListCtrl::SetColoringType(WordField field) {
  // The result reports whether the effective field changed, not the requested one.
  coloringType = field;
  const WordField before = effectiveColoringType;
  UpdateEffectiveColoring();
  if (before != effectiveColoringType) Repaint();
  return before != effectiveColoringType;
}

bool CWordListCtrl::SetAutoColoring(bool on) {
  autoColoring = on;
  const WordField before = effectiveColoringType;
  UpdateEffectiveColoring();
  if (before != effectiveColoringType) Repaint();
  return before != effectiveColoringType;
}

bool CWordListCtrl::ShowBold(bool on) {
  const bool changed = boldShown != on;
  boldShown = on;
  Repaint();
  return changed;
}

bool CWordListCtrl::SetWordLinks(bool on) {
  const bool changed = wordLinks != on;
  wordLinks = on;
  Repaint();
  return changed;
}

bool CWordListCtrl::SetMarking(bool on) {
  const bool changed = _marking != on;
  _marking = on;
  // Turning marking off also drops the selection.
  if (!on) ClearSelection();
  return changed;
}

void CWordListCtrl::ApplySelectionMode() {
  setSelectionMode(_singleSelection ? QAbstractItemView::SingleSelection
                                    : QAbstractItemView::ExtendedSelection);
}

void CWordListCtrl::SetSingleSelection(bool on) {
  _singleSelection = on;
  // Switching to single selection keeps only the focused item selected.
  if (on) {
    const int focused = GetFocusedIndex();
    ClearSelection();
    if (focused >= 0) SetSelectedAndFocused(focused, true);
  }
  ApplySelectionMode();
  Repaint();
}

void CWordListCtrl::HideHeader(bool hide) {
  _headerHidden = hide;
  UpdateHeaderText();
}

void CWordListCtrl::ShowColumnImages(int column, bool on) {
  if (column < 0 || column >= int(_columns.size()))
    throw std::invalid_argument("CWordListCtrl::ShowColumnImages: no such column");
  _columns[size_t(column)].showsImages = on;
  Repaint();
}

void CWordListCtrl::ApplyFonts() {
  RedrawSuspender quiet(this);
  // Levels above 8 fall back to 3. The header gets the default font one level below the list's, as
  // FontSize::Add computes it, and the columns are laid out again for the new letter width.
  FontSize level(fontSize > 8 ? 3 : fontSize);
  _listFont = FontUtils::Instance().GetListFont(level.level, 0);
  setFont(_listFont);
  FontSize smaller = level;
  smaller.Add(-1);
  header()->setFont(FontUtils::Instance().GetDefaultFont(smaller.level, 0));
  LayoutColumns(true);
}

// --------------------------------------------------------------------------- grouping

void CWordListCtrl::ApplyGrouping() {
  if (!_words) return;
  RedrawSuspender quiet(this);
  // Selection and focus are saved by item number, because regrouping changes every index.
  const int focused = GetFocusedIndex();
  std::vector<int> selection;
  GetSelection(selection);
  RebuildGroups();
  SetSelection(selection);
  if (focused >= 0) SetFocused(focused, true);
  LayoutColumns(true);
}

bool CWordListCtrl::SetGrouping(bool on) {
  if (on == groupingOn) return false;
  groupingOn = on;
  ApplyGrouping();
  return true;
}

bool CWordListCtrl::IsGroupExpanded(int g) {
  if (!groupingOn || !_model->IsGrouped()) {
    // When the list is not grouped, a negative index throws and any other index reads as
    // collapsed.
    if (g < 0) throw std::invalid_argument("CWordListCtrl: group index out of range");
    return false;
  }
  if (g < 0 || g >= _model->Groups().getCount())
    throw std::invalid_argument("CWordListCtrl: group index out of range");
  return isExpanded(_model->IndexOfGroup(g));
}

bool CWordListCtrl::ExpandGroup(int g, bool expand) {
  if (!_model->IsGrouped() || g < 0 || g >= _model->Groups().getCount()) return false;
  const QModelIndex index = _model->IndexOfGroup(g);
  // groupToggled is emitted only for a real change.
  if (isExpanded(index) == expand) return false;
  setExpanded(index, expand);
  emit groupToggled(g, expand);
  return true;
}

bool CWordListCtrl::ExpandAllGroups(bool expand) {
  if (!groupingOn) return false;
  bool any = false;
  // |= keeps visiting every group after the first change and returns true when any group changed.
  for (int g = 0; g < _model->Groups().getCount(); ++g) any |= ExpandGroup(g, expand);
  return any;
}

bool CWordListCtrl::AreAllGroupsExpanded() {
  if (!groupingOn) throw std::invalid_argument("CWordListCtrl: grouping is off");
  for (int g = 0; g < _model->Groups().getCount(); ++g)
    if (!isExpanded(_model->IndexOfGroup(g))) return false;
  return true;
}

bool CWordListCtrl::AreAllGroupsCollapsed() {
  if (!groupingOn) throw std::invalid_argument("CWordListCtrl: grouping is off");
  for (int g = 0; g < _model->Groups().getCount(); ++g)
    if (isExpanded(_model->IndexOfGroup(g))) return false;
  return true;
}

// -------------------------------------------------------------------------- selection

int CWordListCtrl::GetSelectedIndex() {
  const int focused = GetFocusedIndex();
  // The focused item wins when it is selected; otherwise the lowest selected item is returned.
  if (focused >= 0 && IsSelected(focused)) return focused;
  std::vector<int> rows;
  return GetSelection(rows) ? rows.front() : -1;
}

bool CWordListCtrl::IsSelected(int i) {
  const QModelIndex index = _model->IndexOfItem(i);
  return index.isValid() && selectionModel()->isSelected(index);
}

bool CWordListCtrl::SetSelected(int i, bool on) {
  const QModelIndex index = _model->IndexOfItem(i);
  // Returns false for an item with no row or one already in the wanted state; the change itself
  // makes no notification.
  if (!index.isValid() || IsSelected(i) == on) return false;
  const bool notify = std::exchange(_notify, false);
  selectionModel()->select(index,
                           (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                               QItemSelectionModel::Rows);
  _notify = notify;
  return true;
}

bool CWordListCtrl::SelectAll() {
  const int n = GetCount();
  // An empty list counts as success.
  if (n == 0) return true;
  QItemSelection all;
  const int last = _model->columnCount() - 1;
  if (_model->IsGrouped()) {
    // One range per group, because the item rows of different groups have different parents. Empty
    // groups are skipped.
    for (int g = 0; g < _model->Groups().getCount(); ++g) {
      const int first = _model->Groups().getFirstItemOfCategory(g);
      const int count = _model->Groups().getAt(g).itemCount;
      if (count > 0)
        all.select(_model->IndexOfItem(first), _model->IndexOfItem(first + count - 1, last));
    }
  } else {
    all.select(_model->IndexOfItem(0), _model->IndexOfItem(n - 1, last));
  }
  const bool notify = std::exchange(_notify, false);
  selectionModel()->select(all, QItemSelectionModel::Select);
  _notify = notify;
  return true;
}

bool CWordListCtrl::ClearSelection() {
  const bool notify = std::exchange(_notify, false);
  selectionModel()->clearSelection();
  _notify = notify;
  return true;
}

bool CWordListCtrl::GetSelection(std::vector<int>& rows) {
  rows.clear();
  for (const QItemSelectionRange& range : selectionModel()->selection()) {
    const int first = _model->ItemOf(range.topLeft());
    // Ranges that start on a group header map to no item and are skipped.
    if (first < 0) continue;
    for (int k = 0; k < range.height(); ++k) rows.push_back(first + k);
  }
  // Ranges can repeat a row (separate column spans of one row), so the rows are sorted and repeats
  // dropped.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return !rows.empty();
}

bool CWordListCtrl::SetSelection(const std::vector<int>& rows) {
  // The old selection is replaced, not extended. Items without a row are ignored.
  ClearSelection();
  QItemSelection selection;
  const int last = _model->columnCount() - 1;
  for (int i : rows) {
    const QModelIndex index = _model->IndexOfItem(i);
    if (index.isValid()) selection.select(index, _model->IndexOfItem(i, last));
  }
  const bool notify = std::exchange(_notify, false);
  selectionModel()->select(selection, QItemSelectionModel::Select);
  _notify = notify;
  return true;
}

int CWordListCtrl::GetFocusedIndex() { return _model->ItemOf(currentIndex()); }

bool CWordListCtrl::IsFocused(int i) { return i >= 0 && GetFocusedIndex() == i; }

bool CWordListCtrl::SetFocused(int i, bool on) {
  const QModelIndex index = _model->IndexOfItem(i);
  if (!index.isValid() || IsFocused(i) == on) return false;
  const bool notify = std::exchange(_notify, false);
  // Unfocusing clears the current index rather than moving it.
  selectionModel()->setCurrentIndex(on ? index : QModelIndex(), QItemSelectionModel::NoUpdate);
  _notify = notify;
  return true;
}

bool CWordListCtrl::SetSelectedAndFocused(int i, bool on) {
  const QModelIndex index = _model->IndexOfItem(i);
  // Nothing happens when the item is already both selected and focused (or both cleared).
  if (!index.isValid() || (IsSelected(i) == on && IsFocused(i) == on)) return false;
  const bool notify = std::exchange(_notify, false);
  if (on) {
    selectionModel()->setCurrentIndex(index,
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
  } else {
    selectionModel()->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    if (IsFocused(i))
      selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
  _notify = notify;
  return true;
}

bool CWordListCtrl::SelectOnly(int i) {
  if (i < 0 || i >= GetCount()) return false;
  const QModelIndex index = _model->IndexOfItem(i);
  if (!index.isValid()) return false;
  // Opens the item's group. This call leaves _notify on, so the user-visible focus change is
  // reported.
  if (_model->IsGrouped()) setExpanded(index.parent(), true);
  selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(index);
  RefreshHotItem();
  return true;
}

bool CWordListCtrl::IsItemVisible(int i) {
  const QModelIndex index = _model->IndexOfItem(i);
  if (!index.isValid()) return false;
  const QRect r = visualRect(index);
  // Only a row wholly inside the viewport counts as visible.
  return r.isValid() && r.top() >= 0 && r.bottom() < viewport()->height();
}

bool CWordListCtrl::ScrollToTop(int i) {
  const QModelIndex index = _model->IndexOfItem(i);
  if (!index.isValid()) return false;
  scrollTo(index, QAbstractItemView::PositionAtTop);
  RefreshHotItem();
  return true;
}

bool CWordListCtrl::EnsureFocusedVisible() {
  const int focused = GetFocusedIndex();
  if (focused >= 0 && !IsItemVisible(focused)) ScrollToTop(focused);
  return true;
}

void CWordListCtrl::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeView::currentChanged(current, previous);
  // The hot row is drawn anew, and _notifiedFocus is reset so that a later selection of this item
  // is reported.
  _hotRowShown = false;
  _notifiedFocus = -1;
  const int item = _model->ItemOf(current);
  if (_notify && item >= 0 && IsSelected(item)) {
    _notifiedFocus = item;
    emit focusedSelected(item);
  }
}

// ----------------------------------------------------------------------------- columns

void CWordListCtrl::resizeEvent(QResizeEvent* e) {
  QTreeView::resizeEvent(e);
  LayoutColumns(false);
}

void CWordListCtrl::LayoutColumns(bool ensureFocusedVisible) {
  // Predicts whether the vertical bar will appear after this layout. Example: 30 visible rows of
  // 18 pixels make 540 pixels in a 400-pixel viewport, so if the bar is not yet shown its width is
  // taken now. When the rows fit and the bar is shown, its width is given back.
  int available = viewport()->width();
  const int rows = _model->ItemCount();
  if (rows > 0) {
    const int rowH = std::max(1, sizeHintForRow(0));
    int visibleRows = rows;
    if (_model->IsGrouped()) {
      visibleRows = _model->Groups().getCount();
      for (int g = 0; g < _model->Groups().getCount(); ++g)
        if (isExpanded(_model->IndexOfGroup(g))) visibleRows += _model->Groups().getAt(g).itemCount;
    }
    const long long content = static_cast<long long>(visibleRows) * rowH;
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const bool shown = verticalScrollBar()->isVisible();
    if (content > viewport()->height() && !shown)
      available -= bar;
    else if (content <= viewport()->height() - (header()->isVisible() ? 0 : 0) && shown)
      available += bar;
  }
  const QFontMetrics fm(_listFont);
  // cw, the width of one reference letter in the list font, turns character counts into pixels.
  // Each cell also gets 12 pixels for padding.
  const int cw = std::max(1, fm.horizontalAdvance(QChar(0x430)));
  int total = 0, counted = 0;
  bool stop = false;
  for (size_t c = 0; c < _columns.size(); ++c) {
    CWordListColumn& col = _columns[c];
    col.currentWidth = 0;
    if (!col.width.visible || stop) continue;
    if (col.width.minimum == 0)
      throw std::invalid_argument("CWordListCtrl: a visible column with minimum 0");
    int w;
    if (col.width.minimum > 0) {
      // A fixed minimum of 10 with cw 8 gives 10 * 8 + 12 = 92 pixels.
      w = col.width.minimum * cw + 12;
    } else {
      int content = 0;
      // Content width is sampled over the first 50 items only.
      const int n = std::min(GetCount(), 50);
      const QFontMetrics cfm(col.font ? *col.font : _listFont);
      for (int i = 0; i < n; ++i)
        content = std::max(content, cfm.horizontalAdvance(GetCellText(i, int(c))));
      if (content > 0) {
        content += 12;
        // An image before the text (positions 0 and 1) adds the icon's width and 4 pixels.
        if (col.showsImages && col.imagePosition <= 1) content += GetIconSize().width() + 4;
      }
      w = content > 0 ? content : -col.width.minimum * cw + 12;
    }
    // A column that does not fit stays hidden with width 0, and so does every column after it. The
    // first column instead takes the whole width.
    if (total + w > available) {
      if (c == 0) {
        col.currentWidth = available;
        total = available;
        counted = 1;
      }
      stop = true;
      continue;
    }
    col.currentWidth = w;
    total += w;
    ++counted;
  }
  // Spare room is shared out only when every visible column fitted.
  if (counted > 0 && total < available && !stop) {
    // The words first, as far as the longest of the first rows, then the names of the
    // other columns.
    CWordListColumn& words = _columns[0];
    // Only a fixed-minimum word column grows to its longest sampled word here, up to its maximum;
    // content-sized columns already have that width.
    if (words.currentWidth > 0 && words.width.minimum > 0) {
      int content = 0;
      const int n = std::min(GetCount(), 50);
      const QFontMetrics wfm(words.font ? *words.font : _listFont);
      for (int i = 0; i < n; ++i)
        content = std::max(content, wfm.horizontalAdvance(GetCellText(i, 0)));
      int want = content + 12 - words.currentWidth;
      if (words.width.maximum > 0)
        want = std::min(want, words.width.maximum * cw + 12 - words.currentWidth);
      want = std::clamp(want, 0, available - total);
      words.currentWidth += want;
      total += want;
    }
    total += WidenToHeaders(available - total);
    // Example: 37 spare pixels over 3 columns give each 12, and the 1 left over goes to the first
    // column.
    const int share = (available - total) / counted;
    const int rest = available - total - counted * share;
    bool first = true;
    for (CWordListColumn& col : _columns) {
      if (col.currentWidth <= 0) continue;
      const int named = col.currentWidth;
      col.currentWidth += share;
      if (first) col.currentWidth += rest;
      // The maximum caps the share, but never below the width the column had before the share.
      if (col.width.maximum > 0)
        col.currentWidth = std::min(col.currentWidth, std::max(named, col.width.maximum * cw + 12));
      first = false;
    }
  }
  const int pos = _columns.IndexOf(WordField::partOfSpeech);
  // A part-of-speech column at least 5 letters wide shows abbreviations instead of single letters
  // (see GetCellText).
  _posWide = pos >= 0 && _columns[size_t(pos)].currentWidth >= 5 * cw + 12;
  for (size_t c = 0; c < _columns.size(); ++c) {
    const int w = _columns[c].currentWidth;
    // Columns left at width 0 are hidden in the view as well.
    setColumnHidden(int(c), w <= 0);
    if (w > 0) header()->resizeSection(int(c), w);
  }
  if (ensureFocusedVisible) EnsureFocusedVisible();
}

int CWordListCtrl::HeaderWidth(int column, const QString& text) const {
  if (text.isEmpty()) return 0;
  const auto* h = static_cast<const CWordListHeader*>(header());
  // The advance is rounded; the label is cut by the text's exact width: a pixel to spare.
  return h->fontMetrics().horizontalAdvance(text) + 1 + h->LabelMargins(column);
}

QString CWordListCtrl::HeaderShownText(int column) const {
  return static_cast<const CWordListHeader*>(header())->Shown(column);
}

// Example: with 20 spare pixels and short names lacking 4, 9 and 15, the first two are widened (13
// pixels) and whole names are skipped, because the third short name cannot fit.
int CWordListCtrl::WidenToHeaders(int spare) {
  // The columns after the word hold short numbers and letters: room to spare first lets
  // their names be read, the short names of them all, then each whole name that fits.
  auto lacking = [&](size_t c, bool whole) {
    const CWordListColumn& col = _columns[c];
    const QString name = whole ? col.HeaderText() : col.ShortHeaderText();
    return std::max(
        0, HeaderWidth(int(c), name.isEmpty() ? col.HeaderText() : name) - col.currentWidth);
  };
  // Short names, the columns that need least first, so that as many as can be are read;
  // whole names only when every short one fits.
  std::vector<std::pair<int, size_t>> needs;
  // Starts at 1: column 0 is the word column, which has already grown.
  for (size_t c = 1; c < _columns.size(); ++c)
    if (_columns[c].currentWidth > 0) needs.emplace_back(lacking(c, false), c);
  // The pairs sort by need, and equal needs keep their column order.
  std::stable_sort(needs.begin(), needs.end());
  int used = 0;
  bool allShort = true;
  for (const auto& [grow, c] : needs) {
    if (used + grow > spare) {
      allShort = false;
      continue;
    }
    _columns[c].currentWidth += grow;
    used += grow;
  }
  if (!allShort) return used;
  for (size_t c = 1; c < _columns.size(); ++c) {
    if (_columns[c].currentWidth <= 0) continue;
    const int grow = lacking(c, true);
    if (used + grow > spare) continue;
    _columns[c].currentWidth += grow;
    used += grow;
  }
  return used;
}

std::vector<CWordListCtrl::ColumnMenuEntry> CWordListCtrl::ColumnMenuEntries() const {
  std::vector<ColumnMenuEntry> entries;
  for (size_t c = 0; c < _columns.size(); ++c) {
    const CWordListColumn& col = _columns[c];
    if (col.field == WordField::word) continue;
    // The first flag is set for a column that is on and has room. The second is clear only for a
    // column that is on but was dropped for lack of room.
    entries.push_back({int(c), col.HeaderText(), col.width.visible && col.currentWidth > 0,
                       !col.width.visible || col.currentWidth > 0});
  }
  return entries;
}

void CWordListCtrl::ToggleColumn(int column) {
  if (column < 0 || column >= int(_columns.size())) return;
  RedrawSuspender quiet(this);
  // Only visibility flips; the layout decides whether the column gets any room.
  _columns[size_t(column)].width.visible = !_columns[size_t(column)].width.visible;
  LayoutColumns(true);
}

// --------------------------------------------------------------------------- cell text

QString CWordListCtrl::WordCellText(const DictLib::IOutputWord& word, bool marks) {
  const CoreLib::WordT<CoreLib::StrEx> w = word.getWord();
  QString text = marks ? WordToMarkedText(w) : FromCp1251(w);
  const CoreLib::CPtr<CoreLib::CFastObject> lemma = word.getLemma();
  const auto* fl = dynamic_cast<const DictLib::FormAndLemma*>(lemma.get());
  // A form is appended in parentheses only when the lemma is a FormAndLemma whose formIndex is not
  // 0.
  if (fl && fl->formIndex != 0 && word.getForm()) {
    const DictLib::Form* f = word.getForm();
    text += " (" + (marks ? WordToMarkedText(*f) : FromCp1251(f->c_str(), f->length())) + ")";
  }
  return text;
}

QString CWordListCtrl::GramDifference(const DictLib::IOutputWord& word,
                                      const DictLib::IOutputWord& other) {
  auto grammemes = [](const DictLib::IOutputWord& w) {
    const CoreLib::CPtr<CoreLib::CFastObject> lemma = w.getLemma();
    const auto* fl = dynamic_cast<const DictLib::FormAndLemma*>(lemma.get());
    // Grammemes are the gram text split on spaces and commas. The result lists those of word that
    // other lacks, joined by ", ".
    return fl ? FromCp1251(DictLib::wordGramText(*fl))
                    .split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts)
              : QStringList();
  };
  const QStringList own = grammemes(word), others = grammemes(other);
  QStringList differ;
  for (const QString& g : own)
    if (!others.contains(g)) differ << g;
  return differ.join(QStringLiteral(", "));
}

QString CWordListCtrl::GetCellText(int item, int column) {
  if (!_words || column < 0 || column >= int(_columns.size()) || item < 0 || item >= GetCount())
    return QString();
  const CoreLib::CPtr<DictLib::IOutputWord> word = _words->createOutputWord(item);
  if (!word) return QString();
  // Marks are written as text only in apostrophe mode; the other modes show the stress in drawing.
  const bool marks = accentMode == DictLib::AccentOutputMode::apostrophe;
  switch (_columns[size_t(column)].field) {
    case WordField::word: {
      QString text = WordCellText(*word, marks);
      // Two rows that read alike (homonyms of one spelling) say how they differ.
      for (const int other : {item - 1, item + 1}) {
        if (other < 0 || other >= GetCount()) continue;
        const CoreLib::CPtr<DictLib::IOutputWord> next = _words->createOutputWord(other);
        if (!next || WordCellText(*next, marks) != text) continue;
        const QString note = GramDifference(*word, *next);
        if (!note.isEmpty()) return text + " (" + note + ")";
      }
      return text;
    }
    case WordField::badness: {
      const int b = word->getBadness();
      // A badness of 15 is shown as "15+".
      return QString::number(b) + (b == 15 ? "+" : "");
    }
    case WordField::partOfSpeech: {
      const DictLib::NameForms& names =
          DictLib::PartOfSpeechClass::names().row(word->getPartOfSpeech(), CoreLib::LangRussian);
      return FromCp1251(_posWide ? names.getAbbreviation() : names.getLetter());
    }
    case WordField::gramInfo: {
      const CoreLib::CPtr<CoreLib::CFastObject> lemma = word->getLemma();
      const auto* fl = dynamic_cast<const DictLib::FormAndLemma*>(lemma.get());
      return fl ? FromCp1251(DictLib::wordGramText(*fl)) : QString();
    }
    case WordField::frequency:
      return QString::number(word->getFrequencyClass());
    case WordField::syllables:
      return QString::number(word->getWord().countSyllablesFrom(0));
    case WordField::date:
      return FromCp1251(word->getLastTime().formatDotted());
    case WordField::wordList: {
      const std::u16string p = word->getParametersText();
      QString text = QString::fromUtf16(p.data(), qsizetype(p.size()));
      // Outside apostrophe mode, combining acute accents (U+0301) are stripped from the parameters
      // text.
      if (!marks) text.remove(QChar(0x301));
      return text;
    }
    default:
      return QString();
  }
}

QString CWordListCtrl::GetCellTooltipText(int item, int column) {
  if (column >= 0 && column < int(_columns.size()) &&
      _columns[size_t(column)].field == WordField::word && _words && item >= 0 &&
      item < GetCount()) {
    // The word column's tooltip always carries stress marks, whatever the display mode; other
    // columns repeat their cell text.
    const CoreLib::CPtr<DictLib::IOutputWord> word = _words->createOutputWord(item);
    if (word) return WordToMarkedText(word->getWord());
  }
  return GetCellText(item, column);
}
