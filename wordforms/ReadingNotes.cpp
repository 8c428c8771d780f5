/*
 * Gives each row of found words the first form of its paradigm that tells it apart from the rows
 * printed alike with it. It builds each row's dictionary form and finds its twins. It then walks
 * the row's forms by index until some twin lacks that index, fails to build it, or builds a
 * different form. The work grows with the square of the row count times the paradigm length.
 */
#include "wordforms/ReadingNotes.h"

#include "morphology/MorphDict.h"

namespace DictLib {

namespace {

bool sameForm(const Form& a, const Form& b) { return a.equals(b) && a.gramInfo == b.gramInfo; }

}  // namespace

std::vector<Form> distinguishingForms(MorphDict& dict,
                                      const std::vector<const FormAndLemma*>& rows) {
  const std::size_t n = rows.size();
  std::vector<Form> heads(n), notes(n);
  for (std::size_t i = 0; i < n; ++i)
    if (!rows[i]->lemma.isEmpty()) dict.buildForm(rows[i]->lemma, 0, heads[i]);
  const auto printedAlike = [&](std::size_t a, std::size_t b) {
    return !rows[a]->lemma.isEmpty() && !rows[b]->lemma.isEmpty() && sameForm(*rows[a], *rows[b]) &&
           sameForm(heads[a], heads[b]);
  };
  for (std::size_t i = 0; i < n; ++i) {
    std::vector<std::size_t> twins;
    for (std::size_t j = 0; j < n; ++j)
      if (j != i && printedAlike(i, j)) twins.push_back(j);
    if (twins.empty()) continue;
    const int count = dict.formCount(rows[i]->lemma);
    // The walk stops at the first differing form. A row that matches every twin at every index
    // keeps an empty note.
    for (int k = 0; k < count && notes[i].isEmpty(); ++k) {
      Form mine;
      // A form index this row cannot build is skipped, not used as a difference.
      if (!dict.buildForm(rows[i]->lemma, k, mine)) continue;
      for (std::size_t j : twins) {
        Form theirs;
        if (k >= dict.formCount(rows[j]->lemma) || !dict.buildForm(rows[j]->lemma, k, theirs) ||
            !sameForm(mine, theirs)) {
          notes[i] = mine;
          break;
        }
      }
    }
  }
  return notes;
}

}  // namespace DictLib
