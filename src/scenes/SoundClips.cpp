/*
 * Pairs each clip's name with a function that synthesises its samples when called, so building the
 * table does none of that work itself.
 */
#include "scenes/SoundClips.h"

namespace scenes {

std::vector<SoundRecipe> SoundRecipes() {
    using namespace engine::synth;
    return {{"button_click", [] { return SoftClick(); }},   {"found_word", [] { return RisingChime(); }},
            {"level_win", [] { return Fanfare(); }},        {"music_main0", [] { return AmbientLoop(0); }},
            {"music_main1", [] { return AmbientLoop(1); }}, {"music_main2", [] { return AmbientLoop(2); }}};
}

}  // namespace scenes
