// A message for the level map to show when it next opens (a level that
// could not be loaded, every level solved); the map shows it once and
// clears it.
#pragma once
#include <string>

struct MapMessage {
    static inline std::string pending;
};
