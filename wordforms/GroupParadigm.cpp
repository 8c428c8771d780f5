/*
 * Lays out one lemma's forms as the blocks of a grammatical card table. The constructor calls
 * build, which takes the headword grammemes from the paradigm, then seeds groups and blocks from
 * the template (Russian only), and then assignForms places each form in the first group and block
 * that fit. Each block's finish runs only after every addForm call, because it trims the masks,
 * may transpose the block, drops unused columns and builds the cell index. build then prunes
 * uninformative groups and blocks and moves grammemes that nothing distinguishes onto the headword
 * line.
 */
#include "wordforms/GroupParadigm.h"

#include <stdexcept>

#include "corelib/Letters.h"
#include "dictlib/grammar/DGramTab.h"
#include "morphology/MorphDict.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;

namespace DictLib {

namespace {

// The table blocks of a Russian paradigm, one entry a line; an empty entry starts the
// next block, whose first entry opens it and whose further entries add columns.
const char* const kRussianTemplate[] = {
    "П ед,мр"_w,
    "П ед,жр"_w,
    "П ед,ср"_w,
    "П мн"_w,
    ""_w,
    "П сравн"_w,
    ""_w,
    "КР_П"_w,
    ""_w,
    "С фам,ед,мр"_w,
    "С фам,ед,жр"_w,
    "С фам,неизм,жр"_w,
    "С фам,мн"_w,
    ""_w,
    "С имя,ед"_w,
    "С имя,мн"_w,
    ""_w,
    "С отч,мр,ед"_w,
    "С отч,жр,ед"_w,
    "С отч,мр,мн"_w,
    "С отч,жр,мн"_w,
    ""_w,
    "С ед"_w,
    "С мн"_w,
    ""_w,
    "ИНФ"_w,
    ""_w,
    "Г нст,ед"_w,
    "Г нст,мн"_w,
    ""_w,
    "Г буд,ед"_w,
    "Г буд,мн"_w,
    ""_w,
    "Г прш"_w,
    ""_w,
    "Г пвл"_w,
    ""_w,
    "ПРИЧ нст,ед,мр,дст"_w,
    "ПРИЧ нст,ед,жр,дст"_w,
    "ПРИЧ нст,ед,ср,дст"_w,
    "ПРИЧ нст,мн,дст"_w,
    ""_w,
    "ПРИЧ прш,ед,мр,дст"_w,
    "ПРИЧ прш,ед,жр,дст"_w,
    "ПРИЧ прш,ед,ср,дст"_w,
    "ПРИЧ прш,мн,дст"_w,
    ""_w,
    "ПРИЧ нст,ед,мр,стр"_w,
    "ПРИЧ нст,ед,жр,стр"_w,
    "ПРИЧ нст,ед,ср,стр"_w,
    "ПРИЧ нст,мн,стр"_w,
    ""_w,
    "ПРИЧ прш,ед,мр,стр"_w,
    "ПРИЧ прш,ед,жр,стр"_w,
    "ПРИЧ прш,ед,ср,стр"_w,
    "ПРИЧ прш,мн,стр"_w,
    ""_w,
    "КР_ПРИЧ нст,стр"_w,
    ""_w,
    "КР_ПРИЧ прш,стр"_w,
    ""_w,
    "ЧИСЛ мр"_w,
    "ЧИСЛ жр"_w,
    "ЧИСЛ ср"_w,
    ""_w,
    "ЧИСЛ"_w,
    ""_w,
    "ЧИСЛ-П ед,мр"_w,
    "ЧИСЛ-П ед,жр"_w,
    "ЧИСЛ-П ед,ср"_w,
    "ЧИСЛ-П мн"_w,
    ""_w,
    "МС-П ед,мр"_w,
    "МС-П ед,жр"_w,
    "МС-П ед,ср"_w,
    "МС-П мн"_w,
    ""_w,
    "МС ед,мр"_w,
    "МС ед,жр"_w,
    "МС ед,ср"_w,
    ""_w,
    "МС ед"_w,
    "МС мн"_w,
};
// Pins the entry count, blank separators included, so a changed table does not compile until this
// count is changed with it.
static_assert(std::size(kRussianTemplate) == 83);

// The template parsed with the Russian names; every entry must parse, empty ones stay
// none. Parsed once: the names of a table never change.
const std::vector<DGramInfo>& russianTemplate() {
  // A function-local static is initialised once even with concurrent callers; if the lambda
  // throws, initialisation is attempted again on the next call.
  static const std::vector<DGramInfo> parsed = [] {
    const DGramTab& table = DGramTab::instance(0);
    std::vector<DGramInfo> entries;
    for (const char* text : kRussianTemplate) {
      DGramInfo info;
      // Blank entries skip parsing and are pushed as a default DGramInfo, whose isNone() is what
      // makes applyTemplate close the current block.
      if (*text && !table.parseGramInfo(text, info, true))
        throw std::logic_error("GroupParadigm: a template entry does not parse");
      entries.push_back(info);
    }
    return entries;
  }();
  return parsed;
}

// True when mask has no bit outside container: mask 0b0101 against container 0b0111 leaves 0b0101
// & 0b1000 = 0, so true; a zero mask lies within anything.
bool within(std::uint64_t mask, std::uint64_t container) { return (mask & ~container) == 0; }

// Without a table, a value falls back: the info stays unnormalised, grammeme gives -1,
// grammemeMask gives 0 and posIndex gives -1, so the part-of-speech and grammeme tests that use
// them all fail.
DGramInfo normalized(const DGramTab* table, DGramInfo info) {
  if (table) table->normalize(info);
  return info;
}

int grammeme(const DGramTab* table, const char* name) {
  return table ? table->findGrammeme(name) : -1;
}

std::uint64_t grammemeMask(const DGramTab* table, const char* name) {
  const int n = grammeme(table, name);
  return n >= 0 ? grammemeBit(n) : 0;
}

int posIndex(const DGramTab* table, const char* name) {
  return table ? table->findPartOfSpeech(name) : -1;
}

}  // namespace

// Columns are tried in order, so when several fit, the earlier one wins; a zero column fits every
// form.
int findCoveringMask(const std::vector<std::uint64_t>& columns, std::uint64_t mask) {
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (within(columns[i], mask)) return static_cast<int>(i);
  return -1;
}

bool isLongOrCompound(const Form& form) {
  const DGramTab* table = DGramTab::current();
  if (!table || !form.gramInfo.hasPartOfSpeech()) return false;
  const int pos = form.gramInfo.partOfSpeech;
  const bool nominal = pos == posIndex(table, "С"_w) || pos == posIndex(table, "П"_w) ||
                       pos == posIndex(table, "КР_П"_w) || pos == posIndex(table, "ФРАЗ"_w);
  if (!nominal) return false;
  for (int i = 0; i < form.length(); ++i)
    if (form[i] == '-' || form[i] == ' ') return true;
  // With no hyphen or blank, a nominal form counts as long when it has more than five vowels.
  return CoreLib::countVowels(form.c_str(), 0, form.length()) > 5;
}

// --- FormSuperGroup ---------------------------------------------------------------

FormSuperGroup::FormSuperGroup(const DGramTab* table, const DGramInfo& info)
    : partOfSpeech(info.partOfSpeech), commonColumnMask(info.grammemes), _table(table) {
  // commonColumnMask starts as the first column, so the ANDs in addColumn leave exactly the bits
  // every column shares.
  columns.push_back(info.grammemes);
  used.push_back(false);
}

void FormSuperGroup::addColumn(std::uint64_t mask) {
  columns.push_back(mask);
  used.push_back(false);
  commonColumnMask &= mask;
}

int FormSuperGroup::findRow(std::uint64_t mask) const {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (within(rows[i], mask)) return static_cast<int>(i);
  return -1;
}

bool FormSuperGroup::addForm(int k, const DGramInfo& info) {
  if (info.partOfSpeech != partOfSpeech) return false;
  const int column = findCoveringMask(columns, info.grammemes);
  if (column < 0) return false;
  // The row is what the column does not say: a form {sg, masc, nom} in a column {sg, masc} gets
  // the row mask {nom}.
  const std::uint64_t rowMask = info.grammemes & ~columns[column] & ~commonColumnMask;
  const int row = findRow(rowMask);
  if (row >= 0) {
    data.push_back({k, column, row});
  } else if (!placeSpecial(k, info.grammemes, rowMask, column)) {
    rows.push_back(rowMask);
    data.push_back({k, column, rowCount() - 1});
  }
  // formGrammemes keeps only the bits every placed form has; finish strips them from the rows.
  formGrammemes &= info.grammemes;
  // The column is marked used so that finish keeps it.
  used[column] = true;
  return true;
}

bool FormSuperGroup::placeSpecial(int k, std::uint64_t formMask, std::uint64_t rowMask,
                                  int column) {
  const int pos = partOfSpeech;
  if (pos == posIndex(_table, "С"_w)) {
    // An invariable noun stands in every case of its column.
    if (!(formMask & grammemeMask(_table, "неизм"_w)) || rows.empty()) return false;
    for (int r = 0; r < rowCount(); ++r) data.push_back({k, column, r});
    return true;
  }
  if (pos != posIndex(_table, "П"_w) && pos != posIndex(_table, "ПРИЧ"_w)) return false;
  // An accusative without animacy (feminine, neuter) serves both accusative rows.
  const std::uint64_t accusative = grammemeMask(_table, "вн"_w);
  const std::uint64_t animate = grammemeMask(_table, "од"_w);
  const std::uint64_t inanimate = grammemeMask(_table, "но"_w);
  // The form's row must carry the accusative and neither animacy bit; if any of these grammemes is
  // missing from the table, its mask is 0 and this test fails.
  if (!accusative || !(rowMask & accusative) || (rowMask & (animate | inanimate))) return false;
  // The two accusative rows are looked up with each animacy bit added to the form's row.
  const int animateRow = findRow(rowMask | animate);
  const int inanimateRow = findRow(rowMask | inanimate);
  if (animateRow >= 0) data.push_back({k, column, animateRow});
  if (inanimateRow >= 0 && inanimateRow != animateRow) data.push_back({k, column, inanimateRow});
  return animateRow >= 0;
}

void FormSuperGroup::finish() {
  columnUnion = 0;
  for (std::uint64_t& c : columns) {
    // Columns lose the bits every column shares, and rows lose the bits every form shares; the
    // unions are rebuilt from what is left.
    c &= ~commonColumnMask;
    columnUnion |= c;
  }
  rowUnion = 0;
  for (std::uint64_t& r : rows) {
    r &= ~formGrammemes;
    rowUnion |= r;
  }
  // Rows become columns and each record swaps its indexes; used is rebuilt because it was indexed
  // by the old columns.
  if (columns.size() == 1 && rows.size() <= 4) {
    // A narrow block reads better as one row.
    std::swap(rows, columns);
    for (Data& d : data) std::swap(d.row, d.column);
    std::swap(rowUnion, columnUnion);
    used.assign(columns.size(), false);
    for (const Data& d : data) used[d.column] = true;
  }
  // Columns that received no form go; the forms to their right move left.
  for (int c = columnCount() - 1; c >= 0; --c) {
    if (used[c]) continue;
    columns.erase(columns.begin() + c);
    used.erase(used.begin() + c);
    for (Data& d : data)
      if (d.column > c) --d.column;
  }
  columnUnion = 0;
  for (std::uint64_t c : columns) columnUnion |= c;
  // Column-major index holding each cell's first record: with 3 rows, cell (1, 2) sits at 1 + 2·3
  // = 7. Records are scanned in order, so the lowest index wins.
  cells.assign(static_cast<std::size_t>(rowCount()) * columnCount(), -1);
  for (std::size_t i = 0; i < data.size(); ++i) {
    const Data& d = data[i];
    if (d.row < 0 || d.row >= rowCount() || d.column < 0 || d.column >= columnCount())
      throw std::invalid_argument("FormSuperGroup::finish: a form outside the block");
    int& cell = cells[d.row + d.column * rowCount()];
    if (cell < 0) cell = static_cast<int>(i);
  }
}

int FormSuperGroup::cellData(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
    throw std::invalid_argument("FormSuperGroup::cellData: no such cell");
  return cells[row + column * rowCount()];
}

std::vector<int> FormSuperGroup::cellForms(int row, int column) const {
  std::vector<int> forms;
  const int first = cellData(row, column);
  if (first < 0) return forms;
  // Records before first cannot belong to this cell, because first is the cell's lowest index.
  for (std::size_t i = static_cast<std::size_t>(first); i < data.size(); ++i)
    if (data[i].row == row && data[i].column == column) forms.push_back(data[i].form);
  return forms;
}

// --- GroupParadigm ----------------------------------------------------------------

std::vector<int> GroupParadigm::shownForms(const FormSuperGroup& block, int row, int column) const {
  std::vector<int> shown;
  for (int k : block.cellForms(row, column)) {
    bool repeated = false;
    // A form equal to one already kept is dropped; kept forms stay in cell order.
    for (int s : shown) repeated = repeated || form(s).equals(form(k));
    if (!repeated) shown.push_back(k);
  }
  return shown;
}

GroupParadigm::GroupParadigm(MorphDict& d, const CoreLib::CPtr<FormAndLemma>& form,
                             std::uint32_t partOfSpeechFilter, std::uint64_t grammemeFilter)
    : LemmaParadigm(d, *form, partOfSpeechFilter, grammemeFilter), _table(d.getGramTab()) {
  // Without a lemma index, the lemma id stays kNoLemmaId and the frequency class stays at its
  // default.
  const int index = d.findLemmaIndex(record);
  if (index >= 0) _lemmaId = static_cast<std::uint32_t>(index);
  if (d.hasFrequencies() && index >= 0) _frequencyClass = d.lemmaFrequency(index);
  build();
}

void GroupParadigm::build() {
  // Other languages get no template, so their groups and blocks come only from the forms
  // themselves.
  static const std::vector<DGramInfo> kNoTemplate;
  const bool russian = dict.getLanguage() == CoreLib::LangRussian;
  // With no forms nothing is built; with a single form only the headword line is built.
  if (getSize() == 0) return;
  _header = normalized(_table, DGramInfo(form(0).gramInfo.partOfSpeech, commonGrammemes));
  if (getSize() < 2) return;
  // The template goes first so that its groups and blocks are tried in template order before any
  // block opened for an unfitted form.
  applyTemplate(russian ? russianTemplate() : kNoTemplate);
  assignForms();

  // Groups without forms, or holding the lemma form alone, tell nothing.
  const std::uint64_t surname = grammemeMask(_table, "фам"_w);
  // keys ends as the bits that every remaining group key names, the surname bit excepted; the
  // groups show these bits, so the header drops them.
  std::uint64_t keys = ~std::uint64_t{0};
  // Walks backwards so that erasing a group leaves the indexes still to visit unchanged.
  for (int g = static_cast<int>(_groups.size()) - 1; g >= 0; --g) {
    FormGroup& group = *_groups[g];
    if (group.forms.empty() || (group.forms.size() == 1 && group.forms[0] == 0)) {
      _groups.erase(_groups.begin() + g);
      continue;
    }
    group.key.grammemes &= ~surname;
    keys &= group.key.grammemes;
  }
  if (getSize() > 1 && !_groups.empty()) _header.grammemes &= ~keys;
  for (auto& group : _groups) {
    // A group of several forms adds what its forms all share to its key, normalised, minus what
    // the header already says.
    if (group->forms.size() > 1) group->key.grammemes |= group->formGrammemes;
    group->key = normalized(_table, group->key);
    group->key.grammemes &= ~_header.grammemes;
  }

  // A first block holding nothing but form 0 in its one cell is dropped.
  if (!_blocks.empty() && _blocks[0]->data.size() == 1 && _blocks[0]->cellData(0, 0) == 0)
    _blocks.erase(_blocks.begin());
  _columnCount = 0;
  for (auto& block : _blocks) {
    const DGramInfo info =
        normalized(_table, DGramInfo(block->partOfSpeech, block->commonColumnMask));
    block->partOfSpeech = info.partOfSpeech;
    block->commonColumnMask = info.grammemes & ~_header.grammemes;
    // _columnCount ends as the widest block's column count.
    if (block->columnCount() > _columnCount) _columnCount = block->columnCount();
  }
  // With a single block there is nothing to tell apart, so its shared column bits, and its column
  // bits when it has one column, move to the header.
  if (_blocks.size() == 1) {
    FormSuperGroup& only = *_blocks[0];
    _header.grammemes |= only.commonColumnMask;
    only.commonColumnMask = 0;
    if (only.columnCount() == 1) {
      _header.grammemes |= only.columnUnion;
      only.columnUnion = 0;
    }
  }
}

// Each non-blank entry becomes a group; the first entry after a blank opens a block and later
// entries add columns to it; a blank at the start only resets.
void GroupParadigm::applyTemplate(const std::vector<DGramInfo>& entries) {
  bool inBlock = false;
  for (const DGramInfo& entry : entries) {
    if (entry.isNone()) {
      inBlock = false;
      continue;
    }
    auto group = std::make_unique<FormGroup>();
    group->key = entry;
    _groups.push_back(std::move(group));
    if (!inBlock) {
      _blocks.push_back(std::make_unique<FormSuperGroup>(_table, entry));
      inBlock = true;
    } else {
      FormSuperGroup& block = *_blocks.back();
      if (block.partOfSpeech != entry.partOfSpeech)
        throw std::invalid_argument("GroupParadigm: a block of two parts of speech");
      block.addColumn(entry.grammemes);
    }
  }
}

void GroupParadigm::assignForms() {
  int lastGroup = -1, lastBlock = -1;
  // A group fits when the part of speech matches and its key bits all lie within the form's
  // grammemes.
  auto groupFits = [](const FormGroup& g, const DGramInfo& info) {
    return g.key.partOfSpeech == info.partOfSpeech && within(g.key.grammemes, info.grammemes);
  };
  for (int k = 0; k < getSize(); ++k) {
    const DGramInfo info = normalized(_table, form(k).gramInfo);

    // The group that took the previous form is tried first, then the groups in order; the loop
    // stops at the first fit.
    int g = lastGroup >= 0 && groupFits(*_groups[lastGroup], info) ? lastGroup : -1;
    for (int i = 0; g < 0 && i < static_cast<int>(_groups.size()); ++i)
      if (groupFits(*_groups[i], info)) g = i;
    if (g < 0) {
      auto group = std::make_unique<FormGroup>();
      // A new group keyed only by the part of speech has no grammeme bits, so it fits every later
      // form of that part of speech.
      group->key = DGramInfo(info.partOfSpeech, 0);
      _groups.push_back(std::move(group));
      g = static_cast<int>(_groups.size()) - 1;
    }
    _groups[g]->forms.push_back(static_cast<std::uint8_t>(k));
    _groups[g]->formGrammemes &= info.grammemes;
    lastGroup = g;

    // addForm places the form as it tests it, so a true call is final; the scan skips lastBlock
    // because that block has already refused the form.
    int b = lastBlock >= 0 && _blocks[lastBlock]->addForm(k, info) ? lastBlock : -1;
    for (int i = 0; b < 0 && i < static_cast<int>(_blocks.size()); ++i)
      if (i != lastBlock && _blocks[i]->addForm(k, info)) b = i;
    if (b < 0) {
      // A block opened from the form's own info takes it in its first column, with row mask 0 in a
      // new row.
      _blocks.push_back(std::make_unique<FormSuperGroup>(_table, info));
      b = static_cast<int>(_blocks.size()) - 1;
      _blocks[b]->addForm(k, info);
    }
    lastBlock = b;
  }
  // Blocks that no form reached have no rows and go; the rest are finished, walking backwards for
  // the erase.
  for (int b = static_cast<int>(_blocks.size()) - 1; b >= 0; --b) {
    if (_blocks[b]->rows.empty())
      _blocks.erase(_blocks.begin() + b);
    else
      _blocks[b]->finish();
  }
}

void GroupParadigm::setMarkedForm(const Form& f, bool flag) {
  // The copy keeps text, accent and part of speech but no grammemes; isMarkedForm compares only
  // those.
  _marked = std::make_unique<Form>(f);
  _marked->gramInfo.grammemes = 0;
  _markedFlag = flag;
}

bool GroupParadigm::setMarkedForm(int formIndex, bool flag) {
  if (formIndex < 0 || formIndex >= getSize()) return false;
  setMarkedForm(form(formIndex), flag);
  return true;
}

bool GroupParadigm::isMarkedForm(const Form& f) const {
  if (!_marked) return false;
  if (CoreLib::compareText(_marked->c_str(), _marked->length(), f.c_str(), f.length()) != 0)
    return false;
  // Accents are compared only when both are known; the part of speech only when the marked copy
  // has one.
  if (_marked->accent >= 0 && f.accent >= 0 && _marked->accent != f.accent) return false;
  if (_marked->gramInfo.hasPartOfSpeech() &&
      _marked->gramInfo.partOfSpeech != f.gramInfo.partOfSpeech)
    return false;
  return true;
}

bool GroupParadigm::setTranscriber(PhoneticsLib::PhoneString* phones) {
  // The setters return false when the value is already set and true when they change it.
  if (_phones == phones) return false;
  _phones = phones;
  return true;
}

bool GroupParadigm::setLinkMaker(IHyperlink* links) {
  if (_links == links) return false;
  _links = links;
  return true;
}

bool GroupParadigm::setShowGrammarTips(bool show) {
  if (_showTips == show) return false;
  _showTips = show;
  return true;
}

}  // namespace DictLib
