// The HTML view: every card, message, information page and HTML word list is shown by
// one of these. Its page layer fills the shell page (body, style rules, background, form
// elements, scrolling); its word list writes a result list into the page in groups and
// columns and turns the mouse into selection and the view's requests.
//
// C++ owns the state: the body HTML written, the selection, the focused word, the groups.
// The page only shows it; every change is an ordered script call.
#pragma once

#include <QMap>
#include <string>
#include <vector>

#include "controls/IWordListCtrl.h"
#include "controls/SimpleBrowser.h"
#include "corelib/HtmlPage.h"
#include "dictlib/results/WordListGroups.h"

class CHtmlWordListCtrl : public SimpleBrowser, public IWordListCtrl {
  Q_OBJECT
 public:
  explicit CHtmlWordListCtrl(QWidget* parent = nullptr);
  ~CHtmlWordListCtrl() override;

  // --- IWordListCtrl ---
  QWidget* GetWnd() override { return this; }
  CoreLib::CPtr<DictLib::IResultWords> GetWords() override { return _words; }
  bool SetWords(DictLib::IResultWords* words, bool rebuild) override;
  bool CopyStateFrom(IWordListCtrl* other) override;
  bool Rebuild() override;
  bool IsEmpty() override;
  void Clear() override;
  int GetCount() override;
  CoreLib::CPtr<DictLib::IOutputWord> GetOutputWord(int i) override;
  bool SupportsGroups() override { return true; }
  bool IsGroupingOn() override { return groupingOn; }
  bool SetGrouping(bool on) override;
  bool IsGroupExpanded(int g) override;
  bool ExpandGroup(int g, bool expand) override;
  bool ExpandAllGroups(bool expand) override;
  bool AreAllGroupsExpanded() override { return _groups.areAllExpanded(); }
  bool AreAllGroupsCollapsed() override { return _groups.areAllCollapsed(); }
  DictLib::AccentOutputMode GetAccentMode() override { return accentMode; }
  std::uint32_t GetColor() override { return _color; }
  std::uint8_t GetFontSize() override { return fontSize; }
  bool SetAccentMode(DictLib::AccentOutputMode mode) override;
  bool SetColor(std::uint32_t color) override;
  bool SetFontSize(std::uint8_t level) override;
  bool CanColorBy(DictLib::WordField field) override;
  DictLib::WordField GetColoringType() override { return coloringType; }
  bool SetColoringType(DictLib::WordField field) override;
  bool IsAutoColoring() override { return autoColoring; }
  bool SetAutoColoring(bool on) override;
  bool IsBoldShown() override { return false; }
  bool ShowBold(bool) override { return false; }
  bool HasWordLinks() override { return wordLinks; }
  bool SetWordLinks(bool on) override;
  bool IsMarkingOn() override { return _markingOn; }
  bool SetMarking(bool on) override;
  int GetSelectedIndex() override;
  bool IsSelected(int i) override;
  bool SetSelected(int i, bool on) override;
  bool SelectAll() override;
  bool ClearSelection() override;
  bool GetSelection(std::vector<int>& rows) override;
  bool SetSelection(const std::vector<int>& rows) override;
  bool HasFocus() override;
  void SetFocus() override;
  int GetFocusedIndex() override { return _focused; }
  bool IsFocused(int i) override;
  bool SetFocused(int i, bool on) override;
  bool SetSelectedAndFocused(int i, bool on) override;
  bool SelectOnly(int i) override;
  bool IsItemVisible(int i) override;
  bool ScrollToTop(int) override { return false; }
  bool EnsureFocusedVisible() override { return false; }
  DictLib::SortOrder GetSortOrder() override;
  bool IsSortAscending() override;

  // --- Word list ---
  // Writes the list into the page. A call while this control is rebuilding runs after it.
  void RebuildList();
  // Writes words [first, end) as a list onto `html`, the page serving as scratch; the
  // chunks of the list are recorded for AppendListHtml.
  void WriteWordList(CoreLib::HtmlPage& page, std::string& html, int first, int end);
  // 0: the words in a line; 1: in columns. 2 (the list view's mode) is an invalid argument.
  bool SetViewMode(int mode);
  int ColumnCount() const { return _columnCount; }
  // The column count the client width gives now (0 with the words in a line), and the
  // width of one column.
  int ComputeColumnCount() const;
  int ColumnWidth() const;
  bool SetGroupChecked(int k, bool on);
  int WordElementCount() const { return _wordElementCount; }
  // The class attribute of word element i (group header with `group`) as last written.
  QString ElementClass(int i, bool group = false) const;

  // --- Page layer ---
  bool InitDocument();
  bool ResetBody(const CoreLib::StrEx& bodyClass);
  bool ClearBody() { return ResetBody(CoreLib::StrEx()); }
  bool AppendHtml(const CoreLib::StrEx& html);
  // Where a chunk of a list's words lies in the HTML being written: the page fills the
  // chunks on the screen first and the others after it has shown them.
  struct ListChunk {
    int begin = 0, end = 0;  // the chunk element's content
  };
  // Appends HTML whose lists are cut in chunks; the page's body ends up as with AppendHtml.
  bool AppendListHtml(const CoreLib::StrEx& html, const std::vector<ListChunk>& chunks);
  bool SetPageHtml(const CoreLib::StrEx& html);
  bool LoadPageResource(unsigned id);
  bool AddStyleSheet(const std::u16string& file);
  bool AddStyleText(const CoreLib::StrEx& css);
  // Sets the rule of slot `ruleIndex` (a new slot when -1): each slot is a style element
  // of its own whose text is replaced, so rules never pile up over rebuilds.
  bool AddCssRule(const char* selector, const CoreLib::StrEx& style, int& ruleIndex);
  bool EnableElement(const QString& id, bool enable);
  bool SetSelectIndex(const QString& id, int index);
  int GetSelectIndex(const QString& id) const;
  // Also right after the page is written, before it has reported its form.
  bool SetCheckBox(const QString& id, bool check);
  // The body last written has an element with this id.
  bool BodyHasId(const QString& id) const;
  bool ScrollToElement(const QString& id);
  bool ScrollByKey(int key, bool ctrl);
  void ApplyBodyStyle();
  void ApplyFontRule();
  const CoreLib::StrEx& BodyHtml() const { return _bodyHtml; }
  const CoreLib::StrEx& BodyClass() const { return _bodyClass; }
  bool IsPageEmpty() const { return _pageEmpty; }
  // The background colour the page was last given (0x00BBGGRR).
  std::uint32_t PageBackground() const { return _pageBackground; }
  CoreLib::HtmlPageSettings& PageSettings() { return _pageSettings; }

  // Opens an http, https or mailto URL, as written, with the desktop's URL handler.
  static bool OpenExternalUrl(const QString& url);

 signals:
  // What the list tells the view that owns it.
  void linkActivated(const QString& text, const QString& entryId);
  void contextMenuRequested(const QRect& screenRect, int item);
  void wordDoubleClicked(int item);
  void wordLinkClicked(int item, int field);
  void checkboxClicked(const QString& id, int checked);
  void buttonClicked(const QString& id);
  void deletePressed();
  void spacePressed();

 protected:
  void OnBrowserCreated() override;
  bool OnHtmlFocusIn() override;
  bool OnHtmlFocusOut() override;
  bool OnHtmlClick(const HtmlEvent& e) override;
  bool OnHtmlDblClick(const HtmlEvent& e) override;
  bool OnHtmlMouseOver(const HtmlEvent& e) override;
  bool OnHtmlMouseOut(const HtmlEvent& e) override;
  bool OnHtmlContextMenu(const HtmlEvent& e) override;
  bool OnHtmlMouseDown(const HtmlEvent& e) override;
  bool OnHtmlMouseUp(const HtmlEvent& e) override;
  bool OnHtmlSelectStart(const HtmlEvent&) override { return true; }
  void OnInnerMouseLeave() override;

  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  // Changes of many elements go to the page as one call when the outermost lock ends.
  class RedrawLock {
   public:
    explicit RedrawLock(CHtmlWordListCtrl* c) : _c(c) { ++_c->_redrawLock; }
    ~RedrawLock() {
      if (--_c->_redrawLock == 0) _c->FlushClassOps();
    }

   private:
    CHtmlWordListCtrl* _c;
  };
  int WordAt(const HtmlEvent& e) const;
  int GroupAt(const HtmlEvent& e) const;
  bool FollowLink(const HtmlEvent& e);
  void ActivateCardWord(const HtmlEvent& e);
  void SelectRange(int a, int b, bool unselectOthers);
  void ToggleGroup(int k);
  void MarkFocus(bool notFocused);
  void Recolor();
  bool UpdateEffectiveColoring();
  void RewriteClass(int i);
  void WriteClass(int i, const CoreLib::StrEx& cls);
  void WriteGroupClass(int k);
  CoreLib::StrEx ColorClass(int i);
  void SetHotWord(int i);
  void SetHotGroup(int k);
  void FlushClassOps();
  void UpdatePolicy();
  static void MoveHtml(CoreLib::HtmlPage& page, std::string& html);
  bool HomonymMarker(CoreLib::HtmlPage& page, int i, int j, int first, int end);
  int PageAccentMode() const;
  QRect ToScreen(const QRect& client) const;

  CoreLib::CPtr<DictLib::IResultWords> _words;
  std::int64_t _shownStamp = 0;
  bool _built = false;
  int _redrawLock = 0;
  bool _pageEmpty = true;
  bool _markingOn = true;
  std::uint32_t _color = 0xFFFFFFFF;
  std::uint32_t _pageBackground = 0xFFFFFF;
  DictLib::WordListGroups _groups;
  std::vector<int> _selection;
  int _focused = -1;
  int _anchor = -1;
  int _pressed = -1;
  int _hotWord = -1;
  int _hotGroup = -1;
  bool _notFocused = true;
  int _wordElementCount = 0;
  int _groupElementCount = 0;
  int _fontRuleIndex = -1;
  int _borderRuleIndex = -1;
  int _columnRuleIndex = -1;
  int _nextRuleIndex = 0;
  CoreLib::HtmlPageSettings _pageSettings;
  int _columnCount = 0;
  CoreLib::StrEx _bodyClass;
  CoreLib::StrEx _bodyHtml;
  bool _documentWritten = false;
  bool _rebuilding = false;
  bool _rebuildPending = false;
  std::vector<ListChunk> _chunks;  // of the list HTML being written
  QStringList _classOps;
  QMap<int, QString> _wordClasses;
  QMap<int, QString> _groupClasses;
};

// The first element `tag` from offset `pos` (no nesting: it ends at the first closing tag):
// its content and attribute text, `pos` set to its start (-1 when the closing tag is
// missing), erased from the text when asked. Its length with both tags; 0 when none.
int ExtractHtmlElementAt(CoreLib::StrEx& text, int& pos, const char* tag, CoreLib::StrEx& content,
                         CoreLib::StrEx& attributes, bool remove);
bool ExtractHtmlElement(CoreLib::StrEx& text, const char* tag, CoreLib::StrEx& content,
                        CoreLib::StrEx& attributes, bool remove);
