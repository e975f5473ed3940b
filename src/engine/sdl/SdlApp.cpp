// The window, its events and the frame loop.
#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Termination.h"
#include "engine/Workers.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/soft/SoftRenderer.h"

namespace engine {

namespace {

constexpr double kFixedStep = 1.0 / 60.0;
constexpr double kLongestStep = 0.1;  // a stall does not become one huge step

const char* kNoDisplayHelp =
    "Run it under a display server (for example `xvfb-run -a` followed by the command), "
    "or choose an SDL video driver that needs no display: offscreen or dummy "
    "(SDL_VIDEODRIVER=offscreen), or use the program's headless mode.";

bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

std::string DriverFromEnvironment(const std::string& videoDriver) {
    if (!videoDriver.empty()) return videoDriver;
    const char* env = std::getenv("SDL_VIDEODRIVER");
    return env ? env : "";
}

Key KeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_F1: return Key::F1;
        case SDLK_F2: return Key::F2;
        case SDLK_F3: return Key::F3;
        case SDLK_F12: return Key::F12;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return Key::Shift;
        default: return Key::Count;
    }
}

}  // namespace

bool ParseWindowSize(std::string_view text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    const auto a = text.substr(0, x), b = text.substr(x + 1);
    const auto ra = std::from_chars(a.data(), a.data() + a.size(), w);
    const auto rb = std::from_chars(b.data(), b.data() + b.size(), h);
    if (ra.ec != std::errc() || ra.ptr != a.data() + a.size() || rb.ec != std::errc() ||
        rb.ptr != b.data() + b.size())
        return false;
    if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

float DisplayScale(const char* forced, const char* gdkScale, float dotsPerInch) {
    for (const char* text : {forced, gdkScale}) {
        if (!text || !*text) continue;
        char* end = nullptr;
        const float v = std::strtof(text, &end);
        if (end && *end == '\0' && v >= 1 && v <= 4) return v;
    }
    if (dotsPerInch <= 0) return 1;
    return std::clamp(std::round(dotsPerInch / 96 * 4) / 4, 1.0f, 4.0f);
}

bool PlaceIsVisible(int x, int y, int width, int height, const std::vector<std::array<int, 4>>& displays) {
    constexpr int kShowing = 64;
    for (const auto& d : displays) {
        const int left = std::max(x, d[0]), right = std::min(x + width, d[0] + d[2]);
        const int top = std::max(y, d[1]), bottom = std::min(y + height, d[1] + d[3]);
        if (right - left >= kShowing && bottom - top >= kShowing) return true;
    }
    return false;
}

namespace {
constexpr const char* kWindowWidthKey = "window_width";
constexpr const char* kWindowHeightKey = "window_height";
constexpr const char* kWindowXKey = "window_x";
constexpr const char* kWindowYKey = "window_y";
constexpr const char* kWindowMaximizedKey = "window_maximized";
}  // namespace

DisplayCheck CheckDisplay(const std::string& videoDriver) {
    const std::string driver = DriverFromEnvironment(videoDriver);
    if (driver.empty() && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY"))
        return {false, std::string("No display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set). ") +
                           kNoDisplayHelp};
    if (!driver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
    const bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!wasUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return {false, "Cannot open a window" + (driver.empty() ? std::string() : " with video driver " + driver) +
                           ": " + SDL_GetError() + ". " + kNoDisplayHelp};
    }
    // Left running for the window that follows, which then opens on it
    // instead of starting the video driver a second time (on X11 that is
    // another connection to the server with its extensions and input method,
    // a good part of a start); SDL_Quit, when the window closes, ends it.
    return {true, {}};
}

std::filesystem::path FindAssetsDir() {
    const GameFiles files = FindGameFiles({});
    return files.assets.empty() ? std::filesystem::path("assets") : files.assets;
}

void SdlApp::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) Log::Error("Cannot open " + url + ": " + SDL_GetError());
    else Log::Info("Opened " + url);
}

// ---- SdlBackend -------------------------------------------------------------

SdlBackend::SdlBackend(const SdlOptions& options) : options_(options) {
    const std::string driver = DriverFromEnvironment(options.videoDriver);
    if (driver.empty() && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
        error_ = CheckDisplay(driver).error;
        return;
    }
    if (!driver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Touches are handled as touches; no mouse events are made from them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // SIGTERM and SIGINT are the program's own (engine/Termination.h).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A software renderer draws straight into the window's own pixels
    // rather than into a GPU texture of them.
    if (options.software || driver == "offscreen" || driver == "dummy")
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("Cannot start SDL video: ") + SDL_GetError() + ". " + kNoDisplayHelp;
        return;
    }
    sdlStarted_ = true;

    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // Sizes are in points. Where the window system does not scale windows
    // (X11), a display scale above 1 makes the window that many pixels per
    // point, and the game draws at that full resolution.
    float ddpi = 0;
    if (driver != "wayland" && SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) != 0) ddpi = 0;
    scale_ = driver == "wayland" ? 1.0f : DisplayScale(std::getenv("WORDGAME_DISPLAY_SCALE"), std::getenv("GDK_SCALE"), ddpi);
    int width = options.width, height = options.height;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    PreferenceStore& store = Preferences();
    if (options.rememberPlace && !options.sizeGiven && store.HasKey(kWindowWidthKey) && store.HasKey(kWindowHeightKey)) {
        width = std::clamp(store.GetInt(kWindowWidthKey), 200, 16384);
        height = std::clamp(store.GetInt(kWindowHeightKey), 200, 16384);
        if (store.GetInt(kWindowMaximizedKey, 0) == 1) flags |= SDL_WINDOW_MAXIMIZED;
    }
    if (options.rememberPlace && store.HasKey(kWindowXKey) && store.HasKey(kWindowYKey)) {
        std::vector<std::array<int, 4>> displays;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect r{};
            if (SDL_GetDisplayUsableBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
        }
        const int sx = store.GetInt(kWindowXKey), sy = store.GetInt(kWindowYKey);
        const auto pw = static_cast<int>(static_cast<float>(width) * scale_);
        const auto ph = static_cast<int>(static_cast<float>(height) * scale_);
        if (PlaceIsVisible(sx, sy, pw, ph, displays)) {
            x = sx;
            y = sy;
        }
    }
    window_ = SDL_CreateWindow(options.title.c_str(), x, y, std::max(16, static_cast<int>(static_cast<float>(width) * scale_)),
                               std::max(16, static_cast<int>(static_cast<float>(height) * scale_)), flags);
    if (!window_) {
        error_ = std::string("Cannot open a window: ") + SDL_GetError() + ". " + kNoDisplayHelp;
        return;
    }
    // Without a display, a "GPU" renderer would be a software emulation of one.
    const bool software = options.software || driver == "offscreen" || driver == "dummy";
    if (!software) {
        Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
        if (options.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, rflags);
    }
    if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!sdlRenderer_) {
        error_ = std::string("Cannot create a renderer: ") + SDL_GetError();
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdlRenderer_, &info);
    Log::Info(std::string("Window ") + std::to_string(drawableWidth()) + "x" + std::to_string(drawableHeight()) +
              " pixels" + (scale_ != 1 ? " (display scale " + std::to_string(scale_).substr(0, 4) + ")" : std::string()) +
              ", renderer " + (info.name ? info.name : "?") + ", video driver " +
              (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?"));

    const std::filesystem::path assets = options.assetsDir.empty() ? FindAssetsDir() : options.assetsDir;
    fonts_ = std::make_unique<TrueTypeFonts>(assets / options.boldFont, assets / options.regularFont);
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, *fonts_, assets / "sprites");
    // What the first frame rasterises is kept beside the made clips, under
    // the program's and the fonts' names.
    if (SoftRenderer* soft = renderer_->softRenderer(); soft && !options.clipCache.empty())
        soft->KeepFirstFrameIn(options.clipCache.parent_path() / "drawing" / "first-frame.bin",
                               MakerKey() + "|" + FileStamp(assets / options.boldFont) + "|" +
                                   FileStamp(assets / options.regularFont));
    audio_ = std::make_unique<SdlAudio>(options.audio);
    // Letters arrive as typed text (layouts, dead keys, input methods).
    SDL_StartTextInput();
    ok_ = true;
}

SdlBackend::~SdlBackend() {
    // Textures and fonts go before the renderer and the libraries.
    audio_.reset();
    renderer_.reset();
    fonts_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

int SdlBackend::drawableWidth() const {
    int w = 0, h = 0;
    if (sdlRenderer_) SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    return w;
}

int SdlBackend::drawableHeight() const {
    int w = 0, h = 0;
    if (sdlRenderer_) SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    return h;
}

void SdlBackend::RememberPlace() {
    if (!window_ || !options_.rememberPlace) return;
    PreferenceStore& store = Preferences();
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN)) return;
    const bool maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    store.SetInt(kWindowMaximizedKey, maximized ? 1 : 0);
    if (maximized) return;
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetWindowPosition(window_, &x, &y);
    store.SetInt(kWindowWidthKey, static_cast<int32_t>(std::lround(static_cast<float>(w) / scale_)));
    store.SetInt(kWindowHeightKey, static_cast<int32_t>(std::lround(static_cast<float>(h) / scale_)));
    store.SetInt(kWindowXKey, x);
    store.SetInt(kWindowYKey, y);
}

void SdlBackend::Attach(Engine& engine) {
    if (!ok_) return;
    engine.SetRenderer(renderer_.get());
    engine.SetFontMetrics(fonts_.get());
    engine.SetAudioDevice(audio_.get());
    engine.SetAppServices(&app_);
    engine.SetScreenSize(drawableWidth(), drawableHeight());
}

void SdlBackend::Detach(Engine& engine) {
    if (engine.renderer() == renderer_.get()) engine.SetRenderer(nullptr);
    if (&engine.fontMetrics() == fonts_.get()) engine.SetFontMetrics(nullptr);
    if (&engine.audio() == audio_.get()) engine.SetAudioDevice(nullptr);
    if (&engine.app() == &app_) engine.SetAppServices(nullptr);
}

Vec2 SdlBackend::ToDrawable(float windowX, float windowY) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float sx = static_cast<float>(drawableWidth()) / static_cast<float>(std::max(1, ww));
    const float sy = static_cast<float>(drawableHeight()) / static_cast<float>(std::max(1, wh));
    return {windowX * sx, windowY * sy};
}

bool SdlBackend::PumpEvents(Engine& engine) {
    bool open = true;
    // Moves are merged: only the last one before a press or release counts.
    bool moved = false;
    Vec2 moveTo;
    auto flushMove = [&] {
        if (moved) Input::QueuePointerMove(moveTo);
        moved = false;
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                // Only what changes is drawn: a window shown again gets all of it.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED && renderer_) renderer_->Invalidate();
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                    engine.SetScreenSize(drawableWidth(), drawableHeight());
                // Kept as it changes, so a kill does not lose it either.
                if (e.window.event == SDL_WINDOWEVENT_RESIZED || e.window.event == SDL_WINDOWEVENT_MOVED ||
                    e.window.event == SDL_WINDOWEVENT_MAXIMIZED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                    RememberPlace();
                // What the player did is on disk before the window is left.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Preferences().Save();
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !paused_) {
                    paused_ = true;
                    engine.SetApplicationPaused(true);
                }
                if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                    paused_) {
                    paused_ = false;
                    engine.SetApplicationPaused(false);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                flushMove();
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    Input::QueuePointerDown(ToDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                else
                    Input::QueuePointerUp(ToDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                moved = true;
                moveTo = ToDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const Vec2 at{e.tfinger.x * static_cast<float>(drawableWidth()),
                              e.tfinger.y * static_cast<float>(drawableHeight())};
                const auto finger = static_cast<long long>(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN) {
                    if (touchFinger_ >= 0) break;  // only the first finger points
                    touchFinger_ = finger;
                    flushMove();
                    Input::QueuePointerDown(at);
                } else if (finger == touchFinger_) {
                    if (e.type == SDL_FINGERMOTION) {
                        moved = true;
                        moveTo = at;
                    } else {
                        flushMove();
                        Input::QueuePointerUp(at);
                        touchFinger_ = -1;
                    }
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const Key key = KeyOf(e.key.keysym.sym);
                if (key == Key::Count || (e.type == SDL_KEYDOWN && e.key.repeat)) break;
                if (e.type == SDL_KEYDOWN) Input::QueueKeyDown(key);
                else Input::QueueKeyUp(key);
                break;
            }
            case SDL_TEXTINPUT:
                // Typed text as the keyboard layout and input method made it.
                Input::QueueText(e.text.text);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                if (!paused_) {
                    paused_ = true;
                    engine.SetApplicationPaused(true);
                }
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (paused_) {
                    paused_ = false;
                    engine.SetApplicationPaused(false);
                }
                break;
            default:
                break;
        }
    }
    flushMove();
    return open;
}

int SdlBackend::Run(Engine& engine, const std::function<bool(double dt)>& beforeFrame) {
    if (!ok_) {
        Log::Error(error_);
        return 1;
    }
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    long long frames = 0;
    double idled = 0;  // how long the loop chose to wait before this frame
    // Any event that reaches SDL's queue, from the window system or pushed
    // by any thread, ends a wait; workers wake the loop with one of its own.
    SDL_AddEventWatch(&SdlBackend::OnQueued, this);
    const Uint32 wakeEvent = SDL_RegisterEvents(1);
    SetLoopWaker([this, wakeEvent] {
        SDL_Event e{};
        e.type = wakeEvent;
        if (wakeEvent == static_cast<Uint32>(-1) || SDL_PushEvent(&e) < 0) OnQueued(this, nullptr);
    });
    while (PumpEvents(engine) && !app_.quitRequested() && !engine.quitRequested() && !TerminationSignal()) {
        {
            // Whatever woke the loop is in the queue just read.
            std::lock_guard lock(wakeMutex_);
            woken_ = false;
        }
        const Uint64 start = SDL_GetPerformanceCounter();
        double dt = kFixedStep;
        // A stall does not become one huge step; a wait the loop chose does,
        // so the game clock keeps up with the wall clock.
        if (!options_.fixedStep)
            dt = std::clamp(static_cast<double>(start - last) / frequency, 0.0, kLongestStep + idled);
        last = start;
        idled = 0;
        if (beforeFrame && !beforeFrame(dt)) break;
        engine.Step(static_cast<float>(dt));
        engine.Draw();  // the renderer presents at the end of the frame
        ++frames;
        if (options_.maxFrames > 0 && frames >= options_.maxFrames) break;
        // Sound begins once the first frame is on screen, so the start waits
        // for none of it (and a run that ends there opens no device).
        if (frames == 1) audio_->Begin();
        if (options_.fixedStep) continue;
        // Pace to the target rate; a vsync'd present may already have waited.
        const int fps = app_.targetFrameRate() > 0 ? app_.targetFrameRate() : 60;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
        // A run of a given number of frames makes them all.
        const double still = options_.maxFrames > 0 ? 0 : engine.TimeToNextFrame();
        const double wait = std::max(1.0 / fps - spent, still);
        if (still > 0) idled = WaitForEvent(wait);
        else if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
    SetLoopWaker(nullptr);
    SDL_DelEventWatch(&SdlBackend::OnQueued, this);
    if (!options_.screenshotOnExit.empty()) renderer_->SaveScreenshot(options_.screenshotOnExit);
    RememberPlace();
    return 0;
}

int SdlBackend::OnQueued(void* self, SDL_Event*) {
    auto& backend = *static_cast<SdlBackend*>(self);
    {
        std::lock_guard lock(backend.wakeMutex_);
        backend.woken_ = true;
    }
    backend.wakeSignal_.notify_all();
    return 0;
}

double SdlBackend::WaitForEvent(double seconds) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    auto elapsed = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency; };
    // Window systems whose events SDL can wait for; the others (offscreen,
    // dummy) have none but what is pushed into the queue.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool sdlWaits = driver && (std::string_view(driver) == "x11" || std::string_view(driver) == "wayland");
    // In slices, so a termination signal is seen soon.
    constexpr double kSlice = 0.25;
    for (;;) {
        {
            std::lock_guard lock(wakeMutex_);
            if (std::exchange(woken_, false)) break;
        }
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || TerminationSignal()) break;
        const double left = seconds - elapsed();
        if (left <= 0) break;
        const double slice = std::min(left, kSlice);
        if (sdlWaits) {
            SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(slice * 1000)));
        } else {
            std::unique_lock lock(wakeMutex_);
            wakeSignal_.wait_for(lock, std::chrono::duration<double>(slice), [this] { return woken_; });
        }
    }
    return elapsed();
}

int RunWindowed(Engine& engine, const SdlOptions& options, std::function<bool(double dt)> beforeFrame,
                std::function<void(SdlBackend&)> onStart) {
    SdlBackend backend(options);
    if (!backend.ok()) {
        Log::Error(backend.error());
        return 1;
    }
    backend.Attach(engine);
    if (onStart) onStart(backend);
    const int status = backend.Run(engine, beforeFrame);
    backend.Detach(engine);
    return status;
}

}  // namespace engine
