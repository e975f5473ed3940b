/*
 * Checks the CUtils helpers that turn separated text into lists and back, and the cooldown that
 * decides whether a named action may run again. The cooldown tests share a fixture that holds the
 * wall clock at a fixed second, so stored times, elapsed times and availability can be compared
 * with known numbers. Action times are kept in Preferences under the action's name followed by
 * "_time".
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "engine/PreferenceStore.h"
#include "engine/WallClock.h"
#include "game/flow/CUtils.h"

using engine::Preferences;
using engine::WallClock;

namespace {

using Strings = std::vector<std::string>;
using Ints = std::vector<int32_t>;

TEST(CUtilsListTest, TextListsDropEmptyPieces) {
    struct Case {
        const char* text;
        Strings items;
    };
    const Case cases[] = {
        {"A||B|", {"A", "B"}},
        {"CAT|ACT|", {"CAT", "ACT"}},
        {"|", {}},
        {"", {}},
        {"one", {"one"}},
    };
    for (const auto& c : cases) EXPECT_EQ(CUtils::BuildListFromString<std::string>(c.text, '|'), c.items) << c.text;
}

TEST(CUtilsListTest, IntegerLists) {
    std::string error;
    EXPECT_EQ(CUtils::BuildIntListFromString("2|0|1", '|', error), (Ints{2, 0, 1}));
    // Empty pieces are skipped as in text lists, and 2147483647 is the largest value an int32_t
    // holds.
    EXPECT_EQ(CUtils::BuildIntListFromString("|-3||2147483647|", '|', error), (Ints{-3, 2147483647}));
    EXPECT_EQ(error, "");
    // One bad piece refuses the whole list: "2|x|1" gives nullopt, not {2, 1}. 2147483648 is one
    // past the int32_t range, and "1.5" and "1-" start with a digit but do not read as a number to
    // their end.
    for (const char* bad : {"2|x|1", "1.5", "2147483648", "1-", "--1", "+"}) {
        SCOPED_TRACE(bad);
        error.clear();
        EXPECT_EQ(CUtils::BuildIntListFromString(bad, '|', error), std::nullopt);
        EXPECT_NE(error.find("not an int32"), std::string::npos) << error;
    }
}

TEST(CUtilsListTest, BuildStringFromCollection) {
    EXPECT_EQ(CUtils::BuildStringFromCollection(Ints{2, 0, 1}, '|'), "2|0|1");
    EXPECT_EQ(CUtils::BuildStringFromCollection(Ints{}, '|'), "");
    EXPECT_EQ(CUtils::BuildStringFromCollection(std::list<std::string>{"CAT", "ACT"}, ','), "CAT,ACT");
    const Ints order = {3, 1, 0, 2};
    std::string error;
    EXPECT_EQ(CUtils::BuildIntListFromString(CUtils::BuildStringFromCollection(order, '|'), '|', error), order);
}

class CooldownTest : public ::testing::Test {
protected:
    static constexpr double kNow = 1709618828.0;
    void SetUp() override { WallClock::SetOverride(kNow); }
};

TEST_F(CooldownTest, AvailabilityTruncatesTheElapsedSeconds) {
    struct Case {
        double elapsed;
        bool available;
    };
    // Against a cooldown of 300, 299.9 counts as 299 and is refused, where rounding would allow
    // it. 1e12 seconds does not fit an int32_t yet must still count as available, and -50 puts the
    // stored time ahead of the clock.
    const Case cases[] = {{299.9, false}, {300.0, true}, {1e12, true}, {-50.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "elapsed " << c.elapsed);
        CUtils::SetActionTime("rewarded_video", kNow - c.elapsed);
        EXPECT_EQ(CUtils::IsActionAvailable("rewarded_video", 300, false), c.available) << c.elapsed;
        // Doubles near 1.7e9 lie about 2.4e-7 apart, so kNow - 299.9 is not exact and needs a
        // tolerance.
        EXPECT_NEAR(CUtils::GetActionDeltaTime("rewarded_video"), c.elapsed, 1e-6);
    }
}

TEST_F(CooldownTest, FirstQueryWithoutStoredTime) {
    EXPECT_EQ(CUtils::GetActionTime("gift"), 0.0);
    EXPECT_EQ(CUtils::GetActionDeltaTime("gift"), 0.0);

    // With true as the last argument a first query is allowed and leaves no trace, so the next
    // query is still a first one.
    EXPECT_TRUE(CUtils::IsActionAvailable("gift", 300, true));
    EXPECT_FALSE(Preferences().HasKey("gift_time"));  // nothing stored

    EXPECT_FALSE(CUtils::IsActionAvailable("gift", 300, false));  // starts the cooldown
    EXPECT_EQ(CUtils::GetActionTime("gift"), kNow);
    WallClock::Advance(300.0);
    EXPECT_TRUE(CUtils::IsActionAvailable("gift", 300, false));
}

TEST_F(CooldownTest, ActionTimeIsAPlainDoubleEntry) {
    CUtils::SetActionTime("spin");
    EXPECT_EQ(Preferences().GetString("spin_time"), "1709618828");
    EXPECT_DOUBLE_EQ(CUtils::GetCurrentTimeInDays(), kNow / 86400.0);
    WallClock::Advance(12.5);
    EXPECT_DOUBLE_EQ(CUtils::GetActionDeltaTime("spin"), 12.5);
}

}  // namespace
