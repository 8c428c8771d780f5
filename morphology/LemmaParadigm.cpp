/*
 * Collects the forms of one lemma record from the MorphDict, applying grammatical info,
 * proper-name case and accents to each. Only forms that pass the part-of-speech and grammeme
 * filters are kept. After loading, the filters hold what the kept forms actually have: the union
 * of their part-of-speech bits and of their grammemes. commonGrammemes holds the intersection of
 * those grammemes.
 */
#include "morphology/LemmaParadigm.h"

#include <memory>

#include "corelib/Letters.h"
#include "morphology/MorphDict.h"
#include "platform/Cp1251Literal.h"

using namespace CoreLib::literals;

namespace DictLib {

LemmaParadigm::LemmaParadigm(MorphDict& d, const LemmaRecord& r, std::uint32_t partsOfSpeech,
                             std::uint64_t grammemes)
    : record(r), partOfSpeechFilter(partsOfSpeech), grammemeFilter(grammemes), dict(d) {
  _load();
}

LemmaParadigm::LemmaParadigm(MorphDict& d, const FormAndLemma& form, std::uint32_t partsOfSpeech,
                             std::uint64_t grammemes)
    : record(form.lemma.isEmpty() && form.lemmaId < kNoLemmaId
                 ? d.lemmaRecord(static_cast<int>(form.lemmaId))
                 : form.lemma),
      partOfSpeechFilter(partsOfSpeech),
      grammemeFilter(grammemes),
      dict(d) {
  _load();
}

LemmaParadigm::LemmaParadigm(MorphDict& d, const LemmaIterator& line, std::uint32_t partsOfSpeech,
                             std::uint64_t grammemes)
    : LemmaParadigm(d, line.record(), partsOfSpeech, grammemes) {}

void LemmaParadigm::_load() {
  const int count = dict.formCount(record);
  const DGramTab* table = dict.getGramTab();
  const int adjective = table ? table->findPartOfSpeech("П"_w) : -1;
  const int comparative = table ? table->findGrammeme("сравн"_w) : -1;
  std::uint32_t parts = 0;
  std::uint64_t all = 0;
  std::uint64_t common = ~std::uint64_t{0};
  for (int i = 0; i < count; ++i) {
    auto form = std::make_unique<Form>();
    DGramInfo info;
    // Forms whose text or gram info cannot be built are skipped, and the unique_ptr frees them.
    if (!dict.buildFormText(record, i, *form) || !dict.formGramInfo(record, i, info)) continue;
    const std::uint32_t partBit = std::uint32_t{1} << (info.partOfSpeech & 31);
    if (partOfSpeechFilter != 0 && !(partOfSpeechFilter & partBit)) continue;
    // A form passes only when all its grammemes lie within the filter; a filter of 0 lets every
    // form through.
    if (grammemeFilter != 0 && (info.grammemes & ~grammemeFilter) != 0) continue;
    parts |= partBit;
    all |= info.grammemes;
    common &= info.grammemes;
    form->gramInfo = info;
    form->applyProperNameCase();
    dict.applyAccentModel(record, i, *form);
    // The second of two equal comparatives is the one with "по".
    if (adjective >= 0 && comparative >= 0 && info.partOfSpeech == adjective &&
        info.hasGrammeme(comparative) && getSize() > 0) {
      // Only the last kept form is compared, so the two equal comparatives must come one after the
      // other.
      const Form& previous = *getAt(getSize() - 1);
      if (CoreLib::compareTextNoCase(form->c_str(), form->length(), previous.c_str(),
                                     previous.length()) == 0 &&
          form->accent == previous.accent && form->accent2 == previous.accent2 &&
          form->accent3 == previous.accent3 && form->gramInfo == previous.gramInfo) {
        // A duplicate longer than 27 letters is dropped rather than prefixed.
        if (form->length() > 27) continue;
        form->insertText(0, "по"_w);
      }
    }
    // The list takes ownership of the form.
    add(form.release());
  }
  partOfSpeechFilter = parts;
  grammemeFilter = all;
  // With no forms kept, the intersection would still have every bit set, so it becomes 0.
  commonGrammemes = getSize() > 0 ? common : 0;
}

}  // namespace DictLib
