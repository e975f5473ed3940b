/*
 * Fills the dialog's value labels from the player's saved statistics. Start shows them once and
 * hands ShowValues to the day watch, which runs it again when the date changes.
 */
#include "ui/StatisticsDialog.h"

#include "game/flow/DailyPlay.h"

std::vector<std::pair<std::string, std::string>> StatisticsDialog::Rows(const PlayerStats::Summary& s) {
    auto n = [](int32_t v) { return std::to_string(v); };
    return {{"Levels solved", n(s.levelsSolved)},
            {"Daily levels solved", n(s.dailySolved)},
            {"Words found", n(s.wordsFound)},
            {"Extra words found", n(s.extraWordsFound)},
            {"Hints used", n(s.hintsUsed)},
            {"Pick boxes used", n(s.pickBoxesUsed)},
            {"Daily streak", n(s.streak) + " (best " + n(s.bestStreak) + ")"},
            {"Days played", n(s.daysPlayed)}};
}

void StatisticsDialog::Start() {
    Dialog::Start();
    ShowValues();
    // Open past midnight, the values are those of the new day.
    dayWatch_.Follow(*this, [this] { ShowValues(); });
}

void StatisticsDialog::ShowValues() {
    const auto rows = Rows(PlayerStats::Read(DailyPlay::TodayNumber()));
    // Rows and labels are matched by position, so a change in the order of Rows needs the same
    // change in the labels. The shorter list ends the loop.
    for (size_t i = 0; i < values.size() && i < rows.size(); ++i)
        if (values[i]) values[i]->text = rows[i].second;
}

void StatisticsDialog::OnApplicationPause(bool paused) {
    // The date may have turned while the game was paused, so it is checked on return.
    if (!paused) dayWatch_.Check();
}

void StatisticsDialog::OnCloseClick() {
    PlayButton();
    Close();
}
