// Where the program looks for its level records and fonts: the fixed order
// option, environment variable, install prefix, beside the program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace fs = std::filesystem;

namespace {

// Builds throwaway folder trees under the temp directory and checks which data and asset folders
// the engine picks from them, then feeds a resource store good and malformed packs. A Tree
// supplies the paths; a test creates just the folders its case needs, fills a GameFilesSearch and
// compares the result with the expected path. The search cases share this environment variable, so
// its state has to be settled before each search.
constexpr const char* kVar = "WORDGAME_TEST_GAME_FILES_DIR";

// A fake installed tree: <root>/prefix/bin/app with share/app/data and
// bin/data beside it, each made only when a case asks for it.
struct Tree {
    // The process id keeps test processes running at once apart. Two Trees alive in one process
    // would share this root, and constructing the second would delete the first's files.
    fs::path root = fs::temp_directory_path() / ("wordgame-game-files-" + std::to_string(::getpid()));
    fs::path exe = root / "prefix" / "bin" / "app";
    fs::path share = root / "prefix" / "share" / "app";
    fs::path beside = root / "prefix" / "bin";
    fs::path option = root / "option";
    fs::path env = root / "env";
    // Clears what an earlier run with the same process id may have left, since a stray levels
    // folder would change which place wins.
    Tree() { fs::remove_all(root); }
    ~Tree() {
        fs::remove_all(root);
        ::unsetenv(kVar);
    }
    // An empty levels folder is enough for a place to count as holding data.
    static void MakeData(const fs::path& dataDir) { fs::create_directories(dataDir / "levels"); }
};

}  // namespace

TEST(GameFiles, LookedForInAFixedOrder) {
    // Powers of two, so one int can hold a set of places: Env | Share | Beside is 14.
    enum Place { Option = 1, Env = 2, Share = 4, Beside = 8 };
    struct Case {
        const char* name;
        int made;         // places that hold data
        int named;        // places named by the option and the variable
        const char* wins; // "option", "env", "share", "beside" or "" for an error
    };
    const Case cases[] = {
        {"the option comes first", Option | Env | Share | Beside, Option | Env, "option"},
        {"then the variable", Env | Share | Beside, Env, "env"},
        {"then the install prefix", Share | Beside, 0, "share"},
        {"then beside the program", Beside, 0, "beside"},
        {"nothing anywhere", 0, 0, ""},
        {"a named option without data is an error", Share | Beside, Option, ""},
        {"a named variable without data is an error", Share | Beside, Env, ""},
    };
    for (const auto& c : cases) {
        Tree t;
        if (c.made & Option) Tree::MakeData(t.option);
        if (c.made & Env) Tree::MakeData(t.env);
        if (c.made & Share) Tree::MakeData(t.share / "data");
        if (c.made & Beside) Tree::MakeData(t.beside / "data");
        // Made in every case, so the share folder exists even where it holds no data; its presence
        // alone must not make the search succeed.
        fs::create_directories(t.share / "assets" / "fonts");
        // The variable outlives a case, so it is either overwritten or removed here, never left as
        // found.
        if (c.named & Env) ::setenv(kVar, t.env.c_str(), 1);
        else ::unsetenv(kVar);

        engine::GameFilesSearch search;
        if (c.named & Option) search.option = t.option;
        search.optionName = "--resource-dir";
        search.envVar = kVar;
        search.executable = t.exe;
        search.shareFromBin = "../share/app";
        const engine::GameFiles files = engine::FindGameFiles(search);

        // A std::string so that the comparisons below go by content, not by pointer.
        const std::string wins = c.wins;
        const fs::path expected = wins == "option" ? t.option
                                  : wins == "env"  ? t.env
                                  : wins == "share" ? t.share / "data"
                                  : wins == "beside" ? t.beside / "data"
                                                     : fs::path();
        // Paths compare by their elements, so the result must have the ".." of "../share/app"
        // already resolved to equal the expected path.
        EXPECT_EQ(files.data, expected) << c.name;
        EXPECT_EQ(files.found(), !wins.empty()) << c.name;
        if (wins.empty()) {
            EXPECT_NE(files.error.find("cannot find the game data"), std::string::npos) << c.name << files.error;
        }
        // The fonts come from the installed tree wherever the data came from.
        EXPECT_EQ(files.assets, t.share / "assets") << c.name;
    }
}

TEST(GameFiles, AssetsBesideTheNamedDataFolderWinAndATrailingSlashChangesNothing) {
    Tree t;
    Tree::MakeData(t.option / "data");
    fs::create_directories(t.option / "assets" / "fonts");
    fs::create_directories(t.share / "assets" / "fonts");
    engine::GameFilesSearch search;
    // With the slash kept, the path would end in an empty element: it would differ from
    // option/data, and its parent would be option/data instead of option, where the assets are.
    search.option = (t.option / "data").string() + "/";
    search.executable = t.exe;
    search.shareFromBin = "../share/app";
    const engine::GameFiles files = engine::FindGameFiles(search);
    EXPECT_EQ(files.data, t.option / "data");
    EXPECT_EQ(files.assets, t.option / "assets");
}

// The page's data folder comes as one pack; a name the pack lacks is read
// from the folder, and a malformed pack is refused whole.
TEST(GameFiles, APackHoldsNamedTextsAndAMalformedOneIsRefusedWhole) {
    Tree t;
    fs::create_directories(t.root / "data" / "levels");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // store reads it.
    std::ofstream(t.root / "data" / "levels" / "Level_2.json") << "from the folder";
    engine::ResourceStore store;
    store.SetRoot(t.root / "data");
    std::string error;
    // Each entry is a name, a space, a byte count and a newline, then exactly that many bytes with
    // no separator. "line\nline 2" is 4 + 1 + 6 = 11 bytes, so the next name starts right after
    // the 2.
    ASSERT_TRUE(store.SetPackText("config.json 3\n{}\nlevels/Level_0.json 11\nline\nline 2levels/Level_1.json 0\n",
                                  error))
        << error;
    EXPECT_EQ(store.LoadText("config.json"), "{}\n");
    EXPECT_EQ(store.LoadText("levels/Level_0.json"), "line\nline 2");
    // An entry of zero bytes is present and empty, unlike Level_3 below, which yields no text at
    // all.
    EXPECT_EQ(store.LoadText("levels/Level_1.json"), "");
    EXPECT_EQ(store.LoadText("levels/Level_2.json"), "from the folder");
    EXPECT_TRUE(store.Exists("levels/Level_1.json"));
    EXPECT_FALSE(store.LoadText("levels/Level_3.json"));

    // Entries count from 1. In the sixth pack, "a" takes the single byte "x", so "b" begins entry
    // 2, whose size is too large to hold.
    const struct { const char* pack; const char* error; } bad[] = {
        {"", "empty"},
        {"config.json 3\n{}", "past the end"},
        {"config.json\n{}\n", "entry 1"},
        {"config.json 3x\n{}\n", "entry 1"},
        {" 3\n{}\n", "entry 1"},
        {"a 1\nxb 99999999999999999999999\n", "entry 2"},
        {"a 1\nxb", "entry 2"},
    };
    for (const auto& c : bad) {
        EXPECT_FALSE(store.SetPackText(c.pack, error)) << c.pack;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.pack << ": " << error;
        // The folder has no config.json, so this also shows that a refused pack does not leave the
        // earlier good one in place.
        EXPECT_FALSE(store.Exists("config.json")) << c.pack;
        EXPECT_EQ(store.LoadText("levels/Level_2.json"), "from the folder") << c.pack;
    }
    // Created before the call so that it is listening when the message is logged.
    engine::LogCapture log;
    EXPECT_FALSE(store.OpenPack(t.root / "no.pack"));
    EXPECT_TRUE(log.Contains("Cannot read the pack"));
}
