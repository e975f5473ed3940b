// The daily gift on the home screen: the gift button with its badge and the
// time to the next gift, and the card panel.
#pragma once
#include "engine/Engine.h"

namespace scenes {
void BuildDailyGift(engine::Engine& e, engine::GameObject& canvas);
}  // namespace scenes
