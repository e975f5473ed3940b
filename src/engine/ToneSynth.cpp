/*
 * Synthesizes short sounds and looping background music from lists of notes. The public builders
 * fill Note records and hand them to Render, which adds them into one buffer, so overlapping notes
 * mix by summing. The sums are not limited, which is why Normalize follows as the last step.
 * Inside a note, a phasor multiplied by a step replaces a sine call per sample, and its running
 * state passes from one stretch of the buffer to the next. Notes without a glide take a four-lane
 * loop, gliding ones a sample-by-sample loop.
 */
#include "engine/ToneSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine::synth {

// Note 69 is 440 Hz and twelve notes double it, so 81 gives 880 Hz. Fractions are allowed and
// serve as detuning.
float MidiToHz(float midiNote) { return 440.f * std::exp2((midiNote - 69.f) / 12.f); }

namespace {

// A unit phasor e^(i*phase); plain arithmetic keeps the inner loop fast.
struct Cplx {
    float re = 1, im = 0;
    // Multiplying unit phasors adds their angles, so one product with e^(i*d) advances the phase
    // by d.
    Cplx operator*(Cplx o) const { return {re * o.re - im * o.im, re * o.im + im * o.re}; }
    float imag() const { return im; }
};
Cplx Polar(float angle) { return {std::cos(angle), std::sin(angle)}; }

// One sample of the wave from the phasor z = e^(i*phase).
template <Wave W>
inline float Shape(Cplx z, float brightness) {
    if constexpr (W == Wave::Sine) {
        return z.im;
    } else if constexpr (W == Wave::Warm) {
        // The imaginary part of z^n is sin(n * phase), so the overtones come from products alone.
        const Cplx z2 = z * z;
        return z.im + 0.18f * z2.im + 0.06f * (z2 * z).im;
    } else if constexpr (W == Wave::Triangle) {
        // Odd harmonics with 1/n^2 weights and alternating signs, the start of a triangle's
        // series. At a quarter turn they add up to 1 + 1/9 + 1/25, about 1.151, which 0.81 brings
        // to about 0.93.
        const Cplx z2 = z * z, z3 = z2 * z, z5 = z3 * z2;
        return 0.81f * (z.im - z3.im / 9.f + z5.im / 25.f);
    } else {
        // Brightness scales only the partials one and two octaves up, so the tone turns into a
        // pure sine as it falls.
        const Cplx z2 = z * z, z4 = z2 * z2;
        return z.im + brightness * (0.45f * z2.im + 0.2f * z4.im);
    }
}

// Times are in samples from the note's start. The attack overlaps the hold instead of preceding
// it, and the release begins at hold and ends at count. The fades and the glide are factors
// applied once per sample.
struct NoteSpan {
    int64_t count, attack, hold, release;
    float level, fade, brightFade, freq, glide, radiansPerHz;
    Cplx step;
};

// Adds samples [from, to) of the note to out[0...]. The state lives in
// locals while the loop runs, so writes to out cannot alias it.
template <Wave W>
void RenderSpan(const NoteSpan& n, int64_t from, int64_t to, float* out, Cplx& zio, float& levelio,
                float& brightio, float& freqio, Cplx& stepio) {
    // Loaded here and stored back at the end, so a note split over several calls goes on with the
    // same phase, level and pitch and does not click at the seam.
    Cplx z = zio, step = stepio;
    float level = levelio, bright = brightio, freq = freqio;
    const float fade = n.fade, brightFade = n.brightFade, glide = n.glide;
    const int64_t attack = n.attack, hold = n.hold;
    const float invAttack = 1.f / static_cast<float>(n.attack), invRelease = 1.f / static_cast<float>(n.release);
    for (int64_t i = from; i < to; ++i) {
        float env = level;
        // Two separate tests, because an attack longer than the hold is still rising when the
        // release begins.
        if (i < attack) env *= static_cast<float>(i) * invAttack;
        // The factor is 1 at hold and 1/release at the note's last sample.
        if (i >= hold) env *= 1.f - static_cast<float>(i - hold) * invRelease;
        *out++ += env * Shape<W>(z, bright);
        z = z * step;
        level *= fade;
        if constexpr (W == Wave::Bell) bright *= brightFade;
        // Pitch moves only during the hold; the release keeps the frequency reached. The step
        // needs a new sine and cosine for each gliding sample, which is why steady notes have
        // their own loop.
        if (glide != 1.f && i < hold) {
            freq *= glide;
            step = Polar(n.radiansPerHz * freq);
        }
        // Rounding slowly changes the phasor's length, which would change the volume, so it is
        // rescaled every 1024 samples.
        if ((i & 1023) == 1023) {  // keeps the phasor on the unit circle
            const float k = 1.f / std::sqrt(z.re * z.re + z.im * z.im);
            z = {z.re * k, z.im * k};
        }
    }
    zio = z;
    stepio = step;
    levelio = level;
    brightio = bright;
    freqio = freq;
}

// The same without a glide, four samples at a time: four phasors a sample
// apart each advance by four samples, so the lanes do not wait on each
// other. The envelope's ramp is linear within each stage (attack, hold,
// release), so each stage runs without branches.
template <Wave W>
void RenderSpanSteady(const NoteSpan& n, int64_t from, int64_t to, float* out, Cplx& zio, float& levelio,
                      float& brightio) {
    // Lane k holds the state for sample i + k; after each step of four, lane 0 again stands at
    // sample i.
    Cplx z0 = zio, z1 = z0 * n.step, z2 = z1 * n.step, z3 = z2 * n.step;
    float l0 = levelio, l1 = l0 * n.fade, l2 = l1 * n.fade, l3 = l2 * n.fade;
    float b0 = brightio, b1 = b0 * n.brightFade, b2 = b1 * n.brightFade, b3 = b2 * n.brightFade;
    const Cplx s2 = n.step * n.step, s4 = s2 * s2;
    const float f2 = n.fade * n.fade, f4 = f2 * f2;
    const float bf2 = n.brightFade * n.brightFade, bf4 = bf2 * bf2;
    int64_t i = from;
    int sinceNormalize = 0;
    // Takes whole groups of four; up to three samples remain for RenderSpan below.
    while (i + 4 <= to) {
        // ramp(j) = base + slope * j over the current stage.
        float base, slope;
        int64_t stageEnd;
        if (i < n.attack) {
            base = 0, slope = 1.f / static_cast<float>(n.attack), stageEnd = n.attack;
        } else if (i < n.hold) {
            base = 1, slope = 0, stageEnd = n.hold;
        } else {
            slope = -1.f / static_cast<float>(n.release);
            // Makes the line pass through 1 at hold. With hold 100 and release 50 the slope is
            // -0.02 and the base 3, giving 1 at sample 100 and 0.5 at 125.
            base = 1.f - slope * static_cast<float>(n.hold);
            stageEnd = to;
        }
        stageEnd = std::min(stageEnd, to);
        // The inner loop needs four samples, so without this i would stop advancing and the outer
        // loop would never end. The step that crosses a boundary keeps the ramp of the stage it
        // began in: with an attack of 6, samples 4 to 7 all use the attack's.
        if (stageEnd - i < 4) stageEnd = std::min(to, i + 4);  // a stage shorter than one step
        float r0 = base + slope * static_cast<float>(i);
        const float dr = slope;
        for (; i + 4 <= stageEnd; i += 4, out += 4) {
            out[0] += l0 * r0 * Shape<W>(z0, b0);
            out[1] += l1 * (r0 + dr) * Shape<W>(z1, b1);
            out[2] += l2 * (r0 + 2 * dr) * Shape<W>(z2, b2);
            out[3] += l3 * (r0 + 3 * dr) * Shape<W>(z3, b3);
            r0 += 4 * dr;
            z0 = z0 * s4, z1 = z1 * s4, z2 = z2 * s4, z3 = z3 * s4;
            l0 *= f4, l1 *= f4, l2 *= f4, l3 *= f4;
            if constexpr (W == Wave::Bell) b0 *= bf4, b1 *= bf4, b2 *= bf4, b3 *= bf4;
            // 256 steps of four samples, the same interval of 1024 as in RenderSpan.
            if (++sinceNormalize == 256) {  // keeps the phasors on the unit circle
                sinceNormalize = 0;
                for (Cplx* c : {&z0, &z1, &z2, &z3}) {
                    const float m = 1.f / std::sqrt(c->re * c->re + c->im * c->im);
                    *c = {c->re * m, c->im * m};
                }
            }
        }
    }
    // Only read while gliding, and this function is called only when the glide is 1.
    float freq = 0;
    Cplx step = n.step;
    RenderSpan<W>(n, i, to, out, z0, l0, b0, freq, step);
    zio = z0;
    levelio = l0;
    brightio = b0;
}

template <Wave W>
void RenderNoteAs(const Note& n, std::vector<float>& out, int rate, bool wrap) {
    const int64_t total = static_cast<int64_t>(out.size());
    const double r = rate;
    NoteSpan span{};
    // At least one sample per stage, since the ramps divide by attack and release and the glide by
    // hold.
    span.hold = std::max<int64_t>(1, std::llround(n.length * r));
    span.release = std::max<int64_t>(1, std::llround(n.release * r));
    span.attack = std::max<int64_t>(1, std::llround(n.attack * r));
    span.count = span.hold + span.release;
    // Decay is a time constant: after that many seconds the level is down to 1/e, about 37%. Zero
    // or less means no decay.
    span.fade = n.decay > 0 ? std::exp(-1.f / (n.decay * static_cast<float>(rate))) : 1.f;
    // The upper partials of a bell die away about three times as fast.
    span.brightFade = span.fade * span.fade * span.fade;
    // The per-sample ratio whose product over the hold is endFrequency / frequency, so pitch moves
    // by equal musical intervals. From 1100 to 420 Hz over 1440 samples it is about 0.99933.
    span.glide = n.endFrequency > 0
                     ? std::pow(n.endFrequency / n.frequency, 1.f / static_cast<float>(span.hold))
                     : 1.f;
    span.radiansPerHz = 2 * std::numbers::pi_v<float> / static_cast<float>(rate);
    span.step = Polar(span.radiansPerHz * n.frequency);

    Cplx z, step = span.step;
    float level = n.volume, bright = 1, freq = n.frequency;
    int64_t index = std::llround(n.start * r);
    int64_t i = 0;
    // The remainder of a negative number is negative in C++, hence the second step: -5 in a buffer
    // of 100 becomes 95.
    if (wrap) index = ((index % total) + total) % total;
    else if (index < 0) {  // starts before the buffer: run the oscillator up to it
        // The skipped part goes to a scratch buffer that is thrown away; what matters is the state
        // it leaves, so the note enters at sample 0 in mid-course. A note that ends before the
        // buffer adds nothing.
        const int64_t skip = std::min(-index, span.count);
        std::vector<float> scratch(static_cast<size_t>(skip));
        RenderSpan<W>(span, 0, skip, scratch.data(), z, level, bright, freq, step);
        i = skip;
        index = 0;
    }
    while (i < span.count) {
        // Without wrap the rest of the note is cut off. With it the note carries on from the start
        // of the buffer, and one longer than the buffer overlaps itself.
        if (index >= total) {
            if (!wrap) break;
            index = 0;
        }
        // Stops at the note's end or the buffer's, whichever is first. With 100 samples, index 90
        // and a count of 25, it renders 10 samples, then 15 from index 0.
        const int64_t to = std::min(span.count, i + (total - index));
        // The exact comparison holds because a note without an end frequency gets the literal 1.
        if (span.glide == 1.f) RenderSpanSteady<W>(span, i, to, out.data() + index, z, level, bright);
        else RenderSpan<W>(span, i, to, out.data() + index, z, level, bright, freq, step);
        index += to - i;
        i = to;
    }
}

void RenderNote(const Note& n, std::vector<float>& out, int rate, bool wrap) {
    // An empty buffer would make the wrap divide by zero, and the glide divides by the frequency.
    if (out.empty() || n.volume <= 0 || n.frequency <= 0 || rate <= 0) return;
    // The wave is chosen once per note, so the sample loops are compiled for one shape and do not
    // test it.
    switch (n.wave) {
        case Wave::Sine: return RenderNoteAs<Wave::Sine>(n, out, rate, wrap);
        case Wave::Warm: return RenderNoteAs<Wave::Warm>(n, out, rate, wrap);
        case Wave::Triangle: return RenderNoteAs<Wave::Triangle>(n, out, rate, wrap);
        case Wave::Bell: return RenderNoteAs<Wave::Bell>(n, out, rate, wrap);
    }
}

}  // namespace

Pcm Render(const std::vector<Note>& notes, double seconds, int sampleRate, bool wrap) {
    Pcm pcm;
    pcm.sampleRate = sampleRate;
    // Starts as silence, since notes are added to what is there. A negative duration gives an
    // empty buffer.
    pcm.samples.assign(static_cast<size_t>(std::max<int64_t>(0, std::llround(seconds * sampleRate))), 0.f);
    for (const Note& n : notes) RenderNote(n, pcm.samples, sampleRate, wrap);
    return pcm;
}

void Normalize(Pcm& pcm, float peak) {
    float loudest = 0;
    for (float s : pcm.samples) loudest = std::max(loudest, std::fabs(s));
    // Silence has no peak to scale by and stays as it is. Otherwise quiet sounds are raised as
    // well as loud ones lowered: a loudest sample of 1.4 with a peak of 0.7 halves everything.
    if (loudest <= 0) return;
    const float k = peak / loudest;
    for (float& s : pcm.samples) s *= k;
}

Pcm SoftClick(int sampleRate) {
    Note pop;
    pop.frequency = 1100;
    pop.endFrequency = 420;
    pop.length = 0.03;
    pop.release = 0.02f;
    pop.attack = 0.0015f;
    pop.decay = 0.012f;
    pop.volume = 1;
    // The copy shares the timing, so both layers start and fade together. Each lasts 0.03 + 0.02 =
    // 0.05 s, within the 0.06 s rendered.
    Note body = pop;
    body.frequency = 550;
    body.endFrequency = 260;
    body.volume = 0.5f;
    body.wave = Wave::Warm;
    Pcm pcm = Render({pop, body}, 0.06, sampleRate, false);
    Normalize(pcm, 0.7f);
    return pcm;
}

Pcm RisingChime(int sampleRate) {
    std::vector<Note> notes;
    const float melody[] = {76, 79, 84};  // E5 G5 C6
    for (int i = 0; i < 3; ++i) {
        Note n;
        // The last note starts at 0.17 s and ends at 0.17 + 0.45 + 0.35 = 0.97 s, inside the 1.05
        // s buffer. Longer notes need a longer buffer or their tails are cut.
        n.start = 0.085 * i;
        n.frequency = MidiToHz(melody[i]);
        n.wave = Wave::Bell;
        n.attack = 0.004f;
        n.length = 0.45;
        n.release = 0.35f;
        n.decay = 0.3f;
        n.volume = i == 2 ? 0.9f : 0.75f;
        notes.push_back(n);
        Note low = n;  // a soft octave below for body
        low.frequency /= 2;
        low.wave = Wave::Sine;
        low.volume *= 0.35f;
        notes.push_back(low);
    }
    Pcm pcm = Render(notes, 1.05, sampleRate, false);
    Normalize(pcm, 0.8f);
    return pcm;
}

Pcm Fanfare(int sampleRate) {
    std::vector<Note> notes;
    const float run[] = {67, 72, 76, 79};  // G4 C5 E5 G5
    for (int i = 0; i < 4; ++i) {
        Note n;
        // The last run note begins at 0.3 s and ends at 0.58 s, so it is still fading when the
        // chord enters at 0.42 s.
        n.start = 0.1 * i;
        n.frequency = MidiToHz(run[i]);
        n.wave = Wave::Triangle;
        n.attack = 0.006f;
        n.length = 0.16;
        n.release = 0.12f;
        n.decay = 0.35f;
        n.volume = 0.6f;
        notes.push_back(n);
    }
    const float chord[] = {60, 64, 67, 72, 84};  // C major, with a bright top
    for (float m : chord) {
        Note n;
        n.start = 0.42;
        n.frequency = MidiToHz(m);
        n.wave = m >= 84 ? Wave::Bell : Wave::Triangle;
        n.attack = 0.01f;
        n.length = 0.75;
        n.release = 0.5f;
        n.decay = 0.9f;
        n.volume = m >= 84 ? 0.35f : 0.42f;
        notes.push_back(n);
    }
    // The chord ends at 0.42 + 0.75 + 0.5 = 1.67 s, just before the buffer does.
    Pcm pcm = Render(notes, 1.75, sampleRate, false);
    Normalize(pcm, 0.8f);
    return pcm;
}

namespace {

// Chords are MIDI notes. Pattern entries must stay below 3, because they index the three pad notes
// after the bass root. The pattern repeats for each chord, and the seed fixes the variations.
struct LoopStyle {
    int bpm;
    std::array<std::array<int, 4>, 4> chords;  // bass root, then three pad notes
    std::array<int, 8> pattern;                // melody: pad-note index per beat, -1 rest
    unsigned seed;
};

constexpr LoopStyle kStyles[kAmbientLoopVariants] = {
    // I - vi - IV - V in C.
    {80, {{{48, 60, 64, 67}, {45, 60, 64, 69}, {41, 60, 65, 69}, {43, 59, 62, 67}}}, {0, 2, 1, -1, 2, 1, 0, -1}, 11},
    // I - V - vi - IV in D, slower.
    {72, {{{50, 62, 66, 69}, {45, 61, 64, 69}, {47, 62, 66, 71}, {43, 62, 67, 71}}}, {2, -1, 1, 0, -1, 1, 2, -1}, 23},
    // Floating sevenths: Fmaj7 - Em7 - Dm7 - Cmaj7.
    {90, {{{41, 64, 69, 72}, {40, 62, 67, 71}, {38, 62, 65, 69}, {36, 64, 67, 71}}}, {0, -1, 2, 1, -1, 0, 1, -1}, 37},
};

}  // namespace

Pcm AmbientLoop(int variant, int sampleRate) {
    // Any int selects a style, negative ones included: -1 gives the last.
    const LoopStyle& style = kStyles[((variant % kAmbientLoopVariants) + kAmbientLoopVariants) % kAmbientLoopVariants];
    // At 80 bpm a beat is 0.75 s, a chord 6 s and the four-chord loop 24 s.
    const double beat = 60.0 / style.bpm;
    constexpr int kBeatsPerChord = 8;
    const double chordLength = beat * kBeatsPerChord;
    const double total = chordLength * static_cast<double>(style.chords.size());
    unsigned rng = style.seed;
    // A small linear congruential generator with a fixed seed, so a variant sounds the same each
    // time. It returns the upper bits because the low ones repeat quickly. An added or removed
    // call changes the melody after it.
    auto next = [&rng] {
        rng = rng * 1103515245u + 12345u;
        return (rng >> 16) & 0x7FFF;
    };

    std::vector<Note> notes;
    for (size_t c = 0; c < style.chords.size(); ++c) {
        const auto& chord = style.chords[c];
        const double t0 = chordLength * static_cast<double>(c);
        // Pad: each chord tone twice, slightly detuned, fading into the next chord.
        for (int k = 1; k < 4; ++k)
            for (float detune : {-0.06f, 0.07f}) {
                Note pad;
                pad.start = t0;
                pad.length = chordLength;
                pad.frequency = MidiToHz(static_cast<float>(chord[static_cast<size_t>(k)]) + detune);
                pad.wave = Wave::Warm;
                pad.attack = 1.4f;
                // The release runs 1.8 s into the next chord while that chord's pads rise over 1.4
                // s, which makes the crossfade.
                pad.release = 1.8f;
                pad.volume = 0.085f;
                notes.push_back(pad);
            }
        // Bass on the first and fifth beat.
        for (int b : {0, 4}) {
            Note bass;
            bass.start = t0 + beat * b;
            bass.length = beat * 3.5;
            bass.frequency = MidiToHz(static_cast<float>(chord[0]));
            bass.attack = 0.03f;
            bass.release = 0.5f;
            bass.decay = 1.6f;
            bass.volume = b == 0 ? 0.3f : 0.2f;
            notes.push_back(bass);
        }
        // A sparse bell melody on the chord tones an octave up.
        for (int b = 0; b < kBeatsPerChord; ++b) {
            int index = style.pattern[static_cast<size_t>(b)];
            if (index < 0) continue;
            // About one melody note in four is replaced by a random chord tone, so the pattern
            // varies from chord to chord; rests stay rests.
            if (next() % 4 == 0) index = static_cast<int>(next() % 3);
            Note bell;
            bell.start = t0 + beat * b;
            bell.length = beat;
            // The + 1 skips the bass root stored first.
            bell.frequency = MidiToHz(static_cast<float>(chord[static_cast<size_t>(index + 1)] + 12));
            bell.wave = Wave::Bell;
            bell.attack = 0.006f;
            bell.release = 0.6f;
            bell.decay = 0.55f;
            bell.volume = 0.09f + 0.03f * static_cast<float>(next() % 3);
            notes.push_back(bell);
        }
    }
    // The buffer is exactly the loop's length, and wrapping puts the last chord's tails under the
    // first chord. Without it the repeat would be heard as a cut.
    Pcm pcm = Render(notes, total, sampleRate, true);
    Normalize(pcm, 0.6f);
    return pcm;
}

}  // namespace engine::synth
