// The browser's frame loop, canvas, input and sound.
#include "engine/web/WebBackend.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Utf8.h"
#include "engine/Workers.h"
#include "engine/soft/SoftRenderer.h"
#include "engine/web/WebInternal.h"

// ---- the page's side --------------------------------------------------------

// Copies a rectangle of the RGBA frame onto the canvas. The ImageData over
// the program's memory is made again when the memory grows (its buffer
// changes) or the frame's size does.
EM_JS(void, web_blit, (const char* selector, const uint8_t* rgba, int w, int h, int x, int y, int rw, int rh), {
    var canvas = Module.webCanvas || (Module.webCanvas = document.querySelector(UTF8ToString(selector)));
    if (!canvas) return;
    if (canvas.width != w || canvas.height != h) {
        canvas.width = w;
        canvas.height = h;
    }
    var ctx = Module.webContext || (Module.webContext = canvas.getContext("2d", {alpha: false}));
    var image = Module.webImage;
    if (!image || image.width != w || image.height != h || Module.webImagePtr != rgba ||
        Module.webImageBuffer !== HEAPU8.buffer) {
        image = Module.webImage = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h);
        Module.webImagePtr = rgba;
        Module.webImageBuffer = HEAPU8.buffer;
    }
    ctx.putImageData(image, 0, 0, x, y, rw, rh);
});

// The canvas's box on the page in CSS pixels and the device pixel ratio:
// out[0..4] = left, top, width, height, ratio.
EM_JS(void, web_canvas_box, (const char* selector, double* out), {
    var canvas = Module.webCanvas || (Module.webCanvas = document.querySelector(UTF8ToString(selector)));
    var r = canvas ? canvas.getBoundingClientRect() : {left: 0, top: 0, width: 0, height: 0};
    HEAPF64[(out >> 3) + 0] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
    HEAPF64[(out >> 3) + 4] = window.devicePixelRatio || 1;
});

// Web Audio. Buffers are made without a context and kept by name; the
// context is made (or resumed) by the first gesture on the page.
EM_JS(void, web_audio_init, (), {
    var audio = Module.webAudio = {ctx: null, buffers: {}, voices: {}};
    var start = function() {
        try {
            if (!audio.ctx) {
                var Ctx = window.AudioContext || window.webkitAudioContext;
                if (!Ctx) return;
                audio.ctx = new Ctx();
            }
            if (audio.ctx.state != "running") audio.ctx.resume();
        } catch (e) {
        }
    };
    ["pointerdown", "touchstart", "keydown", "mousedown"].forEach(function(type) {
        window.addEventListener(type, start, {capture: true, passive: true});
    });
});

EM_JS(void, web_audio_add, (const char* name, const float* samples, int count, int rate), {
    var audio = Module.webAudio;
    if (!audio || typeof AudioBuffer == "undefined" || count <= 0) return;
    try {
        var buffer = new AudioBuffer({length: count, numberOfChannels: 1, sampleRate: rate});
        buffer.copyToChannel(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), 0);
        audio.buffers[UTF8ToString(name)] = buffer;
    } catch (e) {
    }
});

// Starts a voice; false when there is no running context yet.
EM_JS(int, web_audio_play, (int voice, const char* name, double gain, int loop), {
    var audio = Module.webAudio;
    if (!audio || !audio.ctx || audio.ctx.state != "running") return 0;
    var buffer = audio.buffers[UTF8ToString(name)];
    if (!buffer) return 0;
    var source = audio.ctx.createBufferSource();
    source.buffer = buffer;
    source.loop = !!loop;
    var volume = audio.ctx.createGain();
    volume.gain.value = gain;
    source.connect(volume);
    volume.connect(audio.ctx.destination);
    source.onended = function() { delete audio.voices[voice]; };
    source.start();
    audio.voices[voice] = {source: source, gain: volume};
    return 1;
});

EM_JS(void, web_audio_stop, (int voice), {
    var v = Module.webAudio && Module.webAudio.voices[voice];
    if (!v) return;
    try { v.source.stop(); } catch (e) {}
    delete Module.webAudio.voices[voice];
});

EM_JS(void, web_audio_gain, (int voice, double gain), {
    var v = Module.webAudio && Module.webAudio.voices[voice];
    if (v) v.gain.gain.value = gain;
});

EM_JS(void, web_open_url, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });

// A live region reads out a change of its text: it is emptied at once and
// given the messages of this moment a little later, so that a message said
// twice in a row is read twice.
EM_JS(void, web_announce, (const char* id, const char* text), {
    var region = document.getElementById(UTF8ToString(id));
    if (!region) return;
    var say = Module.webAnnounce || (Module.webAnnounce = {pending: [], timer: 0});
    say.pending.push(UTF8ToString(text));
    if (say.timer) return;
    region.textContent = "";
    say.timer = setTimeout(function() {
        region.textContent = say.pending.join(" ");
        say.pending = [];
        say.timer = 0;
    }, 100);
});

namespace engine {

// ---- the renderer's pixels ----------------------------------------------------

// The frame in 32-bit XRGB for the renderer and an RGBA copy of it for the
// canvas, converted only where a frame changed.
struct WebBackend::Platform final : WebSoftPlatform {
    Platform(TrueTypeFonts& fonts, std::filesystem::path spriteDir, std::string selector)
        : WebSoftPlatform(fonts, std::move(spriteDir)), selector_(std::move(selector)) {}

    void SetSize(int w, int h) {
        if (w == width_ && h == height_) return;
        width_ = w, height_ = h;
        // Left unfilled: a fresh buffer is drawn whole (cleared first) and
        // presented whole before anything reads it, and Present writes
        // every byte it shows (filling the two buffers first was a visible
        // part of the page's start).
        const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
        xrgb_.reset(new uint32_t[n]);
        rgba_.reset(new uint8_t[n * 4]);
        fresh_ = true;
    }

    Buffer Acquire() override {
        if (width_ <= 0 || height_ <= 0) return {};
        Buffer b{xrgb_.get(), width_, height_, width_, fresh_};
        fresh_ = false;
        return b;
    }

    void Present(const std::vector<IntRect>& changed) override {
        for (const IntRect& r : changed) {
            const IntRect c = r.Intersection({0, 0, width_, height_});
            if (c.empty()) continue;
            for (int y = c.y; y < c.bottom(); ++y) {
                const uint32_t* src = xrgb_.get() + static_cast<size_t>(y) * width_ + c.x;
                uint8_t* dst = rgba_.get() + (static_cast<size_t>(y) * width_ + c.x) * 4;
                for (int x = 0; x < c.w; ++x, dst += 4) {
                    const uint32_t p = src[x];
                    dst[0] = static_cast<uint8_t>(p >> 16);
                    dst[1] = static_cast<uint8_t>(p >> 8);
                    dst[2] = static_cast<uint8_t>(p);
                    dst[3] = 255;
                }
            }
            web_blit(selector_.c_str(), rgba_.get(), width_, height_, c.x, c.y, c.w, c.h);
        }
    }

private:
    std::string selector_;
    std::unique_ptr<uint32_t[]> xrgb_;
    std::unique_ptr<uint8_t[]> rgba_;
    int width_ = 0, height_ = 0;
    bool fresh_ = true;
};

// ---- sound ----------------------------------------------------------------------

struct WebAudio::Impl {
    struct Voice {
        double start = -1;  // game time of the start; -1 until the first Update
        double length = 0;
        bool loop = false;
    };
    std::map<std::string, double> clips;  // name -> seconds
    std::map<int, Voice> voices;
    int nextVoice = 0;
    double now = 0;
};

WebAudio::WebAudio() : impl_(std::make_unique<Impl>()) { web_audio_init(); }
WebAudio::~WebAudio() = default;

void WebAudio::AddClip(const std::string& name, const synth::Pcm& pcm) {
    web_audio_add(name.c_str(), pcm.samples.data(), static_cast<int>(pcm.samples.size()), pcm.sampleRate);
    impl_->clips[name] = pcm.seconds();
}

bool WebAudio::HasClip(const std::string& name) const { return impl_->clips.count(name) != 0; }

int WebAudio::Play(const std::string& clip, float volume, bool muted, bool loop) {
    const auto it = impl_->clips.find(clip);
    if (it == impl_->clips.end()) return -1;
    const int voice = impl_->nextVoice++;
    impl_->voices[voice] = {impl_->now, it->second, loop};
    web_audio_play(voice, clip.c_str(), muted ? 0.0 : std::clamp(volume, 0.f, 1.f), loop ? 1 : 0);
    return voice;
}

void WebAudio::Stop(int voice) {
    impl_->voices.erase(voice);
    web_audio_stop(voice);
}

void WebAudio::SetVolume(int voice, float volume, bool muted) {
    web_audio_gain(voice, muted ? 0.0 : std::clamp(volume, 0.f, 1.f));
}

bool WebAudio::IsPlaying(int voice) const {
    const auto it = impl_->voices.find(voice);
    if (it == impl_->voices.end()) return false;
    return it->second.loop || impl_->now < it->second.start + it->second.length;
}

void WebAudio::Update(double now) {
    impl_->now = now;
    for (auto it = impl_->voices.begin(); it != impl_->voices.end();) {
        if (!it->second.loop && now >= it->second.start + it->second.length) it = impl_->voices.erase(it);
        else ++it;
    }
}

void WebApp::OpenUrl(const std::string& url) {
    web_open_url(url.c_str());
    Log::Info("Opened " + url);
}

void WebApp::Announce(const std::string& message) { web_announce(announcerId.c_str(), message.c_str()); }

// ---- input ----------------------------------------------------------------------

namespace {

constexpr double kLongestStep = 0.1;  // a stall does not become one huge step

// CSS pixels relative to the page's viewport -> canvas pixels.
Vec2 ToCanvas(const std::string& selector, double clientX, double clientY) {
    double box[5] = {0, 0, 1, 1, 1};
    web_canvas_box(selector.c_str(), box);
    int cw = 0, ch = 0;
    emscripten_get_canvas_element_size(selector.c_str(), &cw, &ch);
    const double w = box[2] > 0 ? cw / box[2] : 1;
    const double h = box[3] > 0 ? ch / box[3] : 1;
    return {static_cast<float>((clientX - box[0]) * w), static_cast<float>((clientY - box[1]) * h)};
}

WebBackend* gBackend = nullptr;

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    WebBackend* b = gBackend;
    if (!b || e->button != 0) return EM_FALSE;
    const Vec2 at = ToCanvas("#canvas", e->clientX, e->clientY);
    b->Wake();
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        b->mouseDown_ = true;
        Input::QueuePointerDown(at);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && b->mouseDown_) {
        b->mouseDown_ = false;
        Input::QueuePointerUp(at);
    }
    return EM_TRUE;
}

EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void*) {
    if (!gBackend) return EM_FALSE;
    gBackend->Wake();
    Input::QueuePointerMove(ToCanvas("#canvas", e->clientX, e->clientY));
    return EM_FALSE;
}

// The first finger down is the pointer until it lifts; the page scrolls and
// zooms with none of them (the handler keeps the browser's own gestures off).
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    WebBackend* b = gBackend;
    if (!b) return EM_FALSE;
    b->Wake();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const Vec2 at = ToCanvas("#canvas", t.clientX, t.clientY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (b->touchId_ >= 0) continue;
            b->touchId_ = t.identifier;
            Input::QueuePointerDown(at);
        } else if (t.identifier == b->touchId_) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                Input::QueuePointerMove(at);
            } else {
                Input::QueuePointerUp(at);
                b->touchId_ = -1;
            }
        }
    }
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    const std::string name = e->key;
    Key key = Key::Count;
    if (name == "Escape" || name == "GoBack" || name == "BrowserBack") key = Key::Escape;
    else if (name == " ") key = Key::Space;
    else if (name == "Enter") key = Key::Return;
    else if (name == "Backspace") key = Key::Backspace;
    else if (name == "Tab") key = Key::Tab;
    else if (name == "ArrowLeft") key = Key::Left;
    else if (name == "ArrowRight") key = Key::Right;
    else if (name == "ArrowUp") key = Key::Up;
    else if (name == "ArrowDown") key = Key::Down;
    else if (name == "F1") key = Key::F1;
    else if (name == "F2") key = Key::F2;
    else if (name == "F3") key = Key::F3;
    else if (name == "Shift") key = Key::Shift;
    // A typed letter: one code point, no modifier but Shift.
    const bool typed = key == Key::Count && !e->ctrlKey && !e->altKey && !e->metaKey && !name.empty() &&
                       utf8::Length(name) == 1 && name != " ";
    if (typed) {
        if (gBackend) gBackend->Wake();
        if (type == EMSCRIPTEN_EVENT_KEYDOWN) Input::QueueText(name);
        return EM_TRUE;
    }
    if (key == Key::Count) return EM_FALSE;
    if (gBackend) gBackend->Wake();
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        if (!e->repeat) Input::QueueKeyDown(key);
    } else {
        Input::QueueKeyUp(key);
    }
    return EM_TRUE;
}

// Hidden: what the player did is written back and the game pauses.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (gBackend) {
        gBackend->SetPaused(e->hidden != 0);
        gBackend->Wake();
    }
    return EM_FALSE;
}

// The page's size or zoom changed: the next frame fits the canvas again.
EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    if (gBackend) gBackend->Wake();
    return EM_FALSE;
}

void WakeThunk(void* backend) { static_cast<WebBackend*>(backend)->Wake(); }

const char* OnUnload(int, const void*, void*) {
    if (gBackend) gBackend->SetPaused(true);
    return nullptr;
}

void FrameThunk(void* backend) { static_cast<WebBackend*>(backend)->Frame(); }

}  // namespace

// ---- the backend -----------------------------------------------------------------

WebBackend::WebBackend(WebOptions options) : options_(std::move(options)) {
    fonts_ = std::make_unique<TrueTypeFonts>(options_.assetsDir / options_.boldFont, options_.assetsDir / options_.regularFont);
    platform_ = std::make_unique<Platform>(*fonts_, options_.assetsDir / "sprites", options_.canvasSelector);
    renderer_ = std::make_unique<SoftRenderer>(*platform_);
}

WebBackend::~WebBackend() {
    if (gBackend == this) {
        gBackend = nullptr;
        SetLoopWaker(nullptr);
    }
    if (wakeTimer_) emscripten_clear_timeout(wakeTimer_);
}

SoftRenderer& WebBackend::renderer() { return *renderer_; }

void WebBackend::Attach(Engine& engine) {
    engine_ = &engine;
    engine.SetRenderer(renderer_.get());
    engine.SetFontMetrics(fonts_.get());
    engine.SetAudioDevice(&audio_);
    engine.SetAppServices(&app_);
    Resize();
}

void WebBackend::Resize() {
    double box[5] = {0, 0, 0, 0, 1};
    web_canvas_box(options_.canvasSelector.c_str(), box);
    pixelRatio_ = static_cast<float>(box[4] > 0 ? box[4] : 1);
    const int w = std::max(16, static_cast<int>(std::lround(box[2] * box[4])));
    const int h = std::max(16, static_cast<int>(std::lround(box[3] * box[4])));
    if (w == width_ && h == height_) return;
    width_ = w, height_ = h;
    emscripten_set_canvas_element_size(options_.canvasSelector.c_str(), w, h);
    platform_->SetSize(w, h);
    renderer_->Invalidate();
    if (engine_) engine_->SetScreenSize(w, h);
}

void WebBackend::SetPaused(bool paused) {
    // Whatever happens next (the page closed, the tab frozen), it is stored.
    Preferences().Save();
    if (afterFrame_) afterFrame_();
    if (paused == paused_ || !engine_) return;
    paused_ = paused;
    engine_->SetApplicationPaused(paused);
    if (!paused) last_ = emscripten_get_now();
}

void WebBackend::Start(Engine& engine, std::function<void()> afterFrame) {
    engine_ = &engine;
    afterFrame_ = std::move(afterFrame);
    gBackend = this;
    const char* canvas = options_.canvasSelector.c_str();
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouseMove);
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
    emscripten_set_beforeunload_callback(nullptr, OnUnload);
    SetLoopWaker([this] { Wake(); });
    last_ = emscripten_get_now();
    emscripten_set_main_loop_arg(FrameThunk, this, 0, 0);
    // The first frame is drawn now rather than at the next animation frame:
    // the page is ready, and waiting would only leave the canvas empty longer.
    Frame();
}

void WebBackend::Wake() {
    if (wakeTimer_) emscripten_clear_timeout(wakeTimer_);
    wakeTimer_ = 0;
    if (!still_) return;
    still_ = false;
    idled_ = (emscripten_get_now() - stillSince_) / 1000.0;
    emscripten_resume_main_loop();
}

void WebBackend::Frame() {
    if (!engine_) return;
    const double start = emscripten_get_now();
    if (frames_ == 0) EM_ASM({ Module.firstFrameBegan = performance.now(); });
    // A stall does not become one huge step; a wait the loop chose does,
    // so the game clock keeps up with the wall clock.
    const double dt = std::clamp((start - last_) / 1000.0, 0.0, kLongestStep + idled_);
    idled_ = 0;
    last_ = start;
    Resize();
    engine_->Step(static_cast<float>(dt));
    if (engine_->quitRequested()) {
        // A page cannot close itself: the frames stop, what was done is
        // stored, and the page says how to play again.
        Preferences().Save();
        if (afterFrame_) afterFrame_();
        emscripten_cancel_main_loop();
        EM_ASM({ if (Module.onGameQuit) Module.onGameQuit(); });
        return;
    }
    engine_->Draw();
    ++frames_;
    lastFrameMs_ = emscripten_get_now() - start;
    // For the page: when the first frame was on the canvas (ms since the page's start).
    if (frames_ == 1) EM_ASM({ Module.firstFrameAt = performance.now(); });
    lastFramePixels_ = renderer_->lastFrame().presented ? renderer_->lastFrame().pixelsDrawn : 0;
    if (afterFrame_) afterFrame_();
    // The sounds are made after the first frame is on screen, one a frame.
    const bool clipsLeft = nextClip_ < options_.clips.size();
    if (frames_ > 1 && clipsLeft) {
        const ClipRecipe& recipe = options_.clips[nextClip_++];
        if (recipe.second) audio_.AddClip(recipe.first, recipe.second());
    }
    // Nothing moves: no animation frame is asked for until an event, or
    // the next timer that is due.
    const double still = clipsLeft ? 0 : engine_->TimeToNextFrame();
    if (still > 0 && !still_) {
        still_ = true;
        stillSince_ = emscripten_get_now();
        emscripten_pause_main_loop();
        if (std::isfinite(still)) wakeTimer_ = emscripten_set_timeout(WakeThunk, still * 1000, this);
    }
}

}  // namespace engine
