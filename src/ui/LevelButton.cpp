/*
 * Turns a level number into a locked, solved or newest entry by comparing it with the stored
 * unlocked level, and shows the look that matches. A click asks Progression to play the level,
 * then either loads the game scene or explains the refusal in a toast. A negative level is
 * resolved through Progression both for the label and again at the click.
 */
#include "ui/LevelButton.h"

#include "engine/Engine.h"
#include "game/flow/Analytics.h"
#include "game/flow/CUtils.h"
#include "game/flow/Const.h"
#include "game/flow/Prefs.h"
#include "game/flow/Progression.h"
#include "game/flow/SceneIndex.h"
#include "kit/Toast.h"
#include "ui/KeyboardControls.h"
#include "services/AdmobController.h"

// With 7 unlocked, level 6 is solved, 7 is newest and 8 is locked.
LevelButton::State LevelButton::StateOf(int level, int unlockedLevel) {
    if (level < unlockedLevel) return State::Solved;
    return level == unlockedLevel ? State::Newest : State::Locked;
}

void LevelButton::SetLevel(int value) {
    level = value;
    state_ = StateOf(level, Prefs::UnlockedLevel());
    if (LevelNo) LevelNo->text = std::to_string(level + 1);
    if (lockedLook) lockedLook->SetActive(state_ == State::Locked);
    if (solvedLook) solvedLook->SetActive(state_ == State::Solved);
    if (newestLook) newestLook->SetActive(state_ == State::Newest);
    if (auto* start = gameObject().GetComponent<FocusStart>()) start->SetEnabled(state_ == State::Newest);
}

void LevelButton::Start() {
    MyButton::Start();
    // A numbered entry keeps the label from SetLevel. Labels are 1-based, so continuing at level 4
    // reads LEVEL 5.
    if (level >= 0 || !LevelNo) return;
    const int current = Progression::ContinueLevel();
    LevelNo->text = current >= Const::MAX_LEVELS ? "ALL SOLVED" : "LEVEL " + std::to_string(current + 1);
}

void LevelButton::OnButtonClick() {
    MyButton::OnButtonClick();
    const int play = level < 0 ? Progression::ContinueLevel() : level;
    if (!Progression::Play(play)) {
        if (Toast::instance) {
            if (level >= 0 && Progression::IsLocked(level)) Toast::instance->ShowMessage(ToastText::Locked(level), 2);
            else Toast::instance->ShowMessage(ToastText::kAllSolved, 3);
        }
        return;
    }
    AdmobController::currentLevel() = play + 1;
    Analytics::LogGameLevel();
    engine::Engine::Current().UnloadUnusedAssets();
    CUtils::LoadScene(SceneIndex::Game, true);
}
