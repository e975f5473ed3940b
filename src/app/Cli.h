// Command-line options of the program.
#pragma once
#include <optional>
#include <string>
#include <vector>

struct CliOptions {
    enum class Command { Play, Prefs, Layout, Daily, Help, Version };
    Command command = Command::Play;
    bool headless = false;
    long long frames = -1;  // -1: until the game quits
    std::optional<int> level;
    bool daily = false;  // --daily: play today's daily level
    std::optional<int> scene;  // the scene to start in (a SceneIndex)
    std::optional<std::string> dataDir;
    std::optional<std::string> resourceDir;  // level records and settings
    std::optional<std::string> script;
    std::optional<std::string> screenshot;
    std::optional<std::string> videoDriver;
    int width = 450, height = 800;
    bool sizeGiven = false;  // --size: this size, not the remembered one
    bool reset = false;           // prefs --reset
    bool all = false;             // layout --all
    std::optional<int> layoutLevel;
    std::optional<std::string> dailyDate;  // daily YYYY-MM-DD; today without it
    bool quiet = false;
    std::optional<unsigned long long> seed;  // the random choices of a run, made again
    std::optional<long long> wallClock;      // the wall clock held at these seconds
};

// Parses argv; on a bad option fills `error` and returns nothing.
std::optional<CliOptions> ParseCli(const std::vector<std::string>& args, std::string& error);
const char* UsageText();
