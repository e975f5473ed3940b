/*
 * Turns a full bar of extra words into coins and keeps count of the coins not yet credited, once
 * in the dialog and once in the store. Claim takes the target off the bar, adds the reward to both
 * counts and starts ClaimEffect, which credits it at once or sends the coins out one by one. Each
 * landing passes through CoinLanded, and OnDestroy pays what the dialog still counts. Both counts
 * drop before the balance is credited, so a coin is not owed and paid at the same time.
 */
#include "ui/ExtraWordDialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "game/flow/ObjectTemplates.h"
#include "game/flow/ConfigController.h"
#include "game/flow/Prefs.h"
#include "game/rewards/CurrencyController.h"
#include "game/rewards/ExtraProgress.h"
#include "game/rewards/ExtraWord.h"
#include "game/rewards/RubyFly.h"
#include "game/rewards/UnlandedCoins.h"
#include "game/flow/TutorialSteps.h"
#include "ui/WordChips.h"

namespace {

int32_t StoredUnlanded() { return UnlandedCoins::Stored(); }
void StoreUnlanded(int32_t coins) { UnlandedCoins::Store(coins); }

// Rounds down, so a bar just short of its target does not read as full: 9.9 shows as 9.
std::string Whole(float value) { return std::to_string(static_cast<int64_t>(std::floor(value))); }

}  // namespace

void ExtraWordDialog::Start() {
    Dialog::Start();
    // close1 raises the flag before it closes, so the dismissal is announced only for a close that
    // came another way.
    closed_ = onDialogClosed.Connect([this](Dialog&) {
        if (!closedWithButton_) TutorialSteps::Announce(TutorialStep::ExtraWordDialogDismissed);
    });
    const GameConfig& config = ConfigController::Config();
    if (extraProgress) {
        extraProgress->target = static_cast<float>(config.extraWordTarget);
        extraProgress->current = static_cast<float>(Prefs::ExtraProgress());
        extraProgress->UpdateUI();
    }
    // After the bar has its numbers, since the claim button and the count are read from it.
    UpdateUI();
    if (foundWords) {
        // The words of the level in play, in the order found.
        const ExtraWord* handler = ExtraWord::instance;
        foundWords->Show(handler ? handler->extraWords : std::vector<std::string>{});
    }
    if (totalText) totalText->text = TotalLine(Prefs::TotalExtraAdded());
}

// Only a total of exactly 1 takes the singular, and a negative one reads as 0: -3 gives "0 extra
// words found in all".
std::string ExtraWordDialog::TotalLine(int32_t total) {
    return std::to_string(std::max(0, total)) + (total == 1 ? " extra word" : " extra words") + " found in all";
}

void ExtraWordDialog::UpdateUI() {
    if (!extraProgress) return;
    if (claimButton) claimButton->SetActive(extraProgress->target <= extraProgress->current);
    if (progressText) progressText->text = Whole(extraProgress->current) + "/" + Whole(extraProgress->target);
}

void ExtraWordDialog::Claim() {
    const GameConfig& config = ConfigController::Config();
    if (!extraProgress || extraProgress->current < extraProgress->target) return;  // the bar is not full
    // With an award of 2 and a target of 5 the claim is 10 coins; a bar at 7 drops to 2, so the
    // surplus counts towards the next claim.
    claimQuantity = config.extraWordAward * config.extraWordTarget;
    extraProgress->current -= static_cast<float>(config.extraWordTarget);
    extraProgress->UpdateUI();
    Prefs::SetExtraProgress(static_cast<int32_t>(extraProgress->current));
    unlanded_ += claimQuantity;
    // Stored before the first coin flies, so that a stop of the game in mid-flight leaves the
    // count for PayUnlandedCoins.
    StoreUnlanded(StoredUnlanded() + claimQuantity);
    UpdateUI();
    StartRoutine(ClaimEffect());
    if (ExtraWord::instance) ExtraWord::instance->UpdateUI();
}

engine::Routine ExtraWordDialog::ClaimEffect() {
    // The routine's own copy: a second claim while these coins are still setting off overwrites
    // claimQuantity.
    const int32_t quantity = claimQuantity;
    engine::Engine& e = engine::Engine::Current();
    ObjectTemplates* templates = ObjectTemplates::instance;
    engine::GameObject* balance = e.FindWithTag(kBalanceTag);
    engine::GameObject* holder = gameObject().GetChild(0);
    if (!flyCoins || !templates || !templates->rubyFly || !balance || !claimTr) {
        // Nothing to fly: the coins are credited at once.
        unlanded_ -= quantity;
        StoreUnlanded(StoredUnlanded() - quantity);
        CurrencyController::CreditBalance(quantity);
        co_return;
    }
    const std::vector<engine::Vec3> path =
        ExtraWord::FlightPath(claimTr->transform.position(), balance->transform.position(), kPathBend);
    // One coin sets off per interval: of 10 coins the last leaves after about 0.9 s and lands at
    // about 1.4 s.
    for (int32_t i = 0; i < quantity; ++i) {
        engine::GameObject& coin = e.Instantiate(templates->rubyFly, holder ? holder : &gameObject(), "RubyFly");
        coin.transform.SetPosition(path.front());
        coin.transform.SetLocalScale(kCoinStartScale);
        RubyFly* fly = coin.GetComponent<RubyFly>();
        engine::Tween::MovePath(coin, path, kCoinFlySeconds).OnComplete([this, fly] {
            CoinLanded();
            if (fly) fly->OnMoveComplete();
            else CurrencyController::CreditBalance(1);
        });
        engine::Tween::Scale(coin, engine::Vec3(kCoinEndScale, kCoinEndScale, kCoinEndScale), kCoinScaleSeconds);
        co_await engine::WaitForSeconds{kCoinInterval};
    }
}

// Takes one coin off both counts; crediting it is left to the caller.
void ExtraWordDialog::CoinLanded() {
    --unlanded_;
    StoreUnlanded(StoredUnlanded() - 1);
}

// Nothing after Close touches the dialog, which may be destroyed by then.
void ExtraWordDialog::close1() {
    closedWithButton_ = true;
    PlayButton();
    Close();
    TutorialSteps::Announce(TutorialStep::ExtraWordDialogClosed);
}

void ExtraWordDialog::OnDestroy() {
    // The coins in the air go with the dialog; what they carry is paid now.
    if (unlanded_ > 0) {
        const int32_t coins = unlanded_;
        unlanded_ = 0;
        // Takes off only this dialog's share, so other coins in the store stay owed.
        StoreUnlanded(StoredUnlanded() - coins);
        CurrencyController::CreditBalance(coins);
    }
    Dialog::OnDestroy();
}
