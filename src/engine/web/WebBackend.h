// The backend in a web browser (Emscripten): the shared software renderer
// drawing into a <canvas>, text through stb_truetype with the shipped
// fonts, sound through Web Audio, mouse, touch and keys through the html5
// API, and one frame function for the browser's main loop.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Backend.h"
#include "engine/WindowBackend.h"
#include "engine/soft/TrueTypeFonts.h"

namespace engine {

class Engine;
class SoftRenderer;

// Clips uploaded once to Web Audio as buffers; each Play starts a source
// through its own gain. The audio context starts with the page's first
// gesture (browsers refuse sound before one); voices asked for before then
// keep time silently.
class WebAudio final : public AudioDevice {
public:
    WebAudio();
    ~WebAudio() override;
    void AddClip(const std::string& name, const synth::Pcm& pcm);
    bool HasClip(const std::string& name) const;
    int Play(const std::string& clip, float volume, bool muted, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume, bool muted) override;
    bool IsPlaying(int voice) const override;
    void Update(double now) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class WebApp final : public AppServices {
public:
    void Quit() override {}  // the engine's own quit request stops the frames (Frame)
    void SetTargetFrameRate(int) override {}  // the browser paces frames
    void OpenUrl(const std::string& url) override;
    // Into the page's live region (the element of this id), which screen
    // readers read out.
    void Announce(const std::string& message) override;
    std::string announcerId = "announcer";
};

struct WebOptions {
    std::string canvasSelector = "#canvas";
    std::filesystem::path assetsDir = "/game/assets";
    std::string boldFont = "fonts/Quicksand-Bold.ttf";
    std::string regularFont = "fonts/Quicksand-Medium.ttf";
    std::vector<ClipRecipe> clips;  // synthesised one per frame after the first
};

// The page's game: attach, load a scene, Start; the browser then calls the
// frame function until the page goes.
class WebBackend {
public:
    explicit WebBackend(WebOptions options);
    ~WebBackend();
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    void Attach(Engine& engine);
    // Runs the frames from the browser's main loop; returns at once.
    // afterFrame runs at the end of each frame (storage write-back).
    void Start(Engine& engine, std::function<void()> afterFrame);
    // One frame: resize, events, step, draw, blit. Public for the page's tests.
    // After a frame that leaves the scene still, the browser is asked for
    // no more frames until Wake.
    void Frame();
    // An event arrived or a timer is due: frames run again.
    void Wake();
    // Whether the frames wait for an event (the scene is still).
    bool still() const { return still_; }

    SoftRenderer& renderer();
    // Frames drawn, and the time the last one took (milliseconds).
    long long frames() const { return frames_; }
    double lastFrameMs() const { return lastFrameMs_; }
    // Pixels the last frame drew again (0: it presented nothing).
    long long lastFramePixels() const { return lastFramePixels_; }

private:
    void Resize();
    struct Platform;
    WebOptions options_;
    Engine* engine_ = nullptr;
    std::unique_ptr<TrueTypeFonts> fonts_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<SoftRenderer> renderer_;
    WebAudio audio_;
    WebApp app_;
    std::function<void()> afterFrame_;
    size_t nextClip_ = 0;
    double last_ = 0;
    long long frames_ = 0;
    double lastFrameMs_ = 0;
    long long lastFramePixels_ = 0;
    int width_ = 0, height_ = 0;
    bool paused_ = false;
    bool still_ = false;
    double stillSince_ = 0;  // ms
    double idled_ = 0;       // seconds the frames waited before this one
    long wakeTimer_ = 0;

public:
    // Input arriving from the browser, in canvas pixels.
    long touchId_ = -1;
    bool mouseDown_ = false;
    void SetPaused(bool paused);
    Engine* engine() { return engine_; }
    float pixelRatio_ = 1;
};

}  // namespace engine
