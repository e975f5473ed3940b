// The game's sound clips, synthesised at start: the button click, the
// found-word chime, the win fanfare and the three music loops.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ToneSynth.h"

namespace scenes {
using SoundRecipe = std::pair<std::string, std::function<engine::synth::Pcm()>>;
std::vector<SoundRecipe> SoundRecipes();
}  // namespace scenes
