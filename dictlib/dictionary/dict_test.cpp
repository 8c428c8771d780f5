/*
 * Exercises the dictionary base through a small word-list subclass. Each test loads it from a
 * text, a list of texts or a saved container, then checks the description fields and the container
 * saveToFile writes. It also checks what full or lazy loading leaves behind. The fixture saves the
 * current alphabet's language, forces Russian for the test and restores it afterwards, because
 * reading a description switches that global language. Sources go into a per-fixture temporary
 * folder, headed by a DICT_INFO block. Switches on the subclass make a write or an export fail
 * part-way, so the tests can check that files already on disk are left as they were.
 */
#include "dictlib/dictionary/Dict.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "corelib/BufFile.h"
#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"
#include "dictlib/container/ziptest_util.h"
#include "dictlib/meter/OperationMeterTesting.h"
#include "dictlib/strarrays/ZipStrArray.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"

using namespace CoreLib::literals;
using namespace DictLib;

namespace {

// A small dictionary of the explanatory type: its data is a sorted word list kept as
// component 2, read block by block when loaded lazily.
class WordListDict : public DictEx {
 public:
  // The type and title set here are the defaults the tests expect back when a source has no head
  // (plain.txt) or when a description of an unreadable version is refused.
  explicit WordListDict(COperationMeter* meter = nullptr) : DictEx(meter), _words(getHeap()) {
    setType(DictType::explanatory);
    setTitle("Словарь слов"_w);
    clear();
  }

  // Each entry is the word at that position of the sorted array; the index is passed on as given.
  Phrase getEntry(int index) override { return Phrase(_words.itemAt(index)); }
  void clearData() override { _words.clear(); }
  // Reads the base description first, then component 2 as a string array. With full loading every
  // block is unpacked at once; otherwise the blocks stay in the file for lookup. A meter that
  // asked to stop turns an otherwise good read into a failure, which is how the cancelled-load
  // test ends with nothing loaded.
  bool read(CInpZipFile& reader) override {
    if (!Dict::read(reader) || !_words.read(reader, DictComponentData)) return false;
    if (isFullyLoaded()) _words.unpackAll();
    return !(getMeter() && getMeter()->shouldStop());
  }
  // Unpacks every block before writing, because a lazily loaded array may still have its blocks
  // only in the open source file. The failWrite switch aborts after the base description is
  // written, leaving a half-written container that the save must discard.
  bool write(COutZipFile& writer) override {
    _words.unpackAll();
    return Dict::write(writer) && !_failWrite &&
           _words.write(writer, DictComponentData, ZipStrArray::kDictionaryBlockSize, false);
  }
  // Adds each non-empty line as a word, sorts the array, and stores its size as the entry count
  // with kEntryCountValid set. For sourceWithWords this gives 5 entries with арбуз first.
  bool importText(CoreLib::CInpBufFile& file) override {
    CoreLib::StrEx line;
    while (file.readLine(line))
      if (!line.isEmpty()) _words.add(std::string_view(line.c_str(), std::size_t(line.length())));
    _words.sort();
    setEntryCount(static_cast<std::uint32_t>(_words.getCount()));
    setFlags(getFlags() | kEntryCountValid);
    return true;
  }
  // Fails before writing anything when failExport was called, so saveAsText has nothing to keep
  // and must leave the old target file in place.
  bool exportText(CoreLib::COutBufFile& file) override {
    if (_failExport) return false;
    for (int i = 0; i < _words.getCount(); ++i) file.writeLine(_words.itemAt(i));
    return true;
  }
  // Records that it ran and fails the import when no word was read; this is what makes the
  // empty-text and empty-list cases of the failure test fail.
  bool finishTextImport() override {
    _finished = true;
    return _words.getCount() > 0;
  }

  // Test hooks: direct access to the array, whether finishTextImport ran, and switches that make
  // the next export or write fail.
  ZipStrArray& words() { return _words; }
  bool finished() const { return _finished; }
  void failExport() { _failExport = true; }
  void failWrite() { _failWrite = true; }

 private:
  ZipStrArray _words;
  // Set only by finishTextImport and never reset, so it tells whether the import got that far.
  bool _finished = false;
  bool _failExport = false;
  bool _failWrite = false;
};

// A meter whose user presses "cancel" at the first report.
class CancellingMeter : public MeterTesting::SilentMeter {
 protected:
  // Answers each cancel request with yes.
  bool onCancelRequest() override { return true; }
  // At the first position report it requests a cancel and lets the run go on. Once the stop is
  // recorded, every later report returns false.
  bool onPositionChanged() override {
    if (isStopRequested()) return false;
    cancel();
    return true;
  }
};

// Reads a whole file as raw bytes; if the file cannot be opened, the stream iterators read nothing
// and the result is empty.
std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

class Dictionaries : public ::testing::Test {
 protected:
  // Saves the current alphabet's language before forcing Russian, so TearDown can restore it
  // however the test changed it.
  void SetUp() override {
    _language = CoreLib::getCurrentAlphabet().language();
    CoreLib::setLanguage(CoreLib::LangRussian);
  }
  // Reading a description switches the current language; the tests leave it as it was.
  void TearDown() override { CoreLib::setCurrentAlphabet(_language); }

  // A text source: the head on its first line, then one word a line.
  std::u16string writeSource(const std::string& name, const std::string& head,
                             const std::vector<std::string>& words) {
    // Binary mode keeps the explicit CRLF endings. A non-empty head is followed by a blank line
    // that separates it from the words: head H with words a and b gives H, blank, a, b, each ended
    // by CRLF.
    std::ofstream f(dir.path(name), std::ios::binary);
    if (!head.empty()) f << head << "\r\n\r\n";
    for (const auto& w : words) f << w << "\r\n";
    return dir.path16(name);
  }
  // The head mixes escaped angle brackets, quotes, a version, two entry languages and one
  // translation language; the five words are given unsorted.
  std::u16string sourceWithWords(const std::string& name) {
    return writeSource(name,
                       "<DICT_INFO><TITLE>Слова &lt;и&gt; дела</TITLE><VERSION>1.05</VERSION>"
                       "<SHORT_DESC>краткое \"описание\"</SHORT_DESC><COMMENT>a@b</COMMENT>"
                       "<LANGS>ru,en</LANGS><TRANS_LANGS>en</TRANS_LANGS><HELP>помощь</HELP>"
                       "<DESC>Описание словаря.</DESC></DICT_INFO>"_w,
                       {"кот"_w, "дом"_w, "ёж"_w, "арбуз"_w, "яма"_w});
  }

  // Each fixture instance gets its own temporary folder, and every file name in the tests is
  // relative to it.
  ziptest::TempDir dir;
  CoreLib::Language _language = CoreLib::LangNotSet;
};

}  // namespace

TEST_F(Dictionaries, ImportsItsHeadFromText) {
  WordListDict dict;
  ASSERT_TRUE(dict.loadFromText(sourceWithWords("words.txt")));
  EXPECT_TRUE(dict.isLoaded());
  EXPECT_EQ(dict.getLoadState(), DictLoadText);
  // In the title only &lt; is decoded, while &gt; stays as written.
  EXPECT_EQ(std::string(dict.getTitle()), "Слова <и&gt; дела"_w);
  EXPECT_EQ(std::string(dict.getDataVersion().format()), "1.05");
  EXPECT_EQ(std::string(dict.getShortDescription()), "краткое \"описание\""_w);
  EXPECT_EQ(std::string(dict.getComment()), "a@b");
  EXPECT_EQ(dict.getLanguage(), CoreLib::LangRussian);
  EXPECT_EQ(dict.getEntryLanguages(), 3);
  // LANGS ru,en gives the set 3 and TRANS_LANGS en gives 2, so in these sets ru is 1 and en is 2.
  EXPECT_EQ(dict.getTranslationLanguages(), 2);
  EXPECT_EQ(std::string(dict.getHelp()), "помощь"_w);
  EXPECT_EQ(std::string(dict.getDescription()), "Описание словаря."_w);
  EXPECT_EQ(dict.getEntryCount(), 5u);
  EXPECT_EQ(std::string(dict.words().itemAt(0)), "арбуз"_w);

  // No head: the whole source is entries; a head that does not parse is skipped.
  WordListDict plain;
  // An empty head string writes no head, so both lines are entries and the constructor's title
  // stays.
  ASSERT_TRUE(plain.loadFromText(writeSource("plain.txt", "", {"один"_w, "два"_w})));
  EXPECT_EQ(plain.getEntryCount(), 2u);
  EXPECT_EQ(std::string(plain.getTitle()), "Словарь слов"_w);
  WordListDict broken;
  ASSERT_TRUE(
      broken.loadFromText(writeSource("broken.txt", "<DICT_INFO><TITLE>x</DICT_INFO>", {"три"_w})));
  EXPECT_EQ(broken.getEntryCount(), 1u);
  // An empty path fails.
  EXPECT_FALSE(broken.loadFromText(u""));
}

TEST_F(Dictionaries, LanguageSetsAsText) {
  // The set 3 formats as the short Russian names, the same text the head writer produces.
  EXPECT_EQ(std::string(DictInfo::formatLanguageSet(3)), "рус,англ"_w);
  std::uint16_t set = 0;
  CoreLib::Language first = CoreLib::LangNotSet;
  EXPECT_TRUE(DictInfo::parseLanguageSet("рус,англ"_w, set, &first));  // what the writer writes
  EXPECT_EQ(set, 3);
  // Spaces after commas are accepted: en, de gives 2 | 8 = 10, with English as the first language.
  EXPECT_TRUE(DictInfo::parseLanguageSet("en, de", set, &first));
  EXPECT_EQ(first, CoreLib::LangEnglish);
  EXPECT_EQ(set, 10);
  // One unknown name makes the whole call fail and leaves the set untouched; presetting 77 shows
  // this.
  set = 77;
  EXPECT_FALSE(DictInfo::parseLanguageSet("xx,ru", set, &first));
  EXPECT_EQ(set, 77);

  // A head whose LANGS names no language first leaves language and set alone.
  WordListDict dict;
  // The preset 4 and the Russian default must both survive a LANGS that does not parse.
  dict.setEntryLanguages(4);
  ASSERT_TRUE(dict.loadFromText(
      writeSource("l.txt", "<DICT_INFO><LANGS>xx,ru</LANGS></DICT_INFO>", {"a"})));
  EXPECT_EQ(dict.getEntryLanguages(), 4);
  EXPECT_EQ(dict.getLanguage(), CoreLib::LangRussian);
}

TEST_F(Dictionaries, SavesAndLoadsFully) {
  WordListDict dict;
  ASSERT_TRUE(dict.loadFromText(sourceWithWords("words.txt")));
  // Further text and a base entry count are set after the import, so the round trip also checks
  // fields the source head did not set.
  dict.setFurtherText(0, "первый"_w);
  dict.setBaseEntryCount(4);
  const std::u16string path = dir.path16("words.dic");
  // Saving switches the load state to the container and records the file size. A description page
  // is written beside the file as the stem plus _desc.htm; no style sheet is written while the CSS
  // is empty.
  ASSERT_TRUE(dict.saveToFile(path));
  EXPECT_EQ(dict.getLoadState(), DictLoadContainer);
  EXPECT_EQ(dict.getFileSize(), std::filesystem::file_size(dir.path("words.dic")));
  EXPECT_TRUE(std::filesystem::exists(dir.path("words_desc.htm")));
  EXPECT_FALSE(std::filesystem::exists(dir.path("words.css")));

  WordListDict back;
  // No setLoadFully call, so this load is full and the reader is released once it ends.
  ASSERT_TRUE(back.loadFromFile(path));
  EXPECT_TRUE(back.isFullyLoaded());
  EXPECT_EQ(back.getReader(), nullptr);
  EXPECT_EQ(back.getEntryCount(), 5u);
  EXPECT_EQ(back.getBaseEntryCount(), 4u);
  EXPECT_EQ(std::string(back.getTitle()), "Слова <и&gt; дела"_w);
  EXPECT_EQ(std::string(back.getComment()), "a@b");  // the "@" survives the comment list
  EXPECT_EQ(std::string(back.getFurtherText(0)), "первый"_w);
  EXPECT_EQ(std::string(back.getDescription()), "Описание словаря."_w);
  EXPECT_EQ(std::string(back.getDataVersion().format()), "1.05");
  // The format version is the writer's own, separate from the data version 1.05 taken from the
  // head.
  EXPECT_EQ(std::string(back.getFormatVersion().format()), "1.00");
  EXPECT_EQ(back.getEntryLanguages(), 3);
  EXPECT_TRUE(back.getCss().isEmpty());
  EXPECT_EQ(std::string(back.words().itemAt(4)), "яма"_w);
  EXPECT_EQ(back.getEntry(1).getText(), CoreLib::StrEx("дом"_w));
}

TEST_F(Dictionaries, LoadsLazilyAndRefusesToSaveOverItsOwnFile) {
  WordListDict dict;
  ASSERT_TRUE(dict.loadFromText(sourceWithWords("words.txt")));
  dict.setCss("body { color: red }");
  const std::u16string path = dir.path16("words.dic");
  ASSERT_TRUE(dict.saveToFile(path));
  const std::string before = readFile(dir.path("words.dic"));

  WordListDict lazy;
  // setLoadFully(false) comes before loading; the reader then stays open and the word array stays
  // attached to it.
  lazy.setLoadFully(false);
  ASSERT_TRUE(lazy.loadFromFile(path));
  EXPECT_FALSE(lazy.isFullyLoaded());
  ASSERT_NE(lazy.getReader(), nullptr);
  EXPECT_TRUE(lazy.words().isAttached());
  // Lookup on the attached array finds кот at sorted position 3 of арбуз, дом, ёж, кот, яма.
  EXPECT_EQ(lazy.words().lookup("кот"_w, 0), 3);
  EXPECT_EQ(std::string(lazy.getCss()), "body { color: red }");
  // The container reports three components, the style sheet among them, because a CSS was set
  // before saving.
  EXPECT_NE(std::string(lazy.getContainerText()).find("components:   3"), std::string::npos);

  // Saving over the file the lazy dictionary is still reading from is refused, and the file's
  // bytes stay unchanged.
  EXPECT_FALSE(lazy.saveToFile(path));
  EXPECT_EQ(readFile(dir.path("words.dic")), before);
  ASSERT_TRUE(lazy.saveToFile(dir.path16("copy.dic")));  // reads its blocks from the open file
  WordListDict copy;
  ASSERT_TRUE(copy.loadFromFile(dir.path16("copy.dic")));
  EXPECT_EQ(copy.words().getCount(), 5);
  EXPECT_EQ(std::string(copy.getCss()), "body { color: red }");

  // Closing the file drops the reader and unloads the dictionary, whose data still lived in that
  // file.
  lazy.closeFile();
  EXPECT_EQ(lazy.getReader(), nullptr);
  EXPECT_FALSE(lazy.isLoaded());
}

TEST_F(Dictionaries, SaveRefusalsLeaveNoFile) {
  WordListDict empty;
  // A dictionary with no entries is refused before any file is created.
  EXPECT_FALSE(empty.saveToFile(dir.path16("empty.dic")));  // no entries
  EXPECT_FALSE(std::filesystem::exists(dir.path("empty.dic")));
  EXPECT_FALSE(empty.saveToFile(u""));

  // A save that fails half-way leaves the file it would have replaced as it was.
  WordListDict saved;
  ASSERT_TRUE(saved.loadFromText(sourceWithWords("words.txt")));
  ASSERT_TRUE(saved.saveToFile(dir.path16("words.dic")));
  const std::string before = readFile(dir.path("words.dic"));
  saved.failWrite();
  // With failWrite set, the save fails after the description is written. The old container must be
  // intact, and no leftover file with words.dic in its name may remain; words_desc.htm does not
  // match that name.
  EXPECT_FALSE(saved.saveToFile(dir.path16("words.dic")));
  EXPECT_EQ(readFile(dir.path("words.dic")), before);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.dir()))
    files += entry.path().filename().string().find("words.dic") != std::string::npos;
  EXPECT_EQ(files, 1);

  // A failing export leaves the text file it would have replaced as it was.
  WordListDict dict;
  ASSERT_TRUE(dict.loadFromText(sourceWithWords("words.txt")));
  // Seeded with "old" so that any partial export would show.
  std::ofstream(dir.path("out.txt")) << "old";
  dict.failExport();
  EXPECT_FALSE(dict.saveAsText(dir.path16("out.txt")));
  EXPECT_EQ(readFile(dir.path("out.txt")), "old");
}

TEST_F(Dictionaries, RefusesAnotherTypesFileAndUnsupportedVersions) {
  WordListDict dict;
  ASSERT_TRUE(dict.loadFromText(sourceWithWords("words.txt")));
  ASSERT_TRUE(dict.saveToFile(dir.path16("words.dic")));

  // The same components under the signature of the rhyme dictionaries.
  {
    // Copies the description and data components under the rhymes signature, so only the signature
    // differs from a valid explanatory file.
    CInpZipFile source;
    ASSERT_TRUE(source.open(dir.path16("words.dic"), ContainerSignature(DictType::explanatory)));
    COutZipFile other;
    ASSERT_TRUE(other.open(dir.path16("rhymes.dic"), ContainerSignature(DictType::rhymes)));
    ASSERT_TRUE(other.copyComponent(DictComponentInfo, source));
    ASSERT_TRUE(other.copyComponent(DictComponentData, source));
    other.close();
  }
  WordListDict reader;
  // The signature mismatch is refused, leaving the dictionary empty and unloaded.
  EXPECT_FALSE(reader.loadFromFile(dir.path16("rhymes.dic")));
  EXPECT_EQ(reader.getEntryCount(), 0u);
  EXPECT_FALSE(reader.isLoaded());

  // A description of format 2.00, which the explanatory type does not read.
  auto withVersion = [&](std::uint8_t major, std::uint8_t minor, std::uint8_t stage) {
    // Rewrites the first three bytes of the description component as major, minor and stage, then
    // rebuilds the file with the data copied unchanged. The same reader is reused across calls, so
    // each load replaces the previous one.
    CInpZipFile source;
    EXPECT_TRUE(source.open(dir.path16("words.dic"), ContainerSignature(DictType::explanatory)));
    CoreLib::HeapBuffer info;
    EXPECT_TRUE(source.readComponent(source.findComponent(DictComponentInfo), info));
    info.data()[0] = major;
    info.data()[1] = minor;
    info.data()[2] = stage;
    COutZipFile out;
    EXPECT_TRUE(out.open(dir.path16("version.dic"), ContainerSignature(DictType::explanatory)));
    EXPECT_TRUE(out.beginComponent(DictComponentInfo));
    out.write(info.data(), info.size());
    EXPECT_TRUE(out.copyComponent(DictComponentData, source));
    out.close();
    return reader.loadFromFile(dir.path16("version.dic"));
  };
  // Major 2 is refused and the default title remains; 1.51 alpha is refused while 1.50 fixed still
  // reads, with all five entries.
  EXPECT_FALSE(withVersion(2, 0, DictVersion::release));
  EXPECT_EQ(std::string(reader.getTitle()), "Словарь слов"_w);
  EXPECT_FALSE(withVersion(1, 51, DictVersion::alpha));
  EXPECT_TRUE(withVersion(1, 50, DictVersion::fixed));
  EXPECT_EQ(reader.getEntryCount(), 5u);

  // A style-sheet component with an empty text is refused.
  {
    CInpZipFile source;
    ASSERT_TRUE(source.open(dir.path16("words.dic"), ContainerSignature(DictType::explanatory)));
    COutZipFile out;
    ASSERT_TRUE(out.open(dir.path16("css.dic"), ContainerSignature(DictType::explanatory)));
    ASSERT_TRUE(out.copyComponent(DictComponentInfo, source));
    ASSERT_TRUE(out.beginComponent(DictComponentCss));
    // An empty string as the CSS component makes the whole load fail.
    out.writeString("");
    ASSERT_TRUE(out.copyComponent(DictComponentData, source));
    out.close();
  }
  EXPECT_FALSE(reader.loadFromFile(dir.path16("css.dic")));

  // A generic description reads any dictionary's type from its signature.
  struct AnyInfo : DictInfo {};
  AnyInfo any;
  // A bare DictInfo subclass has no type of its own, so readInfoFromFile takes the type from the
  // container signature.
  ASSERT_TRUE(any.readInfoFromFile(dir.path16("words.dic")));
  EXPECT_EQ(any.getType(), DictType::explanatory);
  EXPECT_EQ(std::string(any.getTitle()), "Слова <и&gt; дела"_w);
  // A missing file and an empty path both fail.
  EXPECT_FALSE(any.readInfoFromFile(dir.path16("missing.dic")));
  EXPECT_FALSE(any.readInfoFromFile(u""));
}

TEST_F(Dictionaries, ACancelledLoadEndsClearedAndIsNoError) {
  WordListDict dict;
  ASSERT_TRUE(dict.loadFromText(sourceWithWords("words.txt")));
  ASSERT_TRUE(dict.saveToFile(dir.path16("words.dic")));

  // This meter cancels at its first position report, so the load stops part-way.
  CancellingMeter meter;
  WordListDict loading(&meter);
  // The load returns false but records the cancel. The partial data is cleared and the meter's run
  // is ended.
  EXPECT_FALSE(loading.loadFromFile(dir.path16("words.dic")));
  EXPECT_TRUE(loading.isLoadCancelled());
  EXPECT_FALSE(loading.isLoaded());
  EXPECT_EQ(loading.getEntryCount(), 0u);
  EXPECT_EQ(loading.words().getCount(), 0);
  EXPECT_FALSE(meter.isRunning());

  // Failing to open a file is not a cancel.
  WordListDict plain;
  EXPECT_FALSE(plain.loadFromFile(dir.path16("missing.dic")));
  EXPECT_FALSE(plain.isLoadCancelled());
}

// Every load path (container, text, list of texts, build) goes through one skeleton: a
// failure leaves the dictionary empty and unloaded, ends the meter, and says why, with
// the file's name.
TEST_F(Dictionaries, AFailedLoadSaysWhyAndEndsItsMeter) {
  WordListDict source;
  ASSERT_TRUE(source.loadFromText(sourceWithWords("words.txt")));
  ASSERT_TRUE(source.saveToFile(dir.path16("words.dic")));
  // The same file with the string array of component 2 replaced by a header whose byte
  // total is 0.
  {
    // Copies every component except the data one, which gets only a 13-byte header. The container
    // still opens, and the failure comes from parsing component 2.
    CInpZipFile original;
    ASSERT_TRUE(original.open(dir.path16("words.dic"), CInpZipFile::anySignature));
    COutZipFile damaged;
    ASSERT_TRUE(damaged.open(dir.path16("damaged.dic"), original.getSignature()));
    for (int i = 0; i < original.getComponentCount(); ++i) {
      const std::uint16_t key = original.getComponent(i).key;
      if (key != DictComponentData) {
        ASSERT_TRUE(damaged.copyComponent(key, original));
        continue;
      }
      ASSERT_TRUE(damaged.beginComponent(key));
      const std::uint8_t header[13] = {0, 0, 0, 0, 5, 0, 0, 0, 0, 1, 0, 0, 0};
      damaged.write(header, sizeof header);
    }
    damaged.close();
  }
  {
    // empty.txt holds one blank line, so the import finds no words; list.txt names only that file.
    std::ofstream(dir.path("empty.txt"), std::ios::binary) << "\r\n";
    std::ofstream(dir.path("list.txt"), std::ios::binary) << "empty.txt\r\n";
  }

  // Each case pairs a load path with a fragment of the failure message that path must leave.
  struct Case {
    const char* what;
    std::function<bool(WordListDict&)> load;
    const char* reason;
  };
  const Case cases[] = {
      {"damaged container",
       [&](WordListDict& d) { return d.loadFromFile(dir.path16("damaged.dic")); },
       "damaged.dic: component 2, byte 4: string array: byte total out of range"},
      {"missing container", [&](WordListDict& d) { return d.loadFromFile(dir.path16("none.dic")); },
       "none.dic: cannot open"},
      {"text without words",
       [&](WordListDict& d) { return d.loadFromText(dir.path16("empty.txt")); },
       "empty.txt: the text does not read"},
      {"list of texts without words",
       [&](WordListDict& d) { return d.loadFromTextFiles(dir.path16("list.txt")); },
       "list.txt: the data does not read"},
      {"build without sources", [&](WordListDict& d) { return d.build(dir.path16("words.txt")); },
       "words.txt: the data does not read"},
  };
  for (const auto& c : cases) {
    MeterTesting::SilentMeter meter;
    WordListDict dict(&meter);
    // Loading a good container first gives the failing load earlier data to discard. The meter's
    // range is set afterwards so the test can see the failed load end a running meter.
    ASSERT_TRUE(dict.loadFromFile(dir.path16("words.dic"))) << c.what;
    meter.setRange(100, 20);  // a run the failed load must end
    EXPECT_FALSE(c.load(dict)) << c.what;
    EXPECT_FALSE(dict.isLoaded()) << c.what << ": nothing of the earlier load is left";
    EXPECT_EQ(dict.getEntryCount(), 0u) << c.what;
    EXPECT_EQ(dict.words().getCount(), 0) << c.what;
    EXPECT_FALSE(meter.isRunning()) << c.what;
    EXPECT_FALSE(dict.isLoadCancelled()) << c.what;
    EXPECT_NE(std::string(dict.getLoadFailure().c_str()).find(c.reason), std::string::npos)
        << c.what << ": " << dict.getLoadFailure().c_str();
    // A later successful load clears the recorded failure.
    ASSERT_TRUE(dict.loadFromFile(dir.path16("words.dic"))) << c.what;
    EXPECT_TRUE(dict.getLoadFailure().isEmpty()) << c.what << ": a success forgets the failure";
  }
}

TEST_F(Dictionaries, EveryLoadHasItsOwnGeneration) {
  WordListDict source;
  ASSERT_TRUE(source.loadFromText(sourceWithWords("words.txt")));
  ASSERT_TRUE(source.saveToFile(dir.path16("words.dic")));
  WordListDict dict, other;
  // The generation before any load is recorded too; every later load, of either dictionary, must
  // give a value not seen before.
  std::set<std::uint64_t> seen{dict.getLoadGeneration()};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(dict.loadFromFile(dir.path16("words.dic")));
    EXPECT_TRUE(seen.insert(dict.getLoadGeneration()).second) << "the same file loaded again";
    ASSERT_TRUE(other.loadFromFile(dir.path16("words.dic")));
    EXPECT_TRUE(seen.insert(other.getLoadGeneration()).second) << "another dictionary";
  }
  const std::uint64_t loaded = dict.getLoadGeneration();
  // Even a failed load gets a new generation, because it cleared the earlier data.
  EXPECT_FALSE(dict.loadFromFile(dir.path16("missing.dic")));
  EXPECT_NE(dict.getLoadGeneration(), loaded) << "a failed load replaced the data too";
}

TEST_F(Dictionaries, TextRoundTripKeepsTheHead) {
  WordListDict dict;
  ASSERT_TRUE(dict.loadFromText(sourceWithWords("words.txt")));
  // Help text with < and & checks that both characters survive writing and reading the head.
  dict.setHelp("if a < b & c"_w);
  ASSERT_TRUE(dict.saveAsText(dir.path16("again.txt")));
  EXPECT_TRUE(std::filesystem::exists(dir.path("again_desc.htm")));
  const std::string text = readFile(dir.path("again.txt"));
  // The head comes first in the file, and the languages are written by their short Russian names,
  // not the codes the source used.
  EXPECT_EQ(text.find("<DICT_INFO><TITLE>"), 0u);
  EXPECT_NE(text.find("<LANGS>рус,англ</LANGS>"_w), std::string::npos);

  WordListDict back;
  ASSERT_TRUE(back.loadFromText(dir.path16("again.txt")));
  EXPECT_EQ(std::string(back.getTitle()), std::string(dict.getTitle()));
  EXPECT_EQ(std::string(back.getHelp()), "if a < b & c"_w);
  EXPECT_EQ(std::string(back.getComment()), "a@b");
  EXPECT_EQ(back.getEntryLanguages(), 3);
  EXPECT_EQ(back.getTranslationLanguages(), 2);
  EXPECT_EQ(back.getEntryCount(), 5u);
}

TEST_F(Dictionaries, ImportFromAListOfFiles) {
  writeSource("a.txt", "<DICT_INFO><TITLE>Из списка</TITLE></DICT_INFO>"_w, {"один"_w, "два"_w});
  writeSource("b.txt", "", {"три"_w});
  // LF endings and a missing middle file: the missing one is skipped, and the other two give three
  // words with the title from the first file's head.
  std::ofstream(dir.path("list.lst"), std::ios::binary) << "a.txt\nmissing.txt\nb.txt\n";
  WordListDict dict;
  ASSERT_TRUE(dict.loadFromTextFiles(dir.path16("list.lst")));
  EXPECT_EQ(dict.getLoadState(), DictLoadTextFiles);
  EXPECT_EQ(std::string(dict.getTitle()), "Из списка"_w);
  EXPECT_EQ(dict.words().getCount(), 3);

  std::ofstream(dir.path("none.lst"), std::ios::binary) << "missing.txt\n";
  WordListDict none;
  // When every listed file is missing, finishTextImport still runs and fails the import because no
  // word was read.
  EXPECT_FALSE(none.loadFromTextFiles(dir.path16("none.lst")));
  EXPECT_TRUE(none.finished());  // called, and it reports the empty import
}

TEST_F(Dictionaries, DescriptionCardAndPage) {
  WordListDict dict;
  // Quotation marks become italics; a lone one closes them.
  dict.setShortDescription("слово \"в кавычках\""_w);
  CoreLib::HtmlPage page;
  dict.getInfoHtml(page, false);
  EXPECT_NE(std::string(page.getHtml()).find("<h3>слово <i>в кавычках</i></h3>"_w),
            std::string::npos);
  dict.setShortDescription("один \"два"_w);
  page.clear();
  dict.getInfoHtml(page, false);
  EXPECT_NE(std::string(page.getHtml()).find("<h3>один </i>два</h3>"_w), std::string::npos);

  // With both title and short description empty, no header element is written.
  dict.setTitle("");
  dict.setShortDescription("");
  page.clear();
  dict.getInfoHtml(page, false);
  EXPECT_EQ(std::string(page.getHtml()).find("class='header'"), std::string::npos);

  ASSERT_TRUE(dict.loadFromText(sourceWithWords("words.txt")));
  ASSERT_TRUE(dict.saveToFile(dir.path16("words.dic")));
  page.clear();
  // The detailed card shows the file name, the data version, and the size in whole kilobytes, that
  // is, the file size divided by 1024.
  dict.getInfoHtml(page, true);
  const std::string detailed = page.getHtml().c_str();
  EXPECT_NE(detailed.find(" Kb</td></tr>"), std::string::npos);
  EXPECT_NE(detailed.find("<td align=left> words.dic </td> <td> 1.05 </td>"), std::string::npos)
      << detailed;
  EXPECT_NE(detailed.find(std::to_string(dict.getFileSize() / 1024) + " Kb"), std::string::npos);

  // The page written beside the dictionary gives its description back.
  const std::string pageText = readFile(dir.path("words_desc.htm"));
  EXPECT_NE(pageText.find("<div class='help'>"), std::string::npos);
  // It names its style sheets beside itself, and no folder: it is valid wherever the
  // program folder goes.
  EXPECT_NE(pageText.find("<link href=\"main.css\""), std::string::npos) << pageText;
  EXPECT_NE(pageText.find("<link href=\"words.css\""), std::string::npos) << pageText;
  EXPECT_EQ(pageText.find(dir.dir().string()), std::string::npos) << pageText;
  EXPECT_EQ(pageText.find("file:"), std::string::npos) << pageText;
  EXPECT_EQ(pageText.find(".."), std::string::npos) << pageText;
  // After setDescription(""), getDescription reads the description back from the help block of the
  // page saved beside the container.
  WordListDict back;
  ASSERT_TRUE(back.loadFromFile(dir.path16("words.dic")));
  back.setDescription("");
  EXPECT_EQ(std::string(back.getDescription()), "Описание словаря."_w);

  // A page without a help block gives no description, not the whole page.
  std::ofstream(dir.path("words_desc.htm"), std::ios::binary)
      << "<html><body><div>x</div></body></html>";
  back.setDescription("");
  EXPECT_TRUE(back.getDescription().isEmpty());
}

TEST_F(Dictionaries, ReadingADescriptionSwitchesTheLanguage) {
  WordListDict dict;
  ASSERT_TRUE(dict.loadFromText(
      writeSource("en.txt", "<DICT_INFO><LANGS>en</LANGS></DICT_INFO>", {"cat", "dog"})));
  EXPECT_EQ(dict.getLanguage(), CoreLib::LangEnglish);
  ASSERT_TRUE(dict.saveToFile(dir.path16("en.dic")));
  // Resetting to Russian before the load shows that reading the description, not the earlier
  // import, switches to English.
  CoreLib::setLanguage(CoreLib::LangRussian);
  WordListDict back;
  ASSERT_TRUE(back.loadFromFile(dir.path16("en.dic")));
  EXPECT_EQ(back.getLanguage(), CoreLib::LangEnglish);
  EXPECT_EQ(CoreLib::getCurrentAlphabet().language(), CoreLib::LangEnglish);
  // clear() switches the global language back to Russian, the one current before the load.
  back.clear();
  EXPECT_EQ(CoreLib::getCurrentAlphabet().language(), CoreLib::LangRussian);
}

TEST_F(Dictionaries, MorphologicalDictionaryOfTheSameLanguageOnly) {
  CoreLib::CPtr<WordListDict> dict(new WordListDict);
  CoreLib::CPtr<WordListDict> russian(new WordListDict);
  CoreLib::CPtr<WordListDict> english(new WordListDict);
  english->setLanguage(CoreLib::LangEnglish);
  EXPECT_TRUE(dict->setMorphDict(russian.get()));
  EXPECT_EQ(dict->getMorphDict(), russian.get());
  // A dictionary of another language is not taken; the call still returns true and the earlier
  // morphological dictionary stays.
  EXPECT_TRUE(dict->setMorphDict(english.get()));
  EXPECT_EQ(dict->getMorphDict(), russian.get());
  // Passing nullptr detaches it.
  EXPECT_TRUE(dict->setMorphDict(nullptr));
  EXPECT_EQ(dict->getMorphDict(), nullptr);
}
