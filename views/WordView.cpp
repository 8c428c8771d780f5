/*
 * Implements the base dictionary view: a top toolbar, a word input whose completion and stepping
 * read the view's history, and an optional filter panel that lives in the main window, all driven
 * through the view's command router. The constructor builds the input, routes its signals into
 * queries and registers the commands every view shares, with their enable and check updaters. A
 * query goes from text (WordFromText) into the input (SetInputWord) and then runs posted to the
 * event loop (PostQueryRequest, then RunQuery). InitialUpdate has to run once before use: it loads
 * the history and calls OnInitialUpdate, which sets stress display, fonts and filter controls and
 * posts the dictionary check. Keys pressed on the view itself are passed on to the word input by
 * RouteKeyToInput.
 */
#include "views/WordView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QShowEvent>
#include <QSpinBox>
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "appdata/AppSettings.h"
#include "controls/DrawUtils.h"
#include "controls/ExceptionBoundary.h"
#include "controls/SuperTooltip.h"
#include "controls/WordText.h"
#include "corelib/Alphabet.h"
#include "dictlib/settings/ValueConversions.h"
#include "views/DictDialogBar.h"

using Word = CWordView::Word;

namespace {

// The view's history as the word input reads it: newest first, "previous" is older.
class CViewWordHistory : public IWordHistory {
 public:
  explicit CViewWordHistory(History* history) : _history(history) {}
  int GetMaxWordLength() const override { return 0; }
  bool IsSingleWordOnly() const override { return false; }
  // The typed text is the prefix; the index History::FindCompletion returns names the stored entry
  // whose whole word becomes the completion, and a negative index means no entry matches.
  bool FindCompletion(const CoreLib::StrEx& typed, Word& completion) const override {
    Word prefix(typed.c_str());
    const int i = _history->FindCompletion(prefix);
    if (i < 0) return false;
    completion = _history->GetEntry(i)->word;
    return true;
  }
  int GetCount() const override { return _history->GetCount(); }
  Word GetWord(int i) const override { return _history->GetEntry(i)->word; }
  int GetCurrent() const override { return _history->GetCurrentIndex(); }
  // The input's previous is the history's next and the reverse, since the history keeps its newest
  // entry first.
  bool MovePrevious() override { return _history->MoveNext(); }
  bool MoveNext() override { return _history->MovePrevious(); }
  // Succeeds only when the history ends up on the index asked for, as its SetCurrent returns the
  // index it lands on.
  bool SetCurrent(int i) override { return _history->SetCurrent(i) == i; }

 private:
  CoreLib::CPtr<History> _history;
};

}  // namespace

// A null host is replaced by the shared default host, so the view's methods never meet a null
// host.
CWordView::CWordView(DictLib::DictType type, IViewHost* viewHost, QWidget* parent)
    : CShellView(parent),
      history(new History()),
      dictType(type),
      host(viewHost ? viewHost : &IViewHost::Default()),
      router(new CCommandRouter(this, &ViewCommands::DictViewTable())) {
  router->SetKeyWidget(this);
  history->SetOptions(type, 1000, 64, false, false, nullptr);
  filteredHistory = CoreLib::CPtr<FilteredHistory>(new FilteredHistory(history.get()));
  setObjectName(QStringLiteral("view_%1").arg(int(type.value)));
  setFocusPolicy(Qt::StrongFocus);
  toolBar = new CToolBarEx(this);
  toolBar->setObjectName(QStringLiteral("topToolBar"));
  wordInput = new CWordComboBox(this);
  wordInput->setObjectName(QStringLiteral("208"));
  // The input's history reads the same History object the view saves and loads.
  wordInput->SetHistory(std::make_shared<CViewWordHistory>(history.get()));
  // The meter's displays are placed through these: the lambdas are read when a display is made, so
  // the bar follows the input's current rectangle.
  meterView = this;
  meterInputRect = [this] { return GetWordInputRect(); };
  meterMainWindow = [this] { return host->GetMainWindow(); };

  // Both handlers run inside ExceptionBoundary::Run, so an exception from a query or a text change
  // ends there rather than in the signal dispatch.
  connect(wordInput, &CWordComboBox::historyChosen, this,
          [this](int) { ExceptionBoundary::Run([&] { QueryCurrentWord(true, true); }); });
  connect(wordInput, &CWordComboBox::wordChanged, this,
          [this](int) { ExceptionBoundary::Run([&] { OnInputTextChanged(); }); });

  AddViewCommand(
      ViewCommand::showFilterPanel, [this] { SetFilterPanelVisible(!IsFilterPanelVisible()); },
      [this](CCmdUI& ui) { ui.SetCheck(IsFilterPanelVisible()); });
  AddViewCommand(
      ViewCommand::back, [this] { GoBack(); },
      [this](CCmdUI& ui) {
        // Before the first query (and after Esc) nothing of the history is shown, and
        // there is nothing to go back from.
        const int position = wordInput->GetHistoryPosition();
        // Position 0 is the newest entry; with three entries, positions 0 and 1 can go back and
        // position 2, the oldest, cannot.
        ui.Enable(position >= 0 && position + 1 < wordInput->GetHistoryCount());
      });
  AddViewCommand(
      ViewCommand::forward, [this] { GoForward(); },
      [this](CCmdUI& ui) { ui.Enable(wordInput->GetHistoryPosition() > 0); });
  AddViewCommand(ViewCommand::fontLarger, [this] { ChangeFontSize(true); });
  AddViewCommand(ViewCommand::fontSmaller, [this] { ChangeFontSize(false); });
  AddViewCommand(ViewCommand::resetFontSize, [this] { ResetFontSize(); });
  // Both stress buttons run the same toggle; UpdateAccentButtons keeps only one of them shown at a
  // time.
  AddViewCommand(ViewCommand::accentMark, [this] { ToggleAccentMode(); });
  AddViewCommand(ViewCommand::accentColor, [this] { ToggleAccentMode(); });
  AddViewCommand(ViewCommand::escape, [this] { CancelInput(); });
  AddViewCommand(ViewCommand::cancel, [this] { cancel(); });
  router->WatchInput(true);
}

// The panel is made as a child of the main window (CreateFilterPanel), so it does not go with the
// view and is deleted here.
CWordView::~CWordView() {
  if (!filterPanel) return;
  // The derived views are gone: the panel reports to nobody while it goes.
  filterPanel->Unbind(this);
  delete filterPanel.data();
}

// The router gets the action and handler; the update handler is set only when one is given.
QAction* CWordView::AddViewCommand(int id, CCommandRouter::Handler handler,
                                   CCommandRouter::UpdateHandler update) {
  QAction* action = router->AddCommand(id);
  router->SetHandler(id, std::move(handler));
  if (update) router->SetUpdateHandler(id, std::move(update));
  return action;
}

// --- What the frame and the view manager use ---

QString CWordView::GetQueryWord() const { return WordToMarkedText(wordInput->Edit()->GetWord()); }

// Example of the steps: runs of blanks collapse to single spaces, each combining acute (U+0301)
// becomes the alphabet's primary stress mark and each combining grave (U+0300) its secondary one,
// and the text is converted to CP1251 and read with StressFromMarks.
Word CWordView::WordFromText(const QString& text) {
  // The screen shows stress as combining accents; the engine reads its own mark characters.
  const CoreLib::Alphabet& alphabet = CoreLib::getCurrentAlphabet();
  QString t = text.simplified();
  t.replace(QChar(0x301), FromCp1251(std::string(1, alphabet.primaryStressMark()).c_str()));
  t.replace(QChar(0x300), FromCp1251(std::string(1, alphabet.secondaryStressMark()).c_str()));
  return Word(ToCp1251(t).c_str(), CoreLib::StressFromMarks);
}

void CWordView::QueryWord(const QString& text) { QueryWord(WordFromText(text)); }

// The second argument is ignored: a clipboard query is an ordinary query of the text.
void CWordView::ClipboardQuery(const QString& text, bool) { QueryWord(text); }

void CWordView::CancelOperation() { cancel(); }

// Runs only once; the history must be loaded before the input reloads its list from it, and the
// derived view's OnInitialUpdate comes last.
void CWordView::InitialUpdate() {
  if (initialized) return;
  initialized = true;
  LoadHistory();
  wordInput->ReloadHistory();
  OnInitialUpdate();
}

bool CWordView::LoadHistory() { return history->Load(); }

// Counts as done when there is no history, when the save worked, or when it failed without
// recording an error text.
bool CWordView::SaveState() {
  return !history || history->Save() || history->GetLastSaveError().empty();
}

// Only commands registered on this view's router run here; any other id returns false, leaving it
// to the caller.
bool CWordView::OnCommand(int id) {
  if (!router->GetAction(id)) return false;
  return router->Execute(id);
}

// --- Operations ---

bool CWordView::QueryWord(const Word& word) {
  // Nothing is posted when SetInputWord returns false.
  if (!SetInputWord(word)) return false;
  // The query runs after the current event returns and adds the word to the history.
  PostQueryRequest(true);
  return true;
}

// Returns the visibility before the change, not the new one.
int CWordView::ShowView(bool show) {
  const bool was = isVisible();
  setVisible(show);
  return was;
}

// A submenu with items is represented by its first item; only the router commands found among the
// items are refreshed, and system menus and a null popup are skipped.
void CWordView::UpdateMenuPopup(QMenu* popup, int, bool system) {
  if (system || !popup) return;
  QList<int> ids;
  for (QAction* action : popup->actions()) {
    QAction* item = action;
    if (action->menu() && !action->menu()->actions().isEmpty())
      item = action->menu()->actions().first();
    if (const int id = router->CommandOf(item)) ids.append(id);
  }
  if (!ids.isEmpty()) router->UpdateCommands(ids);
}

QRect CWordView::GetContentRect() const {
  QRect r = rect();
  // The content starts below the toolbar only while the toolbar is shown.
  if (toolBar && !toolBar->isHidden()) r.setTop(r.top() + toolBar->height());
  return r;
}

void CWordView::UpdateToolBarState() {
  UpdateFontButtons(true);
  // The bars' buttons show the enabled and checked states of the view's commands.
  router->UpdateCommands();
}

QString CWordView::GetViewTitle() { return host->GetDictionaryTitle(dictType); }

void CWordView::RecalcLayout() {
  // The toolbar spans the full width at its own bar height; the input is laid out after it because
  // its rectangle depends on the content area.
  if (toolBar) toolBar->setGeometry(0, 0, width(), toolBar->GetBarHeight());
  LayoutWordInput();
}

void CWordView::PostQueryRequest(bool addToHistory) {
  ExceptionBoundary::PostGuarded(this, [this, addToHistory] { RunQuery(addToHistory); });
}

void CWordView::ChangeFontSize(bool larger) {
  LyrvaneAppSettings& s = GetAppSettings();
  ::FontSize size(s.ListFontSize.value);
  size.Add(larger ? 1 : -1);
  s.ListFontSize = FontSizeLevel(size.level);
  UpdateFontButtons(larger);
  ApplyFont();
}

void CWordView::ApplyFont() {
  wordInput->SetFontSize(GetAppSettings().GetEditFontSize());
  RecalcLayout();
}

void CWordView::ApplyAccentMode() {
  wordInput->SetStressDisplayMode(GetAccentOutputMode());
  UpdateAccentButtons();
}

bool CWordView::GoBack() {
  // Nothing of the history shown yet: no card to go back from.
  if (wordInput->GetHistoryPosition() < 0) return false;
  // The query runs for the entry now shown even when the input did not move.
  const bool moved = wordInput->HistoryBack();
  QueryHistoryStep();
  return moved;
}

bool CWordView::GoForward() {
  const bool moved = wordInput->HistoryForward();
  if (moved) QueryHistoryStep();
  return moved;
}

bool CWordView::CancelInput() {
  // While the drop-down list is open, Esc only closes it.
  if (wordInput->isVisible() && wordInput->view()->isVisible()) {
    wordInput->hidePopup();
    return true;
  }
  // Otherwise the history's current entry moves to the front and the word is cleared, with all
  // three stress slots set to kNoStress; OnInputTextChanged is called directly and the result
  // tells whether the edit changed.
  history->MoveCurrentToFront();
  CWordEdit* edit = GetWordEdit();
  Word empty;
  empty.accent = empty.accent2 = empty.accent3 = CoreLib::kNoStress;
  const bool changed = edit->SetWord(empty);
  OnInputTextChanged();
  return changed;
}

// --- Other operations ---

bool CWordView::SetInputWord(const Word& word) { return wordInput->Edit()->SetWord(word); }

QSize CWordView::minimumSizeHint() const {
  // The input's height plus six text lines, plus the toolbar and an options bar that is not the
  // toolbar itself, so one bar is never counted twice; the width is 24 average characters plus 80
  // pixels.
  int height = wordInput->sizeHint().height() + 6 * fontMetrics().height();
  if (toolBar) height += toolBar->GetBarHeight();
  if (const CToolBarEx* options = GetOptionsBar(); options && options != toolBar)
    height += options->GetBarHeight();
  return QSize(24 * fontMetrics().averageCharWidth() + 80, height);
}

QRect CWordView::GetWordInputRect() const {
  const QRect content = GetContentRect();
  const int h = wordInput->sizeHint().height();
  // With the input at the top it takes the first h rows of the content; otherwise the last h, so a
  // content bottom of 299 with h 24 puts it at rows 276 to 299.
  if (GetAppSettings().IsEditInTop) return QRect(content.left(), content.top(), content.width(), h);
  return QRect(content.left(), content.bottom() - h + 1, content.width(), h);
}

QRect CWordView::GetListRect() const {
  QRect content = GetContentRect();
  const int h = wordInput->sizeHint().height();
  // The list gets the content area less the input's rows, on the side the setting puts the input.
  if (GetAppSettings().IsEditInTop)
    content.setTop(content.top() + h);
  else
    content.setBottom(content.bottom() - h);
  return content;
}

QRect CWordView::GetDroppedInputRect() const { return GetWordInputRect(); }

void CWordView::FocusInput() {
  if (QWidget* input = GetInputWnd(); input && input->isVisible()) input->setFocus();
}

bool CWordView::CreateFilterPanel(const std::vector<PanelBinding>& bindings) {
  const int id = GetPanelDialogId();
  // Asking again for the panel already made keeps it and returns false.
  if (currentPanelId == id) return false;
  // The old panel goes and the id is cleared before the new one is made, so a failed or absent
  // panel leaves neither.
  delete filterPanel.data();
  currentPanelId = 0;
  if (id == 0) return false;  // a view without a panel
  auto bar = std::make_unique<CDictDialogBar>(host->GetMainWindow());
  if (!bar->Create(host->GetMainWindow(), id)) return false;
  // The bar is released from the unique_ptr only after Create succeeds; on failure the unique_ptr
  // deletes it.
  filterPanel = bar.release();
  filterPanel->Bind(this, bindings);
  // The panel lists the frame's dictionaries and switches through the frame's commands.
  if (!filterPanel->viewManager) filterPanel->viewManager = host->GetViewList();
  if (CCommandRouter* frameRouter = host->GetFrameRouter())
    filterPanel->SetCommandRouter(frameRouter);
  RefreshPanelDictionaryList();
  // The new panel is shown only when this view is the one shown; the id is recorded last, so only
  // a panel that was fully made counts as current.
  ShowFilterPanel(host->IsActiveView(this));
  currentPanelId = id;
  return true;
}

void CWordView::RefreshPanelDictionaryList() {
  if (filterPanel && filterPanel->IsCreated()) filterPanel->RefreshDictionaryList();
}

int CWordView::GetPanelDialogId() const {
  // The simple panel is used only when the simple setting is on and the view has a simple panel
  // id; otherwise the full panel's id.
  return IsPanelSimpleSet() && simplePanelId != 0 ? simplePanelId : fullPanelId;
}

void CWordView::ShowFilterPanel(bool show) {
  host->ShowControlBar(filterPanel, show);
  RecalcLayout();
}

bool CWordView::SetFilterPanelVisible(bool show) {
  // Returns false and changes nothing when the panel is already in the asked state.
  if (IsFilterPanelVisible() == show) return false;
  ShowFilterPanel(show);
  return true;
}

bool CWordView::IsFilterPanelVisible() const { return filterPanel && !filterPanel->isHidden(); }

bool CWordView::IsInViewOrPanel(const QWidget* w) const {
  // True for the view, anything inside it, the panel and anything inside the panel; a null widget
  // is false.
  return w && (w == this || isAncestorOf(w) ||
               (filterPanel && (w == filterPanel || filterPanel->isAncestorOf(w))));
}

QWidget* CWordView::GetPanelControl(int id) const {
  return filterPanel ? filterPanel->GetControl(id) : nullptr;
}

bool CWordView::InputHasWildcard() const {
  return GetWordEdit()->text().contains(QLatin1Char('*'));
}

void CWordView::ResetFontSize() {
  // Back to the large level; passing true leaves the larger button shown unless that level is the
  // maximum.
  GetAppSettings().ListFontSize = FontSizeLevel(FontSizeLevel::large);
  UpdateFontButtons(true);
  ApplyFont();
}

void CWordView::UpdateFontButtons(bool larger) {
  CToolBarEx* bar = GetOptionsBar();
  if (!bar) return;
  const ::FontSize size(GetAppSettings().ListFontSize.value);
  // Only one of the two buttons is shown: after growing, larger shows unless the size is at its
  // maximum; after shrinking, larger shows only at the minimum, so smaller stays shown until the
  // size can go no lower.
  bool showLarger = larger ? !size.IsMax() : size.IsMin();
  bar->HideButton(ViewCommand::fontLarger, !showLarger);
  bar->HideButton(ViewCommand::fontSmaller, showLarger);
}

void CWordView::ToggleAccentMode() {
  DictLib::GeneralSettings& g = DictLib::getGeneralSettings();
  // Apostrophe turns into colour; any other mode turns into apostrophe.
  const DictLib::AccentOutputMode next = g.AccentOutput == DictLib::AccentOutputMode::apostrophe
                                             ? DictLib::AccentOutputMode::color
                                             : DictLib::AccentOutputMode::apostrophe;
  if (next == g.AccentOutput) return;
  g.AccentOutput = next;
  ApplyAccentMode();
}

void CWordView::UpdateAccentButtons() {
  CToolBarEx* bar = GetOptionsBar();
  if (!bar) return;
  const bool colour = GetAccentOutputMode() == DictLib::AccentOutputMode::color;
  // The button shown is the one for the other mode: the mark button while in colour, the colour
  // button while showing marks.
  bar->HideButton(ViewCommand::accentMark, !colour);
  bar->HideButton(ViewCommand::accentColor, colour);
}

void CWordView::LayoutWordInput() {
  // Does nothing before the view has a size or an input; a progress bar shown over the input is
  // moved along with it.
  if (rect().isEmpty() || !wordInput) return;
  wordInput->setGeometry(GetWordInputRect());
  if (IMeterImp* display = PeekMeterImp()) display->Reposition();
}

int CWordView::WidthLacking() const {
  // Zero when there is no toolbar or it is hidden.
  return toolBar && toolBar->isVisible() ? toolBar->TitleShortfall() : 0;
}

bool CWordView::RouteKeyToInput(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
      // True means the view consumed the key: up and down end here, while Return, Enter, Tab and
      // Backspace go on to the base handler (Backspace and Tab are acted on at key release, in
      // OnKeyUp).
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backspace:
      return false;
    default:
      break;
  }
  // A key the input leaves comes back to the view: it ends here.
  if (routingKey) return true;
  QWidget* input = GetInputWnd();
  if (QWidget* focus = QApplication::focusWidget();
      input && focus && (focus == input || input->isAncestorOf(focus))) {
    // A key the focused input did not take (a lone Shift before the "*" of a pattern)
    // rises to the view: selecting the text then would let the next letter replace it.
    // A letter never rises from the input, which takes every one: this one was typed while
    // the card had the focus, and the card hands back the keys it leaves only later, after
    // an earlier letter has moved the focus to the input. It goes on the end of the word.
    const QString text = e->text();
    // Only a single printable character without Ctrl or Alt is sent on, and the input's text is
    // not selected first, so it is appended.
    const bool letter = text.size() == 1 && text[0].isPrint() &&
                        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (letter) {
      routingKey = true;
      const QScopeGuard done([this] { routingKey = false; });
      QKeyEvent copy(e->type(), e->key(), e->modifiers(), text, e->isAutoRepeat(),
                     ushort(e->count()));
      QApplication::sendEvent(GetWordEdit(), &copy);
    }
    return true;
  }
  // From anywhere else in the view the key starts a new word: the input takes the focus and its
  // whole text is selected, so the key's character replaces it.
  if (input && input->isVisible()) {
    routingKey = true;
    const QScopeGuard done([this] { routingKey = false; });
    input->setFocus();
    CWordEdit* edit = GetWordEdit();
    edit->selectAll();
    QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(),
                   ushort(e->count()));
    QApplication::sendEvent(edit, &copy);
  }
  // The key is consumed even when the input is hidden and nothing received it.
  return true;
}

DictLib::AccentOutputMode CWordView::GetAccentOutputMode() {
  return DictLib::getGeneralSettings().AccentOutput;
}

bool CWordView::IsPanelSimpleSet() { return GetAppSettings().IsPanelSimple; }

bool CWordView::IsButtonChecked(QWidget* button) {
  auto* b = qobject_cast<QAbstractButton*>(button);
  return b && b->isChecked();
}

bool CWordView::SetButtonCheck(QWidget* button, bool check) {
  auto* b = qobject_cast<QAbstractButton*>(button);
  if (!b || b->isChecked() == check) return false;
  b->setChecked(check);
  return true;
}

bool CWordView::SetSpinPosition(QWidget* spin, int position) {
  auto* s = qobject_cast<QSpinBox*>(spin);
  if (!s || s->value() == position) return false;
  s->setValue(position);
  return true;
}

void CWordView::HideAppTooltip() { host->HideSuperTooltip(); }

void CWordView::OnInitialUpdate() {
  toolBar->SetAlternateColors(true);
  toolBar->SetIndent(3);
  // A list font that cannot draw the combining accent shows the stress in colour.
  const int level = std::clamp(int(GetAppSettings().ListFontSize.value), 0, 8);
  // This only ever switches to colour; a font that can draw the accent leaves the user's mode
  // alone.
  if (!FontUtils::HasCombiningAcute(FontUtils::Instance().GetListFont(level, 0)))
    DictLib::getGeneralSettings().AccentOutput = DictLib::AccentOutputMode::color;
  ApplyAccentMode();
  wordInput->setGeometry(GetWordInputRect());
  wordInput->SetFontSize(GetAppSettings().GetEditFontSize());
  AttachFilterControls();
  // The dictionary check is posted, so it runs after the initial update has returned.
  ExceptionBoundary::PostGuarded(this, [this] { OnCheckDictionary(); });
}

void CWordView::OnActivateView(bool activate) {
  // Deactivation does nothing here.
  if (!activate) return;
  RefreshPanelDictionaryList();
  ApplyAccentMode();
  ApplyFont();
}

void CWordView::showEvent(QShowEvent* e) {
  CShellView::showEvent(e);
  // Shows coming from the window system, such as restoring a minimised window, skip the panel, the
  // refresh and the focus; only the program's own shows do them.
  if (e->spontaneous()) return;
  if (filterPanel) host->ShowControlBar(filterPanel, true);
  OnActivateView(true);
  // Focus is posted so it is set once the show has finished.
  ExceptionBoundary::PostGuarded(this, [this] { FocusInput(); });
}

void CWordView::hideEvent(QHideEvent* e) {
  CShellView::hideEvent(e);
  // As with showing, only a hide by the program hides the panel.
  if (!e->spontaneous() && filterPanel) host->ShowControlBar(filterPanel, false);
}

void CWordView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The whole view is filled with the palette's base colour; child widgets paint over it.
  p.fillRect(rect(), palette().base());
}

void CWordView::resizeEvent(QResizeEvent* e) {
  CShellView::resizeEvent(e);
  RecalcLayout();
}

void CWordView::keyPressEvent(QKeyEvent* e) {
  // Only keys RouteKeyToInput leaves reach the base handler.
  if (!RouteKeyToInput(e)) CShellView::keyPressEvent(e);
}

bool CWordView::OnKeyUp(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Backspace:
      // Backspace goes back on release; Tab is consumed without action.
      NavigateBack();
      return true;
    case Qt::Key_Tab:
      return true;
    default:
      return false;
  }
}

bool CWordView::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate) {
    const bool active = e->type() == QEvent::WindowActivate;
    // Activation and deactivation of the top-level window reach OnActivateFrame inside the
    // exception boundary, and the event still goes on to the base class.
    ExceptionBoundary::Run([&] { OnActivateFrame(active); });
  }
  return CShellView::event(e);
}
