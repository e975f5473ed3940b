// The tutorial's part of the game scene: the pointing hands, the guide
// panels and the closing text, the two hands and the dotted paths that show
// the first words on the wheel, and the components that switch them.
#pragma once
#include "scenes/SceneContext.h"

namespace scenes {

void BuildTutorialView(GameSceneContext& ctx);

// A hand that keeps tapping with its fingertip at `tip` (layout units in the
// parent); `mirrored` turns it to point up and to the right.
engine::GameObject& PointingHand(engine::GameObject& parent, engine::Vec2 tip, bool mirrored = false);

}  // namespace scenes
