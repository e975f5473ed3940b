// The daily gift: waits 24 hours from the collection of the last gift (or
// the closing of a panel that collected none, or the first start), then
// shows a badge; the panel offers three face-down cards worth 5, 10 or 15
// coins, one pick, a claim, and one rewarded ad that allows a second pick
// and claim. A collection pays and restarts the wait in the same step, so
// a quit with the panel still open cannot offer the same gift again; the
// rest of that turn (the doubling ad, the second claim it allows) is kept
// in the store and offered again after a restart. The doubling ad's
// request names the gift as its payee. It sits on the scene object named
// "Main Camera"; the panel object, "DailyRewardReady", is active exactly
// while the panel is open.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/Object.h"
#include "engine/UI.h"

class RealTimeCounter : public engine::Component {
public:
    static constexpr const char* kHostObjectName = "Main Camera";
    static constexpr const char* kReadyObjectName = "DailyRewardReady";
    static constexpr float kWaitSeconds = 86400;
    static constexpr float kTextDelay = 0.5f;
    // The turn of a gift already collected: "giftTurn" is kTurnAdOffered
    // while the doubling ad is still on offer and kTurnSecondClaim once it
    // has paid out and the second claim is due; "giftCard" is the card the
    // turn collected. Both are gone when the turn ends.
    static constexpr const char* kTurnKey = "giftTurn";
    static constexpr const char* kTurnCardKey = "giftCard";
    static constexpr int32_t kTurnAdOffered = 1;
    static constexpr int32_t kTurnSecondClaim = 2;

    float timer = 0;
    engine::Text* rewardTxt = nullptr;
    engine::Text* claimTxt = nullptr;
    engine::Text* txtpickDailyGift = nullptr;
    engine::Animator* dailyrewardAnim = nullptr;
    engine::GameObject* notification = nullptr;
    engine::GameObject* rewardPanelReady = nullptr;
    engine::GameObject* extraReward = nullptr;
    engine::GameObject* claimRewardbtn = nullptr;
    engine::Image* giftSprite = nullptr;
    std::array<engine::GameObject*, 3> btnReward{};
    std::array<std::string, 1> spriteRewards{};
    // Card faces: the look a card takes with a name (face k goes with "r" + (k + 1)).
    std::array<engine::Color, 3> defaultSprite{};
    bool isRewardReady = false;  // a gift is ready to be opened
    bool isRewardClaimed = false;
    bool isClaimed = false;
    int32_t rewardType = 0;
    int32_t rewardId = 0;

    // Opens the panel when a gift (or the rest of its turn) is ready;
    // otherwise says when the gift comes.
    void OpenReward();
    // The tapped card.
    void ChooseCard(engine::GameObject& card);
    void leftBtnAnim();
    void rightBtnAnim();
    void centerBtnAnim();
    void Claim();
    void ExtraRewardBtn();
    void CloseRewardPanel();
    void SaveTimer();
    void GiveReward();
    // Deals the cards with one arrangement (0, 1 or 2).
    void Arrange(int arrangement);
    // The wait as the player reads it: "HH:MM:SS", with the whole days in
    // front ("3d 01:59:59") when it is a day or longer, as after the clock
    // was set back; nothing below 0.
    static std::string WaitText(double seconds);

protected:
    void Start() override;
    void Update() override;

private:
    void HideRewardPanel();
    void ShowTeaser();
    // Every card face down, the won coin hidden; or the card worth `id`
    // (1 to 3) face up, as a collection left it.
    void TurnCardsDown();
    void TurnCardUp(int32_t id);
    // The stored turn of a collected gift, 0 when none is open.
    int32_t Turn() const;
    static void SetTurn(int32_t turn, int32_t card);
    bool PanelOpen() const;
    // What the doubling ad's payee reaches while this gift lives.
    std::shared_ptr<RealTimeCounter*> self_ = std::make_shared<RealTimeCounter*>(this);
};
