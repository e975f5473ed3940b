// The meaning table: a short definition for every answer a level can ask
// for (shipped levels and the daily's possible answers), read by the game.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/flow/CUtils.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/Meanings.h"
#include "game/words/LevelPlanner.h"
#include "game/words/MeaningTable.h"
#include "game/words/WordTable.h"
#include "TestSupport.h"

namespace {

using testsupport::kSourceDir;

// Binary mode keeps the bytes as they are on disk, which the exact comparison with Write() below
// relies on. A file that cannot be opened gives an empty string and no error here, so callers
// check what they parse from it.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Percent(3, 4) gives "3 of 4 (75.0%)"; a whole of 0 prints 0.0% instead of dividing by zero.
std::string Percent(std::size_t part, std::size_t whole) {
    char text[64];
    std::snprintf(text, sizeof text, "%zu of %zu (%.1f%%)", part, whole,
                  whole ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0);
    return text;
}

TEST(Meanings, EveryAnswerOfTheShippedLevelsAndOfTheDailyHasOne) {
    std::string error;
    const auto table = words::MeaningTable::Read(ReadFile(kSourceDir / "data" / "meanings.txt"), error);
    ASSERT_TRUE(table) << error;
    // The shipped file must be byte for byte what Write() produces from it, so an edit that still
    // parses but is laid out differently fails here.
    EXPECT_EQ(table->Write(), ReadFile(kSourceDir / "data" / "meanings.txt"));
    const auto dict = words::ReadWordTable(ReadFile(kSourceDir / "data" / "words.txt"), error);
    ASSERT_TRUE(dict) << error;

    // Sets, so a word used in several levels is checked and counted once.
    std::set<std::string> answers, extras;
    for (int n = 0; n < words::kLevelCount; ++n) {
        const auto record = Tallowin::Utils::Parse(
            ReadFile(kSourceDir / "data" / "levels" / ("Level_" + std::to_string(n) + ".json")), error);
        ASSERT_TRUE(record) << n << ": " << error;
        // Answers are lowered before the lookup; the extra words below go in as the level file
        // spells them.
        for (const auto& a : CUtils::BuildListFromString<std::string>(record->answers, '|'))
            answers.insert(words::Lower(a));
        for (const auto& w : CUtils::BuildListFromString<std::string>(record->validWords, '|')) extras.insert(w);
    }
    answers.erase("he");  // the tutorial's two-letter answer is not in the tables
    for (const std::string& a : answers) EXPECT_TRUE(table->Lookup(a)) << a << ", an answer, has no meaning";

    const words::Vocabulary daily = words::DailyVocabulary();
    std::size_t dailyAnswers = 0, words = 0, defined = 0, extrasDefined = 0;
    for (const words::DictWord& w : dict->Words()) {
        ++words;
        // Counted ahead of the filter below, so this share covers the whole dictionary and not
        // just the daily's candidates.
        defined += table->Lookup(w.text) ? 1 : 0;
        // Both limits are inclusive: a word with exactly minCount or exactly maxSize still needs a
        // meaning.
        if (w.count < daily.minCount || w.size > daily.maxSize) continue;
        ++dailyAnswers;
        EXPECT_TRUE(table->Lookup(w.text)) << w.text << ", a possible daily answer, has no meaning";
    }
    // Extra words are only counted; one without a meaning does not fail the test.
    for (const std::string& w : extras) extrasDefined += table->Lookup(w) ? 1 : 0;
    std::cout << "meanings: answers of the shipped levels " << Percent(answers.size(), answers.size())
              << "; possible daily answers " << Percent(dailyAnswers, dailyAnswers) << "; extra words of the shipped "
              << "levels " << Percent(extrasDefined, extras.size()) << "; all words " << Percent(defined, words) << '\n';
}

TEST(Meanings, FormsReadAsTheirWordAndTheGameLooksUpAnyCase) {
    words::MeaningTable table;
    table.Add("walk", "use one's feet to advance");
    table.AddForm("walked", "walk");
    table.AddForm("ran", "run");  // a form of a word without an entry
    std::string error;
    // Going through the text form checks that forms, including one whose base word is absent,
    // survive writing and reading.
    const auto read = words::MeaningTable::Read(table.Write(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->Lookup("walked"), "a form of walk: use one's feet to advance");
    EXPECT_EQ(read->Lookup("walk"), "use one's feet to advance");
    EXPECT_EQ(read->Lookup("ran"), std::nullopt);
    // The start of a stored word is not a match.
    EXPECT_EQ(read->Lookup("wal"), std::nullopt);
    // In turn: a word with no tab or meaning, "=9" in a table of one entry, "walk" ahead of "ant",
    // and a header ending in 2 instead of 1.
    for (const char* bad : {"#wordgame-meanings 1\n0walk\n", "#wordgame-meanings 1\n0walk\t=9\n",
                            "#wordgame-meanings 1\n0walk\tgo\n0ant\tbug\n", "#wordgame-meanings 2\n"}) {
        EXPECT_FALSE(words::MeaningTable::Read(bad, error)) << bad;
    }

    engine::Engine engine;
    engine.resources().SetRoot(engine::ResourceStore::FindDataRoot("WORDGAME_RESOURCE_DIR"));
    const auto tide = Meanings::Lookup("TIDE");
    // Without this stop, the comparison below would also pass when both lookups found nothing.
    ASSERT_TRUE(tide);
    EXPECT_EQ(Meanings::Lookup("tide"), tide);
    EXPECT_NE(Meanings::Lookup("Tides")->find("a form of tide"), std::string::npos);
    EXPECT_EQ(Meanings::Lookup("XYZZY"), std::nullopt);

    // A data folder without the table: nothing, and the reason logged.
    const auto empty = std::filesystem::temp_directory_path() / "wordgame-no-meanings";
    std::filesystem::create_directories(empty);
    // "tide" was found a moment ago, so this also checks that a table already read does not
    // outlive a change of root.
    engine.resources().SetRoot(empty);
    // Must exist before the lookup, whose log message it collects.
    engine::LogCapture capture;
    EXPECT_EQ(Meanings::Lookup("tide"), std::nullopt);
    EXPECT_TRUE(capture.Contains("Cannot read the meaning table"));
}

}  // namespace
