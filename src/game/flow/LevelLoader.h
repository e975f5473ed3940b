// Reads level records from the resource store by level number.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "game/flow/GameLevel.h"

namespace Tallowin {
struct Utils {
    // The record "Level_" + level from data/levels/, or nothing when it is
    // missing, malformed or cannot be finished (no wheel letters, no answers,
    // an answer the wheel cannot spell), logged with the file name and the
    // reason. A level past the shipped ones is LaterLevels::Load's.
    static std::optional<GameLevel> Load(int32_t level);
    // The same, from JSON text; `error` says what is wrong.
    static std::optional<GameLevel> Parse(const std::string& json, std::string& error);
    static std::string ResourceName(int32_t level);
    // Whether `level` can be played to its end (Parse's checks after the
    // fields): some wheel letters, an answer, every answer spelled by them.
    static bool CheckPlayable(const GameLevel& level, std::string& error);
};
}  // namespace Tallowin
