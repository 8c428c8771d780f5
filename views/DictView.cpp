#include "views/DictView.h"

#include <QKeyEvent>
#include <QMenu>
#include <stdexcept>

#include "controls/ExceptionBoundary.h"
#include "dictlib/query/WordLink.h"

using Word = CWordView::Word;

CDictView::CDictView(DictLib::DictType type, IViewHost* viewHost, QWidget* parent)
    : CWordView(type, viewHost, parent) {
  historyWord.accent = historyWord.accent2 = historyWord.accent3 = CoreLib::kNoStress;
  lastQueryWord.accent = lastQueryWord.accent2 = lastQueryWord.accent3 = CoreLib::kNoStress;
  favorites = CoreLib::CPtr<Favorites>(new Favorites(history.get()));
  card = new CHtmlWordListCtrl(this);
  card->setObjectName(QStringLiteral("2222"));
  card->hide();
  list = new CWordListCtrl(this);
  list->setObjectName(QStringLiteral("321"));
  filterEdit = new CWordEdit(this);
  filterEdit->setObjectName(QStringLiteral("209"));
  filterEdit->hide();
  optionsBar = new CToolBarEx(this);
  optionsBar->setObjectName(QStringLiteral("optionsBar"));
  listMode = searchMode;
}

CDictView::~CDictView() = default;

CoreLib::StrEx CDictView::MakeWordLink(const char* word, const char* text, int first, int second) {
  return DictLib::makeWordLink(word, text, first, second);
}

CoreLib::StrEx CDictView::MakeLink(const char* target, const char* text) {
  return DictLib::makeLink(target, text);
}

void CDictView::OnBodyDone() {
  if (busy) PostViewMessage(ViewMessage::showMessageTooltip);
}

bool CDictView::ShowMessageCard(DictLib::MessageType, const CoreLib::StrEx&, const CoreLib::StrEx&,
                                const CoreLib::StrEx&) {
  return true;
}

CShellView::ListMode CDictView::GetListMode() const {
  return cardShown ? noList : ListMode(listMode);
}

void CDictView::SetListMode(ListMode mode) { SetListMode(std::uint8_t(mode)); }

void CDictView::ClipboardQuery(const QString&, bool) {}

bool CDictView::QueryWord(const Word& word) { return CWordView::QueryWord(word); }
QRect CDictView::GetContentRect() const { return CWordView::GetContentRect(); }
void CDictView::UpdateToolBarState() { CWordView::UpdateToolBarState(); }
QString CDictView::GetViewTitle() { return CWordView::GetViewTitle(); }
void CDictView::RecalcLayout() { CWordView::RecalcLayout(); }
QWidget* CDictView::GetInputWnd() const { return CWordView::GetInputWnd(); }
CWordEdit* CDictView::GetWordEdit() const { return CWordView::GetWordEdit(); }
void CDictView::OnInputTextChanged() {}
void CDictView::RequestQuery() { CWordView::RequestQuery(); }
bool CDictView::FocusCard() { return false; }
void CDictView::QueryCurrentWord(bool addToHistory, bool post) {
  if (post)
    PostQueryRequest(addToHistory);
  else
    RunQuery(addToHistory);
}
bool CDictView::RunQuery(bool) { return false; }
void CDictView::RefreshResultList() {}
void CDictView::ApplyFont() { CWordView::ApplyFont(); }
void CDictView::ApplyAccentMode() { CWordView::ApplyAccentMode(); }
bool CDictView::GoBack() { return CWordView::GoBack(); }
bool CDictView::GoForward() { return CWordView::GoForward(); }
bool CDictView::NavigateBack() { return GoBack(); }
bool CDictView::CancelInput() { return CWordView::CancelInput(); }

bool CDictView::SetListMode(std::uint8_t mode) {
  listMode = mode;
  return true;
}
bool CDictView::ShowDictionaryAbout(const CoreLib::StrEx&) { return false; }
bool CDictView::QueryClipboardWord(bool) { return false; }
CoreLib::StrEx CDictView::BuildMessageHtml(DictLib::MessageType, const CoreLib::StrEx&,
                                           const CoreLib::StrEx&, const CoreLib::StrEx&) {
  return CoreLib::StrEx();
}
Word CDictView::GetInputWord() const { return GetWordEdit()->GetWord(); }
void CDictView::UpdateListVisibility() {}
void CDictView::AddToHistory() {}
void CDictView::TouchCurrentHistoryEntry() {}
bool CDictView::ShowSearchList() { return false; }
bool CDictView::UpdateSearchList() { return false; }
bool CDictView::ShowFavouritesList() { return false; }
bool CDictView::FilterFavourites() { return false; }
bool CDictView::ShowHistoryList() { return false; }
bool CDictView::FilterHistory() { return false; }
bool CDictView::QueryListItem(int) { return false; }
bool CDictView::QueryLinkedWord(const Word& word, int, int, const CoreLib::StrEx&) {
  return QueryWordFromLink(word);
}
bool CDictView::QueryWordFromLink(const Word& word) {
  queryTyped = false;
  return QueryWord(word);
}
bool CDictView::QueryPhrase(const Word& word) { return QueryWordFromLink(word); }
bool CDictView::SetCurrentHistoryItem() { return false; }
bool CDictView::QuerySelectedItem() { return false; }
bool CDictView::DeleteSelectedItems() { return false; }
bool CDictView::ShowCurrentHistoryWord() { return false; }
void CDictView::SetCardKind(std::uint8_t kind) { cardKind = kind; }
HistoryEntryKind CDictView::GetHistoryEntryKind() { return HistoryEntryKind::SearchResults; }
DictLib::IResultWords* CDictView::GetShownWords() {
  return cardShown ? PeekResultWords() : GetListWords();
}
DictLib::IResultWords* CDictView::PeekResultWords() { return GetResultWords().get(); }
DictLib::IResultWords* CDictView::GetListWords() { return nullptr; }
bool CDictView::AppendContextMenuItems(int, QMenu*) { return false; }
IWordListCtrl* CDictView::GetCardList() { return card; }

bool CDictView::SetCardShown(bool show) {
  const bool changed = cardShown != show;
  cardShown = show;
  return changed;
}
bool CDictView::RememberCardEntry(bool) { return false; }
bool CDictView::IsCardEntryCurrent() const { return false; }
IWordListCtrl* CDictView::GetCurrentList() {
  return cardShown ? GetCardList() : static_cast<IWordListCtrl*>(list);
}
bool CDictView::DeleteHistoryEntries() { return false; }
bool CDictView::DeleteFavourites() { return false; }
void CDictView::UpdateFavouriteButtons() {}
void CDictView::LeaveCard() {}
void CDictView::ShowSearchListCommand() {}
void CDictView::ShowMessageTooltip() {}
void CDictView::ConvertTooltipMarkup(std::u16string&) {}
void CDictView::SetTooltipStyle() {}
bool CDictView::OnHyperlink(const QString&, const QString&) { return false; }
void CDictView::OnContextMenu(const QRect&, int) {}
bool CDictView::CreateCard() { return false; }
void CDictView::OnCheckDictionary() {}

std::intptr_t CDictView::HandleViewMessage(unsigned message, std::intptr_t wParam) {
  return CWordView::HandleViewMessage(message, wParam);
}

void CDictView::OnInitialUpdate() { CWordView::OnInitialUpdate(); }
void CDictView::OnActivateView(bool activate) { CWordView::OnActivateView(activate); }
void CDictView::OnActivateFrame(bool) {}
bool CDictView::OnKeyUp(QKeyEvent* e) { return CWordView::OnKeyUp(e); }
void CDictView::keyPressEvent(QKeyEvent* e) { CWordView::keyPressEvent(e); }
void CDictView::keyReleaseEvent(QKeyEvent* e) { CWordView::keyReleaseEvent(e); }
void CDictView::mouseReleaseEvent(QMouseEvent* e) { CWordView::mouseReleaseEvent(e); }
bool CDictView::eventFilter(QObject* watched, QEvent* e) {
  return CWordView::eventFilter(watched, e);
}
void CDictView::SetupCommands() {}
void CDictView::OnResetFilters() {}
void CDictView::OnFavouriteCommand(bool) {}
void CDictView::SendEditCommand(int) {}
