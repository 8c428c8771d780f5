/*
 * Builds the dictionary view's side panel from Qt widgets placed in dialog units. Create picks one
 * of four layouts by template id and adds its rows to a vertical layout. It then puts a dictionary
 * list above the rows, sets up the tooltips and fills the list. Each control is registered under a
 * numeric id in _controls, which GetControl, Bind, Unbind, the event filter, the tooltip setup and
 * Destroy all walk. RepositionControls sizes the list to its rows and moves the controls' top
 * margin below it, on every resize and after a refill. The background is a vertical gradient with
 * a shaded right edge, cached until the size or the screen's work-area height changes.
 */
#include "views/DictDialogBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/CommandRouter.h"
#include "controls/ControlImages.h"
#include "controls/ExceptionBoundary.h"
#include "controls/ListCtrlEx.h"
#include "controls/NumberComboBox.h"
#include "controls/SpinButtonCtrl.h"
#include "controls/SuperTooltip.h"
#include "controls/WordListColumns.h"

namespace {

using namespace PanelId;

// The controls' captions in the string table.
enum : unsigned {
  kRhymeText = 57686,
  kReferenceEntriesText = 2400,
  kCardText = 2401,
  kExpandLinksText = 2402,
  kPartOfSpeechText = 2403,
  kLexisText = 2404,
  kSyllablesText = 2405,
  kResetFiltersText = 2408,
  kWordText = 2409,
  kLemmasText = 2410,
  kPhoneticsText = 2411,
};

// The panel's standard size and margins in dialog units; a control across the panel
// takes its width less the margins.
constexpr int kPanelWidth = 56;
constexpr int kPanelHeight = 163;
constexpr int kMargin = 3;
// 50 units for the standard panel; ExtraWidthForItems measures each combo against it.
constexpr int kControlWidth = kPanelWidth - 2 * kMargin;
// Gaps between rows: a caption and its control, one group and the next, the reset button
// and the filters above it.
constexpr int kCaptionGap = 1;
constexpr int kGroupGap = 4;
constexpr int kButtonGap = 8;

// The text with line breaks where a line would grow wider than `width`; a text with
// breaks of its own keeps them.
QString wrapText(const QString& text, const QFontMetrics& fm, int width) {
  if (text.contains('\n')) return text;
  QString out, line;
  for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
    const QString wider = line.isEmpty() ? word : line + ' ' + word;
    // A first word wider than width stays whole on its own line instead of leaving an empty line
    // before it.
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

CDictDialogBar::CDictDialogBar(QWidget* parent) : QWidget(parent) {
  setFont(DialogFont());
  // paintEvent covers the whole widget with its pixmap, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

CDictDialogBar::~CDictDialogBar() = default;

int CDictDialogBar::Across(int units) const {
  // A quarter of the font's base width per unit. With a base width of 8 pixels, Across(kMargin) is
  // 3 * 8 / 4 = 6.
  return MulDiv(units, DialogBaseUnits(font()).width(), 4);
}

int CDictDialogBar::Down(int units) const {
  // An eighth of the base height per unit.
  return MulDiv(units, DialogBaseUnits(font()).height(), 8);
}

QSize CDictDialogBar::minimumSizeHint() const {
  // Low enough to show its lowest control whole, wherever the dictionary list put it.
  int bottom = _rows ? _rows->sizeHint().height() : 0;
  // A shown list can reach lower than the rows, since RepositionControls pushes the rows down by
  // its height.
  if (_list && !_list->isHidden()) bottom = std::max(bottom, _list->geometry().bottom());
  // Five pixels below the lowest bottom; zero height when neither the rows nor the list gives one.
  return QSize(sizeHint().width(), bottom > 0 ? bottom + 5 : 0);
}

QSize CDictDialogBar::sizeHint() const {
  // Empty until a panel has been created.
  if (!IsCreated()) return QSize();
  return QSize(Across(kPanelWidth) + ExtraWidthForItems(), Down(kPanelHeight));
}

int CDictDialogBar::ExtraWidthForItems() const {
  // The standard width suits a narrower font and a slimmer drop-down arrow: the longest
  // items ("наилучшая", "уникальная") would show cut when chosen.
  int extra = 0;
  // Only combos count. The result is their widest need past the standard control width, and never
  // negative because it starts at zero.
  for (const auto& [id, w] : _controls) {
    auto* combo = qobject_cast<QComboBox*>(w.data());
    if (!combo) continue;
    const QFontMetrics fm(combo->font());
    int text = 0;
    // Number combos expose their items through their own count and text accessors, which are read
    // instead of the plain combo's.
    if (auto* numbers = qobject_cast<CNumberComboBox*>(combo))
      for (int i = 0; i < numbers->GetItemCount(); ++i)
        text = std::max(text, fm.horizontalAdvance(numbers->GetItemText(i)));
    else
      for (int i = 0; i < combo->count(); ++i)
        text = std::max(text, fm.horizontalAdvance(combo->itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(combo);
    // The style adds the frame and the arrow to the widest text, so the needed width is the whole
    // control's.
    const QSize needed = combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                                          QSize(text, fm.height()), combo);
    extra = std::max(extra, needed.width() - Across(kControlWidth));
  }
  return extra;
}

int CDictDialogBar::ControlWidth() const {
  const QMargins margins = _rows ? _rows->contentsMargins() : QMargins();
  // The wrap width for multi-line check boxes. The card panel's right margin is smaller, so its
  // texts get more room.
  return sizeHint().width() - margins.left() - margins.right();
}

void CDictDialogBar::Destroy() {
  // Controls, layout, list and tooltip go, and the id and top are reset, so a later Create starts
  // from nothing.
  for (auto& [id, w] : _controls) delete w.data();
  _controls.clear();
  delete _rows.data();
  delete _list.data();
  delete _tooltip.data();
  _templateId = 0;
  _defaultTop = -1;
}

bool CDictDialogBar::Create(QWidget* parent, int templateId) {
  // Destroy comes first, so creating again rebuilds the panel. An unknown template id then returns
  // false and leaves the panel empty.
  Destroy();
  if (templateId != cardPanel && templateId != rhymeFullPanel && templateId != rhymeSimplePanel &&
      templateId != grammarPanel)
    return false;
  if (parent != parentWidget()) setParent(parent);
  _templateId = templateId;
  _rows = new QVBoxLayout(this);
  // The panel's own hints size it, not the rows' minimum.
  _rows->setSizeConstraint(QLayout::SetNoConstraint);
  _rows->setSpacing(0);
  switch (templateId) {
    case cardPanel:
      // The card boxes' two-line texts take the room up to the shade at the right.
      _defaultTop = Down(3);
      _rows->setContentsMargins(Across(kMargin), _defaultTop, Across(kMargin - 2), 0);
      BuildCardPanel();
      break;
    case grammarPanel:
      _defaultTop = Down(4);
      _rows->setContentsMargins(Across(kMargin), _defaultTop, Across(kMargin), 0);
      BuildGrammarPanel();
      break;
    default:
      // The rhyme panels start at the top. RepositionControls adds its offset to this value for
      // every layout.
      _defaultTop = 0;
      _rows->setContentsMargins(Across(kMargin), _defaultTop, Across(kMargin), 0);
      BuildRhymePanel(templateId == rhymeSimplePanel);
      break;
  }
  // The stretch keeps the rows packed at the top of a taller panel.
  _rows->addStretch();
  resize(sizeHint());

  // Created after the rows, so the list lies above them in the sibling order.
  _list = new CListCtrlEx(this);
  _list->setObjectName(QString::number(dictionaryList));
  _list->setProperty("toolId", int(dictionaryList));
  _list->SetBorderColor(kLineColor);
  _list->rowHeightFactor = 1.4;
  FontUtils& fonts = FontUtils::Instance();
  // The base font is set before the panel fonts are taken, so the list's fonts follow this panel's
  // font.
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
  // Kept out of sight until RepositionControls gives it its size.
  _list->setGeometry(-1, -1, 0, 0);
  connect(_list, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    ExceptionBoundary::Run([&] { ActivateItem(index.row()); });
  });
  connect(_list, &CListCtrlEx::imageButtonClicked, this, [this](int row) {
    ExceptionBoundary::Run([&] {
      // A button press with no row (-1) activates nothing.
      if (row != -1) ActivateItem(row);
    });
  });

  // Run after every control and the list exist, since it prepares a tool for each of them.
  SetupTooltip();
  FillDictionaryList();
  return true;
}

// --- The rows ---

// The quality comes from the combo, or in badness mode from the badness range, which
// takes the combo's place; the mode button above them names which.
void CDictDialogBar::BuildRhymePanel(bool simple) {
  AddRow(Button(modeButton, kRhymeText), 0);
  // One row: only what shows takes room in it.
  auto* quality = new QHBoxLayout;
  quality->setSpacing(Across(4));
  quality->addWidget(Combo(qualityCombo, true), 1);
  quality->addLayout(Number(badnessLowerEdit, badnessLowerSpin), 1);
  quality->addLayout(Number(badnessUpperEdit, badnessUpperSpin), 1);
  // Shown in badness mode (the view's choice).
  for (int id : {badnessLowerEdit, badnessLowerSpin, badnessUpperEdit, badnessUpperSpin})
    GetControl(id)->hide();
  AddRow(quality, Down(kCaptionGap));
  AddRow(Caption(partOfSpeechLabel, kPartOfSpeechText), Down(kGroupGap));
  AddRow(Combo(partOfSpeechCombo, true), Down(kCaptionGap));
  AddRow(Caption(lexisLabel, kLexisText), Down(kGroupGap));
  AddRow(Combo(lexisCombo, true), Down(kCaptionGap));
  AddRow(Caption(syllablesLabel, kSyllablesText), Down(kGroupGap));
  if (simple) {
    // The simple panel picks syllables from one combo; the full panel takes a lower and an upper
    // number.
    AddRow(Combo(syllablesCombo, true), Down(kCaptionGap));
  } else {
    auto* syllables = new QHBoxLayout;
    syllables->setSpacing(Across(4));
    syllables->addLayout(Number(syllablesLowerEdit, syllablesLowerSpin), 1);
    syllables->addLayout(Number(syllablesUpperEdit, syllablesUpperSpin), 1);
    AddRow(syllables, Down(kCaptionGap));
  }
  // Flat in the full panel, an ordinary button in the simple one.
  AddRow(Button(resetFilters, kResetFiltersText, !simple), Down(kButtonGap));
}

void CDictDialogBar::BuildGrammarPanel() {
  AddRow(Caption(wordModeLabel, kWordText), 0);
  AddRow(Combo(wordModeCombo, false), Down(kCaptionGap));
  AddRow(Caption(partOfSpeechLabel, kPartOfSpeechText), Down(kGroupGap));
  AddRow(Combo(partOfSpeechCombo, true), Down(kCaptionGap));
  AddRow(Caption(lexisLabel, kLexisText), Down(kGroupGap));
  AddRow(Combo(lexisCombo, true), Down(kCaptionGap));
  AddRow(Caption(syllablesLabel, kSyllablesText), Down(kGroupGap));
  AddRow(Combo(syllablesCombo, true), Down(kCaptionGap));
  AddRow(Check(lemmasCheck, kLemmasText), Down(6));
  // The phonetics box shows more in the card and filters nothing: it stands apart.
  AddRow(Check(phoneticsCheck, kPhoneticsText), Down(8));
  AddRow(Button(resetFilters, kResetFiltersText), Down(4));
}

// The links box shows only while a dictionary has links to expand (the view decides).
void CDictDialogBar::BuildCardPanel() {
  AddRow(Check(referenceArticlesCheck, kReferenceEntriesText, true), 0);
  // The list keeps the panel's usual margin (its caption centred over it).
  auto inset = [this](QWidget* w) {
    auto* row = new QHBoxLayout;
    // The card panel's right margin is two units narrower. This inset adds the difference back, so
    // the caption and list end at the usual margin.
    row->setContentsMargins(0, 0, Across(kMargin) - Across(kMargin - 2), 0);
    row->addWidget(w);
    return row;
  };
  AddRow(inset(Caption(cardLabel, kCardText)), Down(kGroupGap));
  AddRow(inset(Register(detailList, new CListCtrlEx(this))), Down(kCaptionGap));
  AddRow(Check(expandLinksCheck, kExpandLinksText, true), Down(6));
  // Hidden until the view shows it.
  GetControl(expandLinksCheck)->hide();
}

void CDictDialogBar::AddRow(QWidget* w, int gapAbove) {
  // A zero gap adds no spacing item.
  if (gapAbove > 0) _rows->addSpacing(gapAbove);
  _rows->addWidget(w);
}

void CDictDialogBar::AddRow(QLayout* l, int gapAbove) {
  if (gapAbove > 0) _rows->addSpacing(gapAbove);
  _rows->addLayout(l);
}

QWidget* CDictDialogBar::Register(int id, QWidget* w) {
  w->setObjectName(QString::number(id));
  w->setProperty("toolId", id);
  // Shown also when the panel stands already (made again for another view mode).
  w->show();
  // Kept in creation order. GetControl returns the first entry with an id.
  _controls.emplace_back(id, w);
  return w;
}

QLabel* CDictDialogBar::Caption(int id, unsigned textId) {
  auto* label = new QLabel(UiString(textId), this);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Register(id, label);
  return label;
}

QComboBox* CDictDialogBar::Combo(int id, bool numbers) {
  QComboBox* combo = numbers ? new CNumberComboBox(this) : new QComboBox(this);
  // As wide as the panel gives, which follows the longest item (ExtraWidthForItems).
  combo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  Register(id, combo);
  if (auto* n = qobject_cast<CNumberComboBox*>(combo))
    connect(n, &CNumberComboBox::itemChosen, this, [this, id] { _pendingCancel.erase(id); });
  else
    connect(combo, qOverload<int>(&QComboBox::activated), this,
            [this, id] { _pendingCancel.erase(id); });
  // The popup's window is watched so that its hiding reaches eventFilter.
  combo->view()->window()->installEventFilter(this);
  // New items may need more width, so the panel's size hints are asked for again.
  connect(combo->model(), &QAbstractItemModel::rowsInserted, this, [this] { updateGeometry(); });
  return combo;
}

QCheckBox* CDictDialogBar::Check(int id, unsigned textId, bool multiLine) {
  auto* check = new QCheckBox(this);
  Register(id, check);
  // Set before the text, so SetControlText wraps it.
  if (multiLine) check->setProperty("multiLine", true);
  SetControlText(check, UiString(textId));
  return check;
}

QPushButton* CDictDialogBar::Button(int id, unsigned textId, bool flat) {
  auto* button = new QPushButton(UiString(textId), this);
  button->setFlat(flat);
  // A click does not take the focus; only Tab does.
  button->setFocusPolicy(Qt::TabFocus);
  Register(id, button);
  return button;
}

QLayout* CDictDialogBar::Number(int editId, int spinId) {
  auto* edit = new QLineEdit(this);
  edit->setAlignment(Qt::AlignRight);
  // The edit takes the room in the pair; the spin stays a fixed 8 units wide.
  edit->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  Register(editId, edit);
  auto* spin = new CSpinButtonCtrl(this);
  spin->setFixedWidth(Across(8));
  spin->SetBuddy(edit);  // which takes digits only
  Register(spinId, spin);
  auto* pair = new QHBoxLayout;
  pair->setSpacing(0);
  pair->addWidget(edit, 1);
  pair->addWidget(spin);
  return pair;
}

std::vector<int> CDictDialogBar::GetControlIds() const {
  std::vector<int> ids;
  for (const auto& [id, w] : _controls) ids.push_back(id);
  return ids;
}

bool CDictDialogBar::SetControlText(int id, const QString& text) {
  QWidget* w = GetControl(id);
  if (!w) return false;
  SetControlText(w, text);
  return true;
}

void CDictDialogBar::SetControlText(QWidget* w, const QString& text) const {
  QString shown = text;
  // Only multi-line buttons are wrapped. Other buttons and labels get the text as given, and other
  // widgets are left unchanged.
  if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    if (w->property("multiLine").toBool()) {
      // A check box's box and its gap take the room left of the text.
      QStyleOptionButton option;
      option.initFrom(button);
      const int box =
          button->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, button) +
          button->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, button);
      shown = wrapText(text, button->fontMetrics(), ControlWidth() - box);
    }
    button->setText(shown);
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    label->setText(shown);
  }
}

// --- The view's handlers ---

void CDictDialogBar::Bind(QObject* receiver, const std::vector<PanelBinding>& table) {
  using ExceptionBoundary::ConnectGuarded;
  for (const PanelBinding& row : table) {
    QWidget* w = GetControl(row.id);
    // Ids the panel lacks are skipped, so one table can serve layouts that omit some controls.
    if (!w) continue;
    if (row.event == PanelEvent::spinStep) {
      auto* spin = qobject_cast<CSpinButtonCtrl*>(w);
      const auto* step = std::get_if<PanelBinding::Step>(&row.handler);
      // A step event needs a spin button and a Step handler; anything else is skipped.
      Q_ASSERT(spin && step);
      if (!spin || !step) continue;
      // A step whose handler failed is refused.
      ConnectGuarded(spin, &CSpinButtonCtrl::deltaPos, receiver,
                     [step = *step](int pos, int delta, bool* refuse) {
                       *refuse = true;
                       *refuse = !step(pos, delta);
                     });
      continue;
    }
    const auto* action = std::get_if<PanelBinding::Action>(&row.handler);
    Q_ASSERT(action);
    if (!action) continue;
    const PanelBinding::Action run = *action;
    switch (row.event) {
      case PanelEvent::clicked:
        if (auto* button = qobject_cast<QAbstractButton*>(w))
          ConnectGuarded(button, &QAbstractButton::clicked, receiver, [run](bool) { run(); });
        break;
      case PanelEvent::chosen:
        if (auto* numbers = qobject_cast<CNumberComboBox*>(w))
          ConnectGuarded(numbers, &CNumberComboBox::itemChosen, receiver, [run](int) { run(); });
        else if (auto* combo = qobject_cast<QComboBox*>(w))
          ConnectGuarded(combo, qOverload<int>(&QComboBox::activated), receiver,
                         [run](int) { run(); });
        break;
      case PanelEvent::closedUnchosen:
        // The signal comes from the panel itself for every combo, so the handler checks that it is
        // its own id.
        ConnectGuarded(this, &CDictDialogBar::listClosedUnchosen, receiver,
                       [run, id = row.id](int closed) {
                         if (closed == id) run();
                       });
        break;
      case PanelEvent::rowClicked:
        if (auto* list = qobject_cast<QAbstractItemView*>(w))
          ConnectGuarded(list, &QAbstractItemView::clicked, receiver,
                         [run](const QModelIndex&) { run(); });
        break;
      case PanelEvent::spinStep:
        break;
    }
  }
}

void CDictDialogBar::Unbind(QObject* receiver) {
  // This drops the panel's own signals to the receiver, and the loop then drops each control's.
  disconnect(receiver);
  for (const auto& [id, w] : _controls)
    if (w) w->disconnect(receiver);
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
        if (_pendingCancel.erase(comboId)) emit listClosedUnchosen(comboId);
      });
      break;
    }
  }
  // The event is never consumed here.
  return QWidget::eventFilter(watched, event);
}

void CDictDialogBar::SetupTooltip() {
  _tooltip = new CXSuperTooltip(this);
  auto prepare = [this](QWidget* w) {
    SuperTooltipInfo tool;
    tool.toolWindow = w;
    tool.id = ToolWindowId(w);
    // A tool is prepared only when the string table has a text under its tool id.
    if (!UiString(unsigned(tool.id)).isEmpty()) _tooltip->PrepareTool(tool);
  };
  prepare(_list);
  for (auto& [id, w] : _controls) prepare(w);
}

QWidget* CDictDialogBar::GetControl(int id) const {
  for (const auto& [cid, w] : _controls)
    if (cid == id) return w;
  // Unknown ids give nullptr, which callers check.
  return nullptr;
}

bool CDictDialogBar::FillDictionaryList() {
  if (!viewManager || !_list) return false;
  // Updates are held off while the rows are rebuilt.
  _list->setUpdatesEnabled(false);
  _list->DeleteAllItems();
  int selected = -1;
  for (int i = 0; i < viewManager->GetCount(); ++i) {
    // Unavailable dictionaries are skipped, so list rows and manager indices differ; each row
    // keeps its index under Qt::UserRole.
    if (!viewManager->IsAvailable(i)) continue;
    const DictViewInfo& row = viewManager->GetInfo(i);
    CListCtrlEx::Item item;
    item.text = row.shortName;
    // Rows with no view yet, or whose view can serve the mode, get the available colour; the rest
    // keep the default.
    if (!row.view || viewManager->CanServeMode(i)) item.textColor[0] = kAvailableTextColor;
    const int k = _list->AddItem(item);
    _list->item(k)->setData(Qt::UserRole, i);
    if (i == viewManager->GetCurrentIndex()) selected = k;
  }
  // The selection is set only when the current dictionary is among the listed ones.
  if (selected >= 0) _list->SetSelectedAndFocused(selected, true);
  _list->setUpdatesEnabled(true);
  // A single dictionary has nothing to choose from, so the list is hidden.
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
  // The list's height may have changed, so the rows move with it.
  RepositionControls();
  return true;
}

void CDictDialogBar::RepositionControls() {
  if (!_list || !_rows) return;
  // Starting one pixel outside the top and left puts the list's border at those edges out of
  // sight.
  const QRect client = rect().adjusted(-1, -1, 0, 0);
  int offset = 4;
  if (!_list->isHidden()) {
    const int h = _list->CalcContentHeight();
    _list->setGeometry(client.left(), client.top(), client.width(), h);
    // The rows start 10 pixels below a shown list. The offset is 4 with no list, and -5 for the
    // lone morphologic dictionary.
    offset = h + 10;
  } else if (_list->GetItemCount() == 1 && viewManager) {
    // The grammatical dictionary alone: its panel is the tallest, it goes higher still.
    const int row = _list->item(0)->data(Qt::UserRole).toInt();
    if (row >= 0 && row < viewManager->GetCount() &&
        viewManager->GetInfo(row).dictType == DictLib::DictType::morphologic)
      offset = -5;
  }
  QMargins margins = _rows->contentsMargins();
  // The offset is applied to the layout's top and clipped at zero. With _defaultTop 8 and a
  // 60-pixel list, top is 8 + 70 = 78.
  const int top = std::max(0, _defaultTop + offset);
  if (margins.top() != top) {
    margins.setTop(top);
    _rows->setContentsMargins(margins);
    // The new margin changes minimumSizeHint, so the hints are asked for again.
    updateGeometry();
  }
  // Places the rows now instead of at the next layout pass.
  _rows->activate();
  update();
}

bool CDictDialogBar::ActivateItem(int row) {
  if (!_list || !viewManager || row < 0 || row >= _list->GetItemCount()) return false;
  // The row is mapped back to the manager's index stored by FillDictionaryList.
  const int i = _list->item(row)->data(Qt::UserRole).toInt();
  if (i < 0 || i >= viewManager->GetCount()) return false;
  _list->SetSelectedAndFocused(row, true);
  const int command = viewManager->GetInfo(i).searchCommand;
  // A sink, when set, takes the command before the router. With neither, the result is false.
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
  // An empty size returns the pixmap unpainted.
  if (size.isEmpty()) return pixmap;
  QPainter p(&pixmap);
  const COLORREF bottom = BottomColor(size.height(), workAreaHeight);
  const int w = size.width(), h = size.height();
  // The last column is left for the line.
  FillGradientV(p, QRect(0, 0, w - 1, h), kTopColor, bottom);
  p.fillRect(QRect(w - 1, 0, 1, h), ToQColor(kLineColor));
  // Five columns shade from the line into the background.
  COLORREF top = BlendColors(kTopColor, kLineColor, 0.4);
  COLORREF low = BlendColors(bottom, kLineColor, 0.4);
  // The shading columns lie left of the line. The first blends 0.4 with the line, and each next
  // one blends half back towards the background. A panel 3 pixels wide gets only two.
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
  // Without a screen the panel's own height stands for the work area, so BottomColor blends at
  // 1.0.
  const int area = s ? s->availableGeometry().height() : height();
  // The pixmap is redrawn only when the size or the work area changed.
  if (_background.size() != size() || _backgroundArea != area) {
    _background = PaintBackground(size(), area);
    _backgroundArea = area;
  }
  QPainter p(this);
  p.drawPixmap(0, 0, _background);
}

void CDictDialogBar::resizeEvent(QResizeEvent* e) {
  // The base handler runs first, so RepositionControls sees the new size.
  QWidget::resizeEvent(e);
  RepositionControls();
}
