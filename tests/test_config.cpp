// Reading the game configuration and level records: what is accepted,
// what is refused, and that the shipped configuration reads.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "game/flow/ConfigController.h"
#include "game/flow/GameConfig.h"
#include "game/flow/LevelLoader.h"

TEST(GameConfigParse, AcceptsPartialRecordsAndRefusesBadOnes) {
    struct Case { const char* json; bool ok; const char* errorPart; };
    const Case cases[] = {
        {R"({})", true, ""},
        {R"({"hintCost": 4, "isRightToLeftLanguage": true, "admob": {"iosBanner": "b"}})", true, ""},
        {R"({"hintCost": "three"})", false, "hintCost"},
        {R"({"pickBoxCost": -1})", false, "negative"},
        {R"({"encryptionSalt": "00112233445566778899aabbcc"})", true, ""},
        {R"({"encryptionSalt": "0011"})", false, "encryptionSalt"},
        {R"([1, 2])", false, "object"},
        {R"({"hintCost": 3,)", false, ""},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto config = GameConfig::Parse(c.json, error);
        EXPECT_EQ(config.has_value(), c.ok) << c.json;
        if (!c.ok) {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.json << " -> " << error;
        }
        // A refused salt is never echoed back.
        EXPECT_EQ(error.find("0011"), std::string::npos);
    }
    std::string error;
    const auto partial = GameConfig::Parse(R"({"hintCost": 4, "isRightToLeftLanguage": true})", error);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->hintCost, 4);
    EXPECT_EQ(partial->pickBoxCost, 5);  // default kept
    EXPECT_TRUE(partial->isRightToLeftLanguage);
    EXPECT_FALSE(partial->prefSalt.has_value());
}

TEST(GameConfigParse, ShippedConfigurationLoads) {
    engine::Engine engine;
    engine.resources().SetRoot(engine::ResourceStore::FindDataRoot("WORDGAME_RESOURCE_DIR"));
    ASSERT_TRUE(ConfigController::Load("config.json")) << ConfigController::loadError();
    EXPECT_EQ(ConfigController::Config().hintCost, 3);
    EXPECT_EQ(ConfigController::Config().pickBoxCost, 5);
    EXPECT_FALSE(ConfigController::Config().isRightToLeftLanguage);
    EXPECT_FALSE(ConfigController::Load("no-such-config.json"));
    EXPECT_NE(ConfigController::loadError().find("no-such-config.json"), std::string::npos);
    ConfigController::Install(GameConfig{});
}

TEST(LevelRecordParse, NeedsAllThreeTextFields) {
    struct Case { const char* json; bool ok; };
    const Case cases[] = {
        {R"({"word":"TEH","answers":"THE|HE","validWords":""})", true},
        {R"({"word":"TEH","answers":"THE|HE"})", false},
        {R"({"word":3,"answers":"THE","validWords":""})", false},
        {R"(not json)", false},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(Tallowin::Utils::Parse(c.json, error).has_value(), c.ok) << c.json << " " << error;
    }
    engine::Engine engine;
    engine.resources().SetRoot(engine::ResourceStore::FindDataRoot("WORDGAME_RESOURCE_DIR"));
    EXPECT_TRUE(Tallowin::Utils::Load(0));
    EXPECT_TRUE(Tallowin::Utils::Load(720));
    EXPECT_FALSE(Tallowin::Utils::Load(721));
}
