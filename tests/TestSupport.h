// Helpers shared by the game and end-to-end tests.
#pragma once
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "engine/Utf8.h"

namespace testsupport {

#ifdef WORDGAME_SOURCE_DIR
// The source tree, for the shipped data files.
inline const std::filesystem::path kSourceDir = WORDGAME_SOURCE_DIR;
#endif

struct Result {
    int status;
    std::string out;  // standard output and error
};

// Runs the built program with the arguments (a shell word list).
inline Result RunProgram(const std::string& args) {
    // Appended piece by piece: GCC 12 takes `string + " " + ...` here for
    // a write past the temporary's end (-Warray-bounds, a false alarm).
    std::string command = WORDGAME_BINARY;
    command.append(" ").append(args).append(" 2>&1");
    Result r{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.out.append(buffer.data(), n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// The wheel places whose letters (code points) spell the word, each place
// used once, or nothing when the wheel cannot spell it.
inline std::optional<std::vector<size_t>> PlacesSpelling(const std::string& wheelText, const std::string& word) {
    const std::u32string wheel = engine::utf8::Decode(wheelText);
    std::vector<size_t> places;
    std::vector<bool> used(wheel.size(), false);
    for (char32_t ch : engine::utf8::Decode(word)) {
        size_t p = 0;
        while (p < wheel.size() && (used[p] || wheel[p] != ch)) ++p;
        if (p == wheel.size()) return std::nullopt;
        used[p] = true;
        places.push_back(p);
    }
    return places;
}

}  // namespace testsupport
