#include "app/PlaceholderView.h"

#include <QVBoxLayout>
#include <cstdio>

#include "platform/Encoding.h"

CPlaceholderView::CPlaceholderView(DictLib::DictType type, const QString& fullName, QWidget* parent)
    : CShellView(parent),
      _type(type),
      _fullName(fullName),
      _input(new QLineEdit(this)),
      _card(new QLabel(this)) {
  // The object name carries the type's value: a type of value 3 gives "view_3".
  setObjectName(QStringLiteral("view_%1").arg(int(type.value)));
  _input->setObjectName(QStringLiteral("wordInput"));
  _input->setPlaceholderText(QStringLiteral("Введите слово"));
  _card->setObjectName(QStringLiteral("card"));
  _card->setWordWrap(true);
  _card->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  _card->setTextFormat(Qt::PlainText);
  _card->setMargin(8);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(_input);
  layout->addWidget(_card, 1);
  // Enter counts as a typed query; ClipboardQuery clears that flag instead.
  connect(_input, &QLineEdit::returnPressed, this, [this] {
    SetQueryTyped(true);
    QueryWord(_input->text());
  });
  ShowCard();
}

CPlaceholderView::~CPlaceholderView() = default;

void CPlaceholderView::InitialUpdate() {
  _history = std::make_unique<History>();
  _history->SetOptions(_type, 1000, 64, false, false, nullptr);
  _history->Load();
  if (_history->GetCount() > 0) {
    // The front entry's word is shown as the query, converted from the history's cp1251 to UTF-8.
    const History::Word word = _history->GetEntry(0)->word;
    _query =
        QString::fromStdString(Platform::cp1251ToUtf8({word.c_str(), std::size_t(word.length())}));
    _input->setText(_query);
  }
  ShowCard();
}

void CPlaceholderView::QueryWord(const QString& word) {
  // Trims and collapses whitespace ("  a  b " gives "a b"); an empty result clears the shown query
  // but leaves the history alone.
  const QString text = word.simplified();
  _description = false;
  _query = text;
  _input->setText(text);
  // The history is null until InitialUpdate.
  if (!text.isEmpty() && _history) {
    const std::string cp = Platform::utf8ToCp1251(text.toStdString());
    const History::Word w(cp.c_str());
    const int found = _history->FindWord(w);
    if (found >= 0) {
      _history->SetCurrent(found);
      _history->TouchCurrent();
      _history->MoveCurrentToFront();
    } else {
      _history->AddEntry(CoreLib::CPtr<HistoryEntry>(
          new HistoryEntry(w, DictLib::DGramInfo(), HistoryEntryKind::Search)));
    }
  }
  ShowCard();
}

void CPlaceholderView::ClipboardQuery(const QString& text, bool force) {
  const QString word = text.simplified();
  // An empty word is skipped, and so is a repeat of the last clipboard word unless forced.
  if (word.isEmpty() || (!force && word == _lastClipboard)) return;
  _lastClipboard = word;
  SetQueryTyped(false);
  QueryWord(word);
}

void CPlaceholderView::ShowDescription() {
  _description = true;
  ShowCard();
}

void CPlaceholderView::LeaveInfoPage() {
  if (!_description) return;
  _description = false;
  ShowCard();
}

bool CPlaceholderView::SaveState() {
  // True with no history, on a good save, or when a failed save left no error text.
  return !_history || _history->Save() || _history->GetLastSaveError().empty();
}

void CPlaceholderView::ShowCard() {
  QString text = _fullName;
  // The description takes precedence over the query.
  if (_description)
    text += QStringLiteral("\n\nОписание словаря.");
  else if (!_query.isEmpty())
    text += QStringLiteral("\n\nЗапрос: ") + _query;
  _card->setText(text);
}
