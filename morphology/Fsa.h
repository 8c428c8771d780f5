// The word automaton: a minimal deterministic automaton over byte strings whose nodes
// store the number of words below them, so that words and their numbers (the rank in
// byte order) map onto each other. Version 5 files of the fsa package:
//
//   0  "\fsa"   signature
//   4  5        version
//   5  filler   (default "_")
//   6  separator of annotations (default "+")
//   7  low nibble g: bytes of an arc's address; high nibble e: bytes of a node's count
//   8  u32, not 0: the number of words
//   12 automaton data; the offsets below are from here
//
// A node is its e-byte word count followed by its arcs. An arc is its label and g bytes
// read as one little-endian number v: bit 0 final, bit 1 last arc of the node, bit 2 the
// target node follows the arc (which then takes 2 bytes only), v >> 3 the target's
// address (none when v < 8). The entry arc, whose target is the start node, lies at
// 2e + g + 1. FsaBuilder writes this format.
//
// The loaders check the whole reachable automaton once (every arc inside the data, no
// cycle, every count equal to the words below it), so the walks never leave the data
// and never loop on a damaged file.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "corelib/StrEx.h"

namespace CoreLib {
class HeapBuffer;
class PrivateHeap;
}  // namespace CoreLib

namespace DictLib {

class CInpZipFile;

// One loaded automaton.
struct dict_desc {
  const std::uint8_t* data = nullptr;  // the automaton data (after the header)
  std::uint32_t size = 0;
  std::uint32_t ownedSize = 0;  // size of the owned allocation; 0 when not owned
  char filler = '_';
  char annotationSeparator = '+';
  std::uint8_t gotoLength = 0;   // g
  std::uint8_t countLength = 0;  // e
  std::uint32_t header = 0;      // the u32 of the header
};

class fsa {
 public:
  static constexpr int kHeaderSize = 12;
  static constexpr std::uint8_t kVersion = 5;
  // Longest word that the iterator can hold.
  static constexpr int kMaxWordLength = 47;

  // wordToNumber modes.
  static constexpr int kExactWord = 0;
  static constexpr int kLongestPrefix = 2;

  fsa();
  virtual ~fsa();
  fsa(const fsa&) = delete;
  fsa& operator=(const fsa&) = delete;

  // Appends the automaton of a file; the first one loaded becomes current. False on a
  // missing or short file, a wrong signature or version, a zero word count or damaged
  // data.
  bool loadFile(std::u16string_view path);
  // Makes the first loaded automaton current; false when none is loaded.
  bool select();
  void clear();

  bool isLoaded() const { return _current != nullptr; }
  // The header's u32 of the current automaton (the word count); 0 when none.
  std::uint32_t headerNumber() const { return _current ? _current->header : 0; }
  // The number of words of the current automaton.
  int wordCount() const;
  char filler() const { return _filler; }
  char annotationSeparator() const { return _separator; }

  // Mode kExactWord: the number of the text when it is a word, else -1. Mode
  // kLongestPrefix: the number of the longest word that begins the text, else -1.
  int wordToNumber(const char* text, int mode = kExactWord) const;
  int wordToNumber(std::string_view text, int mode = kExactWord) const;
  // The word with that number into the caller's string (the automaton keeps no query
  // state); false (and an empty string) when the number is not below the word count.
  bool numberToWord(int number, CoreLib::StrEx& out) const;

 protected:
  friend class fsaIterator;

  // Appends a checked descriptor; the first becomes current.
  bool _append(const dict_desc& desc);
  // Reads and checks the 12-byte header.
  static bool _parseHeader(const std::uint8_t* header, dict_desc& desc);
  // Checks the reachable automaton; see the file comment.
  static bool _checkData(const dict_desc& desc);

  // Arc reading over the current automaton.
  struct Arc {
    std::uint32_t pos = 0;  // offset of the label
    std::uint8_t label = 0;
    bool final = false;
    bool last = false;
    std::uint32_t target = 0;  // node address, valid when hasTarget
    bool hasTarget = false;
    std::uint32_t size = 0;  // bytes of the arc
  };
  static Arc _readArc(const dict_desc& d, std::uint32_t pos);
  static std::uint32_t _readCount(const dict_desc& d, std::uint32_t node);
  static std::uint32_t _entryArcPos(const dict_desc& d) {
    return 2u * d.countLength + d.gotoLength + 1u;
  }
  static std::uint32_t _wordsBelow(const dict_desc& d, const Arc& a) {
    return a.hasTarget ? _readCount(d, a.target) : 0;
  }
  static std::uint32_t _firstArcPos(const dict_desc& d, std::uint32_t node) {
    return node + d.countLength;
  }

  std::vector<dict_desc> _descs;
  const dict_desc* _current = nullptr;
  char _filler = '_';
  char _separator = '+';
};

// An automaton read from a container component into a buffer of its own.
class dict_fsa : public fsa {
 public:
  dict_fsa();
  ~dict_fsa() override;

  // Selects the component by key and reads it (header and data); the same checks as
  // loadFile. The buffer lives on `heap` when one is given.
  bool loadComponent(CInpZipFile& container, std::uint16_t key,
                     CoreLib::PrivateHeap* heap = nullptr);
  void clear();

 private:
  std::unique_ptr<CoreLib::HeapBuffer> _buffer;
};

// Walks the words of an automaton in number order. Query state lives here, so several
// iterators may walk one automaton.
class fsaIterator {
 public:
  // Starts at the first word (at the end when the automaton is empty).
  explicit fsaIterator(const fsa& automaton);

  // Rewinds to the first word (no text) or goes to a text. In prefix mode the iteration
  // stays among the words that begin with the text; otherwise it runs on to the end of
  // the automaton. False, at the end, when the text is no path of the automaton or,
  // outside prefix mode, no word.
  bool seekPrefix(const char* text, bool prefixMode);
  // Moves to the next word; false at the end.
  bool next();

  bool atEnd() const { return _number < 0; }
  int number() const { return _number; }
  const char* word() const { return _word; }
  int length() const { return _depth; }

 private:
  struct Entry {
    std::uint32_t arc;  // offset of the arc taken at this depth
    int depth;
  };
  void _end();
  void _push(std::uint32_t arc);
  // From the top arc down its first arcs to the next word; false (at the end) when none.
  bool _descendToWord();

  const dict_desc* _desc;
  int _number = -1;
  int _nextNumber = 0;
  char _word[fsa::kMaxWordLength + 1] = {};
  int _depth = 0;  // letters of the current word
  Entry _stack[fsa::kMaxWordLength + 1] = {};
  int _stackSize = 0;
  bool _descend = false;  // the current word's arc has a target: the next word lies below
  int _bound = -1;        // in prefix mode the prefix length: those arcs never move
};

}  // namespace DictLib
