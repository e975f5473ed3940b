// The program: parses the command line, opens the preference store, picks a
// backend (window or headless) and runs the frame loop.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>

#include "app/Cli.h"
#include "app/ScriptRunner.h"
#include "app/Tools.h"
#include "engine/DataDir.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Termination.h"
#include "engine/WallClock.h"
#include "engine/WindowBackend.h"
#include "engine/headless/Headless.h"
#include "game/flow/Analytics.h"
#include "game/flow/DailyPlay.h"
#include "game/flow/GameRun.h"
#include "game/flow/Prefs.h"
#include "game/flow/Progression.h"
#include "scenes/Scenes.h"
#include "scenes/SoundClips.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Exit statuses besides 0, 1 (cannot start), 2 (script failed), 3 (level
// cannot load) and 64 (bad options); a termination signal ends with 128 + its number.
constexpr int kStatusNotSaved = 4;  // some progress could not be saved
constexpr int kStatusInUse = 5;     // another running copy owns the data folder
constexpr int kStatusNewer = 6;     // the progress was saved by a newer version

// The level records, settings and fonts: --resource-dir, then
// $WORDGAME_RESOURCE_DIR, then the install prefix's share/wordgame, then
// data/ and assets/ beside the program.
engine::GameFiles FindGameFiles(const CliOptions& options) {
    engine::GameFilesSearch search;
    if (options.resourceDir) search.option = *options.resourceDir;
    search.optionName = "--resource-dir";
    search.envVar = "WORDGAME_RESOURCE_DIR";
    search.shareFromBin = WORDGAME_SHARE_FROM_BIN;
    return engine::FindGameFiles(search);
}

void ApplyStartLevel(int level) {
    Progression::StartAt(level);
    engine::Preferences().Save();
}

// Like a real game the program opens on the home screen; --level plays that
// level directly and --scene picks any scene.
int StartScene(const CliOptions& options) {
    if (engine::Preferences().lockedByOther() || engine::Preferences().tooNew()) return scenes::kInUse;
    if (options.scene) return *options.scene;
    return options.level || options.daily ? scenes::kGame : scenes::kHome;
}

int RunHeadless(engine::Engine& engine, const CliOptions& options, ScriptRunner* script) {
    engine::HeadlessBackend backend;
    backend.Attach(engine);
    // 720 x 1280 unless --size asks for another screen, so that a script's
    // pointer positions mean the same headless as in a window of that size.
    if (options.sizeGiven)
        engine.SetScreenSize(options.width, options.height);
    else
        engine.SetScreenSize(720, 1280);
    engine.LoadScene(StartScene(options));
    for (long long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (engine::TerminationSignal()) break;
        if (script && !script->BeforeFrame(engine)) break;
        engine.Step(kFrame);
        engine.Draw();
        if (engine.quitRequested()) break;
    }
    // The backend ends here; the scene, torn down later, must not reach it.
    engine::HeadlessBackend::Detach(engine);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto parsed = ParseCli(args, error);
    if (!parsed) {
        std::fprintf(stderr, "wordgame: %s\n%s", error.c_str(), UsageText());
        return 64;
    }
    const CliOptions& options = *parsed;
    if (options.command == CliOptions::Command::Help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (options.command == CliOptions::Command::Version) {
        std::printf("wordgame %s\n", WORDGAME_VERSION);
        return 0;
    }
    // The run's state, configuration and services, for as long as main runs.
    GameRun run;
    if (options.quiet) engine::Log::SetEcho(false);
    engine::InstallTerminationHandlers();
    // Held before anything reads the date: the daily level --daily chooses,
    // the one `daily` prints and the streak `prefs` counts.
    if (options.wallClock) engine::WallClock::SetOverride(static_cast<double>(*options.wallClock));
    const auto dataDir = engine::ResolveDataDir(options.dataDir, "wordgame");
    const engine::GameFiles files = FindGameFiles(options);
    if (options.command == CliOptions::Command::Prefs) {
        // The game data supplies the configuration for the summary.
        return RunPrefsCommand(dataDir, files.found() ? std::optional(files.data) : std::nullopt, options.reset,
                               std::cout, std::cerr);
    }
    if (!files.found()) {
        std::fprintf(stderr,
                     "wordgame: %s\nPoint --resource-dir DIR or WORDGAME_RESOURCE_DIR at the folder that holds "
                     "levels/ and config.json, or run an installed copy (cmake --install).\n",
                     files.error.c_str());
        return 1;
    }
    const std::filesystem::path& dataRoot = files.data;
    if (options.command == CliOptions::Command::Layout)
        return RunLayoutCommand(dataRoot, options.layoutLevel.value_or(0), options.all, std::cout);
    if (options.command == CliOptions::Command::Daily)
        return RunDailyCommand(dataRoot, options.dailyDate.value_or(""), std::cout, std::cerr);

    std::unique_ptr<ScriptRunner> script;
    if (options.script) {
        script = std::make_unique<ScriptRunner>();
        if (!script->LoadFile(*options.script, error)) {
            std::fprintf(stderr, "wordgame: %s\n", error.c_str());
            return 2;
        }
    }

    engine::PreferenceStore& store = engine::Preferences();
    store.Open(dataDir / "prefs.sqlite");
    const bool inUse = store.lockedByOther();
    const bool newer = store.tooNew();
    if (inUse) {
        // Two copies would overwrite each other's progress: this one writes nothing.
        std::fprintf(stderr,
                     "wordgame: another copy of the game is running with the data folder %s. Close it first: "
                     "two copies would overwrite each other's progress.\n",
                     dataDir.string().c_str());
        script.reset();
    } else if (newer) {
        // Left untouched, so that the newer version still finds it.
        std::fprintf(stderr,
                     "wordgame: the progress in %s was saved by a newer version of the game (store version %lld; "
                     "this one reads up to %d). It is left as it is: play on in that version, or use "
                     "--data-dir for another folder.\n",
                     store.FilePath()->string().c_str(), static_cast<long long>(store.storedVersion()),
                     engine::PreferenceStore::kSchemaVersion);
        script.reset();
    } else {
        Analytics::LocalWriter().Open(dataDir / "analytics.jsonl");
        if (options.level) ApplyStartLevel(*options.level);
        if (options.daily) DailyPlay::Choose();
    }
    engine::Random::Shared().Seed(options.seed ? static_cast<uint64_t>(*options.seed)
                                               : static_cast<uint64_t>(std::random_device{}()));

    int status = 0;
    {
        engine::Engine engine;
        engine.resources().SetRoot(dataRoot);
        scenes::RegisterAll(engine);
        // A refused start shows its screen in a window until the player quits;
        // a script, which would wait there for a game that never begins,
        // ends at once as it does headless.
        bool windowed = !options.headless && !(options.script && (inUse || newer));
#ifdef WORDGAME_HAVE_WINDOW
        if (windowed) {
            // The window backend, and with it the window, font and audio
            // libraries, is loaded only now.
            std::string moduleError;
            const engine::WindowApi* window =
                engine::LoadWindowBackend(WORDGAME_WINDOW_MODULE, WORDGAME_MODULE_FROM_BIN, moduleError);
            if (!window) {
                std::fprintf(stderr, "wordgame: %s\n", moduleError.c_str());
                return 1;
            }
            engine::WindowOptions sdl;
            sdl.title = "Word Wheel";
            sdl.width = options.width;
            sdl.height = options.height;
            sdl.rememberPlace = true;
            sdl.sizeGiven = options.sizeGiven;
            sdl.videoDriver = options.videoDriver.value_or("");
            sdl.screenshotOnExit = options.screenshot.value_or("");
            sdl.assetsDir = files.assets;
            sdl.maxFrames = options.frames < 0 ? 0 : options.frames;
            sdl.fixedStep = script != nullptr;
            sdl.clips = scenes::SoundRecipes();
            sdl.clipCache = engine::ResolveCacheDir("wordgame") / "clips";
            const engine::DisplayCheck display = window->checkDisplay(sdl.videoDriver);
            if (!display.ok) {
                std::fprintf(stderr, "wordgame: %s\n", display.error.c_str());
                return 1;
            }
            status = window->runWindowed(
                engine, sdl, [&](double) { return !script || script->BeforeFrame(engine); },
                [&options] { engine::Engine::Current().LoadScene(StartScene(options)); });
        }
#else
        if (windowed) {
            std::fprintf(stderr, "wordgame: this build has no window backend; running headless.\n");
            windowed = false;
        }
#endif
        if (!windowed && (inUse || newer)) {
            status = inUse ? kStatusInUse : kStatusNewer;
        } else if (!windowed) {
            if (options.screenshot) engine::Log::Info("Headless run: no screenshot written to " + *options.screenshot);
            status = RunHeadless(engine, options, script.get());
        }
        if (status == 0) status = engine.exitCode;
    }
    if (script && script->failed()) status = 2;
    if (inUse) return kStatusInUse;
    if (newer) return kStatusNewer;
    const bool saved = store.Save();
    if (!saved && store.unread()) {
        std::fprintf(stderr,
                     "wordgame: nothing of this run was saved: the saved progress in %s could not be read (%s). "
                     "It is left as it was.\n",
                     store.FilePath()->string().c_str(), store.saveProblem().c_str());
    } else if (!saved) {
        std::fprintf(stderr, "wordgame: progress could not be saved: %s (%s).\n", store.saveProblem().c_str(),
                     store.problemPath().c_str());
    } else if (store.anySaveFailed()) {
        std::fprintf(stderr, "wordgame: saving failed for a while during play; the latest progress is saved.\n");
    }
    if ((!saved || store.anySaveFailed()) && status == 0) status = kStatusNotSaved;
    if (const int signal = engine::TerminationSignal(); signal != 0 && status == 0) status = 128 + signal;
    return status;
}
