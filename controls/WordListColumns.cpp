/*
 * Provides the text of string-table entries and the column sets of the list-view word list. A
 * column set records each column's visibility as one bit per field, finds columns by field, and
 * comes from one of four factory functions. Each call to a factory builds a new set, and each
 * factory puts the word column first.
 */
#include "controls/WordListColumns.h"

#include <stdexcept>

#include "platform/StringTable.h"

using DictLib::WordField;

// An id the table lacks gives an empty QString, so a caller can treat it as a missing header.
QString UiString(unsigned id) {
  const std::u16string* s = Platform::findString(id);
  return s ? QString::fromUtf16(s->data(), qsizetype(s->size())) : QString();
}

// unsigned(-1) is the default headerId of CWordListColumn and means the column has no header text.
QString CWordListColumn::HeaderText() const {
  return headerId == unsigned(-1) ? QString() : UiString(headerId);
}

QString CWordListColumn::ShortHeaderText() const {
  // The short names of the headers of the narrow columns (badness, part of speech,
  // frequency, grammatical information, syllables).
  constexpr unsigned kFirstHeader = 57703, kLastHeader = 57707, kFirstShort = 57710;
  // Header ids outside the narrow range have no short name. Inside it, the short name keeps the
  // same offset from kFirstShort: headerId 57705 gives 57710 + 2 = 57712.
  if (headerId < kFirstHeader || headerId > kLastHeader) return QString();
  return UiString(kFirstShort + (headerId - kFirstHeader));
}

std::uint32_t CWordListColumns::GetVisibleMask() const {
  std::uint32_t mask = 0;
  for (const CWordListColumn& c : *this)
    if (c.width.visible) mask |= 1u << (c.field & 31);
  return mask;
}

void CWordListColumns::SetVisibleMask(std::uint32_t mask) {
  // Every column takes its state from its bit, so a clear bit hides even a column that was
  // visible.
  for (CWordListColumn& c : *this) c.width.visible = (mask >> (c.field & 31)) & 1;
}

// Returns the first column showing the field, or -1 when there is none.
int CWordListColumns::IndexOf(WordField id) const {
  for (size_t i = 0; i < size(); ++i)
    if ((*this)[i].field == id) return int(i);
  return -1;
}

CWordListColumn& CWordListColumns::GetColumn(WordField id) {
  const int i = IndexOf(id);
  if (i < 0) throw std::invalid_argument("CWordListColumns: no column of that field");
  return (*this)[size_t(i)];
}

CWordListColumns CWordListColumns::Default() {
  CWordListColumns c;
  // A fixed minimum of 10 characters, and spare room up to 20.
  c.emplace_back(WordField::word, 1504, AlignLeft, ColumnWidth{10, 20, true});
  return c;
}

CWordListColumns CWordListColumns::DictionaryView() {
  CWordListColumns c;
  // A fixed minimum of 1 character with no cap, so this single column takes all the spare room.
  c.emplace_back(WordField::word, 4, AlignLeft, ColumnWidth{1, -1, true});
  return c;
}

CWordListColumns CWordListColumns::RhymeView() {
  CWordListColumns c;
  c.emplace_back(WordField::word, 4, AlignLeft, ColumnWidth{10, 30, true});
  c.emplace_back(WordField::badness, 57703, AlignCenter, ColumnWidth{1, 8, true});
  c.emplace_back(WordField::partOfSpeech, 57704, AlignCenter, ColumnWidth{1, 8, true},
                 TextFormat(2, 9));
  c.emplace_back(WordField::frequency, 57705, AlignCenter, ColumnWidth{1, 8, true});
  c.emplace_back(WordField::syllables, 57707, AlignCenter, ColumnWidth{1, 8, true});
  return c;
}

CWordListColumns CWordListColumns::GrammaticalView() {
  CWordListColumns c;
  // A negative minimum sizes the column to its content, and to 10 characters when there is no
  // content; grammatical information below does the same with 3.
  c.emplace_back(WordField::word, 4, AlignLeft, ColumnWidth{-10, -1, true});
  c.emplace_back(WordField::frequency, 57705, AlignCenter, ColumnWidth{1, 8, true});
  c.emplace_back(WordField::syllables, 57707, AlignCenter, ColumnWidth{1, 8, true});
  c.emplace_back(WordField::gramInfo, 57706, AlignLeft, ColumnWidth{-3, -1, true},
                 TextFormat(2, 2));
  return c;
}
