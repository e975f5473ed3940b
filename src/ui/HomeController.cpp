#include "ui/HomeController.h"

#include <algorithm>
#include <string>

#include "game/flow/CUtils.h"
#include "game/flow/DailyPlay.h"
#include "game/flow/DialogRequests.h"
#include "game/flow/GameState.h"
#include "game/rewards/DailyStreak.h"
#include "kit/Timer.h"
#include "ui/DateText.h"
#include "game/flow/ConfigController.h"
#include "game/flow/Prefs.h"
#include "game/flow/Progression.h"
#include "game/flow/SceneIndex.h"
#include "kit/Sound.h"

void HomeController::Start() {
    // Stored level numbers are put in order before the screen shows them.
    Prefs::RepairLevels();
    BaseController::Start();
    // From here the game scene plays the numbered level again.
    DailyPlay::Leave();
    ShowDaily();
    dayWatch_.Follow(*this, [this] { ShowDaily(); });
    // Once the shipped levels are solved, the line says new ones keep coming.
    const bool allSolved = Progression::AllSolved();
    if (allSolvedText) allSolvedText->SetActive(allSolved);
    if (levelText) {
        levelText->text = allSolved ? "" : "LEVEL " + std::to_string(std::max(0, Progression::ContinueLevel()) + 1);
        levelText->gameObject().SetActive(!allSolved);
    }
    GameState& state = GameState::Current();
    if (!state.homeDialog.empty()) {
        const DialogType asked = state.homeDialog;
        state.homeDialog = {};
        // On the next frame, once the dialog overlay has started too.
        Timer::Schedule(*this, 0, [asked] { DialogRequests::Show(asked, DialogShow::REPLACE_CURRENT); });
    }
}

void HomeController::ShowDaily() {
    const words::CalendarDate today = DailyPlay::Today();
    const std::string date = datetext::Long(today);
    if (dailyDateText && dailyDateText->text != date) dailyDateText->text = date;
    if (dailySolvedMark) dailySolvedMark->SetActive(DailyStreak::IsSolved(today.DayNumber()));
}

void HomeController::OnApplicationPause(bool paused) {
    // Back from the background, perhaps on another day.
    if (!paused) dayWatch_.Check();
}

void HomeController::OnDailyClick() {
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
    DailyPlay::Open();
}

void HomeController::OnClick(int index) {
    if (index == PLAY) CUtils::LoadScene(SceneIndex::Map, true);
    else if (index == FACEBOOK) CUtils::LikeFacebookPage(ConfigController::Config().facebookPageID);
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
}
