// The front end's cards of the semantic dictionaries:
//
//   lyrvane synonyms|epithets|explain [--html] [NAME=VALUE...] WORD...
//   lyrvane synonyms|epithets|explain --batch [--html] [NAME=VALUE...] < QUERIES
#pragma once

#include <string>
#include <vector>

namespace LyrvaneCli {

bool isSemanticCommand(const std::string& command);
// The exit code: 0, 1 when a query failed, 2 for a usage error.
int semanticCards(const std::string& command, const std::vector<std::string>& args);

}  // namespace LyrvaneCli
