// Text through stb_truetype, pictures and PNG files through stb_image.
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>
#pragma clang diagnostic pop

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/Utf8.h"
#include "engine/web/WebInternal.h"

namespace engine {

namespace {

// The whole file in one read (a byte at a time cost the start of the page
// tens of milliseconds for the two fonts).
std::vector<unsigned char> ReadFile(const std::filesystem::path& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return {};
    std::vector<unsigned char> data;
    const long size = std::fseek(in, 0, SEEK_END) == 0 ? std::ftell(in) : -1;
    if (size > 0 && std::fseek(in, 0, SEEK_SET) == 0) {
        data.resize(static_cast<size_t>(size));
        if (std::fread(data.data(), 1, data.size(), in) != data.size()) data.clear();
    }
    std::fclose(in);
    return data;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

struct WebFonts::Impl {
    struct Face {
        std::vector<unsigned char> data;
        stbtt_fontinfo info{};
        bool ok = false;
        int ascent = 0, descent = 0, lineGap = 0, capTop = 0;  // font units
    };
    Face faces[2];  // [bold]
    std::unordered_map<std::string, float> widths;  // "b|text" -> width at 1 pixel per em

    const Face* Get(bool bold) const {
        if (faces[bold ? 1 : 0].ok) return &faces[bold ? 1 : 0];
        return faces[bold ? 0 : 1].ok ? &faces[bold ? 0 : 1] : nullptr;
    }
    // A line's advance with kerning, in font units.
    static float Advance(const Face& f, const std::string& line) {
        float x = 0;
        int previous = 0;
        for (char32_t c : utf8::Decode(line)) {
            const int glyph = stbtt_FindGlyphIndex(&f.info, static_cast<int>(c));
            if (previous) x += static_cast<float>(stbtt_GetGlyphKernAdvance(&f.info, previous, glyph));
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&f.info, glyph, &advance, &bearing);
            x += static_cast<float>(advance);
            previous = glyph;
        }
        return x;
    }
};

WebFonts::WebFonts(const std::filesystem::path& boldFile, const std::filesystem::path& regularFile)
    : impl_(std::make_unique<Impl>()) {
    const std::filesystem::path files[2] = {regularFile, boldFile};
    for (int i = 0; i < 2; ++i) {
        Impl::Face& f = impl_->faces[i];
        f.data = ReadFile(files[i]);
        f.ok = !f.data.empty() && stbtt_InitFont(&f.info, f.data.data(), stbtt_GetFontOffsetForIndex(f.data.data(), 0));
        if (!f.ok) {
            Log::Error("Font not found or unreadable: " + files[i].string());
            continue;
        }
        stbtt_GetFontVMetrics(&f.info, &f.ascent, &f.descent, &f.lineGap);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        f.capTop = stbtt_GetCodepointBox(&f.info, 'H', &x0, &y0, &x1, &y1) ? y1 : f.ascent * 7 / 10;
    }
}

WebFonts::~WebFonts() = default;

bool WebFonts::ok() const { return impl_->Get(true) != nullptr; }

float WebFonts::TextWidth(std::string_view text, float fontSize, bool bold) {
    if (text.empty() || fontSize <= 0) return 0;
    std::string key = (bold ? "b|" : "r|") + std::string(text);
    auto it = impl_->widths.find(key);
    if (it == impl_->widths.end()) {
        const Impl::Face* f = impl_->Get(bold);
        float widest = 0;
        for (const std::string& line : Lines(std::string(text))) {
            if (f) widest = std::max(widest, Impl::Advance(*f, line) * stbtt_ScaleForMappingEmToPixels(&f->info, 1));
            else widest = std::max(widest, static_cast<float>(utf8::Length(line)) * 0.6f);
        }
        if (impl_->widths.size() > 8192) impl_->widths.clear();
        it = impl_->widths.emplace(std::move(key), widest).first;
    }
    return it->second * fontSize;
}

FaceMetrics WebSoftPlatform::Metrics(int px, bool bold) {
    const WebFonts::Impl::Face* f = fonts_.impl().Get(bold);
    if (!f) return {};
    const float scale = stbtt_ScaleForMappingEmToPixels(&f->info, static_cast<float>(std::max(1, px)));
    FaceMetrics m;
    m.ascent = static_cast<int>(std::ceil(static_cast<float>(f->ascent) * scale));
    const int descent = static_cast<int>(std::ceil(static_cast<float>(-f->descent) * scale));
    m.height = m.ascent + descent;
    m.capHeight = static_cast<int>(std::lround(static_cast<float>(f->capTop) * scale));
    return m;
}

// Lines stacked a line skip apart, each aligned in the widest line's width;
// glyphs placed at their subpixel positions and their coverage added.
bool WebSoftPlatform::RenderText(const std::string& text, int px, bool bold, TextAlign align, AlphaImage& out) {
    const WebFonts::Impl::Face* f = fonts_.impl().Get(bold);
    if (!f) return false;
    px = std::clamp(px, 1, 1000);
    const float scale = stbtt_ScaleForMappingEmToPixels(&f->info, static_cast<float>(px));
    const FaceMetrics m = Metrics(px, bold);
    const int lineSkip = static_cast<int>(std::ceil(static_cast<float>(f->ascent - f->descent + f->lineGap) * scale));
    const std::vector<std::string> lines = Lines(text);
    std::vector<float> widths;
    float widest = 0;
    for (const std::string& line : lines) {
        widths.push_back(WebFonts::Impl::Advance(*f, line) * scale);
        widest = std::max(widest, widths.back());
    }
    out.w = std::max(1, static_cast<int>(std::ceil(widest)));
    out.h = m.height + static_cast<int>(lines.size() - 1) * lineSkip;
    out.cover.assign(static_cast<size_t>(out.w) * static_cast<size_t>(out.h), 0);
    std::vector<unsigned char> glyphPixels;
    for (size_t li = 0; li < lines.size(); ++li) {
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
            const float shift = x - std::floor(x);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetGlyphBitmapBoxSubpixel(&f->info, glyph, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            if (gw > 0 && gh > 0) {
                glyphPixels.assign(static_cast<size_t>(gw) * static_cast<size_t>(gh), 0);
                stbtt_MakeGlyphBitmapSubpixel(&f->info, glyphPixels.data(), gw, gh, gw, scale, scale, shift, 0, glyph);
                const int ox = static_cast<int>(std::floor(x)) + x0, oy = baseline + y0;
                for (int gy = 0; gy < gh; ++gy) {
                    const int ty = oy + gy;
                    if (ty < 0 || ty >= out.h) continue;
                    for (int gx = 0; gx < gw; ++gx) {
                        const int tx = ox + gx;
                        if (tx < 0 || tx >= out.w) continue;
                        uint8_t& cell = out.cover[static_cast<size_t>(ty) * out.w + tx];
                        cell = static_cast<uint8_t>(std::min(255, cell + glyphPixels[static_cast<size_t>(gy) * gw + gx]));
                    }
                }
            }
            x += static_cast<float>(advance) * scale;
        }
    }
    return true;
}

// <spriteDir>/<name>.png as ARGB; false for a missing or unsafe name.
bool WebSoftPlatform::LoadPicture(const std::string& name, ArgbImage& out) {
    const std::filesystem::path rel(name + ".png");
    bool safe = !rel.is_absolute();
    for (const auto& part : rel) safe = safe && part != "..";
    if (!safe) return false;
    const std::vector<unsigned char> bytes = ReadFile(spriteDir_ / rel);
    if (bytes.empty()) return false;
    int w = 0, h = 0, channels = 0;
    unsigned char* rgba = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!rgba) {
        Log::Error("Cannot load sprite " + (spriteDir_ / rel).string() + ": " + stbi_failure_reason());
        return false;
    }
    out.w = w, out.h = h;
    out.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        const unsigned char* p = rgba + i * 4;
        out.pixels[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    stbi_image_free(rgba);
    return true;
}

bool WebSoftPlatform::WritePng(const std::filesystem::path& file, const uint32_t* argb, int w, int h, int pitch) {
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = argb[static_cast<size_t>(y) * pitch + x];
            unsigned char* d = rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
            d[0] = static_cast<unsigned char>(p >> 16), d[1] = static_cast<unsigned char>(p >> 8);
            d[2] = static_cast<unsigned char>(p), d[3] = 255;
        }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return stbi_write_png(file.string().c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

}  // namespace engine
