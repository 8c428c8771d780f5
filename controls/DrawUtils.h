// Small drawing services shared by the controls: colour values with their text forms and
// mixing, screen-DPI scaling, font-size levels, the process-wide font service with its
// caches, gradient fills and the drawing of one stressed letter.
//
// Colours are Windows colour values, 0x00BBGGRR, as the settings store them; they cross
// to QColor only in ToQColor. A ColorValue with its top bit set names a system colour by
// its classic index, resolved from the application palette whenever it is used.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QPainter;

using COLORREF = std::uint32_t;

constexpr COLORREF RGBValue(int r, int g, int b) {
  return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}
constexpr int RedOf(COLORREF c) { return int(c & 0xFF); }
constexpr int GreenOf(COLORREF c) { return int((c >> 8) & 0xFF); }
constexpr int BlueOf(COLORREF c) { return int((c >> 16) & 0xFF); }

// The classic system colour indexes the controls use.
enum SysColor : int {
  COLOR_MENU = 4,
  COLOR_WINDOW = 5,
  COLOR_WINDOWFRAME = 6,
  COLOR_WINDOWTEXT = 8,
  COLOR_HIGHLIGHT = 13,
  COLOR_HIGHLIGHTTEXT = 14,
  COLOR_BTNFACE = 15,
  COLOR_BTNSHADOW = 16,
  COLOR_GRAYTEXT = 17,
  COLOR_BTNHIGHLIGHT = 20,
  COLOR_INFOTEXT = 23,
  COLOR_INFOBK = 24,
};

// A system colour from the application palette.
COLORREF GetSysColor(int index);
QColor ToQColor(COLORREF c);
COLORREF FromQColor(const QColor& c);

class ColorValue {
 public:
  constexpr ColorValue() = default;
  constexpr explicit ColorValue(std::uint32_t raw) : _raw(raw) {}
  static constexpr ColorValue System(int index) {
    return ColorValue(0x80000000u | (index & 0xFFFFFF));
  }

  // "#RRGGBB" (hexadecimal), "r,g,b" (two or more commas), else a system colour index.
  static ColorValue FromText(const std::string& text);
  // kind 0 "r,g,b", 1 "#rrggbb", 2 "rrggbb"; any other kind gives "".
  std::string ToText(int kind) const;

  bool IsSystem() const { return (_raw & 0x80000000u) != 0; }
  std::uint32_t Raw() const { return _raw; }
  // The colour itself, a system colour resolved now.
  COLORREF Resolve() const;

 private:
  std::uint32_t _raw = 0;
};

// x * b + (1 - x) * a per channel, x clamped to 0..1, rounded half away from zero.
COLORREF BlendColors(COLORREF a, COLORREF b, double x);
// Moves each channel of c towards the delta: up when below it, down otherwise. A delta
// whose channels add up to more than 384 is inverted first.
COLORREF ShiftColor(COLORREF c, COLORREF delta);
// The colour of a stressed letter, lighter on a selected background.
constexpr COLORREF StressColor(bool light) { return light ? 0x8C8CFF : 0x1E1EC8; }
// Each channel times percent / 100, at most 255.
COLORREF PixelAlpha(COLORREF c, int percent);

// n * numerator / denominator, rounded to the nearest (MulDiv).
int MulDiv(int n, int numerator, int denominator);

class DpiScale {
 public:
  static int ScaleX(int n);
  static int ScaleY(int n);
  static int LogPixelsX();
  static int LogPixelsY();
};
// The screen has less than 120 % of the normal 96 DPI.
bool IsNormalDpi();

// The dialog font the panels and the window's default size were laid out in: 8 points of
// the program's face.
QFont DialogFont();
// A font's dialog base units: its average letter width and its height, in pixels, as the
// layouts in dialog units count them.
QSize DialogBaseUnits(const QFont& font);
// The base units of the font those layouts were made for (8-point "MS Shell Dlg" at
// 96 DPI); against them, a size made for it is scaled to ours.
constexpr QSize kDesignBaseUnits{6, 13};
// A size made for that font, in pixels of `font`.
QSize ScaleFromDesignFont(const QSize& size, const QFont& font);

// A font-size level: 1..8 for lists and inputs (3 normal); 9 in a text format means the
// list's own level.
struct FontSize {
  std::uint8_t level = 3;
  FontSize() = default;
  FontSize(std::uint8_t l) : level(l) {}
  // level + step within 1..8; whether the level changed.
  bool Add(int step);
  bool IsMin() const { return level < 2; }
  bool IsMax() const { return level > 7; }
};

// Font style bits: 0x2 italic, 0x4 bold, 0x8 underline, 0x10 strike-out; 0x1 only picks
// another cache entry.
enum FontStyle : int {
  FontItalic = 0x2,
  FontBold = 0x4,
  FontUnderline = 0x8,
  FontStrikeOut = 0x10
};

// The fonts of every control, made on first request and kept for the process, so all
// controls follow the size level and the faces of the settings.
class FontUtils {
 public:
  static FontUtils& Instance();

  // Levels 0..8, styles 0..31; std::invalid_argument beyond.
  const QFont& GetDefaultFont(int level, int style);
  const QFont& GetListFont(int level, int style);
  const QFont& GetCardFont(int level, int style);
  const QFont& GetPanelFont(int level, int style);
  void SetPanelBaseFont(const QFont& font);
  const QFont& GetBoldCaptionFont();
  const QFont& GetBaseFont();

  // The faces of the settings (FontFaceName, CardFontFaceName); they hold for fonts not
  // made yet.
  void SetFaceNames(const QString& listFace, const QString& cardFace);
  // Adds every "*.ttf" of the folder for this process; the number added.
  int AddPrivateFonts(const QString& folder);

  static bool HasCombiningAcute(const QFont& font);
  // The text height without the internal leading, in pixels.
  static int GetFontHeight(const QFont& font);
  bool IsFontInstalled(const QString& face);

  // Size step of a level, in points at 96 DPI.
  static int LevelStep(int level);

 private:
  enum Cache { DefaultCache, ListCache, CardCache, PanelCache, CacheCount };
  using Entries = std::array<std::unique_ptr<QFont>, 288>;

  FontUtils() = default;
  const QFont& Make(Cache cache, int level, int style, const QString& face, const QFont* base);

  std::array<Entries, CacheCount> _caches;
  std::unique_ptr<QFont> _baseFont, _captionFont;
  QString _listFace, _cardFace;
  std::map<QString, bool> _installed;
};

// Gradient fills of a rectangle: top to bottom, left to right, and left half a to b with
// right half b to c.
void FillGradientV(QPainter& p, const QRect& r, COLORREF top, COLORREF bottom);
void FillGradientH(QPainter& p, const QRect& r, COLORREF left, COLORREF right);
void FillGradientH3(QPainter& p, const QRect& r, COLORREF a, COLORREF b, COLORREF c);

// Redraws letter `position` of a single-line text drawn left-aligned in `rect` with the
// painter's font, in the stress colour on the window (or highlight) colour.
void DrawStressedLetterOverlay(QPainter& p, const QString& text, int position, const QRect& rect,
                               bool selected);
