// Painting of the list-view word list: colours built once per change, then every row
// drawn by hand (backgrounds by state, coloured stressed letters, word links, the focus
// frame, the Alt-search mark and the group header rows).
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "controls/DrawUtils.h"
#include "controls/WordListCtrl.h"
#include "controls/WordText.h"
#include "dictlib/grammar/FormAndLemma.h"

using DictLib::WordField;

// Only `_shadesWanted` is stored here; `BuildColors` copies it into `_shadesOn` and fills the
// shade tables, so the rebuild must come before the repaint.
void CWordListCtrl::SetColouredSettings(bool background, bool text) {
  _shadesWanted = background;
  _coloredText = text;
  BuildColors();
  Repaint();
}

// A user background of 0xFFFFFFFF means none is set, so the system window colour is used;
// otherwise only the low 24 bits count. `_rowColors` is indexed as 4 * selected + 2 * hot +
// sortColumn, so each odd entry is the sort-column variant of the even entry before it.
void CWordListCtrl::BuildColors() {
  COLORREF b =
      _userBackground == 0xFFFFFFFF ? GetSysColor(COLOR_WINDOW) : (_userBackground & 0xFFFFFF);
  // Stored lists get a shifted base colour, and every row colour below is derived from that base.
  if (_words && _words->isStoredList()) b = ShiftColor(b, 0xDCF5FF);
  _background = b;
  _textColor = GetSysColor(COLOR_WINDOWTEXT);
  auto& r = _rowColors;
  r[0] = b;
  r[1] = ShiftColor(r[0], 0xF5F5F5);
  r[2] = ShiftColor(b, 0xFFF0E0);
  r[3] = ShiftColor(r[2], 0xF5F5F5);
  r[4] = ShiftColor(b, 0xAAE6FF);
  r[5] = ShiftColor(r[4], 0xF5F5F5);
  r[6] = ShiftColor(b, 0xA0DCFF);
  r[7] = ShiftColor(r[6], 0xF5F5F5);
  // The shade tables are rebuilt only while shading is on; when it is off, `CellBackColor` does
  // not read them.
  _shadesOn = _shadesWanted;
  if (_shadesOn) {
    // Four tables by nine frequency classes: table t starts from `_rowColors[kBase[t]]`, which is
    // plain, sort column, selected, or selected plus sort column, matching the table index chosen
    // in `CellBackColor`. Class k uses kPercent[k], so class 3 uses 94.
    static constexpr int kPercent[9] = {100, 98, 96, 94, 92, 90, 88, 86, 84};
    static constexpr int kBase[4] = {0, 1, 4, 5};
    for (int t = 0; t < 4; ++t)
      for (int k = 0; k < 9; ++k)
        _shades[size_t(t)][size_t(k)] = PixelAlpha(r[size_t(kBase[t])], kPercent[k]);
  }
  // The palette's Base colour follows the row background, so areas the view fills itself match the
  // drawn rows.
  QPalette pal = palette();
  pal.setColor(QPalette::Base, ToQColor(b));
  setPalette(pal);
}

// A word is created only for an item inside the list, so a bad index gives frequency class 0 and
// no style.
COLORREF CWordListCtrl::CellBackColor(int item, bool selected, bool hot, bool sortColumn) {
  CoreLib::CPtr<DictLib::IOutputWord> word;
  if (_words && item >= 0 && item < GetCount()) word = _words->createOutputWord(item);
  if (_shadesOn) {
    // Frequency classes wrap modulo 9, so class 11 uses shade 2. Hot rows have no shade table of
    // their own.
    const int k = word ? word->getFrequencyClass() % 9 : 0;
    const int table = selected && sortColumn ? 3 : selected ? 2 : sortColumn ? 1 : 0;
    return _shades[size_t(table)][size_t(k)];
  }
  // For example, a selected, not hot cell in the sort column uses index 4 + 0 + 1 = 5.
  COLORREF c = _rowColors[size_t(4 * selected + 2 * hot + sortColumn)];
  const DictLib::TextStyles style = word ? word->getTextStyle() : 0;
  using Style = DictLib::TextStyle;
  // Only the first tint found is applied, checked in the order rose, green, blue.
  if (style & Style::roseTint)
    c = ShiftColor(c, 0xFAFAFF);
  else if (style & Style::greenTint)
    c = ShiftColor(c, 0xF5FFF5);
  else if (style & Style::blueTint)
    c = ShiftColor(c, 0xFFF5F5);
  return c;
}

// The unnamed selection flag does not affect the colour. The link shift is applied first, and a
// field's shift is then applied on top of it. An out-of-range column gets only the base or link
// colour.
COLORREF CWordListCtrl::CellTextColor(int column, bool, bool hotLink) const {
  COLORREF c = _textColor;
  if (hotLink) c = ShiftColor(c, 0xAA0A0A);
  if (_coloredText && column >= 0 && column < int(_columns.size())) {
    switch (_columns[size_t(column)].field) {
      case WordField::badness:
        c = ShiftColor(c, 0x0040A0);
        break;
      case WordField::partOfSpeech:
      case WordField::gramInfo:
        c = ShiftColor(c, 0x008F00);
        break;
      case WordField::frequency:
        c = ShiftColor(c, 0x9600AA);
        break;
      case WordField::wordList:
        c = ShiftColor(c, 0x640000);
        break;
      default:
        break;
    }
  }
  return c;
}

// A word's font bits are handed to the font cache as they are.
static_assert(DictLib::TextStyle::italic == FontItalic && DictLib::TextStyle::bold == FontBold &&
              DictLib::TextStyle::underline == FontUnderline &&
              DictLib::TextStyle::strikeOut == FontStrikeOut);

// `column` must be a valid index into `_columns`. A format level above 8 counts as 3, and a
// `fontSize` above 8 counts as 3, which adds nothing. For example, level 2 with fontSize 5 gives 2
// + 2 = 4 before the smaller and larger steps.
QFont CWordListCtrl::CellFont(int column, DictLib::TextStyles style, bool hotLink) const {
  const CWordListColumn& col = _columns[size_t(column)];
  int s = style | (hotLink ? FontUnderline : 0);
  FontSize level(col.format.level > 8 ? 3 : col.format.level);
  level.Add(int(fontSize > 8 ? 3 : fontSize) - 3);
  if (s & DictLib::TextStyle::smaller) level.Add(-1);
  if (s & DictLib::TextStyle::larger) level.Add(1);
  int fontStyle = (s & DictLib::TextStyle::fontFlags) | col.format.styleFlags;
  const bool wordColumn = col.field == WordField::word || col.field == WordField::lemma;
  // Bold survives only in word and lemma columns while `boldShown` is set. The final mask drops
  // any bits that are not font flags.
  if (!(boldShown && wordColumn)) fontStyle &= ~FontBold;
  return FontUtils::Instance().GetListFont(level.level, fontStyle & DictLib::TextStyle::fontFlags);
}

// Returns the room reserved left of the text. Position 0 always reserves it, position 1 reserves
// it only when the word has an image, and the other positions reserve none. The image itself is
// placed by `DrawCellImage`.
int CWordListCtrl::ImageSpace(int column, int image) const {
  const CWordListColumn& col = _columns[size_t(column)];
  if (!GetNormalList() || !col.showsImages) return 0;
  if (col.imagePosition == 0 || (col.imagePosition == 1 && image >= 0))
    return GetIconSize().width() + 4;
  return 0;
}

// Returns the row's height and the column's full width, or a null rect when the item has no valid
// index.
QRect CWordListCtrl::CellRect(int item, int column) const {
  const QModelIndex index = _model->IndexOfItem(item, column);
  if (!index.isValid()) return QRect();
  const QRect row = visualRect(index);
  return QRect(columnViewportPosition(column), row.top(), columnWidth(column), row.height());
}

// Qt calls this const override. The `const_cast` reaches the non-const drawing helpers. The row
// rect spans the whole viewport width, not only `option.rect`.
void CWordListCtrl::drawRow(QPainter* p, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  auto* self = const_cast<CWordListCtrl*>(this);
  ExceptionBoundary::Run([&] {
    const QRect rect(0, option.rect.top(), viewport()->width(), option.rect.height());
    // Row numbers repeat under different groups, so the parent is compared too.
    const bool focused = currentIndex().isValid() && currentIndex().row() == index.row() &&
                         currentIndex().parent() == index.parent();
    const int group = _model->GroupOf(index);
    if (group >= 0) {
      self->DrawGroupRow(*p, group, rect, focused);
      return;
    }
    const int item = _model->ItemOf(index);
    // An index that is neither a group nor an item is left unpainted.
    if (item < 0) return;
    const bool selected = selectionModel()->isSelected(index);
    const bool hot = item == _hotItem && _hotRowShown;
    self->DrawRow(*p, item, rect, selected, focused, hot);
  });
}

// The order of steps matters. The row background comes first, then the sort-column band, then each
// visible cell's text and image, then the focus frame, and last the XOR search mark, which inverts
// whatever was drawn beneath it.
void CWordListCtrl::DrawRow(QPainter& p, int item, const QRect& rect, bool selected, bool focused,
                            bool hot) {
  const CoreLib::CPtr<DictLib::IOutputWord> word =
      _words ? _words->createOutputWord(item) : nullptr;
  p.fillRect(rect, ToQColor(CellBackColor(item, selected, hot, false)));
  const int sorted = SortColumn();
  if (sorted >= 0 && _columns.size() >= 2 && !isColumnHidden(sorted)) {
    QRect band(columnViewportPosition(sorted), rect.top(), columnWidth(sorted), rect.height());
    // The first column's band reaches the row's left edge, so the area before column 0 is covered
    // too.
    if (sorted == 0) band.setLeft(rect.left());
    if (!band.isEmpty()) p.fillRect(band, ToQColor(CellBackColor(item, selected, hot, true)));
  }
  for (int c = 0; c < int(_columns.size()); ++c) {
    if (isColumnHidden(c) || columnWidth(c) <= 0) continue;
    const QRect cell(columnViewportPosition(c), rect.top(), columnWidth(c), rect.height());
    // The cell's background colour is passed down so that stressed letters can repaint their
    // background in the same colour.
    const COLORREF back = CellBackColor(item, selected, hot, c == sorted && _columns.size() >= 2);
    const QRect text = DrawCellText(p, item, c, cell, selected, hot, back, word.get());
    DrawCellImage(p, item, c, cell, text, selected, hot, word.get());
  }
  if (focused) DrawFocusFrame(p, rect, selected, hot);
  if (item == _altItem && !_altText.isEmpty()) DrawSearchPrefix(p, item, rect);
}

// Returns the rect the text occupies, with its 2-pixel padding, or a null rect when the cell is
// empty. `DrawCellImage` treats a null rect as text ending at the cell's left edge.
QRect CWordListCtrl::DrawCellText(QPainter& p, int item, int column, QRect r, bool selected,
                                  bool hot, COLORREF back, const DictLib::IOutputWord* word) {
  const QString text = GetCellText(item, column);
  if (text.isEmpty()) return QRect();
  const CWordListColumn& col = _columns[size_t(column)];
  const DictLib::TextStyles style = word ? word->getTextStyle() : 0;
  r.setLeft(r.left() + ImageSpace(column, word ? word->getImageIndex(col.field) : -1));
  if (style & DictLib::TextStyle::indented) r.setLeft(r.left() + r.height() / 2);
  r.adjust(2, 0, -2, 0);
  const bool wordColumn = col.field == WordField::word || col.field == WordField::lemma;
  Qt::Alignment align;
  // Word and lemma columns follow the sort direction, so sorting from the end right-aligns them
  // and word endings line up.
  if (wordColumn)
    align = _sortOrder.fromEnd ? Qt::AlignRight : Qt::AlignLeft;
  else
    align = col.alignment == AlignRight    ? Qt::AlignRight
            : col.alignment == AlignCenter ? Qt::AlignHCenter
                                           : Qt::AlignLeft;
  // A cell is drawn as a link only in a word or lemma column, while the row is hot, links are on,
  // and the pointer is in that column.
  const bool hotLink = hot && wordLinks && column == _hotColumn && wordColumn;
  const QFont font = CellFont(column, style, hotLink);
  p.setFont(font);
  p.setPen(ToQColor(CellTextColor(column, selected, hotLink)));
  const QFontMetrics fm(font);
  // Text that is elided is not the same string as the cell text any more, so `DrawStressedLetters`
  // colours no stress in it.
  const QString shown = fm.elidedText(text, Qt::ElideRight, r.width());
  // With images shown, `r` shrinks to the text's own extent. Both the text drawing and the
  // returned rect then end at the last letter, which `DrawCellImage` needs for position 3.
  if (GetNormalList() && col.showsImages) {
    // The text's own extent, so that an image after the text follows its last letter.
    const QRect extent =
        fm.boundingRect(r, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
    r.setLeft(std::max(r.left(), extent.left()));
    r.setRight(std::min(r.right(), extent.right()));
  }
  p.drawText(r, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
  // Stressed letters are painted over the plain text after it has been drawn.
  if (accentMode == DictLib::AccentOutputMode::color)
    DrawStressedLetters(p, item, column, shown, text, r, align == Qt::AlignRight, back, selected,
                        IsFocused(item), hot, word);
  return r.adjusted(-2, 0, 2, 0);
}

// Position 3 puts the image 4 pixels after the text. Position 2 right-aligns it and drops it when
// it would come within 4 pixels of the text. Any other position uses the cell's left edge, where
// `ImageSpace` left room. Drawing is clipped to the cell, so nothing spills into the next column.
void CWordListCtrl::DrawCellImage(QPainter& p, int, int column, const QRect& cell,
                                  const QRect& text, bool selected, bool hot,
                                  const DictLib::IOutputWord* word) {
  const CWordListColumn& col = _columns[size_t(column)];
  if (!word || !GetNormalList() || !col.showsImages) return;
  const int image = word->getImageIndex(col.field);
  const CImageList* images = GetImageList(selected, hot);
  if (image < 0 || !images || image >= images->GetImageCount()) return;
  const QSize size = images->GetImageSize();
  const int textEnd = text.isNull() ? cell.left() : text.right() + 1;
  int x = cell.left();
  if (col.imagePosition == 3) {
    x = textEnd + 4;
  } else if (col.imagePosition == 2) {
    x = cell.right() + 1 - size.width();
    if (x < textEnd + 4) return;  // no room beside the text
  }
  const QPoint at(x, cell.top() + (cell.height() - size.height()) / 2);
  p.save();
  p.setClipRect(cell);
  images->Draw(p, image, at);
  p.restore();
}

// Collects the character positions to recolour. In the word column these are the word's accent,
// plus the form's accent counted past the word's length and two more characters, when the lemma is
// a `FormAndLemma` with a nonzero form index. In the word-list column they come from the parameter
// text.
void CWordListCtrl::DrawStressedLetters(QPainter& p, int, int column, const QString& shown,
                                        const QString& full, const QRect& r, bool right,
                                        COLORREF back, bool selected, bool focused, bool hot,
                                        const DictLib::IOutputWord* word) {
  if (!word || shown != full) return;  // a cut text shows no coloured stress at all
  std::vector<int> positions;
  const CWordListColumn& col = _columns[size_t(column)];
  if (col.field == WordField::word) {
    const CoreLib::WordT<CoreLib::StrEx> w = word->getWord();
    if (w.accent >= 0) positions.push_back(w.accent);
    const CoreLib::CPtr<CoreLib::CFastObject> lemma = word->getLemma();
    const auto* fl = dynamic_cast<const DictLib::FormAndLemma*>(lemma.get());
    if (fl && fl->formIndex != 0 && word->getForm() && word->getForm()->accent >= 0)
      positions.push_back(word->getForm()->accent + w.length() + 2);
  } else if (col.field == WordField::wordList) {
    const std::u16string params = word->getParametersText();
    int letters = 0;
    // A 0x301 character is not counted as a letter and marks the letter before it. So "ab", then
    // 0x301, then "c" yields position 1, which indexes the text without its marks.
    for (char16_t ch : params) {
      if (ch == 0x301) {
        if (letters > 0) positions.push_back(letters - 1);
      } else {
        ++letters;
      }
    }
  }
  if (positions.empty()) return;
  const QFontMetrics fm(p.font());
  const int textWidth = fm.horizontalAdvance(full);
  // Text wider than the rect plus 2 pixels is skipped, because the positions would no longer match
  // what was drawn.
  if (r.width() + 2 < textWidth) return;
  const COLORREF letterColor = ShiftColor(StressColor(false), back);
  // Right-aligned text ends at `r.right()`, so its start is found by stepping back the full text
  // width.
  const int left = right ? r.right() + 1 - textWidth : r.left();
  for (int pos : positions) {
    // Positions past the text, and positions holding a dot, are skipped.
    if (pos >= full.size() || full[pos] == '.') continue;
    // A letter's box runs between prefix advances. For example, position 2 spans from the width of
    // the first two characters to the width of the first three.
    const int x0 = left + fm.horizontalAdvance(full.left(pos));
    const int x1 = left + fm.horizontalAdvance(full.left(pos + 1));
    const QRect letter(x0, r.top(), x1 - x0, r.height());
    // A focused, selected row gets a two-part vertical gradient behind each letter instead of a
    // flat fill. The colours are shifted further for sort-column backgrounds (`_rowColors` 5 or 7)
    // and for a user background.
    if (focused && selected) {
      COLORREF h = hot ? 0x78D2FF : 0x82DCFF;
      COLORREF l = h - 0x141400, m = h + 0x3C1400;
      if (back == _rowColors[7] || back == _rowColors[5]) {
        m = ShiftColor(m, 0xF5F5F5);
        l = ShiftColor(l, 0xF5F5F5);
        h = ShiftColor(h, 0xF5F5F5);
      }
      if (_userBackground != 0xFFFFFFFF) {
        m = ShiftColor(_userBackground & 0xFFFFFF, m);
        l = ShiftColor(_userBackground & 0xFFFFFF, l);
        h = ShiftColor(_userBackground & 0xFFFFFF, h);
      }
      // The split lies a sixth of the height below the middle. For example, top 0 and bottom 17
      // give 17 / 6 + 17 / 2 = 2 + 8 = 10.
      const int split = (letter.bottom() - letter.top()) / 6 + (letter.top() + letter.bottom()) / 2;
      FillGradientV(p, QRect(QPoint(letter.left(), letter.top()), QPoint(letter.right(), split)), m,
                    l);
      FillGradientV(
          p, QRect(QPoint(letter.left(), split + 1), QPoint(letter.right(), letter.bottom())), l,
          h);
    } else {
      p.fillRect(letter, ToQColor(back));
    }
    p.setPen(ToQColor(letterColor));
    // Only the single letter is redrawn, in a stress colour derived from the cell background.
    p.drawText(letter, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, full.mid(pos, 1));
  }
}

// The rect is shrunk by one pixel so that the right and bottom lines fall inside the row. Selected
// rows get only top and bottom lines, and other rows get a full rectangle.
void CWordListCtrl::DrawFocusFrame(QPainter& p, const QRect& rect, bool selected, bool hot) {
  const QRect r = rect.adjusted(0, 0, -1, -1);
  if (selected) {
    p.setPen(ToQColor(hot ? 0x0064CD : 0x78AACD));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.bottomLeft(), r.bottomRight());
  } else {
    p.setPen(ToQColor(hot ? 0xF0B4A0 : 0x46A0FF));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
  }
}

// Inverts a box over the typed prefix in column 0 by XOR-filling with white. Its width is the
// prefix advance plus 4, capped at the column width, then minus 3, and it is inset 2 pixels top
// and bottom. Nothing is drawn while column 0 is hidden.
void CWordListCtrl::DrawSearchPrefix(QPainter& p, int item, const QRect& rect) {
  if (isColumnHidden(0)) return;
  QRect label(columnViewportPosition(0) + 2, rect.top(), columnWidth(0), rect.height());
  const QFontMetrics fm(CellFont(0, 0, false));
  int width = std::min(label.width(), fm.horizontalAdvance(_altText) + 4);
  // When sorting from the end, the text is right-aligned, so the box moves to start where the
  // whole cell text begins.
  if (_sortOrder.fromEnd) {
    const int whole = fm.horizontalAdvance(GetCellText(item, 0));
    label.setLeft(label.right() - whole - 4);
  }
  const QRect mark(label.left(), label.top() + 2, std::max(0, width - 3), label.height() - 4);
  p.save();
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p.fillRect(mark, Qt::white);
  p.restore();
}

// Each state's pixmap is drawn once and kept in a function-static cache. A rect drawn with a pen
// from 0,0 to 10,10 fills all 11 pixels. The click test in `mousePressEvent` uses the same 5-pixel
// offset, 11-pixel width and 6-pixel gap.
QPixmap CWordListCtrl::GroupSign(bool expanded) {
  // Our own 11 x 11 plus and minus: a rounded grey box with a soft gradient and a dark sign.
  static QPixmap signs[2];
  QPixmap& pm = signs[expanded ? 1 : 0];
  if (pm.isNull()) {
    QImage img(11, 11, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter q(&img);
    QLinearGradient g(0, 0, 0, 11);
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(214, 220, 230));
    q.setPen(QColor(145, 155, 170));
    q.setBrush(g);
    q.drawRect(0, 0, 10, 10);
    q.setPen(QColor(40, 60, 100));
    q.drawLine(2, 5, 8, 5);
    if (!expanded) q.drawLine(5, 2, 5, 8);
    q.end();
    pm = QPixmap::fromImage(img);
  }
  return pm;
}

void CWordListCtrl::DrawGroupRow(QPainter& p, int group, const QRect& rect, bool focused) {
  p.fillRect(rect, ToQColor(_background));
  const QModelIndex index = _model->IndexOfGroup(group);
  const QPixmap sign = GroupSign(isExpanded(index));
  const int y = rect.top() + (rect.height() - sign.height()) / 2;
  p.drawPixmap(rect.left() + 5, y, sign);
  const DictLib::Category& c = _model->Groups().getAt(group);
  // Group names are CP1251 bytes, and the item count follows after a colon.
  const QString text = FromCp1251(c.name) + QString(": %1").arg(c.itemCount);
  QFont font = _listFont;
  font.setBold(true);
  p.setFont(font);
  const QColor ink(30, 57, 135);
  p.setPen(ink);
  const QRect textRect = rect.adjusted(5 + sign.width() + 6, 0, -4, 0);
  p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
  // The rule starts 8 pixels after the text and is drawn only when it would end more than 4 pixels
  // short of the right edge.
  const int after = textRect.left() + QFontMetrics(font).horizontalAdvance(text) + 8;
  if (after < rect.right() - 4) {
    p.setPen(QColor(200, 210, 228));
    p.drawLine(after, rect.center().y() + 1, rect.right() - 4, rect.center().y() + 1);
  }
  // A focused group header gets a dotted frame, not the frame used for word rows.
  if (focused) {
    p.setPen(QPen(ToQColor(0x46A0FF), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect.adjusted(0, 0, -1, -1));
  }
}
