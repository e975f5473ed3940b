// The shipped fonts through stb_truetype, for every backend that draws
// text itself (the window and the browser): glyphs rendered at any pixel
// size (pixels per em) at their subpixel places with the font's kerning,
// line metrics, and text widths measured the same way they are drawn.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Backend.h"
#include "engine/soft/SoftRenderer.h"

namespace engine {

class TrueTypeFonts final : public FontMetrics {
public:
    TrueTypeFonts(const std::filesystem::path& boldFile, const std::filesystem::path& regularFile);
    ~TrueTypeFonts() override;
    TrueTypeFonts(const TrueTypeFonts&) = delete;
    TrueTypeFonts& operator=(const TrueTypeFonts&) = delete;

    // A weight whose file is missing falls back to the other one; false
    // when neither could be read.
    bool ok() const;
    // The widest line's width, measured once per text and scaled.
    float TextWidth(std::string_view text, float fontSize, bool bold) override;
    FaceMetrics Metrics(int px, bool bold) const;
    // Lines split at '\n', stacked a line skip apart and aligned in the
    // widest line's width, white, the coverage as alpha; false without a font.
    bool RenderText(const std::string& text, int px, bool bold, TextAlign align, AlphaImage& out) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
