// A month of the daily level: the days it was solved marked, today ringed,
// the streak and the best streak, and a way to play today's daily level
// while it is not solved. The month buttons step from the first month with
// a solved day (or this one) to this month (or the last solved day's, when
// the clock was set back).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/UI.h"
#include "game/words/CalendarDate.h"
#include "ui/DayWatch.h"
#include "ui/Dialog.h"

class CalendarDialog : public Dialog {
public:
    // One place of the grid: six weeks of seven days, Monday first.
    struct Day {
        engine::GameObject* root = nullptr;
        engine::Text* number = nullptr;
        engine::GameObject* solved = nullptr;  // the mark of a solved day
        engine::GameObject* today = nullptr;   // the ring of today
    };
    static constexpr int kWeeks = 6;

    engine::Text* monthText = nullptr;
    engine::Text* streakText = nullptr;
    std::vector<Day> days;  // kWeeks * 7, set with the template
    engine::GameObject* previousButton = nullptr;
    engine::GameObject* nextButton = nullptr;
    engine::GameObject* playButton = nullptr;   // while today is not solved
    engine::GameObject* solvedText = nullptr;   // once it is
    // Text colours of a day: one to come (also in a lighter face), one past or
    // today, one marked solved.
    engine::Color futureColor, pastColor, solvedColor;

    void ShowMonth(int year, int month);
    void PreviousMonth();
    void NextMonth();
    void OnPlayClick();
    void OnCloseClick();

    int year() const { return year_; }
    int month() const { return month_; }
    // What the dialog says of the streak.
    static std::string StreakLine(int32_t streak, int32_t best);

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    // Today's month, marks, streak and play button; read again as the date turns.
    void ShowToday();
    // The months the buttons reach, as year * 12 + month - 1.
    int FirstMonth() const;
    int LastMonth() const;

    int year_ = 1970, month_ = 1;
    words::CalendarDate today_;
    DayWatch dayWatch_;
    std::vector<int64_t> solved_;
};
