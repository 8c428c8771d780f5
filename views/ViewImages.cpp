/*
 * Paints the dictionary views' toolbar strips at run time: each strip is a row of 24-pixel cells,
 * some drawn with QPainter shapes and text, others copied from the ControlImages toolbar strip of
 * the same state. draw picks that shared strip, sizes the image by the bar's button count and
 * paints each cell in button order. Strip hands the result and the cell width to
 * CImageList::FromStrip. One state code (0 normal, 1 hot, 2 disabled) runs through every drawing
 * helper by way of tone.
 */
#include "views/ViewImages.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "controls/ControlImages.h"

namespace ViewImages {
namespace {

constexpr int kSize = 24;

// Hot lightens the colour to 125%; disabled replaces it with its own grey at alpha 150, so every
// disabled cell is a half-transparent grey; any other state keeps the colour.
QColor tone(QColor c, int state) {
  if (state == 1) return c.lighter(125);
  if (state == 2) {
    const int g = qGray(c.rgb());
    return QColor(g, g, g, 150);
  }
  return c;
}

// A cell's drawing area is inset by one pixel; for example cell(2) is the rectangle at x 49, y 1,
// 22 by 22.
QRectF cell(int i) { return QRectF(i * kSize + 1, 1, kSize - 2, kSize - 2); }

// Cell i of the shared toolbar strip (back, forward, favourites, add, remove, sort).
void copyShared(QPainter& p, const QImage& shared, int from, int to) {
  // Source and target are whole 24-pixel cells at the top of both images, so the shared strip must
  // use the same cell size.
  p.drawImage(QPoint(to * kSize, 0), shared, QRect(from * kSize, 0, kSize, kSize));
}

void drawLines(QPainter& p, QRectF c, int state, QColor color, int rows) {
  p.setPen(Qt::NoPen);
  p.setBrush(tone(color, state));
  // The height is split into 2 * rows + 1 bands and the bars fill the odd ones at 90%; with 3 rows
  // on 22 pixels a band is about 3.14, giving bars at about 3.1, 9.4 and 15.7 below the top, inset
  // 3 pixels from each side.
  const double h = c.height() / (rows * 2 + 1);
  for (int i = 0; i < rows; ++i)
    p.drawRect(QRectF(c.left() + 3, c.top() + h * (2 * i + 1), c.width() - 6, h * 0.9));
}

void drawMagnifier(QPainter& p, QRectF c, int state) {
  p.setBrush(tone(QColor(220, 235, 255), state));
  p.setPen(QPen(tone(QColor(40, 70, 140), state), 2.2));
  // The lens has a radius of 28% of the cell width and sits up and left of centre; the handle runs
  // from the lens rim to two pixels short of the bottom-right corner.
  const double r = c.width() * 0.28;
  const QPointF center(c.left() + c.width() * 0.42, c.top() + c.height() * 0.42);
  p.drawEllipse(center, r, r);
  p.setPen(QPen(tone(QColor(120, 80, 30), state), 3.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(center + QPointF(r * 0.75, r * 0.75), QPointF(c.right() - 2, c.bottom() - 2));
}

void drawClock(QPainter& p, QRectF c, int state) {
  p.setBrush(tone(QColor(255, 250, 230), state));
  p.setPen(QPen(tone(QColor(60, 110, 60), state), 2));
  const QPointF center = c.center();
  const double r = c.width() * 0.42;
  p.drawEllipse(center, r, r);
  p.setPen(QPen(tone(QColor(40, 40, 40), state), 2, Qt::SolidLine, Qt::RoundCap));
  // Two hands: a long one straight up and a shorter one to the right and slightly down.
  p.drawLine(center, center + QPointF(0, -r * 0.7));
  p.drawLine(center, center + QPointF(r * 0.55, r * 0.2));
}

void drawText(QPainter& p, QRectF c, int state, const QString& text, QColor color, double size) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(int(size));
  f.setBold(true);
  p.setFont(f);
  p.setPen(tone(color, state));
  p.drawText(c, Qt::AlignCenter, text);
}

void drawGear(QPainter& p, QRectF c, int state) {
  const QPointF center = c.center();
  QPainterPath path;
  const int teeth = 8;
  // Sixteen points half a tooth apart (pi / 8), alternating between an outer radius of 46% and an
  // inner one of 32% of the width, outline the teeth.
  for (int i = 0; i < teeth * 2; ++i) {
    const double a = i * M_PI / teeth;
    const double r = i % 2 ? c.width() * 0.32 : c.width() * 0.46;
    const QPointF pt(center.x() + r * std::cos(a), center.y() + r * std::sin(a));
    if (i == 0)
      path.moveTo(pt);
    else
      path.lineTo(pt);
  }
  path.closeSubpath();
  // Under the path's default odd-even fill this circle becomes a hole in the gear.
  path.addEllipse(center, c.width() * 0.14, c.width() * 0.14);
  p.setPen(QPen(tone(QColor(60, 60, 80), state), 1));
  p.setBrush(tone(QColor(150, 160, 180), state));
  p.drawPath(path);
}

void drawHelp(QPainter& p, QRectF c, int state) {
  p.setPen(Qt::NoPen);
  p.setBrush(tone(QColor(40, 110, 200), state));
  p.drawEllipse(c.center(), c.width() * 0.45, c.width() * 0.45);
  // The mark stays white on the normal and hot circle and turns grey only when disabled.
  drawText(p, c, state == 2 ? 2 : 0, QStringLiteral("?"), Qt::white, 16);
}

QImage draw(Bar bar, int state) {
  const ControlImages::State s = state == 1   ? ControlImages::State::hot
                                 : state == 2 ? ControlImages::State::disabled
                                              : ControlImages::State::normal;
  const QImage shared = ControlImages::ToolbarStrip(s);
  // The right and options bars both have six buttons.
  const int count = bar == topBar ? 3 : bar == pagesBar ? 2 : 6;
  QImage img(kSize * count, kSize, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  switch (bar) {
    case topBar:
      drawMagnifier(p, cell(0), state);
      drawClock(p, cell(1), state);
      copyShared(p, shared, 2, 2);
      break;
    case rightBar:
      drawLines(p, cell(0), state, QColor(60, 90, 150), 3);
      copyShared(p, shared, 2, 1);
      copyShared(p, shared, 3, 2);
      copyShared(p, shared, 4, 3);
      copyShared(p, shared, 0, 4);
      copyShared(p, shared, 1, 5);
      break;
    case optionsBar:
      copyShared(p, shared, 5, 0);
      drawLines(p, cell(1), state, QColor(90, 90, 90), 4);
      drawText(p, cell(2), state, QStringLiteral("A+"), QColor(30, 30, 30), 13);
      drawText(p, cell(3), state, QStringLiteral("A\u2212"), QColor(30, 30, 30), 13);
      // These two cells are the stress-as-mark and stress-in-colour buttons, the second drawn in
      // red.
      drawText(p, cell(4), state, QStringLiteral("\u0430\u0301"), QColor(30, 30, 30), 17);
      drawText(p, cell(5), state, QStringLiteral("\u0430"), QColor(210, 0, 0), 17);
      break;
    case pagesBar:
      drawGear(p, cell(0), state);
      drawHelp(p, cell(1), state);
      break;
  }
  // Painting is ended before the image is returned.
  p.end();
  return img;
}

}  // namespace

std::shared_ptr<CImageList> Strip(Bar bar, int state) {
  return CImageList::FromStrip(draw(bar, state), kSize);
}

}  // namespace ViewImages
