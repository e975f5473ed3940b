#include "ui/NewWinScreen.h"

#include "engine/Math.h"
#include "game/flow/CUtils.h"
#include "game/flow/ConfigController.h"
#include "game/flow/Const.h"
#include "game/flow/Prefs.h"
#include "game/flow/SceneIndex.h"
#include "services/AdmobController.h"
#include "kit/Sound.h"
#include "ui/GameTheme.h"

void NewWinScreen::OnEnable() {
    if (shown_) return;
    shown_ = true;
    if (title) title->text = "LEVEL " + std::to_string(int64_t{Prefs::CurrentLevel()} + 1);
    if (Prefs::CurrentLevel() == Prefs::UnlockedLevel()) {
        // The solved board's saved progress goes with the unlock, in the
        // same frame and so the same commit.
        Prefs::ClearLevelProgress();
        Prefs::SetUnlockedLevel(engine::SaturatingAdd(Prefs::UnlockedLevel(), 1));
    }
    if (rateButton) rateButton->SetActive(ConfigController::loaded() && !ConfigController::Config().storeAddress.empty());
    if (GameTheme* theme = GameTheme::instance) {
        Img = theme->bg;
        if (BackgroundImg) BackgroundImg->sprite = Img;
    }
}

void NewWinScreen::Next() {
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
    const int32_t next = engine::SaturatingAdd(Prefs::CurrentLevel(), 1);
    Prefs::SetCurrentLevel(next);
    AdmobController::currentLevel = engine::SaturatingAdd(next, 1);
    // After the last level the map says that every level is solved.
    CUtils::LoadScene(next <= Const::TOTAL_LEVEL - 1 ? SceneIndex::Game : SceneIndex::Map, true);
}

void NewWinScreen::RateClick() {
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
    CUtils::RateGame();
}
