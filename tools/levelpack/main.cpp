// levelpack: the shipped level records as one compact pack for the page
// (LevelPack), made at the web build:
//   levelpack OUT LEVELS_DIR
// reads LEVELS_DIR/Level_0.json, Level_1.json, ... up to the first one
// missing, each through the game's record parser, and fails on a record it
// refuses or on a pack that does not give every record back as it is.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/flow/LevelLoader.h"
#include "game/flow/LevelPack.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: levelpack OUT LEVELS_DIR\n");
        return 64;
    }
    const std::filesystem::path dir = argv[2];
    std::vector<GameLevel> levels;
    for (int n = 0;; ++n) {
        const std::filesystem::path file = dir / ("Level_" + std::to_string(n) + ".json");
        std::ifstream in(file, std::ios::binary);
        if (!in) break;
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::string error;
        const auto record = Tallowin::Utils::Parse(text, error);
        if (!record) {
            std::fprintf(stderr, "levelpack: %s: %s\n", file.c_str(), error.c_str());
            return 1;
        }
        levels.push_back(*record);
    }
    const std::string pack = LevelPack::Write(levels);
    std::string error;
    const auto read = LevelPack::Read(pack, error);
    for (size_t n = 0; read && n < levels.size(); ++n) {
        const auto record = read->Record(static_cast<int32_t>(n), error);
        if (!record || record->word != levels[n].word || record->answers != levels[n].answers ||
            record->validWords != levels[n].validWords) {
            std::fprintf(stderr, "levelpack: level %zu does not come back from the pack as it is %s\n", n, error.c_str());
            return 1;
        }
    }
    if (!read) {
        std::fprintf(stderr, "levelpack: the pack does not read: %s\n", error.c_str());
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << pack;
    if (!out.flush()) {
        std::fprintf(stderr, "levelpack: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("levelpack: %zu levels, %zu bytes\n", levels.size(), pack.size());
    return 0;
}
