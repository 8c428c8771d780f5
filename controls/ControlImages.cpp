/*
 * Paints the program's own icons with QPainter into transparent strips of square cells, one strip
 * per state, and wraps a theme icon with a fallback. Each draw helper takes its cell rectangle and
 * sizes everything from the cell's width, so the same code fills 16- and 24-pixel cells. tone
 * recolours every colour for the state. The strip functions fix which picture lands at which cell
 * index, and callers that cut the strip rely on that order.
 */
#include "controls/ControlImages.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace ControlImages {
namespace {

QColor tone(QColor c, State s) {
  // Hot is 25% lighter; disabled is the colour's gray at alpha 150.
  if (s == State::hot) return c.lighter(125);
  if (s == State::disabled) {
    const int g = qGray(c.rgb());
    return QColor(g, g, g, 150);
  }
  return c;
}

QPainterPath star(QPointF center, double outer, double inner) {
  QPainterPath p;
  for (int i = 0; i < 10; ++i) {
    // Ten points, 36 degrees apart and starting at the top, alternate between the outer and inner
    // radius.
    const double a = -M_PI / 2 + i * M_PI / 5;
    const double r = i % 2 ? inner : outer;
    const QPointF pt(center.x() + r * std::cos(a), center.y() + r * std::sin(a));
    if (i == 0)
      p.moveTo(pt);
    else
      p.lineTo(pt);
  }
  p.closeSubpath();
  return p;
}

void drawStar(QPainter& p, QRectF cell, State s, double scale) {
  const QPointF c = cell.center();
  // Pen width grows with scale: 1 pixel at 16, 1.5 at 24.
  p.setPen(QPen(tone(QColor(170, 120, 10), s), 1.0 * scale / 16));
  p.setBrush(tone(QColor(250, 200, 40), s));
  p.drawPath(star(c, cell.width() * 0.45, cell.width() * 0.2));
}

void drawBadge(QPainter& p, QRectF cell, State s, bool plus) {
  // The badge circle sits in the cell's bottom-right corner; a 15-wide cell gives radius 3.3.
  const double r = cell.width() * 0.22;
  const QPointF c(cell.right() - r, cell.bottom() - r);
  p.setPen(Qt::NoPen);
  p.setBrush(tone(plus ? QColor(40, 150, 40) : QColor(200, 40, 40), s));
  p.drawEllipse(c, r, r);
  p.setPen(QPen(Qt::white, r * 0.45));
  p.drawLine(QPointF(c.x() - r * 0.55, c.y()), QPointF(c.x() + r * 0.55, c.y()));
  if (plus) p.drawLine(QPointF(c.x(), c.y() - r * 0.55), QPointF(c.x(), c.y() + r * 0.55));
}

void drawSort(QPainter& p, QRectF cell, State s, bool ascending, bool fromEnd) {
  const double w = cell.width();
  QColor bar = tone(QColor(60, 90, 150), s);
  p.setPen(Qt::NoPen);
  p.setBrush(bar);
  for (int i = 0; i < 3; ++i) {
    // Ascending bars are 0.25, 0.43 and 0.61 of the width from top to bottom; descending reverses
    // them.
    const double len = ascending ? w * (0.25 + 0.18 * i) : w * (0.61 - 0.18 * i);
    // fromEnd aligns the bars to the right and puts the arrow on the left.
    const double x = fromEnd ? cell.right() - w * 0.05 - len : cell.left() + w * 0.05;
    p.drawRect(QRectF(x, cell.top() + w * (0.15 + 0.27 * i), len, w * 0.14));
  }
  const double ax = fromEnd ? cell.left() + w * 0.2 : cell.right() - w * 0.2;
  QPainterPath arrow;
  const double top = cell.top() + w * 0.12, bottom = cell.bottom() - w * 0.12;
  arrow.moveTo(ax, ascending ? top : bottom);
  arrow.lineTo(ax - w * 0.16, ascending ? top + w * 0.25 : bottom - w * 0.25);
  arrow.lineTo(ax + w * 0.16, ascending ? top + w * 0.25 : bottom - w * 0.25);
  arrow.closeSubpath();
  p.setBrush(tone(QColor(30, 120, 60), s));
  p.drawPath(arrow);
  p.setPen(QPen(tone(QColor(30, 120, 60), s), w * 0.08));
  p.drawLine(QPointF(ax, top + w * 0.15), QPointF(ax, bottom - w * 0.15));
}

void drawArrow(QPainter& p, QRectF cell, State s, bool back) {
  const double w = cell.width();
  QPainterPath a;
  const double y = cell.center().y();
  const double tip = back ? cell.left() + w * 0.12 : cell.right() - w * 0.12;
  const double base = back ? cell.left() + w * 0.5 : cell.right() - w * 0.5;
  const double end = back ? cell.right() - w * 0.12 : cell.left() + w * 0.12;
  // Seven points outline the head, from the tip to the base, and the shaft, from the base to the
  // end.
  a.moveTo(tip, y);
  a.lineTo(base, y - w * 0.36);
  a.lineTo(base, y - w * 0.16);
  a.lineTo(end, y - w * 0.16);
  a.lineTo(end, y + w * 0.16);
  a.lineTo(base, y + w * 0.16);
  a.lineTo(base, y + w * 0.36);
  a.closeSubpath();
  QLinearGradient g(cell.topLeft(), cell.bottomLeft());
  g.setColorAt(0, tone(QColor(110, 170, 240), s));
  g.setColorAt(1, tone(QColor(30, 90, 190), s));
  p.setPen(QPen(tone(QColor(20, 60, 140), s), w / 24));
  p.setBrush(g);
  p.drawPath(a);
}

QImage strip(int size, int count) {
  QImage img(size * count, size, QImage::Format_ARGB32_Premultiplied);
  // Unpainted pixels must stay transparent, and a new QImage holds undefined data.
  img.fill(Qt::transparent);
  return img;
}

}  // namespace

QImage MenuStrip(State s) {
  QImage img = strip(16, 9);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Cells are 16 apart; each drawing box starts half a pixel in and is 15 wide, so it stays inside
  // its cell.
  auto cell = [](int i) { return QRectF(i * 16 + 0.5, 0.5, 15, 15); };
  drawStar(p, cell(0), s, 16);
  drawStar(p, cell(1), s, 16);
  // The badge is drawn after the star in the same cell, so it lies on top.
  drawBadge(p, cell(1), s, true);
  drawStar(p, cell(2), s, 16);
  drawBadge(p, cell(2), s, false);
  drawSort(p, cell(3), s, true, false);
  drawSort(p, cell(4), s, false, false);
  drawSort(p, cell(5), s, true, true);
  drawSort(p, cell(6), s, false, true);
  drawArrow(p, cell(7), s, true);
  drawArrow(p, cell(8), s, false);
  p.end();
  return img;
}

QImage ToolbarStrip(State s) {
  QImage img = strip(24, 6);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  auto cell = [](int i) { return QRectF(i * 24 + 1, 1, 22, 22); };
  drawArrow(p, cell(0), s, true);
  drawArrow(p, cell(1), s, false);
  drawStar(p, cell(2), s, 24);
  drawStar(p, cell(3), s, 24);
  drawBadge(p, cell(3), s, true);
  drawStar(p, cell(4), s, 24);
  drawBadge(p, cell(4), s, false);
  drawSort(p, cell(5), s, true, false);
  p.end();
  return img;
}

QIcon ThemedIcon(const char* name, const QPixmap& fallback) {
  // QIcon::fromTheme returns the fallback icon when the theme has no icon of that name.
  return QIcon::fromTheme(QString::fromLatin1(name), QIcon(fallback));
}

}  // namespace ControlImages
