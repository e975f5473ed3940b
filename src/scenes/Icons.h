// The game's icons, drawn from plain shapes so they are sharp at any size:
// a light bulb (the hint), a hand pointing up (the pick box), two
// opposed arrows (the shuffle), a calendar and a bar chart. Each is built as a child named "Icon" of
// `parent`, `size` layout units across, in one colour.
#pragma once
#include "engine/Object.h"
#include "engine/UI.h"

namespace scenes {

engine::GameObject& BulbIcon(engine::GameObject& parent, float size, engine::Color color);
engine::GameObject& HandIcon(engine::GameObject& parent, float size, engine::Color color);
engine::GameObject& ShuffleIcon(engine::GameObject& parent, float size, engine::Color color);
// A page of a wall calendar (the daily level's calendar) and a bar chart
// (the statistics).
engine::GameObject& CalendarIcon(engine::GameObject& parent, float size, engine::Color color);
engine::GameObject& ChartIcon(engine::GameObject& parent, float size, engine::Color color);

// Recolours every shape of an icon.
void TintIcon(engine::GameObject& icon, engine::Color color);

}  // namespace scenes
