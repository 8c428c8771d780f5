// The word-list side of the HTML view: the list written into the page in groups and
// columns, the marks of selection, focus and hot words as classes, the mouse turned into
// selection, and the routing of clicks on links, words and form elements.
#include <QStyle>
#include <QWebEngineView>
#include <algorithm>
#include <stdexcept>
#include <string>

#include "controls/DrawUtils.h"
#include "controls/HtmlWordListCtrl.h"
#include "controls/LegacyHtmlFilter.h"
#include "controls/LinkRoute.h"
#include "controls/WordText.h"
#include "corelib/Alphabet.h"
#include "corelib/HtmlText.h"
#include "dictlib/grammar/DGramTab.h"
#include "dictlib/grammar/Form.h"
#include "dictlib/results/ResultWord.h"
#include "dictlib/textdict/ComplexPhrase.h"
#include "dictlib/textdict/ItemHtmlPhrase.h"

using DictLib::WordField;

namespace {

// Small enough that the words on the screen cost little more than themselves, large
// enough that a long list is not thousands of elements more.
constexpr int kListChunkWords = 32;

// The grammar of the lemma a listed word was made from. A found word's lemma is the form
// it was found as and holds the grammar itself (the found word has none of its own to
// give); a history row answers for itself; a found word made from anything else has none.
DictLib::DGramInfo LemmaGramInfo(const DictLib::IOutputWord& word,
                                 const CoreLib::CPtr<CoreLib::CFastObject>& lemma) {
  // Order matters: a Form lemma supplies the grammar for any kind of word, a history row included.
  // Only when the lemma is something else does the word's kind decide: a COutputWord gets empty
  // grammar, and any other word gives its own.
  if (const auto* form = dynamic_cast<const DictLib::Form*>(lemma.get())) return form->gramInfo;
  if (dynamic_cast<const DictLib::COutputWord*>(&word)) return {};
  return word.getGramInfo();
}

}  // namespace

// --- IWordListCtrl ---

bool CHtmlWordListCtrl::SetWords(DictLib::IResultWords* words, bool rebuild) {
  // The same list pointer changes nothing and returns false. Any other pointer, null included,
  // clears _shownStamp and _built, so the next rebuild writes the page anew instead of taking it
  // as current.
  if (words == _words.get()) return false;
  _words = words;
  _shownStamp = 0;
  _built = false;
  UpdatePolicy();
  // For a null list, Rebuild leaves the old body in place (RebuildList's no-list branch only
  // restyles), so the body is cleared explicitly afterwards.
  if (rebuild) {
    Rebuild();
    if (!words) Clear();
  }
  return true;
}

// Null and self are refused. Each setting that differs from the other control resets _shownStamp,
// so the single RebuildList near the end rewrites the page once rather than once per setting.
bool CHtmlWordListCtrl::CopyStateFrom(IWordListCtrl* other) {
  if (!other || other == this) return false;
  CoreLib::CPtr<DictLib::IResultWords> list = other->GetWords();
  if (list.get() != _words.get()) {
    _words = list;
    _shownStamp = 0;
    _built = false;
    UpdatePolicy();
  }
  // The other control's selection is saved here and replayed after RebuildList, which empties this
  // control's own selection and focus.
  std::vector<int> selection;
  other->GetSelection(selection);
  // Grouping is copied only from a control that supports groups. A change also clears _built, so
  // RebuildList neither saves nor restores a scroll position made for the old layout.
  if (other->SupportsGroups() && other->IsGroupingOn() != groupingOn) {
    groupingOn = other->IsGroupingOn();
    _shownStamp = 0;
    _built = false;
  }
  // The 'hasWordlinks' class is written into the list's markup, so a change forces a rewrite.
  if (other->HasWordLinks() != wordLinks) {
    wordLinks = other->HasWordLinks();
    _shownStamp = 0;
  }
  // _pageSettings holds the page-level accent mode the items are written with, so it follows
  // accentMode before the rebuild.
  if (other->GetAccentMode() != accentMode) {
    accentMode = other->GetAccentMode();
    _pageSettings.accentMode = std::uint8_t(PageAccentMode());
    _shownStamp = 0;
  }
  SetColor(other->GetColor());
  if (other->GetFontSize() != fontSize) {
    fontSize = other->GetFontSize();
    ApplyFontRule();
  }
  // The field is assigned directly rather than through SetColoringType. RebuildList then derives
  // effectiveColoringType, through UpdateEffectiveColoring on a rewrite or through Recolor when
  // the page is current.
  coloringType = other->GetColoringType();
  const int focused = other->GetFocusedIndex();
  RebuildList();
  // The other list's selection and focus, shown on the words just written.
  RedrawLock lock(this);
  for (int i : selection) SetSelected(i, true);
  if (focused >= 0) SetFocused(focused, true);
  // No press or shift anchor carries over from the other control.
  _anchor = _pressed = -1;
  return true;
}

// Returns false when there is no window yet, or when the page already shows this list at its
// current change time. Otherwise selection, focus, anchor and press are dropped before the list is
// written again, since they name elements of the old page.
bool CHtmlWordListCtrl::Rebuild() {
  if (!IsCreated()) return false;
  if (_words && _shownStamp != 0 && _words->getChangeTime() == _shownStamp) return false;
  _selection.clear();
  _focused = _anchor = _pressed = -1;
  RebuildList();
  return true;
}

// Without a list, the answer is the page's own _pageEmpty flag.
bool CHtmlWordListCtrl::IsEmpty() { return _words ? _words->isShownEmpty() : _pageEmpty; }

// Everything tied to the page's elements is dropped with the body. Resetting the stamp means the
// next list is always written in full.
void CHtmlWordListCtrl::Clear() {
  ClearBody();
  _shownStamp = 0;
  _groups.removeAll();
  _selection.clear();
  _focused = _anchor = _pressed = -1;
  _words = nullptr;
  UpdatePolicy();
}

int CHtmlWordListCtrl::GetCount() { return _words ? _words->getCount() : 0; }

// Null without a list. Otherwise i goes to createOutputWord unchecked.
CoreLib::CPtr<DictLib::IOutputWord> CHtmlWordListCtrl::GetOutputWord(int i) {
  if (!_words) return nullptr;
  return _words->createOutputWord(i);
}

// Unlike CopyStateFrom, this leaves _built set, so the scroll position is saved and restored
// across the rewrite.
bool CHtmlWordListCtrl::SetGrouping(bool on) {
  if (on == groupingOn) return false;
  groupingOn = on;
  _shownStamp = 0;
  RebuildList();
  return true;
}

bool CHtmlWordListCtrl::IsGroupExpanded(int g) {
  if (g < 0 || g >= _groups.getCount())
    throw std::invalid_argument("IsGroupExpanded: no such group");
  return _groups.isExpanded(g);
}

bool CHtmlWordListCtrl::ExpandGroup(int g, bool expand) {
  // The bound is the number of group elements on the page, not the size of _groups; ToggleGroup
  // also checks the latter.
  if (g < 0 || g >= _groupElementCount) throw std::invalid_argument("ExpandGroup: no such group");
  if (_groups.isExpanded(g) == expand) return false;
  ToggleGroup(g);
  return true;
}

// Each group goes through ExpandGroup, so only groups in the other state are toggled; the result
// tells whether any was. The lock batches the class rewrites that each toggle's ClearSelection
// queues.
bool CHtmlWordListCtrl::ExpandAllGroups(bool expand) {
  if (!IsGroupingOn()) return false;
  bool changed = false;
  RedrawLock lock(this);
  for (int g = 0; g < _groupElementCount; ++g) changed |= ExpandGroup(g, expand);
  return changed;
}

// accentMode always takes the new value. The page changes only when the page mode derived by
// PageAccentMode differs before and after.
bool CHtmlWordListCtrl::SetAccentMode(DictLib::AccentOutputMode mode) {
  if (mode == accentMode) return false;
  const int before = PageAccentMode();
  accentMode = mode;
  const int after = PageAccentMode();
  _pageSettings.accentMode = std::uint8_t(after);
  if (before == after) return true;
  if (_words) {
    // A page written in page mode 0 is rebuilt whole, and its scroll is kept because _built stays
    // set. From any other mode, only each word's inner HTML is replaced.
    if (before == 0) {
      _shownStamp = 0;
      RebuildList();
      return true;
    }
    const int count = _words->getCount();
    // The in-place path addresses word elements by row index, so the page must hold exactly the
    // list's rows; otherwise it throws before any script runs.
    if (_wordElementCount != count)
      throw std::invalid_argument("SetAccentMode: the page's words are not the list's");
    QStringList ops;
    // Three array entries per word: kind 0 (a word element, as in the class ops), the index, and
    // the quoted HTML. For example, rows 0 and 1 give [0,0,"…",0,1,"…"]. A row whose output word
    // is null is skipped and keeps its old markup.
    ops.reserve(count * 3);
    for (int i = 0; i < count; ++i) {
      const CoreLib::CPtr<DictLib::IOutputWord> w = _words->createOutputWord(i);
      if (!w) continue;
      const CoreLib::StrEx html = CoreLib::formatStress(w->getWord(), after);
      ops << QStringLiteral("0") << QString::number(i) << JsString(FromCp1251(html));
    }
    RunScript("L.inner([" + ops.join(',') + "])");
    return true;
  }
  // Without a list, the body HTML kept in _bodyHtml is converted in place, only between page modes
  // 2 and 3. The page is rewritten only when convertStressMarkup returns true; other mode pairs
  // leave the body as it is.
  if ((before == 2 || before == 3) && (after == 2 || after == 3)) {
    CoreLib::StrEx body = _bodyHtml;
    if (CoreLib::convertStressMarkup(body, before, after)) {
      _bodyHtml = body;
      RunScript("L.setInner(" + JsString(FromCp1251(body)) + ")");
    }
  }
  return true;
}

// Requires a list, and only badness, part of speech and frequency qualify. UpdateEffectiveColoring
// consults this only while auto-colouring is on.
bool CHtmlWordListCtrl::CanColorBy(WordField field) {
  return _words &&
         (field == WordField::badness || field == WordField::partOfSpeech ||
          field == WordField::frequency) &&
         !_words->isGroupingTrivial(field);
}

bool CHtmlWordListCtrl::SetColoringType(WordField field) {
  if (field == coloringType) return false;
  coloringType = field;
  // Recolor rewrites the classes only if the effective field actually changes.
  Recolor();
  return true;
}

bool CHtmlWordListCtrl::SetAutoColoring(bool on) {
  if (on == autoColoring) return false;
  autoColoring = on;
  Recolor();
  return true;
}

bool CHtmlWordListCtrl::SetWordLinks(bool on) {
  if (on == wordLinks) return false;
  wordLinks = on;
  _shownStamp = 0;
  // Word links change the list's markup, so the page is rewritten.
  RebuildList();
  return true;
}

bool CHtmlWordListCtrl::SetMarking(bool on) {
  if (on == _markingOn) return false;
  _markingOn = on;
  // Turning marking on changes nothing on the page; turning it off clears the selection.
  if (!on) ClearSelection();
  return true;
}

// Returns the focused word when it is selected, else the lowest selected row, since _selection is
// kept sorted; -1 when nothing is selected. With selection {2,5,9}: focus 5 gives 5, focus 4 gives
// 2.
int CHtmlWordListCtrl::GetSelectedIndex() {
  if (_focused >= 0 && IsSelected(_focused)) return _focused;
  return _selection.empty() ? -1 : _selection.front();
}

bool CHtmlWordListCtrl::IsSelected(int i) {
  // Bounded by the words on the page, so SetSelected throws for an index outside them as well.
  if (i < 0 || i >= _wordElementCount) throw std::invalid_argument("IsSelected: no such word");
  return std::binary_search(_selection.begin(), _selection.end(), i);
}

bool CHtmlWordListCtrl::SetSelected(int i, bool on) {
  if (IsSelected(i) == on) return false;
  // The sorted insertion keeps _selection ordered and free of duplicates. The erase is reached
  // only when IsSelected found i, so lower_bound points at it.
  if (on)
    _selection.insert(std::lower_bound(_selection.begin(), _selection.end(), i), i);
  else
    _selection.erase(std::lower_bound(_selection.begin(), _selection.end(), i));
  RewriteClass(i);
  return true;
}

bool CHtmlWordListCtrl::SelectAll() {
  RedrawLock lock(this);
  for (int i = 0; i < _wordElementCount; ++i) SetSelected(i, true);
  // Every group is marked checked as well.
  _groups.setAllChecked(true);
  return true;
}

bool CHtmlWordListCtrl::ClearSelection() {
  RedrawLock lock(this);
  // The old selection is moved out first, so each word's class is written back as its colour class
  // alone, without 'sel', 'focused' or 'hot'. The clear() is needed because a moved-from vector is
  // left unspecified.
  const std::vector<int> was = std::move(_selection);
  _selection.clear();
  for (int i : was) WriteClass(i, ColorClass(i));
  _groups.setAllChecked(false);
  // The focused word loses its mark even when it was not selected, and focus itself is dropped.
  if (_focused >= 0 && _focused < _wordElementCount) WriteClass(_focused, ColorClass(_focused));
  _focused = -1;
  return true;
}

bool CHtmlWordListCtrl::GetSelection(std::vector<int>& rows) {
  // The caller gets the rows sorted ascending; true when there is at least one.
  rows = _selection;
  return !rows.empty();
}

bool CHtmlWordListCtrl::SetSelection(const std::vector<int>& rows) {
  RedrawLock lock(this);
  // Focus is saved because ClearSelection drops it, and it is restored afterwards. Rows outside
  // the page are skipped; a duplicate row is ignored by SetSelected.
  const int focused = _focused;
  ClearSelection();
  for (int i : rows)
    if (i >= 0 && i < _wordElementCount) SetSelected(i, true);
  if (focused >= 0 && focused < _wordElementCount) SetFocused(focused, true);
  return true;
}

bool CHtmlWordListCtrl::HasFocus() {
  // Keyboard focus lives on the inner widget of the view's window, not on this control.
  QWidget* inner = InnerWnd() ? InnerWnd()->Inner() : nullptr;
  return inner && inner->hasFocus();
}

void CHtmlWordListCtrl::SetFocus() {
  QWidget* inner = InnerWnd() ? InnerWnd()->Inner() : nullptr;
  if (inner) inner->setFocus(Qt::OtherFocusReason);
}

bool CHtmlWordListCtrl::IsFocused(int i) {
  if (i < 0 || i >= _wordElementCount) throw std::invalid_argument("IsFocused: no such word");
  return i == _focused;
}

bool CHtmlWordListCtrl::SetFocused(int i, bool on) {
  // A negative index is ignored, and unfocusing a word that is not focused does nothing.
  if (i < 0) return false;
  if ((i == _focused) == on) return false;
  // _focused is reset before the old word's class is rewritten, so RewriteClass leaves 'focused'
  // off it. Focus on 3 and then SetFocused(7, true) rewrites 3 without the mark and then 7 with
  // it.
  if (on && _focused >= 0 && _focused != i) {
    const int old = _focused;
    _focused = -1;
    RewriteClass(old);
  }
  _focused = on ? i : -1;
  RewriteClass(i);
  return true;
}

bool CHtmlWordListCtrl::SetSelectedAndFocused(int i, bool on) {
  // Both calls always run; the result is true if either changed something.
  const bool a = SetSelected(i, on);
  const bool b = SetFocused(i, on);
  return a || b;
}

bool CHtmlWordListCtrl::SelectOnly(int i) {
  // Bounded by the list's count, not the page's element count.
  if (i < 0 || i >= GetCount()) return false;
  RedrawLock lock(this);
  ClearSelection();
  SetSelectedAndFocused(i, true);
  return true;
}

bool CHtmlWordListCtrl::IsItemVisible(int) {
  // Always throws: this control offers no per-item visibility.
  throw std::invalid_argument("IsItemVisible: not supported by the HTML word list");
}

DictLib::SortOrder CHtmlWordListCtrl::GetSortOrder() {
  // Without a list: the default sort order, ascending.
  return _words ? _words->getSortOrder() : DictLib::SortOrder();
}

bool CHtmlWordListCtrl::IsSortAscending() { return _words ? _words->isAscending() : true; }

// --- Classes ---

CoreLib::StrEx CHtmlWordListCtrl::ColorClass(int i) {
  // The word's base class is its category name for the effective colouring field. It is empty
  // without a list or past the list's end.
  if (!_words || i >= _words->getCount()) return {};
  return _words->getCategoryName(i, effectiveColoringType);
}

void CHtmlWordListCtrl::WriteClass(int i, const CoreLib::StrEx& cls) {
  // The text is kept in _wordClasses for ElementClass and queued as "0,i,'class'". For example,
  // word 4 queues 0,4, followed by the quoted class. Outside a redraw lock the queue is flushed at
  // once.
  if (i < 0 || i >= _wordElementCount) throw std::invalid_argument("word element out of range");
  const QString text = FromCp1251(cls);
  _wordClasses[i] = text;
  _classOps << QStringLiteral("0,%1,").arg(i) + JsString(text);
  if (_redrawLock == 0) FlushClassOps();
}

void CHtmlWordListCtrl::RewriteClass(int i) {
  // The classes are built from scratch each time: colour, then 'sel' if selected, 'focused' if
  // focused while the control has focus, and 'hot' under the mouse.
  CoreLib::StrEx cls = ColorClass(i);
  if (std::binary_search(_selection.begin(), _selection.end(), i))
    CoreLib::addHtmlClasses(cls, "sel");
  if (i == _focused && !_notFocused) CoreLib::addHtmlClasses(cls, "focused");
  if (i == _hotWord) CoreLib::addHtmlClasses(cls, "hot");
  WriteClass(i, cls);
}

void CHtmlWordListCtrl::WriteGroupClass(int k) {
  // Group elements are kind 1 in the same op list and carry only 'group' and possibly 'hot'.
  const QString text = k == _hotGroup ? QStringLiteral("group hot") : QStringLiteral("group");
  _groupClasses[k] = text;
  _classOps << QStringLiteral("1,%1,").arg(k) + JsString(text);
  if (_redrawLock == 0) FlushClassOps();
}

void CHtmlWordListCtrl::FlushClassOps() {
  // All queued ops go in one L.classes call, so a lock around many changes costs a single script.
  if (_classOps.isEmpty()) return;
  RunScript("L.classes([" + _classOps.join(',') + "])");
  _classOps.clear();
}

QString CHtmlWordListCtrl::ElementClass(int i, bool group) const {
  // value() answers an index never written with an empty string.
  return (group ? _groupClasses : _wordClasses).value(i);
}

bool CHtmlWordListCtrl::UpdateEffectiveColoring() {
  const WordField before = effectiveColoringType;
  // With auto-colouring off, the chosen field is used as it is. With it on, a field CanColorBy
  // rejects falls back to none. For example, frequency on a list where that grouping is trivial
  // colours by nothing. Returns whether the effective field changed.
  effectiveColoringType =
      !autoColoring || CanColorBy(coloringType) ? coloringType : WordField::none;
  return before != effectiveColoringType;
}

void CHtmlWordListCtrl::Recolor() {
  if (!UpdateEffectiveColoring() || !_words) return;
  RedrawLock lock(this);
  // Only rows present both on the page and in the list are rewritten.
  const int n = std::min(_wordElementCount, _words->getCount());
  for (int i = 0; i < n; ++i) RewriteClass(i);
}

void CHtmlWordListCtrl::SetHotWord(int i) {
  if (i == _hotWord) return;
  const int old = _hotWord;
  // _hotWord moves first, so rewriting the old word drops its 'hot'. An index outside the page, -1
  // included, is only stored.
  _hotWord = i;
  if (old >= 0 && old < _wordElementCount) RewriteClass(old);
  if (i >= 0 && i < _wordElementCount) RewriteClass(i);
}

void CHtmlWordListCtrl::SetHotGroup(int k) {
  if (k == _hotGroup) return;
  const int old = _hotGroup;
  // Works as SetHotWord does, for group headers.
  _hotGroup = k;
  if (old >= 0 && old < _groupElementCount) WriteGroupClass(old);
  if (k >= 0 && k < _groupElementCount) WriteGroupClass(k);
}

void CHtmlWordListCtrl::MarkFocus(bool notFocused) {
  RedrawLock lock(this);
  _notFocused = notFocused;
  // While the control lacks focus, the focused word shows its colour class alone, so its 'sel' and
  // 'hot' go too until focus returns.
  if (_focused >= 0 && _focused < _wordElementCount) {
    if (notFocused)
      WriteClass(_focused, ColorClass(_focused));
    else
      RewriteClass(_focused);
  }
}

// --- Building the list ---

int CHtmlWordListCtrl::ColumnWidth() const {
  const QFont& font = FontUtils::Instance().GetCardFont(fontSize, 0);
  // Seven times the card font's height at the current size, at least 1 pixel. A 16-pixel font
  // gives 112.
  return std::max(1, FontUtils::GetFontHeight(font) * 7);
}

int CHtmlWordListCtrl::ComputeColumnCount() const {
  // Inline lists have no columns (0). Otherwise it is the width less a scroll bar, divided by the
  // column width, at least 1. For example, (500 − 17) / 112 gives 4.
  if (_pageSettings.inlineLists) return 0;
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  return std::max(1, (width() - scrollBar) / ColumnWidth());
}

bool CHtmlWordListCtrl::SetViewMode(int mode) {
  // Mode 0 lays the words inline and mode 1 lays them in columns; any other mode throws.
  if (mode != 0 && mode != 1)
    throw std::invalid_argument("SetViewMode: the HTML list shows modes 0 and 1");
  const bool inlineLists = mode == 0;
  if (inlineLists == _pageSettings.inlineLists) return false;
  _pageSettings.inlineLists = inlineLists;
  _shownStamp = 0;
  RebuildList();
  return true;
}

void CHtmlWordListCtrl::RebuildList() {
  // A hidden or uncreated control writes nothing. Its settings stay recorded, and the stamp reset
  // by the setters makes a later call write the page.
  if (!IsCreated() || !isVisible()) return;
  if (_rebuilding) {
    // Asked for by a handler that ran inside this rebuild: done once this one ends.
    _rebuildPending = true;
    return;
  }
  _rebuilding = true;
  // The guard clears _rebuilding even when writing the list throws, so later calls are not taken
  // as nested.
  struct Guard {
    CHtmlWordListCtrl* c;
    ~Guard() { c->_rebuilding = false; }
  } guard{this};
  do {
    _rebuildPending = false;
    RedrawLock lock(this);
    // The page is current when it was written at the list's change time and holds as many words as
    // the list; then only style, font rule and colouring are refreshed.
    if (!_words || (_shownStamp != 0 && _shownStamp == _words->getChangeTime() &&
                    _wordElementCount == _words->getCount())) {
      ApplyBodyStyle();
      ApplyFontRule();
      Recolor();
    } else {
      _shownStamp = _words->getChangeTime();
      // Scroll is saved only if a list was built before, and it is restored after writing.
      if (_built) RunScript(QStringLiteral("L.saveScroll()"));
      ClearBody();
      ApplyBodyStyle();
      ApplyFontRule();
      UpdateEffectiveColoring();
      // Selection, focus and groups restart because the new elements are numbered afresh.
      _selection.clear();
      _focused = _anchor = _pressed = -1;
      _groups.removeAll();
      _columnCount = ComputeColumnCount();
      // The columns share the width the count was made for.
      if (_columnCount > 1)
        AddCssRule("div.wordlist.columns div.column",
                   CoreLib::formatString("width:%.3f%%", 100.0 / _columnCount), _columnRuleIndex);
      // The page writes each word into its own small text, moved then onto the end of the
      // list's: a word written straight into a text of many thousand words costs a copy
      // of all of it.
      CoreLib::HtmlPage page(_pageSettings);
      std::string html;
      // About 40 bytes a word plus 1024 are reserved: 1000 words reserve 41024 bytes.
      html.reserve(std::size_t(_words->getCount()) * 40 + 1024);
      // _chunks gathers the start and end offsets, within html, of each chunk's words for
      // AppendListHtml.
      _chunks.clear();
      _words->getCaption(page);
      const int count = _words->getCount();
      // Groups are written only when grouping is on and the list yields at least one category;
      // otherwise the list is written flat.
      if (IsGroupingOn() && _words->getCategories(_groups) && _groups.getCount() > 0) {
        DictLib::WordListGroupsHtml headers(_groups);
        if (IsModernInternetExplorer())
          headers.setDictionary(_words->getDescription(), _words->getComment());
        int start = 0;
        // Groups are consecutive runs of rows, and each run's end is clamped to the count. Counts
        // 3 and 5 give rows 0–2 and 3–7. An empty group throws with the body already cleared.
        for (int k = 0; k < _groups.getCount(); ++k) {
          const int n = _groups[k].itemCount;
          if (n <= 0) throw std::invalid_argument("RebuildList: an empty group");
          page.getHtml() += headers.writeGroup(k);
          WriteWordList(page, html, start, std::min(start + n, count));
          start += n;
        }
      } else {
        WriteWordList(page, html, 0, count);
      }
      // Whatever the page still holds is moved in, the whole text is appended with its chunk
      // offsets, and the offsets are then dropped.
      MoveHtml(page, html);
      if (!html.empty()) AppendListHtml(CoreLib::StrEx(html.data(), int(html.size())), _chunks);
      _chunks.clear();
      if (_built) RunScript(QStringLiteral("L.restoreScroll()"));
    }
    // The focus mark is refreshed on every pass, including a pass that only restyled.
    MarkFocus(!HasFocus());
    _built = true;
  } while (_rebuildPending);
}

void CHtmlWordListCtrl::WriteWordList(CoreLib::HtmlPage& page, std::string& html, int first,
                                      int end) {
  // Rows per column are the words divided by the columns, rounded up, at least 10. For 45 words in
  // 4 columns, 44/4+1 = 12 rows gives columns of 12, 12, 12 and 9. For 20 words, 10 rows fill only
  // two columns. Inline lists count as one column that never switches.
  const int cols = std::max(_columnCount, 1);
  const int rows = std::max((end - first - 1) / cols + 1, 10);
  CoreLib::StrEx classes;
  if (wordLinks) CoreLib::addHtmlClasses(classes, "hasWordlinks");
  if (!_pageSettings.inlineLists) CoreLib::addHtmlClasses(classes, "columns");
  if (_words->getSortOrder().fromEnd) CoreLib::addHtmlClasses(classes, "inverse");
  // beginList is moved out before the words, so the caption or group header the page held precedes
  // the list's opening.
  page.beginList(classes.c_str());
  MoveHtml(page, html);
  if (cols > 1) html += "<div class='column'>\n";
  // Chunks of words: a block in a column, inline in a line of words, so that the words
  // lie and flow as they would without them.
  const std::string open = _pageSettings.inlineLists ? "<span class='k'>" : "<div class='k'>";
  const std::string close = _pageSettings.inlineLists ? "</span>" : "</div>";
  // A chunk's end is recorded before its closing tag, so its span covers just the words' HTML.
  const auto endChunk = [&] {
    _chunks.back().end = int(html.size());
    html += close;
  };
  int column = 0;
  int inChunk = 0;
  for (int i = first; i < end; ++i) {
    // A new column always closes the open chunk; one is open here, since a switch comes only after
    // at least 10 words.
    if ((i - first) / rows != column) {
      endChunk();
      inChunk = 0;
      html += "</div>\n<div class='column'>\n";
      column = (i - first) / rows;
    }
    // Chunks hold at most 32 words: 70 words in one column make chunks of 32, 32 and 6.
    if (inChunk == kListChunkWords) {
      endChunk();
      inChunk = 0;
    }
    if (inChunk++ == 0) {
      html += open;
      _chunks.push_back({int(html.size()), int(html.size())});
    }
    _words->writeItem(i, page, effectiveColoringType);
    // The page holds only this item at this point, so inserting at 0 wraps the item and its marker
    // in one span. The || stops after the next word matches, so a word gets at most one marker.
    if (HomonymMarker(page, i, i + 1, first, end) || HomonymMarker(page, i, i - 1, first, end)) {
      page.getHtml().insert(0, "<span class='w'>");
      page.getHtml() += "</span>";
    }
    MoveHtml(page, html);
  }
  if (inChunk > 0) endChunk();
  if (cols > 1) html += "</div>\n<br>\n";
  page.endList();
  MoveHtml(page, html);
}

// Each piece is copied once onto the end of the growing text, and the page's text is emptied for
// the next piece.
void CHtmlWordListCtrl::MoveHtml(CoreLib::HtmlPage& page, std::string& html) {
  CoreLib::StrEx& text = page.getHtml();
  html.append(text.c_str(), std::size_t(text.length()));
  text.empty();
}

bool CHtmlWordListCtrl::HomonymMarker(CoreLib::HtmlPage& page, int i, int j, int first, int end) {
  // Only neighbours inside [first, end), the same group, count. Word i must have a lemma, and the
  // two words must agree in accent and length and match ignoring case.
  if (j < first || j >= end) return false;
  const CoreLib::CPtr<DictLib::IOutputWord> wi = _words->createOutputWord(i);
  const CoreLib::CPtr<CoreLib::CFastObject> lemma = wi ? wi->getLemma() : nullptr;
  if (!lemma) return false;
  const CoreLib::CPtr<DictLib::IOutputWord> wj = _words->createOutputWord(j);
  if (!wj) return false;
  const auto a = wi->getWord();
  const auto b = wj->getWord();
  if (a.accent != b.accent || a.length() != b.length()) return false;
  CoreLib::StrEx la(a.c_str()), lb(b.c_str());
  la.toLower();
  lb.toLower();
  if (la != lb) return false;
  const DictLib::DGramTab& tab = DictLib::DGramTab::instance(int(_words->getLanguage()));
  DictLib::DGramInfo info = LemmaGramInfo(*wi, lemma);
  tab.normalize(info);
  // When the neighbour has a lemma too: with the same part of speech, only i's grammemes the other
  // lacks remain, without the part of speech; with different parts of speech, only the part of
  // speech remains. A noun beside a verb shows "noun"; two nouns differing in gender show i's
  // gender.
  if (const CoreLib::CPtr<CoreLib::CFastObject> otherLemma = wj->getLemma()) {
    DictLib::DGramInfo other = LemmaGramInfo(*wj, otherLemma);
    tab.normalize(other);
    if (info.partOfSpeech == other.partOfSpeech) {
      info.grammemes &= ~other.grammemes;
      info.partOfSpeech = DictLib::DGramInfo::kNoPartOfSpeech;
    } else {
      info.grammemes = 0;
    }
  }
  if (info.isNone()) return false;
  CoreLib::StrEx& html = page.getHtml();
  // The title, escaped because it sits inside an attribute, lists the grammar one item per line.
  // The visible text is the grammemes alone or the lowercased part-of-speech name with them.
  if (!info.hasPartOfSpeech()) {
    html += " <abbr title=\"";
    html += CoreLib::htmlEscape(tab.grammemesToText(info.grammemes, "\n").c_str());
    html += "\">";
    page.writeDescSpan(tab.getGrammemesText(info.grammemes).c_str(), true);
  } else {
    html += " <abbr title=\"";
    html += CoreLib::htmlEscape(tab.gramInfoToText(info, "\n").c_str());
    html += "\">";
    CoreLib::StrEx name = tab.getPartOfSpeechName(info.partOfSpeech);
    name.toLower();
    page.writeDescription(name.c_str(), tab.getGrammemesText(info.grammemes).c_str(), true);
  }
  html += "</abbr>";
  return true;
}

// --- Groups ---

bool CHtmlWordListCtrl::SetGroupChecked(int k, bool on) {
  if (k < 0 || k >= _groups.getCount())
    throw std::invalid_argument("SetGroupChecked: no such group");
  if (_groups.isChecked(k) == on) return false;
  RedrawLock lock(this);
  // Checking a group first clears the rest, so its rows become the whole selection; unchecking
  // deselects only its rows. Rows stop at the page's last element, and focus is dropped either
  // way.
  if (on) ClearSelection();
  const int first = _groups.getFirstItemOfCategory(k);
  for (int i = first; i < first + _groups[k].itemCount && i < _wordElementCount; ++i)
    SetSelected(i, on);
  if (_focused >= 0) SetFocused(_focused, false);
  _groups.setChecked(k, on);
  return true;
}

void CHtmlWordListCtrl::ToggleGroup(int k) {
  if (k < 0 || k >= _groups.getCount()) throw std::invalid_argument("ToggleGroup: no such group");
  // The header is rewritten after setExpanded, so it is made from the new state. The selection is
  // cleared because hidden words could otherwise stay selected.
  const bool shown = !_groups.isExpanded(k);
  RunScript(QStringLiteral("L.display(%1, '%2')").arg(k).arg(shown ? "block" : "none"));
  ClearSelection();
  _groups.setExpanded(k, shown);
  DictLib::WordListGroupsHtml headers(_groups);
  headers.setDictionary(_words->getDescription(), _words->getComment());
  RunScript(QStringLiteral("L.inner([1,%1,").arg(k) +
            JsString(FromCp1251(headers.writeGroupHeader(k))) + "])");
}

// --- Events ---

int CHtmlWordListCtrl::WordAt(const HtmlEvent& e) const {
  // Indices come from the page and are accepted only within its elements, with a list present.
  return _words && e.word >= 0 && e.word < _wordElementCount ? e.word : -1;
}

int CHtmlWordListCtrl::GroupAt(const HtmlEvent& e) const {
  // A group must exist both on the page and in _groups.
  return _words && e.group >= 0 && e.group < _groupElementCount && e.group < _groups.getCount()
             ? e.group
             : -1;
}

QRect CHtmlWordListCtrl::ToScreen(const QRect& client) const {
  // Event rectangles are relative to the view when there is one, else to this control.
  const QWidget* base = View() ? static_cast<const QWidget*>(View()) : this;
  return QRect(base->mapToGlobal(client.topLeft()), client.size());
}

bool CHtmlWordListCtrl::OnHtmlMouseDown(const HtmlEvent& e) {
  // Events inside form elements return false, leaving them to the page. Other buttons are taken
  // and do nothing.
  if (e.inForm) return false;
  if (e.button != 1) return true;
  const int word = WordAt(e);
  // A press on a group header does nothing here; the click handles it.
  if (word < 0 && GroupAt(e) >= 0) return true;
  _pressed = word;
  RedrawLock lock(this);
  if (word >= 0) {
    // Without shift the anchor is dropped. The first shift-press takes the focused word as anchor,
    // and later ones keep it. With focus on 3, shift-press 7 selects 3–7, and then shift-press 1
    // selects 1–3. Ctrl keeps the words outside the range.
    if (!e.shift)
      _anchor = -1;
    else if (_anchor < 0)
      _anchor = _focused;
    if (_anchor >= 0) {
      SelectRange(_anchor, word, !e.ctrl);
      SetFocused(word, true);
    } else if (e.ctrl) {
      if (IsSelected(word)) {
        SetSelected(word, false);
        SetFocused(word, true);
      } else {
        SetSelectedAndFocused(word, true);
      }
    } else {
      SelectOnly(word);
    }
  } else if (!e.ctrl) {
    ClearSelection();
  }
  return true;
}

bool CHtmlWordListCtrl::OnHtmlMouseUp(const HtmlEvent& e) {
  if (e.inForm) return false;
  // Releasing on the pressed word ends the press, so the click that follows may follow a word
  // link. After a drag, the click only ends the press instead.
  if (WordAt(e) == _pressed) _pressed = -1;
  return true;
}

void CHtmlWordListCtrl::SelectRange(int a, int b, bool unselectOthers) {
  if (a < 0 || b < 0) return;
  const int lo = std::min(a, b), hi = std::max(a, b);
  RedrawLock lock(this);
  if (unselectOthers) {
    // Iterates a copy, since SetSelected changes _selection during the loop. The range is
    // inclusive, in either order, and stops at the page's last word.
    const std::vector<int> was = _selection;
    for (int i : was)
      if (i < lo || i > hi) SetSelected(i, false);
  }
  for (int i = lo; i <= hi && i < _wordElementCount; ++i) SetSelected(i, true);
}

bool CHtmlWordListCtrl::OnHtmlMouseOver(const HtmlEvent& e) {
  if (e.inForm) return false;
  const int word = WordAt(e);
  // A press whose release the page never reported (released off the words, or outside
  // the view) has ended: moving on selects nothing more.
  if (_pressed >= 0 && !(e.buttons & 1)) _pressed = -1;
  if (_pressed < 0) {
    if (word >= 0)
      SetHotWord(word);
    else if (GroupAt(e) >= 0)
      SetHotGroup(GroupAt(e));
  } else if (word >= 0) {
    RedrawLock lock(this);
    SelectRange(_pressed, word, !e.ctrl);
    SetFocused(word, true);
  }
  return true;
}

bool CHtmlWordListCtrl::OnHtmlMouseOut(const HtmlEvent& e) {
  if (e.inForm) return false;
  const int word = WordAt(e);
  if (word >= 0 && word == _hotWord)
    SetHotWord(-1);
  else if (word < 0 && GroupAt(e) >= 0 && GroupAt(e) == _hotGroup)
    SetHotGroup(-1);
  // Returns false, so the page handles the event as well.
  return false;
}

bool CHtmlWordListCtrl::OnHtmlContextMenu(const HtmlEvent& e) {
  if (e.inForm) return false;
  const int word = WordAt(e);
  QRect rect;
  // Outside any word or group, the selection is cleared and no menu is asked for. On a group
  // header, the group's rows become the selection. On a word, a selection containing the word is
  // kept so the menu acts on all of it.
  if (word < 0) {
    const int group = GroupAt(e);
    if (group < 0) {
      ClearSelection();
      return true;
    }
    SetGroupChecked(group, true);
    rect = e.groupRect;
  } else {
    RedrawLock lock(this);
    if (!IsSelected(word)) ClearSelection();
    SetSelectedAndFocused(word, true);
    rect = e.wordRect;
  }
  emit contextMenuRequested(ToScreen(rect), word);
  return true;
}

bool CHtmlWordListCtrl::OnHtmlDblClick(const HtmlEvent& e) {
  if (e.inForm) return false;
  // Only the left button acts, and only with a list. The result is always false here.
  if (e.button != 1 || !_words) return true;
  const int word = WordAt(e);
  if (word >= 0) {
    SetSelectedAndFocused(word, true);
    emit wordDoubleClicked(word);
  } else if (GroupAt(e) >= 0) {
    ToggleGroup(GroupAt(e));
  }
  return false;
}

bool CHtmlWordListCtrl::OnHtmlClick(const HtmlEvent& e) {
  // Form elements are reported by id and left to the page. A select reports as a checkbox in state
  // 0, and a label reports nothing.
  if (e.formTag == QLatin1String("input")) {
    if (e.formType == QLatin1String("checkbox"))
      emit checkboxClicked(e.formId, e.formChecked ? 1 : 0);
    else if (e.formType == QLatin1String("button") || e.formType == QLatin1String("reset") ||
             e.formType == QLatin1String("submit"))
      emit buttonClicked(e.formId);
    return false;
  }
  if (e.formTag == QLatin1String("label")) return false;
  if (e.formTag == QLatin1String("select")) {
    emit checkboxClicked(e.formId, 0);
    return false;
  }
  // A link that leads somewhere takes the click; a scroll link or a dead one lets the list handle
  // it as well.
  if (e.inAnchor && FollowLink(e)) return true;
  if (_words) {
    // With no press pending, a group header's image expands or collapses the group, and the rest
    // of the header toggles its check. A plain left click on a word link clears the selection and
    // reports the word.
    if (_pressed < 0) {
      const int group = GroupAt(e);
      const int word = WordAt(e);
      if (group >= 0 && word < 0) {
        if (e.tag == QLatin1String("img"))
          ToggleGroup(group);
        else
          SetGroupChecked(group, !_groups.isChecked(group));
      } else if (e.button == 1 && word >= 0 && wordLinks && !e.shift && !e.ctrl) {
        ClearSelection();
        emit wordLinkClicked(word, 0);
      }
    } else {
      _pressed = -1;
    }
  } else {
    // Without a list the page is a card, whose clicked word may act as a link.
    ActivateCardWord(e);
  }
  return true;
}

bool CHtmlWordListCtrl::FollowLink(const HtmlEvent& e) {
  const LinkRoute route =
      RouteLink({e.anchorId, e.anchorMsg, e.anchorHref, e.anchorText, e.anchorSeen});
  switch (route.kind) {
    case LinkRoute::Kind::scroll:
      // Scrolling within the page returns false, so the click still reaches the list's handling.
      ScrollToElement(route.target);
      return false;
    case LinkRoute::Kind::outside:
      OpenExternalUrl(route.target);
      return true;
    case LinkRoute::Kind::word:
      emit linkActivated(route.target, e.anchorEntry);
      return true;
    case LinkRoute::Kind::none:
      break;
  }
  // A link that goes nowhere leaves the click to what lies under it.
  return false;
}

void CHtmlWordListCtrl::ActivateCardWord(const HtmlEvent& e) {
  // The card word's HTML is parsed into a phrase; its text becomes the link target, and nothing
  // happens when parsing yields none.
  if (!e.hasCardWord) return;
  const std::u16string html = e.cardWordHtml.toStdU16String();
  const CoreLib::CPtr<DictLib::ComplexPhrase> phrase = DictLib::elementHtmlToPhrase(html);
  if (!phrase) return;
  emit linkActivated(FromCp1251(phrase->toText()), e.cardEntry);
}

bool CHtmlWordListCtrl::OnHtmlFocusIn() {
  // A hidden control keeps its classes as they are; RebuildList refreshes the mark when it is
  // shown.
  if (isVisible()) MarkFocus(false);
  return false;
}

bool CHtmlWordListCtrl::OnHtmlFocusOut() {
  if (isVisible()) MarkFocus(true);
  return false;
}

void CHtmlWordListCtrl::OnInnerMouseLeave() {
  // Leaving the inner window mid-press drops the press, anchor and focus index, so a press
  // released outside never extends the selection.
  if (_pressed >= 0) _pressed = _anchor = _focused = -1;
}
