/*
 * Holds a dictionary's description: type, format and data versions, language, titles and comments,
 * language and zone bit sets, counts and statistics tables. It reads and writes this description
 * as the info component of a container, in a fixed field order that both sides must share. It also
 * reads and writes the XML head of the text form. It renders the HTML info page and writes it
 * beside the dictionary as the description page. getDescription later reads the help block of that
 * page back when no description is stored. Clearing and reading also set the process-wide CoreLib
 * language to the dictionary's language.
 */
#include "dictlib/dictionary/DictInfo.h"

#include <cstring>

#include "corelib/BufFile.h"
#include "corelib/DelimitedList.h"
#include "corelib/Path.h"
#include "dictlib/container/InpZipFile.h"
#include "dictlib/container/OutZipFile.h"
#include "dictlib/xml/XmlNode.h"
#include "dictlib/xml/XmlParser.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"
#include "platform/File.h"
#include "platform/SystemTime.h"

namespace DictLib {

using namespace CoreLib::literals;

namespace {

// Column names of statistics tables 1 to 3, in column order. The static_assert below pins the
// three counts, so changing a list means changing it too.
const char* const kZones[] = {
    "загл."_w,   "описание"_w, "тем."_w,    "грам."_w,    "сем."_w,   "этимол."_w,  "стил."_w,
    "произн."_w, "кр.толк."_w, "д.толк."_w, "кр.пер."_w,  "д.пер."_w, "син."_w,     "ант."_w,
    "пар."_w,    "род.сл."_w,  "сравн."_w,  "мет."_w,     "рифмы"_w,  "вид.пара"_w, "фраз."_w,
    "идиома"_w,  "иллюстр."_w, "парад."_w,  "картинки"_w, "звуки"_w,  "видео"_w,    "см."_w,
    "www",       "библ."_w,    "ком."_w,    "п.ком."_w,   "част."_w,
};
const char* const kTopics[] = {
    "биол."_w,  "бот."_w,    "зоол."_w,  "анат."_w,  "антроп."_w, "физиол."_w, "мед."_w,
    "вет."_w,   "псих."_w,   "педаг."_w, "образ."_w, "грам."_w,   "линг."_w,   "филолог."_w,
    "мат."_w,   "лог."_w,    "геом."_w,  "геод."_w,  "геогр."_w,  "метеор."_w, "гидр."_w,
    "геол."_w,  "мин."_w,    "хим."_w,   "физ."_w,   "астр."_w,   "демогр."_w, "этногр."_w,
    "полит."_w, "ист."_w,    "арх."_w,   "экон."_w,  "банк."_w,   "бухг."_w,   "ком."_w,
    "юр."_w,    "тех."_w,    "комп."_w,  "рад."_w,   "эл."_w,     "фот."_w,    "ав."_w,
    "авт."_w,   "ж.-д."_w,   "мор."_w,   "воен."_w,  "горн."_w,   "мет."_w,    "текст."_w,
    "тип."_w,   "полигр."_w, "агр."_w,   "с.-х."_w,  "лит."_w,    "фил."_w,    "рел."_w,
    "муз."_w,   "театр."_w,  "кино"_w,   "изобр."_w, "арх."_w,    "сп."_w,
};
const char* const kStyles[] = {
    "нейтр."_w, "высок."_w, "книжн."_w,   "поэт."_w,    "офиц."_w,
    "проф."_w,  "устар."_w, "перен."_w,   "редк."_w,    "разг."_w,
    "прост."_w, "груб."_w,  "неодобр."_w, "пренебр."_w, "шутл."_w,
};
static_assert(std::size(kZones) == 33 && std::size(kTopics) == 62 && std::size(kStyles) == 15);

// Indexed by month minus one in formatFileTime; the Russian list is used when the default language
// is Russian.
const char* const kRussianMonths[] = {"янв"_w, "фев"_w, "мар"_w, "апр"_w, "май"_w, "июн"_w,
                                      "июл"_w, "авг"_w, "сен"_w, "окт"_w, "ноя"_w, "дек"_w};
const char* const kEnglishMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The type a container's signature stands for; "all" for any other signature.
DictType typeOfSignature(std::uint32_t signature) {
  // The subtraction wraps for signatures below the base, so they fail the range test. For example,
  // base + 0x02000000 gives d = 0x02000000, which is type 2 when 2 is below "all". The base itself
  // gives type 0.
  const std::uint32_t d = signature - 0x03931B62u;
  if (d % 0x1000000u == 0 && d < 0x10000000u + 0x1000000u && d / 0x1000000u < DictType::all)
    return static_cast<std::uint8_t>(d / 0x1000000u);
  return DictType::all;
}

std::string toUtf8(std::u16string_view path) { return CoreLib::toSystemPath(path); }

CoreLib::StrEx to8bit(std::u16string_view text) {
  const std::string s = Platform::utf16ToCp1251(text);
  return CoreLib::StrEx(s.c_str(), static_cast<int>(s.size()));
}

// For example, "dir/x.dic" becomes the full path of "dir/x".
std::u16string withoutExtension(std::u16string_view path) {
  CoreLib::Path p(path);
  p.setExtension(u"");
  return p.getFullPath(false);
}

// The writer escapes "<" and a bare "&" of the head's texts; a text read back from the
// head is unescaped so that it comes back as it was written.
CoreLib::StrEx unescapeHeadText(const CoreLib::StrEx& text) {
  CoreLib::StrEx out = text;
  // "&lt;" is handled first and as a whole; only "&amp;" needs the context check in the loop
  // below.
  out.replace("&lt;", "<");
  std::string s(out.c_str(), static_cast<std::size_t>(out.length()));
  std::string result;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, 5, "&amp;") == 0) {
      // Kept as a reference unless the writer would have escaped the bare "&" it stands
      // for, that is unless what follows reads as a reference itself.
      std::size_t j = i + 5;
      bool reference = false;
      if (j < s.size() && s[j] == '#') {
        std::size_t k = j + 1;
        if (k < s.size() && (s[k] == 'x' || s[k] == 'X')) ++k;
        const std::size_t digits = k;
        while (k < s.size() && std::isxdigit(static_cast<unsigned char>(s[k]))) ++k;
        // A numeric reference needs at least one (hex) digit and a closing ';'. "&amp;#x41;" stays
        // as written, "&amp;#;" does not.
        reference = k > digits && k < s.size() && s[k] == ';';
      } else {
        std::size_t k = j;
        while (k < s.size() && (std::isalnum(static_cast<unsigned char>(s[k])) || s[k] == '_' ||
                                s[k] == '.' || s[k] == '-' || s[k] == ':'))
          ++k;
        // A named reference needs at least one name character before the ';'. "&amp;lt;" stays as
        // written because "lt;" follows it.
        reference = k > j && k < s.size() && s[k] == ';';
      }
      // For example, "A &amp; B" becomes "A & B". The "+= 4" and the loop's increment together
      // skip the five characters of "&amp;".
      if (!reference) {
        result += '&';
        i += 4;
        continue;
      }
    }
    result += s[i];
  }
  return CoreLib::StrEx(result.c_str(), static_cast<int>(result.size()));
}

}  // namespace

// Table 0 gets one column per language 0 to 7 and two rows. Tables 1 to 3 take their columns from
// the lists above and get one count row each. clear() then sets every field to its default.
DictInfo::DictInfo() : _gramTable(GramCompositionTable::categories, CoreLib::LangRussian) {
  _tables[0].setTitle("Язык"_w);
  for (int l = 0; l < 8; ++l)
    _tables[0].addColumn(getLanguageNames(static_cast<CoreLib::Language>(l), CoreLib::LangRussian)
                             .getAbbreviation());
  _tables[0].addRow("Статьи"_w);
  _tables[0].addRow("Переводы"_w);
  _tables[1].setTitle("Зоны статей"_w);
  for (const char* name : kZones) _tables[1].addColumn(name);
  _tables[2].setTitle("Тематика статей"_w);
  for (const char* name : kTopics) _tables[2].addColumn(name);
  _tables[3].setTitle("Стиль заголовочных слов"_w);
  for (const char* name : kStyles) _tables[3].addColumn(name);
  for (int t = 1; t < 4; ++t) _tables[t].addRow("Кол-во"_w);
  _alphabet = &CoreLib::getAlphabet(CoreLib::LangRussian);
  clear();
  _gramTable.setLanguage(CoreLib::LangRussian);
}

void DictInfo::setLanguage(CoreLib::Language language) {
  _language = language;
  _alphabet = &CoreLib::getAlphabet(language);
}

// The type is kept, and the versions are reset to the current ones for that type. The process-wide
// CoreLib language is reset to Russian as well.
void DictInfo::clear() {
  _path.clear();
  _comment.empty();
  for (CoreLib::StrEx& text : _further) text.empty();
  _desc.empty();
  _help.empty();
  _language = CoreLib::LangRussian;
  takeVersionsOfType();
  _alphabet = &CoreLib::getAlphabet(CoreLib::LangRussian);
  CoreLib::setLanguage(CoreLib::LangRussian);
  _further16 = 0;
  _entryLanguages = _translationLanguages = 0;
  _entryZones = _topics = 0;
  _headwordStyles = 0;
  _partsOfSpeech = 0;
  _grammemes = 0;
  _flags = 0;
  clearStatistics();
}

void DictInfo::takeVersionsOfType() {
  // A type without a current format or data version gets a default-constructed DictVersion.
  if (!getCurrentFormatVersion(_type, _formatVersion)) _formatVersion = DictVersion();
  if (!DictLib::getDataVersion(_type, CoreLib::LangRussian, _dataVersion))
    _dataVersion = DictVersion();
}

void DictInfo::setType(DictType type) {
  _type = type;
  takeVersionsOfType();
}

void DictInfo::clearStatistics() {
  // The file size is reset to all ones, not to 0. The two component sizes are reset too.
  _fileSize = 0xFFFFFFFF;
  _fileTime = 0;
  _entryCount = _baseEntryCount = _errorCount = _further32 = 0;
  for (DictStatTable& table : _tables) table.clearCounters();
  _gramTable.clearCounters();
  _componentSizes[0] = _componentSizes[1] = 0;
}

void DictInfo::takeFileDetails(std::u16string_view path, std::uint32_t size) {
  _path = path;
  _fileSize = size;
  // The time is 0 when the file cannot be opened, and a negative time is clamped to 0.
  Platform::File file;
  _fileTime = file.open(toUtf8(path), Platform::File::modeRead)
                  ? std::max<std::int64_t>(file.modificationTime(), 0)
                  : 0;
}

bool DictInfo::readComponentSizes(CInpZipFile& reader) {
  const int info = reader.findComponent(DictComponentInfo);
  const int data = reader.findComponent(DictComponentData);
  // Both components are required; the sizes are left untouched when either one is missing.
  if (info < 0 || data < 0) return false;
  _componentSizes[0] = reader.getComponentSize(info);
  _componentSizes[1] = reader.getComponentSize(data);
  return true;
}

bool DictInfo::readInfoFromFile(std::u16string_view path) {
  // Cleared both before and after a failed read, so a failure never leaves a partial description.
  clear();
  if (path.empty()) return false;
  try {
    CInpZipFile reader;
    if (reader.open(path, ContainerSignature()) && readComponentSizes(reader) && read(reader)) {
      takeFileDetails(path, reader.getLength());
      return true;
    }
  } catch (const Platform::FileError&) {
  }
  clear();
  return false;
}

bool DictInfo::read(CInpZipFile& reader) {
  // An unknown signature fails the read before anything is changed.
  const DictType type = typeOfSignature(reader.getSignature());
  if (type == DictType::all) return false;
  _type = type;
  const int component = reader.findComponent(DictComponentInfo);
  if (component < 0 || !reader.selectComponent(component)) return false;
  takeFileDetails(reader.getFilePath(), reader.getLength());

  DictVersion version;
  // Only a supported format version is accepted. The fields below must be read in exactly the
  // order that write puts them.
  if (!reader.readVersion(version) || !isFormatVersionSupported(_type, version)) return false;
  _formatVersion = version;
  reader.readVersion(_dataVersion);
  reader.readString(_freeText);
  std::uint8_t language = 0;
  std::uint16_t further16 = 0, entryLanguages = 0, translationLanguages = 0, styles = 0;
  std::uint64_t zones = 0, topics = 0, grammemes = 0;
  reader.readInt32(_flags);
  reader.readInt32(_entryCount);
  reader.readInt32(_errorCount);
  reader.readInt32(_further32);
  reader.readByte(_furtherByte);
  reader.readByte(language);
  reader.readInt16(further16);
  reader.readInt16(entryLanguages);
  reader.readInt16(translationLanguages);
  reader.readInt64(zones);
  reader.readInt64(topics);
  reader.readInt16(styles);
  reader.readInt32(_partsOfSpeech);
  reader.readInt64(grammemes);
  // A language byte above LangNotSet is stored as LangNotSet.
  _language = language <= CoreLib::LangNotSet ? static_cast<CoreLib::Language>(language)
                                              : CoreLib::LangNotSet;
  _further16 = further16;
  _entryLanguages = entryLanguages;
  _translationLanguages = translationLanguages;
  _entryZones = zones;
  _topics = topics;
  _headwordStyles = styles;
  _grammemes = grammemes;

  CoreLib::StrEx text;
  // An empty stored title or short description leaves the current one as it is.
  if (reader.readString(text) && !text.isEmpty()) _title = text;
  text.empty();
  if (reader.readString(text) && !text.isEmpty()) _shortDesc = text;
  CoreLib::StrEx comments;
  reader.readString(comments);
  // The comment list holds, split on '@', the comment, each further text in turn, then the base
  // entry count. A missing or non-numeric count gives 0.
  CoreLib::DelimitedList list(comments, '@');
  list.next(_comment);
  for (CoreLib::StrEx& further : _further) list.next(further);
  std::uint32_t base = 0;
  _baseEntryCount = list.nextUInt(base) ? base : 0;
  reader.readString(_desc);
  reader.readString(_help);
  for (DictStatTable& table : _tables) table.read(reader);
  _gramTable.read(reader);

  // The alphabet and the process-wide language follow the language just read.
  _alphabet = &CoreLib::getAlphabet(_language);
  CoreLib::setLanguage(_language);
  return true;
}

bool DictInfo::write(COutZipFile& writer) {
  // The "all" type and an unsupported format version are refused before anything is written.
  if (_type == DictType::all || !isFormatVersionSupported(_type, _formatVersion)) return false;
  if (!writer.beginComponent(DictComponentInfo)) return false;
  writer.writeVersion(_formatVersion);
  writer.writeVersion(_dataVersion);
  writer.writeString(
      std::string_view(_freeText.c_str(), static_cast<std::size_t>(_freeText.length())));
  writer.writeInt32(_flags);
  writer.writeInt32(_entryCount);
  writer.writeInt32(_errorCount);
  writer.writeInt32(_further32);
  writer.writeByte(_furtherByte);
  writer.writeByte(_language);
  writer.writeInt16(_further16);
  writer.writeInt16(_entryLanguages);
  writer.writeInt16(_translationLanguages);
  writer.writeInt64(_entryZones);
  writer.writeInt64(_topics);
  writer.writeInt16(_headwordStyles);
  writer.writeInt32(_partsOfSpeech);
  writer.writeInt64(_grammemes);
  writer.writeString(_title.c_str());
  writer.writeString(_shortDesc.c_str());
  CoreLib::DelimitedList list('@');
  list.append(_comment);
  for (const CoreLib::StrEx& further : _further) list.append(further);
  list.appendUInt(_baseEntryCount);
  writer.writeString(list.getText().c_str());
  // getDescription may fill the description from the page beside the file, and that text is then
  // stored in the container.
  writer.writeString(getDescription().c_str());
  writer.writeString(_help.c_str());
  for (const DictStatTable& table : _tables) table.write(writer, DictStatTable::storeAllColumns);
  _gramTable.write(writer, DictStatTable::storeAllColumns);
  return true;
}

CoreLib::StrEx DictInfo::getText() {
  CoreLib::StrEx text;
  appendStatisticsText(text);
  return text;
}

void DictInfo::appendStatisticsText(CoreLib::StrEx&) {}

bool DictInfo::importText(CoreLib::CInpBufFile&) { return false; }

bool DictInfo::exportText(CoreLib::COutBufFile&) { return false; }

// Returns whether the parsed version differs from the current one; it is stored only then.
bool DictInfo::setDataVersionFromText(const char* text) {
  DictVersion version;
  version.parse(CoreLib::StrEx(text));
  if (version == _dataVersion) return false;
  _dataVersion = version;
  return true;
}

// For example, set 0b101 gives the abbreviations of languages 0 and 2, each without a trailing
// '.', joined as "a,b". Bits 8 and above are not looked at.
CoreLib::StrEx DictInfo::formatLanguageSet(std::uint16_t set) {
  CoreLib::StrEx text;
  for (int l = 0; l < 8; ++l) {
    if ((set & (1u << l)) == 0) continue;
    const char* name = getLanguageNames(static_cast<CoreLib::Language>(l), CoreLib::defaultLanguage)
                           .getAbbreviation();
    std::size_t n = std::strlen(name);
    if (n > 0 && name[n - 1] == '.') --n;
    if (!text.isEmpty()) text += ',';
    text.append(name, static_cast<int>(n));
  }
  return text;
}

// The shortened abbreviations that formatLanguageSet writes are read too, so that a head
// written by writeInfoXml keeps its language sets when it is read back.
bool DictInfo::parseLanguageSet(const CoreLib::StrEx& text, std::uint16_t& set,
                                CoreLib::Language* first) {
  auto parseOne = [](CoreLib::StrEx item, CoreLib::Language& language) {
    item.collapseSpaces();
    if (item.isEmpty()) return false;
    // Each item is tried as written and then with a '.' added, which undoes the trim that
    // formatLanguageSet makes.
    return fromString(item, language) || fromString(item + ".", language);
  };
  CoreLib::DelimitedList list(text, ',');
  CoreLib::StrEx item;
  std::uint16_t result = 0;
  bool firstItem = true;
  while (list.next(item)) {
    CoreLib::Language language = CoreLib::LangNotSet;
    const bool named = parseOne(item, language);
    // When a first language is asked for, the first item must name one, otherwise the whole set is
    // refused.
    if (firstItem && first) {
      if (!named) return false;
      *first = language;
    }
    firstItem = false;
    // Unknown items, and languages above LangLatin, add no bit.
    if (named && language <= CoreLib::LangLatin)
      result = static_cast<std::uint16_t>(result | (1u << language));
  }
  // An empty list fails when a first language is asked for. Otherwise it gives the empty set.
  if (firstItem && first) return false;
  set = result;
  return true;
}

bool DictInfo::readInfoXml(CoreLib::CInpBufFile& file) {
  CoreLib::StrEx element;
  CoreLib::StrEx line;
  bool found = false;
  // The head must open on the first line. At most kMaxHeadLines + 1 lines, each trimmed, are
  // gathered until the closing tag.
  if (file.readLine(line) && line.find("<DICT_INFO>") >= 0) {
    for (int n = 0; n <= kMaxHeadLines; ++n) {
      if (n > 0 && !file.readLine(line)) break;
      line.trimLeft();
      line.trimRight();
      element += line;
      element += '\n';
      if (line.find("</DICT_INFO>") >= 0) {
        found = true;
        break;
      }
    }
  }
  if (!found) {
    // No head: the whole source is entries, from its first line.
    const std::u16string path = file.getFilePath();
    file.close();
    file.open(path);
    return false;
  }
  CXMLParser parser;
  try {
    // A head that does not parse returns false, with its lines already consumed from the file.
    parser.parse(element);
  } catch (const CXMLParserException&) {
    return false;
  }
  const CXMLNode* head = parser.getRoot() ? parser.getRoot()->findChild("DICT_INFO") : nullptr;
  if (!head) return false;

  CoreLib::StrEx text;
  // Only tags that are present overwrite a field; the others keep their values.
  auto take = [&](const char* name, CoreLib::StrEx& field) {
    CoreLib::StrEx value;
    if (!head->readChildText(name, value)) return false;
    field = unescapeHeadText(value);
    return true;
  };
  take("TITLE", _title);
  if (take("VERSION", text)) setDataVersionFromText(text);
  take("SHORT_DESC", _shortDesc);
  take("COMMENT", _comment);
  if (take("LANGS", text)) {
    CoreLib::Language language = CoreLib::LangNotSet;
    std::uint16_t set = 0;
    // The first language of the list becomes the dictionary's language, process-wide too. A list
    // that does not parse changes nothing.
    if (parseLanguageSet(text, set, &language)) {
      _entryLanguages = set;
      setLanguage(language);
      CoreLib::setLanguage(language);
    }
  }
  if (take("TRANS_LANGS", text)) {
    std::uint16_t set = 0;
    if (parseLanguageSet(text, set, nullptr)) _translationLanguages = set;
  }
  take("HELP", _help);
  take("DESC", _desc);
  return true;
}

bool DictInfo::writeInfoXml(CoreLib::COutBufFile& file) {
  writeInfoHead(file);
  return writeDescriptionPage(file.getFilePath(), false);
}

void DictInfo::writeInfoHead(CoreLib::COutBufFile& file) {
  CXMLParser parser;
  // DESC is not written into the head; the description goes to the page that writeDescriptionPage
  // writes.
  CXMLNode* head = parser.parseToRoot()->addChild("DICT_INFO");
  head->addChild("TITLE", _title);
  head->addChild("VERSION", _dataVersion.format());
  head->addChild("SHORT_DESC", _shortDesc);
  head->addChild("COMMENT", _comment);
  head->addChild("LANGS", formatLanguageSet(_entryLanguages));
  head->addChild("TRANS_LANGS", formatLanguageSet(_translationLanguages));
  head->addChild("HELP", _help);
  file.writeLine(head->write());
  file.writeNewLine();
}

void DictInfo::writeStatisticsXml(CoreLib::HtmlPage& page, bool details) {
  page.beginTable("", "dictInfo");
  page.writeNumberRow("Статьи"_w, static_cast<std::int32_t>(_entryCount));
  // The base-count row appears only when that count is non-zero; the error row needs the details
  // and a non-zero count.
  if (_baseEntryCount > 0)
    page.writeNumberRow("<i>базовые</i>"_w, static_cast<std::int32_t>(_baseEntryCount));
  if (details && _errorCount != 0)
    page.writeNumberRow("Ошибки"_w, static_cast<std::int32_t>(_errorCount), true);
  page.endTable();
}

void DictInfo::getInfoHtml(CoreLib::HtmlPage& page, bool details) {
  CoreLib::StrEx& html = page.getHtml();
  // The outer div is closed last, and the help div just before it. getDescription relies on this
  // when it reads the page back.
  html += "<div class='msg'>\n";
  if (!_title.isEmpty()) {
    html += "<div class='header'>\n<h2>";
    html += _title;
    html += "</h2>\n";
    if (!_shortDesc.isEmpty()) {
      // Quotation marks become italics: each opens one, the last closes it.
      CoreLib::StrEx desc = _shortDesc;
      // For example, a "b" c becomes a <i>b<i> c. The '/' inserted after the '<' of the last tag
      // turns it into </i>.
      desc.replace("\"", "<i>");
      const int last = desc.reverseFind("<i>", -1);
      if (last >= 0) desc.insert(last + 1, '/');
      html += "<h3>";
      html += desc;
      html += "</h3>\n";
    }
    // The further texts at indexes 0 and 3 share one subheading, joined by ", " when both are
    // present.
    if (!_further[0].isEmpty() || !_further[3].isEmpty()) {
      html += "<h3>";
      html += _further[0];
      if (!_further[0].isEmpty() && !_further[3].isEmpty()) html += ", ";
      html += _further[3];
      html += "</h3>\n";
    }
    html += "</div>\n";
  }
  html += "<div class='info'>\n";
  if (details) {
    page.beginTable("", "");
    html += "<tr><th>Файл</th> <th>Версия</th> <th>Создан</th> <th>Размер</th></tr>\n"_w;
    html += "<tr align=right> ";
    // The size is shown in whole kilobytes, rounded down: 1536 bytes show as 1 Kb.
    html += CoreLib::formatString(
        "<td align=left> %s </td> <td> %s </td> <td> %s </td> <td> %d Kb</td></tr>\n",
        to8bit(getFileName()).c_str(), _dataVersion.format().c_str(), formatFileTime().c_str(),
        static_cast<int>(_fileSize / 1024));
    page.endTable();
  }
  writeStatisticsXml(page, details);
  if (details) {
    static const int kOptions[kTableCount] = {0x803, 0x801, 0x841, 0x801, 0x193};
    for (int t = 0; t < kTableCount; ++t)
      html += getTable(t).getHtmlRows(kOptions[t], t == 4 ? 29 : 0);
  }
  html += "</div>\n";
  const CoreLib::StrEx& description = getDescription();
  if (!description.isEmpty()) {
    html += "<div class='help'>\n\n";
    html += description;
    html += "\n\n</div>\n";
  }
  html += "</div>\n";
}

const CoreLib::StrEx& DictInfo::getDescription() {
  // A stored description, or a dictionary without a path, returns at once; the page is read only
  // to fill an empty one.
  if (!_desc.isEmpty() || _path.empty()) return _desc;
  CoreLib::StrEx page;
  try {
    if (!CoreLib::readTextFile(getDescriptionPagePath(), page)) return _desc;
  } catch (const Platform::FileError&) {
    return _desc;
  }
  // A page without the help block has no description: nothing of it is taken.
  int start = page.find("<div class='help'>");
  int markerLength = static_cast<int>(std::strlen("<div class='help'>"));
  // Both quote styles have the same length, so one marker length serves both searches.
  if (start < 0) start = page.find("<div class=\"help\">");
  if (start < 0) return _desc;
  // The text kept runs from the end of the help marker to the second-to-last "</div>", that is,
  // the help div's own closing tag in a page laid out as getInfoHtml writes it.
  const int end = page.reverseFind("</div>", -1);
  const int secondLast = end > 0 ? page.reverseFind("</div>", end - 1) : -1;
  // A page whose second-to-last closing tag comes before the end of the marker gives no
  // description.
  if (secondLast < start + markerLength) return _desc;
  CoreLib::StrEx description = page.mid(start + markerLength, secondLast - start - markerLength);
  description.trimLeft();
  description.trimRight();
  _desc = description;
  return _desc;
}

std::u16string DictInfo::descriptionPagePath(std::u16string_view path) {
  // For example, "dir/x.dic" gives "dir/x_desc.htm".
  return withoutExtension(path) + u"_desc.htm";
}

std::u16string DictInfo::getDescriptionPagePath() const { return descriptionPagePath(_path); }

bool DictInfo::writeDescriptionPage(std::u16string_view path, bool details) {
  // The page travels with the program folder (installed, copied, moved): its style sheets
  // are named beside it, never by the folder it was written in nor above it.
  CoreLib::HtmlPageSettings settings(false);
  settings.fileUrls = false;
  settings.addStyleSheet(u"main.css");
  // The dictionary's own sheet is named by file name only, the same name that saveCssFile writes
  // beside the dictionary.
  settings.addStyleSheet(CoreLib::Path(CoreLib::Path::withExtension(path, u"css")).getFileName());
  CoreLib::HtmlPage page(settings);
  page.getHtml() = settings.writeHead();
  page.getHtml() += "<body>\n\n";
  getInfoHtml(page, details);
  page.getHtml() += "</body>\n</html>";
  return CoreLib::writeTextFile(descriptionPagePath(path), page.getHtml());
}

std::u16string DictInfo::getFileName() const { return CoreLib::Path(_path).getFileName(); }

CoreLib::StrEx DictInfo::formatFileTime() const {
  Platform::CalendarTime time;
  // Empty text when the time cannot be converted; otherwise day, month abbreviation and year.
  if (!Platform::secondsToLocalTime(_fileTime, time)) return CoreLib::StrEx();
  const char* const* months =
      CoreLib::defaultLanguage == CoreLib::LangRussian ? kRussianMonths : kEnglishMonths;
  return CoreLib::formatString("%02d %s %d", time.day, months[(time.month - 1) % 12], time.year);
}

}  // namespace DictLib
