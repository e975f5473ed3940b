// A cell of the crossword grid: x grows to the right, y grows upward.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// A pair of signed cell coordinates that can key ordered and hashed containers alike: comparison
// goes by x and then y, and the hash is built from the same two fields, so equal positions hash
// equally.
struct Position {
    int32_t x = 0;
    int32_t y = 0;

    void Set(int32_t nx, int32_t ny) { x = nx; y = ny; }
    std::string ToString() const {
        std::string text = "(";
        text += std::to_string(x);
        text += ", ";
        text += std::to_string(y);
        text += ")";
        return text;
    }
    friend bool operator==(const Position&, const Position&) = default;
    friend auto operator<=>(const Position&, const Position&) = default;
};

template <>
struct std::hash<Position> {
    std::size_t operator()(const Position& p) const noexcept {
        // Going through uint32_t keeps a negative y from sign-extending over the half that holds
        // x: (1, -1) gives the key 0x00000001FFFFFFFF.
        const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(p.x)) << 32) |
                             static_cast<uint32_t>(p.y);
        return std::hash<uint64_t>{}(key * 0x9E3779B97F4A7C15ull);
    }
};
