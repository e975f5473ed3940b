// The window backend on SDL2: a renderer with anti-aliased shapes, text
// through the engine's own TrueTypeFonts (stb_truetype), sound through a small mixer on SDL's audio device,
// window and touch input, and the frame loop that drives an engine in a window (or in SDL's offscreen and
// dummy video drivers, which need no display).
#pragma once
#include <array>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Backend.h"
#include "engine/ToneSynth.h"
#include "engine/WindowBackend.h"
#include "engine/soft/TrueTypeFonts.h"

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace engine {

class Engine;
class SoftRenderer;

using SdlOptions = WindowOptions;

// Parses "WxH" such as "450x800"; false when malformed or not 16..16384.
bool ParseWindowSize(std::string_view text, int& width, int& height);

// How many pixels one screen point has on this display, for a window
// system that does not scale windows itself: WORDGAME_DISPLAY_SCALE or
// GDK_SCALE when set (1 to 4), else the display's dots per inch over 96,
// rounded to a quarter; 1 when none is known.
float DisplayScale(const char* forced, const char* gdkScale, float dotsPerInch);

// Where a remembered window may go: inside one of the displays (each x, y,
// width, height) with at least 64 points of it showing; false otherwise.
bool PlaceIsVisible(int x, int y, int width, int height, const std::vector<std::array<int, 4>>& displays);

// Whether a window can be opened with the video driver ("" as in SdlOptions).
// When it can, SDL's video stays started for the window (SDL_Quit ends it).
DisplayCheck CheckDisplay(const std::string& videoDriver);

// The folder that SdlOptions::assetsDir defaults to.
std::filesystem::path FindAssetsDir();

// Names what makes the files kept in the cache folder (made clips, the
// first frame's drawing): the program and this module, by size and time of
// change, in 16 hex digits.
std::string MakerKey();
// A file as it is now: its path, size and time of change; empty when it
// cannot be read.
std::string FileStamp(const std::filesystem::path& file);

// Draws on an SDL_Renderer: a GPU one, or in software through SoftRenderer
// into the window's pixels. Shapes are cut from cached coverage masks (one
// per corner radius and border), so their edges are anti-aliased at any size
// and rotation; text is cached per text, pixel size and weight. Radial fills
// start at the top and run clockwise; vertical fills rise from the bottom,
// horizontal ones grow from the left. A frame the same as the one on screen
// is not drawn again; in software only what changed is.
class SdlRenderer final : public Renderer {
public:
    // spriteDir holds <name>.png for named sprites.
    SdlRenderer(SDL_Renderer* renderer, TrueTypeFonts& fonts, std::filesystem::path spriteDir);
    ~SdlRenderer() override;

    void BeginFrame(int width, int height, Color clear) override;
    void SetDrawKey(uint64_t key) override;
    void DrawShape(const ShapeDraw& shape) override;
    void DrawText(const TextDraw& text) override;
    void DrawPolyline(const std::vector<Vec2>& points, float widthPx, Color color) override;
    void EndFrame() override;  // draws and presents what changed
    // Writes the last presented frame.
    bool SaveScreenshot(const std::filesystem::path& file) override;
    bool lastFrameChanged() const override;
    // The window lost what was shown: the next frame is drawn and presented whole.
    void Invalidate();

    bool software() const;
    SoftRenderer* softRenderer();  // null on a GPU
    size_t cachedTextTextures() const;
    size_t cachedShapeTextures() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Plays clips handed to it as samples. Without an output device it stays
// silent but keeps time, so IsPlaying still ends when a clip would.
class SdlAudio final : public AudioDevice {
public:
    explicit SdlAudio(bool enable);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // The output device is opened on a worker, from Begin on; until an
    // Update sees it open, voices keep time silently (music then moves to it).
    bool hasDevice() const;
    void WaitForDevice();  // begins, and waits until the opening is over, open or not
    // Starts opening the device and making the clips handed to AddClips.
    // The window begins once its first frame is shown, so a start waits for
    // no sound; playing a clip begins too.
    void Begin();
    // Adds or replaces a clip.
    void AddClip(const std::string& name, const synth::Pcm& pcm);
    // Where AddClips keeps the clips it made, to read them from there on
    // the next start instead of making them again; by default nowhere.
    void KeepClipsIn(const std::filesystem::path& dir);
    // Makes the clips on the engine's workers (read from where they are
    // kept, or synthesised) from Begin on, and returns at once; each is
    // added by the first Update after it is made, and a voice asked for
    // before then starts at that Update. An exit does not wait for clips
    // whose making has not started.
    using Recipe = ClipRecipe;
    void AddClips(const std::vector<Recipe>& recipes);
    // Begins, and waits until every clip handed to AddClips is added
    // (benchmarks, tests).
    void WaitForClips();
    bool HasClip(const std::string& name) const;
    double ClipLength(const std::string& name) const;  // seconds; 0 if unknown

    int Play(const std::string& clip, float volume, bool muted, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume, bool muted) override;
    bool IsPlaying(int voice) const override;
    void Update(double now) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class SdlApp final : public AppServices {
public:
    void Quit() override { quitRequested_ = true; }
    void SetTargetFrameRate(int fps) override { targetFrameRate_ = fps; }
    void OpenUrl(const std::string& url) override;
    bool quitRequested() const { return quitRequested_; }
    int targetFrameRate() const { return targetFrameRate_; }  // <= 0: 60

private:
    bool quitRequested_ = false;
    int targetFrameRate_ = 60;
};

// The window with all backend parts. Construct, check ok(), Attach to the
// engine (which also sets the engine's screen size to the drawable size in
// pixels), load a scene, Run.
class SdlBackend {
public:
    explicit SdlBackend(const SdlOptions& options);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    const SdlOptions& options() const { return options_; }

    void Attach(Engine& engine);
    void Detach(Engine& engine);

    // Frames until the window closes, a quit is requested, beforeFrame
    // returns false or maxFrames have run: events, beforeFrame(dt),
    // Step(dt), Draw, present. While the scene is still (the engine's
    // TimeToNextFrame) the loop waits for an event, a wake or the next due
    // time, and makes no frame (unless maxFrames asks for a number of them). Writes the exit screenshot if asked for.
    // Returns the exit status.
    int Run(Engine& engine, const std::function<bool(double dt)>& beforeFrame);
    // Moves pending window events into the engine's input queue and applies
    // resizes; false once the window was closed.
    bool PumpEvents(Engine& engine);

    int drawableWidth() const;
    int drawableHeight() const;
    SdlRenderer& renderer() { return *renderer_; }
    TrueTypeFonts& fontMetrics() { return *fonts_; }
    SdlAudio& audio() { return *audio_; }
    SdlApp& app() { return app_; }
    SDL_Window* window() const { return window_; }

private:
    Vec2 ToDrawable(float windowX, float windowY) const;
    // Until an event arrives, the loop is woken or `seconds` pass; returns
    // the seconds waited.
    double WaitForEvent(double seconds);
    // SDL's event watch: an event reached the queue (any thread).
    static int OnQueued(void* self, SDL_Event* event);
    // Writes the window's size (points), position and maximised state to
    // the preference store; a maximised window keeps its last normal size.
    void RememberPlace();

    SdlOptions options_;
    bool ok_ = false;
    std::string error_;
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<TrueTypeFonts> fonts_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlAudio> audio_;
    SdlApp app_;
    long long touchFinger_ = -1;  // the finger that acts as the pointer
    bool paused_ = false;
    float scale_ = 1;  // pixels per point that the backend applies itself
    std::mutex wakeMutex_;
    std::condition_variable wakeSignal_;
    bool woken_ = false;
};

// Opens the window, attaches it, calls onStart (register clips, load the
// first scene), runs, detaches. Returns 1 when no window could be opened.
int RunWindowed(Engine& engine, const SdlOptions& options, std::function<bool(double dt)> beforeFrame,
                std::function<void(SdlBackend&)> onStart = {});

}  // namespace engine
