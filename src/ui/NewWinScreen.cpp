#include "ui/NewWinScreen.h"

#include "engine/Math.h"
#include "game/flow/CUtils.h"
#include "game/flow/ConfigController.h"
#include "game/flow/Prefs.h"
#include "game/flow/Progression.h"
#include "kit/Sound.h"
#include "services/AdmobController.h"
#include "ui/DialogController.h"
#include "ui/GameTheme.h"

void NewWinScreen::OnEnable() {
    if (shown_) return;
    shown_ = true;
    if (title) title->text = "LEVEL " + std::to_string(int64_t{Prefs::CurrentLevel()} + 1);
    Progression::CompleteLevel();
    if (rateButton) rateButton->SetActive(ConfigController::loaded() && !ConfigController::Config().storeAddress.empty());
    if (GameTheme* theme = GameTheme::instance) {
        Img = theme->bg;
        if (BackgroundImg) BackgroundImg->sprite = Img;
    }
}

void NewWinScreen::Update() {
    const bool covered = DialogController::AnyShowing();
    for (engine::GameObject* part : {card, shade})
        if (part && part->activeSelf() == covered) part->SetActive(!covered);
}

void NewWinScreen::Next() {
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
    const int scene = Progression::MoveToNextLevel();
    AdmobController::currentLevel() = engine::SaturatingAdd(Prefs::CurrentLevel(), 1);
    CUtils::LoadScene(scene, true);
}

void NewWinScreen::RateClick() {
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
    CUtils::RateGame();
}
