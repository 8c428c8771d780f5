// An up-down control: two small arrow buttons beside a buddy edit that shows its
// position. Before every step it reports the step (deltaPos) and its owner may refuse
// it; a step that is not refused moves the position within the range and writes it into
// the buddy. The arrow keys in the buddy step as the buttons do. Typing into the buddy
// moves nothing: the position is read from the buddy's text when asked (GetPos).
#pragma once

#include <QLineEdit>
#include <QWidget>

class CSpinButtonCtrl : public QWidget {
  Q_OBJECT
 public:
  explicit CSpinButtonCtrl(QWidget* parent = nullptr);

  // The edit that shows the position; it takes digits only from then on.
  void SetBuddy(QLineEdit* buddy);
  QLineEdit* GetBuddy() const { return _buddy; }
  void SetRange(int lower, int upper);
  int GetLower() const { return _lower; }
  int GetUpper() const { return _upper; }
  // The number in the buddy when it holds one, else the last position set.
  int GetPos() const;
  // Sets the position as it is (no range check) and writes it into the buddy.
  void SetPos(int pos);

  // One step as a click on a button would make it (+1 up, -1 down); false when it was
  // refused.
  bool Step(int delta);

  // The arrow-button rectangles, for tests and painting.
  QRect UpRect() const;
  QRect DownRect() const;

 signals:
  // Before a step; setting *refuse keeps the position.
  void deltaPos(int pos, int delta, bool* refuse);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QLineEdit* _buddy = nullptr;  // cleared when it is destroyed
  int _lower = 0;
  int _upper = 100;
  int _pos = 0;
  int _pressed = 0;  // +1 up, -1 down
};
