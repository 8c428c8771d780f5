// The aspect partners of a verb lemma: the perfective verbs paired with an imperfective
// one, or the imperfective verbs paired with a perfective one, from the grammatical
// dictionary's two aspect-pair tables.
#pragma once

#include <memory>

#include "corelib/Array.h"
#include "corelib/FastObject.h"
#include "dictlib/grammar/FormAndLemma.h"

namespace DictLib {

class Lemmas;
class MorphDict;

class AspectPartnerLemmas {
 public:
  explicit AspectPartnerLemmas(MorphDict* dict);
  ~AspectPartnerLemmas();

  // The partners of the lemma; false, with none, for a lemma that is no verb, has no
  // pair or lies beyond the dictionary.
  bool find(std::uint32_t lemmaId);

  int count() const { return _partners.getCount(); }
  // Partner i as its lemma form.
  const FormAndLemma& at(int i) const { return *_partners[i]; }
  // 0: the partners are perfective (the lemma is imperfective); 1: they are imperfective.
  std::uint8_t partnerAspect() const { return _aspect; }

 private:
  bool _findPartners(int result);

  CoreLib::Array<CoreLib::CPtr<FormAndLemma>> _partners;
  std::unique_ptr<Lemmas> _search;
  std::uint8_t _aspect = 0;
};

}  // namespace DictLib
