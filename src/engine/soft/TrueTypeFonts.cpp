/*
 * Loads a regular and a bold face at construction, then measures and rasterizes UTF-8 text with
 * them. Both paths split the text into lines and sum glyph advances and kerning through the same
 * helper, so measured and drawn widths agree apart from rounding. Measuring caches widths at one
 * pixel per em and multiplies by the requested size, while rendering works at a concrete pixel
 * size and keeps nothing.
 */
#include "engine/soft/TrueTypeFonts.h"

#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#endif
#include <stb/stb_truetype.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Utf8.h"

namespace engine {

namespace {

// No font is anywhere near this long.
constexpr size_t kMaxFontBytes = 32 * 1024 * 1024;

// The views point into the caller's text, which must outlive them. There is at least one line: ""
// gives one empty line, and "a\n" gives "a" and an empty one.
std::vector<std::string_view> TextLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

struct TrueTypeFonts::Impl {
    struct Face {
        std::string data;
        // Keeps a raw pointer into data, so data must not change or move once the font is
        // initialized.
        stbtt_fontinfo info{};
        bool ok = false;
        int ascent = 0, descent = 0, lineGap = 0, capTop = 0;  // font units
    };
    Face faces[2];  // [bold]
    std::unordered_map<std::string, float> widths;  // "b|text" -> width at 1 pixel per em

    // Prefers the requested weight, then the other; null means neither face loaded, so callers
    // have to check.
    const Face* Get(bool bold) const {
        if (faces[bold ? 1 : 0].ok) return &faces[bold ? 1 : 0];
        return faces[bold ? 0 : 1].ok ? &faces[bold ? 0 : 1] : nullptr;
    }
    // A line's advance with kerning, in font units.
    static float Advance(const Face& f, std::string_view line) {
        float x = 0;
        int previous = 0;
        for (char32_t c : utf8::Decode(line)) {
            const int glyph = stbtt_FindGlyphIndex(&f.info, static_cast<int>(c));
            // Glyph 0 stands for both "start of line" and "character not in the font", so neither
            // kerns with what follows.
            if (previous) x += static_cast<float>(stbtt_GetGlyphKernAdvance(&f.info, previous, glyph));
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&f.info, glyph, &advance, &bearing);
            x += static_cast<float>(advance);
            previous = glyph;
        }
        return x;
    }
};

TrueTypeFonts::TrueTypeFonts(const std::filesystem::path& boldFile, const std::filesystem::path& regularFile)
    : impl_(std::make_unique<Impl>()) {
    // Same order as faces: index 0 is regular, 1 is bold.
    const std::filesystem::path files[2] = {regularFile, boldFile};
    for (int i = 0; i < 2; ++i) {
        Impl::Face& f = impl_->faces[i];
        std::string why = "is not a font";
        f.data = ReadFileCapped(files[i], kMaxFontBytes, why).value_or("");
        const auto* bytes = reinterpret_cast<const unsigned char*>(f.data.data());
        // The empty check comes first so that the parser never reads from an empty buffer.
        f.ok = !f.data.empty() && stbtt_InitFont(&f.info, bytes, stbtt_GetFontOffsetForIndex(bytes, 0));
        if (!f.ok) {
            Log::Error("Font " + files[i].string() + " " + why);
            continue;
        }
        stbtt_GetFontVMetrics(&f.info, &f.ascent, &f.descent, &f.lineGap);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // Capital height is the top of the 'H' outline; a font without one gets 70% of its ascent,
        // so 1000 units give 700.
        f.capTop = stbtt_GetCodepointBox(&f.info, 'H', &x0, &y0, &x1, &y1) ? y1 : f.ascent * 7 / 10;
    }
}

// Defined here because unique_ptr needs the complete Impl to delete it.
TrueTypeFonts::~TrueTypeFonts() = default;

bool TrueTypeFonts::ok() const { return impl_->Get(true) != nullptr; }

float TrueTypeFonts::TextWidth(std::string_view text, float fontSize, bool bold) {
    if (text.empty() || fontSize <= 0) return 0;
    std::string key;
    key.reserve(text.size() + 2);
    // The weight is part of the key, since the same text has a different width in each face.
    key += bold ? "b|" : "r|";
    key += text;
    auto it = impl_->widths.find(key);
    if (it == impl_->widths.end()) {
        const Impl::Face* f = impl_->Get(bold);
        float widest = 0;
        for (std::string_view line : TextLines(text)) {
            // Stored for a size of 1: a cached width of 2.5 returns 50 at font size 20.
            if (f) widest = std::max(widest, Impl::Advance(*f, line) * stbtt_ScaleForMappingEmToPixels(&f->info, 1));
            else widest = std::max(widest, static_cast<float>(utf8::Length(line)) * 0.6f);  // no font: an estimate
        }
        // Emptied before the insert, so the iterator used below stays valid.
        if (impl_->widths.size() > 8192) impl_->widths.clear();
        it = impl_->widths.emplace(std::move(key), widest).first;
    }
    return it->second * fontSize;
}

FaceMetrics TrueTypeFonts::Metrics(int px, bool bold) const {
    const Impl::Face* f = impl_->Get(bold);
    if (!f) return {};
    const float scale = stbtt_ScaleForMappingEmToPixels(&f->info, static_cast<float>(std::max(1, px)));
    FaceMetrics m;
    m.ascent = static_cast<int>(std::ceil(static_cast<float>(f->ascent) * scale));
    // Descent is negative in font units, hence the sign flip. At scale 0.02, ascent 905 gives
    // 18.1, up to 19, and descent -215 gives 4.3, up to 5, for a height of 24.
    const int descent = static_cast<int>(std::ceil(static_cast<float>(-f->descent) * scale));
    m.height = m.ascent + descent;
    m.capHeight = static_cast<int>(std::lround(static_cast<float>(f->capTop) * scale));
    return m;
}

// Glyphs placed at their subpixel positions and their coverage added.
bool TrueTypeFonts::RenderText(const std::string& text, int px, bool bold, TextAlign align, AlphaImage& out) const {
    const Impl::Face* f = impl_->Get(bold);
    if (!f) return false;
    px = std::clamp(px, 1, 1000);
    const float scale = stbtt_ScaleForMappingEmToPixels(&f->info, static_cast<float>(px));
    const FaceMetrics m = Metrics(px, bold);
    // Rounded once over the sum, so without a line gap it can be less than the height: the same
    // font gives 22.4, up to 23, and neighbouring lines share a pixel row.
    const int lineSkip = static_cast<int>(std::ceil(static_cast<float>(f->ascent - f->descent + f->lineGap) * scale));
    const std::vector<std::string_view> lines = TextLines(text);
    std::vector<float> widths;
    float widest = 0;
    for (std::string_view line : lines) {
        widths.push_back(Impl::Advance(*f, line) * scale);
        widest = std::max(widest, widths.back());
    }
    out.w = std::max(1, static_cast<int>(std::ceil(widest)));
    // One full height plus a skip per further line: three lines at height 24 and skip 23 take 70
    // rows.
    out.h = m.height + static_cast<int>(lines.size() - 1) * lineSkip;
    out.cover.assign(static_cast<size_t>(out.w) * static_cast<size_t>(out.h), 0);
    std::vector<unsigned char> glyphPixels;
    for (size_t li = 0; li < lines.size(); ++li) {
        // With a widest line of 50, a line of 30 starts at 0, 20 or 10 for left, right or centre.
        float x = align == TextAlign::Left    ? 0.f
                  : align == TextAlign::Right ? widest - widths[li]
                                              : (widest - widths[li]) / 2;
        const int baseline = m.ascent + static_cast<int>(li) * lineSkip;
        int previous = 0;
        for (char32_t c : utf8::Decode(lines[li])) {
            const int glyph = stbtt_FindGlyphIndex(&f->info, static_cast<int>(c));
            if (previous) x += static_cast<float>(stbtt_GetGlyphKernAdvance(&f->info, previous, glyph)) * scale;
            previous = glyph;
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&f->info, glyph, &advance, &bearing);
            // Taken after kerning has moved x. The fraction goes into the rasterizer and the whole
            // part into ox: 12.75 draws at column 12 with a shift of 0.75.
            const float shift = x - std::floor(x);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetGlyphBitmapBoxSubpixel(&f->info, glyph, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            if (gw > 0 && gh > 0) {
                glyphPixels.assign(static_cast<size_t>(gw) * static_cast<size_t>(gh), 0);
                stbtt_MakeGlyphBitmapSubpixel(&f->info, glyphPixels.data(), gw, gh, gw, scale, scale, shift, 0, glyph);
                // Added onto the text's coverage where the two overlap.
                const int ox = static_cast<int>(std::floor(x)) + x0, oy = baseline + y0;
                // Clips the glyph to the image, as its box may reach past the advance: ox = -2
                // skips two columns, and ox = 95 in a width of 100 keeps five.
                const int gx0 = std::max(0, -ox), gx1 = std::min(gw, out.w - ox);
                const int gy0 = std::max(0, -oy), gy1 = std::min(gh, out.h - oy);
                for (int gy = gy0; gy < gy1; ++gy) {
                    const uint8_t* from = glyphPixels.data() + static_cast<size_t>(gy) * static_cast<size_t>(gw) + gx0;
                    uint8_t* to = out.cover.data() + static_cast<size_t>(oy + gy) * static_cast<size_t>(out.w) +
                                  static_cast<size_t>(ox + gx0);
                    for (int k = 0; k < gx1 - gx0; ++k) to[k] = static_cast<uint8_t>(std::min(255, to[k] + from[k]));
                }
            }
            x += static_cast<float>(advance) * scale;
        }
    }
    return true;
}

}  // namespace engine
