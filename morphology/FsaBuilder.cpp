/*
 * Builds the automaton incrementally. add keeps the previous word's path open and registers each
 * node the next word leaves, so equal subtrees share one id. finish closes the path, counts the
 * words below every node and lays the nodes out, trying address widths of 1 to 4 bytes until every
 * address fits. Registration gives each node a larger id than any of its targets, and the counting
 * relies on that order. Once finish has run, add and finish throw.
 */
#include "morphology/FsaBuilder.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "morphology/Fsa.h"
#include "platform/Encoding.h"
#include "platform/File.h"

namespace DictLib {

void FsaBuilder::add(std::string_view word) {
  if (_finished) throw std::invalid_argument("FsaBuilder::add: the automaton is finished");
  if (word.empty() || word.size() > static_cast<std::size_t>(fsa::kMaxWordLength) ||
      word.find('\0') != std::string_view::npos)
    throw std::invalid_argument(
        "FsaBuilder::add: a word must have 1 to 47 bytes, none of them NUL");
  // std::string compares as unsigned bytes.
  if (_wordCount > 0 && std::string(word) <= _previous)
    throw std::invalid_argument("FsaBuilder::add: words must come in increasing byte order");
  if (_wordCount == std::numeric_limits<std::int32_t>::max())
    throw std::invalid_argument("FsaBuilder::add: too many words");
  // The common prefix with the previous word stays open; the deeper path nodes can no longer
  // change, so they are closed and registered.
  std::size_t common = 0;
  while (common < word.size() && common < _previous.size() && word[common] == _previous[common])
    ++common;
  _closeDownTo(common);
  for (std::size_t i = common; i < word.size(); ++i) {
    // Each new letter opens a path node. The final mark goes on the last one and is copied onto
    // the arc that leads there when it is closed.
    _path.back().arcs.push_back(Arc{static_cast<std::uint8_t>(word[i]), false, -1});
    _path.emplace_back();
  }
  _path.back().final = true;
  _previous.assign(word);
  ++_wordCount;
}

void FsaBuilder::_closeDownTo(std::size_t depth) {
  while (_path.size() > depth + 1) {
    PathNode child = std::move(_path.back());
    _path.pop_back();
    Arc& arc = _path.back().arcs.back();
    arc.final = child.final;
    // The final mark moves onto the arc into the child. A child without arcs only ends a word, so
    // its arc gets no target.
    arc.target = child.arcs.empty() ? -1 : _register(child.arcs);
  }
}

int FsaBuilder::_register(const std::vector<Arc>& arcs) {
  // The key holds the label, final mark and target id of each arc. Targets are already registered
  // ids, so two nodes with equal keys have equal subtrees and get one id.
  std::string key;
  key.reserve(arcs.size() * 6);
  for (const Arc& a : arcs) {
    key += static_cast<char>(a.label);
    key += a.final ? '\1' : '\0';
    key.append(reinterpret_cast<const char*>(&a.target), sizeof a.target);
  }
  auto [it, inserted] = _registry.emplace(std::move(key), static_cast<int>(_nodes.size()));
  if (inserted) _nodes.push_back(arcs);
  return it->second;
}

std::vector<std::uint8_t> FsaBuilder::finish(char filler, char annotationSeparator) {
  if (_finished) throw std::invalid_argument("FsaBuilder::finish: already finished");
  if (_wordCount == 0) throw std::invalid_argument("FsaBuilder::finish: no words");
  _finished = true;
  _closeDownTo(0);
  const int start = _register(_path.front().arcs);
  _path.clear();
  _registry.clear();

  // Words below each node: targets are registered before the nodes that lead to them.
  std::vector<std::uint64_t> count(_nodes.size(), 0);
  // Ascending ids visit targets before the nodes that lead to them. Example: a node with one final
  // arc and one arc to a node counting 3 counts 4.
  for (std::size_t n = 0; n < _nodes.size(); ++n)
    for (const Arc& a : _nodes[n])
      count[n] += (a.final ? 1 : 0) + (a.target >= 0 ? count[a.target] : 0);
  // e is the fewest bytes that hold the root's count, at most 4; a count of 300 needs 2.
  int e = 1;
  while (e < 4 && count[start] >= (std::uint64_t{1} << (8 * e))) ++e;

  for (int g = 1; g <= 4; ++g) {
    // Node 0 and the dummy arc, the root's count and the entry arc, which the start node
    // follows directly.
    const std::uint32_t preamble = static_cast<std::uint32_t>(e + 1 + g);
    // The start node follows the 2-byte entry arc directly, at 2e + g + 3, which is where
    // placeChain(start) puts it.
    std::uint64_t offset = preamble + e + 2;
    std::vector<std::int64_t> address(_nodes.size(), -1);
    std::vector<bool> chained(_nodes.size(), false);
    std::vector<int> order;
    std::vector<int> todo;
    auto placeChain = [&](int n) {
      while (n >= 0 && address[n] < 0) {
        address[n] = static_cast<std::int64_t>(offset);
        order.push_back(n);
        offset += e;
        int next = -1;
        const auto& arcs = _nodes[n];
        for (std::size_t k = 0; k < arcs.size(); ++k) {
          const int t = arcs[k].target;
          if (k + 1 == arcs.size() && _nextArcs && t >= 0 && address[t] < 0) {
            offset += 2;
            next = t;
            chained[n] = true;
          } else {
            offset += 1 + g;
            if (t >= 0 && address[t] < 0) todo.push_back(t);
          }
        }
        n = next;
      }
    };
    placeChain(start);
    while (!todo.empty()) {
      const int n = todo.back();
      todo.pop_back();
      placeChain(n);
    }
    const int addressBits = 8 * g - 3;
    // Addresses use the bits above the three flags. With g = 2 the data may span 8192 bytes; when
    // it is larger, the next width is tried.
    if (offset > (std::uint64_t{1} << addressBits)) continue;

    std::vector<std::uint8_t> out(fsa::kHeaderSize + offset, 0);
    std::memcpy(out.data(), "\\fsa", 4);
    out[4] = fsa::kVersion;
    out[5] = static_cast<std::uint8_t>(filler);
    out[6] = static_cast<std::uint8_t>(annotationSeparator);
    out[7] = static_cast<std::uint8_t>((e << 4) | g);
    const auto words = static_cast<std::uint32_t>(_wordCount);
    for (int i = 0; i < 4; ++i) out[8 + i] = static_cast<std::uint8_t>(words >> (8 * i));
    std::uint8_t* data = out.data() + fsa::kHeaderSize;
    auto put = [](std::uint8_t* p, std::uint64_t v, int n) {
      for (int i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put(data + e + 1, 2, g);  // the dummy arc: last, no target
    put(data + preamble, count[start], e);
    data[preamble + e] = 0;
    // The entry arc: label 0, flags last and target follows.
    data[preamble + e + 1] = 4 | 2;
    for (int n : order) {
      std::uint8_t* p = data + address[n];
      put(p, count[n], e);
      p += e;
      const auto& arcs = _nodes[n];
      for (std::size_t k = 0; k < arcs.size(); ++k) {
        const Arc& a = arcs[k];
        const bool last = k + 1 == arcs.size();
        *p++ = a.label;
        const std::uint64_t flags = (a.final ? 1 : 0) | (last ? 2 : 0);
        // The target was placed right after this arc, so no address is written.
        if (last && chained[n]) {
          *p++ = static_cast<std::uint8_t>(flags | 4);
        } else {
          // Leaf arcs write target 0, so v stays below 8 and the arc reads as having no target.
          const std::uint64_t target =
              a.target >= 0 ? static_cast<std::uint64_t>(address[a.target]) : 0;
          put(p, (target << 3) | flags, g);
          p += g;
        }
      }
    }
    _nodes.clear();
    return out;
  }
  // _finished is already set, so a further call to finish throws as well.
  throw std::invalid_argument("FsaBuilder::finish: the automaton is too large");
}

void FsaBuilder::writeFile(std::u16string_view path, char filler, char annotationSeparator) {
  const std::vector<std::uint8_t> bytes = finish(filler, annotationSeparator);
  Platform::writeFileAtomically(Platform::utf16ToUtf8(path), bytes.data(), bytes.size());
}

std::vector<std::uint8_t> FsaBuilder::build(std::vector<std::string> words) {
  // std::sort orders strings as unsigned bytes, the order add demands. An empty word still throws
  // in add, and an empty list throws in finish.
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  FsaBuilder builder;
  for (const std::string& w : words) builder.add(w);
  return builder.finish();
}

}  // namespace DictLib
