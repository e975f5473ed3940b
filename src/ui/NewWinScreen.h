// The level-complete screen of the game scene (not a dialog): titled with
// the level just solved and showing its background, it unlocks the next
// level when it first shows; Next moves on, to the map after the last level.
// It lists the level's words (a tap shows a word's meaning). After a daily
// level it is titled with the date, tells the streak and the coins, and
// Next leads home, where the calendar opens.
// While it is up the letter wheel takes no drags. A dialog over it (the
// reward of every fifth level) brings its own shade and ribbon, so the
// screen's card and shade step aside until it closes.
#pragma once
#include "engine/UI.h"
#include "game/rewards/DailyStreak.h"

class WordChips;

class NewWinScreen : public engine::Component, public engine::SceneInstance<NewWinScreen> {
public:
    engine::Text* title = nullptr;
    engine::Image* BackgroundImg = nullptr;
    std::string Img;
    // Shown only when the configuration names a store page to rate on.
    engine::GameObject* rateButton = nullptr;
    engine::GameObject* card = nullptr;
    engine::GameObject* shade = nullptr;
    engine::Text* heading = nullptr;    // the ribbon
    engine::Text* message = nullptr;
    engine::Text* nextLabel = nullptr;
    WordChips* words = nullptr;         // the level's words

    static constexpr const char* kDailyHeading = "DAILY COMPLETE";
    // What the card says after a daily level: the streak, and the coins
    // when the day paid, else why not (a day paid before pays nothing
    // again, nor does one before the last day paid).
    static std::string DailyMessage(const DailyStreak::Solved& solved);

    void Next();
    void RateClick();

    // Whether a level-complete screen is up in this scene.
    static bool IsUp() { return instance && instance->gameObject().activeInHierarchy(); }

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool shown_ = false;
};
