// The program played headless through a chain of levels, as the suite's
// chained run plays them: each level solved by the script, its reward claimed
// where one opens, NEXT to the following one. The shipped levels and
// configuration, with no house ad filling (a card over the board would stop
// the script). Timed as the child process's CPU time; the counters give
// levels per CPU second and per wall second. Argument: the number of levels.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "BenchProcess.h"
#include "engine/Resources.h"

namespace {

namespace fs = std::filesystem;

// The script of `levels` levels from the 0-based level 1: every level whose
// 1-based number is a multiple of 5 opens its card with the coins reward over it.
std::string ChainScript(int levels) {
    std::string script;
    for (int i = 0; i < levels; ++i) {
        script += "solve\nwait 3\n";
        if ((1 + i + 1) % 5 == 0) script += "press ClaimButton\nwait 1\n";
        script += "press NextButton\nwait 2\n";
    }
    return script + "expect-pref unlocked_level " + std::to_string(1 + levels) + "\nquit\n";
}

// A resource folder beside the shipped one: its levels, its configuration
// with the ad fill rate at 0. False when the shipped data is not found.
bool PrepareResources(const fs::path& dir) {
    const fs::path shipped = engine::ResourceStore::FindDataRoot("WORDGAME_RESOURCE_DIR");
    std::ifstream in(shipped / "config.json");
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    const std::string config =
        std::regex_replace(text.str(), std::regex("\"fillRate\": *[0-9]+"), "\"fillRate\": 0");
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::create_directory_symlink(fs::absolute(shipped / "levels"), dir / "levels", ec);
    std::ofstream(dir / "config.json") << config;
    return !ec && config.find("\"fillRate\": 0") != std::string::npos;
}

void BM_HeadlessAutoplay(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    const fs::path work = fs::temp_directory_path() / ("wordgame-bench-autoplay-" + std::to_string(::getpid()));
    const fs::path progress = work / "progress";
    const fs::path script = work / "chain.txt";
    if (!PrepareResources(work / "data")) {
        state.SkipWithError("the shipped data was not found");
        return;
    }
    std::ofstream(script) << ChainScript(levels);
    const std::vector<std::string> args = {WORDGAME_BINARY,  "--headless",      "--quiet",
                                           "--level",        "1",               "--script",
                                           script.string(),  "--data-dir",      progress.string(),
                                           "--resource-dir", (work / "data").string()};
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        std::error_code ec;
        fs::remove_all(progress, ec);  // a fresh store each run, as a first play
        double seconds = 0;
        const auto start = std::chrono::steady_clock::now();
        const bool ok = benchsupport::RunProgram(args, &seconds);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += seconds;
        state.SetIterationTime(seconds);
        if (!ok) {
            state.SkipWithError("the program failed");
            break;
        }
    }
    const double played = static_cast<double>(levels) * static_cast<double>(state.iterations());
    if (cpu > 0) state.counters["levels_per_cpu_s"] = played / cpu;
    if (wall > 0) state.counters["levels_per_wall_s"] = played / wall;
    std::error_code ec;
    fs::remove_all(work, ec);
}
BENCHMARK(BM_HeadlessAutoplay)->Arg(50)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
