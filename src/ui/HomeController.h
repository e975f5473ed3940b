// The home screen's controller: its buttons call OnClick with an index.
// It also shows the daily level's entry (today's date, and whether it is
// solved; it turns to the next day at midnight) and opens a dialog asked
// for by the scene before (the calendar after a daily level).
#pragma once
#include "engine/UI.h"
#include "game/scene/BaseController.h"
#include "ui/DayWatch.h"

class HomeController : public BaseController, public engine::SceneInstance<HomeController> {
public:
    static constexpr int PLAY = 0;
    static constexpr int FACEBOOK = 2;

    // Shown under the play button once every level is solved.
    engine::GameObject* allSolvedText = nullptr;
    engine::Text* levelText = nullptr;  // the level the play button leads to
    engine::Text* dailyDateText = nullptr;         // today's date on the daily entry
    engine::GameObject* dailySolvedMark = nullptr;  // shown once today's daily level is solved

    void OnDailyClick();
    // Shows today's date and whether its daily level is solved.
    void ShowDaily();

    void OnClick(int index);

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    DayWatch dayWatch_;  // the entry turns to the next day at midnight
};
