#include "ui/NewWinScreen.h"

#include "engine/Engine.h"
#include "engine/Math.h"
#include "game/flow/Const.h"
#include "game/flow/Prefs.h"
#include "game/flow/Seams.h"
#include "ui/Sound.h"

void NewWinScreen::OnEnable() {
    if (shown_) return;
    shown_ = true;
    if (title) title->text = "LEVEL " + std::to_string(int64_t{Prefs::CurrentLevel()} + 1);
    if (Prefs::CurrentLevel() == Prefs::UnlockedLevel())
        Prefs::SetUnlockedLevel(engine::SaturatingAdd(Prefs::UnlockedLevel(), 1));
}

void NewWinScreen::Next() {
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
    const int32_t next = engine::SaturatingAdd(Prefs::CurrentLevel(), 1);
    Prefs::SetCurrentLevel(next);
    seams::adLevelCounter = engine::SaturatingAdd(next, 1);
    engine::Engine::Current().LoadScene(next <= Const::TOTAL_LEVEL - 1 ? 2 : 1);
}
