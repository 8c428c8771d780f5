// The grammatical dictionary ("rus_morph.dic", dictionary type 3): for every lemma a
// stem and three model numbers (flexion: the ending of each form; grammar: the
// grammatical code of each form; accent: the stressed vowel of each form), the endings
// in a word automaton and the codes in a grammatical table; optionally frequency
// classes, the entries in alphabetical order and the aspect pairs of verbs.
//
// Container components: 1 the description, then three u32 counters and the frequency
// table in the same stream; 2 the lemma lines (sorted); 3 the endings automaton
// ("_flexes.fsa" copied byte for byte); 4, 5, 6 the flexion, grammar and accent models;
// 7 the grammatical codes; optional 8 the reversed endings automaton, 9 the frequency
// classes (int32 count, u32 words of eight 4-bit values), 10 the lemma of each entry, 11
// and 12 the aspect pairs.
//
// The same data come from text sources (importText, the files named after the text file
// opened) or data sources (buildFromSources): see MorphSourceBuilder, which writes both.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dictlib/dictionary/Dict.h"
#include "dictlib/dictionary/DictStatTable.h"
#include "dictlib/grammar/DGramTab.h"
#include "dictlib/grammar/Form.h"
#include "dictlib/grammar/FormAndLemma.h"
#include "dictlib/grammar/LemmaRecord.h"
#include "dictlib/strarrays/BlockwiseStrArray.h"
#include "dictlib/strarrays/FrontCodedStrList.h"
#include "dictlib/strarrays/StrArray.h"
#include "dictlib/strarrays/ZipStrArray.h"
#include "morphology/Fsa.h"
#include "morphology/MorphArrays.h"

namespace DictLib {

class MorphSearchIndex;

class MorphDict : public DictEx {
 public:
  // Component keys.
  enum : std::uint16_t {
    kStems = 2,
    kEndings = 3,
    kFlexionModels = 4,
    kGrammarModels = 5,
    kAccentModels = 6,
    kGramCodes = 7,
    kReversedEndings = 8,
    kFrequencies = 9,
    kLemmaNumbers = 10,
    kImperfectiveVerbs = 11,
    kPerfectiveVerbs = 12,
  };
  static constexpr int kFrequencyClasses = 9;
  static constexpr int kMaxFormLength = 30;
  // Bits of the first feature set and info flags that tell which parts are there.
  static constexpr std::uint64_t kFeatureFrequencies = std::uint64_t{1} << 24;
  static constexpr std::uint64_t kFeatureAspectPairs = std::uint64_t{1} << 19;
  static constexpr std::uint32_t kFlagLemmaNumbers = 0x400;

  explicit MorphDict(COperationMeter* meter = nullptr);
  ~MorphDict() override;

  // --- Loading, saving, sources and statistics
  bool read(CInpZipFile& reader) override;
  bool write(COutZipFile& writer) override;
  // The base check, then components 3 to 7 must exist.
  bool readComponentSizes(CInpZipFile& reader) override;
  void clear() override;
  void clearStatistics() override;
  // Also when a block of lemma lines read on demand did not unpack.
  bool isDamaged() const override;
  // Builds from the text sources named after the open file (its path without the
  // extension, then "_bases.txt", "_flexes.fsa", ...). False on the first failure;
  // getSourceError tells which.
  bool importText(CoreLib::CInpBufFile& file) override;
  // Builds from the data sources at basePath + suffix.
  bool buildFromSources(std::u16string_view basePath) override;
  // Writes the text sources next to the open file (the automata and the aspect pairs are
  // not written). An empty string or one with a line break is std::invalid_argument.
  bool exportText(CoreLib::COutBufFile& file) override;
  // The text is written under a temporary name: the sources take the target's.
  bool saveAsText(std::u16string_view path) override;
  void writeStatisticsXml(CoreLib::HtmlPage& page, bool details) override;
  void appendStatisticsText(CoreLib::StrEx& text) override;
  // The headword of entry i: form 0 of its lemma with its stress; empty when there is
  // no such lemma.
  Phrase getEntry(int index) override;
  bool calculateStatistics() override;
  void clearData() override;

  // Why the last import or build failed (empty when it did not).
  const CoreLib::StrEx& getSourceError() const { return _sourceError; }

  int getStemCount() const { return _stems.getCount(); }
  int getWordFormCount() const { return _wordFormCount; }
  std::uint32_t getPartialStressCount() const { return _partialStressCount; }
  std::uint32_t getFullStressCount() const { return _fullStressCount; }
  std::uint32_t getYoParadigmCount() const { return _yoParadigmCount; }
  const DictStatTable& getFrequencyTable() const { return _frequencyTable; }
  const DGramTab* getGramTab() const { return _gramTab.get(); }
  const fsa& getEndings() const { return _endings; }
  const fsa& getReversedEndings() const { return _reversedEndings; }
  bool hasFrequencies() const { return _entryZones & kFeatureFrequencies; }
  bool hasLemmaNumbers() const {
    return _lemmaNumbersPending.load(std::memory_order_acquire) || !_lemmaNumbers.isEmpty();
  }
  const AspectVerbArray& getImperfectiveVerbs() const { return _imperfectiveVerbs; }
  const AspectVerbArray& getPerfectiveVerbs() const { return _perfectiveVerbs; }

  // The lemma of entry i: item i - item count + i with lemma numbers, else i; -1 when
  // the entry or the lemma it names lies outside the dictionary.
  int entryToLemma(int entry) const;

  // --- Lemma records and endings
  // Line i parsed; kept until another index is asked for. An index outside the stems,
  // or a line that does not parse, gives the empty record.
  LemmaRecord lemmaRecord(int i);
  // The index of the record's line; -1 for an empty record or one not in the dictionary.
  int findLemmaIndex(const LemmaRecord& record);
  // The frequency class of lemma i; 0 without frequencies or beyond them.
  int lemmaFrequency(int i) const;
  // Ending n; null when there is no such ending. The text stays valid while the
  // dictionary stays loaded: it comes from the cache of all endings once that is filled,
  // before that from the endings spelled out one by one as they were asked for.
  const char* endingText(int n);
  // Fills the cache of all endings once, under the lock of the dictionary's lazily built
  // caches (what needs every ending, the search index, walks the automaton once).
  void fillEndingCache();
  // True for an empty text or an ending of the dictionary.
  bool hasEnding(const char* text) const;

  // --- Forms of a lemma
  int formCount(const LemmaRecord& r) const;
  bool buildFormText(const LemmaRecord& r, int i, Form::Word& out);
  bool formGramInfo(const LemmaRecord& r, int i, DGramInfo& out) const;
  // The first form whose grammar matches the filter; -1 when none.
  int findFormForGram(const LemmaRecord& r, const DGramInfo& filter) const;
  // Stress of form i from the accent model: false when the model does not cover it or
  // leaves it undetermined.
  bool applyAccentModel(const LemmaRecord& r, int i, Form::Word& word) const;
  bool buildForm(const LemmaRecord& r, int i, Form& out);
  bool getForm(int lemma, int i, Form& out);
  bool buildFormForGram(const LemmaRecord& r, const DGramInfo& filter, Form& out);

  // --- Word tests
  // Whether the word is stem + one of the lemma's endings.
  bool isFormOfLemma(const LemmaRecord& r, const char* word);
  // Whether b is a form of one of the lemmas that a search finds for a.
  bool isFormOfLemmaOf(const char* a, const char* b);
  // Removes the longest known ending that leaves at least two letters.
  bool stripKnownEnding(CoreLib::StrEx& word) const;
  bool differOnlyInEndings(const char* a, const char* b, int& length) const;

  // --- Annotation (over the lemma search)
  // The word takes what the dictionary knows of it: with one analysis its letters,
  // stress and grammar; with several the letters they share, their common stress and
  // their common grammar. `flags` are lemma search flags. True when anything was learnt.
  bool annotate(Form& word, std::uint32_t flags);
  // The same; `id` names the single analysis, or no lemma when there are several.
  bool annotateWord(Form& word, FormId& id, std::uint32_t flags);

  // --- Raw data for the lemma search
  // The sorted lemma lines; a line's index is its lemma id.
  ZipStrArray& stems() { return _stems; }
  // Hash tables of the endings and stems for the word analysis, made on first use; null
  // while the lemma lines are not all in memory.
  const MorphSearchIndex* searchIndex();
  // The index once the analyses have been many enough to repay building it (it walks
  // every lemma line, many times the cost of one analysis by bisection); null before.
  const MorphSearchIndex* searchIndexWhenWorthIt();
  // The flexion model of a record: two code characters per form; null without one.
  const char* flexionModelOf(const LemmaRecord& r, int& length) const {
    return _modelString(_flexionModels, r.flexionModel, length);
  }

 private:
  friend class LemmaIterator;

  void _applySettings();
  void _releaseGramTab();
  void _clearParts();
  bool _fail(const char* what, std::u16string_view path);
  bool _checkStemsSorted(std::u16string_view path);
  bool _loadGramTab(std::u16string_view path, bool text);
  bool _loadAutomaton(dict_fsa& automaton, std::u16string_view path);
  bool _readFrequencies(CInpZipFile& reader) const;
  // Unpacks what is left of the models in the file; false when a block is damaged.
  bool _modelsInMemory() const;
  // Reads the frequencies from the file first when they were left there; false when they
  // were there but did not read.
  bool _frequenciesInMemory() const;
  bool _writeFrequencies(COutZipFile& writer) const;
  bool _loadFrequencyText(std::u16string_view path);
  bool _loadFrequencyData(std::u16string_view path);
  // Model n of one of the model arrays, unpacked first when it was left in the file.
  const char* _modelString(BlockwiseStrArray& models, int n, int& length) const;
  void _finishBuild();
  // The entry numbers, read from the file first when they were left there.
  const LemmaNumberArray& _entryNumbers() const;

  ZipStrArray _stems;
  dict_fsa _endings;
  // A dictionary read on demand leaves the models in its file and unpacks their blocks as
  // far as the models asked for (a query asks for few, mostly common ones), under the lock.
  mutable BlockwiseStrArray _grammarModels;
  mutable BlockwiseStrArray _flexionModels;
  mutable BlockwiseStrArray _accentModels;
  mutable std::mutex _modelsLock;
  // Only the entry list needs the entry numbers: a dictionary read on demand leaves them
  // in its file until an entry is asked for (a one-shot query never asks).
  mutable LemmaNumberArray _lemmaNumbers;
  mutable std::atomic<bool> _lemmaNumbersPending{false};
  mutable bool _lemmaNumbersDamaged = false;
  mutable std::mutex _lemmaNumbersLock;
  // Only a filter by frequency needs the frequencies: a dictionary read on demand leaves
  // them in its file until one is asked for.
  mutable std::vector<std::uint32_t> _frequencyWords;
  mutable std::int32_t _frequencyCount = 0;
  mutable std::atomic<bool> _frequenciesPending{false};
  mutable bool _frequenciesDamaged = false;
  mutable std::mutex _frequenciesLock;
  AspectVerbArray _imperfectiveVerbs;
  AspectVerbArray _perfectiveVerbs;
  FrontCodedStrList _endingCache;
  dict_fsa _reversedEndings;
  std::int32_t _wordFormCount = 0;
  std::uint32_t _partialStressCount = 0;
  std::uint32_t _fullStressCount = 0;
  std::uint32_t _yoParadigmCount = 0;
  DictStatTable _frequencyTable;
  // Caches of immutable loaded data, built on first use: the ending texts and the
  // search index. Per-query state never lives here.
  std::mutex _cacheLock;
  std::atomic<bool> _endingsCached{false};
  // Endings spelled out before the cache was filled, by number; a node never moves, so
  // the text handed out stays where it is.
  std::unordered_map<int, std::string> _endingsSpelled;
  std::unique_ptr<DGramTab> _gramTab;
  std::unique_ptr<MorphSearchIndex> _searchIndex;
  std::atomic<int> _analysesWithoutIndex{0};
  CoreLib::StrEx _sourceError;
  std::u16string _exportPath;
};

// Walks the lemma records in index order; stops after the last line or at the first that
// does not parse.
class LemmaIterator {
 public:
  explicit LemmaIterator(MorphDict& dict);
  bool atEnd() const { return _index >= _count; }
  int index() const { return _index; }
  const LemmaRecord& record() const { return _record; }
  bool next();

 private:
  void _parse();
  MorphDict& _dict;
  int _index = 0;
  int _count = 0;
  LemmaRecord _record;
};

// The length of the common start of two words when they differ only after it, by at most
// two letters, and each goes on with a Russian vowel; false otherwise.
bool commonStemLength(const char* a, const char* b, int& length);
// Stresses the n-th vowel from the end (0 = the last); see the source for words with
// fewer vowels. True when the primary stress changed.
bool setStressOnVowelFromEnd(Form::Word& word, int n);

}  // namespace DictLib
