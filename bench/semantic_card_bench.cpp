// The card of a synonym entry at the normal detail level, as the synonym view makes it:
// the entries of the word collected (redirects followed), each made into its card with
// its links expanded, on a fresh page. Each of 200 common words is queried five times;
// reported are the median, the 95th percentile and the worst time of one word's cards.
//
//   LYRVANE_DICT_DIR=build/bin build-bench/bench/semantic_card_bench
//
// The real dictionary "rus_synonyms_all.dic" is used when the folder has it; otherwise a
// dictionary of the same 200 words (three senses of six synonyms each, a link and close
// headwords per entry) is compiled in a temporary folder, and the run says so.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "corelib/Alphabet.h"
#include "corelib/Shell.h"
#include "morphology/MorphDict.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"
#include "semantics/HtmlEntryMaker.h"
#include "semantics/SemanticDicts.h"

using namespace CoreLib::literals;

namespace {

// Common words as a user types them: no stress mark.
const char* const kWords[] = {
    "время"_w,     "человек"_w,   "год"_w,       "дело"_w,      "жизнь"_w,     "день"_w,
    "рука"_w,      "работа"_w,    "слово"_w,     "место"_w,     "лицо"_w,      "друг"_w,
    "глаз"_w,      "вопрос"_w,    "дом"_w,       "сторона"_w,   "страна"_w,    "мир"_w,
    "случай"_w,    "голова"_w,    "ребёнок"_w,   "сила"_w,      "конец"_w,     "вид"_w,
    "система"_w,   "часть"_w,     "город"_w,     "отношение"_w, "женщина"_w,   "деньги"_w,
    "земля"_w,     "машина"_w,    "вода"_w,      "отец"_w,      "проблема"_w,  "час"_w,
    "право"_w,     "нога"_w,      "решение"_w,   "дверь"_w,     "образ"_w,     "история"_w,
    "власть"_w,    "закон"_w,     "война"_w,     "голос"_w,     "книга"_w,     "возможность"_w,
    "результат"_w, "ночь"_w,      "стол"_w,      "имя"_w,       "число"_w,     "народ"_w,
    "жена"_w,      "группа"_w,    "развитие"_w,  "суд"_w,       "начало"_w,    "свет"_w,
    "путь"_w,      "душа"_w,      "уровень"_w,   "форма"_w,     "связь"_w,     "минута"_w,
    "улица"_w,     "вечер"_w,     "качество"_w,  "мысль"_w,     "дорога"_w,    "мать"_w,
    "действие"_w,  "месяц"_w,     "язык"_w,      "любовь"_w,    "взгляд"_w,    "мама"_w,
    "век"_w,       "школа"_w,     "цель"_w,      "общество"_w,  "комната"_w,   "порядок"_w,
    "момент"_w,    "театр"_w,     "письмо"_w,    "утро"_w,      "помощь"_w,    "роль"_w,
    "рубль"_w,     "смысл"_w,     "состояние"_w, "квартира"_w,  "внимание"_w,  "тело"_w,
    "труд"_w,      "сын"_w,       "мера"_w,      "смерть"_w,    "рынок"_w,     "задача"_w,
    "окно"_w,      "разговор"_w,  "семья"_w,     "положение"_w, "центр"_w,     "ответ"_w,
    "муж"_w,       "автор"_w,     "стена"_w,     "интерес"_w,   "правило"_w,   "мужчина"_w,
    "идея"_w,      "партия"_w,    "совет"_w,     "счёт"_w,      "сердце"_w,    "движение"_w,
    "вещь"_w,      "неделя"_w,    "чувство"_w,   "глава"_w,     "наука"_w,     "ряд"_w,
    "газета"_w,    "причина"_w,   "плечо"_w,     "цена"_w,      "план"_w,      "речь"_w,
    "точка"_w,     "основа"_w,    "культура"_w,  "мнение"_w,    "встреча"_w,   "срок"_w,
    "палец"_w,     "опыт"_w,      "служба"_w,    "судьба"_w,    "девушка"_w,   "очередь"_w,
    "лес"_w,       "член"_w,      "событие"_w,   "зал"_w,       "значение"_w,  "шаг"_w,
    "брат"_w,      "искусство"_w, "номер"_w,     "пример"_w,    "кошка"_w,     "луна"_w,
    "небо"_w,      "весна"_w,     "зима"_w,      "снег"_w,      "море"_w,      "река"_w,
    "звезда"_w,    "песня"_w,     "ветер"_w,     "солнце"_w,    "радость"_w,   "печаль"_w,
    "огонь"_w,     "берег"_w,     "поле"_w,      "птица"_w,     "цветок"_w,    "осень"_w,
    "лето"_w,      "дождь"_w,     "туман"_w,     "тишина"_w,    "красота"_w,   "говорить"_w,
    "сказать"_w,   "знать"_w,     "хотеть"_w,    "видеть"_w,    "делать"_w,    "думать"_w,
    "жить"_w,      "идти"_w,      "любить"_w,    "смотреть"_w,  "стоять"_w,    "новый"_w,
    "большой"_w,   "хороший"_w,   "белый"_w,     "молодой"_w,   "последний"_w, "красивый"_w,
    "старый"_w,    "высокий"_w,
};
static_assert(std::size(kWords) == 200);

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

std::u16string dictionaryPath(const char16_t* name) {
  const char* dir = std::getenv("LYRVANE_DICT_DIR");
  const std::u16string folder =
      dir ? Platform::utf8ToUtf16(dir)
          : CoreLib::combinePath(CoreLib::getModuleDirectory(), u"../bin");
  return CoreLib::combinePath(folder, name);
}

// A synonym dictionary of the 200 words, compiled in a temporary folder.
bool buildStandIn(SemanticsLib::SynonymDict& dict, const std::filesystem::path& dir) {
  const std::size_t n = std::size(kWords);
  std::string source =
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
      "<?xml-stylesheet type=\"text/xsl\" href=\"bench.xsl\"?>\r\n<Dictionary>\r\n"
      "<DictDescription><Title>Bench</Title><ShortName>Bench</ShortName></DictDescription>\r\n"
      "<Body>\r\n\r\n";
  for (std::size_t i = 0; i < n; ++i) {
    source += std::string("<Entry><Heading>") + kWords[i] + "</Heading>";
    for (int s = 1; s <= 3; ++s) {
      source += "<Sense n=\"" + std::to_string(s) + "\"><Labels><l>" + "разг."_w + "</l></Labels>";
      for (std::size_t k = 1; k <= 6; ++k)
        source += std::string("<w>") + kWords[(i + k * 7 + s) % n] + "</w>";
      source += std::string("<Comment>") + kWords[(i + s) % n] + "</Comment></Sense>";
    }
    source += std::string("<Links><hw>") + kWords[(i + 1) % n] + "</hw></Links>";
    source += std::string("<CloseHeadwords><hw>") + kWords[(i + 2) % n] + "</hw><hw>" +
              kWords[(i + 3) % n] + "</hw></CloseHeadwords></Entry>\r\n\r\n";
  }
  source += "</Body>\r\n</Dictionary>\r\n";
  std::ofstream(dir / "bench.xml", std::ios::binary) << source;
  SemanticsLib::SynonymDict built;
  return built.loadFromText(Platform::utf8ToUtf16((dir / "bench.xml").string())) &&
         built.saveToFile(Platform::utf8ToUtf16((dir / "bench.dic").string())) &&
         dict.loadFromFile(Platform::utf8ToUtf16((dir / "bench.dic").string()));
}

void synonymCard(benchmark::State& state) {
  CoreLib::setLanguage(CoreLib::LangRussian);
  CoreLib::CPtr<SemanticsLib::SynonymDict> dict(new SemanticsLib::SynonymDict);
  const std::filesystem::path temp =
      std::filesystem::temp_directory_path() / ("lyrvane_card_bench_" + std::to_string(getpid()));
  bool real = dict->loadFromFile(dictionaryPath(u"rus_synonyms_all.dic"));
  if (!real) {
    std::filesystem::create_directories(temp);
    if (!buildStandIn(*dict, temp)) {
      state.SkipWithError("the stand-in dictionary does not build");
      return;
    }
  }
  CoreLib::CPtr<DictLib::MorphDict> morph(new DictLib::MorphDict);
  if (morph->loadFromFile(dictionaryPath(u"rus_morph.dic"))) dict->setMorphDict(morph.get());
  SemanticsLib::HtmlEntryMaker& maker = dict->getEntryMaker();
  maker.setDetailLevel(SemanticsLib::DetailNormal);
  maker.setExpandLinks(true);
  std::vector<double> times;
  std::size_t next = 0, cards = 0, bytes = 0;
  for (auto _ : state) {
    const char* word = kWords[next++ % std::size(kWords)];
    const auto start = Clock::now();
    DictLib::Homonym key;
    key.parseKey(word);
    DictLib::DictEntries::Entries entries;
    DictLib::DictEntries shown;
    maker.setShownEntries(&shown);
    if (dict->collectEntries(key, entries, true)) {
      for (const auto& e : entries) shown.mergeEntry(e);
      for (const auto& e : entries) {
        try {
          bytes += static_cast<std::size_t>(maker.makeCard(e->index).length());
          ++cards;
        } catch (const std::exception&) {
        }
      }
    }
    maker.setShownEntries(nullptr);
    times.push_back(milliseconds(start, Clock::now()));
  }
  std::sort(times.begin(), times.end());
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["p95_ms"] = times[times.size() * 95 / 100];
  state.counters["worst_ms"] = times.back();
  state.counters["cards"] = static_cast<double>(cards);
  state.counters["card_bytes"] = cards ? static_cast<double>(bytes) / cards : 0;
  state.counters["real_dictionary"] = real ? 1 : 0;
  std::error_code ignored;
  std::filesystem::remove_all(temp, ignored);
}
BENCHMARK(synonymCard)->Iterations(5 * std::size(kWords))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
