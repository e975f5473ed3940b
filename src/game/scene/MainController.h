// The game scene's controller: brings the current level on screen in order
// and runs the completion sequence once per level.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/UI.h"
#include "game/flow/GameLevel.h"
#include "game/flow/WordRoad.h"
#include "game/rewards/DailyStreak.h"
#include "game/scene/BaseController.h"
#include "game/words/CalendarDate.h"

class Pan;
class WordRegion;
class Music;
class Sound;

// The board reports a completed level to it (LevelCompletion).
class MainController : public BaseController, public engine::SceneInstance<MainController>, public LevelCompletion {
public:
    MainController() {
        if (IsRegisteredInstance()) LevelCompletion::Provide(*this);
    }

    engine::Text* hintCostText = nullptr;
    engine::Text* pickBoxCostText = nullptr;
    int32_t level = 0;
    bool isGameComplete = false;
    GameLevel gameLevel;
    engine::GameObject* newWinScreen = nullptr;
    // Shown when the level record cannot be loaded, or while the word table
    // it is made from is still loading; `fitMessage` (set by the view) lays
    // a message out for it (its lines broken to the text's width).
    engine::Text* errorText = nullptr;
    std::function<std::string(const std::string&)> fitMessage;
    bool waitingForWords = false;

    bool ShowWinDialogAfterReceivingReward = false;
    // The date whose daily level is played (instead of `level`), and once it
    // is solved what solving it paid.
    std::optional<words::CalendarDate> daily;
    std::optional<DailyStreak::Solved> dailySolved;

    void OnComplete() override;
    void OnShareClick();

    static constexpr float kCompletionDelay = 1.0f;
    static constexpr float kAdsCheckDelay = 0.5f;

protected:
    void Start() override;
    void Update() override;

private:
    void CompletionStep();
    void FailLevelLoad();
    bool LoadRecord();
    void BeginLevel();
    bool StartDaily();
    // True (with `message` on screen) while the word table is still coming.
    bool WaitForWords(const std::string& message);
    // Puts the message on screen in the error text.
    void ShowMessage(const std::string& message);
    void LeaveForMap(const std::string& message);
};
