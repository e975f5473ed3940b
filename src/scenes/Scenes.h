// Registers the game's scenes (the table of SceneIndex) with the engine.
#pragma once
#include "engine/Engine.h"
#include "game/flow/SceneIndex.h"

namespace scenes {
constexpr int kHome = SceneIndex::Home;
constexpr int kMap = SceneIndex::Map;
constexpr int kGame = SceneIndex::Game;
constexpr int kInUse = SceneIndex::InUse;
constexpr int kIcon = SceneIndex::Icon;
constexpr int kMaskableIcon = SceneIndex::MaskableIcon;

void BuildIconScene(engine::Engine& e);
void BuildMaskableIconScene(engine::Engine& e);

void RegisterAll(engine::Engine& engine);
// The template of the persistent root object (configuration and services).
void BuildGameMaster(engine::GameObject& root);
// The lasting "progress cannot be saved" notice, a child of the persistent root.
void BuildSaveNotice(engine::GameObject& root);
void BuildInUseScene(engine::Engine& e);
}  // namespace scenes
