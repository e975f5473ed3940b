#include "game/scene/MainController.h"

#include "game/wheel/LineDrawer.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "game/board/WordRegion.h"
#include "game/flow/AdRequests.h"
#include "game/flow/Analytics.h"
#include "game/flow/CUtils.h"
#include "game/flow/ConfigController.h"
#include "game/flow/Const.h"
#include "game/flow/DailyLevel.h"
#include "game/flow/DailyPlay.h"
#include "game/flow/DialogRequests.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelLoader.h"
#include "game/rewards/PlayerStats.h"
#include "game/flow/Prefs.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/WordPlanner.h"
#include "game/rewards/RewardedOffers.h"
#include "game/wheel/LineDrawer.h"
#include "game/wheel/Pan.h"
#include "kit/Music.h"
#include "kit/Sound.h"
#include "kit/Timer.h"
#include "kit/Toast.h"

void MainController::Start() {
    // Stored level numbers are put in order before anything reads them, and
    // before the start-up save below writes the repair.
    Prefs::RepairLevels();
    BaseController::Start();
    level = Prefs::CurrentLevel();
    // The ads and the fifth-level reward count the level being started,
    // however it started: the map, the next button, or an option.
    GameState::Current().levelNumber = engine::SaturatingAdd(level, 1);
    ShowWinDialogAfterReceivingReward = false;
    GameState::Current().mainCells.clear();
    const GameConfig& config = ConfigController::Config();
    if (hintCostText) hintCostText->text = std::to_string(config.hintCost);
    if (pickBoxCostText) pickBoxCostText->text = std::to_string(config.pickBoxCost);
    daily = GameState::Current().daily;
    if (LoadRecord()) BeginLevel();
}

bool MainController::LoadRecord() {
    if (daily) return StartDaily();
    if (level < 0 || level >= Const::MAX_LEVELS) {
        // Every level there can be is solved: no record is loaded; the map
        // says so and offers every level.
        engine::Log::Info("Every level is solved; the level map offers them again");
        LeaveForMap(ToastText::kAllSolved);
        return false;
    }
    auto record = ConfigController::loaded() ? Tallowin::Utils::Load(level) : std::nullopt;
    if (!record && level >= Const::TOTAL_LEVEL && WaitForWords("Level " + std::to_string(level + 1) + " is loading\u2026"))
        return false;
    if (!record) {
        FailLevelLoad();
        return false;
    }
    gameLevel = *record;
    // The first level past the shipped ones: they are all solved.
    if (level == Const::TOTAL_LEVEL && Toast::instance) Toast::instance->ShowMessage(ToastText::kNewLevelsComing, 4);
    return true;
}

bool MainController::WaitForWords(const std::string& message) {
    waitingForWords = ConfigController::loaded() && WordPlanner::StillLoading();
    if (waitingForWords) ShowMessage(message);
    return waitingForWords;
}

void MainController::ShowMessage(const std::string& message) {
    if (!errorText) return;
    errorText->text = fitMessage ? fitMessage(message) : message;
    errorText->gameObject().SetActive(true);
}

void MainController::BeginLevel() {
    PlayerStats::CountDayPlayed(DailyPlay::TodayNumber());
    if (Pan::instance) Pan::instance->Load(gameLevel);
    if (WordRegion::instance) WordRegion::instance->Load(gameLevel);
    if (Music::instance) Music::instance->ChangeMusic();
    if (daily || level != 0) AdRequests::ShowBanner();
    Timer::Schedule(*this, kAdsCheckDelay, [] { AdRequests::CheckInterstitial(); });
}

bool MainController::StartDaily() {
    auto record = ConfigController::loaded() ? DailyLevel::ForDate(*daily) : std::nullopt;
    if (record) {
        gameLevel = *record;
        return true;
    }
    if (WaitForWords("The daily level is loading\u2026")) return false;
    // Nothing to play; the screen says why, and the pause button leads home.
    const std::string message = "The daily level of " + daily->ToString() +
                                " cannot be made: the game's word list is missing or damaged.";
    engine::Log::Error(message + (ConfigController::loaded() ? "" : " " + ConfigController::loadError()));
    ShowMessage(message);
    return false;
}

void MainController::FailLevelLoad() {
    // The level cannot be played: say so and return to the level map, where
    // the message shows again.
    const std::string message = "Level " + std::to_string(int64_t{level} + 1) + " could not be loaded.";
    engine::Log::Error(message + (ConfigController::loaded() ? "" : " " + ConfigController::loadError()));
    ShowMessage(message);
    LeaveForMap(message);
}

void MainController::LeaveForMap(const std::string& message) {
    GameState::Current().mapMessage = message;
    CUtils::LoadScene(SceneIndex::Map, true);
}

void MainController::OnComplete() {
    if (isGameComplete) return;
    isGameComplete = true;
    if (daily) {
        // Recorded in this frame, so a stop before the card keeps the day.
        const int64_t day = daily->DayNumber();
        const bool first = !DailyStreak::IsSolved(day);
        if (first) PlayerStats::CountBoardSolved(static_cast<int32_t>(
            CUtils::BuildListFromString<std::string>(gameLevel.answers, '|').size()));
        dailySolved = DailyStreak::RecordSolved(day);
    }
    Timer::Schedule(*this, kCompletionDelay, [this] { CompletionStep(); });
}

void MainController::CompletionStep() {
    if (daily) {
        if (newWinScreen) newWinScreen->SetActive(true);
        if (Sound::instance) Sound::instance->Play(Sound::Others::Win, 1.0f);
        return;
    }
    Analytics::LogCurrentLevel();
    // Only the completion that unlocks the next level earns the reward of
    // a fifth level: a replay earns it no second time.
    const bool firstCompletion = Prefs::CurrentLevel() == Prefs::UnlockedLevel();
    if (newWinScreen) newWinScreen->SetActive(true);
    if (Sound::instance) Sound::instance->Play(Sound::Others::Win, 1.0f);
    if (firstCompletion && GameState::Current().levelNumber % 5 == 0) {
        RewardedOffer::ShowReward(ConfigController::Config().rewardedVideoAmount);
        ShowWinDialogAfterReceivingReward = true;
    }
}

void MainController::Update() {
    // The page brings the word table after its first frame (and wakes the
    // frames when it comes).
    if (waitingForWords && !WordPlanner::StillLoading()) {
        waitingForWords = false;
        if (errorText) errorText->gameObject().SetActive(false);
        if (LoadRecord()) BeginLevel();
    }
    if (!engine::Input::GetKeyDown(engine::Key::Escape) || DialogRequests::AnyShowing() ||
        AdRequests::AnyFullScreenAdShowing())
        return;
    // The back key first drops a word in progress; only then does it pause.
    if (LineDrawer::instance && LineDrawer::instance->CancelWord()) return;
    DialogRequests::Show(DialogType::Pause, DialogShow::REPLACE_CURRENT);
}

void MainController::OnShareClick() {
    if (Toast::instance) Toast::instance->ShowMessage(ToastText::kShareUnavailable, 7);
    engine::Log::Error(
        "Sharing is not available: this build has no sharing component. To add one, implement a share "
        "service in src/platform and call it from MainController::OnShareClick.");
}
