// A window whose scene is still makes no frames: its loop waits, and an
// event or a timer that comes due wakes it for a frame at once.
#include <gtest/gtest.h>

#ifdef WORDGAME_HAVE_SDL
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/UI.h"
#include "engine/Workers.h"
#include "engine/sdl/SdlBackend.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

// Counts the frames of a routine's wake-ups and what woke them.
class Alarm : public Component {
public:
    std::atomic<int> rang{0};
    Routine Ring(float seconds) {
        co_await WaitForSeconds{seconds};
        ++rang;
    }
};

}  // namespace

TEST(StillWindow, WaitsWithoutFramesAndWakesForInputAndADueTimer) {
    Preferences().ResetInMemory();
    Engine engine;
    SdlOptions options;
    options.videoDriver = "offscreen";
    options.audio = false;
    options.width = 200;
    options.height = 200;
    SdlBackend backend(options);
    ASSERT_TRUE(backend.ok()) << backend.error();
    backend.Attach(engine);
    engine.CreateObject("Main Camera").AddComponent<Camera>();
    Alarm& alarm = engine.CreateObject("Alarm").AddComponent<Alarm>();

    std::atomic<int> frames{0};
    std::atomic<bool> stop{false};
    // What the loop had made by each step of the test, read on its thread.
    std::vector<int> seen;
    std::mutex seenMutex;
    auto note = [&] {
        std::lock_guard lock(seenMutex);
        seen.push_back(frames.load());
    };
    auto waitFor = [&](auto done) {
        for (int i = 0; i < 5000 && !done(); ++i) std::this_thread::sleep_for(1ms);
    };
    std::thread player([&] {
        std::this_thread::sleep_for(300ms);  // settled long since
        note();
        std::this_thread::sleep_for(300ms);  // still: no frame
        note();
        // A click somewhere: a frame at once.
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = e.button.y = 5;
        const int before = frames.load();
        SDL_PushEvent(&e);
        waitFor([&] { return frames.load() > before; });
        note();
        e.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&e);
        waitFor([&] { return frames.load() > before + 1; });
        std::this_thread::sleep_for(200ms);
        note();
        stop = true;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    alarm.StartRoutine(alarm.Ring(0.2f));  // rings in the first wait
    backend.Run(engine, [&](double) {
        ++frames;
        return true;
    });
    player.join();
    backend.Detach(engine);

    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(alarm.rang.load(), 1) << "the timer's frame came while the scene was still";
    EXPECT_EQ(seen[1], seen[0]) << "frames while nothing moved";
    EXPECT_GT(seen[2], seen[1]) << "the press woke the loop";
    // The first frames, the alarm's, the press's and release's, each with at
    // most one more to see that nothing else changed.
    EXPECT_LE(seen[3], 12);
}
#endif
