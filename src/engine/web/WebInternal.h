// Pieces shared by the web backend's sources.
#pragma once
#include <filesystem>
#include <string>

#include "engine/soft/SoftRenderer.h"
#include "engine/soft/TrueTypeFonts.h"
#include "engine/web/WebBackend.h"

namespace engine {

// Text from the shared TrueTypeFonts, pictures and PNG files through stb_image; the pixels
// themselves come from the subclass.
class WebSoftPlatform : public SoftPlatform {
public:
    WebSoftPlatform(TrueTypeFonts& fonts, std::filesystem::path spriteDir)
        : fonts_(fonts), spriteDir_(std::move(spriteDir)) {}
    bool RenderText(const std::string& text, int px, bool bold, TextAlign align, AlphaImage& out) override {
        return fonts_.RenderText(text, px, bold, align, out);
    }
    FaceMetrics Metrics(int px, bool bold) override { return fonts_.Metrics(px, bold); }
    bool LoadPicture(const std::string& name, ArgbImage& out) override;
    bool WritePng(const std::filesystem::path& file, const uint32_t* argb, int w, int h, int pitch) override;

private:
    TrueTypeFonts& fonts_;
    std::filesystem::path spriteDir_;
};

}  // namespace engine
