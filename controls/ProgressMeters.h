// Progress displays of long operations: a small modeless dialog with a Cancel button, and
// a text bar laid over the right part of a view's word input that reads "Остановить" and
// stops the operation when clicked. Neither shows before 200 ms, nor at all when by then
// half is done. While shown they keep the window alive by pumping events at every update.
//
// The pump lets through only what the user needs while the operation runs inside an event
// handler: the cancel control, Esc and Enter, painting and timers. A request to close a
// window or to quit is held back and carried out when the run ends; any other input
// (typing, clicks on the list being filled) is dropped. Totals are worked in 64 bits.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "dictlib/meter/OperationMeter.h"

class QLabel;
class QPushButton;

class IMeterImp {
 public:
  virtual ~IMeterImp() = default;
  virtual DictLib::COperationMeter* GetOperationMeter() = 0;
  virtual bool Reposition() = 0;
  virtual bool Cancel() = 0;
  virtual bool UpdateText() = 0;
  virtual bool UpdateCaption() = 0;
  virtual bool Start() = 0;
  virtual bool End() = 0;
  virtual bool EndOnCancel() = 0;
  virtual bool UpdateRange() = 0;
  virtual bool UpdatePosition() = 0;
};

// The base of the displays: the meter served and the shown values (divided by its step).
class CMeterImp : public IMeterImp {
 public:
  explicit CMeterImp(DictLib::COperationMeter* meter) : _meter(meter) {}
  DictLib::COperationMeter* GetOperationMeter() override { return _meter; }
  bool Reposition() override { return false; }
  bool Cancel() override { return _meter && _meter->cancel(); }
  bool EndOnCancel() override { return true; }
  std::int64_t ShownRange() const;
  std::int64_t ShownPosition() const;

 protected:
  DictLib::COperationMeter* _meter;
};

// The event pump of a running operation (one at a time per thread; nested runs share it).
class CProgressPump {
 public:
  // Lets events through as above while `allowed` (the cancel control and its children)
  // may take input; false when a quit was requested (the operation should stop).
  static bool Pump(QWidget* allowed);
  // The run is over: held-back closes and a quit are carried out (queued).
  static void RunEnded();
  static bool IsQuitDeferred();
  static int DeferredCloseCount();
};

class CProgressDlgMeterImp;

class CProgressDlg : public QDialog {
  Q_OBJECT
 public:
  CProgressDlg(CProgressDlgMeterImp* owner, QWidget* parent, bool cancellable, int delayMs);
  // The show rule, then the bar's position and a pump.
  void SetPos(std::int64_t position);
  void SetRange(std::int64_t range);
  void SetMessage(const QString& text);
  bool IsShown() const { return _shown; }
  QPushButton* CancelButton() const { return _cancel; }
  QProgressBar* Bar() const { return _bar; }
  bool PumpMessages();

 protected:
  void reject() override;  // Esc and Cancel ask the meter to stop; the dialog stays

 private:
  CProgressDlgMeterImp* _owner;
  QLabel* _text;
  QProgressBar* _bar;
  QPushButton* _cancel;
  QElapsedTimer _start;
  bool _shown = false;
  int _delay;
  std::int64_t _range = 0;
  bool _cancellable;

  friend class CProgressDlgMeterImp;
};

class CProgressDlgMeterImp : public CMeterImp {
 public:
  CProgressDlgMeterImp(DictLib::COperationMeter* meter, QWidget* parent, bool cancellable);
  ~CProgressDlgMeterImp() override;
  bool Start() override;
  bool End() override;
  bool EndOnCancel() override;
  bool UpdateText() override;
  bool UpdateCaption() override;
  bool UpdateRange() override;
  bool UpdatePosition() override;
  CProgressDlg* Dialog() const { return _dialog.get(); }
  int showDelay = 200;

 private:
  std::unique_ptr<CProgressDlg> _dialog;
  QPointer<QWidget> _parent;
  bool _cancellable;
};

// A bar that writes a text over itself and reports a click.
class CTextProgressCtrl : public QProgressBar {
  Q_OBJECT
 public:
  explicit CTextProgressCtrl(QWidget* parent = nullptr);
  void SetBarText(const QString& text) {
    _text = text;
    update();
  }
  QString BarText() const { return _text; }
  QString text() const override { return _text; }

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QString _text;
};

class CMenuBarMeterImp : public CMeterImp {
 public:
  // `view` holds the bar; `inputRect` gives the word input's rectangle in view coordinates.
  CMenuBarMeterImp(DictLib::COperationMeter* meter, QWidget* view, std::function<QRect()> inputRect,
                   unsigned idleTextId = 179);
  ~CMenuBarMeterImp() override;
  bool Start() override;
  bool End() override;
  bool EndOnCancel() override;
  bool Reposition() override;
  bool UpdateText() override;
  bool UpdateCaption() override { return true; }
  bool UpdateRange() override;
  bool UpdatePosition() override;
  bool PumpMessages();
  // The bar's place: the input's right part, min(screen's smaller side / 3, half the
  // input's width) wide, inset by 2.
  static QRect BarRect(const QRect& input, const QSize& screen);
  CTextProgressCtrl* Bar() const { return _bar; }
  int showDelay = 200;
  bool textFromMeter = false;

 private:
  QPointer<QWidget> _view;
  std::function<QRect()> _inputRect;
  unsigned _idleText;
  QPointer<CTextProgressCtrl> _bar;
  QElapsedTimer _start;
  bool _waitCursor = false;
};

// An operation meter whose events a display shows (the view's meter does the same).
class CDisplayedMeter : public DictLib::COperationMeter {
 public:
  void SetDisplay(IMeterImp* display) { _display = display; }
  using DictLib::COperationMeter::setMinInterval;

 protected:
  bool onStart() override;
  void onEnd() override;
  bool onCancelRequest() override { return true; }
  bool onRangeChanged() override { return !_display || _display->UpdateRange(); }
  bool onPositionChanged() override;
  bool onTextChanged() override { return !_display || _display->UpdateText(); }
  bool onTitleChanged() override { return !_display || _display->UpdateCaption(); }

 private:
  IMeterImp* _display = nullptr;
};
