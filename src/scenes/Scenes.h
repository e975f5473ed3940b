// Registers the game's scenes with the engine: 0 home, 1 level map, 2 game.
#pragma once
#include "engine/Engine.h"
#include "game/flow/SceneIndex.h"

namespace scenes {
constexpr int kHome = SceneIndex::Home;
constexpr int kMap = SceneIndex::Map;
constexpr int kGame = SceneIndex::Game;
constexpr int kInUse = SceneIndex::InUse;
constexpr int kIcon = 8;  // the program's icon, drawn by the game

void BuildIconScene(engine::Engine& e);

void RegisterAll(engine::Engine& engine);
// The template of the persistent root object (configuration and services).
void BuildGameMaster(engine::GameObject& root);
// The lasting "progress cannot be saved" notice, a child of the persistent root.
void BuildSaveNotice(engine::GameObject& root);
void BuildInUseScene(engine::Engine& e);
}  // namespace scenes
