/*
 * Mixes in blocks through a fixed stack buffer, with each channel's position carrying over from
 * block to block and call to call.
 */
#include "engine/AudioMix.h"

#include <algorithm>

namespace engine {

void MixChannels(std::vector<MixChannel>& channels, int16_t* out, int frames) {
    const size_t samples = static_cast<size_t>(std::max(0, frames)) * 2;
    for (size_t done = 0; done < samples;) {
        // Wide sums leave clipping to the end: two samples of 30000 add up to 60000 and come out
        // as 32767.
        int32_t sum[512] = {};
        const size_t block = std::min<size_t>(512, samples - done);
        for (MixChannel& ch : channels) {
            if (!ch.active || !ch.data || ch.data->empty()) continue;
            const std::vector<int16_t>& data = *ch.data;
            for (size_t i = 0; i < block && ch.active; ++i) {
                sum[i] += static_cast<int32_t>(data[ch.position]) * ch.volume / kFullMixVolume;
                // The position is checked after the read, so it must be below the clip's size on
                // entry.
                if (++ch.position >= data.size()) {
                    ch.position = 0;
                    ch.active = ch.loop;
                }
            }
        }
        for (size_t i = 0; i < block; ++i)
            out[done + i] = static_cast<int16_t>(std::clamp<int32_t>(sum[i], -32768, 32767));
        done += block;
    }
}

}  // namespace engine
