// The software renderer: draws frames into a 32-bit XRGB pixel buffer that
// a platform supplies (a window's pixels, an off-screen buffer), with text
// and pictures rasterised by the platform's libraries. It knows no window
// system, so every backend that has pixels but no GPU shares it.
//
// Only what changed is drawn. Each frame's drawing is kept as a list of
// commands keyed by the drawable that issued them; at the end of the frame
// the list is compared with the previous one, and only the union of the old
// and new boxes of what differs (added, removed, changed, reordered) is
// cleared and drawn again, with every command that reaches into it, in
// order. A frame in which nothing changed draws and presents nothing.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/soft/SoftCanvas.h"

namespace engine {

// Coverage (0..255) per pixel, row by row.
struct AlphaImage {
    int w = 0, h = 0;
    std::vector<uint8_t> cover;
};

// ARGB pixels, row by row.
struct ArgbImage {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
};

// A face's line box at one pixel size.
struct FaceMetrics {
    int height = 0;     // line box, pixels
    int ascent = 0;     // top of the line box to the baseline
    int capHeight = 0;  // baseline to the top of a capital
};

// What a platform supplies to the software renderer.
class SoftPlatform {
public:
    virtual ~SoftPlatform() = default;
    struct Buffer {
        uint32_t* pixels = nullptr;  // nullptr: nothing to draw into now
        int width = 0, height = 0, pitch = 0;  // pitch in pixels
        // The buffer does not hold the last presented frame (new, resized or
        // lost): everything is drawn again.
        bool fresh = false;
    };
    // The pixels to draw this frame into.
    virtual Buffer Acquire() = 0;
    // Shows the changed rectangles of the buffer.
    virtual void Present(const std::vector<IntRect>& changed) = 0;
    // One text (lines split at '\n', aligned) at a pixel size, white, its
    // alpha as coverage; false when it cannot be drawn.
    virtual bool RenderText(const std::string& text, int px, bool bold, TextAlign align, AlphaImage& out) = 0;
    virtual FaceMetrics Metrics(int px, bool bold) = 0;
    // A named picture; false when there is none.
    virtual bool LoadPicture(const std::string& name, ArgbImage& out) = 0;
    // What names the picture's source as it is now (its file's size and
    // time of change), for keeping it decoded; empty: it is not kept.
    virtual std::string PictureStamp(const std::string&) { return {}; }
    // Writes opaque ARGB pixels as PNG.
    virtual bool WritePng(const std::filesystem::path& file, const uint32_t* argb, int w, int h, int pitch) = 0;
};

class SoftRenderer final : public Renderer {
public:
    explicit SoftRenderer(SoftPlatform& platform);
    ~SoftRenderer() override;

    void BeginFrame(int width, int height, Color clear) override;
    void SetDrawKey(uint64_t key) override;
    void DrawShape(const ShapeDraw& shape) override;
    void DrawText(const TextDraw& text) override;
    void DrawPolyline(const std::vector<Vec2>& points, float widthPx, Color color) override;
    void EndFrame() override;  // draws what changed and presents it
    bool SaveScreenshot(const std::filesystem::path& file) override;
    // False when the frame presented nothing (it was the same picture).
    bool lastFrameChanged() const override;

    // Keeps what the first frame rasterises in `file` for the next start,
    // and takes what the file holds, when it was kept under the same key
    // (what made it: the program, its fonts), instead of rasterising it.
    // The file is written after the first frame when most of that frame
    // was not in it.
    void KeepFirstFrameIn(const std::filesystem::path& file, const std::string& key);
    // How much of the first frame was rasterised, and how much of it came
    // from the kept file (texels and pixels).
    struct FirstFrameStats {
        long long made = 0, kept = 0;
        bool written = false;  // the file was written after it
    };
    const FirstFrameStats& firstFrame() const;

    // The next frame is drawn whole (the buffer's contents were lost).
    void Invalidate();
    // Every frame drawn whole, as if nothing were kept (for comparisons).
    void SetAlwaysFull(bool full);
    // Every frame drawn whole by the canvas without its shortcuts: the
    // reference picture (tests).
    void SetReference(bool reference);

    struct FrameStats {
        long long pixelsDrawn = 0;  // area cleared and drawn again
        int rects = 0;              // rectangles presented
        bool presented = false;
    };
    const FrameStats& lastFrame() const;
    size_t cachedTexts() const;
    size_t cachedShapes() const;
    // The canvas with the last frame, settled (tests).
    const SoftCanvas& canvas() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
