// The daily level and what it is made from: calendar dates, the shipped word
// table, and the level planned for a date (the same on every machine, a new
// wheel each day, answers by the shipped levels' rules).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/Engine.h"
#include "engine/WallClock.h"
#include "game/flow/CUtils.h"
#include "game/flow/DailyLevel.h"
#include "game/flow/LevelLoader.h"
#include "game/words/CalendarDate.h"
#include "game/words/LevelPlanner.h"
#include "game/words/WordTable.h"
#include "TestSupport.h"

namespace {

using words::CalendarDate;

using testsupport::kSourceDir;

// Reads in binary so that line ends arrive unchanged, because callers compare the text byte for
// byte. A file that cannot be opened gives an empty string, which callers have to check for
// themselves.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The table is parsed on the first call and shared by the tests after it. If parsing fails, the
// test that called first reports the error and every caller gets an empty dictionary.
const words::Dictionary& ShippedDictionary() {
    static const words::Dictionary dict = [] {
        std::string error;
        auto read = words::ReadWordTable(ReadFile(kSourceDir / "data" / "words.txt"), error);
        EXPECT_TRUE(read) << error;
        return read ? std::move(*read) : words::Dictionary{};
    }();
    return dict;
}

// One word per line; empty lines and lines that start with '#' are left out.
std::set<std::string> WordList(const std::string& name) {
    std::set<std::string> out;
    std::ifstream in(kSourceDir / "tools" / "levelgen" / name);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') out.insert(line);
    }
    return out;
}

TEST(CalendarDate, ParsesOnlyRealDaysAndCountsDaysAcrossEras) {
    struct Case {
        const char* text;
        bool valid;
    };
    // The leap-year cases cover both century rules: 1900 is divisible by 100 and has no February
    // 29, while 2000 is divisible by 400 and has one. "+025-01-01" has the right length, so it is
    // refused only if the sign itself is rejected. Year 0 is refused and year 1 is the first
    // accepted.
    for (const Case& c : {Case{"2024-02-29", true}, {"2023-02-29", false}, {"1900-02-29", false},
                          {"2000-02-29", true}, {"2025-12-31", true}, {"2025-13-01", false}, {"2025-04-31", false},
                          {"0000-01-01", false}, {"0001-01-01", true}, {"2025-1-01", false}, {"2025-01-1", false},
                          {"2025/01/01", false}, {"2025-01-01 ", false}, {"+025-01-01", false}, {"", false}}) {
        const auto date = CalendarDate::Parse(c.text);
        EXPECT_EQ(date.has_value(), c.valid) << c.text;
        if (date) {
            EXPECT_EQ(date->ToString(), c.text);
        }
    }
    EXPECT_EQ(CalendarDate::Parse("1970-01-01")->DayNumber(), 0);
    EXPECT_EQ(CalendarDate::Parse("1969-12-31")->DayNumber(), -1);
    // Thirty years of 365 days and 7 leap days make 10957 for 2000-01-01; January's 31 and
    // February's 29 days bring it to 11017.
    EXPECT_EQ(CalendarDate::Parse("2000-03-01")->DayNumber(), 11017);
    EXPECT_EQ(CalendarDate::Parse("0001-01-01")->DayNumber(), -719162);
    EXPECT_EQ(CalendarDate::Parse("2025-01-01")->Weekday(), 2);  // a Wednesday
    // Weekdays run from 0 for Monday to 6 for Sunday. This date is day -3, so the weekday must
    // also come out right for negative day numbers.
    EXPECT_EQ(CalendarDate::Parse("1969-12-29")->Weekday(), 0);  // a Monday
    // Every day of four centuries goes to its number and back, one apart.
    const int64_t from = CalendarDate::Parse("1900-01-01")->DayNumber();
    // The Gregorian calendar repeats after 146097 days, which is 400 years of 365 days plus 97
    // leap days. The loop therefore meets every kind of year, from 1900-01-01 to 2299-12-31.
    for (int64_t n = from; n < from + 146097; ++n) {
        const CalendarDate d = CalendarDate::FromDayNumber(n);
        ASSERT_EQ(d.DayNumber(), n) << d.ToString();
        ASSERT_EQ(CalendarDate::Parse(d.ToString()), d);
        ASSERT_LT(d, d.Plus(1));
    }
}

TEST(WordTable, ShippedTableReadsBackToTheSameTextAndBadTablesAreRefused) {
    const std::string text = ReadFile(kSourceDir / "data" / "words.txt");
    const words::Dictionary& dict = ShippedDictionary();
    // Stops here if the shared dictionary came back empty, before the comparison below prints the
    // whole table as a difference.
    ASSERT_GT(dict.Words().size(), 20000u);
    // Writing must undo reading exactly, so the shipped file has to keep the very form the writer
    // gives it, down to order and line ends.
    EXPECT_EQ(words::WriteWordTable(dict), text);

    struct Case {
        const char* text;
        const char* error;
    };
    // A row with a null error must be accepted; the others must fail with a message containing the
    // given text. The digit before a word says how many letters it shares with the word before:
    // "4cat" fails because the first word has none before it, and a bare "3" after "cat" spells
    // "cat" again, which breaks the strict order.
    for (const Case& c : {Case{"", "empty"},
                          {"#wordgame-words 2\n0cat\n", "not a word table"},
                          {"#wordgame-words 1\n0cat\n", nullptr},
                          {"#wordgame-words 1\n0cat", "no line end"},
                          {"#wordgame-words 1\n4cat\n", "shares more letters"},
                          {"#wordgame-words 1\n0cat\n0bat\n", "out of order"},
                          {"#wordgame-words 1\n0cat\n3\n", "out of order"},
                          {"#wordgame-words 1\n0ca\n", "not three to seven letters"},
                          {"#wordgame-words 1\n0Cat\n", "not three to seven letters"},
                          {"#wordgame-words 1\n0cat 12\n", "unknown field"},
                          {"#wordgame-words 1\n0cat 0:10\n", "not COUNT:SIZE"},
                          {"#wordgame-words 1\n0cat 12:x\n", "not COUNT:SIZE"},
                          {"#wordgame-words 1\n0cat q\n", "unknown field"},
                          {"#wordgame-words 1\ncat\n", "no shared-letter count"}}) {
        std::string error;
        const auto read = words::ReadWordTable(c.text, error);
        if (!c.error) {
            EXPECT_TRUE(read) << c.text << ": " << error;
        } else {
            EXPECT_FALSE(read) << c.text;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
        }
    }
}

TEST(DailyLevel, AFewDatesGiveTheirStoredRecords) {
    // One planner serves all the dates, and the records are compared as text. A change to the
    // planning, the seed, the word table or the JSON layout shows up here as a mismatch with the
    // stored files.
    const words::LevelPlanner planner(ShippedDictionary(), words::kLevelSeed);
    for (const char* date : {"2025-01-01", "2025-06-15", "2026-12-31", "2031-02-28"}) {
        const auto stored = ReadFile(kSourceDir / "tests" / "data" / "daily" / (std::string(date) + ".json"));
        ASSERT_FALSE(stored.empty()) << date;
        EXPECT_EQ(words::LevelRecordJson(planner.PlanDaily(*CalendarDate::Parse(date))), stored) << date;
    }
}

// Four weeks from a Thursday, so three week edges fall inside.
TEST(DailyLevel, FourWeeksGiveNewWheelsOfEverydayAnswersThatAllLandOnTheBoard) {
    const words::Dictionary& dict = ShippedDictionary();
    const words::LevelPlanner planner(dict, words::kLevelSeed);
    const words::Vocabulary vocab = words::DailyVocabulary();
    const std::set<std::string> blocked = WordList("blocklist.txt"), sensitive = WordList("sensitive.txt");
    // Wheels are compared by their letter counts rather than their spelling, so the same letters
    // in another order count as a repeat.
    std::set<words::LetterCounts> wheels;
    std::set<std::string> weekAnswers;
    int repeatsInWeek = 0, answers = 0;
    const CalendarDate first = *CalendarDate::Parse("2026-03-05");
    for (int day = 0; day < 28; ++day) {
        const CalendarDate date = first.Plus(day);
        const words::PlannedLevel level = planner.PlanDaily(date);
        SCOPED_TRACE(date.ToString() + " " + level.wheel);
        const std::string wheel = words::Lower(level.wheel);
        EXPECT_TRUE(wheel.size() == 6 || wheel.size() == 7);
        EXPECT_TRUE(wheels.insert(words::LetterCounts::Of(wheel)).second) << "a wheel of the days before";
        // The table holds lower-case words, so the level's words go through Lower before each
        // lookup.
        const words::DictWord* base = dict.Find(words::Lower(level.baseWord));
        ASSERT_NE(base, nullptr);
        EXPECT_FALSE(base->levelBase) << "the letters of a shipped level";
        EXPECT_FALSE(dict.Find(wheel)) << "the wheel spells a word";
        EXPECT_FALSE(blocked.count(wheel) || sensitive.count(wheel));

        ASSERT_GE(level.answers.size(), static_cast<std::size_t>(words::kDailyMinAnswers));
        // The layout is computed afresh from the answers, and an answer that finds no place is
        // absent from it. Equal sizes therefore mean that every answer is on the board.
        EXPECT_EQ(words::LayoutOf(level.answers).size(), level.answers.size()) << "an answer off the board";
        const words::BoardSize box = words::BoundingBox(level.layout);
        EXPECT_LE(box.width, words::kMaxBoardWidth);
        EXPECT_LE(box.height, words::kMaxBoardHeight);
        // The set starts again on Mondays, here March 9, 16, 23 and 30, so a word used on a Sunday
        // and the next day is no repeat.
        if (date.Weekday() == 0) weekAnswers.clear();
        for (const std::string& a : level.answers) {
            const std::string lower = words::Lower(a);
            EXPECT_TRUE(testsupport::PlacesSpelling(level.wheel, a)) << a << " is not on the wheel";
            const words::DictWord* w = dict.Find(lower);
            ASSERT_NE(w, nullptr) << a;
            EXPECT_GE(w->count, vocab.minCount) << a << " is not an everyday word";
            EXPECT_LE(w->size, vocab.maxSize) << a;
            EXPECT_FALSE(sensitive.count(lower) || blocked.count(lower)) << a;
            // insert reports false in second when the word is already in this week's set, and that
            // adds one repeat. The limit after the loop is 5 percent, written without division:
            // 200 answers allow at most 10 repeats.
            repeatsInWeek += weekAnswers.insert(lower).second ? 0 : 1;
            ++answers;
        }
        // The record the game plays: the loader takes it as it takes a shipped one.
        std::string error;
        EXPECT_TRUE(Tallowin::Utils::Parse(words::LevelRecordJson(level), error)) << error;
    }
    // Within a week an answer comes back only when a day's letters leave no other way.
    EXPECT_LE(repeatsInWeek * 100, answers * 5) << repeatsInWeek << " of " << answers;
}

TEST(DailyLevel, TheGameMakesTodaysFromTheLocalDateAndTheProgramPrintsIt) {
    engine::Engine engine;
    // The root has to be set before ForDate is called, since the daily level is made from the word
    // table found there.
    engine.resources().SetRoot(engine::ResourceStore::FindDataRoot("WORDGAME_RESOURCE_DIR"));
    // 2025-06-15 23:59:59 local time, then one second later.
    engine::WallClock::SetOverride(20254.0 * 86400 + 86399);
    EXPECT_EQ(DailyLevel::Today().ToString(), "2025-06-15");
    const auto record = DailyLevel::ForDate(DailyLevel::Today());
    ASSERT_TRUE(record);
    // The game's record is compared field by field with the parsed file, while the printed text
    // further down must match the same file exactly.
    const std::string stored = ReadFile(kSourceDir / "tests" / "data" / "daily" / "2025-06-15.json");
    std::string error;
    const auto expected = Tallowin::Utils::Parse(stored, error);
    ASSERT_TRUE(expected) << error;
    EXPECT_EQ(record->word, expected->word);
    EXPECT_EQ(record->answers, expected->answers);
    EXPECT_EQ(record->validWords, expected->validWords);
    // 20254 * 86400 + 86399 plus one second is 20255 * 86400, the first second of the next day.
    engine::WallClock::Advance(1);
    EXPECT_EQ(DailyLevel::Today().ToString(), "2025-06-16");

#ifndef __EMSCRIPTEN__  // the browser build has no processes to run the program in
    const auto printed = testsupport::RunProgram("daily 2025-06-15");
    EXPECT_EQ(printed.status, 0) << printed.out;
    EXPECT_EQ(printed.out, stored);
    // A day that does not exist, a word and a month without its leading zero: each must end with
    // status 64 and the message about the format.
    for (const char* bad : {"2025-02-29", "tomorrow", "2025-6-15"}) {
        const auto refused = testsupport::RunProgram(std::string("daily ") + bad);
        EXPECT_EQ(refused.status, 64) << bad;
        EXPECT_NE(refused.out.find("daily needs a date as YYYY-MM-DD"), std::string::npos) << refused.out;
    }
    // No date or clock is given on this command line, so the level depends on the day of the run
    // and only the presence of a field is checked.
    const auto today = testsupport::RunProgram("daily");
    EXPECT_EQ(today.status, 0) << today.out;
    EXPECT_NE(today.out.find("\"validWords\""), std::string::npos) << today.out;
    // Today is the held clock's day, as in the game.
    EXPECT_EQ(testsupport::RunProgram("daily --wall-clock " + std::to_string(20254 * 86400 + 43200)).out, stored);
#endif
}

}  // namespace
