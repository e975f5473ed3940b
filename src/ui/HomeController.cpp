#include "ui/HomeController.h"

#include "game/flow/CUtils.h"
#include "game/flow/ConfigController.h"
#include "game/flow/Prefs.h"
#include "game/flow/Progression.h"
#include "game/flow/SceneIndex.h"
#include "kit/Sound.h"

void HomeController::Start() {
    // Stored level numbers are put in order before the screen shows them.
    Prefs::RepairLevels();
    BaseController::Start();
    // Once the shipped levels are solved, the line says new ones keep coming.
    const bool allSolved = Progression::AllSolved();
    if (allSolvedText) allSolvedText->SetActive(allSolved);
    if (levelText) {
        levelText->text = allSolved ? "" : "LEVEL " + std::to_string(std::max(0, Progression::ContinueLevel()) + 1);
        levelText->gameObject().SetActive(!allSolved);
    }
}

void HomeController::OnClick(int index) {
    if (index == PLAY) CUtils::LoadScene(SceneIndex::Map, true);
    else if (index == FACEBOOK) CUtils::LikeFacebookPage(ConfigController::Config().facebookPageID);
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
}
