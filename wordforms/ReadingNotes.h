// Readings of a word that a list of found words would print alike: the same form with the
// same grammar, of a lemma with the same dictionary form and grammar. They differ in some
// form of their paradigms ("ве́тер" with the plural "ветра́" and "ве́тер" with "ве́тры", two
// readings of "дорого́й" whose short neuter is "до́рого" or "дорого́"): the row of each
// names the first form in which it differs from the others printed alike.
#pragma once

#include <vector>

#include "dictlib/grammar/FormAndLemma.h"

namespace DictLib {

class MorphDict;

// Per row, the form that tells its reading apart, or an empty form for a row printed
// unlike every other. A row without a lemma record is never told apart.
std::vector<Form> distinguishingForms(MorphDict& dict,
                                      const std::vector<const FormAndLemma*>& rows);

}  // namespace DictLib
