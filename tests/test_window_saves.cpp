// A window that loses the focus or is minimised saves at once: what the
// player did is on disk before the game may be left or stopped.
#include <gtest/gtest.h>

#ifdef WORDGAME_HAVE_SDL
#include <SDL.h>
#include <unistd.h>

#include <filesystem>

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/sdl/SdlBackend.h"

using namespace engine;

TEST(WindowSaves, FocusLossAndMinimisingSaveAtOnce) {
    std::string pattern = (std::filesystem::temp_directory_path() / "window-saves-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(pattern.data());
    const auto file = dir / "prefs.sqlite";
    ASSERT_TRUE(Preferences().Open(file));
    {
        Engine engine;
        SdlOptions options;
        options.videoDriver = "offscreen";
        options.audio = false;
        SdlBackend backend(options);
        ASSERT_TRUE(backend.ok()) << backend.error();
        backend.Attach(engine);
        int32_t value = 0;
        for (const SDL_WindowEventID event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
            Preferences().SetInt("progress", ++value);  // outside a frame: not on disk yet
            {
                PreferenceStore reader;
                reader.Open(file);
                EXPECT_NE(reader.GetInt("progress"), value);
            }
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = static_cast<Uint8>(event);
            e.window.windowID = SDL_GetWindowID(backend.window());
            SDL_PushEvent(&e);
            backend.PumpEvents(engine);
            PreferenceStore reader;
            reader.Open(file);
            EXPECT_EQ(reader.GetInt("progress"), value) << "window event " << event;
        }
        backend.Detach(engine);
    }
    Preferences().ResetInMemory();
    std::filesystem::remove_all(dir);
}
#endif
