#pragma once
// What the desktop tests read from a grabbed window.
#include <QImage>
#include <QRect>

namespace AppTesting {

// Dark pixels (text) in a part of an image. A window not painted yet grabs black: an area
// mostly dark holds no text.
inline int Ink(const QImage& image, const QRect& area) {
  int dark = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(image.pixel(x, y)) < 140) ++dark;
  return dark > area.width() * area.height() / 2 ? 0 : dark;
}

}  // namespace AppTesting
