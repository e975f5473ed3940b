// The extra-words dialog: the extra words found on the level in play (a
// tap shows a word's meaning) and how many were found in all, the bar of
// extra words collected towards the next claim and, once it is full, the claim that flies the reward to the coin
// balance one coin at a time, each credited as it lands. Coins still in the
// air when the dialog goes (or when the game stops) are credited at once or
// at the next start, so a claim always pays in full.
#pragma once
#include <cstdint>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "game/rewards/UnlandedCoins.h"
#include "ui/Dialog.h"

namespace engine {
class Text;
}
class ExtraProgress;
class WordChips;

class ExtraWordDialog : public Dialog {
public:
    static constexpr float kCoinFlySeconds = 0.5f;
    static constexpr float kCoinInterval = 0.1f;
    static constexpr float kCoinStartScale = 0.5f;
    static constexpr float kCoinEndScale = 0.7f;
    static constexpr float kCoinScaleSeconds = 0.3f;
    static constexpr float kPathBend = -0.4f;  // to the right of the flight
    static constexpr const char* kBalanceTag = "RubyBalance";

    engine::GameObject* claimTr = nullptr;     // where the coins set off
    ExtraProgress* extraProgress = nullptr;
    engine::GameObject* claimButton = nullptr;  // shown only while a claim is possible
    engine::Text* progressText = nullptr;       // "current/target"
    int32_t claimQuantity = 0;                  // coins of the running claim
    bool flyCoins = true;                       // else a claim's coins are credited at once
    WordChips* foundWords = nullptr;            // the level's extra words
    engine::Text* totalText = nullptr;          // how many were found in all

    // The line under the list: the extra words found on every level.
    static std::string TotalLine(int32_t total);

    ExtraWordDialog() { enableAd = true; enableEscape = true; }

    void UpdateUI();
    void Claim();
    // The close button: closes and, on the tutorial level, lets drawing begin.
    void close1();

    // Credits the coins of a claim that a stop of the game kept from landing.
    static void PayUnlandedCoins() { UnlandedCoins::Pay(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine ClaimEffect();
    void CoinLanded();

    int32_t unlanded_ = 0;  // coins claimed here that have not landed yet
    bool closedWithButton_ = false;
    engine::Connection closed_;
};
