/*
 * Ends a flight: adds 1 to the balance at once, shrinks the object over 0.15 s and destroys it at
 * 0.2 s, after the shrink.
 */
#include "game/rewards/RubyFly.h"

#include "engine/Engine.h"
#include "engine/Tween.h"
#include "game/rewards/CurrencyController.h"
#include "kit/Timer.h"

void RubyFly::OnMoveComplete() {
    engine::Tween::Scale(gameObject(), {0, 0, 0}, 0.15f);
    Timer::Schedule(*this, 0.2f, [this] { engine::Engine::Current().Destroy(gameObject()); });
    CurrencyController::CreditBalance(1);
}
