// The reward dialog: shows the coins a watched video (or a fifth level)
// earned and pays them when it closes, however it closes. The watch-an-ad
// dialog holds the offer buttons that start a video.
#pragma once
#include <cstdint>

#include "engine/UI.h"
#include "game/flow/DialogRequests.h"
#include "game/rewards/RewardedOffers.h"
#include "ui/Dialog.h"

class RewardedVideoDialog : public Dialog {
public:
    engine::Text* amountText = nullptr;
    // Its text, as the template sets it, is a format whose "{0}" becomes the amount.
    engine::Text* messageText = nullptr;
    int32_t amount = 0;

    // Once per dialog, before it is shown.
    void SetAmount(int32_t amount);
    void Claim();
    void Close() override;

    // Makes the dialog with the amount and shows it in place of the current
    // one. Without a dialog controller in the scene the coins are paid at
    // once. The amount is kept in the store until it is paid, so a game
    // ended while the dialog is open pays it at the next start.
    static RewardedVideoDialog* ShowReward(int32_t amount);
    // Pays what a dialog of an earlier run showed and never paid.
    static void PayUnpaidReward() { RewardedOffer::PayUnpaidReward(); }
    static constexpr const char* kUnpaidKey = DialogRequests::kUnpaidRewardKey;

protected:
    void OnDestroy() override;

private:
    void Pay();
    bool paid_ = false;
    bool counted_ = false;  // the amount is in the unpaid store entry
};

class WatchAd : public Dialog {
public:
    engine::Text* amountText = nullptr;
    engine::Text* messageText = nullptr;

    void Claim();
};

// Replaces every "{0}" of the template with the value.
std::string FormatMessage(const std::string& format, const std::string& value);
