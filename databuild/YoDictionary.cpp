/*
 * Reads the safe list into a map keyed by each word with its "ё" read as "е". Each key holds one
 * spelling from each kind of entry, and lookups are answered from that map. load splits the text
 * into lines, expands each line into Windows-1251 words and hands them to addWord, which files
 * each word under its plain, "_" or capitalised slot. restore picks a slot by the kind of word
 * asked for. A slot that receives two different spellings is marked with kAmbiguous, and from then
 * on it yields nothing.
 */
#include "databuild/YoDictionary.h"

#include <vector>

#include "databuild/Cp1251Letters.h"
#include "platform/Encoding.h"

namespace DataTools {

namespace {

constexpr std::string_view kAmbiguous = "!";

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

bool isRussianWord(std::string_view word) {
  if (word.empty()) return false;
  for (char c : word)
    if (!isLowerRussian(c) && !isUpperRussian(c)) return false;
  return true;
}

// Splits "stem(a|b|)" into its words; false when the line has another shape.
bool expand(std::string_view entry, std::vector<std::string>& words) {
  // For "берёз(а|ам)" the stem is "берёз" and the endings are "а|ам": the first pass adds
  // "берёза", the second finds no bar and adds "берёзам". An empty ending, as in "(|а)" or "()",
  // adds the stem alone.
  std::size_t open = entry.find('(');
  if (open == std::string_view::npos) {
    if (entry.find_first_of(")|") != std::string_view::npos) return false;
    words.emplace_back(entry);
    return true;
  }
  if (entry.back() != ')') return false;
  std::string_view stem = entry.substr(0, open);
  std::string_view endings = entry.substr(open + 1, entry.size() - open - 2);
  if (endings.find_first_of("()") != std::string_view::npos) return false;
  for (;;) {
    std::size_t bar = endings.find('|');
    words.push_back(std::string(stem) + std::string(endings.substr(0, bar)));
    if (bar == std::string_view::npos) break;
    endings.remove_prefix(bar + 1);
  }
  return true;
}

void setSpelling(std::string& slot, const std::string& spelling) {
  if (slot.empty())
    slot = spelling;
  else if (slot != spelling)
    slot = kAmbiguous;
}

// An ambiguous preferred slot gives an empty result rather than falling back to the plain one;
// only an empty slot falls back.
std::string pick(const std::string& first, const std::string& fallback) {
  const std::string& s = first.empty() ? fallback : first;
  return s == kAmbiguous ? std::string() : s;
}

}  // namespace

std::size_t YoDictionary::load(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::size_t added = 0;
  std::vector<std::string> words;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

    line = trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    bool commonOnly = line.front() == '_';
    if (commonOnly) line.remove_prefix(1);

    words.clear();
    std::string entry = Platform::utf8ToCp1251(line);
    bool good = expand(entry, words);
    // One bad word rejects the whole line, so no part of a malformed entry is added.
    for (const std::string& w : good ? words : std::vector<std::string>{}) {
      std::string lower = w;
      for (char& c : lower) c = toLowerRussian(c);
      if (!isRussianWord(w) || lower.find(kYo) == std::string::npos) good = false;
    }
    if (!good) {
      ++_badLines;
      continue;
    }
    for (const std::string& w : words) addWord(w, commonOnly);
    added += words.size();
  }
  // The counts add up over calls, so several lists can be loaded into one dictionary.
  _words += added;
  return added;
}

void YoDictionary::addWord(std::string_view word, bool commonOnly) {
  // The capital is checked before the "_" mark, so a capitalised word always goes to the
  // proper-name slot.
  bool capitalised = isUpperRussian(word.front());
  std::string lower(word);
  for (char& c : lower) c = toLowerRussian(c);
  Spellings& s = _byKey[withoutYo(lower)];
  if (capitalised)
    setSpelling(s.properOnly, lower);
  else if (commonOnly)
    setSpelling(s.commonOnly, lower);
  else
    setSpelling(s.plain, lower);
}

std::string YoDictionary::restore(std::string_view word, bool properName) const {
  auto it = _byKey.find(withoutYo(word));
  if (it == _byKey.end()) return {};
  const Spellings& s = it->second;
  return properName ? pick(s.properOnly, s.plain) : pick(s.commonOnly, s.plain);
}

}  // namespace DataTools
