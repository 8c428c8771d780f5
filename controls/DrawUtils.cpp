/*
 * Bridges Windows-style colour values and sizes to Qt: palette lookups by colour index, colour
 * text, blending, rounded integer scaling, dialog units, screen DPI, cached fonts and painter
 * fills. The DPI values are read from the primary screen on first use and kept for the process.
 * FontUtils is one shared instance whose base font, caption font, cached font slots and
 * installed-font answers are built lazily and then kept. SetPanelBaseFont must come before the
 * panel fonts it should affect, because fonts already cached are not rebuilt.
 */
#include "controls/DrawUtils.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

COLORREF GetSysColor(int index) {
  const QPalette pal = QApplication::palette();
  QPalette::ColorRole role;
  QPalette::ColorGroup group = QPalette::Active;
  // Indexes not listed, including COLOR_MENU and COLOR_BTNFACE, take the button colour; all but
  // gray text read the active group.
  switch (index) {
    case COLOR_WINDOW:
      role = QPalette::Base;
      break;
    case COLOR_WINDOWTEXT:
      role = QPalette::Text;
      break;
    case COLOR_HIGHLIGHT:
      role = QPalette::Highlight;
      break;
    case COLOR_HIGHLIGHTTEXT:
      role = QPalette::HighlightedText;
      break;
    case COLOR_GRAYTEXT:
      role = QPalette::Text;
      group = QPalette::Disabled;
      break;
    case COLOR_INFOBK:
      role = QPalette::ToolTipBase;
      break;
    case COLOR_INFOTEXT:
      role = QPalette::ToolTipText;
      break;
    case COLOR_BTNSHADOW:
      role = QPalette::Dark;
      break;
    case COLOR_BTNHIGHLIGHT:
      role = QPalette::Light;
      break;
    case COLOR_WINDOWFRAME:
      role = QPalette::Shadow;
      break;
    case COLOR_MENU:
    case COLOR_BTNFACE:
    default:
      role = QPalette::Button;
      break;
  }
  return FromQColor(pal.color(group, role));
}

QColor ToQColor(COLORREF c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
COLORREF FromQColor(const QColor& c) { return RGBValue(c.red(), c.green(), c.blue()); }

ColorValue ColorValue::FromText(const std::string& text) {
  // "#1a2b3c" gives red 0x1a, green 0x2b and blue 0x3c; hex that strtoul cannot read gives 0,
  // which is black.
  if (!text.empty() && text[0] == '#') {
    const unsigned long v = std::strtoul(text.c_str() + 1, nullptr, 16);
    return ColorValue(RGBValue(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)));
  }
  const auto first = text.find(',');
  const auto second = first == std::string::npos ? first : text.find(',', first + 1);
  // "10,20,30" needs both commas, and atoi stops at each comma to give 10, 20 and 30; text with
  // fewer commas is read as a system colour index.
  if (second != std::string::npos) {
    const int r = std::atoi(text.c_str()), g = std::atoi(text.c_str() + first + 1),
              b = std::atoi(text.c_str() + second + 1);
    return ColorValue(RGBValue(r, g, b));
  }
  return System(std::atoi(text.c_str()));
}

std::string ColorValue::ToText(int kind) const {
  // A system colour is resolved before formatting, so the text holds its current RGB and not the
  // index.
  const COLORREF c = Resolve();
  const char* format = kind == 0   ? "%d,%d,%d"
                       : kind == 1 ? "#%02x%02x%02x"
                       : kind == 2 ? "%02x%02x%02x"
                                   : nullptr;
  if (!format) return std::string();
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, RedOf(c), GreenOf(c), BlueOf(c));
  return buffer;
}

COLORREF ColorValue::Resolve() const {
  return IsSystem() ? GetSysColor(int(_raw & 0xFFFFFF)) : (_raw & 0xFFFFFF);
}

static COLORREF resolve(COLORREF c) {
  // A value with the top bit set goes through ColorValue::Resolve; any other keeps only its low 24
  // bits.
  return (c & 0x80000000u) ? ColorValue(c).Resolve() : (c & 0xFFFFFF);
}

COLORREF BlendColors(COLORREF a, COLORREF b, double x) {
  a = resolve(a);
  b = resolve(b);
  x = std::clamp(x, 0.0, 1.0);
  // x is the weight of b: x = 0.25 with channels 0 and 200 gives lround(50) = 50.
  auto mix = [x](int ca, int cb) { return std::min(255, int(std::lround(x * cb + (1 - x) * ca))); };
  return RGBValue(mix(RedOf(a), RedOf(b)), mix(GreenOf(a), GreenOf(b)), mix(BlueOf(a), BlueOf(b)));
}

COLORREF ShiftColor(COLORREF c, COLORREF delta) {
  int d[3] = {RedOf(delta), GreenOf(delta), BlueOf(delta)};
  // A bright delta, with a channel sum above 384 (an average above 128), is inverted first:
  // 240,240,240 becomes 15,15,15.
  if (d[0] + d[1] + d[2] > 384)
    for (int& v : d) v = 255 - v;
  const int b[3] = {RedOf(c), GreenOf(c), BlueOf(c)};
  int out[3];
  for (int i = 0; i < 3; ++i)
    out[i] = b[i] < d[i] ? std::min(255, b[i] + d[i]) : std::max(0, b[i] - d[i]);
  return RGBValue(out[0], out[1], out[2]);
}

COLORREF PixelAlpha(COLORREF c, int percent) {
  // Scales each channel by percent with integer division, capped at 255: 200 at 150% gives 255.
  auto f = [percent](int v) { return std::min(255, v * percent / 100); };
  return RGBValue(f(RedOf(c)), f(GreenOf(c)), f(BlueOf(c)));
}

int MulDiv(int n, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const long long p = static_cast<long long>(n) * numerator;
  // Rounds half away from zero: MulDiv(3, 1, 2) = 2 and MulDiv(-3, 1, 2) = -2; the 64-bit product
  // keeps n * numerator from overflowing.
  const long long q =
      p >= 0 ? (p + denominator / 2) / denominator : (p - denominator / 2) / denominator;
  return static_cast<int>(q);
}

QFont DialogFont() {
  QFont f = QApplication::font();
  f.setPointSize(8);
  return f;
}

QSize DialogBaseUnits(const QFont& font) {
  const QFontMetrics fm(font);
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // The width is the average letter advance, rounded: total/26 is twice that average, so a total
  // of 390 gives (15 + 1) / 2 = 8 for an average of 7.5.
  return QSize((fm.horizontalAdvance(letters) / 26 + 1) / 2, fm.height());
}

QSize ScaleFromDesignFont(const QSize& size, const QFont& font) {
  const QSize units = DialogBaseUnits(font);
  // Each side is scaled by the ratio of this font's units to kDesignBaseUnits, with MulDiv's
  // rounding.
  return QSize(MulDiv(size.width(), units.width(), kDesignBaseUnits.width()),
               MulDiv(size.height(), units.height(), kDesignBaseUnits.height()));
}

int DpiScale::LogPixelsX() {
  // The static is set on the first call; if there is no primary screen then, 96 is kept for the
  // process.
  static const int v =
      QGuiApplication::primaryScreen()
          ? int(std::lround(QGuiApplication::primaryScreen()->logicalDotsPerInchX()))
          : 96;
  return v;
}
int DpiScale::LogPixelsY() {
  static const int v =
      QGuiApplication::primaryScreen()
          ? int(std::lround(QGuiApplication::primaryScreen()->logicalDotsPerInchY()))
          : 96;
  return v;
}
int DpiScale::ScaleX(int n) { return MulDiv(n, LogPixelsX(), 96); }
int DpiScale::ScaleY(int n) { return MulDiv(n, LogPixelsY(), 96); }
// 115.2 is 96 × 1.2, so normal means below 120% scaling.
bool IsNormalDpi() { return DpiScale::LogPixelsX() < 115.2; }

bool FontSize::Add(int step) {
  const int next = std::clamp(int(level) + step, 1, 8);
  if (next == level) return false;
  level = std::uint8_t(next);
  return true;
}

FontUtils& FontUtils::Instance() {
  static FontUtils instance;
  return instance;
}

int FontUtils::LevelStep(int level) {
  // Level 3 adds no pixels; the step table is indexed by levels 0 to 8, and any other level gets
  // 0.
  static constexpr int kSteps[9] = {-3, -2, -1, 0, 1, 2, 3, 5, 6};
  return level >= 0 && level <= 8 ? kSteps[level] : 0;
}

const QFont& FontUtils::GetBaseFont() {
  if (!_baseFont) {
    QFont f = QApplication::font();
    f.setWeight(std::min(f.weight(), QFont::Normal));
    // Pixel sizes from here on, so levels add pixels as the steps say.
    f.setPixelSize(std::max(1, QFontInfo(f).pixelSize()));
    _baseFont = std::make_unique<QFont>(f);
  }
  return *_baseFont;
}

const QFont& FontUtils::Make(Cache cache, int level, int style, const QString& face,
                             const QFont* base) {
  const int index = level + 9 * style;
  // index = level + 9 * style, so levels 0..8 and styles 0..31 fill slots 0..287: level 2 with
  // style 1 is slot 11.
  if (level < 0 || level > 8 || style < 0 || index > 287)
    throw std::invalid_argument("FontUtils: font level or style out of range");
  std::unique_ptr<QFont>& entry = _caches[cache][index];
  // A cached font is returned as it is; the face and base are read only when the slot is first
  // filled.
  if (entry) return *entry;
  QFont f = base ? *base : GetBaseFont();
  if (!face.isEmpty()) f.setFamily(face);
  int step = LevelStep(level);
  // List and card fonts get one step more on screens below 120% scaling.
  if ((cache == ListCache || cache == CardCache) && IsNormalDpi()) ++step;
  const int pixels = QFontInfo(f).pixelSize();
  // The step is in pixels at 96 DPI: step 2 at 144 DPI adds MulDiv(2, 144, 96) = 3 pixels, and the
  // size never drops below 1.
  f.setPixelSize(std::max(1, pixels + MulDiv(step, DpiScale::LogPixelsY(), 96)));
  f.setItalic(style & FontItalic);
  f.setUnderline(style & FontUnderline);
  f.setStrikeOut(style & FontStrikeOut);
  if (style & FontBold) f.setWeight(QFont::Bold);
  entry = std::make_unique<QFont>(f);
  return *entry;
}

const QFont& FontUtils::GetDefaultFont(int level, int style) {
  return Make(DefaultCache, level, style, QString(), nullptr);
}
const QFont& FontUtils::GetListFont(int level, int style) {
  return Make(ListCache, level, style, _listFace, nullptr);
}
const QFont& FontUtils::GetCardFont(int level, int style) {
  return Make(CardCache, level, style, _cardFace, nullptr);
}
void FontUtils::SetPanelBaseFont(const QFont& font) {
  // Slot 12 is level 3 with style 1, so GetPanelFont(3, 1) returns this font as given, and other
  // panel levels start from it.
  _caches[PanelCache][3 + 9] = std::make_unique<QFont>(font);
}
const QFont& FontUtils::GetPanelFont(int level, int style) {
  const QFont* base = _caches[PanelCache][3 + 9].get();
  return Make(PanelCache, level, style, QString(), base);
}

const QFont& FontUtils::GetBoldCaptionFont() {
  if (!_captionFont) {
    QFont f = GetBaseFont();
    f.setFamily("Arial");
    f.setWeight(QFont::Bold);
    f.setPixelSize(QFontInfo(GetBaseFont()).pixelSize() + 2);
    _captionFont = std::make_unique<QFont>(f);
  }
  return *_captionFont;
}

void FontUtils::SetFaceNames(const QString& listFace, const QString& cardFace) {
  _listFace = listFace;
  _cardFace = cardFace;
}

int FontUtils::AddPrivateFonts(const QString& folder) {
  int added = 0;
  // Only .ttf files directly in the folder are loaded, in name order; each one Qt accepts is
  // counted.
  for (const QString& name : QDir(folder).entryList({"*.ttf"}, QDir::Files, QDir::Name))
    if (QFontDatabase::addApplicationFont(QDir(folder).filePath(name)) >= 0) ++added;
  // Clearing the cache makes IsFontInstalled ask the font database again, since new families may
  // now exist.
  if (added) _installed.clear();
  return added;
}

bool FontUtils::HasCombiningAcute(const QFont& font) {
  const QFontMetrics m(font);
  // U+0301 must be in the font and have a glyph of non-zero width.
  return m.inFontUcs4(0x301) && m.boundingRect(QChar(0x301)).width() > 0;
}

int FontUtils::GetFontHeight(const QFont& font) { return QFontInfo(font).pixelSize(); }

bool FontUtils::IsFontInstalled(const QString& face) {
  auto it = _installed.find(face);
  if (it != _installed.end()) return it->second;
  const bool found = QFontDatabase::families().contains(face, Qt::CaseInsensitive);
  _installed.emplace(face, found);
  return found;
}

void FillGradientV(QPainter& p, const QRect& r, COLORREF top, COLORREF bottom) {
  if (r.isEmpty()) return;
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, ToQColor(top));
  g.setColorAt(1, ToQColor(bottom));
  p.fillRect(r, g);
}

void FillGradientH(QPainter& p, const QRect& r, COLORREF left, COLORREF right) {
  if (r.isEmpty()) return;
  QLinearGradient g(r.topLeft(), r.topRight());
  g.setColorAt(0, ToQColor(left));
  g.setColorAt(1, ToQColor(right));
  p.fillRect(r, g);
}

void FillGradientH3(QPainter& p, const QRect& r, COLORREF a, COLORREF b, COLORREF c) {
  // For left 0 and right 99, mid is 50: a runs to b over 0..49, and b to c over 50..99.
  const int mid = (r.left() + r.right() + 1) / 2;
  FillGradientH(p, QRect(QPoint(r.left(), r.top()), QPoint(mid - 1, r.bottom())), a, b);
  FillGradientH(p, QRect(QPoint(mid, r.top()), QPoint(r.right(), r.bottom())), b, c);
}

// Overdraws one letter of text already drawn in rect, placed at the advance of the letters before
// it, on the row's background and in the stress colour; the letter's cell is clipped to rect.
void DrawStressedLetterOverlay(QPainter& p, const QString& text, int position, const QRect& rect,
                               bool selected) {
  if (position < 0 || position >= text.size()) return;
  const QFontMetrics m(p.font());
  QRect r = rect;
  if (position > 0) r.setLeft(r.left() + m.horizontalAdvance(text.left(position)));
  if (r.isEmpty()) return;
  const QString letter = text.mid(position, 1);
  const QRect cell = QRect(r.left(), r.top(), m.horizontalAdvance(letter), r.height()) & rect;
  if (cell.isEmpty()) return;
  p.save();
  p.setClipRect(cell);
  p.fillRect(cell, ToQColor(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW)));
  p.setPen(ToQColor(StressColor(selected)));
  p.drawText(QRect(cell.left(), r.top(), cell.width() + 2, r.height()),
             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, letter);
  p.restore();
}
