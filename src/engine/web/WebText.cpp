// Pictures and PNG files through stb_image.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma clang diagnostic pop

#include <cstdio>

#include "engine/Log.h"
#include "engine/web/WebInternal.h"

namespace engine {

namespace {

// The whole file in one read.
std::vector<unsigned char> ReadFile(const std::filesystem::path& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return {};
    std::vector<unsigned char> data;
    // A failed seek gives -1, so a file that cannot be measured and an empty one both skip the
    // read and return an empty vector, which LoadPicture takes as missing.
    const long size = std::fseek(in, 0, SEEK_END) == 0 ? std::ftell(in) : -1;
    if (size > 0 && std::fseek(in, 0, SEEK_SET) == 0) {
        data.resize(static_cast<size_t>(size));
        // A short read drops everything, so the caller never decodes a truncated file.
        if (std::fread(data.data(), 1, data.size(), in) != data.size()) data.clear();
    }
    std::fclose(in);
    return data;
}

}  // namespace

// <spriteDir>/<name>.png as ARGB; false for a missing or unsafe name.
bool WebSoftPlatform::LoadPicture(const std::string& name, ArgbImage& out) {
    const std::filesystem::path rel(name + ".png");
    // Joining an absolute path with / would replace spriteDir_, and a ".." part could climb out of
    // it, so either one refuses the name; a nested name such as "a/b" passes.
    bool safe = !rel.is_absolute();
    for (const auto& part : rel) safe = safe && part != "..";
    if (!safe) return false;
    const std::vector<unsigned char> bytes = ReadFile(spriteDir_ / rel);
    if (bytes.empty()) return false;
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, which lets the loop below
    // step four bytes per pixel.
    unsigned char* rgba = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!rgba) {
        Log::Error("Cannot load sprite " + (spriteDir_ / rel).string() + ": " + stbi_failure_reason());
        return false;
    }
    out.w = w, out.h = h;
    out.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        const unsigned char* p = rgba + i * 4;
        // The decoder's bytes come as R, G, B, A and are packed with alpha on top: 255, 128, 0,
        // 255 becomes 0xFFFF8000.
        out.pixels[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    stbi_image_free(rgba);
    return true;
}

bool WebSoftPlatform::WritePng(const std::filesystem::path& file, const uint32_t* argb, int w, int h, int pitch) {
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // pitch counts pixels, not bytes, and may exceed w; the copy is packed tightly, hence
            // the stride of w * 4 below.
            const uint32_t p = argb[static_cast<size_t>(y) * pitch + x];
            unsigned char* d = rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
            d[0] = static_cast<unsigned char>(p >> 16), d[1] = static_cast<unsigned char>(p >> 8);
            // The source's alpha is dropped: the written picture is fully opaque.
            d[2] = static_cast<unsigned char>(p), d[3] = 255;
        }
    // With an error code a failed directory creation does not throw; the write then fails and the
    // result is false.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return stbi_write_png(file.string().c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

}  // namespace engine
