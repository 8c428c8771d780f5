#include "views/DictDialogBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <climits>

#include "controls/CommandRouter.h"
#include "controls/ControlImages.h"
#include "controls/ExceptionBoundary.h"
#include "controls/ListCtrlEx.h"
#include "controls/NumberComboBox.h"
#include "controls/SpinButtonCtrl.h"
#include "controls/SuperTooltip.h"
#include "controls/WordListColumns.h"

namespace {

using K = PanelControl::Kind;
using namespace PanelId;

// The controls' captions in the string table.
enum : unsigned {
  kRhymeText = 57686,
  kBadnessText = 57703,
  kReferenceEntriesText = 2400,
  kCardText = 2401,
  kExpandLinksText = 2402,
  kPartOfSpeechText = 2403,
  kLexisText = 2404,
  kSyllablesText = 2405,
  kVariantsText = 2406,
  kGroupsText = 2407,
  kResetFiltersText = 2408,
  kWordText = 2409,
  kLemmasText = 2410,
  kPhoneticsText = 2411,
};

PanelControl hidden(PanelControl c) {
  c.hidden = true;
  return c;
}

PanelControl multiLine(PanelControl c) {
  c.multiLine = true;
  return c;
}

PanelTemplate cardTemplate() {
  return {
      cardPanel,
      {56, 163},
      {
          multiLine({referenceArticlesCheck, K::checkBox, kReferenceEntriesText, {3, 3, 52, 18}}),
          {cardLabel, K::centredStatic, kCardText, {3, 27, 50, 8}},
          {detailList, K::listView, 0, {3, 37, 50, 57}},
          hidden(multiLine({expandLinksCheck, K::checkBox, kExpandLinksText, {3, 100, 50, 18}})),
      }};
}

// The full rhyme panel offers the quality as the simple one does (the mode button over
// the quality combo, or over the badness range in badness mode), so a query in quality
// mode never runs with a quality the user cannot see or choose. The badness caption of
// the older layout stays, hidden, under the mode button that now carries it.
PanelTemplate rhymeFullTemplate() {
  return {rhymeFullPanel,
          {56, 163},
          {
              hidden({badnessLabel, K::centredStatic, kBadnessText, {3, 2, 50, 8}}),
              {modeButton, K::pushButton, kRhymeText, {3, 0, 50, 12}},
              {qualityCombo, K::numberCombo, 0, {3, 13, 50, 116}},
              hidden({badnessLowerEdit, K::edit, 0, {3, 15, 23, 14}}),
              hidden({badnessLowerSpin, K::upDown, 0, {12, 18, 10, 14}}),
              hidden({badnessUpperEdit, K::edit, 0, {30, 15, 23, 14}}),
              hidden({badnessUpperSpin, K::upDown, 0, {41, 18, 12, 14}}),
              {partOfSpeechLabel, K::centredStatic, kPartOfSpeechText, {3, 29, 50, 8}},
              {partOfSpeechCombo, K::numberCombo, 0, {3, 38, 50, 121}},
              {lexisLabel, K::centredStatic, kLexisText, {3, 54, 50, 8}},
              {lexisCombo, K::numberCombo, 0, {3, 63, 50, 104}},
              {syllablesLabel, K::centredStatic, kSyllablesText, {3, 79, 50, 8}},
              {syllablesLowerEdit, K::edit, 0, {3, 88, 23, 14}},
              {syllablesLowerSpin, K::upDown, 0, {13, 91, 10, 17}},
              {syllablesUpperEdit, K::edit, 0, {30, 88, 23, 14}},
              {syllablesUpperSpin, K::upDown, 0, {43, 91, 10, 17}},
              hidden({variantsCheck, K::checkBox, kVariantsText, {3, 107, 50, 10}}),
              hidden({groupsCheck, K::checkBox, kGroupsText, {3, 123, 50, 10}}),
              {resetFilters, K::pushButton, kResetFiltersText, {3, 139, 50, 21}, false, true},
          }};
}

PanelTemplate rhymeSimpleTemplate() {
  return {rhymeSimplePanel,
          {56, 163},
          {
              {modeButton, K::pushButton, kRhymeText, {3, 0, 50, 12}},
              {qualityCombo, K::numberCombo, 0, {3, 13, 50, 116}},
              {partOfSpeechLabel, K::centredStatic, kPartOfSpeechText, {3, 29, 50, 8}},
              {partOfSpeechCombo, K::numberCombo, 0, {3, 38, 50, 121}},
              {lexisLabel, K::centredStatic, kLexisText, {3, 54, 50, 8}},
              {lexisCombo, K::numberCombo, 0, {3, 63, 50, 104}},
              {syllablesLabel, K::centredStatic, kSyllablesText, {3, 79, 50, 8}},
              {syllablesCombo, K::numberCombo, 0, {3, 88, 50, 95}},
              hidden({groupsCheck, K::checkBox, kGroupsText, {3, 106, 50, 10}}),
              {resetFilters, K::pushButton, kResetFiltersText, {3, 139, 50, 21}},
              hidden({badnessLowerEdit, K::edit, 0, {3, 15, 23, 14}}),
              hidden({badnessLowerSpin, K::upDown, 0, {12, 18, 10, 14}}),
              hidden({badnessUpperEdit, K::edit, 0, {30, 15, 23, 14}}),
              hidden({badnessUpperSpin, K::upDown, 0, {41, 18, 12, 14}}),
          }};
}

PanelTemplate grammarTemplate() {
  return {grammarPanel,
          {56, 163},
          {
              {wordModeLabel, K::centredStatic, kWordText, {3, 4, 50, 8}},
              {wordModeCombo, K::plainCombo, 0, {3, 13, 50, 116}},
              {partOfSpeechLabel, K::centredStatic, kPartOfSpeechText, {3, 29, 50, 8}},
              {partOfSpeechCombo, K::numberCombo, 0, {3, 38, 50, 263}},
              {lexisLabel, K::centredStatic, kLexisText, {3, 54, 50, 8}},
              {lexisCombo, K::numberCombo, 0, {3, 63, 50, 104}},
              {syllablesLabel, K::centredStatic, kSyllablesText, {3, 79, 50, 8}},
              {syllablesCombo, K::numberCombo, 0, {3, 88, 50, 95}},
              {lemmasCheck, K::checkBox, kLemmasText, {3, 106, 50, 9}},
              {phoneticsCheck, K::checkBox, kPhoneticsText, {3, 125, 50, 9}},
              {resetFilters, K::pushButton, kResetFiltersText, {3, 139, 50, 21}},
          }};
}

// The text with line breaks where a line would grow wider than `width`; a text with
// breaks of its own keeps them.
QString wrapText(const QString& text, const QFontMetrics& fm, int width) {
  if (text.contains('\n')) return text;
  QString out, line;
  for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
    const QString wider = line.isEmpty() ? word : line + ' ' + word;
    if (!line.isEmpty() && fm.horizontalAdvance(wider) > width) {
      out += line + '\n';
      line = word;
    } else {
      line = wider;
    }
  }
  return out + line;
}

}  // namespace

const PanelTemplate* FindPanelTemplate(int id) {
  static const PanelTemplate templates[] = {cardTemplate(), rhymeFullTemplate(),
                                            rhymeSimpleTemplate(), grammarTemplate()};
  for (const PanelTemplate& t : templates)
    if (t.id == id) return &t;
  return nullptr;
}

CDictDialogBar::CDictDialogBar(QWidget* parent) : QWidget(parent) {
  setFont(DialogFont());
  setAttribute(Qt::WA_OpaquePaintEvent);
}

CDictDialogBar::~CDictDialogBar() = default;

QRect CDictDialogBar::MapDialogRect(const QRect& units) const {
  const QSize base = DialogBaseUnits(font());
  const int cx = base.width(), cy = base.height();
  return QRect(MulDiv(units.x(), cx, 4), MulDiv(units.y(), cy, 8), MulDiv(units.width(), cx, 4),
               MulDiv(units.height(), cy, 8));
}

QSize CDictDialogBar::minimumSizeHint() const {
  // Low enough to show its lowest control whole, wherever the dictionary list put it.
  int bottom = 0;
  for (const auto& [id, w] : _controls)
    if (w && !w->isHidden()) bottom = std::max(bottom, w->geometry().bottom());
  if (_list && !_list->isHidden()) bottom = std::max(bottom, _list->geometry().bottom());
  return QSize(sizeHint().width(), bottom > 0 ? bottom + 5 : 0);
}

QSize CDictDialogBar::sizeHint() const {
  const PanelTemplate* t = FindPanelTemplate(_templateId);
  if (!t) return QSize();
  return MapDialogRect(QRect(QPoint(), t->size)).size() + QSize(ExtraWidthForItems(), 0);
}

int CDictDialogBar::ExtraWidthForItems() const {
  // The templates were sized for a narrower font and a slimmer drop-down arrow: their
  // longest items ("наилучшая", "уникальная") would show cut when chosen.
  const PanelTemplate* t = FindPanelTemplate(_templateId);
  if (!t) return 0;
  int extra = 0;
  for (const PanelControl& c : t->controls) {
    auto* combo = GetControlAs<QComboBox>(c.id);
    if (!combo) continue;
    const QFontMetrics fm(combo->font());
    int text = 0;
    if (auto* numbers = qobject_cast<CNumberComboBox*>(combo))
      for (int i = 0; i < numbers->GetItemCount(); ++i)
        text = std::max(text, fm.horizontalAdvance(numbers->GetItemText(i)));
    else
      for (int i = 0; i < combo->count(); ++i)
        text = std::max(text, fm.horizontalAdvance(combo->itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(combo);
    const QSize needed = combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                                          QSize(text, fm.height()), combo);
    extra = std::max(extra, needed.width() - MapDialogRect(c.rect).width());
  }
  return extra;
}

void CDictDialogBar::SpreadExtraWidth() {
  const PanelTemplate* t = FindPanelTemplate(_templateId);
  if (!t) return;
  const int templateWidth = MapDialogRect(QRect(QPoint(), t->size)).width();
  const int middle = templateWidth / 2;
  const int extra = std::max(0, width() - templateWidth);
  const int delta = extra - _extraWidth;
  if (delta == 0) return;
  _extraWidth = extra;
  for (const PanelControl& c : t->controls) {
    QWidget* w = GetControl(c.id);
    if (!w) continue;
    const QRect r = MapDialogRect(c.rect);
    if (r.left() >= middle)
      w->move(w->x() + delta, w->y());
    else if (r.right() >= middle)
      w->resize(w->width() + delta, w->height());
  }
}

void CDictDialogBar::Destroy() {
  for (auto& [id, w] : _controls) delete w.data();
  _controls.clear();
  delete _list.data();
  delete _tooltip.data();
  _templateId = 0;
  _defaultTop = -1;
  _extraWidth = 0;
}

bool CDictDialogBar::Create(QWidget* parent, int templateId) {
  Destroy();
  const PanelTemplate* t = FindPanelTemplate(templateId);
  if (!t) return false;
  if (parent != parentWidget()) setParent(parent);
  QWidget* previous = nullptr;
  for (const PanelControl& c : t->controls) {
    QWidget* w = MakeControl(c, previous);
    _controls.emplace_back(c.id, w);
    previous = w;
  }
  _templateId = templateId;
  resize(sizeHint());

  _list = new CListCtrlEx(this);
  _list->setObjectName(QString::number(dictionaryList));
  _list->setProperty("toolId", int(dictionaryList));
  _list->SetBorderColor(kLineColor);
  _list->rowHeightFactor = 1.4;
  FontUtils& fonts = FontUtils::Instance();
  fonts.SetPanelBaseFont(font());
  _list->setFont(fonts.GetPanelFont(3, 0));
  _list->SetSubtextFont(&fonts.GetPanelFont(2, 0));
  _list->SetImagePosition(2);
  _list->SetImageButtons(true);
  _list->SetImageLists(
      CImageList::FromStrip(ControlImages::MenuStrip(ControlImages::State::normal), 16),
      CImageList::FromStrip(ControlImages::MenuStrip(ControlImages::State::hot), 16),
      CImageList::FromStrip(ControlImages::MenuStrip(ControlImages::State::disabled), 16));
  _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _list->setGeometry(-1, -1, 0, 0);
  connect(_list, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    ExceptionBoundary::Run([&] { ActivateItem(index.row()); });
  });
  connect(_list, &CListCtrlEx::imageButtonClicked, this, [this](int row) {
    ExceptionBoundary::Run([&] {
      if (row != -1) ActivateItem(row);
    });
  });

  SetupTooltip();
  FillDictionaryList();
  return true;
}

QWidget* CDictDialogBar::MakeControl(const PanelControl& c, QWidget* previous) {
  const QString text = c.textId ? UiString(c.textId) : QString();
  QRect r = MapDialogRect(c.rect);
  QWidget* w = nullptr;
  switch (c.kind) {
    case K::centredStatic: {
      auto* label = new QLabel(text, this);
      label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
      w = label;
      break;
    }
    case K::edit: {
      auto* edit = new QLineEdit(this);
      edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
      edit->setAlignment(Qt::AlignRight);
      w = edit;
      break;
    }
    case K::upDown:
      w = new CSpinButtonCtrl(this);
      break;
    case K::numberCombo:
    case K::plainCombo: {
      QComboBox* combo = c.kind == K::numberCombo ? new CNumberComboBox(this) : new QComboBox(this);
      // A template gives a drop-down list the height of its open list; closed, it is as
      // high as its text needs.
      r.setHeight(combo->sizeHint().height());
      w = combo;
      break;
    }
    case K::checkBox:
      w = new QCheckBox(text, this);
      break;
    case K::pushButton: {
      auto* button = new QPushButton(text, this);
      button->setFlat(c.flat);
      button->setFocusPolicy(Qt::TabFocus);
      w = button;
      break;
    }
    case K::listView:
      w = new CListCtrlEx(this);
      break;
  }
  w->setObjectName(QString::number(c.id));
  w->setProperty("toolId", c.id);
  w->setGeometry(r);
  if (c.kind == K::upDown) {
    auto* spin = static_cast<CSpinButtonCtrl*>(w);
    spin->SetBuddy(qobject_cast<QLineEdit*>(previous));
  }
  w->setVisible(!c.hidden);
  if (c.multiLine) w->setProperty("multiLine", true);
  ConnectControl(c, w);
  if (c.kind == K::checkBox) SetControlText(w, text);
  return w;
}

bool CDictDialogBar::SetControlText(int id, const QString& text) {
  QWidget* w = GetControl(id);
  if (!w) return false;
  SetControlText(w, text);
  return true;
}

void CDictDialogBar::SetControlText(QWidget* w, const QString& text) {
  QString shown = text;
  if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    if (w->property("multiLine").toBool()) {
      // A check box's box and its gap take the room left of the text.
      QStyleOptionButton option;
      option.initFrom(button);
      const int box =
          button->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, button) +
          button->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, button);
      shown = wrapText(text, button->fontMetrics(), w->width() - box);
    }
    button->setText(shown);
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    label->setText(shown);
  }
}

void CDictDialogBar::ConnectControl(const PanelControl& c, QWidget* w) {
  const int id = c.id;
  switch (c.kind) {
    case K::numberCombo:
      connect(static_cast<CNumberComboBox*>(w), &CNumberComboBox::itemChosen, this,
              [this, id](int item) {
                _pendingCancel.erase(id);
                Notify({id, FilterNotify::selEndOk, item});
              });
      static_cast<QComboBox*>(w)->view()->window()->installEventFilter(this);
      // The panel's width follows the longest item.
      connect(static_cast<QComboBox*>(w)->model(), &QAbstractItemModel::rowsInserted, this,
              [this] { updateGeometry(); });
      break;
    case K::plainCombo:
      connect(static_cast<QComboBox*>(w), qOverload<int>(&QComboBox::activated), this,
              [this, id](int item) {
                _pendingCancel.erase(id);
                Notify({id, FilterNotify::selEndOk, item});
              });
      static_cast<QComboBox*>(w)->view()->window()->installEventFilter(this);
      connect(static_cast<QComboBox*>(w)->model(), &QAbstractItemModel::rowsInserted, this,
              [this] { updateGeometry(); });
      break;
    case K::checkBox:
    case K::pushButton:
      connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, this, [this, id] {
        Notify({id, FilterNotify::clicked});
      });
      break;
    case K::upDown:
      connect(static_cast<CSpinButtonCtrl*>(w), &CSpinButtonCtrl::deltaPos, this,
              [this, id](int pos, int delta, bool* refuse) {
                FilterNotify n{id, FilterNotify::deltaPos};
                n.pos = pos;
                n.delta = delta;
                *refuse = Notify(n) != 0;
              });
      break;
    case K::listView:
      connect(static_cast<CListCtrlEx*>(w), &QAbstractItemView::clicked, this,
              [this, id](const QModelIndex& index) {
                Notify({id, FilterNotify::itemActivate, index.row()});
              });
      break;
    case K::centredStatic:
    case K::edit:
      break;
  }
}

int CDictDialogBar::Notify(const FilterNotify& notify) {
  int result = 0;
  ExceptionBoundary::Run([&] {
    if (_owner) result = _owner->OnFilterNotify(notify);
  });
  return result;
}

bool CDictDialogBar::eventFilter(QObject* watched, QEvent* event) {
  // A combo's list closing: when no choice follows at once, the list was cancelled.
  if (event->type() == QEvent::Hide) {
    for (auto& [id, w] : _controls) {
      auto* combo = qobject_cast<QComboBox*>(w.data());
      if (!combo || combo->view()->window() != watched) continue;
      const int comboId = id;
      _pendingCancel.insert(comboId);
      ExceptionBoundary::PostGuarded(this, [this, comboId] {
        if (_pendingCancel.erase(comboId)) Notify({comboId, FilterNotify::selEndCancel});
      });
      break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void CDictDialogBar::SetupTooltip() {
  _tooltip = new CXSuperTooltip(this);
  auto prepare = [this](QWidget* w) {
    SuperTooltipInfo tool;
    tool.toolWindow = w;
    tool.id = ToolWindowId(w);
    if (!UiString(unsigned(tool.id)).isEmpty()) _tooltip->PrepareTool(tool);
  };
  prepare(_list);
  for (auto& [id, w] : _controls) prepare(w);
}

QWidget* CDictDialogBar::GetControl(int id) const {
  for (const auto& [cid, w] : _controls)
    if (cid == id) return w;
  return nullptr;
}

bool CDictDialogBar::FillDictionaryList() {
  if (!viewManager || !_list) return false;
  _list->setUpdatesEnabled(false);
  _list->DeleteAllItems();
  int selected = -1;
  for (int i = 0; i < viewManager->GetCount(); ++i) {
    if (!viewManager->IsAvailable(i)) continue;
    const DictViewInfo& row = viewManager->GetInfo(i);
    CListCtrlEx::Item item;
    item.text = row.shortName;
    if (!row.view || viewManager->CanServeMode(i)) item.textColor[0] = kAvailableTextColor;
    const int k = _list->AddItem(item);
    _list->item(k)->setData(Qt::UserRole, i);
    if (i == viewManager->GetCurrentIndex()) selected = k;
  }
  if (selected >= 0) _list->SetSelectedAndFocused(selected, true);
  _list->setUpdatesEnabled(true);
  if (_list->GetItemCount() < 2) {
    _list->hide();
  } else {
    _list->show();
    _list->repaint();
  }
  return true;
}

bool CDictDialogBar::RefreshDictionaryList() {
  if (!FillDictionaryList()) return false;
  RepositionControls();
  return true;
}

void CDictDialogBar::RepositionControls() {
  if (!_list) return;
  SpreadExtraWidth();
  const QRect client = rect().adjusted(-1, -1, 0, 0);
  int offset = 4;
  if (!_list->isHidden()) {
    const int h = _list->CalcContentHeight();
    _list->setGeometry(client.left(), client.top(), client.width(), h);
    offset = h + 10;
  } else if (_list->GetItemCount() == 1 && viewManager) {
    const int row = _list->item(0)->data(Qt::UserRole).toInt();
    if (row >= 0 && row < viewManager->GetCount() &&
        viewManager->GetInfo(row).dictType == DictLib::DictType::morphologic)
      offset = -5;
  }
  int top = INT_MAX;
  for (const auto& [id, w] : _controls)
    if (w) top = std::min(top, w->y());
  if (top == INT_MAX) return;
  if (_defaultTop < 0) _defaultTop = top;
  const int dy = _defaultTop + offset - top;
  if (dy != 0) {
    for (const auto& [id, w] : _controls)
      if (w) w->move(w->x(), w->y() + dy);
    updateGeometry();
  }
  update();
}

bool CDictDialogBar::ActivateItem(int row) {
  if (!_list || !viewManager || row < 0 || row >= _list->GetItemCount()) return false;
  const int i = _list->item(row)->data(Qt::UserRole).toInt();
  if (i < 0 || i >= viewManager->GetCount()) return false;
  _list->SetSelectedAndFocused(row, true);
  const int command = viewManager->GetInfo(i).searchCommand;
  if (_sink) {
    _sink(command);
    return true;
  }
  return _router && _router->Execute(command);
}

COLORREF CDictDialogBar::BottomColor(int height, int workAreaHeight) {
  return BlendColors(kTopColor, kWorkAreaBottomColor,
                     workAreaHeight > 0 ? double(height) / workAreaHeight : 1.0);
}

QPixmap CDictDialogBar::PaintBackground(const QSize& size, int workAreaHeight) {
  QPixmap pixmap(size);
  if (size.isEmpty()) return pixmap;
  QPainter p(&pixmap);
  const COLORREF bottom = BottomColor(size.height(), workAreaHeight);
  const int w = size.width(), h = size.height();
  FillGradientV(p, QRect(0, 0, w - 1, h), kTopColor, bottom);
  p.fillRect(QRect(w - 1, 0, 1, h), ToQColor(kLineColor));
  // Five columns shade from the line into the background.
  COLORREF top = BlendColors(kTopColor, kLineColor, 0.4);
  COLORREF low = BlendColors(bottom, kLineColor, 0.4);
  for (int k = 0; k < 5 && w - 2 - k >= 0; ++k) {
    if (k > 0) {
      top = BlendColors(kTopColor, top, 0.5);
      low = BlendColors(bottom, low, 0.5);
    }
    FillGradientV(p, QRect(w - 2 - k, 0, 1, h), top, low);
  }
  return pixmap;
}

void CDictDialogBar::paintEvent(QPaintEvent*) {
  const QScreen* s = screen();
  const int area = s ? s->availableGeometry().height() : height();
  if (_background.size() != size() || _backgroundArea != area) {
    _background = PaintBackground(size(), area);
    _backgroundArea = area;
  }
  QPainter p(this);
  p.drawPixmap(0, 0, _background);
}

void CDictDialogBar::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  RepositionControls();
}
