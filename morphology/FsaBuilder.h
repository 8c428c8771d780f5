// Builds the word automaton of Fsa.h from words given in strictly increasing byte order
// (the order of their numbers): an incremental minimal automaton whose nodes are merged
// as soon as no later word can reach them, then laid out with the narrowest address and
// count fields that fit. The endings automata of the grammatical dictionary are made
// with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace DictLib {

class FsaBuilder {
 public:
  FsaBuilder() = default;

  // Adds the next word: 1 to fsa::kMaxWordLength bytes, no NUL among them, after the previous one
  // in byte order. std::invalid_argument otherwise, or after finish.
  void add(std::string_view word);
  int wordCount() const { return _wordCount; }

  // Whether the last arc of a node may be followed directly by its target (2-byte arcs);
  // on by default.
  void setNextArcs(bool on) { _nextArcs = on; }

  // The whole file: header and automaton. At least one word must have been added
  // (std::invalid_argument otherwise). The builder cannot take words afterwards.
  std::vector<std::uint8_t> finish(char filler = '_', char annotationSeparator = '+');
  // finish, written atomically to a file (UTF-16 path). Throws Platform::FileError.
  void writeFile(std::u16string_view path, char filler = '_', char annotationSeparator = '+');

  // The automaton of a list in any order, duplicates dropped.
  static std::vector<std::uint8_t> build(std::vector<std::string> words);

 private:
  struct Arc {
    std::uint8_t label;
    bool final;
    int target;  // registered node, -1 none
  };
  struct PathNode {
    bool final = false;
    std::vector<Arc> arcs;  // the last one leads to the next path node while it is open
  };

  // Closes the path nodes deeper than `depth` into their parents.
  void _closeDownTo(std::size_t depth);
  int _register(const std::vector<Arc>& arcs);

  std::vector<PathNode> _path{PathNode{}};
  std::string _previous;
  std::vector<std::vector<Arc>> _nodes;  // registered nodes by id
  std::unordered_map<std::string, int> _registry;
  int _wordCount = 0;
  bool _finished = false;
  bool _nextArcs = true;
};

}  // namespace DictLib
