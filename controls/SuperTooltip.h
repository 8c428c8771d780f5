// Rich tooltips of toolbar buttons, panels and messages: a bold header with the command's
// shortcut on the right, a body, an optional picture, a rule and a footer with hints.
// BuildHtml writes the tooltip in the small HTML dialect of the tooltip window (with
// <indent>, <bmp> and <ilst>); the window renders it with Qt's rich text, draws the two
// looks (super and plain) and places itself by the direction codes below.
//
// A tool with no text shows no tooltip: no placeholder is ever shown.
#pragma once

#include <QKeySequence>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "controls/DrawUtils.h"

class CCommandRouter;
class CCommandTable;
class QLabel;

struct SuperTooltipInfo {
  QPointer<QWidget> toolWindow;
  int id = 0;          // command or string id; 0: the tool window's own id
  QRect rect;          // where ShowAt shows it, or the toolbar button's rectangle
  int behaviour = 13;  // bit 0x10: the tooltip does not hide by itself
  int width = 0;       // 0: 212
  QString header, body, footer;
  bool headerRule = false;
  bool footerRule = true;
  QString bitmap;    // picture shown left of the body (a file or resource path); none
  QString iconList;  // image list shown left of the footer; none
  int extra1 = 0, extra2 = 0;
  COLORREF color1 = 0xFFFFFF, color2 = 0xF6F2F2, color3 = 0xE0D4D4;
  COLORREF textColor = 0x464646;
  int direction = -1;  // the window's default
  bool anchorToTool = false;
};

// What the tooltip window keeps of a tool.
struct TooltipRecord {
  int id = 0;
  int mask = 0;
  int direction = 0;
  int effect = 0;
  int behaviour = 0;
  COLORREF colors[3] = {0, 0, 0};
  int extra1 = 0, extra2 = 0;
  bool anchorToTool = false;
  bool anchored = false;
  QString text;
};

// The id of a tool window: its "toolId" property (the control id of a dialog template).
int ToolWindowId(const QWidget* w);

class CXSuperTooltip : public QWidget {
  Q_OBJECT
 public:
  explicit CXSuperTooltip(QWidget* parent = nullptr);
  ~CXSuperTooltip() override;

  int mode = 0;  // 0 super, 1 plain (header only)
  SuperTooltipInfo info;

  // Shortcut texts from the commands' actions.
  bool LoadAccelerators(const CCommandRouter& router);
  void SetAccelerator(int command, const QKeySequence& key) { _accelerators[command] = key; }

  void AddTool(QWidget* window, const SuperTooltipInfo& tool);
  // The tool's texts from the string table: at its command's row's key when the table has
  // one (the header then names the row's key), else at its id.
  void LoadTooltipText(SuperTooltipInfo& tool, const CCommandTable* table = nullptr) const;
  QString BuildHtml(SuperTooltipInfo& tool, TooltipRecord& record);
  QString PrepareTool(SuperTooltipInfo& tool);
  void ShowAt(SuperTooltipInfo& tool);
  // The registered window under the global point and, for a toolbar, its button there:
  // info then describes that button. Null when no button is there.
  virtual QWidget* HitTestToolbar(const QPoint& globalPos);

  // The window's state after BuildHtml: the kit width, the look and the last record.
  int KitWidth() const { return _kitWidth; }
  bool PlainLook() const { return _plain; }
  const TooltipRecord& CurrentRecord() const { return _current; }
  // Whether the default look casts its shadow: read from the desktop at creation, as only
  // a compositing manager shows the transparent edge over what lies below; set again where
  // the desktop starts or stops composing.
  void SetShadowed(bool on);
  bool Shadowed() const { return _shadowed; }
  // Hides the tooltip as its time is up: fading out in steps of 80 ms where the desktop
  // fades its tooltips, else at once.
  void FadeOut();
  // The dialect turned into Qt rich text.
  static QString ToRichText(const QString& html);
  // Where a record's tooltip of the given size goes for a tool rectangle (global) and an
  // available area: by the direction, flipped to stay inside.
  static QRect Place(const QRect& tool, const QSize& size, int direction, const QRect& area);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void ApplyDefaultLook();
  void ApplyPlainLook();
  QString HeaderHtml(const SuperTooltipInfo& tool) const;
  QString BodyHtml(const SuperTooltipInfo& tool) const;
  static QString FooterHtml(const QString& footer);
  // A tooltip shown at a button (anchored) goes when the pointer leaves the button.
  void ShowRecord(const TooltipRecord& record, const QRect& toolRect, bool anchored = false);
  // Any tooltip goes on the user's next input: a key, a click or the wheel.
  void OnInput(QEvent* event);

  std::map<int, QKeySequence> _accelerators;
  std::vector<QPointer<QWidget>> _tools;
  std::map<QWidget*, TooltipRecord> _prepared;
  TooltipRecord _current;
  int _kitWidth = 212;
  bool _plain = false;
  // The default look's shadow, 5 pixels right and down at 20% darkness: drawn only where a
  // compositing manager shows the transparent window's edge over what lies below.
  bool _shadowed = false;
  static constexpr int kShadow = 5;

 public:
  // How long a tooltip shows, the pointer resting on its button or not.
  static constexpr int kShowMs = 10000;

 private:
  QLabel* _label;
  QTimer _hideTimer;
  QRect _anchor;  // global; null when not shown at a button
  std::unique_ptr<QObject> _inputWatch;
  QTimer _fadeTimer;
  COLORREF _colors[3] = {0xFFFFFF, 0xF6F2F2, 0xE0D4D4};
};
