// Pieces shared by the web backend's sources.
#pragma once
#include <filesystem>
#include <string>

#include "engine/soft/SoftRenderer.h"
#include "engine/web/WebBackend.h"

namespace engine {

// Text from WebFonts, pictures and PNG files through stb_image; the pixels
// themselves come from the subclass.
class WebSoftPlatform : public SoftPlatform {
public:
    WebSoftPlatform(WebFonts& fonts, std::filesystem::path spriteDir)
        : fonts_(fonts), spriteDir_(std::move(spriteDir)) {}
    bool RenderText(const std::string& text, int px, bool bold, TextAlign align, AlphaImage& out) override;
    FaceMetrics Metrics(int px, bool bold) override;
    bool LoadPicture(const std::string& name, ArgbImage& out) override;
    bool WritePng(const std::filesystem::path& file, const uint32_t* argb, int w, int h, int pitch) override;

private:
    WebFonts& fonts_;
    std::filesystem::path spriteDir_;
};

}  // namespace engine
