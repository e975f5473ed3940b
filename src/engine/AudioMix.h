// Mixing of sound channels for a backend whose device asks for samples:
// clips in interleaved 16-bit stereo, each channel at its own volume,
// looping or not.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

constexpr int kFullMixVolume = 128;

struct MixChannel {
    std::shared_ptr<const std::vector<int16_t>> data;
    size_t position = 0;  // the next sample
    int volume = kFullMixVolume;  // 0..kFullMixVolume
    bool loop = false;
    bool active = false;
};

// Sums the active channels into `frames` frames of two samples each, every
// channel scaled by its volume and the sum clipped; a channel that reaches
// its clip's end starts again when looping and stops otherwise. Allocates
// nothing (it runs in a device's callback).
void MixChannels(std::vector<MixChannel>& channels, int16_t* out, int frames);

}  // namespace engine
