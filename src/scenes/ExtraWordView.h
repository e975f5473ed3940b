// The extra-words part of the game scene: the extra-words button beside the
// wheel with its light and glow, the already-found message, the holder of
// the flying letters and the flying-coin template.
#pragma once
#include "scenes/SceneContext.h"

namespace scenes {

void BuildExtraWordView(GameSceneContext& ctx);

}  // namespace scenes
