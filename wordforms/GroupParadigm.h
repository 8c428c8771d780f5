// The paradigm of one lemma laid out for the grammatical card: its forms sorted into
// table blocks (adjective forms by gender and number, verb forms by tense and number,
// participles by tense and voice, ...), each block with rows by the remaining grammemes
// (usually case) and columns by the grammemes its template entries name. The grammemes
// that the whole paradigm shares go to the headword line and out of the blocks, rows and
// columns. toHtml writes the headword line, the aspect partners of a verb and the table.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "corelib/FastObject.h"
#include "corelib/HtmlPage.h"
#include "corelib/StrEx.h"
#include "dictlib/grammar/DGramInfo.h"
#include "dictlib/grammar/FormAndLemma.h"
#include "morphology/LemmaParadigm.h"

namespace PhoneticsLib {
class PhoneString;
}

namespace DictLib {

class DGramTab;
class IHyperlink;

// The first column mask that lies within `mask`; -1 when none.
int findCoveringMask(const std::vector<std::uint64_t>& columns, std::uint64_t mask);

// Whether a form is left out of transcriptions: a noun, adjective, short adjective or
// phrase of more than five syllables, or one with a hyphen or a blank.
bool isLongOrCompound(const Form& form);

// One table block: the forms of one part of speech, placed in cells by row and column.
class FormSuperGroup {
 public:
  struct Data {
    std::int32_t form;
    std::int32_t column;
    std::int32_t row;
  };

  // A block of the info's part of speech whose first column is the info's grammemes.
  FormSuperGroup(const DGramTab* table, const DGramInfo& info);

  void addColumn(std::uint64_t mask);
  // Places form k when the part of speech agrees and a column covers its grammemes.
  bool addForm(int k, const DGramInfo& info);
  // Columns and rows lose what all share, a narrow block is transposed, empty columns go
  // and the cell index is built.
  void finish();

  int rowCount() const { return static_cast<int>(rows.size()); }
  int columnCount() const { return static_cast<int>(columns.size()); }
  // The index of the first Data record of the cell; -1 for an empty cell.
  int cellData(int row, int column) const;
  // The form indexes of the cell, in the order they were placed.
  std::vector<int> cellForms(int row, int column) const;

  std::uint8_t partOfSpeech;
  std::uint64_t commonColumnMask;
  std::uint64_t formGrammemes = ~std::uint64_t{0};
  std::uint64_t columnUnion = 0;
  std::uint64_t rowUnion = 0;
  std::vector<std::uint64_t> rows;
  std::vector<std::uint64_t> columns;
  std::vector<Data> data;
  std::vector<bool> used;
  std::vector<int> cells;

 private:
  bool placeSpecial(int k, std::uint64_t formMask, std::uint64_t rowMask, int column);
  int findRow(std::uint64_t mask) const;

  const DGramTab* _table;
};

class GroupParadigm : public LemmaParadigm {
 public:
  struct FormGroup {
    DGramInfo key;
    std::uint64_t formGrammemes = ~std::uint64_t{0};
    std::vector<std::uint8_t> forms;
  };

  // The paradigm of the form's lemma, grouped. The lemma's frequency class is taken when
  // the dictionary has frequencies (9 otherwise).
  GroupParadigm(MorphDict& dict, const CoreLib::CPtr<FormAndLemma>& form,
                std::uint32_t partOfSpeechFilter = 0, std::uint64_t grammemeFilter = 0);

  // A copy of the form without its grammemes (part of speech kept) is marked in the
  // table; while `flag` is set, a lemma form that is the marked form is left off the
  // headword line.
  void setMarkedForm(const Form& form, bool flag);
  bool setMarkedForm(int formIndex, bool flag);
  bool isMarkedForm(const Form& form) const;

  // The phone string whose transcriber transcribes forms (null: no transcription).
  bool setTranscriber(PhoneticsLib::PhoneString* phones);
  bool setLinkMaker(IHyperlink* links);
  bool setShowGrammarTips(bool show);

  // The paradigm as one block of HTML written with the page settings given (the
  // process's defaults without); empty without a lemma record or forms.
  CoreLib::StrEx toHtml();
  CoreLib::StrEx toHtml(CoreLib::HtmlPageSettings& settings);

  // The forms a cell shows: those of the block's cell, a form spelt and stressed like
  // one before it left out (an invariable word repeats itself once per case).
  std::vector<int> shownForms(const FormSuperGroup& block, int row, int column) const;

  const std::vector<std::unique_ptr<FormGroup>>& formGroups() const { return _groups; }
  const std::vector<std::unique_ptr<FormSuperGroup>>& superGroups() const { return _blocks; }
  const DGramInfo& headerInfo() const { return _header; }
  int columnCount() const { return _columnCount; }
  int frequencyClass() const { return _frequencyClass; }
  std::uint32_t lemmaId() const { return _lemmaId; }
  const DGramTab* gramTab() const { return _table; }

 private:
  void build();
  void applyTemplate(const std::vector<DGramInfo>& entries);
  void assignForms();

  // HTML.
  void writeHeadword(CoreLib::HtmlPage& page, bool tips);
  void writeAspectPartners(CoreLib::HtmlPage& page, bool tips);
  void writeTable(CoreLib::HtmlPage& page, bool transcriptions);
  // One column of a block as a table with the block's row labels; column -1 writes a
  // block of one column under a wider paradigm, each row's forms in one cell.
  void writeColumn(CoreLib::HtmlPage& page, const FormSuperGroup& block, int column,
                   bool transcriptions);
  void writeWideRow(CoreLib::HtmlPage& page, const FormSuperGroup& block, int row);
  // Whether the column's longest form and its transcription side by side would be wider
  // than a narrow card.
  bool longColumn(const FormSuperGroup& block, int column) const;
  // The cell's forms, each transcription in a column of its own or under its form.
  void writeCell(CoreLib::HtmlPage& page, const FormSuperGroup& block, int row, int column,
                 bool transcriptions, bool under);
  void writeGramInfo(CoreLib::HtmlPage& page, const DGramInfo& info, bool tips) const;
  void writeGrammemes(CoreLib::HtmlPage& page, std::uint64_t mask, bool inParentheses,
                      bool tips) const;
  void writeFrequency(CoreLib::HtmlPage& page) const;
  void writeForm(CoreLib::HtmlPage& page, int k, const char* classes) const;
  // The transcription of form k as HTML; empty when it cannot be made.
  CoreLib::StrEx transcription(int k) const;
  int rowSpan(const FormSuperGroup& block, int row, int column) const;

  const DGramTab* _table;
  PhoneticsLib::PhoneString* _phones = nullptr;
  IHyperlink* _links = nullptr;
  bool _showTips = false;
  std::vector<std::unique_ptr<FormGroup>> _groups;
  std::vector<std::unique_ptr<FormSuperGroup>> _blocks;
  DGramInfo _header;
  std::unique_ptr<Form> _marked;
  bool _markedFlag = true;
  int _columnCount = 0;
  int _frequencyClass = 9;
  std::uint32_t _lemmaId = kNoLemmaId;
};

}  // namespace DictLib
