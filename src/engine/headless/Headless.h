// The backend with no window and no sound, for tests, benchmarks and
// automation: it measures text deterministically, records what it was asked
// to draw and play, and remembers application requests.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/Engine.h"

namespace engine {

class HeadlessRenderer final : public Renderer {
public:
    void BeginFrame(int width, int height, Color clear) override;
    void DrawShape(const ShapeDraw& shape) override { shapes.push_back(shape); }
    void DrawText(const TextDraw& text) override { texts.push_back(text); }
    void DrawPolyline(const std::vector<Vec2>& points, float widthPx, Color color) override;
    void EndFrame() override;
    bool SaveScreenshot(const std::filesystem::path& file) override;
    bool lastFrameChanged() const override { return changed_; }

    // What the last frame drew.
    std::vector<ShapeDraw> shapes;
    std::vector<TextDraw> texts;
    std::vector<std::vector<Vec2>> lines;
    long long frames = 0;

private:
    // The frame before, to tell whether the last one differed.
    std::vector<ShapeDraw> shapesBefore_;
    std::vector<TextDraw> textsBefore_;
    std::vector<std::vector<Vec2>> linesBefore_;
    bool changed_ = true;
};

class HeadlessFontMetrics final : public FontMetrics {
public:
    // Every character is 0.6 of the size wide (bold: 0.65), so widths are
    // the same on every machine.
    float TextWidth(std::string_view text, float fontSize, bool bold) override;
};

class HeadlessAudio final : public AudioDevice {
public:
    struct Play {
        std::string clip;
        float volume;
        bool muted;
        bool loop;
        double time;
    };
    int Play(const std::string& clip, float volume, bool muted, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume, bool muted) override;
    bool IsPlaying(int voice) const override;
    void Update(double now) override { now_ = now; }

    // Non-looping clips "play" for this long unless a length is set.
    double defaultClipLength = 1.0;
    std::map<std::string, double> clipLengths;

    std::vector<struct Play> played;  // every start, in order
    int CountOf(const std::string& clip) const;

private:
    struct Voice {
        std::string clip;
        double endsAt;  // < 0: until stopped
        float volume;
        bool muted;
    };
    std::map<int, Voice> voices_;
    int next_ = 0;
    double now_ = 0;
};

class HeadlessApp final : public AppServices {
public:
    void Quit() override { quitRequests++; }
    void SetTargetFrameRate(int fps) override { targetFrameRate = fps; }
    void OpenUrl(const std::string& url) override { openedUrls.push_back(url); }
    void Announce(const std::string& message) override { announcements.push_back(message); }
    int quitRequests = 0;
    int targetFrameRate = 0;
    std::vector<std::string> openedUrls;
    std::vector<std::string> announcements;
};

// All four headless parts, attached to an engine together. Detach before
// the backend ends if the engine outlives it.
struct HeadlessBackend {
    HeadlessRenderer renderer;
    HeadlessFontMetrics metrics;
    HeadlessAudio audio;
    HeadlessApp app;

    void Attach(Engine& engine);
    static void Detach(Engine& engine);
};

}  // namespace engine
