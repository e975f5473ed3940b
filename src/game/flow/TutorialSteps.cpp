/*
 * Both calls look up the current run each time, so a listener hears only the run it connected
 * under.
 */
#include "game/flow/TutorialSteps.h"

#include "game/flow/GameRun.h"

void TutorialSteps::Announce(TutorialStep step) { GameRun::Current().tutorialSteps.Emit(step); }

engine::Connection TutorialSteps::Listen(std::function<void(TutorialStep)> listener) {
    return GameRun::Current().tutorialSteps.Connect(std::move(listener));
}
