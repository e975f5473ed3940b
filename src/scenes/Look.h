// The player's settings for sight and motion, read from the store in this
// one place: the views build with the look it gives and follow it when it
// changes. A watcher in every scene reads the store once a frame, so any
// change of the three settings (the settings dialog, a script) shows from
// the next frame on.
//
//   larger text     the board's, wheel's and preview's letters and the
//                   texts of the dialogs and the level-complete card grow,
//                   as far as their boxes hold them
//   high contrast   solid faces with outlines, no see-through panel
//                   behind a text
//   reduce motion   no shakes, pulses, flights or bounces: changes show at
//                   once or fade in at most kLongestFade
#pragma once
#include <algorithm>
#include <functional>

#include "engine/Object.h"
#include "engine/UI.h"

namespace scenes {

struct Look {
    bool largerText = false;
    bool highContrast = false;
    bool reduceMotion = false;

    static constexpr float kLargerText = 1.25f;   // how much the texts grow
    static constexpr float kLongestFade = 0.15f;  // seconds, with reduce motion
    static constexpr float kOutline = 4;          // layout units, with high contrast

    // The stored settings.
    static Look Current();
    // Stores them; the views follow from the next frame.
    static void Store(const Look& look);

    // A text's size in this look.
    float TextSize(float size) const { return largerText ? size * kLargerText : size; }
    // A fade's length in this look.
    float Fade(float seconds) const { return reduceMotion ? std::min(seconds, kLongestFade) : seconds; }
    // A motion's length: nothing with reduce motion.
    float Motion(float seconds) const { return reduceMotion ? 0.f : seconds; }
    bool operator==(const Look&) const = default;
};

// Runs `apply` with the current look now, and again whenever the look
// changes, for as long as `o` lives.
void FollowLook(engine::GameObject& o, std::function<void(const Look&)> apply);
// Tells the followers when the stored look changes; one per scene.
void WatchLook(engine::GameObject& o);

// A text that grows with larger text, as far as its box holds it (never
// below its size as built, which is its size in the plain look).
void GrowingText(engine::Text& text);
// The largest size up to `wanted` at which every line of the text fits its
// box (a box of width 0 holds any line).
float FittingSize(const engine::Text& text, float wanted);

// A face that high contrast makes solid (`solid`, or its own colour when it
// is already) and outlines: light where it lies on a dark face or the
// background, dark where it lies on a light one (a card).
void Face(engine::Image& image, engine::Color solid);
void Face(engine::Image& image);

}  // namespace scenes
