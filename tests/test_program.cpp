// The built program end to end: its maintenance commands, a headless run, a
// scripted play-through of a level and, with the offscreen video driver, a
// windowed play-through with screenshots.
#include <gtest/gtest.h>

#include "TestSupport.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sqlite3.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/PreferenceStore.h"
#include "game/flow/Const.h"
#include "game/words/CalendarDate.h"
#include "game/flow/Prefs.h"
#include "game/rewards/CurrencyController.h"
#include "game/rewards/DailyStreak.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Result;
using testsupport::RunProgram;

// Gives each test a folder of its own for data, scripts and screenshots. The program runs as a
// separate process, so what a test learns comes from its exit status, its output and the files it
// leaves there.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel test runs apart and the test name keeps the tests of one
        // process apart. The name becomes part of every path, which matters where a test searches
        // a command line for a word.
        dir = fs::temp_directory_path() /
              ("wordgame-e2e-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left a folder of the same name, and its old store would
        // change the results. Removing a folder that does not exist is not an error.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // GoogleTest calls this after a failed ASSERT as well, so the folder goes away whatever the
    // outcome.
    void TearDown() override { fs::remove_all(dir); }
    // Builds the option text and creates nothing. The data folder is left for the program to make,
    // which lets tests check that a refused command did not make it.
    std::string DataDir() const { return "--data-dir " + (dir / "data").string(); }
    // Each call overwrites the same file, so a script must have been run before the next one is
    // written.
    std::string WriteScript(const std::string& text) const {
        const auto path = dir / "script.txt";
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the program is given its path.
        std::ofstream(path) << text;
        return path.string();
    }
    fs::path dir;
};

// Every file of a folder with its contents.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        files[entry.path().filename().string()] = text.str();
    }
    return files;
}

// Creates the database if it is not there yet. The ASSERT macros need a function that returns
// void, and a failure leaves this helper alone: the calling test goes on with the failure
// recorded.
void Sql(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}


}  // namespace

TEST_F(ProgramTest, PrefsWithoutAStoreSaysWhy) {
    std::ofstream(dir / "a-file") << "not a folder";
    const std::string data = (dir / "data").string(), file = (dir / "a-file").string();
    // Status 1 means there is no store to show, 64 a command line that cannot be used. Resetting
    // where nothing is stored counts as success, since the wanted state is already there.
    const struct {
        std::string args;
        int status;
        std::string output;
    } cases[] = {
        {"prefs --data-dir " + data, 1, "no progress is stored in " + data + " (the folder does not exist)"},
        {"prefs --data-dir /proc", 1, "no progress is stored in /proc (it holds no prefs.sqlite)"},
        {"prefs --data-dir " + file, 1, file + " is not a folder"},
        {"prefs --reset --data-dir " + file, 1, file + " is not a folder"},
        {"prefs --data-dir ''", 64, "--data-dir needs a folder, not an empty name"},
        {"--headless --frames 1 --data-dir ''", 64, "--data-dir needs a folder, not an empty name"},
        {"prefs --reset --data-dir " + data, 0, "Nothing stored in " + data},
    };
    for (const auto& c : cases) {
        const Result r = RunProgram(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << ": " << r.out;
        EXPECT_NE(r.out.find(c.output), std::string::npos) << c.args << ": " << r.out;
    }
    // None of the commands, the reset included, may create the folder they were pointed at.
    EXPECT_FALSE(fs::exists(dir / "data"));
}

TEST_F(ProgramTest, HeadlessRunCountsTheSceneEntryAndSaves) {
    // The run ends by its frame limit rather than by a command, and what it counted must still be
    // saved for the next process to read.
    const Result play = RunProgram("--headless --quiet --frames 120 " + DataDir());
    ASSERT_EQ(play.status, 0) << play.out;
    const Result prefs = RunProgram("prefs " + DataDir());
    EXPECT_EQ(prefs.status, 0);
    // Like a real game the program opens on the home screen.
    EXPECT_NE(prefs.out.find("numof_enter_scene_home\tint\t1\n"), std::string::npos) << prefs.out;
    const Result reset = RunProgram("prefs --reset " + DataDir());
    EXPECT_EQ(reset.status, 0);
    // A reset leaves a store that opens but holds nothing, so the listing is empty. A missing
    // store would print a message instead.
    EXPECT_EQ(RunProgram("prefs " + DataDir()).out, "");
}

TEST_F(ProgramTest, PrefsListsAReadableSummaryAndChangesNothing) {
    const fs::path file = dir / "data" / "prefs.sqlite";
    // The test fills the store from its own process, using the same code as the game, and then
    // lets the program read the file.
    engine::PreferenceStore& store = engine::Preferences();
    ASSERT_TRUE(store.Open(file));
    // Stored levels count from 0 while the summary counts from 1, so 6 is shown as level 7 and the
    // unlocked 9 as level 10.
    Prefs::SetCurrentLevel(6);
    Prefs::SetUnlockedLevel(9);
    // Solved yesterday and today, as the held clock of the program's run counts them.
    const int64_t today = words::CalendarDate{2025, 6, 15}.DayNumber();
    // The streak is worked out from this list of solved days: yesterday and today give 2. The best
    // streak is an entry of its own, so it can say 5.
    store.SetString(DailyStreak::kSolvedDaysKey, std::to_string(today - 1) + "|" + std::to_string(today));
    store.SetInt(DailyStreak::kBestKey, 5);
    CurrencyController::SetBalance(42);  // saves
    // The store stays open: the latest save is in its write-ahead log, as
    // while a game runs.
    const auto before = Snapshot(dir / "data");
    // Day number times 86400 seconds plus 43200 is noon of that day in UTC. Holding the clock
    // there keeps the streak at 2 on whatever date the test runs.
    const Result r = RunProgram("prefs --wall-clock " + std::to_string(today * 86400 + 43200) + " " + DataDir());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("current_level\tint\t6\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Level in play: 7 (current_level 6)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Highest level reached: 10 (unlocked_level 9)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Coins: 42\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Daily streak: 2 (best 5)\n"), std::string::npos) << r.out;
    // The comparison covers the write-ahead log too: a reader that folded it into the main file
    // would change the folder and fail here.
    EXPECT_EQ(Snapshot(dir / "data"), before);
    store.ResetInMemory();

    // Out-of-range levels and an unreadable balance are told as such.
    ASSERT_TRUE(store.Open(file));
    // MAX_LEVELS is 100000 and levels run from 0 to 99999. An unlocked level equal to MAX_LEVELS
    // is therefore one past the last and means that all are solved, while a current level of
    // 100001 has no meaning.
    Prefs::SetCurrentLevel(Const::MAX_LEVELS + 1);
    Prefs::SetUnlockedLevel(Const::MAX_LEVELS);
    store.SetString(PrefKeys::CURRENCY, "bm90IGNpcGhlciB0ZXh0");
    // The setters above change the store in memory, so the save has to come before the reset and
    // the program's run.
    ASSERT_TRUE(store.Save());
    store.ResetInMemory();
    const Result odd = RunProgram("prefs " + DataDir());
    // Odd values are reported in the text, and the command itself still succeeds.
    EXPECT_EQ(odd.status, 0) << odd.out;
    EXPECT_NE(odd.out.find("Level in play: out of range (current_level 100001)"), std::string::npos) << odd.out;
    EXPECT_NE(odd.out.find("Highest level reached: every level solved"), std::string::npos) << odd.out;
    EXPECT_NE(odd.out.find("Coins: unreadable"), std::string::npos) << odd.out;
}

// Whatever is wrong with the file, the listing must fail with status 1, say that nothing was
// changed and keep to it.
TEST_F(ProgramTest, PrefsOnADamagedStoreChangesNothing) {
    const fs::path data = dir / "data";
    const fs::path file = data / "prefs.sqlite";
    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    // The damage functions run inside the loop, after the data folder has been made afresh, so
    // each one starts without a database file.
    const Case cases[] = {
        {"not a database", [&] { std::ofstream(file) << "this is not a database at all, just text"; }},
        {"truncated", [&] {
             // The page size takes effect only if it is set before the first table is created. The
             // schema version of 1 is one the program reads, which leaves the truncation as the
             // reason for failing.
             Sql(file, "PRAGMA page_size=512; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                       "value NOT NULL) WITHOUT ROWID; PRAGMA user_version=1;");
             std::string rows = "BEGIN;";
             // The values alone take 200 * 100 = 20000 bytes, about 40 pages of 512 bytes. Half
             // the file is then sure to lack pages the table needs.
             for (int i = 0; i < 200; ++i)
                 rows += "INSERT INTO prefs VALUES ('key" + std::to_string(i) + "', 'text', '" + std::string(100, 'x') + "');";
             Sql(file, (rows + "COMMIT;").c_str());
             // Sql has closed the database by now, so the rows are in the main file and the cut
             // goes through them.
             fs::resize_file(file, fs::file_size(file) / 2);
         }},
        {"newer schema", [&] { Sql(file, "PRAGMA user_version=99;"); }},
        {"another program's database", [&] { Sql(file, "CREATE TABLE songs (title TEXT);"); }},
    };
    for (const auto& c : cases) {
        fs::remove_all(data);
        fs::create_directories(data);
        c.damage();
        const auto before = Snapshot(data);
        const Result r = RunProgram("prefs " + DataDir());
        EXPECT_EQ(r.status, 1) << c.name << ": " << r.out;
        EXPECT_NE(r.out.find("cannot be read"), std::string::npos) << c.name << ": " << r.out;
        EXPECT_NE(r.out.find("Nothing was changed"), std::string::npos) << c.name << ": " << r.out;
        // Also fails if opening the file left a journal or log beside it.
        EXPECT_EQ(Snapshot(data), before) << c.name;
    }
}

// Progress saved by a newer version is left as it is, so that version still
// finds it: the game refuses to start, on screen and with status 6.
TEST_F(ProgramTest, AStoreOfANewerVersionIsLeftUntouchedAndTheGameRefusesToStart) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    // The extra column and version 2 stand for a later format. The table still holds a
    // current_level that this program could read, so the version alone has to stop it.
    Sql(data / "prefs.sqlite",
        "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT, value, since TEXT);"
        "INSERT INTO prefs VALUES ('current_level', 'int', 14, 'v2'); PRAGMA user_version=2;");
    const auto before = Snapshot(data);
    // The game run asks for level 3 and the other for a reset; both would write to the store if
    // the version were checked too late.
    std::vector<std::string> runs = {"--headless --frames 30 --level 3 " + DataDir(), "prefs --reset " + DataDir()};
#ifdef WORDGAME_HAVE_SDL
    runs.push_back("--video-driver offscreen --frames 10 --screenshot " + (dir / "newer.png").string() + " " + DataDir());
#endif
    for (const std::string& run : runs) {
        const Result r = RunProgram(run);
        // Tells the two kinds of run apart by searching the whole command line, which contains the
        // folder path and so the test's name. That name must not contain "prefs" in lower case.
        const bool game = run.find("prefs") == std::string::npos;
        EXPECT_EQ(r.status, game ? 6 : 1) << run << ": " << r.out;
        EXPECT_NE(r.out.find(game ? "was saved by a newer version of the game (store version 2; this one reads up to 1)"
                                  : "newer version"),
                  std::string::npos)
            << run << ": " << r.out;
        EXPECT_EQ(Snapshot(data), before) << run;
    }
}

TEST_F(ProgramTest, ScriptSolvesALevel) {
    const std::string script = WriteScript("# play level 2 to the end\nsolve\nwait 2\nquit\n");
    // Level numbers on the command line start at 0, so --level 1 is what the script's remark calls
    // level 2.
    const Result r = RunProgram("--headless --quiet --level 1 --script " + script + " " + DataDir());
    ASSERT_EQ(r.status, 0) << r.out;
    const Result prefs = RunProgram("prefs " + DataDir());
    EXPECT_NE(prefs.out.find("levelComplete\tint\t1\n"), std::string::npos) << prefs.out;
    // A finished level must leave no half-played state behind, or it would be taken up again
    // later.
    EXPECT_EQ(prefs.out.find("level_progress"), std::string::npos) << prefs.out;
    EXPECT_NE(prefs.out.find("unlocked_level\tint\t2\n"), std::string::npos) << prefs.out;
    // The finished level is reported to analytics, in the data directory.
    std::ifstream analytics(dir / "data" / "analytics.jsonl");
    std::string line;
    // Reads the first line only, so the level report has to be the first event written. Its value
    // is the 0-based level, 1.
    ASSERT_TRUE(std::getline(analytics, line));
    EXPECT_NE(line.find(R"("event":"Current_Level","parameter":"User_Current_Level","value":1})"), std::string::npos)
        << line;
}

TEST_F(ProgramTest, AHeadlessScreenHasTheSizeAsked) {
    // The PLAY button of the home screen as a 450 x 800 window shows it; a
    // script written against that window taps the same place headless.
    const std::string script = WriteScript("down 225 518\nup\nwait 2\nexpect-pref numof_enter_scene_map 1\n");
    // The tap at x = 225 is the middle of a 450-pixel screen. With another size it would not land
    // on the same spot of the layout, the map would not be entered, and the expect-pref line would
    // end the run with status 2.
    const Result r = RunProgram("--headless --quiet --size 450x800 --script " + script + " " + DataDir());
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST_F(ProgramTest, FailingScriptLineExitsWithTwo) {
    const std::string script = WriteScript("wait 0.1\n\nexpect-pref current_level 7\n");
    const Result r = RunProgram("--headless --quiet --level 3 --script " + script + " " + DataDir());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("script line 3: current_level is 3, expected 7"), std::string::npos) << r.out;
    // A line with an unknown command gives the same status as a failed check.
    EXPECT_EQ(RunProgram("--headless --script " + WriteScript("jump 3\n")).status, 2);
}

TEST_F(ProgramTest, ScriptCasesRunOrFailWithAClearMessage) {
    struct Case {
        const char* name;
        std::string script;
        int status;
        const char* output;  // a part of the output, or empty
    };
    // The frame limit ends a run with status 0, as the long wait shows, so a script's checks must
    // come within the 120 frames or they are never made. An empty output text is found in any
    // output and so checks nothing. The pointer value 1e39 is a valid number but beyond the range
    // of a 32-bit float, about 3.4e38.
    const Case cases[] = {
        // A long wait is a count: the frame limit ends the run, nothing aborts.
        {"long wait", "wait 10000000\nquit\n", 0, ""},
        {"CRLF endings", "wait 0.1\r\nexpect-pref current_level 1\r\nexpect-pref unlocked_level 1\r\nquit\r\n", 0, ""},
        {"byte-order mark", "\xEF\xBB\xBFwait 0.1\nquit\n", 0, ""},
        // The first command waits for the scene to start.
        {"first-line press", "press HintButton\nwait 0.5\nexpect-pref numhint_used_1 1\nquit\n", 0, ""},
        // A button under the pause dialog is out of a player's reach, and so of a script's.
        {"press under a dialog", "key escape\nwait 0.5\npress HintButton\nexpect-pref numhint_used_1 1\n", 2,
         "script line 3: button \"HintButton\" is covered by"},
        {"wait 1e30", "wait 0.1\nwait 1e30\n", 2, "script line 2: wait needs a number of seconds from 0 to"},
        {"negative wait", "wait -1\n", 2, "script line 1: wait needs"},
        {"wait nan", "wait nan\n", 2, "script line 1: wait needs"},
        {"wait inf", "wait inf\n", 2, "script line 1: wait needs"},
        {"wait text", "wait soon\n", 2, "script line 1: wait needs"},
        {"huge pointer", "down 1e39 10\n", 2, "script line 1: down needs X Y in pixels"},
        {"bad key", "key jump\n", 2, "script line 1: unknown key \"jump\""},
        // A dialog opened by name takes presses; a stored value reads back.
        {"dialog and set-pref", "dialog Pause\nwait 0.5\npress ContinueButton\nset-pref shots_note a b\n"
                                "set-pref shots_count 7\nexpect-pref shots_note a b\nexpect-pref shots_count 7\nquit\n",
         0, ""},
        {"unknown dialog", "dialog Lobby\n", 2, "script line 1: no dialog named \"Lobby\" in this scene"},
    };
    for (const auto& c : cases) {
        // The cases share one data folder, so stored counts carry over. The first-line press case
        // finds numhint_used_1 at 1 because no earlier case used a hint; another one placed before
        // it would make it 2.
        const std::string script = WriteScript(c.script);
        const Result r = RunProgram("--headless --quiet --frames 120 --level 1 --script " + script + " " + DataDir());
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.out;
        EXPECT_NE(r.out.find(c.output), std::string::npos) << c.name << ": " << r.out;
    }
    // What cannot be read as a script is refused before play starts; an
    // endless file is read no further than the limit.
    const std::string tooLong = (dir / "long.txt").string();
    // One byte over 1 MiB. As a single line starting with '#' the content would be a harmless
    // remark, so the length is the sole reason to refuse it.
    std::ofstream(tooLong) << std::string(1024 * 1024 + 1, '#');
    const std::pair<std::string, std::string> unreadable[] = {
        {dir.string(), "it is a folder"},
        {"/dev/zero", "it is longer than the limit of 1 MiB"},
        {tooLong, "it is longer than the limit of 1 MiB"},
        {(dir / "missing.txt").string(), "it is missing"},
    };
    for (const auto& [path, reason] : unreadable) {
        const Result r = RunProgram("--headless --quiet --frames 10 --script " + path + " " + DataDir());
        EXPECT_EQ(r.status, 2) << path << ": " << r.out;
        EXPECT_NE(r.out.find("cannot read script " + path + ": " + reason), std::string::npos) << r.out;
    }
    // A script just at the limit is read.
    std::ofstream(tooLong, std::ios::trunc) << std::string(1024 * 1024 - 5, '#') << "\nquit";
    EXPECT_EQ(RunProgram("--headless --quiet --frames 10 --script " + tooLong + " " + DataDir()).status, 0);
}

TEST_F(ProgramTest, BadOptionsFailCleanlyAndStoreNothing) {
    EXPECT_EQ(RunProgram("--frames many").status, 64);
    // Only levels that exist are accepted; nothing is stored otherwise.
    for (const char* level : {"100000", "2147483648", "-1", "4294967296", "1e3", "x"}) {
        const Result r = RunProgram("--headless --quiet --frames 10 --level " + std::string(level) + " " + DataDir());
        EXPECT_EQ(r.status, 64) << level;
        EXPECT_NE(r.out.find("--level needs a level number from 0 to 99999"), std::string::npos) << r.out;
        // The option must be rejected before the store is opened, since opening would already
        // create the file.
        EXPECT_FALSE(fs::exists(dir / "data" / "prefs.sqlite")) << level;
    }
    // Levels 0 to 720 have data, so 721 has no layout to print, while 720 is accepted below.
    EXPECT_EQ(RunProgram("layout 721").status, 64);
    // The daily puzzle and a numbered level exclude each other.
    EXPECT_EQ(RunProgram("--headless --quiet --frames 10 --daily --level 3 " + DataDir()).status, 64);
    const Result last = RunProgram("--headless --quiet --frames 10 --level 720 " + DataDir());
    EXPECT_EQ(last.status, 0) << last.out;
    EXPECT_NE(RunProgram("prefs " + DataDir()).out.find("current_level\tint\t720\n"), std::string::npos);
    // Scenes are named from the one table of scenes.
    const Result shop = RunProgram("--scene shop");
    EXPECT_EQ(shop.status, 64);
    EXPECT_NE(shop.out.find("--scene needs home, map, game, icon or icon-maskable, not \"shop\""), std::string::npos) << shop.out;
    // The quotes pass two words as one name, which is no scene and must be refused like any other
    // unknown name.
    EXPECT_EQ(RunProgram("--headless --quiet --frames 10 --scene \"in use\" " + DataDir()).status, 64);
}

TEST_F(ProgramTest, LayoutOfALevel) {
    const Result r = RunProgram("layout 0");
    ASSERT_EQ(r.status, 0) << r.out;
    // The fields are column, row, direction and word. HE runs down from column 1, where it shares
    // the H of THE.
    EXPECT_EQ(r.out, "0\t0\tH\tTHE\n1\t0\tV\tHE\n");
}

TEST_F(ProgramTest, EveryShippedLevelLaysOutAllItsAnswers) {
    const Result r = RunProgram("layout --all");
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Level_720\n"), std::string::npos);
    EXPECT_EQ(r.out.find("unplaced"), std::string::npos);

    // One placement line per answer of every record.
    std::size_t answers = 0;
    // Counts the expected answers straight from the level files, independent of the program's own
    // parser.
    for (int n = 0; n <= 720; ++n) {
        std::ifstream in(fs::path(WORDGAME_SOURCE_DIR) / "data" / "levels" / ("Level_" + std::to_string(n) + ".json"));
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A plain text search is enough here: the list lies between the first two quotes after the
        // colon that follows the key. It relies on the list containing no escaped quote.
        const auto key = text.find("\"answers\"");
        ASSERT_NE(key, std::string::npos) << n;
        const auto open = text.find('"', text.find(':', key)) + 1;
        const std::string list = text.substr(open, text.find('"', open) - open);
        // Answers are separated by '|', so there is one more answer than separators.
        answers += static_cast<std::size_t>(std::count(list.begin(), list.end(), '|')) + 1;
    }
    std::size_t headers = 0, placements = 0;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("Level_")) ++headers;
        else if (std::count(line.begin(), line.end(), '\t') == 3) ++placements;
    }
    // Levels 0 to 720 make 721 headers.
    EXPECT_EQ(headers, 721u);
    EXPECT_EQ(placements, answers);
}

// Letters are code points end to end: the layout tool lays an accented level
// out letter by letter and a script spells and solves it, also reversed in
// right-to-left mode.
TEST_F(ProgramTest, AccentedLevelLaysOutAndIsSolvedByAScript) {
    // Each direction gets its own resource folder and its own store, so the second pass cannot
    // profit from the level solved in the first.
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        const fs::path root = dir / (rtl ? "rtl" : "ltr");
        fs::create_directories(root / "levels");
        std::ifstream configIn(fs::path(WORDGAME_SOURCE_DIR) / "data" / "config.json");
        std::string config((std::istreambuf_iterator<char>(configIn)), std::istreambuf_iterator<char>());
        // The searched text is exactly 30 characters long. If the spacing in config.json changes,
        // find returns npos and replace throws, so the test cannot run by mistake with the
        // left-to-right setting.
        if (rtl) config.replace(config.find("\"isRightToLeftLanguage\": false"), 30, "\"isRightToLeftLanguage\": true");
        std::ofstream(root / "config.json") << config;
        std::ofstream(root / "levels" / "Level_5.json")
            << R"({"word": "étés", "answers": "étés|été|tés", "validWords": "sét"})";
        ::setenv("WORDGAME_RESOURCE_DIR", root.c_str(), 1);

        if (!rtl) {
            const Result layout = RunProgram("layout 5");
            // The checks between setting and clearing the environment variable use EXPECT, because
            // an ASSERT would return at once and leave the variable set for later tests.
            EXPECT_EQ(layout.status, 0) << layout.out;
            // The word tés starts one row above at column 2, so its é falls on the third letter of
            // étés. Counted in UTF-8 bytes that letter would be at 3.
            EXPECT_EQ(layout.out, "0\t0\tH\tétés\n0\t0\tV\tété\n2\t1\tV\ttés\n");
        }
        const std::string data = "--data-dir " + (root / "store").string();
        // The word is spelled in capitals although the level is written in small letters, so
        // matching has to fold the case of accented letters too.
        const Result play =
            RunProgram("--headless --quiet --level 5 --script " + WriteScript("wait 0.1\nspell ÉTÉ\nsolve\nwait 2\nquit\n") + " " + data);
        // The wheel has É but no Ê, and the accent must not be ignored. The child processes
        // inherit the resource folder from the environment, so the variable is cleared after this
        // last run that needs it.
        const Result bad = RunProgram("--headless --quiet --level 5 --script " + WriteScript("wait 0.1\nspell ÉTÊ\n") + " " + data);
        ::unsetenv("WORDGAME_RESOURCE_DIR");
        EXPECT_EQ(play.status, 0) << play.out;
        const Result prefs = RunProgram("prefs " + data);
        // Solving level 5 unlocks 5 + 1 = 6.
        EXPECT_NE(prefs.out.find("unlocked_level\tint\t6\n"), std::string::npos) << prefs.out;
        EXPECT_EQ(bad.status, 2);
        EXPECT_NE(bad.out.find("script line 2: the wheel ("), std::string::npos) << bad.out;
        EXPECT_NE(bad.out.find(") cannot spell \"ÉTÊ\""), std::string::npos) << bad.out;
    }
}

TEST_F(ProgramTest, AScriptWalksFromHomeThroughTheMapIntoALevelAndBackWithDialogButtons) {
    // The first PlayButton leads from home to the map, the second into the level. Escape opens the
    // pause dialog, and a second escape closes the settings above it, which must happen before
    // MenuButton can be pressed since a covered button is refused. The home count is 2: once at
    // the start, once on the return.
    const std::string script = WriteScript(
        "# home -> map -> the current level -> pause -> settings -> home\n"
        "press PlayButton\nwait 1\n"
        "press PlayButton\nwait 1\n"
        "key escape\nwait 0.5\n"
        "press SettingsButton\nwait 0.5\n"
        "press ToggleButtonMusic\n"
        "key escape\nwait 0.5\n"
        "press MenuButton\nwait 1\n"
        "expect-pref music_enabled 0\n"
        "expect-pref numof_enter_scene_game 1\n"
        "expect-pref numof_enter_scene_home 2\n"
        "key escape\nwait 0.5\npress YesButton\nwait 1\n");
    // Without a frame limit or a quit line, the script ends the game as a player would, by escape
    // and YesButton on the home screen.
    const Result r = RunProgram("--headless --quiet --script " + script + " " + DataDir());
    EXPECT_EQ(r.status, 0) << r.out;
    // The map is counted once, so MenuButton leads from the level straight home and not back
    // through the map.
    EXPECT_NE(RunProgram("prefs " + DataDir()).out.find("numof_enter_scene_map\tint\t1\n"), std::string::npos);
}
