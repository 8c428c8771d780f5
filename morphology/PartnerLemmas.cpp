/*
 * Finds the aspect partners of a verb lemma. The lemma is looked up through a `Lemmas` search; its
 * imperfective grammeme picks which aspect table holds its own records and which holds its
 * partners. The lemma's run of records is found in its own table by binary search, each record's
 * partner index is resolved in the other table, and every complete lemma form found is kept. On
 * any failure both the search and the partner list are cleared again.
 */
#include "morphology/PartnerLemmas.h"

#include <algorithm>

#include "morphology/Lemmas.h"
#include "morphology/MorphDict.h"

namespace DictLib {

namespace {

constexpr int kImperfective = 24;  // нс in the Russian table

}  // namespace

AspectPartnerLemmas::AspectPartnerLemmas(MorphDict* dict)
    : _search(std::make_unique<Lemmas>(dict, LemmaFlag::yoVariants | LemmaFlag::partOfSpeech)) {}

AspectPartnerLemmas::~AspectPartnerLemmas() = default;

bool AspectPartnerLemmas::find(std::uint32_t lemmaId) {
  _search->clearResults();
  _partners.removeAll();
  // Each step runs only if the one before succeeds: the lemma must load as result 0, be a verb,
  // and yield at least one partner.
  if (_search->addLemmaById(lemmaId, 0) && _search->isVerbFamily(0) && _findPartners(0))
    return true;
  _search->clearResults();
  _partners.removeAll();
  return false;
}

bool AspectPartnerLemmas::_findPartners(int result) {
  MorphDict& dict = *_search->getDict();
  const FormAndLemma& lemma = _search->formAt(result);
  const bool imperfective = lemma.gramInfo.hasGrammeme(kImperfective);
  _aspect = imperfective ? 0 : 1;
  const AspectVerbArray& own =
      imperfective ? dict.getImperfectiveVerbs() : dict.getPerfectiveVerbs();
  const AspectVerbArray& other =
      imperfective ? dict.getPerfectiveVerbs() : dict.getImperfectiveVerbs();
  // The records of one lemma lie together: the run from the first with its id to the
  // first with the next id.
  int lo = 0, hi = own.getCount();
  // A lower bound on the lemma id, which holds only while the table is sorted by lemma. It finds
  // the first record of the run, or its end when the lemma has none.
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (own.at(mid).lemma < lemma.lemmaId)
      lo = mid + 1;
    else
      hi = mid;
  }
  for (int i = lo; i < own.getCount() && own.at(i).lemma == lemma.lemmaId; ++i) {
    const int partner = own.at(i).partner;
    // Partner indexes beyond the other table are skipped.
    if (partner >= other.getCount()) continue;
    CoreLib::CPtr<FormAndLemma> found = makeFormAndLemma(dict, other.at(partner).lemma, 0);
    // Each partner records the search result it belongs to; incomplete lemma forms are not kept.
    found->formIndex = result;
    if (!found->isIncomplete()) _partners.add(found);
  }
  return _partners.getCount() > 0;
}

}  // namespace DictLib
