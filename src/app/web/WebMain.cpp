// The program in a web page: the data folder is an IndexedDB-backed file
// system, read before the store opens and written back after every save
// and when the page is hidden or closed; then the browser's main loop runs
// the frames. The game's files (levels, settings, fonts) come packed with
// the page under /game.
//
// The page's address may choose where to start, as the desktop's options
// do: ?scene=home|map|game, ?level=N (0-based) and ?daily (today's daily
// level).
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "app/ScriptRunner.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Workers.h"
#include "engine/Random.h"
#include "engine/Utf8.h"
#include "engine/web/WebBackend.h"
#include "game/flow/Analytics.h"
#include "game/flow/Const.h"
#include "game/flow/DailyPlay.h"
#include "game/flow/GameRun.h"
#include "game/flow/Prefs.h"
#include "game/flow/Progression.h"
#include "game/flow/SceneIndex.h"
#include "scenes/Scenes.h"
#include "scenes/SoundClips.h"

// The log's lines in the browser's console: information as information,
// errors as errors (the runtime's own stderr goes out as warnings).
EM_JS(void, web_log_line, (int error, const char* line, int size), {
    var text = UTF8ToString(line, size);
    if (error) console.error(text);
    else console.info(text);
});

// The page downloads a table the game reads after the start (Module.laterFiles
// names each one's file) when the game first reads it, and hands it over
// with WordgameLaterText; a download that fails is tried again a little
// later, as long as the page runs (the service worker has it once the page
// has been visited with the network on).
EM_JS(void, web_want_later, (const char* name), {
    var file = UTF8ToString(name);
    var loading = Module.laterLoading || (Module.laterLoading = {});
    if (loading[file] || !Module.laterFiles || !Module.laterFiles[file]) return;
    loading[file] = 1;
    var fetchIt = function(wait) {
        fetch(Module.laterFiles[file]).then(function(response) {
            if (!response.ok) throw new Error("HTTP " + response.status);
            return response.arrayBuffer();
        }).then(function(buffer) {
            var bytes = new Uint8Array(buffer);
            var at = Module._WordgameLaterBuffer(bytes.length);
            HEAPU8.set(bytes, at);
            Module.ccall("WordgameLaterText", null, ["string"], [file]);
        }).catch(function(e) {
            console.info("Cannot load " + file + " yet (" + e + "); trying again in " + wait / 1000 + " s");
            setTimeout(function() { fetchIt(Math.min(wait * 2, 30000)); }, wait);
        });
    };
    fetchIt(2000);
});

// A point of the start on the page's performance timeline (the browser
// test reports where the time to the first frame goes).
EM_JS(void, web_mark, (const char* name), {
    if (self.performance && performance.mark) performance.mark(UTF8ToString(name));
});

namespace {

constexpr const char* kDataDir = "/data";
constexpr const char* kStorageRefused = "the browser does not let this page keep its data";
constexpr const char* kStoragePlace = "this browser's storage for the page";
constexpr const char* kWriteBackFailed = "the browser refused to store the progress";

struct Game {
    GameRun run;  // the game's state, configuration and services, made before the engine
    engine::Engine engine;
    std::unique_ptr<engine::WebBackend> backend;
    std::unique_ptr<ScriptGame> view = MakeSceneScriptGame();
    bool storage = false;   // IndexedDB is there
    bool inUse = false;     // another tab of the page holds the data
    bool syncing = false;   // a write-back is under way
    bool again = false;     // another one is owed when it ends
    uint64_t synced = 0;    // the store's commits written back
    std::string state;      // the last WordgameState answer
    std::string later;      // a table the page is handing over
};
Game* gGame = nullptr;

// Copies the data folder to IndexedDB; WordgameSynced is called when done.
void WriteBack() {
    Game& g = *gGame;
    if (!g.storage) return;
    if (g.syncing) {
        g.again = true;
        return;
    }
    g.syncing = true;
    g.synced = engine::Preferences().commits();
    EM_ASM({
        FS.syncfs(false, function(error) {
            Module.ccall("WordgameSynced", null, ["number"], [error ? 1 : 0]);
        });
    });
}

void AfterFrame() {
    if (gGame && engine::Preferences().commits() != gGame->synced) WriteBack();
}

int QueryInt(const char* name, int fallback) {
    return EM_ASM_INT({
        var v = new URLSearchParams(location.search).get(UTF8ToString($0));
        return v === null || !/^[0-9]+$/.test(v) ? $1 : parseInt(v, 10);
    }, name, fallback);
}

// ?scene= names a scene of the table a run may start in.
int StartScene(int level, bool daily) {
    for (const SceneIndex::Entry& scene : SceneIndex::kScenes) {
        const bool asked = scene.startable && EM_ASM_INT({
            return new URLSearchParams(location.search).get("scene") === UTF8ToString($0) ? 1 : 0;
        }, scene.name);
        if (asked) return scene.index;
    }
    return level >= 0 || daily ? scenes::kGame : scenes::kHome;
}

}  // namespace

extern "C" {

// Called once the data folder has been read from IndexedDB (storage 1), or
// could not be (0: the game runs, and says that nothing is kept), or is
// held by another tab of the page (2: that tab owns the progress; this one
// shows so and writes nothing, as a second copy of the desktop game does).
EMSCRIPTEN_KEEPALIVE void WordgameStart(int storage) {
    if (gGame) return;
    web_mark("wordgame:data-read");
    gGame = new Game();  // lives as long as the page
    Game& g = *gGame;
    g.storage = storage == 1;
    g.inUse = storage == 2;
    engine::PreferenceStore& store = engine::Preferences();
    store.Open(std::string(kDataDir) + "/prefs.sqlite");
    if (storage == 0) store.SetOutsideProblem(kStorageRefused, kStoragePlace);
    web_mark("wordgame:store-open");
    // Progress of a newer version is left as it is; the page says so and
    // plays nothing, as when another tab holds the data.
    const bool refused = g.inUse || store.tooNew();
    // The data folder is read whole at each start and copied whole after a
    // change, so the event files are kept to 64 KiB each here.
    if (!refused) Analytics::LocalWriter().Open(std::string(kDataDir) + "/analytics.jsonl", 64 * 1024);
    const int level = refused ? -1 : QueryInt("level", -1);
    if (level >= 0 && level < Const::MAX_LEVELS) {
        Progression::StartAt(level);
        store.Save();
    }
    // ?daily plays today's daily level (?level wins when both are given).
    const bool daily =
        !refused && level < 0 && EM_ASM_INT({ return new URLSearchParams(location.search).has("daily") ? 1 : 0; });
    if (daily) DailyPlay::Choose();
    engine::Random::Shared().Seed(static_cast<uint64_t>(std::random_device{}()));
    g.engine.resources().SetRoot("/game/data");
    g.engine.resources().OpenPack("/game/data.pack");
    // The big tables (words, meanings) are downloaded when first read.
    EM_ASM({
        for (var name in Module.laterFiles || {}) Module.ccall("WordgameExpectLater", null, ["string"], [name]);
    });
    g.engine.resources().SetWanted([](std::string_view name) { web_want_later(std::string(name).c_str()); });
    scenes::RegisterAll(g.engine);
    engine::WebOptions options;
    options.assetsDir = "/game/assets";
    options.clips = scenes::SoundRecipes();
    g.backend = std::make_unique<engine::WebBackend>(std::move(options));
    g.backend->Attach(g.engine);
    g.synced = store.commits();
    web_mark("wordgame:backend");
    g.engine.LoadScene(refused ? scenes::kInUse : StartScene(level, daily));
    web_mark("wordgame:scene-loaded");
    g.backend->Start(g.engine, AfterFrame);
    EM_ASM({ if (Module.onGameStarted) Module.onGameStarted(); });
}

EMSCRIPTEN_KEEPALIVE void WordgameExpectLater(const char* name) { gGame->engine.resources().ExpectLater(name); }

// The page's download of a table that comes later: first room for its
// bytes, then its name once they are in.
EMSCRIPTEN_KEEPALIVE char* WordgameLaterBuffer(int size) {
    gGame->later.assign(static_cast<size_t>(size), '\0');
    return gGame->later.data();
}

EMSCRIPTEN_KEEPALIVE void WordgameLaterText(const char* name) {
    engine::Log::Info(std::string("Loaded ") + name + " (" + std::to_string(gGame->later.size()) + " bytes)");
    gGame->engine.resources().AddLaterText(name, std::move(gGame->later));
    gGame->later = {};
    engine::WakeLoop();  // what waits for it goes on
}

EMSCRIPTEN_KEEPALIVE void WordgameSynced(int failed) {
    Game& g = *gGame;
    g.syncing = false;
    engine::PreferenceStore& store = engine::Preferences();
    if (failed) {
        engine::Log::Error("Writing the data folder back to IndexedDB failed");
        store.SetOutsideProblem(kWriteBackFailed, kStoragePlace);
        g.synced = 0;  // tried again after the next save
    } else if (g.storage) {
        store.SetOutsideProblem({}, {});
    }
    if (g.again) {
        g.again = false;
        WriteBack();
    }
    engine::WakeLoop();  // a still scene shows what saving says now
}

// The game as the page's tests see it, as JSON: frames drawn, the last
// frame's time, whether the frames wait for an event, the canvas size, the wheel's places (canvas pixels) with
// their letters, the answers not shown yet, and what saving says.
EMSCRIPTEN_KEEPALIVE const char* WordgameState() {
    Game& g = *gGame;
    auto quote = [](const std::string& s) {
        std::string out = "\"";
        for (char c : s) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        return out + "\"";
    };
    std::string json = "{\"frames\":" + std::to_string(g.backend->frames()) +
                       ",\"lastFrameMs\":" + std::to_string(g.backend->lastFrameMs()) +
                       ",\"lastFramePixels\":" + std::to_string(g.backend->lastFramePixels()) +
                       ",\"still\":" + (g.backend->still() ? "true" : "false") +
                       ",\"width\":" + std::to_string(g.engine.screenWidth()) +
                       ",\"height\":" + std::to_string(g.engine.screenHeight()) + ",\"places\":[";
    const auto places = g.view->PlaceScreenPositions();
    const std::u32string letters = engine::utf8::Decode(g.view->WheelWord());
    for (size_t i = 0; i < places.size(); ++i) {
        const std::string letter = i < letters.size() ? engine::utf8::Encode(std::u32string(1, letters[i])) : "";
        json += (i ? "," : "") + std::string("{\"x\":") + std::to_string(places[i].x) +
                ",\"y\":" + std::to_string(places[i].y) + ",\"letter\":" + quote(letter) + "}";
    }
    json += "],\"unshown\":[";
    const auto unshown = g.view->UnshownAnswers();
    for (size_t i = 0; i < unshown.size(); ++i) json += (i ? "," : "") + quote(unshown[i]);
    json += "],\"currentLevel\":" + std::to_string(Prefs::CurrentLevel()) +
            ",\"saveProblem\":" + quote(engine::Preferences().saveProblem()) +
            ",\"commits\":" + std::to_string(engine::Preferences().commits()) +
            ",\"syncing\":" + (g.syncing || g.again ? "true" : "false") +
            ",\"inUse\":" + (g.inUse ? "true" : "false") + "}";
    g.state = json;
    return g.state.c_str();
}

}  // extern "C"

int main() {
    web_mark("wordgame:main");
    engine::Log::SetSink([](engine::LogLevel level, std::string_view line) {
        web_log_line(level == engine::LogLevel::Error ? 1 : 0, line.data(), static_cast<int>(line.size()));
    });
    engine::Log::Info("Word game in the browser");
    // IndexedDB under the data folder, read in before anything opens it;
    // first the page's lock on it, held while the page lives, so that two
    // tabs never overwrite each other's progress.
    EM_ASM({
        var dir = UTF8ToString($0);
        var start = function(ok) { Module.ccall("WordgameStart", null, ["number"], [ok ? 1 : 0]); };
        try { FS.mkdir(dir); } catch (e) {}
        var mount = function() {
            if (self.performance && performance.mark) performance.mark("wordgame:locked");
            var idb = null;
            try { idb = window.indexedDB; } catch (e) {}
            if (!idb) {
                start(false);
                return;
            }
            try {
                FS.mount(IDBFS, {}, dir);
            } catch (e) {
                start(false);
                return;
            }
            FS.syncfs(true, function(error) {
                if (error) {
                    // Nothing could be read: the folder stays in memory only.
                    try { FS.unmount(dir); } catch (e) {}
                    try { FS.mkdir(dir); } catch (e) {}
                    start(false);
                } else {
                    start(true);
                }
            });
        };
        var locks = null;
        try { locks = navigator.locks; } catch (e) {}
        if (!locks || !locks.request) {
            mount();
            return;
        }
        // A tab being reloaded lets go of the lock as its old page goes:
        // the new one waits a moment for it before it says that another
        // tab has the game open.
        var began = false;
        var controller = typeof AbortController != "undefined" ? new AbortController() : null;
        var timer = controller ? setTimeout(function() { controller.abort(); }, 2000) : 0;
        locks.request("wordgame-data", controller ? {signal: controller.signal} : {}, function(lock) {
            began = true;
            clearTimeout(timer);
            mount();
            return new Promise(function() {});
        }).catch(function(e) {
            if (began) return;
            if (e && e.name == "AbortError") Module.ccall("WordgameStart", null, ["number"], [2]);
            else mount();
        });
    }, kDataDir);
    return 0;
}
