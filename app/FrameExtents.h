// The frame a window manager drew around a top-level window, read from the X server
// itself: the toolkit learns it only on some later event, and with no event at all when
// the window keeps its place inside the new frame.
#pragma once

#include <QMargins>
#include <optional>

// The frame's width on each side of the window; none when no frame has been drawn yet or
// the display is not X11.
std::optional<QMargins> WindowFrameExtents(unsigned long window);
