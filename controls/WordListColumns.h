// The columns of the list-view word list: which field each shows, its header, alignment,
// image place, width range and text format.
#pragma once

#include <QFont>
#include <QString>
#include <cstdint>
#include <vector>

#include "dictlib/results/ResultValueTypes.h"

// A column's width range in characters. A positive minimum is fixed; a negative one asks
// for the content's width (|minimum| characters without content); 0 is not allowed for a
// visible column. A positive maximum caps the share of spare room; negative: no cap.
struct ColumnWidth {
  int minimum = 1;
  int maximum = 8;
  bool visible = true;
};

// Colours 0xFF000000 mean the default; level 9 inherits the list's.
struct TextFormat {
  static constexpr std::uint32_t kDefaultColor = 0xFF000000;
  std::uint32_t textColor = kDefaultColor;
  std::uint32_t backColor = kDefaultColor;
  std::uint16_t styleFlags = 0;
  std::uint8_t level = 9;
  TextFormat() = default;
  TextFormat(std::uint16_t flags, std::uint8_t lvl) : styleFlags(flags), level(lvl) {}
};

// Column alignment codes.
enum ColumnAlign : int { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

struct CWordListColumn {
  DictLib::WordField field = DictLib::WordField::none;
  unsigned headerId = unsigned(-1);
  int alignment = AlignCenter;
  bool showsImages = false;
  // 0 before the text, taking room; 1 before it, room only with an image; 2 at the
  // cell's right edge; 3 just after the text.
  std::uint8_t imagePosition = 0;
  ColumnWidth width{-1, -1, true};
  int currentWidth = 0;  // pixels; 0: hidden for lack of room
  TextFormat format;
  const QFont* font = nullptr;  // null: the list's font

  CWordListColumn() = default;
  CWordListColumn(DictLib::WordField f, unsigned header, int align, ColumnWidth w,
                  TextFormat fmt = TextFormat())
      : field(f), headerId(header), alignment(align), width(w), format(fmt) {}
  QString HeaderText() const;
  // The header's short name, for a column too narrow for the whole one; "" when none.
  QString ShortHeaderText() const;
};

class CWordListColumns : public std::vector<CWordListColumn> {
 public:
  std::uint32_t GetVisibleMask() const;
  void SetVisibleMask(std::uint32_t mask);
  int IndexOf(DictLib::WordField id) const;
  // std::invalid_argument when missing.
  CWordListColumn& GetColumn(DictLib::WordField id);

  // The column sets of the views.
  static CWordListColumns Default();
  static CWordListColumns DictionaryView();
  static CWordListColumns RhymeView();
  static CWordListColumns GrammaticalView();
};

// The text of a string-table entry; "" when the table has none.
QString UiString(unsigned id);
