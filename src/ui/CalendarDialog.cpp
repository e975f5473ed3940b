/*
 * Draws one month of daily-level results on a fixed grid and steps between months. ShowToday reads
 * the date, the solved days and the streak, then calls ShowMonth; the month buttons call ShowMonth
 * alone and so work on the values last read. Months are handled as one running number, which makes
 * stepping, comparing and limiting them plain integer work. solved_ must be in ascending order, as
 * the searches and the first and last month rely on it.
 */
#include "ui/CalendarDialog.h"

#include <algorithm>

#include "game/flow/DailyPlay.h"
#include "game/rewards/DailyStreak.h"
#include "ui/DateText.h"

namespace {

// June 2025 gives 2025 * 12 + 5 = 24305; dividing by 12 gives back 2025, and the remainder 5 plus
// 1 gives June.
int MonthIndex(int year, int month) { return year * 12 + month - 1; }
int MonthIndex(const words::CalendarDate& d) { return MonthIndex(d.year, d.month); }

}  // namespace

std::string CalendarDialog::StreakLine(int32_t streak, int32_t best) {
    return "Streak: " + std::to_string(streak) + (streak == 1 ? " day" : " days") + "   Best: " +
           std::to_string(best);
}

void CalendarDialog::Start() {
    Dialog::Start();
    ShowToday();
    // Open past midnight, the dialog turns to the new day.
    dayWatch_.Follow(*this, [this] { ShowToday(); });
}

void CalendarDialog::OnApplicationPause(bool paused) {
    if (!paused) dayWatch_.Check();
}

void CalendarDialog::ShowToday() {
    today_ = DailyPlay::Today();
    solved_ = DailyStreak::SolvedDays();
    const int64_t todayNumber = today_.DayNumber();
    const int32_t streak = DailyStreak::Current(todayNumber);
    // The larger of the two is shown, so the best never reads lower than the running streak.
    if (streakText) streakText->text = StreakLine(streak, std::max(streak, DailyStreak::Best()));
    const bool solvedToday = std::binary_search(solved_.begin(), solved_.end(), todayNumber);
    if (playButton) playButton->SetActive(!solvedToday);
    if (solvedText) solvedText->SetActive(solvedToday);
    ShowMonth(today_.year, today_.month);
}

int CalendarDialog::FirstMonth() const {
    const int here = MonthIndex(today_);
    return solved_.empty() ? here : std::min(here, MonthIndex(words::CalendarDate::FromDayNumber(solved_.front())));
}

int CalendarDialog::LastMonth() const {
    const int here = MonthIndex(today_);
    return solved_.empty() ? here : std::max(here, MonthIndex(words::CalendarDate::FromDayNumber(solved_.back())));
}

void CalendarDialog::ShowMonth(int year, int month) {
    // A month out of reach is pulled to the nearest end, so callers may step without checking.
    // FirstMonth is never above LastMonth, as clamp requires, because both take this month into
    // account.
    const int index = std::clamp(MonthIndex(year, month), FirstMonth(), LastMonth());
    year_ = index / 12;
    month_ = index % 12 + 1;
    if (monthText) monthText->text = datetext::MonthName(month_) + " " + std::to_string(year_);
    if (previousButton) previousButton->SetActive(index > FirstMonth());
    if (nextButton) nextButton->SetActive(index < LastMonth());

    const words::CalendarDate first{year_, month_, 1};
    // For June 2025, whose first day is a Sunday (6), the grid starts on 26 May. A month takes at
    // most 6 + 31 = 37 places, so six weeks hold it.
    const int64_t start = first.DayNumber() - first.Weekday();  // the Monday of the first week
    const int64_t todayNumber = today_.DayNumber();
    for (size_t i = 0; i < days.size(); ++i) {
        const Day& place = days[i];
        const int64_t number = start + static_cast<int64_t>(i);
        const words::CalendarDate date = words::CalendarDate::FromDayNumber(number);
        const bool inMonth = date.month == month_ && date.year == year_;
        if (place.root) place.root->SetActive(inMonth);
        if (!inMonth) continue;
        const bool solved = std::binary_search(solved_.begin(), solved_.end(), number);
        if (place.number) {
            place.number->text = std::to_string(date.day);
            place.number->color = solved ? solvedColor : number > todayNumber ? futureColor : pastColor;
            place.number->bold = number <= todayNumber;  // the days to come are lighter by their face too
        }
        if (place.solved) place.solved->SetActive(solved);
        if (place.today) place.today->SetActive(number == todayNumber);
    }
}

void CalendarDialog::PreviousMonth() {
    PlayButton();
    // From January 2025, 24300 - 1 = 24299 gives the year 2024 and the remainder 11, so December.
    const int index = MonthIndex(year_, month_) - 1;
    ShowMonth(index / 12, index % 12 + 1);
}

void CalendarDialog::NextMonth() {
    PlayButton();
    const int index = MonthIndex(year_, month_) + 1;
    ShowMonth(index / 12, index % 12 + 1);
}

void CalendarDialog::OnPlayClick() {
    PlayButton();
    Close();
    DailyPlay::Open();
}

void CalendarDialog::OnCloseClick() {
    PlayButton();
    Close();
}
