// The shipped level records in one compact text, for the page's download
// (tools/levelpack writes it from data/levels; the loader reads a record
// from it when the data folder has no file for that record).
//
// Most of a record is its extra words, and they are nearly always every
// word of the levels' words that the wheel spells but the answers. So the
// pack is a text file: the first line "#wordgame-levels 1", then the
// number of words on a line and the words, one per line in byte order,
// front-coded (a digit telling how many leading letters it shares with the
// word before, then its other letters); then one line per level, level 0
// first, either
//   WHEEL <tab> ANSWERS <tab> LEFT OUT
// where the extra words are the words the wheel's letters spell (each letter
// used at most as often as the wheel holds it, any case), in the words'
// order, except the answers and the LEFT OUT ones (their places in that list
// of candidates, comma-separated, in increasing order), or, for a record
// that reads otherwise, the record's JSON on one line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/flow/GameLevel.h"

class LevelPack {
public:
    static constexpr std::string_view kName = "levels.pack";

    // The pack of `levels`, level 0 first.
    static std::string Write(const std::vector<GameLevel>& levels);
    // The pack as Write writes it, or nothing with `error` naming the line.
    static std::optional<LevelPack> Read(std::string text, std::string& error);

    int32_t Count() const { return static_cast<int32_t>(lines_.size()); }
    // Level `level`'s record as the JSON record reads (LevelLoader's Parse,
    // with its checks); nothing with `error` when the pack has no such level
    // or its line does not read.
    std::optional<GameLevel> Record(int32_t level, std::string& error) const;

private:
    std::string text_;
    std::vector<std::string> words_;
    std::vector<std::u32string> letters_;  // each word's letters, lower-cased
    std::vector<std::pair<size_t, size_t>> lines_;  // each level's line in text_: start, length
};
