// What a platform backend supplies to the engine: drawing, text measuring,
// sound and application services. The headless backend implements all of
// them without a window; the SDL backend draws and plays for real.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class Shape { Rect, RoundedRect, Circle, Ring };
enum class FillMethod { None, Horizontal, Vertical, Radial };
enum class TextAlign { Left, Center, Right };

// A picture drawn at a screen position (pixels, origin top-left, y down).
struct ShapeDraw {
    Vec2 center;
    Vec2 size;              // pixels
    float rotation = 0;     // degrees, counter-clockwise on screen
    Shape shape = Shape::Rect;
    float cornerRadius = 0; // pixels, for RoundedRect; ring thickness for Ring
    Color color;
    std::string sprite;     // named picture; empty: the plain shape
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    bool outline = false;   // draw only the border, cornerRadius thick
    float outlineWidth = 0; // pixels; above 0 the border's own width, apart from the corners
    bool operator==(const ShapeDraw&) const = default;
};

struct TextDraw {
    std::string text;
    Vec2 center;       // centre of the text box, pixels
    Vec2 boxSize;      // pixels; width 0 means unbounded
    float fontSize = 0;  // pixels
    Color color;
    TextAlign align = TextAlign::Center;
    bool bold = true;
    float rotation = 0;
    bool operator==(const TextDraw&) const = default;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void BeginFrame(int width, int height, Color clear) = 0;
    // Names the drawable whose drawing follows, until the next call: a
    // renderer that keeps frames matches a drawable's drawing across frames
    // by it. Keys are unique within a frame.
    virtual void SetDrawKey(uint64_t /*key*/) {}
    virtual void DrawShape(const ShapeDraw& shape) = 0;
    virtual void DrawText(const TextDraw& text) = 0;
    virtual void DrawPolyline(const std::vector<Vec2>& points, float widthPx, Color color) = 0;
    virtual void EndFrame() = 0;
    // Whether the last frame's picture differed from the one before; a
    // renderer that cannot tell says it did.
    virtual bool lastFrameChanged() const { return true; }
    // Writes the last presented frame as PNG; false when not possible.
    virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;
};

class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // Width of one line of text at the given size, in the same units as size.
    virtual float TextWidth(std::string_view text, float fontSize, bool bold) = 0;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts a clip; returns a voice id (>= 0) or -1 if the clip cannot play.
    virtual int Play(const std::string& clip, float volume, bool muted, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume, bool muted) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual void Update(double /*now*/) {}
};

class AppServices {
public:
    virtual ~AppServices() = default;
    virtual void Quit() = 0;
    virtual void SetTargetFrameRate(int fps) = 0;
    virtual void OpenUrl(const std::string& url) = 0;
    // Says a message to a player who uses a screen reader (a word found,
    // a level complete, a notice): the page's live region in a browser;
    // nothing where the platform has no such channel.
    virtual void Announce(const std::string& message) { (void)message; }
};

}  // namespace engine
