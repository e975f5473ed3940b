/*
 * Shows a coin reward in a dialog and credits it once, whichever way the dialog goes away.
 * ShowReward builds the dialog, adds the amount to the stored unpaid total and shows it. Claim,
 * Close and OnDestroy all lead to Pay, which credits the coins and takes them off that total.
 */
#include "ui/RewardedVideoDialog.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/PreferenceStore.h"
#include "game/scene/MainController.h"
#include "game/rewards/CurrencyController.h"
#include "kit/Sound.h"
#include "services/AdmobController.h"
#include "ui/DialogController.h"

std::string FormatMessage(const std::string& format, const std::string& value) {
    std::string out;
    for (size_t i = 0; i < format.size();) {
        // Near the end of the text compare looks at fewer than three characters and finds no
        // match, so the tail is copied as it is. The inserted value is not scanned again.
        if (format.compare(i, 3, "{0}") == 0) {
            out += value;
            i += 3;
        } else {
            out += format[i++];
        }
    }
    return out;
}

void RewardedVideoDialog::SetAmount(int32_t a) {
    amount = a;
    if (amountText) amountText->text = "x" + std::to_string(a);
    if (messageText) messageText->text = FormatMessage(messageText->text, std::to_string(a));
}

void RewardedVideoDialog::Close() {
    // Paid as the closing starts: a dialog closed outside a frame is already
    // destroyed when Dialog::Close returns.
    if (isShowing) Pay();
    Dialog::Close();
}

void RewardedVideoDialog::OnDestroy() {
    // Taken away without closing (a scene change): the player saw the
    // amount, so it is paid.
    Pay();
}

void RewardedVideoDialog::Pay() {
    if (paid_) return;
    // Set before crediting, because OnDestroy calls Pay again after Close has paid.
    paid_ = true;
    CurrencyController::CreditBalance(amount);
    if (counted_) {
        engine::PreferenceStore& store = engine::Preferences();
        // Subtracts instead of clearing, so other unpaid rewards stay: with 50 stored, paying 20
        // leaves 30. The total never goes below zero.
        store.SetInt(kUnpaidKey, std::max(0, store.GetInt(kUnpaidKey, 0) - amount));
    }
}

void RewardedVideoDialog::Claim() {
    // The sounds first: Close may destroy this dialog at once.
    if (AdmobController::currentLevel() % 5 == 0 && MainController::instance &&
        MainController::instance->ShowWinDialogAfterReceivingReward && Sound::instance)
        Sound::instance->Play(Sound::Others::Win, 1.0f);
    PlayButton();
    Close();
}

RewardedVideoDialog* RewardedVideoDialog::ShowReward(int32_t amount) {
    DialogController* controller = DialogController::instance;
    Dialog* made = controller ? controller->GetDialog(DialogType::RewardedVideo) : nullptr;
    auto* dialog = dynamic_cast<RewardedVideoDialog*>(made);
    if (!dialog) {
        if (made) engine::Engine::Current().Destroy(made->gameObject());
        engine::Log::Info("No reward dialog in this scene; the reward is paid at once");
        CurrencyController::CreditBalance(amount);
        return nullptr;
    }
    dialog->SetAmount(amount);
    engine::PreferenceStore& store = engine::Preferences();
    store.SetInt(kUnpaidKey, engine::SaturatingAdd(store.GetInt(kUnpaidKey, 0), amount));
    // Set before the dialog is shown, so a payment from then on also reduces the stored total.
    dialog->counted_ = true;
    controller->ShowDialog(dialog, DialogShow::REPLACE_CURRENT);
    return dialog;
}

void WatchAd::Claim() { PlayButton(); }
