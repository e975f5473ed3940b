// The tone synthesiser: looping buffers continue across their end without a
// seam, stock effects start and end in silence (no clicks), and the music
// loops have the promised length and level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/ToneSynth.h"

using namespace engine::synth;

namespace {
// The largest absolute sample, or 0 for an empty buffer.
float Peak(const Pcm& pcm) {
    float peak = 0;
    for (float s : pcm.samples) peak = std::max(peak, std::fabs(s));
    return peak;
}
}  // namespace

// The note sounds from 0.9 s to 1.15 s and so crosses the end of the one-second loop. The longer
// unwrapped render holds its whole tail, and the loop must equal that render with everything past
// 1 s added back at the start.
TEST(ToneSynth, AWrappedBufferContinuesNotesThatRunPastItsEnd) {
    constexpr int kRate = 8000;
    for (Wave wave : {Wave::Sine, Wave::Warm, Wave::Triangle, Wave::Bell}) {
        Note n;
        n.start = 0.9;
        n.length = 0.25;
        n.release = 0.05f;
        n.decay = 0.2f;
        n.frequency = 440;
        n.wave = wave;
        const Pcm looped = Render({n}, 1.0, kRate, true);
        const Pcm straight = Render({n}, 1.5, kRate, false);
        ASSERT_EQ(looped.samples.size(), size_t{kRate});
        float worst = 0;
        for (size_t i = 0; i < looped.samples.size(); ++i) {
            // The loop lasts one second, so its length in samples equals the rate: sample 800 of
            // the loop also takes sample 8800 of the straight render.
            const size_t wrapped = i + kRate;
            const float tail = wrapped < straight.samples.size() ? straight.samples[wrapped] : 0.f;
            const float expected = straight.samples[i] + tail;
            worst = std::max(worst, std::fabs(looped.samples[i] - expected));
        }
        EXPECT_LT(worst, 1e-4f) << "wave " << static_cast<int>(wave);
        // This is 0.1 s into the loop, long before the note starts, so any sound here can only be
        // the wrapped tail.
        EXPECT_GT(std::fabs(looped.samples[kRate / 10]), 0.f) << "the tail reached the start";
    }
}

TEST(ToneSynth, EffectsStartAndEndInSilence) {
    const std::pair<const char*, std::function<Pcm()>> effects[] = {
        {"click", [] { return SoftClick(); }},
        {"chime", [] { return RisingChime(); }},
        {"fanfare", [] { return Fanfare(); }},
    };
    for (const auto& [name, make] : effects) {
        SCOPED_TRACE(name);
        const Pcm pcm = make();
        ASSERT_GT(pcm.samples.size(), 100u);
        EXPECT_LT(pcm.seconds(), 2.0);
        // A level floor, since a silent buffer would pass the checks on both ends.
        EXPECT_GT(Peak(pcm), 0.5f);
        EXPECT_LE(Peak(pcm), 1.f);
        EXPECT_LT(std::fabs(pcm.samples.front()), 0.01f);
        EXPECT_LT(std::fabs(pcm.samples.back()), 0.01f);
    }
}

TEST(ToneSynth, AmbientLoopsAreLongSoftAndDistinct) {
    std::vector<Pcm> loops;
    for (int v = 0; v < kAmbientLoopVariants; ++v) {
        loops.push_back(AmbientLoop(v));
        // Valid only until the next push_back, which may move the elements.
        const Pcm& pcm = loops.back();
        EXPECT_GE(pcm.seconds(), 16.0) << v;
        EXPECT_LE(pcm.seconds(), 30.0) << v;
        EXPECT_NEAR(Peak(pcm), 0.6f, 1e-3f) << v;
    }
    // Compares each pair of variants once, which is why all the loops are kept.
    for (int a = 0; a < kAmbientLoopVariants; ++a)
        for (int b = a + 1; b < kAmbientLoopVariants; ++b) EXPECT_NE(loops[a].samples, loops[b].samples);
}
