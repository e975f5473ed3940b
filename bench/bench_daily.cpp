// Making the daily level: the planner over the shipped word table plans the
// day's week from its Monday up to the day, so a Sunday is the most work.
// Reported per daily level, warm (the table read, as in a running game)
// and cold (reading and indexing the table first, as the first daily of a
// run does).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/words/CalendarDate.h"
#include "game/words/LevelPlanner.h"
#include "game/words/WordTable.h"

namespace {

std::string TableText() {
    std::ifstream in(std::filesystem::path(WORDGAME_SOURCE_DIR) / "data" / "words.txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One day after another from a Monday, so each weekday is timed alike.
void BM_DailyLevel(benchmark::State& state) {
    std::string error;
    const auto dict = words::ReadWordTable(TableText(), error);
    const words::LevelPlanner planner(*dict, words::kLevelSeed);
    words::CalendarDate date = *words::CalendarDate::Parse("2026-01-05");
    for (auto _ : state) {
        benchmark::DoNotOptimize(planner.PlanDaily(date));
        date = date.Plus(1);
    }
}
BENCHMARK(BM_DailyLevel)->Unit(benchmark::kMillisecond);

// Sundays only: the day that plans its whole week.
void BM_DailyLevelSunday(benchmark::State& state) {
    std::string error;
    const auto dict = words::ReadWordTable(TableText(), error);
    const words::LevelPlanner planner(*dict, words::kLevelSeed);
    words::CalendarDate date = *words::CalendarDate::Parse("2026-01-11");
    for (auto _ : state) {
        benchmark::DoNotOptimize(planner.PlanDaily(date));
        date = date.Plus(7);
    }
}
BENCHMARK(BM_DailyLevelSunday)->Unit(benchmark::kMillisecond);

void BM_DailyLevelCold(benchmark::State& state) {
    const std::string text = TableText();
    words::CalendarDate date = *words::CalendarDate::Parse("2026-01-11");
    for (auto _ : state) {
        std::string error;
        const auto dict = words::ReadWordTable(text, error);
        const words::LevelPlanner planner(*dict, words::kLevelSeed);
        benchmark::DoNotOptimize(planner.PlanDaily(date));
        date = date.Plus(7);
    }
}
BENCHMARK(BM_DailyLevelCold)->Unit(benchmark::kMillisecond);

}  // namespace
