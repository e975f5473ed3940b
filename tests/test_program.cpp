// The built program end to end: its maintenance commands, a headless run, a
// scripted play-through of a level and, with the offscreen video driver, a
// windowed play-through with screenshots.
#include <gtest/gtest.h>

#include "TestSupport.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using testsupport::Result;
using testsupport::RunProgram;

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("wordgame-e2e-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string DataDir() const { return "--data-dir " + (dir / "data").string(); }
    std::string WriteScript(const std::string& text) const {
        const auto path = dir / "script.txt";
        std::ofstream(path) << text;
        return path.string();
    }
    fs::path dir;
};


}  // namespace

TEST_F(ProgramTest, PrefsOnAFreshDirectoryPrintsNothing) {
    const Result r = RunProgram("prefs " + DataDir());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
}

TEST_F(ProgramTest, HeadlessRunCountsTheSceneEntryAndSaves) {
    const Result play = RunProgram("--headless --quiet --frames 120 " + DataDir());
    ASSERT_EQ(play.status, 0) << play.out;
    const Result prefs = RunProgram("prefs " + DataDir());
    EXPECT_EQ(prefs.status, 0);
    EXPECT_NE(prefs.out.find("numof_enter_scene_game\tint\t1\n"), std::string::npos) << prefs.out;
    const Result reset = RunProgram("prefs --reset " + DataDir());
    EXPECT_EQ(reset.status, 0);
    EXPECT_EQ(RunProgram("prefs " + DataDir()).out, "");
}

TEST_F(ProgramTest, ScriptSolvesALevel) {
    const std::string script = WriteScript("# play level 2 to the end\nsolve\nwait 2\nquit\n");
    const Result r = RunProgram("--headless --quiet --level 1 --script " + script + " " + DataDir());
    ASSERT_EQ(r.status, 0) << r.out;
    const Result prefs = RunProgram("prefs " + DataDir());
    EXPECT_NE(prefs.out.find("levelComplete\tint\t1\n"), std::string::npos) << prefs.out;
    EXPECT_EQ(prefs.out.find("level_progress"), std::string::npos) << prefs.out;
    EXPECT_NE(prefs.out.find("unlocked_level\tint\t2\n"), std::string::npos) << prefs.out;
}

TEST_F(ProgramTest, FailingScriptLineExitsWithTwo) {
    const std::string script = WriteScript("wait 0.1\n\nexpect-pref current_level 7\n");
    const Result r = RunProgram("--headless --quiet --level 3 --script " + script + " " + DataDir());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("script line 3: current_level is 3, expected 7"), std::string::npos) << r.out;
    EXPECT_EQ(RunProgram("--headless --script " + WriteScript("jump 3\n")).status, 2);
}

TEST_F(ProgramTest, BadOptionsFailCleanlyAndStoreNothing) {
    EXPECT_EQ(RunProgram("--frames many").status, 64);
    // Only levels that exist are accepted; nothing is stored otherwise.
    for (const char* level : {"721", "99999", "2147483648", "-1", "4294967296", "1e3", "x"}) {
        const Result r = RunProgram("--headless --quiet --frames 10 --level " + std::string(level) + " " + DataDir());
        EXPECT_EQ(r.status, 64) << level;
        EXPECT_NE(r.out.find("--level needs a level number from 0 to 720"), std::string::npos) << r.out;
        EXPECT_FALSE(fs::exists(dir / "data" / "prefs.sqlite")) << level;
    }
    EXPECT_EQ(RunProgram("layout 721").status, 64);
    const Result last = RunProgram("--headless --quiet --frames 10 --level 720 " + DataDir());
    EXPECT_EQ(last.status, 0) << last.out;
    EXPECT_NE(RunProgram("prefs " + DataDir()).out.find("current_level\tint\t720\n"), std::string::npos);
}

TEST_F(ProgramTest, LayoutOfALevel) {
    const Result r = RunProgram("layout 0");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "0\t0\tH\tTHE\n1\t0\tV\tHE\n");
}

TEST_F(ProgramTest, EveryShippedLevelLaysOutAllItsAnswers) {
    const Result r = RunProgram("layout --all");
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Level_720\n"), std::string::npos);
    EXPECT_EQ(r.out.find("unplaced"), std::string::npos);
}
