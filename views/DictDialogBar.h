// The filter panel of a dictionary view: beside the view, a list of the available
// dictionaries to switch to, and under it the view's filter controls in rows (a caption
// over its control, two numbers side by side, alternatives sharing one place). The
// panel knows nothing of the filters: it lays the controls out, paints its gradient
// background (which the labels and check boxes show through), shows the controls'
// tooltips and turns a click on a dictionary into the main window's search command for
// it. The view connects the controls' signals to its handlers through its binding table
// (Bind).
//
// Controls are found by their id (GetControl); each carries the id as its object name
// and as its "toolId" property.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <set>
#include <utility>
#include <variant>
#include <vector>

#include "controls/DrawUtils.h"
#include "controls/ListCtrlEx.h"
#include "controls/SuperTooltip.h"
#include "views/ViewList.h"

class CCommandRouter;
class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QPushButton;
class QVBoxLayout;

// The panels and the ids of their controls.
namespace PanelId {
enum : int {
  cardPanel = 150,       // card views of the XML dictionaries
  rhymeFullPanel = 151,  // rhyme view, all filters
  rhymeSimplePanel = 152,
  grammarPanel = 153,

  dictionaryList = 214,
  resetFilters = 217,  // "Сбросить фильтры"

  // Rhyme view.
  partOfSpeechLabel = 249,
  partOfSpeechCombo = 248,
  lexisLabel = 306,
  lexisCombo = 305,
  syllablesLabel = 282,
  badnessLowerEdit = 303,
  badnessLowerSpin = 304,
  badnessUpperEdit = 302,
  badnessUpperSpin = 301,
  syllablesLowerEdit = 280,
  syllablesLowerSpin = 281,
  syllablesUpperEdit = 278,
  syllablesUpperSpin = 279,
  modeButton = 328,
  qualityCombo = 310,
  syllablesCombo = 311,

  // Grammatical view.
  wordModeLabel = 312,
  wordModeCombo = 316,
  lemmasCheck = 313,
  phoneticsCheck = 314,

  // Card views.
  cardLabel = 318,
  detailList = 319,
  expandLinksCheck = 308,
  referenceArticlesCheck = 324,
};
}

// What a view listens to on a control: the control's own signal.
enum class PanelEvent {
  clicked,         // a button or check box (QAbstractButton::clicked)
  chosen,          // a combo's item was chosen
  closedUnchosen,  // a combo's list closed with no choice (told by the panel)
  spinStep,        // an up-down is about to step; the handler may refuse the step
  rowClicked,      // a list's row was clicked
};

// One row of a view's binding table: which handler hears which event of which control.
// A spin step's handler gets the position and the step and answers whether to take it;
// every other handler takes nothing.
struct PanelBinding {
  using Action = std::function<void()>;
  using Step = std::function<bool(int position, int delta)>;
  int id;
  PanelEvent event;
  std::variant<Action, Step> handler;
};

class CDictDialogBar : public QWidget {
  Q_OBJECT
 public:
  static constexpr COLORREF kTopColor = 0xFDFCFB;
  static constexpr COLORREF kWorkAreaBottomColor = 0xD3CFCC;
  static constexpr COLORREF kLineColor = 0xABAAA9;
  static constexpr COLORREF kAvailableTextColor = 0x963200;

  explicit CDictDialogBar(QWidget* parent = nullptr);
  ~CDictDialogBar() override;

  // The main window's dictionary list; the owning view sets it before Create.
  IViewList* viewManager = nullptr;
  // Where a click on a dictionary sends its search command: the sink when one is set
  // (a view passes it to its host's frame commands), else the router.
  using CommandSink = std::function<void(int command)>;
  void SetCommandSink(CommandSink sink) { _sink = std::move(sink); }
  void SetCommandRouter(CCommandRouter* router) { _router = router; }

  // Builds the panel's controls (any earlier ones are destroyed first) and lays them out
  // under the dictionary list, makes the list and the tooltip, and fills the list. False,
  // and no controls, for an unknown panel.
  bool Create(QWidget* parent, int templateId);
  // Connects each row's control signal to its handler, which runs within `receiver`'s
  // life and inside the exception boundary. Rows naming a control this panel has not are
  // skipped, so one table serves every panel of a view.
  void Bind(QObject* receiver, const std::vector<PanelBinding>& table);
  // Disconnects every handler of `receiver` (a view going away before its panel).
  void Unbind(QObject* receiver);
  // Removes the controls, the list and the tooltip; the panel is then not created.
  void Destroy();
  bool IsCreated() const { return _templateId != 0; }
  int GetTemplateId() const { return _templateId; }

  // A control of the panel by id; null when the panel has none.
  QWidget* GetControl(int id) const;
  template <class T>
  T* GetControlAs(int id) const {
    return qobject_cast<T*>(GetControl(id));
  }
  // The ids of the panel's controls, top to bottom.
  std::vector<int> GetControlIds() const;
  CListCtrlEx* GetDictionaryList() const { return _list; }
  CXSuperTooltip* GetTooltip() const { return _tooltip; }

  // False without a view manager or a list.
  bool FillDictionaryList();
  // Fills the list and lays the panel out; false (nothing laid out) when filling failed.
  bool RefreshDictionaryList();
  // Puts the controls under the dictionary list (higher when the list is hidden).
  void RepositionControls();
  // Where the first control stands with no list above it, in pixels; -1 before Create.
  int GetDefaultTop() const { return _defaultTop; }

  // Selects the row and sends its search command; false for a row that is not there.
  bool ActivateItem(int row);

  // Sets a control's text; a multi-line one wraps to its width. False for no such control.
  bool SetControlText(int id, const QString& text);

  // The panel's size in pixels: its standard size, wider by what the style needs for the
  // longest item of its drop-down lists to show whole when chosen.
  QSize sizeHint() const override;
  // As high as its controls need.
  QSize minimumSizeHint() const override;
  // The pixels the panel needs beyond its standard width (0 when the items fit).
  int ExtraWidthForItems() const;


  // The last painted background, which the controls show through.
  const QPixmap& GetBackground() const { return _background; }
  // Paints the panel background into a pixmap of that size; `workAreaHeight` is the
  // height of the screen area that holds the panel.
  static QPixmap PaintBackground(const QSize& size, int workAreaHeight);
  // The gradient's bottom colour at that height.
  static COLORREF BottomColor(int height, int workAreaHeight);

 signals:
  // A combo's list closed and no choice followed.
  void listClosedUnchosen(int id);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Dialog units (a quarter of the font's average width, an eighth of its height) as
  // pixels.
  int Across(int units) const;
  int Down(int units) const;
  // The controls, each registered by id.
  QLabel* Caption(int id, unsigned textId);
  QComboBox* Combo(int id, bool numbers);
  QCheckBox* Check(int id, unsigned textId, bool multiLine = false);
  QPushButton* Button(int id, unsigned textId, bool flat = false);
  // An edit with its up-down at its right.
  QLayout* Number(int editId, int spinId);
  QWidget* Register(int id, QWidget* w);
  // The rows of the panels.
  void AddRow(QWidget* w, int gapAbove);
  void AddRow(QLayout* l, int gapAbove);
  void BuildRhymePanel(bool simple);
  void BuildGrammarPanel();
  void BuildCardPanel();
  // The width left for a control across the panel.
  int ControlWidth() const;
  void SetControlText(QWidget* w, const QString& text) const;
  void SetupTooltip();

  QPointer<CListCtrlEx> _list;
  QPointer<CXSuperTooltip> _tooltip;
  CCommandRouter* _router = nullptr;
  CommandSink _sink;
  QPointer<QVBoxLayout> _rows;
  int _templateId = 0;
  int _defaultTop = -1;
  QPixmap _background;
  int _backgroundArea = 0;
  // Combos whose list closed and whose choice has not come (yet).
  std::set<int> _pendingCancel;
  // The controls by id, top to bottom.
  std::vector<std::pair<int, QPointer<QWidget>>> _controls;
};
