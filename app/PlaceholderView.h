// A plain dictionary view that stands in until the real views exist: a word input, the
// dictionary's name and a card naming the query word. It keeps the dictionary's query
// history, so the shell's start-up, switching, clipboard query and saving work on it.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "views/ShellView.h"
#include "appdata/History.h"

class CPlaceholderView : public CShellView {
  Q_OBJECT
 public:
  CPlaceholderView(DictLib::DictType type, const QString& fullName, QWidget* parent);
  ~CPlaceholderView() override;

  DictLib::DictType GetDictType() const override { return _type; }
  QString GetQueryWord() const override { return _query; }
  void QueryWord(const QString& word) override;
  void ClipboardQuery(const QString& text, bool force) override;
  void ShowDescription() override;
  bool IsDescriptionShown() const override { return _description; }
  bool IsInfoPageShown() const override { return _description; }
  void LeaveInfoPage() override;
  bool HasHistory() const override { return _history && _history->GetCount() > 0; }
  bool HasFavorites() const override { return _history && _history->HasFavorites(); }
  void InitialUpdate() override;
  bool SaveState() override;

  const History& GetHistory() const { return *_history; }

 private:
  void ShowCard();

  DictLib::DictType _type;
  QString _fullName;
  QString _query;
  QString _lastClipboard;
  bool _description = false;
  QLineEdit* _input;
  QLabel* _card;
  std::unique_ptr<History> _history;
};
