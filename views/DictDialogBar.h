// The filter panel of a dictionary view: beside the view, a list of the available
// dictionaries to switch to, and under it the view's filter controls, built from one of
// the panel templates below. The panel knows nothing of the filters: it lays the controls
// out, paints its gradient background (which the labels and check boxes show through),
// shows the controls' tooltips, hands every notification of a filter control to its view
// and turns a click on a dictionary into the main window's search command for it.
//
// Controls are found by their template id (GetControl); each carries the id as its
// object name and as its "toolId" property.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "controls/DrawUtils.h"
#include "controls/ListCtrlEx.h"
#include "controls/SuperTooltip.h"
#include "views/ViewList.h"

class CCommandRouter;

// The panel templates and the ids of their controls.
namespace PanelId {
enum : int {
  cardPanel = 150,       // card views of the XML dictionaries
  rhymeFullPanel = 151,  // rhyme view, all filters
  rhymeSimplePanel = 152,
  grammarPanel = 153,

  dictionaryList = 214,
  resetFilters = 217,  // "Сбросить фильтры"

  // Rhyme view.
  badnessLabel = 207,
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
  variantsCheck = 254,
  groupsCheck = 307,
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

// One control of a panel template, placed in dialog units.
struct PanelControl {
  enum Kind {
    centredStatic,
    edit,         // digits only
    upDown,       // a CSpinButtonCtrl whose buddy is the edit before it in the template
    numberCombo,  // a CNumberComboBox
    plainCombo,   // a QComboBox
    checkBox,
    pushButton,
    listView,  // a CListCtrlEx
  };
  int id;
  Kind kind;
  unsigned textId;  // the caption's string (0: none); "\n" breaks the line
  QRect rect;       // dialog units
  bool hidden = false;
  bool flat = false;
  bool multiLine = false;  // the text wraps to the control's width
};

struct PanelTemplate {
  int id = 0;
  QSize size;  // dialog units
  std::vector<PanelControl> controls;
};

// The template with this id; null when there is none.
const PanelTemplate* FindPanelTemplate(int id);

// A filter control's notification as the panel hands it to its view.
struct FilterNotify {
  enum Code {
    clicked,       // a button or check box
    selEndOk,      // a combo's item was chosen (item: its index)
    selEndCancel,  // a combo's list closed with no choice
    deltaPos,      // an up-down is about to step (pos, delta); a non-zero answer refuses
    itemActivate,  // a list view's row was clicked (item: its row)
  };
  int id = 0;
  Code code = clicked;
  int item = -1;
  int pos = 0;
  int delta = 0;
};

// The view side of a panel.
class IFilterPanelOwner {
 public:
  virtual ~IFilterPanelOwner() = default;
  // The answer is the control's result (only an up-down reads it).
  virtual int OnFilterNotify(const FilterNotify& notify) = 0;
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
  // Who gets the filter controls' notifications (the view).
  void SetOwner(IFilterPanelOwner* owner) { _owner = owner; }

  // Builds the template's controls (any earlier ones are destroyed first), the dictionary
  // list and the tooltip, and fills the list. False, and no controls, for an unknown
  // template.
  bool Create(QWidget* parent, int templateId);
  // Removes the controls, the list and the tooltip; the panel is then not created.
  void Destroy();
  bool IsCreated() const { return _templateId != 0; }
  int GetTemplateId() const { return _templateId; }

  // A control of the template by id; null when the template has none.
  QWidget* GetControl(int id) const;
  template <class T>
  T* GetControlAs(int id) const {
    return qobject_cast<T*>(GetControl(id));
  }
  CListCtrlEx* GetDictionaryList() const { return _list; }
  CXSuperTooltip* GetTooltip() const { return _tooltip; }

  // False without a view manager or a list.
  bool FillDictionaryList();
  // Fills the list and lays the panel out; false (nothing laid out) when filling failed.
  bool RefreshDictionaryList();
  void RepositionControls();
  bool HeightDiffers(int top) const { return top != _defaultTop; }
  // The template's highest control top in pixels, measured at the first layout; -1 before.
  int GetDefaultTop() const { return _defaultTop; }

  // Selects the row and sends its search command; false for a row that is not there.
  bool ActivateItem(int row);

  // Sets a control's text; a multi-line one wraps to its width. False for no such control.
  bool SetControlText(int id, const QString& text);

  // A rectangle in dialog units as pixels of the panel font.
  QRect MapDialogRect(const QRect& units) const;
  // The panel's size in pixels: its template's size, wider by what the style needs for
  // the longest item of its drop-down lists to show whole when chosen.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // The pixels the panel needs beyond its template's width (0 when the items fit).
  int ExtraWidthForItems() const;

  // The last painted background, which the controls show through.
  const QPixmap& GetBackground() const { return _background; }
  // Paints the panel background into a pixmap of that size; `workAreaHeight` is the
  // height of the screen area that holds the panel.
  static QPixmap PaintBackground(const QSize& size, int workAreaHeight);
  // The gradient's bottom colour at that height.
  static COLORREF BottomColor(int height, int workAreaHeight);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* MakeControl(const PanelControl& c, QWidget* previous);
  int Notify(const FilterNotify& notify);
  void ConnectControl(const PanelControl& c, QWidget* w);
  static void SetControlText(QWidget* w, const QString& text);
  void SetupTooltip();
  // Gives the controls the panel's width beyond the template: those across the panel grow,
  // those in its right half move right.
  void SpreadExtraWidth();

  QPointer<CListCtrlEx> _list;
  QPointer<CXSuperTooltip> _tooltip;
  CCommandRouter* _router = nullptr;
  CommandSink _sink;
  IFilterPanelOwner* _owner = nullptr;
  int _templateId = 0;
  int _defaultTop = -1;
  int _extraWidth = 0;  // what SpreadExtraWidth has given the controls
  QPixmap _background;
  int _backgroundArea = 0;
  // Combos whose list closed and whose choice has not come (yet).
  std::set<int> _pendingCancel;
  // Template controls by id, in template order.
  std::vector<std::pair<int, QPointer<QWidget>>> _controls;
};
