#include "game/rewards/CurrencyBallance.h"

#include <string>

#include "engine/UI.h"
#include "game/rewards/CurrencyController.h"

CurrencyBallance::~CurrencyBallance() { Unsubscribe(); }

void CurrencyBallance::Start() {
    Refresh();
    handle_ = CurrencyController::onBalanceChanged.Add([this] { Refresh(); });
}

// The engine does not call OnDestroy when it tears the whole tree down, so
// the destructor unsubscribes as well.
void CurrencyBallance::OnDestroy() { Unsubscribe(); }

void CurrencyBallance::Unsubscribe() {
    if (handle_ == 0) return;
    CurrencyController::onBalanceChanged.Remove(handle_);
    handle_ = 0;
}

void CurrencyBallance::Refresh() {
    if (auto* label = gameObject().GetComponent<engine::Text>())
        label->text = std::to_string(CurrencyController::GetBalance());
}
