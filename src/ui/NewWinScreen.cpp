/*
 * Fills the level-complete card the first time it is enabled and, for a numbered level, records
 * the completion at that moment, before a button is pressed. A daily board takes another path: its
 * result is read from the game controller and no level is completed. Next then leads to the scene
 * Progression picks, or home with the calendar after a daily board.
 */
#include "ui/NewWinScreen.h"

#include <algorithm>
#include <vector>

#include "engine/Math.h"
#include "engine/Utf8.h"
#include "game/flow/CUtils.h"
#include "game/flow/ConfigController.h"
#include "game/flow/GameState.h"
#include "game/flow/Prefs.h"
#include "game/flow/Progression.h"
#include "game/flow/SceneIndex.h"
#include "game/rewards/PlayerStats.h"
#include "game/scene/MainController.h"
#include "kit/Sound.h"
#include "services/AdmobController.h"
#include "ui/DateText.h"
#include "ui/DialogController.h"
#include "ui/GameTheme.h"
#include "ui/WordChips.h"

// A paid streak day with streak 3 and 20 coins gives "3-day streak!  +20 coins". A streak day
// without coins falls back to the plain form, such as "Streak: 1 day  (paid before)".
std::string NewWinScreen::DailyMessage(const DailyStreak::Solved& solved) {
    const int32_t streak = solved.streak, coins = solved.coins;
    std::string text = solved.streakDay && coins > 0
                           ? std::to_string(streak) + "-day streak!"
                           : "Streak: " + std::to_string(streak) + (streak == 1 ? " day" : " days");
    if (coins > 0) text += "  +" + std::to_string(coins) + (coins == 1 ? " coin" : " coins");
    // Unpaid: solved before, or a day before one already paid (the clock was set back).
    else text += solved.solvedBefore ? "  (paid before)" : "  (past day: no coins)";
    return text;
}

void NewWinScreen::OnEnable() {
    // Enabling the screen again must not complete the level or count its words a second time.
    if (shown_) return;
    shown_ = true;
    const MainController* game = MainController::instance;
    if (game && words) {
        std::vector<std::string> answers = CUtils::BuildListFromString<std::string>(game->gameLevel.answers, '|');
        for (std::string& w : answers) w = engine::utf8::ToUpper(w);
        // Shortest first, as the board is read.
        std::stable_sort(answers.begin(), answers.end(), [](const std::string& a, const std::string& b) {
            // Lengths come from the UTF-8 helper because an accented letter takes more than one
            // byte. Equal lengths go by byte order: CAT, DOG, BIRD.
            const size_t la = engine::utf8::Length(a), lb = engine::utf8::Length(b);
            return la != lb ? la < lb : a < b;
        });
        words->Show(std::move(answers));
    }
    if (game && game->daily) {
        if (heading) heading->text = kDailyHeading;
        if (title) title->text = datetext::MonthDay(*game->daily);
        if (const auto& solved = game->dailySolved; message && solved)
            message->text = DailyMessage(*solved);
        if (nextLabel) nextLabel->text = "DONE";
        if (rateButton) rateButton->SetActive(false);
    } else {
        // Widened to 64 bits before the 1 is added, so the largest stored level can't overflow.
        if (title) title->text = "LEVEL " + std::to_string(int64_t{Prefs::CurrentLevel()} + 1);
        // The first completion counts the level's words, before the next level unlocks.
        if (game && Prefs::CurrentLevel() == Prefs::UnlockedLevel())
            PlayerStats::CountBoardSolved(static_cast<int32_t>(
                CUtils::BuildListFromString<std::string>(game->gameLevel.answers, '|').size()));
        // Must follow the comparison above, which needs the unlocked level as it was before this
        // completion. A replay, say current 3 with 8 unlocked, adds no words to the stats.
        Progression::CompleteLevel();
        if (rateButton)
            rateButton->SetActive(ConfigController::loaded() && !ConfigController::Config().storeAddress.empty());
    }
    if (GameTheme* theme = GameTheme::instance) {
        Img = theme->bg;
        if (BackgroundImg) BackgroundImg->sprite = Img;
    }
}

// Checked every frame, but SetActive is called just when a part's state disagrees: active while a
// dialog shows, or inactive once none does.
void NewWinScreen::Update() {
    const bool covered = DialogController::AnyShowing();
    for (engine::GameObject* part : {card, shade})
        if (part && part->activeSelf() == covered) part->SetActive(!covered);
}

void NewWinScreen::Next() {
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
    if (MainController::instance && MainController::instance->daily) {
        // The day is recorded: home, where the calendar shows it.
        GameState::Current().homeDialog = DialogType::Calendar;
        CUtils::LoadScene(SceneIndex::Home, true);
        return;
    }
    const int scene = Progression::MoveToNextLevel();
    // Read after MoveToNextLevel so that it reflects the level moved to. The number is 1-based,
    // and the saturating add stays at the maximum instead of wrapping.
    AdmobController::currentLevel() = engine::SaturatingAdd(Prefs::CurrentLevel(), 1);
    CUtils::LoadScene(scene, true);
}

void NewWinScreen::RateClick() {
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
    CUtils::RateGame();
}
