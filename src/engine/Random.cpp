#include "engine/Random.h"

namespace engine {

// The stream is fixed (54, as in the reference generator's demo) so that a
// seed alone picks the sequence.
void Random::Seed(uint64_t seed) {
    state_ = 0;
    inc_ = (54u << 1u) | 1u;
    NextU32();
    state_ += seed;
    NextU32();
}

uint32_t Random::NextU32() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ull + inc_;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint32_t bound = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling removes modulo bias.
    const uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        const uint32_t r = NextU32();
        if (r >= threshold) return minInclusive + static_cast<int>(r % bound);
    }
}

float Random::Value() { return static_cast<float>(NextU32() >> 8) / static_cast<float>(1u << 24); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Random& Random::Shared() {
    static Random shared;
    return shared;
}

}  // namespace engine
