/*
 * Draws the balance once at start and again on each onBalanceChanged; a bare SetBalance raises
 * nothing, so the label keeps its old number.
 */
#include "game/rewards/CurrencyBallance.h"

#include <string>

#include "engine/UI.h"
#include "game/rewards/CurrencyController.h"

void CurrencyBallance::Start() {
    Refresh();
    balanceChanged_ = CurrencyController::onBalanceChanged.Connect([this] { Refresh(); });
}

void CurrencyBallance::Refresh() {
    if (auto* label = gameObject().GetComponent<engine::Text>())
        label->text = std::to_string(CurrencyController::GetBalance());
}
