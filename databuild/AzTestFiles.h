// Test fixtures in az's dictionary format, built by the tests themselves: a dawgdic
// dictionary of keys (a plain trie laid into the double array; the reader only walks it)
// and the paradigm, suffix, tag and meta files of a few lexemes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "databuild/AzDictionary.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"

namespace DataTools {

inline std::string buildTestDawg(std::vector<std::string> keys) {
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  struct Node {
    std::map<unsigned char, int> children;
    bool leaf = false;
  };
  std::vector<Node> nodes(1);
  for (const std::string& k : keys) {
    int n = 0;
    for (char c : k) {
      auto it = nodes[std::size_t(n)].children.find(static_cast<unsigned char>(c));
      if (it == nodes[std::size_t(n)].children.end()) {
        nodes.push_back(Node());
        it = nodes[std::size_t(n)]
                 .children.emplace(static_cast<unsigned char>(c), int(nodes.size() - 1))
                 .first;
      }
      n = it->second;
    }
    nodes[std::size_t(n)].leaf = true;
  }
  std::vector<std::uint32_t> units(1, 0);
  std::vector<bool> used(1, true);
  std::vector<unsigned char> guide(2, 0);
  auto grow = [&](std::size_t size) {
    if (units.size() < size) {
      units.resize(size, 0);
      used.resize(size, false);
      guide.resize(2 * size, 0);
    }
  };
  // Places the children of node n, whose unit is u, into a free block.
  std::vector<std::pair<int, std::uint32_t>> work{{0, 0}};
  while (!work.empty()) {
    auto [n, u] = work.back();
    work.pop_back();
    const Node& node = nodes[std::size_t(n)];
    if (node.children.empty() && !node.leaf) continue;
    std::uint32_t block = 0;
    for (;; ++block) {
      if ((u ^ block) == 0 || (u ^ block) >= (1u << 21)) continue;
      grow(std::size_t(block | 0xFF) + 1);
      bool free = !node.leaf || !used[block];
      for (const auto& [c, child] : node.children) free = free && !used[block ^ c];
      if (free) break;
    }
    units[u] |= (u ^ block) << 10;
    if (node.leaf) {
      units[u] |= 0x100;
      units[block] = 0x80000000u;
      used[block] = true;
    }
    unsigned char previous = 0;
    for (const auto& [c, child] : node.children) {
      const std::uint32_t v = block ^ c;
      used[v] = true;
      units[v] = c;
      if (previous == 0)
        guide[2 * std::size_t(u)] = c;
      else
        guide[2 * std::size_t(block ^ previous) + 1] = c;
      previous = c;
      work.emplace_back(child, v);
    }
  }
  std::string out;
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char(v >> (8 * i));
  };
  put32(std::uint32_t(units.size()));
  for (std::uint32_t v : units) put32(v);
  put32(std::uint32_t(units.size()));
  out.append(guide.begin(), guide.end());
  return out;
}

// A key of words.dawg for paradigm and form numbers below 128.
inline std::string azKey(const std::string& word, int paradigm, int form) {
  return word + std::string{'\x01', '\x01', char(paradigm << 1 | 1), '\x01', char(form << 1 | 1)};
}

struct AzTestFiles {
  std::string dawg, paradigms, suffixes, tags, meta;

  bool load(AzDictionary& az, std::string& error) const {
    return az.loadFrom(dawg, paradigms, suffixes, tags, meta, error);
  }
};

// Paradigms as (suffix, tag, prefix) per form; suffixes and tags are indexes into the
// lists given.
struct AzTestParadigm {
  std::vector<int> suffix, tag, prefix;
};

inline std::string azParadigmArray(const std::vector<AzTestParadigm>& paradigms) {
  std::string out;
  auto put16 = [&](int v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
  };
  put16(int(paradigms.size()));
  for (const AzTestParadigm& p : paradigms) {
    put16(int(3 * p.suffix.size()));
    for (int v : p.suffix) put16(v);
    for (int v : p.tag) put16(v);
    for (int v : p.prefix) put16(v);
  }
  return out;
}

// Windows-1251 strings as a JSON array (UTF-8).
inline std::string azJsonArray(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ", ";
    out += "\"" + Platform::cp1251ToUtf8(items[i]) + "\"";
  }
  return out + "]";
}

inline std::string azMeta() {
  return "[[\"compile_options\", {\"paradigm_prefixes\": [\"\", \"\\u043f\\u043e\", "
         "\"\\u043d\\u0430\\u0438\"]}]]";
}

// Three lexemes: "кот" (noun), "белый" (adjective with a "по" comparative) and "бел"
// from another paradigm of the same stem.
inline AzTestFiles smallAzDictionary() {
  using namespace CoreLib::literals;
  AzTestFiles f;
  f.suffixes = azJsonArray({"", "а"_w, "ы"_w, "ый"_w, "ее"_w});
  f.tags = azJsonArray({"NOUN,anim,masc sing,nomn", "NOUN,anim,masc sing,gent",
                        "NOUN,anim,masc plur,nomn", "ADJF,Qual masc,sing,nomn", "COMP,Qual",
                        "COMP,Qual Cmp2", "ADJS,Qual masc,sing"});
  f.paradigms = azParadigmArray({
      {{0, 1, 2}, {0, 1, 2}, {0, 0, 0}},  // кот кота коты
      {{3, 4, 4}, {3, 4, 5}, {0, 0, 1}},  // белый белее побелее
      {{0}, {6}, {0}},                    // бел
  });
  f.meta = azMeta();
  f.dawg = buildTestDawg({azKey("кот"_w, 0, 0), azKey("кота"_w, 0, 1), azKey("коты"_w, 0, 2),
                          azKey("белый"_w, 1, 0), azKey("белее"_w, 1, 1), azKey("побелее"_w, 1, 2),
                          azKey("бел"_w, 2, 0)});
  return f;
}

}  // namespace DataTools
