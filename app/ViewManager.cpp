/*
 * Keeps one row per dictionary in `_rows`, in the saved or default order, with `_current` as the
 * shown row's index (-1 for none) and `_loadFailed` marking rows switched off after a failed load.
 * `LoadViewList` builds the rows from the settings text and finds each row's availability;
 * `CreateViews` then makes the current view at once and the others later, through the factory, as
 * pages of the stacked widget. Switching goes through `ActivateView`, which makes a missing view
 * first and can carry the query word over. `SaveViewList` writes the rows back in the same text
 * form.
 */
#include "app/ViewManager.h"

#include <QStackedWidget>
#include <QTimer>
#include <memory>
#include <stdexcept>
#include <string>

#include "appdata/AppSettings.h"
#include "controls/WordListColumns.h"
#include "corelib/DelimitedList.h"
#include "corelib/Shell.h"
#include "platform/Encoding.h"
#include "views/ViewCommands.h"

using CoreLib::StrEx;
using DictLib::DictType;

namespace {

// The default file check: the name is converted from cp1251 to UTF-16 and looked up beside the
// running module.
bool fileInProgramFolder(const StrEx& name) {
  const std::u16string wide = Platform::cp1251ToUtf16({name.c_str(), std::size_t(name.length())});
  return CoreLib::isExistingFile(CoreLib::getModuleRelativePath(wide));
}

}  // namespace

// Built once. The order here is the default order, and the slot offsets the commands: explanatory
// gets `switchDictionary + 4` and `searchInDictionary + 4`.
const std::vector<DictViewInfo>& CViewManager::DefaultRows() {
  // A dictionary's row: its short and full names from the string table, and the commands
  // of its slot.
  const auto row = [](DictType type, unsigned shortName, unsigned fullName, int slot) {
    return DictViewInfo{type,
                        false,
                        UiString(shortName),
                        UiString(fullName),
                        ViewCommand::switchDictionary + slot,
                        ViewCommand::searchInDictionary + slot,
                        {},
                        false};
  };
  static const std::vector<DictViewInfo> rows = {
      row(DictType::morphologic, 181, 191, 1), row(DictType::explanatory, 184, 194, 4),
      row(DictType::synonyms, 182, 192, 2),    row(DictType::rhymes, 185, 190, 0),
      row(DictType::epithets, 183, 193, 3),
  };
  return rows;
}

// An empty file check falls back to the program-folder check, so `_fileCheck` is never empty.
CViewManager::CViewManager(QStackedWidget* stack, ViewFactory factory, FileCheck fileCheck)
    : _stack(stack),
      _factory(std::move(factory)),
      _fileCheck(fileCheck ? std::move(fileCheck) : FileCheck(fileInProgramFolder)) {}

CViewManager::~CViewManager() = default;

bool CViewManager::LoadViewList(const StrEx& text) {
  // Views made for the old list are released through the event loop before the rows are replaced.
  for (DictViewInfo& row : _rows)
    if (row.view) row.view->deleteLater();
  _rows.clear();
  _current = -1;

  const std::vector<DictViewInfo>& defaults = DefaultRows();
  DictType savedCurrent = DictType::rhymes;
  bool valid = false;
  {
    CoreLib::DelimitedList list(text, ',');
    StrEx item;
    DictType current;
    // The first item names the saved current dictionary; the text is rejected when it does not
    // read as a type.
    if (list.next(item) && DictLib::fromString(item, current)) {
      std::vector<DictViewInfo> rows;
      std::vector<bool> used(defaults.size(), false);
      bool ok = true;
      while (ok && list.next(item)) {
        CoreLib::DelimitedList pair(item, '=');
        StrEx name;
        DictType type;
        bool flag = false;
        // Each further item must read as "type=flag".
        ok = pair.next(name) && DictLib::fromString(name, type) && pair.nextBool(flag);
        if (!ok) break;
        size_t k = 0;
        while (k < defaults.size() && defaults[k].dictType != type) ++k;
        // A type missing from the defaults, or seen twice, rejects the whole text.
        ok = k < defaults.size() && !used[k];
        if (!ok) break;
        used[k] = true;
        rows.push_back(defaults[k]);
      }
      // Every default type must appear: "rhymes,rhymes=1,synonyms=0" gives 2 rows of 5 and falls
      // back to the defaults with rhymes as the saved current.
      if (ok && rows.size() == defaults.size()) {
        _rows = std::move(rows);
        savedCurrent = current;
        valid = true;
      }
    }
  }
  if (!valid) _rows = defaults;
  _loadFailed.assign(_rows.size(), false);

  for (DictViewInfo& row : _rows) {
    row.available = false;
    // A row is available when any of its configured files passes the check; empty names are
    // skipped.
    for (const StrEx& name : GetAppSettings().GetDictionaryFiles(row.dictType)) {
      if (!name.isEmpty() && _fileCheck(name)) {
        row.available = true;
        break;
      }
    }
  }
  // The saved dictionary becomes current if it is available, else the first available row; with
  // none available `_current` stays -1.
  for (int i = 0; i < GetCount(); ++i) {
    if (!_rows[size_t(i)].available) continue;
    if (_current < 0) _current = i;
    if (_rows[size_t(i)].dictType == savedCurrent) {
      _current = i;
      break;
    }
  }
  return valid;
}

StrEx CViewManager::SaveViewList() const {
  CoreLib::DelimitedList list(',');
  const DictType current =
      _current >= 0 ? _rows[size_t(_current)].dictType : DictType(DictType::rhymes);
  // With no current row, rhymes is written as the current.
  list.append(current.format().c_str());
  for (std::size_t i = 0; i < _rows.size(); ++i) {
    const DictViewInfo& row = _rows[i];
    CoreLib::DelimitedList pair('=');
    pair.append(row.dictType.format().c_str());
    // A row switched off by a failed load is still saved as available, so the next start tries its
    // file again.
    pair.appendBool(row.available || (i < _loadFailed.size() && _loadFailed[i]));
    list.append(pair.getText().c_str());
  }
  return list.getText();
}

void CViewManager::CreateViews(std::function<void()> allMade) {
  // If the current view cannot be made, no row is current.
  if (_current >= 0 && !CreateView(_current)) _current = -1;
  auto done = std::make_shared<bool>(false);
  // The shared flag makes the rest run once, whichever of the signal and the timer comes first.
  auto rest = [this, done, allMade = std::move(allMade)] {
    if (std::exchange(*done, true)) return;
    for (int i = 0; i < GetCount(); ++i)
      if (i != _current) CreateView(i);
    if (allMade) allMade();
  };
  CShellView* first = ActiveViewOrNull();
  // No first view, or one already drawn: nothing to wait for.
  if (!first || first->IsFirstPageShown()) {
    rest();
    return;
  }
  // The other views' pages share the one page process and the UI thread with the first
  // view's, and their dictionaries are read on that thread: made together, they keep the
  // first card blank the longer. They wait until it is drawn, or for a page that never
  // loads, a while.
  QObject::connect(first, &CShellView::firstPageShown, _stack, rest, Qt::QueuedConnection);
  QTimer::singleShot(kRestWaitMs, _stack, rest);
}

// Returns true for a view already made. Only the current row's view is shown and marked activated
// here.
bool CViewManager::CreateView(int i) {
  DictViewInfo& row = _rows.at(size_t(i));
  if (row.view) return true;
  if (!row.available || !_factory) return false;
  CShellView* view = _factory(row.dictType, _stack);
  if (!view) return false;
  row.view = view;
  _stack->addWidget(view);
  view->InitialUpdate();
  if (i == _current) {
    _stack->setCurrentWidget(view);
    row.activated = true;
  }
  return true;
}

bool CViewManager::ActivateView(int i, bool carryQuery) {
  // Refuses an out-of-range, current or unavailable index.
  if (i < 0 || i >= GetCount() || i == _current || !IsAvailable(i)) return false;
  // A record is never made current without its view.
  if (!CreateView(i)) return false;
  DictViewInfo& row = _rows[size_t(i)];
  CShellView* newView = row.view;

  // With no current view there is no old view to take anything from.
  CShellView* oldView = ActiveViewOrNull();
  // The old view's state is read before it cancels and leaves its info page.
  QString word;
  bool wasInfoPage = false, wasDescription = false, typed = false;
  CShellView::ListMode mode = CShellView::ListMode::search;
  if (oldView) {
    word = oldView->GetQueryWord();
    wasInfoPage = oldView->IsInfoPageShown();
    wasDescription = oldView->IsDescriptionShown();
    mode = oldView->GetListMode();
    typed = oldView->IsQueryTyped();
    oldView->CancelOperation();
    oldView->LeaveInfoPage();
  }
  // Read while `_current` still names the old view, so the old view's list mode is checked against
  // the new row.
  const bool canServe = CanServeMode(i);

  _current = i;
  newView->SetListMode(canServe ? mode : CShellView::ListMode::search);
  newView->SetQueryTyped(typed);
  const bool firstTime = !row.activated;
  // A view shown before gets the query before it is shown; a first-time view gets it after being
  // shown.
  if (carryQuery && oldView && !firstTime)
    CarryQuery(oldView, newView, word, wasInfoPage, wasDescription);
  _stack->setCurrentWidget(newView);
  row.activated = true;
  if (carryQuery && oldView && firstTime)
    CarryQuery(oldView, newView, word, wasInfoPage, wasDescription);
  return true;
}

bool CViewManager::CarryQuery(CShellView*, CShellView* to, const QString& word, bool wasInfoPage,
                              bool wasDescription) {
  // From an info page only the description is carried, and only when it was shown.
  if (wasInfoPage) {
    if (!wasDescription) return false;
    to->ShowDescription();
    return true;
  }
  if (word.isEmpty()) return false;
  to->QueryWord(word);
  return true;
}

bool CViewManager::SelectAvailable(bool carryQuery, int step) {
  const int n = GetCount();
  if (n == 0) return false;
  // With no current row, stepping forward starts at index 0 (from n - 1) and stepping back at n -
  // 1 (from 0).
  const int start = _current >= 0 ? _current : (step > 0 ? n - 1 : 0);
  for (int k = 1; k <= n; ++k) {
    // The double modulo keeps the index in range for step -1: with n = 5 and start 0, k = 1 gives
    // ((-1 % 5) + 5) % 5 = 4.
    const int i = ((start + step * k) % n + n) % n;
    if (!CanServeMode(i)) continue;
    // The walk has come back around to the current row: no other row can serve.
    if (i == _current) return false;
    // A view not made yet may fail to be made: the next one is tried.
    if (ActivateView(i, carryQuery)) return true;
  }
  return false;
}

bool CViewManager::SelectNextAvailable(bool carryQuery) { return SelectAvailable(carryQuery, 1); }
bool CViewManager::SelectPrevAvailable(bool carryQuery) { return SelectAvailable(carryQuery, -1); }

int CViewManager::FindViewByCommand(int command, bool alsoSearch) const {
  for (int i = 0; i < GetCount(); ++i) {
    const DictViewInfo& row = _rows[size_t(i)];
    // The first row whose switch command, or, when asked, whose search command, matches.
    if (row.switchCommand == command || (alsoSearch && row.searchCommand == command)) return i;
  }
  return -1;
}

bool CViewManager::IsAvailable(int i) const {
  if (i == -1) i = _current;
  return i >= 0 && i < GetCount() && _rows[size_t(i)].available;
}

bool CViewManager::SetAvailable(int i, bool available) {
  DictViewInfo& row = _rows.at(size_t(i));
  // Nothing changes when the state is already set; the caller learns that from false.
  if (row.available == available) return false;
  row.available = available;
  // Grown to the row count in case the rows outgrew it.
  _loadFailed.resize(_rows.size(), false);
  _loadFailed[size_t(i)] = !available;
  return true;
}

CShellView* CViewManager::GetActiveView() const {
  CShellView* view = ActiveViewOrNull();
  if (!view) throw std::invalid_argument("CViewManager: no current view");
  return view;
}

CShellView* CViewManager::ActiveViewOrNull() const {
  return _current >= 0 ? _rows[size_t(_current)].view.data() : nullptr;
}

const DictViewInfo& CViewManager::GetCurrentInfo() const {
  if (_current < 0) throw std::invalid_argument("CViewManager: no current dictionary");
  return _rows[size_t(_current)];
}

int CViewManager::FindView(const CShellView* view) const {
  for (int i = 0; i < GetCount(); ++i)
    if (view && _rows[size_t(i)].view == view) return i;
  return -1;
}

bool CViewManager::CanServeMode(int i) const {
  if (i == -1) i = _current;
  if (!IsAvailable(i)) return false;
  const CShellView* current = ActiveViewOrNull();
  // The mode comes from the current view, search when none is current.
  const CShellView::ListMode mode = current ? current->GetListMode() : CShellView::ListMode::search;
  const CShellView* view = _rows[size_t(i)].view;
  // A view not made yet (the start makes the others after the first) is made when
  // activated, and lists its search first.
  if (!view) return mode == CShellView::ListMode::search;
  // History and favorites modes need the target view to have entries of that kind.
  if (mode == CShellView::ListMode::history) return view->HasHistory();
  if (mode == CShellView::ListMode::favorites) return view->HasFavorites();
  return true;
}
