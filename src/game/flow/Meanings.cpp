#include "game/flow/Meanings.h"

std::optional<std::string> Meanings::Lookup(std::string_view) {
    // Stand-in until the meaning table ships.
    return std::nullopt;
}
