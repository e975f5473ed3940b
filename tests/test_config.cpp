// Reading the game configuration and level records: what is accepted,
// what is refused, and that the shipped configuration reads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/flow/ConfigController.h"
#include "game/flow/GameConfig.h"
#include "game/flow/Const.h"
#include "game/flow/LevelLoader.h"

// Tables of JSON text go straight to GameConfig::Parse and Tallowin::Utils::Parse, which need no
// engine. The file-reading tests go through ConfigController::Load and Tallowin::Utils::Load,
// which are given only a name or number, so an engine::Engine must exist with its resource root
// set before them. Refusals are matched by a part of the error text, so the wording of the
// messages is held fixed here as well as the outcome.
TEST(GameConfigParse, AcceptsPartialRecordsAndRefusesBadOnes) {
    struct Case { const char* json; bool ok; const char* errorPart; };
    // Limits are tested on both sides: extraWordAward takes 1000000 but not 1000001, and
    // remoteConfigTimeout takes 1 but neither 0 nor 301. 4294967299 is 2^32 + 3, which would pass
    // as 3 if it were cut to 32 bits. Columns count from 1: the text cut off after "3," is 15
    // characters long, so its error is at column 16.
    const Case cases[] = {
        {R"({})", true, ""},
        {R"({"hintCost": 4, "isRightToLeftLanguage": true, "admob": {"iosBanner": "b"}})", true, ""},
        {R"({"hintCost": "three"})", false, "hintCost"},
        {R"({"pickBoxCost": -1})", false, "\"pickBoxCost\" must be a whole number from 0 to"},
        // Numbers beyond a field's range are refused, never narrowed.
        {R"({"hintCost": 1e20})", false, "\"hintCost\" must be a whole number"},
        {R"({"hintCost": 4294967299})", false, "\"hintCost\" must be a whole number"},
        {R"({"rewardedVideoAmount": -9223372036854775808})", false, "rewardedVideoAmount"},
        {R"({"extraWordTarget": 0})", false, "extraWordTarget"},
        {R"({"extraWordAward": 1000001})", false, "extraWordAward"},
        {R"({"adPeriod": 2.5})", false, "adPeriod"},
        {R"({"rewardedVideoPeriod": true})", false, "rewardedVideoPeriod"},
        {R"({"hintCost": 3.0, "extraWordTarget": 1000, "extraWordAward": 1000000})", true, ""},
        {R"({"remoteConfigUrl": "https://c.example/a.json", "remoteConfigTimeout": 1})", true, ""},
        {R"({"remoteConfigTimeout": 0})", false, "remoteConfigTimeout"},
        {R"({"remoteConfigTimeout": 301})", false, "remoteConfigTimeout"},
        {R"({"remoteConfigUrl": 5})", false, "remoteConfigUrl"},
        // The store's keys are not settings: such fields are ignored.
        {R"({"encryptionSalt": "00112233445566778899aabbcc", "prefSalt": 4294967299})", true, ""},
        {R"([1, 2])", false, "object"},
        {R"({"hintCost": 3,)", false, "line 1, column 16"},
        // A syntax error next to a secret names the place, never the text.
        {"{\n  \"encryptionSalt\": \"0011secret\" x}", false, "line 2, column 34"},
        {"{\n  \"encryptionSalt\": \"0011secret\n\"}", false, "line 2"},
        {R"({"encryptionSalt" "0011secret"})", false, "line 1"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto config = GameConfig::Parse(c.json, error);
        EXPECT_EQ(config.has_value(), c.ok) << c.json;
        if (!c.ok) {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.json << " -> " << error;
        }
        // Checked for accepted rows too. Each salt in the table starts with 0011, so a message
        // quoting even the start of one fails here.
        EXPECT_EQ(error.find("0011"), std::string::npos) << error;
    }
    std::string error;
    const auto partial = GameConfig::Parse(R"({"hintCost": 4, "isRightToLeftLanguage": true})", error);
    // An assertion, because the lines below dereference the optional.
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->hintCost, 4);
    EXPECT_EQ(partial->pickBoxCost, 5);  // default kept
    EXPECT_TRUE(partial->isRightToLeftLanguage);
    // A whole value written with a decimal point counts as whole, while 2.5 in the table is
    // refused.
    const auto whole = GameConfig::Parse(R"({"hintCost": 3.0})", error);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->hintCost, 3);
}

TEST(GameConfigParse, ShippedConfigurationLoads) {
    engine::Engine engine;
    engine.resources().SetRoot(engine::ResourceStore::FindDataRoot("WORDGAME_RESOURCE_DIR"));
    // Stops the test on failure, since the values read next would not come from the file.
    ASSERT_TRUE(ConfigController::Load("config.json")) << ConfigController::loadError();
    EXPECT_EQ(ConfigController::Config().hintCost, 3);
    EXPECT_EQ(ConfigController::Config().pickBoxCost, 5);
    EXPECT_FALSE(ConfigController::Config().isRightToLeftLanguage);
    // A failed load after a good one must report failure and name the file asked for.
    EXPECT_FALSE(ConfigController::Load("no-such-config.json"));
    EXPECT_NE(ConfigController::loadError().find("no-such-config.json"), std::string::npos);
}

TEST(LevelRecordParse, NeedsAllThreeTextFieldsAndAPlayableLevel) {
    struct Case { const char* json; bool ok; const char* errorPart; };
    // Each wheel letter can be used only as often as it occurs: TEH has one T and one E, so TEETH
    // is refused. Accented letters are letters of their own, so ETE cannot spell ÉTÉ. One bad
    // answer refuses the whole level, as DOG does beside THE. A trailing bar is harmless, but bars
    // alone leave no answers.
    const Case cases[] = {
        {R"({"word":"TEH","answers":"THE|HE","validWords":""})", true, ""},
        {R"({"word":" teh ","answers":"THE|HE|","validWords":"eh"})", true, ""},  // case and blanks ignored
        {R"({"word":"ÉTÉS","answers":"ÉTÉ|TÉS","validWords":""})", true, ""},
        {R"({"word":"\u00a0ÉTÉS","answers":"été|tés","validWords":""})", true, ""},  // case of any letter
        {R"({"word":"TEH","answers":"THE|HE"})", false, "validWords"},
        {R"({"word":3,"answers":"THE","validWords":""})", false, "word"},
        {R"(not json)", false, ""},
        // A level that wins at once or can never be finished.
        {R"({"word":"TEH","answers":"","validWords":""})", false, "answer list is empty"},
        {R"({"word":"TEH","answers":"||","validWords":""})", false, "answer list is empty"},
        {R"({"word":"  ","answers":"THE","validWords":""})", false, "no letters"},
        {R"({"word":"TEH","answers":"THE|DOG","validWords":""})", false, "\"DOG\" cannot be spelled"},
        {R"({"word":"TEH","answers":"TEETH","validWords":""})", false, "\"TEETH\" cannot be spelled"},
        {R"({"word":"ETE","answers":"ÉTÉ","validWords":""})", false, "cannot be spelled"},
    };
    for (const auto& c : cases) {
        // Fresh for each row, so a message from an earlier row cannot satisfy this one.
        std::string error;
        EXPECT_EQ(Tallowin::Utils::Parse(c.json, error).has_value(), c.ok) << c.json << " " << error;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.json << " -> " << error;
    }
    engine::Engine engine;
    engine.resources().SetRoot(engine::ResourceStore::FindDataRoot("WORDGAME_RESOURCE_DIR"));
    EXPECT_TRUE(Tallowin::Utils::Load(0));
    EXPECT_TRUE(Tallowin::Utils::Load(720));
    EXPECT_FALSE(Tallowin::Utils::Load(-1));
    // Level numbers start at 0, so MAX_LEVELS itself is the first one past the end.
    EXPECT_FALSE(Tallowin::Utils::Load(Const::MAX_LEVELS));
}

// Game data is read no further than a limit: a file past it, or one that
// never ends, is refused with the limit named, and nothing of it is parsed.
TEST(GameDataFiles, AreReadUpToALimit) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("wordgame-capped-" + std::to_string(::getpid()));
    fs::create_directories(root / "levels");
    const std::string record = R"({"word":"TEH","answers":"THE|HE","validWords":""})";
    const size_t limit = engine::ResourceStore::kMaxTextBytes;
    // Two bytes of JSON and limit - 1 blanks make limit + 1 bytes. Trailing blanks are valid JSON,
    // so only the length can cause the refusal. The temporary stream closes at the end of the
    // statement, so the file is complete before it is read.
    std::ofstream(root / "config.json") << "{}" << std::string(limit - 1, ' ');
    // The record is 49 bytes, so limit - 49 blanks bring the file to exactly the limit; Level_2
    // gets one more.
    std::ofstream(root / "levels" / "Level_1.json") << record << std::string(limit - record.size(), ' ');
    std::ofstream(root / "levels" / "Level_2.json") << record << std::string(limit + 1 - record.size(), ' ');
    // This device yields zero bytes without end, so the limit has to hold on the bytes actually
    // read, not on a reported file size.
    fs::create_symlink("/dev/zero", root / "levels" / "Level_3.json");
    engine::Engine engine;
    engine.resources().SetRoot(root);
    EXPECT_FALSE(ConfigController::Load("config.json"));
    EXPECT_NE(ConfigController::loadError().find("config.json: the file is longer than the limit of 1 MiB"),
              std::string::npos)
        << ConfigController::loadError();
    EXPECT_TRUE(Tallowin::Utils::Load(1));  // just at the limit
    for (const int level : {2, 3}) {
        // Load returns no error text for a level, so the reason is looked for in the log. The
        // capture must start before the load, and a new one for each level keeps their messages
        // apart.
        engine::LogCapture log;
        EXPECT_FALSE(Tallowin::Utils::Load(level));
        EXPECT_TRUE(log.Contains("Level_" + std::to_string(level) + ".json: the file is longer than the limit of 1 MiB"));
    }
    std::string error;
    // Level_4 was never written: a missing file gets its own message, distinct from the one for
    // length.
    EXPECT_FALSE(engine.resources().LoadText("levels/Level_4.json", &error));
    EXPECT_EQ(error, "the file is missing or cannot be opened");
    // Removes the link to the device, not the device. The checks above are all EXPECT, so a failed
    // one still lets the test reach this cleanup.
    fs::remove_all(root);
}
