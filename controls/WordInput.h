// The word input at the top of every view: an edit that keeps, beside its text, the typed
// word with its stress bytes, so the stress follows every edit; and the combo box around
// it whose drop-down holds the view's query history. The stress is set by typing the
// stress mark (an apostrophe) after a vowel or by double-clicking a vowel, and shown in
// colour or with a combining accent. Typing completes the word inline from the history.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <memory>

#include "corelib/StrEx.h"
#include "corelib/Word.h"
#include "dictlib/settings/GeneralSettings.h"

// What the word input reads of a query history (the application's history implements it;
// CWordListHistory serves a plain list of words).
class IWordHistory {
 public:
  virtual ~IWordHistory() = default;
  virtual int GetMaxWordLength() const = 0;  // 0: no limit
  virtual bool IsSingleWordOnly() const = 0;
  // The entry whose word completes the typed text; false when none.
  virtual bool FindCompletion(const CoreLib::StrEx& typed,
                              CoreLib::WordT<CoreLib::StrEx>& completion) const = 0;
  virtual int GetCount() const = 0;
  virtual CoreLib::WordT<CoreLib::StrEx> GetWord(int i) const = 0;
  virtual int GetCurrent() const = 0;  // -1: none
  virtual bool MovePrevious() = 0;
  virtual bool MoveNext() = 0;
  virtual bool SetCurrent(int i) = 0;
};

// A history over a list of words, newest first; completion finds the first word that
// starts with the typed text.
class CWordListHistory : public IWordHistory {
 public:
  explicit CWordListHistory(const std::vector<std::string>& utf8Words, int maxLength = 0);
  int GetMaxWordLength() const override { return _maxLength; }
  bool IsSingleWordOnly() const override { return false; }
  bool FindCompletion(const CoreLib::StrEx& typed,
                      CoreLib::WordT<CoreLib::StrEx>& completion) const override;
  int GetCount() const override { return int(_words.size()); }
  CoreLib::WordT<CoreLib::StrEx> GetWord(int i) const override;
  int GetCurrent() const override { return _current; }
  bool MovePrevious() override;
  bool MoveNext() override;
  bool SetCurrent(int i) override;

 private:
  std::vector<CoreLib::WordT<CoreLib::StrEx>> _words;
  int _maxLength;
  int _current = -1;
};

class CWordEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit CWordEdit(QWidget* parent = nullptr);

  bool SetWord(const CoreLib::WordT<CoreLib::StrEx>& word);
  void ClearWord();
  const CoreLib::WordT<CoreLib::StrEx>& GetWord() const { return _word; }
  void SetHistory(std::shared_ptr<IWordHistory> history);
  IWordHistory* GetHistory() const { return _history.get(); }
  bool HistoryBack();
  bool HistoryForward();
  bool HistorySelect(int index);
  bool EnableAutoComplete(bool on);
  bool SetStressDisplayMode(DictLib::AccentOutputMode mode);
  bool SetFontSize(int level);
  int GetLineHeight();
  // Sets the primary stress on letter p (a vowel), else makes it undetermined; false when
  // p already holds it.
  bool SetPrimaryStress(int p);
  // Asked before a history entry is shown: true when the view shows it itself. Without a
  // handler HistoryBack/Forward/Select are std::invalid_argument.
  std::function<bool()> showHistoryHandler;
  bool notify = true;

 signals:
  void wordCommitted();  // Enter released after it was pressed; a stress set by double click
  void wordChanged();    // after every change of the text
  // A navigation key for the view (Up, Down, Page Up/Down, Ctrl+Home/End, Delete at the end).
  void keyForView(int key, Qt::KeyboardModifiers modifiers);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  friend class CWordComboBox;
  bool InCombo() const;
  bool ForwardNavigationKey(QKeyEvent* e);
  void OnTextChanged(const QString& text);
  void EraseSelectionFromWord();
  void ShowHistoryWord();
  void ApplyFont();
  // The caret's x in the edit, where the laid-out text's letters are measured from.
  qreal CaretX() const;
  int LetterAt(const QPoint& pos) const;
  void PostCommit();

  CoreLib::WordT<CoreLib::StrEx> _word;
  std::shared_ptr<IWordHistory> _history;
  bool _autoComplete = false;
  bool _completionAllowed = false;
  int _lineHeight = 0;
  int _fontLevel = 3;
  DictLib::AccentOutputMode _stressMode = DictLib::AccentOutputMode::color;
  bool _enterPressed = false;
  bool _settingText = false;
};

class CWordComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit CWordComboBox(QWidget* parent = nullptr);
  CWordEdit* Edit() const { return _edit; }
  void SetHistory(std::shared_ptr<IWordHistory> history);
  void ReloadHistory();
  int GetHistoryCount() const;
  int GetHistoryPosition() const;
  bool HistoryBack();
  bool HistoryForward();
  bool HistorySelect(int index);
  bool SetStressDisplayMode(DictLib::AccentOutputMode mode);
  bool SetFontSize(int level);
  QString FormatHistoryItem(int i) const;
  int maxShown = 10;

 signals:
  void wordCommitted(int id);
  void wordChanged(int id);
  void historyChosen(int id);  // a history entry was chosen in the drop-down

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  int Id() const { return objectName().toInt(); }
  void FollowHistory();
  CWordEdit* _edit;
  DictLib::AccentOutputMode _stressMode = DictLib::AccentOutputMode::color;
};
