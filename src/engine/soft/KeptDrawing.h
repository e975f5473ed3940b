// What a first frame had to rasterise (its texts, shape masks and decoded
// pictures), kept in one file from one start to the next, so that a start
// that draws the same first frame rasterises nothing. The file names what
// made it (a key from the platform: the program, its fonts), carries a
// checksum of everything after its header, and is taken whole or not at
// all: a missing, cut, damaged or foreign file reads as empty.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/soft/ShapeMasks.h"
#include "engine/soft/SoftRenderer.h"

namespace engine {

struct KeptPicture {
    ArgbImage image;
    bool opaque = false;
    std::string stamp;  // the picture's file as it was (the platform's PictureStamp)
};

struct KeptDrawing {
    std::unordered_map<std::string, AlphaImage> texts;  // by the renderer's text key
    std::unordered_map<uint64_t, shapes::CoverageMask> masks;  // by MaskSpec::key()
    std::unordered_map<std::string, KeptPicture> pictures;    // by name

    bool empty() const { return texts.empty() && masks.empty() && pictures.empty(); }
    // Replaces the contents with the file's; false (and empty) when there is
    // no file of this key that reads whole and checks.
    bool Read(const std::filesystem::path& file, const std::string& key);
    // Writes the file whole or not at all (another copy of the program may
    // be writing it too); false when it could not.
    bool Write(const std::filesystem::path& file, const std::string& key) const;
};

}  // namespace engine
