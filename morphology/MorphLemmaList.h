// A plain text list of lemmas for the grammatical dictionary builder, written by hand
// (test fixtures, small dictionaries) in UTF-8:
//
//   # a comment
//   = 3                          a new lemma, optionally with its frequency class (0..8)
//   гора'    С жр,ед,им,но       a form: the word, "'" after its stressed vowel (none:
//                                the stress is not known), blanks or a tab, its grammar in
//                                the short names of the grammatical table
//
// Empty lines are skipped. A lemma's forms follow its "=" line; the first is its
// dictionary form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "morphology/MorphSourceBuilder.h"

namespace DictLib {

class DGramTab;

// Reads the list; false with a message naming the line on the first error.
bool parseMorphLemmaList(std::string_view utf8Text, const DGramTab& table,
                         std::vector<MorphSourceLemma>& lemmas, std::string& error);

}  // namespace DictLib
