// What the query benchmarks share: 200 common words as a user types them, the folder of
// the real dictionaries, and the timing of one query per iteration with the figures each
// of them reports.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "corelib/Shell.h"
#include "dictlib/query/QueryHtmlOutput.h"
#include "platform/Cp1251Literal.h"
#include "platform/Encoding.h"

namespace LyrvaneBench {

using namespace CoreLib::literals;

// Common words as a user types them: no stress mark.
inline const char* const kWords[] = {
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

inline double milliseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// A dictionary of the folder LYRVANE_DICT_DIR names, or else of the program folder of the
// build the benchmark belongs to (../bin beside its own folder).
inline std::u16string dictionaryPath(const char16_t* name) {
  const char* dir = std::getenv("LYRVANE_DICT_DIR");
  const std::u16string folder =
      dir ? Platform::utf8ToUtf16(dir)
          : CoreLib::combinePath(CoreLib::getModuleDirectory(), u"../bin");
  return CoreLib::combinePath(folder, name);
}

// Runs `query` on one word per iteration, the words in turn, and reports the time of one
// query: its median, 95th percentile and worst, and the worst of the first round over the
// words, when nothing is cached yet. `tally` is called after each query, outside the
// time, to count what it gave.
template <typename Query, typename Tally>
void timeQueries(benchmark::State& state, Query&& query, Tally&& tally) {
  const std::size_t n = std::size(kWords);
  std::vector<double> times, firstRound;
  std::size_t next = 0;
  for (auto _ : state) {
    const char* word = kWords[next++ % n];
    const auto start = Clock::now();
    query(word);
    const double ms = milliseconds(start, Clock::now());
    times.push_back(ms);
    if (next <= n) firstRound.push_back(ms);
    tally();
  }
  if (times.empty()) return;
  std::sort(times.begin(), times.end());
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["p95_ms"] = times[times.size() * 95 / 100];
  state.counters["worst_ms"] = times.back();
  state.counters["cold_worst_ms"] = *std::max_element(firstRound.begin(), firstRound.end());
}

// The output's query of each word in turn as a view runs it, the parameters reset to their
// defaults first.
template <typename Tally>
void timeOutputQueries(benchmark::State& state, DictLib::QueryHtmlOutput& output,
                       DictLib::OutputMode mode, Tally&& tally) {
  timeQueries(
      state,
      [&](const char* word) {
        output.resetParameters();
        output.getParameters().QueryText = word;
        output.run(mode);
      },
      tally);
}

}  // namespace LyrvaneBench
