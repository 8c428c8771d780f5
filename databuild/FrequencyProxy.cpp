/*
 * Holds a map from lower-case Windows-1251 spelling to rank, filled from a UTF-8 list, and turns a
 * lexeme's best rank, or its presence in the lexicon, into a frequency class.
 */
#include "databuild/FrequencyProxy.h"

#include "databuild/Cp1251Letters.h"
#include "platform/Encoding.h"

namespace DataTools {

std::size_t FrequencyProxy::loadRanks(std::string_view text) {
  std::size_t read = 0;
  int rank = static_cast<int>(_ranks.size());
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    // Blank and whitespace-only lines take no rank.
    if (line.empty()) continue;
    ++rank;
    std::string word = Platform::utf8ToCp1251(line);
    for (char& c : word) c = toLowerRussian(c);
    _ranks.emplace(word, rank);  // the first, commonest, rank of a spelling stays
    ++read;
  }
  return read;
}

int FrequencyProxy::bestRank(const std::vector<std::string>& spellings) const {
  int best = 0;
  for (const std::string& s : spellings) {
    auto it = _ranks.find(s);
    // The spelling without "ё" is tried only when the exact spelling misses.
    if (it == _ranks.end() && s.find(kYo) != std::string::npos) it = _ranks.find(withoutYo(s));
    if (it != _ranks.end() && (best == 0 || it->second < best)) best = it->second;
  }
  return best;
}

int FrequencyProxy::classOf(int rank, bool headwordKnown, bool formKnown, bool marginal) {
  // Rank 250 is past 100 but within 300, so it gets class 1; anything past 3000 is class 4.
  if (rank > 0) {
    const int limits[] = {100, 300, 1000, 3000};
    for (int c = 0; c < 4; ++c)
      if (rank <= limits[c]) return c;
    return 4;
  }
  if (headwordKnown) return 5;
  if (formKnown) return 6;
  return marginal ? 8 : 7;
}

}  // namespace DataTools
