/*
 * Picks a praise sprite and triggers its animation, but only while the animator exists and is
 * idle.
 */
#include "game/wheel/Compliment.h"

#include "engine/Engine.h"
#include "engine/Random.h"

bool Compliment::IsAvailable2Show() const { return anim && anim->CurrentStateName(0) == kIdleState; }

void Compliment::Show(Type type) {
    if (IsAvailable2Show()) ShowSprite(static_cast<size_t>(type));
}

void Compliment::ShowRandom() {
    if (!IsAvailable2Show() || sprites.empty()) return;
    ShowSprite(static_cast<size_t>(engine::Random::Shared().Range(0, static_cast<int>(sprites.size()))));
}

// Both callers have checked anim through IsAvailable2Show. An index past the sprites keeps the old
// picture and still animates.
void Compliment::ShowSprite(size_t index) {
    if (sRenderer && index < sprites.size()) sRenderer->sprite = sprites[index];
    anim->SetTrigger(kShowTrigger);
}

void Compliment::OnDestroy() { engine::Engine::Current().UnloadUnusedAssets(); }
