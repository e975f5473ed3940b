// The levels past the shipped records: made by the level planner when they
// are first reached, on the last band's curve and by its rules, and stored
// in the preference store as records ("level_record_<n>", plain store), so
// that a level once reached stays the same whatever a later version's
// planner or word table would make.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "game/flow/GameLevel.h"

class LaterLevels {
public:
    LaterLevels() = delete;

    // The record of `level` (at least Const::TOTAL_LEVEL): the stored one,
    // else made now, together with any level before it not made yet (the
    // planner looks back at the levels before), and stored. Nothing, with a
    // log line, when it cannot be made (no word table) or its stored record
    // is unreadable.
    static std::optional<GameLevel> Load(int32_t level);
    static std::string StoreKey(int32_t level);
    // The newest level below `below` made and stored, or the last shipped
    // level when there is none.
    static int32_t NewestMade(int32_t below);
    // No more levels than this are made at once: a level further past the
    // newest one made cannot be loaded.
    static constexpr int32_t kMaxMadeAtOnce = 1000;
};
