// A small tone synthesiser: notes with an envelope, rendered into mono
// sample buffers, and a stock set of soft interface sounds and calm looping
// music built from it. Everything is computed, so a program needs no sound
// files; the same input always gives the same samples.
#pragma once
#include <vector>

namespace engine::synth {

// Mono samples in -1..1.
struct Pcm {
    int sampleRate = 44100;
    std::vector<float> samples;
    double seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0; }
};

enum class Wave {
    Sine,
    Warm,      // sine with a little of the 2nd and 3rd harmonics
    Triangle,  // the first three odd harmonics of a triangle
    Bell,      // bright partials that fade faster than the fundamental
};

struct Note {
    double start = 0;      // seconds
    double length = 0.5;   // seconds until the release begins
    float frequency = 440; // Hz at the start
    float endFrequency = 0;  // Hz reached at the end of the note; 0: no glide
    float volume = 0.5f;
    Wave wave = Wave::Sine;
    float attack = 0.005f;   // seconds
    float release = 0.1f;    // seconds
    float decay = 0;         // time constant of an exponential fade, seconds; 0: none
};

float MidiToHz(float midiNote);

// Renders the notes into a buffer of the given length. With wrap, sound
// that runs past the end continues at the start, so the buffer loops
// without a seam.
Pcm Render(const std::vector<Note>& notes, double seconds, int sampleRate, bool wrap);
// Scales the samples so the loudest one has the given magnitude.
void Normalize(Pcm& pcm, float peak);

// Stock sounds.
Pcm SoftClick(int sampleRate = 44100);                  // a short pop
Pcm RisingChime(int sampleRate = 44100);                // three rising bell notes
Pcm Fanfare(int sampleRate = 44100);                    // a cheerful arpeggio and chord
constexpr int kAmbientLoopVariants = 3;
// Calm pad music, 20 to 27 seconds, seamless when looped; variants have
// their own chords, tempo and melody.
Pcm AmbientLoop(int variant, int sampleRate = 22050);

}  // namespace engine::synth
