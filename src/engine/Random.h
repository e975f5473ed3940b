// Seedable pseudo-random generator (PCG32) whose sequence for a seed is the
// same on every platform and standard library, unlike std distributions.
#pragma once
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x853c49e6748fea9bull) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [min, max].
    float Range(float min, float max);
    float Value();  // uniform in [0, 1]

    // The process-wide generator the game uses; seeded at start-up.
    static Random& Shared();

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace engine
