// What game code asks of the scene's dialogs: to show one, whether one is
// open, and the reward dialog. The scene's dialog controller provides it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/flow/DialogType.h"
#include "game/flow/Provided.h"

class DialogRequests : public Provided<DialogRequests> {
public:
    // Nothing happens while the scene has no dialog controller.
    static void Show(DialogType type, DialogShow option = DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    // Whether the scene's controller has a dialog open (false without one).
    static bool AnyShowing();
    // Shows the reward dialog for the amount; false when the scene has no
    // dialog controller (RewardedOffer::ShowReward then pays at once).
    static bool ShowReward(int32_t amount);
    // A reward shown is stored as unpaid until its dialog pays it, so a
    // reward on screen when the game ended is paid at the next start
    // (RewardedOffer::PayUnpaidReward).
    static constexpr const char* kUnpaidRewardKey = "rewarded_video_unpaid";
    // Shows the short meanings of the words (one, or the two crossing at a
    // cell) over whatever is open, which comes back when it closes.
    static void ShowMeaning(const std::vector<std::string>& words);

    virtual void ShowDialog(DialogType type, DialogShow option) = 0;
    virtual bool IsDialogShowing() const = 0;
    virtual void ShowRewardDialog(int32_t amount) = 0;
    virtual void ShowMeaningDialog(const std::vector<std::string>& words) = 0;

protected:
    virtual ~DialogRequests() = default;
};
