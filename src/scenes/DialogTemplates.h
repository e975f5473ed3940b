// The templates of the game's dialogs, indexed by DialogType value; types
// the game has no dialog for stay empty.
#pragma once
#include <vector>

#include "engine/Engine.h"

namespace scenes {
std::vector<engine::Engine::Template> DialogTemplates();
}  // namespace scenes
