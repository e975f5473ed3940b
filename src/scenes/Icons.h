// The game's icons, drawn from plain shapes so they are sharp at any size:
// a light bulb (the hint), a hand pointing up (the pick box) and two
// opposed arrows (the shuffle). Each is built as a child named "Icon" of
// `parent`, `size` layout units across, in one colour.
#pragma once
#include "engine/Object.h"
#include "engine/UI.h"

namespace scenes {

engine::GameObject& BulbIcon(engine::GameObject& parent, float size, engine::Color color);
engine::GameObject& HandIcon(engine::GameObject& parent, float size, engine::Color color);
engine::GameObject& ShuffleIcon(engine::GameObject& parent, float size, engine::Color color);

// Recolours every shape of an icon.
void TintIcon(engine::GameObject& icon, engine::Color color);

}  // namespace scenes
