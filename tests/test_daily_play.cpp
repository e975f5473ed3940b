// The daily level as the player meets it: the streak and its coins (once
// per day, a clock set back pays nothing twice), the daily entry at home,
// the daily level in the game scene with its own saved board, the card
// after it and the calendar, a daily level that cannot be made; the
// statistics and their counters; the extra words found; meanings; the
// keyboard's focus on the card, the calendar and the lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "WheelSupport.h"

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/WallClock.h"
#include "engine/headless/TestDriver.h"
#include "game/board/Cell.h"
#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "game/flow/CUtils.h"
#include "game/flow/ConfigController.h"
#include "game/flow/DailyLevel.h"
#include "game/flow/DailyPlay.h"
#include "game/flow/GameRun.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelLoader.h"
#include "game/scene/MainController.h"
#include "game/rewards/PlayerStats.h"
#include "game/flow/Prefs.h"
#include "game/rewards/CurrencyController.h"
#include "game/rewards/DailyStreak.h"
#include "game/rewards/ExtraWord.h"
#include "game/flow/Meanings.h"
#include "game/wheel/TextPreview.h"
#include "game/wheel/Tutorail.h"
#include "game/words/MeaningTable.h"
#include "game/words/WordTable.h"
#include "scenes/Look.h"
#include "scenes/Scenes.h"
#include "ui/CalendarDialog.h"
#include "ui/DialogController.h"
#include "ui/ExtraWordDialog.h"
#include "ui/HomeController.h"
#include "ui/KeyboardControls.h"
#include "ui/MeaningDialog.h"
#include "ui/NewWinScreen.h"
#include "ui/StatisticsDialog.h"
#include "ui/WordChips.h"

using namespace engine;
using words::CalendarDate;

namespace {

constexpr CalendarDate kDay{2025, 6, 15};  // a Sunday

void SetToday(const CalendarDate& date) { WallClock::SetOverride(date.DayNumber() * 86400.0 + 43200.0); }

std::string TextOf(TestDriver& d, const char* name) {
    GameObject* o = d.engine().FindIncludingInactive(name);
    const Text* t = o ? o->GetComponentInChildren<engine::Text>(true) : nullptr;
    return t ? t->text : "<no " + std::string(name) + ">";
}

// A text as one line (a message broken into lines to fit its box).
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

bool Active(TestDriver& d, const std::string& name) {
    GameObject* o = d.engine().FindIncludingInactive(name);
    return o && o->activeInHierarchy();
}

// ---- the streak ----

TEST(DailyStreak, StreaksCoinsAndAClockSetBack) {
    // Days solved in order (day numbers from an arbitrary start), with what
    // each solve pays and the streak it makes; then the streak and the best
    // on the last day given.
    struct Solve {
        int64_t day;
        int32_t coins, streak;
    };
    struct Case {
        const char* name;
        std::vector<Solve> solves;
        int64_t today;
        int32_t current, best;
    };
    const int32_t pay = 15, week = 50;  // the configuration's defaults
    const Case cases[] = {
        {"two days in a row", {{100, pay, 1}, {101, pay, 2}}, 101, 2, 2},
        {"a day missed ends it", {{100, pay, 1}, {101, pay, 2}, {103, pay, 1}}, 103, 1, 2},
        {"alive until today ends", {{100, pay, 1}, {101, pay, 2}}, 102, 2, 2},
        {"gone the day after", {{100, pay, 1}, {101, pay, 2}}, 103, 0, 2},
        {"the same day twice pays once", {{100, pay, 1}, {100, 0, 1}}, 100, 1, 1},
        {"a clock set back pays no earlier day",
         {{100, pay, 1}, {101, pay, 2}, {99, 0, 1}, {100, 0, 2}, {102, pay, 4}},
         102, 4, 4},
        {"a clock set back joins a gap but pays nothing", {{100, pay, 1}, {102, pay, 1}, {101, 0, 2}}, 102, 3, 3},
        {"every seventh day pays the week",
         {{1, pay, 1}, {2, pay, 2}, {3, pay, 3}, {4, pay, 4}, {5, pay, 5}, {6, pay, 6}, {7, week, 7}, {8, pay, 8}},
         8, 8, 8},
    };
    for (const Case& c : cases) {
        GameRun run;
        SCOPED_TRACE(c.name);
        int32_t coins = CurrencyController::GetBalance();
        for (const Solve& s : c.solves) {
            EXPECT_EQ(DailyStreak::RewardFor(s.day), s.coins) << "day " << s.day;
            const DailyStreak::Solved solved = DailyStreak::RecordSolved(s.day);
            EXPECT_EQ(solved.coins, s.coins) << "day " << s.day;
            EXPECT_EQ(solved.streak, s.streak) << "day " << s.day;
            coins += s.coins;
            EXPECT_EQ(CurrencyController::GetBalance(), coins) << "day " << s.day;
        }
        EXPECT_EQ(DailyStreak::Current(c.today), c.current);
        EXPECT_EQ(DailyStreak::Best(), c.best);
    }
}

TEST(DailyStreak, AStoredListThatDoesNotParseReadsAsNoneAndOneDayMayBeANumber) {
    Preferences().SetString(DailyStreak::kSolvedDaysKey, "12|x|14");
    LogCapture capture;
    EXPECT_TRUE(DailyStreak::SolvedDays().empty());
    EXPECT_FALSE(capture.Errors().empty());
    // Solving writes a good list again.
    DailyStreak::RecordSolved(20);
    EXPECT_EQ(Preferences().GetString(DailyStreak::kSolvedDaysKey), "20");
    // One day stored as a whole number (as set-pref stores it) is a list of one.
    Preferences().SetInt(DailyStreak::kSolvedDaysKey, 30);
    EXPECT_EQ(DailyStreak::SolvedDays(), std::vector<int64_t>{30});
}

TEST(DailyStreak, ADamagedLastPaidDayPaysNoSolvedDayAgain) {
    // Days 20 and 21 solved and paid, then the last paid day's row damaged.
    const std::vector<std::pair<const char*, void (*)()>> damage = {
        {"stored as text", [] { Preferences().SetString(DailyStreak::kLastPaidKey, "21"); }},
        {"missing", [] { Preferences().DeleteKey(DailyStreak::kLastPaidKey); }},
        {"earlier than a solved day", [] { Preferences().SetInt(DailyStreak::kLastPaidKey, 3); }},
    };
    for (const auto& [name, harm] : damage) {
        GameRun run;
        SCOPED_TRACE(name);
        DailyStreak::RecordSolved(20);
        DailyStreak::RecordSolved(21);
        harm();
        const int32_t coins = CurrencyController::GetBalance();
        for (const int64_t day : {20, 21}) {
            EXPECT_EQ(DailyStreak::RewardFor(day), 0) << "day " << day;
            EXPECT_EQ(DailyStreak::RecordSolved(day).coins, 0) << "day " << day;
        }
        EXPECT_EQ(CurrencyController::GetBalance(), coins);
        // The next day pays as ever.
        EXPECT_EQ(DailyStreak::RecordSolved(22).coins, 15);
    }
}

// ---- the daily level in play ----

class DailyPlayTest : public ::testing::Test {
protected:
    void SetUp() override { SetToday(kDay); }

    void Spell(const std::string& word) { testsupport::SpellOnWheel(driver, word); }
    // Opens today's daily level from the home screen, through the fader.
    void OpenDaily() {
        driver.Boot(scenes::kHome);
        ASSERT_TRUE(driver.Click("DailyButton"));
        driver.Advance(1.5f);
        ASSERT_NE(MainController::instance, nullptr);
    }
    void SolveBoard() {
        for (const LineWord* line : std::vector<LineWord*>(WordRegion::instance->lines))
            if (!line->IsShown()) Spell(line->answer), driver.Advance(0.3f);
    }
    Dialog* Current() { return DialogController::instance ? DialogController::instance->current : nullptr; }

    TestDriver driver{scenes::RegisterAll};
};

TEST_F(DailyPlayTest, TheDailyPlaysOnItsOwnBoardAndTheNumberedLevelIsLeftAsItWas) {
    Prefs::SetCurrentLevel(6);
    Prefs::SetUnlockedLevel(6);
    driver.Boot(scenes::kHome);
    EXPECT_EQ(TextOf(driver, "DailyDate"), "Sunday, June 15");
    EXPECT_FALSE(Active(driver, "DailySolved"));

    // The numbered level first: one answer found, saved.
    driver.Boot(scenes::kGame);
    driver.Advance(0.5f);
    Spell(WordRegion::instance->lines[0]->answer);
    const std::string numbered = Preferences().GetString("level_progress");
    ASSERT_FALSE(numbered.empty());

    OpenDaily();
    const GameLevel record = *DailyLevel::ForDate(kDay);
    EXPECT_EQ(MainController::instance->daily, kDay);
    EXPECT_EQ(TextOf(driver, "LevelTitle"), "DAILY JUN 15");
    EXPECT_EQ(WordRegion::instance->gameLevel.answers, record.answers);
    EXPECT_FALSE(WordRegion::instance->lines[0]->IsShown());  // not the numbered level's progress
    Spell(WordRegion::instance->lines[0]->answer);
    EXPECT_EQ(Preferences().GetString("level_progress"), numbered);
    EXPECT_FALSE(Prefs::DailyProgress().empty());

    // The map clears the daily: the game scene plays level 7 again, as it was.
    driver.Boot(scenes::kMap);
    driver.Boot(scenes::kGame);
    driver.Advance(0.5f);
    EXPECT_FALSE(MainController::instance->daily);
    EXPECT_EQ(MainController::instance->level, 6);
    EXPECT_TRUE(WordRegion::instance->lines[0]->IsShown());
    EXPECT_FALSE(WordRegion::instance->lines[1]->IsShown());

    // And back to the daily: its own answer is still found.
    OpenDaily();
    EXPECT_TRUE(WordRegion::instance->lines[0]->IsShown());
    EXPECT_FALSE(WordRegion::instance->lines[1]->IsShown());
    EXPECT_EQ(Prefs::CurrentLevel(), 6);
}

// The program stood still (suspended, its page hidden) from noon to the next
// morning: the game's clock, which timers count, moved on by no more than a
// frame, yet the home entry and the calendar show the new day, not
// yesterday's SOLVED.
TEST_F(DailyPlayTest, TheHomeAndTheCalendarTurnToTheNewDayAfterTheProgramStoodStillPastMidnight) {
    DailyStreak::RecordSolved(kDay.DayNumber());
    driver.Boot(scenes::kHome);
    driver.Advance(1);
    EXPECT_TRUE(Active(driver, "DailySolved"));

    WallClock::SetOverride(kDay.Plus(1).DayNumber() * 86400.0 + 8 * 3600.0);
    driver.engine().SetApplicationPaused(true);
    driver.engine().SetApplicationPaused(false);  // back in front
    driver.Frame();
    EXPECT_EQ(TextOf(driver, "DailyDate"), "Monday, June 16");
    EXPECT_FALSE(Active(driver, "DailySolved"));

    // Without a return to the front (a machine woken from sleep), within seconds.
    DailyStreak::RecordSolved(kDay.Plus(2).DayNumber());
    WallClock::SetOverride(kDay.Plus(2).DayNumber() * 86400.0 + 8 * 3600.0);
    driver.Advance(static_cast<float>(DailyPlay::kDateCheckSeconds) + 0.5f);
    EXPECT_EQ(TextOf(driver, "DailyDate"), "Tuesday, June 17");
    EXPECT_TRUE(Active(driver, "DailySolved"));

    ASSERT_TRUE(driver.Click("CalendarButton"));
    driver.Advance(0.5f);
    EXPECT_TRUE(Active(driver, "SolvedToday"));
    WallClock::SetOverride(kDay.Plus(3).DayNumber() * 86400.0 + 8 * 3600.0);
    driver.Advance(static_cast<float>(DailyPlay::kDateCheckSeconds) + 0.5f);
    EXPECT_FALSE(Active(driver, "SolvedToday"));
    EXPECT_TRUE(Active(driver, "PlayDailyButton"));
    auto* calendar = dynamic_cast<CalendarDialog*>(Current());
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->days[static_cast<size_t>(18 + 5)].today->activeSelf());  // June 1 is a Sunday
    EXPECT_FALSE(calendar->days[static_cast<size_t>(17 + 5)].today->activeSelf());
}

// The statistics left open past midnight show the new day's streak: within
// seconds, and at once on coming back to the front.
TEST_F(DailyPlayTest, TheStatisticsLeftOpenPastMidnightShowTheNewDaysStreak) {
    DailyStreak::RecordSolved(kDay.DayNumber());
    driver.Boot(scenes::kHome);
    driver.Advance(0.5f);
    ASSERT_TRUE(driver.Click("StatsButton"));
    driver.Advance(0.5f);
    ASSERT_NE(dynamic_cast<StatisticsDialog*>(Current()), nullptr);
    EXPECT_EQ(TextOf(driver, "StatValue6"), "1 (best 1)");

    WallClock::SetOverride(kDay.Plus(2).DayNumber() * 86400.0 + 8 * 3600.0);  // a day missed
    driver.Advance(static_cast<float>(DailyPlay::kDateCheckSeconds) + 0.5f);
    EXPECT_EQ(TextOf(driver, "StatValue6"), "0 (best 1)");

    DailyStreak::RecordSolved(kDay.Plus(2).DayNumber());
    DailyStreak::RecordSolved(kDay.Plus(3).DayNumber());
    WallClock::SetOverride(kDay.Plus(4).DayNumber() * 86400.0 + 8 * 3600.0);
    driver.engine().SetApplicationPaused(true);
    driver.engine().SetApplicationPaused(false);
    driver.Frame();
    EXPECT_EQ(TextOf(driver, "StatValue6"), "2 (best 2)");
}

TEST_F(DailyPlayTest, SolvingRecordsTheDayAtOncePaysOnceAndLeadsToTheCalendar) {
    CurrencyController::SetBalance(10);
    OpenDaily();
    EXPECT_FALSE(Tutorail::OnTutorialLevel());  // whatever the numbered level in play
    SolveBoard();
    // In the frame of the last answer, before the card: the day and its coins.
    EXPECT_TRUE(DailyStreak::IsSolved(kDay.DayNumber()));
    EXPECT_EQ(CurrencyController::GetBalance(), 25);
    EXPECT_EQ(Prefs::UnlockedLevel(), 0);  // no numbered level unlocked
    driver.Advance(1.5f);
    ASSERT_TRUE(NewWinScreen::IsUp());
    EXPECT_EQ(TextOf(driver, "WinHeading"), NewWinScreen::kDailyHeading);
    EXPECT_EQ(TextOf(driver, "WinTitle"), "June 15");
    EXPECT_EQ(TextOf(driver, "WinMessage"), "Streak: 1 day  +15 coins");
    EXPECT_EQ(TextOf(driver, "NextLabel"), "DONE");
    EXPECT_EQ(Prefs::UnlockedLevel(), 0);

    ASSERT_TRUE(driver.Click("NextButton"));
    driver.Advance(1.5f);
    EXPECT_EQ(driver.engine().activeSceneIndex(), scenes::kHome);
    EXPECT_FALSE(GameState::Current().daily);
    auto* calendar = dynamic_cast<CalendarDialog*>(Current());
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(Active(driver, "DailySolved"));
    EXPECT_FALSE(Active(driver, "PlayDailyButton"));
    EXPECT_TRUE(Active(driver, "SolvedToday"));

    // Played again the same day: the solved board comes back, pays nothing.
    ASSERT_TRUE(driver.Click("CloseButton"));
    driver.Advance(0.5f);
    OpenDaily();
    driver.Advance(1.5f);
    ASSERT_TRUE(NewWinScreen::IsUp());
    EXPECT_EQ(TextOf(driver, "WinMessage"), "Streak: 1 day  (paid before)");
    EXPECT_EQ(CurrencyController::GetBalance(), 25);

    // The next day is a new level that pays again and makes a streak of 2.
    SetToday(kDay.Plus(1));
    OpenDaily();
    EXPECT_NE(WordRegion::instance->gameLevel.answers, DailyLevel::ForDate(kDay)->answers);
    EXPECT_FALSE(WordRegion::instance->lines[0]->IsShown());
    SolveBoard();
    EXPECT_EQ(CurrencyController::GetBalance(), 40);
    EXPECT_EQ(DailyStreak::Current(kDay.Plus(1).DayNumber()), 2);

    // The clock set back to a day never played: it pays nothing, and says
    // why, not that it was paid before.
    SetToday(kDay.Plus(-1));
    OpenDaily();
    SolveBoard();
    driver.Advance(1.5f);
    ASSERT_TRUE(NewWinScreen::IsUp());
    EXPECT_EQ(TextOf(driver, "WinMessage"), "Streak: 1 day  (past day: no coins)");
    EXPECT_EQ(CurrencyController::GetBalance(), 40);
}

TEST_F(DailyPlayTest, ACalendarMarksTheSolvedDaysAndStepsThroughItsMonths) {
    // Solved: May 30 and 31, June 14; today June 15 is not solved yet.
    for (const CalendarDate d : {CalendarDate{2025, 5, 30}, CalendarDate{2025, 5, 31}, CalendarDate{2025, 6, 14}})
        DailyStreak::RecordSolved(d.DayNumber());
    driver.Boot(scenes::kHome);
    ASSERT_TRUE(driver.Click("CalendarButton"));
    driver.Advance(0.5f);
    auto* calendar = dynamic_cast<CalendarDialog*>(Current());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->monthText->text, "June 2025");
    EXPECT_EQ(calendar->streakText->text, "Streak: 1 day   Best: 2");
    // June 1 2025 is a Sunday: the seventh place of the first week.
    auto place = [&](int day) -> const CalendarDialog::Day& { return calendar->days[static_cast<size_t>(day + 5)]; };
    EXPECT_FALSE(calendar->days[5].root->activeSelf());
    EXPECT_EQ(place(1).number->text, "1");
    EXPECT_TRUE(place(14).solved->activeSelf());
    EXPECT_FALSE(place(15).solved->activeSelf());
    EXPECT_TRUE(place(15).today->activeSelf());
    EXPECT_EQ(place(16).number->color, calendar->futureColor);
    EXPECT_TRUE(Active(driver, "PlayDailyButton"));
    EXPECT_FALSE(Active(driver, "NextMonth"));  // nothing after this month

    ASSERT_TRUE(driver.Click("PreviousMonth"));
    EXPECT_EQ(calendar->monthText->text, "May 2025");
    EXPECT_FALSE(Active(driver, "PreviousMonth"));  // nothing solved before May
    // May 1 2025 is a Thursday.
    EXPECT_TRUE(calendar->days[3 + 29].solved->activeSelf());
    EXPECT_TRUE(calendar->days[3 + 30].solved->activeSelf());
    ASSERT_TRUE(driver.Click("NextMonth"));
    EXPECT_EQ(calendar->monthText->text, "June 2025");

    // Its play button opens today's daily level.
    ASSERT_TRUE(driver.Click("PlayDailyButton"));
    driver.Advance(1.5f);
    ASSERT_NE(MainController::instance, nullptr);
    EXPECT_EQ(MainController::instance->daily, kDay);
}

TEST_F(DailyPlayTest, ADailyThatCannotBeMadeSaysSoOnScreen) {
    // A data folder with the settings but no word table.
    const auto data = driver.dataDir() / "no-words";
    std::filesystem::create_directories(data);
    std::filesystem::copy(driver.engine().resources().root() / "config.json", data / "config.json");
    driver.engine().resources().SetRoot(data);
    LogCapture capture;
    DailyPlay::Choose();
    driver.Boot(scenes::kGame);
    driver.Advance(0.5f);
    EXPECT_TRUE(Active(driver, "ErrorText"));
    const std::string said = OneLine(TextOf(driver, "ErrorText"));
    EXPECT_NE(said.find("daily level of 2025-06-15 cannot be made"), std::string::npos);
    EXPECT_TRUE(WordRegion::instance->lines.empty());
    EXPECT_FALSE(capture.Errors().empty());
    // In lines that fit the board (one line ran off the screen), and said
    // to a screen reader too.
    const Text& error = *driver.Find("ErrorText")->GetComponent<Text>();
    EXPECT_FLOAT_EQ(scenes::FittingSize(error, error.fontSize), error.fontSize) << error.text;
    const auto& announced = driver.app().announcements;
    EXPECT_NE(std::find(announced.begin(), announced.end(), said), announced.end()) << said;
}

// The page downloads the word and meaning tables after its first frame: a
// daily level and a meaning asked for before they come say so, ask for them
// at every read, and fill in when they come; nothing is logged as missing.
TEST_F(DailyPlayTest, TheWordAndMeaningTablesMayComeAfterTheStart) {
    ResourceStore& store = driver.engine().resources();
    const std::filesystem::path shipped = store.root();
    const auto data = driver.dataDir() / "tables-later";
    std::filesystem::create_directories(data);
    std::filesystem::copy(shipped / "config.json", data / "config.json");
    store.SetRoot(data);
    for (const std::string_view name : {words::kWordTableName, words::kMeaningTableName})
        store.ExpectLater(std::string(name));
    std::vector<std::string> wanted;
    store.SetWanted([&](std::string_view name) { wanted.emplace_back(name); });
    auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    auto asked = [&](std::string_view name) { return std::count(wanted.begin(), wanted.end(), name); };
    LogCapture capture;

    DailyPlay::Choose();
    driver.Boot(scenes::kGame);
    driver.Advance(0.5f);
    EXPECT_TRUE(Active(driver, "ErrorText"));
    EXPECT_EQ(OneLine(TextOf(driver, "ErrorText")), "The daily level is loading\u2026");
    EXPECT_TRUE(WordRegion::instance->lines.empty());
    EXPECT_GE(asked(words::kWordTableName), 1);
    EXPECT_EQ(MeaningDialog::MeaningOf("tide"), MeaningDialog::kStillLoading);
    EXPECT_EQ(MeaningDialog::MeaningOf("tide"), MeaningDialog::kStillLoading);
    EXPECT_EQ(asked(words::kMeaningTableName), 2);

    store.AddLaterText(words::kWordTableName, read(shipped / "words.txt"));
    driver.Advance(0.5f);
    EXPECT_FALSE(Active(driver, "ErrorText"));
    ASSERT_FALSE(WordRegion::instance->lines.empty());
    EXPECT_EQ(MainController::instance->gameLevel.word, DailyLevel::ForDate(kDay)->word);

    LineWord* line = WordRegion::instance->lines[0];
    Spell(line->answer), driver.Advance(0.5f);
    line->cells[0]->OnCellClick();
    driver.Advance(0.5f);
    ASSERT_NE(dynamic_cast<MeaningDialog*>(Current()), nullptr);
    auto shown = [&] {  // as one line (the card wraps it)
        std::string t = TextOf(driver, "Definition0");
        std::replace(t.begin(), t.end(), '\n', ' ');
        return t;
    };
    EXPECT_EQ(shown(), MeaningDialog::kStillLoading);
    store.AddLaterText(words::kMeaningTableName, read(shipped / "meanings.txt"));
    driver.Advance(0.1f);
    EXPECT_EQ(shown(), *Meanings::Lookup(line->answer));
    EXPECT_TRUE(capture.Errors().empty());
}

TEST_F(DailyPlayTest, TheCardItsWordsAndTheCalendarByTheKeyboard) {
    OpenDaily();
    SolveBoard();
    driver.Advance(1.5f);
    ASSERT_TRUE(NewWinScreen::IsUp());
    auto focused = [] {
        const Button* b = KeyboardFocus::instance ? KeyboardFocus::instance->focused() : nullptr;
        return b ? b->gameObject().name() : "";
    };
    // The focus starts on DONE, as it did on NEXT before the words were listed.
    driver.PressKey(Key::Tab);
    EXPECT_EQ(focused(), "NextButton");
    // The words are one stop before it; Enter shows the focused word's meaning.
    Input::QueueKeyDown(Key::Shift);
    driver.PressKey(Key::Tab);
    Input::QueueKeyUp(Key::Shift);
    const std::string word = focused();
    ASSERT_EQ(word.rfind("Word_", 0), 0u) << word;
    driver.PressKey(Key::Return);
    driver.Advance(0.5f);
    auto* meaning = dynamic_cast<MeaningDialog*>(Current());
    ASSERT_NE(meaning, nullptr);
    EXPECT_EQ("Word_" + meaning->words().at(0), word);
    driver.PressKey(Key::Escape);
    driver.Advance(0.5f);
    EXPECT_EQ(Current(), nullptr);
    // DONE by the keys: home, and the calendar open.
    driver.PressKey(Key::Tab);
    while (focused() != "NextButton" && !focused().empty()) driver.PressKey(Key::Tab);
    driver.PressKey(Key::Return);
    driver.Advance(1.5f);
    EXPECT_NE(dynamic_cast<CalendarDialog*>(Current()), nullptr);
}

// A focused button that goes under the keys hands the focus on: the month
// and page buttons to the other of their pair at the first or last month
// or page, a claim made to the nearest button left.
TEST_F(DailyPlayTest, AFocusedButtonThatGoesHandsTheFocusOn) {
    auto focused = [] {
        const Button* b = KeyboardFocus::instance ? KeyboardFocus::instance->focused() : nullptr;
        return b ? b->gameObject().name() : "";
    };
    auto ringShown = [] { return KeyboardFocus::instance->ring() && KeyboardFocus::instance->ring()->activeSelf(); };
    auto tabTo = [&](const std::string& name) {
        for (int i = 0; i < 20 && focused() != name; ++i) driver.PressKey(Key::Tab);
        ASSERT_EQ(focused(), name);
    };
    // Enter on the focused button; the one focused afterwards.
    auto press = [&] {
        driver.PressKey(Key::Return);
        driver.Frame();
        EXPECT_TRUE(ringShown());
        return focused();
    };

    DailyStreak::RecordSolved(CalendarDate{2025, 5, 30}.DayNumber());  // May and June
    driver.Boot(scenes::kHome);
    ASSERT_TRUE(driver.Click("CalendarButton"));
    driver.Advance(0.5f);
    tabTo("PreviousMonth");
    EXPECT_EQ(press(), "NextMonth");  // May, the first month
    EXPECT_EQ(press(), "PreviousMonth");  // June, the last
    driver.PressKey(Key::Escape);
    driver.Advance(0.5f);

    OpenDaily();
    Prefs::SetExtraProgress(ConfigController::Config().extraWordTarget);
    DialogController::instance->ShowDialog(DialogType::ExtraWord, DialogShow::REPLACE_CURRENT);
    driver.Advance(0.5f);
    auto* dialog = dynamic_cast<ExtraWordDialog*>(Current());
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> words;
    for (char c = 'A'; c <= 'L'; ++c) words.push_back(std::string("WORD") + c);
    dialog->foundWords->Show(words);
    driver.Frame();
    tabTo("FoundWordsNext");
    std::string after;
    for (int i = 0; i < 12 && (after = press()) == "FoundWordsNext";) ++i;
    EXPECT_EQ(after, "FoundWordsPrevious");
    EXPECT_GT(dialog->foundWords->page(), 0u);
    for (int i = 0; i < 12 && (after = press()) == "FoundWordsPrevious";) ++i;
    EXPECT_EQ(after, "FoundWordsNext");
    EXPECT_EQ(dialog->foundWords->page(), 0u);

    tabTo("ClaimButton");
    after = press();
    EXPECT_FALSE(Active(driver, "ClaimButton"));
    EXPECT_FALSE(after.empty());
}

// ---- the statistics ----

TEST_F(DailyPlayTest, StatisticsCountWhatThePlayerDidAndDeriveTheRest) {
    // Kept before they were counted: levels, extra words, hints.
    Prefs::SetCurrentLevel(3);
    Prefs::SetUnlockedLevel(3);
    Prefs::SetTotalExtraAdded(7);
    Preferences().SetInt("numhint_used_1", 2);
    Preferences().SetInt("numhint_used_2", 1);
    int32_t words = 0;
    for (int level = 0; level < 3; ++level)
        words += static_cast<int32_t>(
            CUtils::BuildListFromString<std::string>(Tallowin::Utils::Load(level)->answers, '|').size());
    PlayerStats::Summary s = PlayerStats::Read(kDay.DayNumber());
    EXPECT_EQ(s.levelsSolved, 3);
    EXPECT_EQ(s.wordsFound, words);
    EXPECT_EQ(s.extraWordsFound, 7);
    EXPECT_EQ(s.hintsUsed, 3);
    EXPECT_EQ(s.pickBoxesUsed, 0);
    EXPECT_EQ(s.daysPlayed, 0);

    // Days played: once a day, none for a clock set back.
    for (const int64_t day : {kDay.DayNumber(), kDay.DayNumber(), kDay.DayNumber() - 3, kDay.DayNumber() + 1})
        PlayerStats::CountDayPlayed(day);
    EXPECT_EQ(PlayerStats::Read(kDay.DayNumber()).daysPlayed, 2);

    // Played: a hint and the pick box on level 4, which is then solved.
    Preferences().SetInt("localBulbs", 1);
    Preferences().SetInt("localHands", 1);
    driver.Boot(scenes::kGame);
    driver.Advance(0.5f);
    ASSERT_TRUE(driver.Click("HintButton"));
    ASSERT_TRUE(driver.Click("PickBoxButton"));
    Cell* hidden = nullptr;
    for (LineWord* line : WordRegion::instance->lines)
        for (Cell* cell : line->cells)
            if (!hidden && !cell->IsShown()) hidden = cell;
    ASSERT_NE(hidden, nullptr);
    hidden->OnCellClick();
    const int32_t level4 = static_cast<int32_t>(WordRegion::instance->lines.size());
    SolveBoard();
    driver.Advance(1.5f);
    ASSERT_TRUE(NewWinScreen::IsUp());
    s = PlayerStats::Read(kDay.DayNumber());
    EXPECT_EQ(s.levelsSolved, 4);
    EXPECT_EQ(s.wordsFound, words + level4);
    EXPECT_EQ(s.hintsUsed, 4);
    EXPECT_EQ(s.pickBoxesUsed, 1);
    EXPECT_EQ(s.daysPlayed, 2);  // June 15 is not after June 16, the last day counted

    // A hint on the daily level counts with the rest, not on level 4.
    OpenDaily();
    ASSERT_TRUE(driver.Click("HintButton"));
    EXPECT_EQ(Prefs::GetNumHint(3), 1);
    SolveBoard();
    s = PlayerStats::Read(kDay.DayNumber());
    EXPECT_EQ(s.hintsUsed, 5);
    EXPECT_EQ(s.dailySolved, 1);
    EXPECT_EQ(s.streak, 1);
    EXPECT_EQ(s.wordsFound, words + level4 + static_cast<int32_t>(WordRegion::instance->lines.size()));

    // The screen shows them, from the home screen and from the settings.
    driver.Boot(scenes::kHome);
    ASSERT_TRUE(driver.Click("StatsButton"));
    driver.Advance(0.5f);
    ASSERT_NE(dynamic_cast<StatisticsDialog*>(Current()), nullptr);
    const auto rows = StatisticsDialog::Rows(PlayerStats::Read(kDay.DayNumber()));
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(TextOf(driver, ("StatValue" + std::to_string(i)).c_str()), rows[i].second) << rows[i].first;
    EXPECT_EQ(TextOf(driver, "StatValue6"), "1 (best 1)");
    ASSERT_TRUE(driver.Click("CloseButton"));
    driver.Advance(0.5f);
    ASSERT_TRUE(driver.Click("SettingsButton"));
    driver.Advance(0.5f);
    ASSERT_TRUE(driver.Click("StatisticsButton"));
    driver.Advance(0.5f);
    ASSERT_NE(dynamic_cast<StatisticsDialog*>(Current()), nullptr);
    ASSERT_TRUE(driver.Click("CloseButton"));
    driver.Advance(0.5f);
    EXPECT_EQ(Current()->dialogType, DialogType::Settings);  // the settings come back
}

// ---- the extra words found, and meanings ----

TEST_F(DailyPlayTest, TheExtraWordsDialogListsTheLevelsWordsAPageAtATime) {
    Prefs::SetCurrentLevel(10);
    Prefs::SetUnlockedLevel(10);
    Prefs::SetTotalExtraAdded(40);  // found on other levels
    driver.Boot(scenes::kGame);
    driver.Advance(0.5f);
    DialogController::instance->ShowDialog(DialogType::ExtraWord, DialogShow::REPLACE_CURRENT);
    driver.Advance(0.5f);
    EXPECT_TRUE(Active(driver, "FoundWordsEmpty"));
    EXPECT_EQ(TextOf(driver, "TotalFound"), "40 extra words found in all");
    ASSERT_TRUE(driver.Click("CloseButton"));
    driver.Advance(0.5f);

    Spell("POT"), driver.Advance(1);
    Spell("TOPS"), driver.Advance(1);
    DialogController::instance->ShowDialog(DialogType::ExtraWord, DialogShow::REPLACE_CURRENT);
    driver.Advance(0.5f);
    auto* dialog = dynamic_cast<ExtraWordDialog*>(Current());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->foundWords->words(), (std::vector<std::string>{"POT", "TOPS"}));
    EXPECT_TRUE(Active(driver, "Word_POT"));
    EXPECT_TRUE(Active(driver, "Word_TOPS"));
    EXPECT_FALSE(Active(driver, "FoundWordsEmpty"));
    EXPECT_FALSE(Active(driver, "FoundWordsNext"));
    EXPECT_EQ(TextOf(driver, "TotalFound"), "42 extra words found in all");

    // More words than the list holds: pages, every word on one of them.
    std::vector<std::string> many;
    for (int i = 0; i < 30; ++i) many.push_back(std::string("WORD") + static_cast<char>('A' + i % 26) + std::to_string(i));
    dialog->foundWords->Show(many);
    std::vector<std::string> seen;
    for (int page = 0; page < 30; ++page) {
        driver.Frame();
        for (const std::string& w : many)
            if (Active(driver, "Word_" + w)) seen.push_back(w);
        if (!Active(driver, "FoundWordsNext")) break;
        ASSERT_TRUE(driver.Click("FoundWordsNext"));
    }
    EXPECT_EQ(seen, many);
    const size_t last = dialog->foundWords->page();
    ASSERT_GT(last, 0u);
    ASSERT_TRUE(driver.Click("FoundWordsPrevious"));
    EXPECT_EQ(dialog->foundWords->page(), last - 1);
}

// Only the latest day's extra words are kept: a clock set back to an earlier
// day meets the words it let go as new, yet they fill the bar (and count)
// no second time, and the later day's are kept as they were.
TEST_F(DailyPlayTest, AClockSetBackFillsTheBarWithNoExtraWordOfTheDailyAgain) {
    const auto extraOf = [](const CalendarDate& day) {
        std::string word = CUtils::BuildListFromString<std::string>(DailyLevel::ForDate(day)->validWords, '|').at(0);
        std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::toupper(c); });
        return word;
    };
    const std::string first = extraOf(kDay), next = extraOf(kDay.Plus(1));
    const auto findOn = [&](const CalendarDate& day, const std::string& word) {
        SetToday(day);
        OpenDaily();
        Spell(word), driver.Advance(2);
    };
    findOn(kDay, first);
    findOn(kDay.Plus(1), next);
    ASSERT_EQ(Prefs::ExtraProgress(), 2);
    findOn(kDay, first);
    EXPECT_EQ(Prefs::ExtraProgress(), 2);
    EXPECT_EQ(Prefs::TotalExtraAdded(), 2);
    findOn(kDay.Plus(1), next);  // still found
    EXPECT_EQ(Prefs::GetDailyExtraWords(kDay.Plus(1).DayNumber()), std::vector<std::string>{next});
    EXPECT_EQ(Prefs::ExtraProgress(), 2);
}

TEST_F(DailyPlayTest, AFoundWordShowsItsMeaningFromTheBoardTheExtraWordsAndTheCard) {
    Prefs::SetCurrentLevel(10);
    Prefs::SetUnlockedLevel(10);
    driver.Boot(scenes::kGame);
    driver.Advance(0.5f);
    auto meaning = [&]() { return dynamic_cast<MeaningDialog*>(Current()); };
    // The definition as one line (the card wraps it).
    auto shownText = [&]() {
        std::string t = TextOf(driver, "Definition0");
        for (char& c : t) c = c == '\n' ? ' ' : c;
        return t;
    };

    // The board: a tap on a letter of a found word; a hidden cell does nothing.
    LineWord* line = WordRegion::instance->lines[0];
    auto tap = [&](const Cell* cell) { driver.Tap(driver.ToScreen(cell->gameObject().transform.position())); };
    tap(line->cells[0]);
    EXPECT_EQ(Current(), nullptr);
    Spell(line->answer), driver.Advance(0.5f);
    tap(line->cells[1]);
    ASSERT_NE(meaning(), nullptr);
    EXPECT_EQ(meaning()->words(), std::vector<std::string>{line->answer});
    driver.Advance(0.5f);
    EXPECT_EQ(TextOf(driver, "Word0"), line->answer);
    EXPECT_EQ(shownText(), *Meanings::Lookup(line->answer));
    ASSERT_TRUE(driver.Click("CloseButton"));
    driver.Advance(0.5f);

    // The extra-words list: the meaning opens over it and gives it back.
    Spell("POT"), driver.Advance(1);
    DialogController::instance->ShowDialog(DialogType::ExtraWord, DialogShow::REPLACE_CURRENT);
    driver.Advance(0.5f);
    ASSERT_TRUE(driver.Click("Word_POT"));
    driver.Advance(0.5f);
    ASSERT_NE(meaning(), nullptr);
    EXPECT_EQ(meaning()->words(), std::vector<std::string>{"POT"});
    ASSERT_TRUE(driver.Click("CloseButton"));
    driver.Advance(0.5f);
    EXPECT_NE(dynamic_cast<ExtraWordDialog*>(Current()), nullptr);
    ASSERT_TRUE(driver.Click("CloseButton"));
    driver.Advance(0.5f);

    // The level-complete card lists the level's words.
    SolveBoard();
    driver.Advance(1.5f);
    ASSERT_TRUE(NewWinScreen::IsUp());
    for (const LineWord* l : WordRegion::instance->lines) EXPECT_TRUE(Active(driver, "Word_" + l->answer)) << l->answer;
    ASSERT_TRUE(driver.Click("Word_" + WordRegion::instance->lines.back()->answer));
    driver.Advance(0.5f);
    ASSERT_NE(meaning(), nullptr);
    EXPECT_EQ(meaning()->words(), std::vector<std::string>{WordRegion::instance->lines.back()->answer});

    // A word the table does not hold says so plainly.
    EXPECT_EQ(MeaningDialog::MeaningOf("QXZV"), MeaningDialog::kNoMeaning);
    meaning()->SetWords({"QXZV"});
    EXPECT_EQ(shownText(), MeaningDialog::kNoMeaning);
}

}  // namespace
