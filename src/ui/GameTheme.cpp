/*
 * Picks the background by level, asks for a rating after a short delay and opens the rating
 * address.
 */
#include "ui/GameTheme.h"

#include "game/flow/CUtils.h"
#include "game/flow/Prefs.h"
#include "kit/Timer.h"
#include "ui/DialogController.h"

// The second modulo keeps a negative level in range: with 5 themes, level 7 gives 2 and level -1
// gives 4.
size_t GameTheme::ThemeIndex(int level, size_t themes) {
    if (themes == 0) return 0;
    const long long n = static_cast<long long>(themes);
    return static_cast<size_t>(((level % n) + n) % n);
}

void GameTheme::Start() {
    if (themeList.empty()) return;
    bg = themeList[ThemeIndex(Prefs::CurrentLevel(), themeList.size())];
    if (backgroundImage) backgroundImage->sprite = bg;
}

void ShowRateDialog::Show() {
    if (CUtils::IsGameRated()) return;
    Timer::Schedule(*this, 0.3f, [] {
        if (DialogController::instance)
            DialogController::instance->ShowDialog(DialogType::RateGame, DialogShow::REPLACE_CURRENT);
    });
}

void RateUS::onRateUSButtonClick() { CUtils::OpenAddress(rateUS); }
