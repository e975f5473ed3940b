/*
 * Switches between daily and numbered play through one optional date in GameState. The date is
 * fixed when chosen, so play continuing past midnight keeps the day it began with.
 */
#include "game/flow/DailyPlay.h"

#include "game/flow/CUtils.h"
#include "game/flow/DailyLevel.h"
#include "game/flow/GameState.h"
#include "game/flow/Prefs.h"
#include "game/flow/SceneIndex.h"

words::CalendarDate DailyPlay::Today() { return DailyLevel::Today(); }

void DailyPlay::Choose() { GameState::Current().daily = Today(); }

void DailyPlay::Open() {
    // Set before the load, so the new scene finds the date.
    Choose();
    CUtils::LoadScene(SceneIndex::Game, true);
}

void DailyPlay::Leave() { GameState::Current().daily.reset(); }

std::optional<words::CalendarDate> DailyPlay::InPlay() { return GameState::Current().daily; }

bool DailyPlay::TutorialInPlay() { return !GameState::Current().daily && Prefs::CurrentLevel() == 0; }
