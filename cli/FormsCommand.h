// "lyrvane forms": the grammatical page's card for typed words, with no window.
//
//   lyrvane forms [--html] [NAME=VALUE...] WORD...
//   lyrvane forms --batch [--html] [NAME=VALUE...] < QUERIES
//
// NAME=VALUE sets a query parameter of the grammatical page by its own name and text
// form (MorphMode=prefix, PartOfSpeech=noun, LemmasSearch=+, VariantMaxCount=50, ...).
// The text form prints the headword line, the messages, then the paradigm as a table
// (one line per row of each block) or the table of found words with their lemmas; forms
// carry their stress as typed input writes it ("столо'м"). --html prints the whole card.
#pragma once

#include <string>
#include <vector>

namespace LyrvaneCli {

// The exit code: 0 when every query ran, 1 when one failed, 2 on a usage error.
int formsCommand(const std::vector<std::string>& args);

// The usage lines of the command.
extern const char kFormsUsage[];

}  // namespace LyrvaneCli
