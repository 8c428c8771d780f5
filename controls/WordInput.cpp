/*
 * Keeps a stressed word (CP1251 text with up to three stress positions) in step with the text of a
 * QLineEdit, keeps a history of words from UTF-8 input, and shows that history in a combo box. Key
 * presses change the stored word before QLineEdit changes its text, so the textChanged handler
 * finds the two equal and keeps the stress; pasted or undone text is rebuilt with deduced stress
 * instead. The same handler fills in a completion from the history and selects the added tail.
 * Enter commits on key release through a queued signal. History moves change the history's current
 * index first; then the edit shows that entry and the combo's current row follows it.
 */
#include "controls/WordInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <stdexcept>

#include "controls/DrawUtils.h"
#include "controls/ExceptionBoundary.h"
#include "controls/WordText.h"
#include "corelib/Alphabet.h"
#include "corelib/Letters.h"
#include "platform/Encoding.h"

using CoreLib::StrEx;
using Word = CoreLib::WordT<CoreLib::StrEx>;

// ------------------------------------------------------------------------ list history

CWordListHistory::CWordListHistory(const std::vector<std::string>& utf8Words, int maxLength)
    : _maxLength(maxLength) {
  // Each word is converted from UTF-8 to CP1251, and its stress is taken from the marks in the
  // text (StressFromMarks).
  for (const std::string& w : utf8Words) {
    Word word;
    word.setText(Platform::utf8ToCp1251(w).c_str(), CoreLib::StressFromMarks);
    _words.push_back(word);
  }
}

// Returns the first stored word, in list order, whose leading bytes equal the typed text. For
// example, "ho" over ["road", "house", "home"] gives "house". A word equal to the typed text also
// matches, so callers that need a longer word check the length themselves. An empty text never
// matches.
bool CWordListHistory::FindCompletion(const StrEx& typed, Word& completion) const {
  if (typed.length() == 0) return false;
  for (const Word& w : _words)
    if (w.length() >= typed.length() &&
        std::string(w.c_str()).compare(0, std::size_t(typed.length()), typed.c_str()) == 0) {
      completion = w;
      return true;
    }
  return false;
}

Word CWordListHistory::GetWord(int i) const {
  if (i < 0 || i >= GetCount()) throw std::invalid_argument("CWordListHistory: index out of range");
  return _words[std::size_t(i)];
}

// Moves to higher indices, towards older entries, and stops at the last one. With three words and
// current -1 it goes to 0; at 2 it returns false.
bool CWordListHistory::MovePrevious() {
  if (_current + 1 >= GetCount()) return false;
  ++_current;
  return true;
}

// Moves to lower indices and stops at 0, so only SetCurrent(-1) returns to "no current entry".
bool CWordListHistory::MoveNext() {
  if (_current <= 0) return false;
  --_current;
  return true;
}

bool CWordListHistory::SetCurrent(int i) {
  if (i < -1 || i >= GetCount()) return false;
  _current = i;
  return true;
}

// ------------------------------------------------------------------------------- edit

CWordEdit::CWordEdit(QWidget* parent) : QLineEdit(parent) {
  setTextMargins(2, 0, 2, 0);
  // The slot runs inside ExceptionBoundary::Run, as do the key, mouse and paint handlers below.
  connect(this, &QLineEdit::textChanged, this,
          [this](const QString& text) { ExceptionBoundary::Run([&] { OnTextChanged(text); }); });
  ApplyFont();
}

bool CWordEdit::InCombo() const { return qobject_cast<QComboBox*>(parentWidget()) != nullptr; }

// Caches the height; 0 marks it stale, and ApplyFont and SetFontSize reset it to 0.
int CWordEdit::GetLineHeight() {
  if (_lineHeight <= 0) _lineHeight = QFontMetrics(font()).height();
  return _lineHeight;
}

void CWordEdit::ApplyFont() {
  if (InCombo()) return;  // the combo sets the font
  // The level is clamped to 0..8, so a stored 12 draws at level 8.
  setFont(FontUtils::Instance().GetListFont(std::clamp(_fontLevel, 0, 8), 0));
  _lineHeight = 0;
}

// Returns false, without touching the text, when the text and all three stress positions already
// match. _settingText makes OnTextChanged return at once, so the word's stress is not replaced by
// a deduced one, no completion runs and wordChanged is not emitted.
bool CWordEdit::SetWord(const Word& word) {
  if (std::string(word.c_str()) == _word.c_str() && word.accent == _word.accent &&
      word.accent2 == _word.accent2 && word.accent3 == _word.accent3)
    return false;
  _word = word;
  _settingText = true;
  setText(FromCp1251(_word));
  _settingText = false;
  setCursorPosition(int(text().size()));
  update();
  return true;
}

void CWordEdit::ClearWord() {
  _word = Word();
  _settingText = true;
  setText(QString());
  _settingText = false;
  update();
}

void CWordEdit::SetHistory(std::shared_ptr<IWordHistory> history) {
  _history = std::move(history);
  const int limit = _history ? _history->GetMaxWordLength() : 0;
  // A missing history or a limit of 0 gives 32767 characters.
  setMaxLength(limit > 0 ? limit : 32767);
  bool clear = limit > 0 && limit < _word.length();
  // A single-word history clears a current word that holds a blank after its first letter.
  if (_history && _history->IsSingleWordOnly()) {
    const char* t = _word.c_str();
    for (int i = 1; i < _word.length(); ++i)
      if (t[i] == ' ') clear = true;
  }
  if (clear) ClearWord();
}

void CWordEdit::ShowHistoryWord() {
  // A handler is required. When it returns true it has shown the word itself; otherwise the edit
  // shows the current entry.
  if (!showHistoryHandler) throw std::invalid_argument("CWordEdit: no view shows the history");
  if (showHistoryHandler()) return;
  if (_history && _history->GetCurrent() >= 0) SetWord(_history->GetWord(_history->GetCurrent()));
}

bool CWordEdit::HistoryBack() {
  if (!_history || !_history->MovePrevious()) return false;
  ShowHistoryWord();
  return true;
}

bool CWordEdit::HistoryForward() {
  if (!_history || !_history->MoveNext()) return false;
  ShowHistoryWord();
  return true;
}

bool CWordEdit::HistorySelect(int index) {
  // SetCurrent(-1) may succeed and clear the current entry, but this still returns false and shows
  // nothing.
  if (!_history || !_history->SetCurrent(index) || index == -1) return false;
  ShowHistoryWord();
  return true;
}

// These setters store the value and report only whether it changed.
bool CWordEdit::EnableAutoComplete(bool on) {
  const bool changed = _autoComplete != on;
  _autoComplete = on;
  return changed;
}

bool CWordEdit::SetStressDisplayMode(DictLib::AccentOutputMode mode) {
  const bool changed = _stressMode != mode;
  _stressMode = mode;
  update();
  return changed;
}

bool CWordEdit::SetFontSize(int level) {
  const bool changed = _fontLevel != level;
  _fontLevel = level;
  _lineHeight = 0;
  ApplyFont();
  return changed;
}

// Out-of-range or non-vowel positions give kStressUndetermined. Secondary stresses at or after the
// new primary are dropped: with accent2 at 5, a new primary at 3 clears accent2 and accent3. An
// empty word loses all its stresses.
bool CWordEdit::SetPrimaryStress(int p) {
  if (p == _word.accent) return false;
  const int length = _word.length();
  if (length == 0) {
    _word.accent = _word.accent2 = _word.accent3 = CoreLib::kNoStress;
  } else {
    const bool vowel = p >= 0 && p < length && CoreLib::isVowel(_word.c_str()[p]);
    _word.accent = std::int8_t(vowel ? p : CoreLib::kStressUndetermined);
    if (_word.accent2 >= _word.accent) _word.accent2 = _word.accent3 = CoreLib::kNoStress;
  }
  update();
  return true;
}

// Removes the same range from the word that QLineEdit will remove from its text. This relies on
// each letter taking one position in both.
void CWordEdit::EraseSelectionFromWord() {
  if (!hasSelectedText()) return;
  _word.erase(selectionStart(), int(selectedText().size()));
}

// Up and Down go to the view when the edit stands alone, or inside a combo when completion is off
// and the drop-down is closed. Page keys always go to the view, and Home and End go there with
// Ctrl. A forwarded key is not passed to QLineEdit.
bool CWordEdit::ForwardNavigationKey(QKeyEvent* e) {
  const int key = e->key();
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  bool toView = false;
  if (key == Qt::Key_Up || key == Qt::Key_Down) {
    auto* combo = qobject_cast<QComboBox*>(parentWidget());
    toView = !combo || (!_autoComplete && !combo->view()->isVisible());
  } else if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
    toView = true;
  } else if ((key == Qt::Key_Home || key == Qt::Key_End) && ctrl) {
    toView = true;
  }
  if (!toView) return false;
  emit keyForView(key, e->modifiers());
  return true;
}

void CWordEdit::PostCommit() {
  // Queued, so listeners get the commit after the current event has finished.
  QMetaObject::invokeMethod(
      this, [this] { emit wordCommitted(); }, Qt::QueuedConnection);
}

void CWordEdit::keyPressEvent(QKeyEvent* e) {
  bool handled = false;
  ExceptionBoundary::Run([&] {
    const int key = e->key();
    // Deleting keys turn completion off for the next text change, so erasing a completed tail does
    // not complete it again.
    if (_autoComplete)
      _completionAllowed =
          key != Qt::Key_Backspace && key != Qt::Key_Escape && key != Qt::Key_Delete;
    if (ForwardNavigationKey(e)) {
      handled = true;
      return;
    }
    // Enter is swallowed here; the commit waits for its release.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      _enterPressed = true;
      handled = true;  // the edit itself does nothing with Enter
      return;
    }
    if (key == Qt::Key_Delete) {
      // Delete with no selection at the end of the text goes to the view instead.
      if (!hasSelectedText() && cursorPosition() == text().size()) {
        emit keyForView(key, e->modifiers());
        handled = true;
        return;
      }
      // handled stays false, so QLineEdit then deletes the same characters from its text.
      if (hasSelectedText())
        EraseSelectionFromWord();
      else
        _word.erase(cursorPosition(), 1);
      return;
    }
    if (key == Qt::Key_Backspace) {
      if (hasSelectedText())
        EraseSelectionFromWord();
      else if (cursorPosition() > 0)
        _word.erase(cursorPosition() - 1, 1);
      return;
    }
    if (key == Qt::Key_Escape) return;
    const QString typed = e->text();
    // Only single-character text without Ctrl or Alt edits the word; other keys reach QLineEdit
    // unchanged.
    if (typed.size() != 1 || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return;
    const QChar ch = typed[0];
    // This character is swallowed: it is neither inserted nor passed on.
    if (ch.unicode() == 0x7F) {
      handled = true;
      return;
    }
    const char mark = CoreLib::getCurrentAlphabet().primaryStressMark();
    if (ch.unicode() == 0x301 || (ch.unicode() < 0x80 && ch.toLatin1() == mark)) {
      // Sets the stress on the letter before the caret, or on the letter at the caret when text is
      // selected. With the caret at 3 and no selection, the stress goes to letter 2.
      if (cursorPosition() > 0) SetPrimaryStress(cursorPosition() - (hasSelectedText() ? 0 : 1));
      handled = true;  // the mark is not inserted
      return;
    }
    if (!ch.isPrint()) return;
    const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    if (ch == ' ' || ch == '-') {
      const QString t = text();
      // A blank or hyphen is dropped at the start or right after another blank or hyphen. For
      // example, "ab " followed by a blank stays "ab ".
      if (caret == 0 || t[caret - 1] == ' ' || t[caret - 1] == '-') {
        handled = true;  // no blank or hyphen first or twice
        return;
      }
    }
    EraseSelectionFromWord();
    // The limit is the same one QLineEdit applies to its text, so the word and the text stay the
    // same length.
    if (_word.length() < maxLength()) _word.insert(caret, ToCp1251(typed).c_str());
  });
  if (!handled) QLineEdit::keyPressEvent(e);
}

void CWordEdit::keyReleaseEvent(QKeyEvent* e) {
  // Commits only when this edit saw the press, and the flag is reset first so that one press
  // commits once.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && _enterPressed) {
    _enterPressed = false;
    QLineEdit::keyReleaseEvent(e);
    PostCommit();
    return;
  }
  QLineEdit::keyReleaseEvent(e);
}

qreal CWordEdit::CaretX() const {
  // The caret's rectangle stands 5 pixels left of the caret and is 9 wider than the caret
  // line: its middle, rounded up, is the caret's own place (its centre() is a pixel short).
  const QRect r = cursorRect();
  // With left 10 and width 10, right is 19 and (10 + 19 + 1) / 2 gives 15.
  return (r.left() + r.right() + 1) / 2;
}

int CWordEdit::LetterAt(const QPoint& pos) const {
  // The letter whose cell holds the point, measured from the caret's known place.
  const QFontMetricsF fm(font());
  const QString t = text();
  // The text's start is found from the caret, which takes account of any horizontal scroll. A
  // point left of the first letter gives 0, and a point past the last letter gives -1.
  const qreal origin = CaretX() - fm.horizontalAdvance(t.left(cursorPosition()));
  for (int i = 0; i < t.size(); ++i) {
    const qreal right = origin + fm.horizontalAdvance(t.left(i + 1));
    if (pos.x() < right) return i;
  }
  return -1;
}

void CWordEdit::mouseDoubleClickEvent(QMouseEvent* e) {
  ExceptionBoundary::Run([&] {
    const int p = LetterAt(e->position().toPoint());
    if (p < 0) return;
    // A double click on the stressed letter leaves the stress undetermined and does not commit;
    // any other vowel becomes the stress.
    if (p == _word.accent) {
      _word.accent = std::int8_t(CoreLib::kStressUndetermined);
      _word.accent2 = _word.accent3 = CoreLib::kNoStress;
      update();
      return;
    }
    if (SetPrimaryStress(p)) PostCommit();  // the query runs again with the new stress
  });
  // No word selection by double click.
}

void CWordEdit::OnTextChanged(const QString& current) {
  // Set by SetWord and ClearWord, whose words already carry their own stress.
  if (_settingText) return;
  const std::string text = ToCp1251(current);
  if (text != _word.c_str()) {
    // Typed outside the keys above (paste, undo): the word takes the text, its stress
    // from the letters.
    _word.setText(text.c_str(), CoreLib::StressDeduce);
    _word.accent2 = _word.accent3 = CoreLib::kNoStress;
  }
  // The permission is used up here, so only the change that follows a typed key can complete.
  if (_history && _autoComplete && _completionAllowed) {
    _completionAllowed = false;
    Word completion;
    const StrEx typed(text.c_str());
    if (_history->FindCompletion(typed, completion) && completion.length() > typed.length()) {
      // A completion whose stress falls within or right after the typed part (accent 0..typed
      // length) loses it. Typed "ho" and a completion stressed at 1 become undetermined; a stress
      // at 3 is kept.
      if (completion.accent >= 0 && completion.accent <= typed.length()) {
        completion.accent = std::int8_t(CoreLib::kStressUndetermined);
        completion.accent2 = completion.accent3 = CoreLib::kNoStress;
      }
      const int typedLength = int(current.size());
      SetWord(completion);
      // Selects the added tail so that the next key replaces it. Typed 2 with a completion of 5
      // gives setSelection(2, 3).
      setSelection(typedLength, int(this->text().size()) - typedLength);
    }
  }
  update();
  if (notify) emit wordChanged();
}

void CWordEdit::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  // No selection is kept on focus, including the select-all that QLineEdit makes on Tab focus.
  deselect();
}

void CWordEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  deselect();
}

void CWordEdit::paintEvent(QPaintEvent* e) {
  // Draws over the base painting: in colour mode the stressed letter is redrawn in the stress
  // colour over its cell. Otherwise it is drawn again with a combining acute, unclipped so that
  // the mark can stand above the cell. The +4 width keeps overhanging glyphs from being cut.
  QLineEdit::paintEvent(e);
  ExceptionBoundary::Run([&] {
    const int p = _word.accent;
    const QString t = text();
    if (p < 0 || p >= t.size()) return;
    QPainter painter(this);
    painter.setFont(font());
    // Fractional advances, as the edit lays its text out: whole pixels per letter drift, and
    // the letter drawn over its twin would stand a pixel or two off, opening a gap beside it.
    const QFontMetricsF fm(font());
    const qreal origin = CaretX() - fm.horizontalAdvance(t.left(cursorPosition()));
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    const qreal x = origin + fm.horizontalAdvance(t.left(p));
    const QRectF cell(x, contents.top(), fm.horizontalAdvance(t.mid(p, 1)), contents.height());
    // The overlay keeps the selection colours when the stressed letter is selected.
    const bool selected =
        hasSelectedText() && p >= selectionStart() && p < selectionStart() + selectedText().size();
    painter.setClipRect(cell.intersected(QRectF(contents)));
    const QString letter = t.mid(p, 1);
    if (_stressMode == DictLib::AccentOutputMode::color) {
      painter.fillRect(cell, palette().color(selected ? QPalette::Highlight : QPalette::Base));
      painter.setPen(ToQColor(StressColor(selected)));
      painter.drawText(QRectF(cell.left(), cell.top(), cell.width() + 4, cell.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, letter);
    } else {
      const std::string b = ToCp1251(letter);
      const CoreLib::Alphabet& a = CoreLib::getCurrentAlphabet();
      if (a.isVowel(b[0]) && a.isDiacritic(b[0]) && a.isAccented(b[0])) return;  // ё
      painter.setClipping(false);
      painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
      painter.drawText(QRectF(cell.left(), cell.top(), cell.width() + 4, cell.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, letter + QChar(0x301));
    }
  });
}

// ------------------------------------------------------------------------------ combo

namespace {

// Draws a history entry with its stressed letter in colour.
class HistoryItemDelegate : public QStyledItemDelegate {
 public:
  explicit HistoryItemDelegate(CWordComboBox* combo) : QStyledItemDelegate(combo), _combo(combo) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    ExceptionBoundary::Run([&] {
      const bool selected = option.state & QStyle::State_Selected;
      const QPalette& pal = option.palette;
      p->fillRect(option.rect, pal.color(selected ? QPalette::Highlight : QPalette::Base));
      // A disabled combo draws its rows in the placeholder colour.
      p->setPen(pal.color(!_combo->isEnabled() ? QPalette::PlaceholderText
                          : selected           ? QPalette::HighlightedText
                                               : QPalette::Text));
      p->setFont(_combo->font());
      const QRect r = option.rect.adjusted(3, 0, -3, 0);
      const QString text = index.data().toString();
      p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
      // ReloadHistory stores the stress here, and -1 in marked mode, so only colour mode gets the
      // overlay.
      const int stress = index.data(Qt::UserRole).toInt();
      if (stress >= 0) DrawStressedLetterOverlay(*p, text, stress, r, selected);
    });
  }

 private:
  CWordComboBox* _combo;
};

}  // namespace

CWordComboBox::CWordComboBox(QWidget* parent) : QComboBox(parent), _edit(new CWordEdit(this)) {
  setEditable(true);
  setLineEdit(_edit);
  // No completer and NoInsert, so the history completion is the only one and Enter adds no rows.
  // The handler returns false, so the edit shows history words itself.
  setCompleter(nullptr);
  setInsertPolicy(QComboBox::NoInsert);
  setItemDelegate(new HistoryItemDelegate(this));
  setMaxVisibleItems(maxShown);
  setFont(FontUtils::Instance().GetListFont(3, 0));
  _edit->showHistoryHandler = [] { return false; };
  // A combo box takes a typed text that equals one of its rows for a choice of that row when
  // the edit loses the focus or takes Enter. Here a typed word is a new query, which the
  // history brings to its front; only a row chosen in the drop-down is a choice.
  disconnect(_edit, &QLineEdit::editingFinished, this, nullptr);
  disconnect(_edit, &QLineEdit::returnPressed, this, nullptr);
  connect(_edit, &CWordEdit::wordChanged, this, [this] {
    // Typing closes the drop-down before the change is passed on with the combo's Id().
    hidePopup();
    emit wordChanged(Id());
  });
  connect(_edit, &CWordEdit::wordCommitted, this, [this] {
    // Enter with the drop-down open and a row current chooses that row before committing.
    if (view()->isVisible() && currentIndex() >= 0) HistorySelect(currentIndex());
    emit wordCommitted(Id());
  });
  connect(this, qOverload<int>(&QComboBox::activated), this, [this](int row) {
    ExceptionBoundary::Run([&] {
      // Queued, so historyChosen arrives after HistorySelect has updated the edit and the row.
      QMetaObject::invokeMethod(
          this, [this] { emit historyChosen(Id()); }, Qt::QueuedConnection);
      HistorySelect(row);
    });
  });
}

void CWordComboBox::SetHistory(std::shared_ptr<IWordHistory> history) {
  _edit->SetHistory(std::move(history));
  ReloadHistory();
}

QString CWordComboBox::FormatHistoryItem(int i) const {
  IWordHistory* h = _edit->GetHistory();
  if (!h || i < 0 || i >= h->GetCount())
    throw std::invalid_argument("CWordComboBox: no such history entry");
  const Word w = h->GetWord(i);
  // Colour mode gives plain text, and the delegate draws the stress; otherwise the stress is
  // written as marks.
  return _stressMode == DictLib::AccentOutputMode::color ? FromCp1251(w) : WordToMarkedText(w);
}

void CWordComboBox::ReloadHistory() {
  // The blocker keeps clear, addItem and setCurrentIndex from emitting the combo's own signals.
  const QSignalBlocker quiet(this);
  const QString text = _edit->text();
  const Word word = _edit->GetWord();
  clear();
  IWordHistory* h = _edit->GetHistory();
  if (h) {
    const int n = std::min(maxShown, h->GetCount());
    for (int i = 0; i < n; ++i) {
      addItem(FormatHistoryItem(i));
      const int stress =
          _stressMode == DictLib::AccentOutputMode::color ? h->GetWord(i).accent : -1;
      setItemData(i, stress, Qt::UserRole);
    }
    // A current entry beyond the shown rows leaves no row current.
    setCurrentIndex(h->GetCurrent() < n ? h->GetCurrent() : -1);
  }
  // The edit keeps the typed word; the list only offers the history.
  _edit->SetWord(word);
}

int CWordComboBox::GetHistoryCount() const {
  return _edit->GetHistory() ? _edit->GetHistory()->GetCount() : 0;
}

int CWordComboBox::GetHistoryPosition() const {
  return _edit->GetHistory() ? _edit->GetHistory()->GetCurrent() : -1;
}

void CWordComboBox::FollowHistory() {
  const QSignalBlocker quiet(this);
  const int current = GetHistoryPosition();
  setCurrentIndex(current < count() ? current : -1);
  const Word word = _edit->GetWord();
  // The empty word first makes the next SetWord differ from the stored one, so it always rewrites
  // the text and drops any row text QComboBox put there.
  _edit->SetWord(Word());
  _edit->SetWord(word);  // QComboBox put the row's text in the edit: the word stays ours
}

bool CWordComboBox::HistoryBack() {
  const bool moved = _edit->HistoryBack();
  if (moved) FollowHistory();
  return moved;
}

bool CWordComboBox::HistoryForward() {
  const bool moved = _edit->HistoryForward();
  if (moved) FollowHistory();
  return moved;
}

bool CWordComboBox::HistorySelect(int index) {
  // An empty history does nothing; otherwise the result is whether an entry is current afterwards.
  if (GetHistoryCount() == 0) return false;
  _edit->HistorySelect(index);
  FollowHistory();
  return GetHistoryPosition() >= 0;
}

bool CWordComboBox::SetStressDisplayMode(DictLib::AccentOutputMode mode) {
  const bool changed = _stressMode != mode;
  _stressMode = mode;
  _edit->SetStressDisplayMode(mode);
  ReloadHistory();
  return changed;
}

bool CWordComboBox::SetFontSize(int level) {
  const bool changed = _edit->SetFontSize(level);
  // Inside a combo the edit's ApplyFont does nothing, so the combo sets the font itself with the
  // same clamp.
  setFont(FontUtils::Instance().GetListFont(std::clamp(level, 0, 8), 0));
  return changed;
}

void CWordComboBox::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Down && !view()->isVisible()) {
    // Down with the drop-down closed goes through the edit's rules instead of opening the list.
    _edit->keyPressEvent(e);
    return;
  }
  QComboBox::keyPressEvent(e);
}

void CWordComboBox::wheelEvent(QWheelEvent* e) {
  // The wheel scrolls only an open list; otherwise the event is ignored, so it goes to the parent
  // and the current row stays.
  if (view()->isVisible())
    QComboBox::wheelEvent(e);
  else
    e->ignore();
}
