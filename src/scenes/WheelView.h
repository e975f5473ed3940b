// The wheel part of the game scene: the letter wheel with its letter
// template and shuffle button, the drag line, the word preview, the
// compliment badge, and the scene's sound and music players.
#pragma once
#include "scenes/SceneContext.h"

void BuildWheelView(GameSceneContext& ctx);
// The same on a bare UI root (720 x 1280 layout units, scaled to world by
// 1/100) and template holder.
void BuildWheelView(engine::GameObject& canvas, ObjectTemplates& templates);
// The effect and music players every scene that makes sound carries.
void BuildSceneAudio(engine::Engine& engine);
// Where place `place` of a wheel of `letters` letters lies, in layout units
// from the wheel's centre (place 0 straight above, then counter-clockwise).
engine::Vec2 WheelPlace(int letters, int place);
