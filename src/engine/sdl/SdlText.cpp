// Fonts and text measuring.
#include <algorithm>
#include <fstream>

#include "engine/Log.h"
#include "engine/Utf8.h"
#include "engine/sdl/SdlInternal.h"

namespace engine {

namespace {
// The whole file in one read (a character at a time is a good part of a
// start's work).
std::vector<unsigned char> ReadFile(const std::filesystem::path& file) {
    // Opening at the end makes tellg report the size, so the buffer is allocated once; the seek
    // back to 0 has to come before the read.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    if (size <= 0) return {};
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    in.seekg(0);
    // A short read gives an empty result, so callers treat a half-read file just like a missing
    // one.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return {};
    return bytes;
}
}  // namespace

SdlFonts::SdlFonts(const std::filesystem::path& boldFile, const std::filesystem::path& regularFile)
    : impl_(std::make_unique<Impl>()) {
    // Slot 1 is bold and slot 0 regular, the same index Face derives from its flag. A failed read
    // is only logged here, and the slot stays empty.
    impl_->data[1] = ReadFile(boldFile);
    impl_->data[0] = ReadFile(regularFile);
    if (impl_->data[1].empty()) Log::Error("Font not found: " + boldFile.string());
    if (impl_->data[0].empty()) Log::Error("Font not found: " + regularFile.string());
}

SdlFonts::~SdlFonts() = default;

bool SdlFonts::ok() const { return impl_->Has(true); }

TTF_Font* SdlFonts::Impl::Face(int px, bool bold) {
    // Clamping before the key is made lets out-of-range sizes share one face: 0 and -5 both become
    // 1.
    px = std::clamp(px, 1, 1000);
    const int key = Key(px, bold);
    if (TTF_Font** f = faces.Find(key)) return *f;
    // A missing weight falls back to the other one.
    auto& bytes = !data[bold ? 1 : 0].empty() ? data[bold ? 1 : 0] : data[bold ? 0 : 1];
    if (bytes.empty()) return nullptr;
    // SDL reads straight from these bytes without copying them, so the buffer must stay unchanged
    // for as long as the font is open. The 1 passed to TTF_OpenFontRW hands rw over to the font.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    if (!font) {
        Log::Error(std::string("Cannot open font: ") + TTF_GetError());
        // Nothing is cached on failure, so the next request for this size tries, and logs, again.
        return nullptr;
    }
    // Light hinting with subpixel placement keeps advances proportional to
    // the size, so measured widths scale exactly.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT_SUBPIXEL);
    TTF_SetFontKerning(font, 1);
    return faces.Insert(key, font);
}

// The values are worked out once per key. Without a face, the default FaceMetrics is cached all
// the same.
const SdlFonts::Impl::FaceMetrics& SdlFonts::Impl::Metrics(int px, bool bold) {
    const int key = Key(px, bold);
    if (auto it = metrics.find(key); it != metrics.end()) return it->second;
    FaceMetrics m;
    if (TTF_Font* f = Face(px, bold)) {
        m.height = TTF_FontHeight(f);
        m.ascent = TTF_FontAscent(f);
        m.lineSkip = TTF_FontLineSkip(f);
        int minx, maxx, miny, maxy, advance;
        // The top of an H above the baseline serves as the capital height; without that glyph it
        // is 7/10 of the ascent, so an ascent of 50 gives 35.
        m.capHeight = TTF_GlyphMetrics32(f, 'H', &minx, &maxx, &miny, &maxy, &advance) == 0 ? maxy : m.ascent * 7 / 10;
    }
    return metrics.emplace(key, m).first->second;
}

// ---- SdlFontMetrics ------------------------------------------------------

struct SdlFontMetrics::Impl {
    static constexpr int kReferencePx = 64;
    SdlFonts& fonts;
    std::unordered_map<std::string, float> widths;  // "b|text" -> width at the reference size
};

SdlFontMetrics::SdlFontMetrics(SdlFonts& fonts) : impl_(std::make_unique<Impl>(Impl{fonts, {}})) {}
SdlFontMetrics::~SdlFontMetrics() = default;

// Returns the width of the widest line. It is measured once at 64 px and scaled, so one cache
// entry serves every size: 128 at the reference becomes 32 at size 16.
float SdlFontMetrics::TextWidth(std::string_view text, float fontSize, bool bold) {
    if (text.empty() || fontSize <= 0) return 0;
    std::string key;
    key.reserve(text.size() + 2);
    key += bold ? "b|" : "r|";
    key += text;
    auto it = impl_->widths.find(key);
    if (it == impl_->widths.end()) {
        float widest = 0;
        TTF_Font* font = impl_->fonts.impl().Face(Impl::kReferencePx, bold);
        size_t start = 0;
        while (start <= text.size()) {
            // With no newline left, find returns npos and min turns it into the text's end; start
            // then passes the size and the loop stops.
            const size_t end = std::min(text.find('\n', start), text.size());
            const std::string line(text.substr(start, end - start));
            int w = 0, h = 0;
            if (font && !line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0)
                widest = std::max(widest, static_cast<float>(w));
            else if (!font)  // no font at all: a plain estimate
                widest = std::max(widest, static_cast<float>(utf8::Length(line)) * 0.6f * Impl::kReferencePx);
            start = end + 1;
        }
        // The cache is emptied as a whole past 8192 entries, and before the emplace, so that the
        // iterator used below stays valid.
        if (impl_->widths.size() > 8192) impl_->widths.clear();
        it = impl_->widths.emplace(std::move(key), widest).first;
    }
    return it->second * fontSize / static_cast<float>(Impl::kReferencePx);
}

}  // namespace engine
