// Registers the game's scenes with the engine: 2 is the game scene.
#pragma once
#include "engine/Engine.h"

namespace scenes {
constexpr int kHome = 0;
constexpr int kMap = 1;
constexpr int kGame = 2;

void RegisterAll(engine::Engine& engine);
// The template of the persistent root object (configuration and services).
void BuildGameMaster(engine::GameObject& root);
}  // namespace scenes
