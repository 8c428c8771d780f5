// A form found in the grammatical dictionary together with its lemma, and the compact
// name of a form (lemma id and form index) that histories and query parameters store.
#pragma once

#include <cstdint>

#include "corelib/FastObject.h"
#include "dictlib/grammar/Form.h"
#include "dictlib/grammar/LemmaRecord.h"

namespace DictLib {

inline constexpr std::uint32_t kNoLemmaId = 0xFFFFFF;

class FormAndLemma : public Form, public CoreLib::CFastObject {
 public:
  FormAndLemma() = default;
  FormAndLemma(const Form& form, const LemmaRecord& record, std::uint32_t id, int index)
      : Form(form), lemma(record), lemmaId(id), formIndex(index) {}
  ~FormAndLemma() override = default;

  // False only when the lemma record, the lemma id, the letters and the part of speech
  // are all there.
  bool isIncomplete() const {
    return lemma.isEmpty() || lemmaId >= kNoLemmaId || isEmpty() || !gramInfo.hasPartOfSpeech();
  }

  LemmaRecord lemma;
  std::uint32_t lemmaId = kNoLemmaId;
  int formIndex = 0;
};

struct FormId {
  std::uint32_t lemmaId = kNoLemmaId;  // 24 significant bits
  std::uint8_t formIndex = 0;

  FormId() = default;
  FormId(std::uint32_t id, int index)
      : lemmaId(id & kNoLemmaId), formIndex(static_cast<std::uint8_t>(index)) {}

  // id | index << 24.
  std::uint32_t pack() const { return (lemmaId & kNoLemmaId) | std::uint32_t{formIndex} << 24; }
  static FormId unpack(std::uint32_t packed) {
    return FormId(packed & kNoLemmaId, int(packed >> 24));
  }
  bool isNone() const { return lemmaId >= kNoLemmaId; }

  // No lemma sorts before every lemma; then the ids, then the form indexes.
  int compare(const FormId& other) const {
    const bool none = isNone(), otherNone = other.isNone();
    if (none != otherNone) return none ? -1 : 1;
    if (lemmaId != other.lemmaId) return lemmaId < other.lemmaId ? -1 : 1;
    return int(formIndex) - int(other.formIndex);
  }
  bool operator==(const FormId& other) const { return compare(other) == 0; }
};

}  // namespace DictLib
