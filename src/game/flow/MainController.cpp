#include "game/flow/MainController.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "game/board/WordRegion.h"
#include "game/flow/ConfigController.h"
#include "game/flow/Const.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/Prefs.h"
#include "game/flow/Seams.h"
#include "game/wheel/Pan.h"
#include "services/Analytics.h"
#include "services/GTil.h"
#include "ui/Music.h"
#include "ui/Sound.h"
#include "ui/Timer.h"
#include "ui/Toast.h"

void MainController::Start() {
    // Stored level numbers are put in order before anything reads them, and
    // before the start-up save below writes the repair.
    Prefs::RepairLevels();
    if (Prefs::CurrentLevel() == Const::TOTAL_LEVEL) {
        // Every level is solved and there is no record past the last one:
        // the game scene plays the last level again.
        engine::Log::Info("Every level is solved; playing level " + std::to_string(Const::TOTAL_LEVEL) + " again");
        Prefs::SetCurrentLevel(Const::TOTAL_LEVEL - 1);
    }
    BaseController::Start();
    // The remote configuration is fetched once per scene start, by the
    // scene's dialog overlay once there is one; until then the controller
    // starts it and hosts the fetch.
    GTil::Init(*this);
    level = Prefs::CurrentLevel();
    ShowWinDialogAfterReceivingReward = false;
    GameState::mainCells.clear();
    const GameConfig& config = ConfigController::Config();
    if (hintCostText) hintCostText->text = std::to_string(config.hintCost);
    if (pickBoxCostText) pickBoxCostText->text = std::to_string(config.pickBoxCost);
    auto record = ConfigController::loaded() ? Tallowin::Utils::Load(level) : std::nullopt;
    if (!record) {
        FailLevelLoad();
        return;
    }
    gameLevel = *record;
    if (Pan::instance) Pan::instance->Load(gameLevel);
    if (WordRegion::instance) WordRegion::instance->Load(gameLevel);
    if (Music::instance) Music::instance->ChangeMusic();
    if (level != 0) seams::bannerRequested.Emit();
    Timer::Schedule(*this, 0.5f, [] { seams::interstitialPacingDue.Emit(); });
}

void MainController::FailLevelLoad() {
    // The level cannot be played: say so, then leave for the level map, or
    // end the program when there is none.
    const std::string message = "Level " + std::to_string(int64_t{level} + 1) + " could not be loaded.";
    engine::Log::Error(message + (ConfigController::loaded() ? "" : " " + ConfigController::loadError()));
    if (errorText) {
        errorText->text = message;
        errorText->gameObject().SetActive(true);
    }
    Timer::Schedule(*this, 3.0f, [] {
        engine::Engine& e = engine::Engine::Current();
        e.exitCode = 3;
        e.RequestQuit();
    });
}

void MainController::OnComplete() {
    if (isGameComplete) return;
    isGameComplete = true;
    Timer::Schedule(*this, kCompletionDelay, [this] { CompletionStep(); });
}

void MainController::CompletionStep() {
    Analytics::LogCurrentLevel();
    if (newWinScreen) newWinScreen->SetActive(true);
    if (Sound::instance) Sound::instance->Play(Sound::Others::Win, 1.0f);
    if (seams::adLevelCounter % 5 == 0 && seams::DialogsAnswer()) {
        ShowWinDialogAfterReceivingReward = true;
        seams::ShowDialog("RewardedVideo", ConfigController::Config().rewardedVideoAmount);
    }
}

void MainController::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Escape) && !seams::DialogShowing()) seams::ShowDialog("Pause");
}

void MainController::OnShareClick() {
    if (Toast::instance) Toast::instance->ShowMessage(ToastText::kShareUnavailable, 7);
    engine::Log::Error(
        "Sharing is not available: this build has no sharing component. To add one, implement a share "
        "service in src/platform and call it from MainController::OnShareClick.");
}
