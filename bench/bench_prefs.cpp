/*
 * Measures saving one changed key to a preference file in a temporary folder, after a bulk fill
 * has been saved. The cases differ in what surrounds the save: a store kept open, a store opened
 * and closed on every pass, and an encrypted write through CPrefStore into the shared global
 * store.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/PreferenceStore.h"
#include "game/flow/CPrefStore.h"
#include "game/flow/Prefs.h"

namespace fs = std::filesystem;

namespace {

class BenchDir {
public:
    BenchDir() {
        std::string pattern = (fs::temp_directory_path() / "prefbench-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs this writable string, not a literal.
        path_ = mkdtemp(pattern.data());
    }
    ~BenchDir() {
        // With an error code, a failed removal doesn't throw out of the destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path File() const { return path_ / "prefs.db"; }

private:
    fs::path path_;
};

// A store the size of a long-played game: about 200 keys of both types.
void Fill(engine::PreferenceStore& store) {
    for (int i = 0; i < 100; ++i) {
        store.SetInt("numhint_used_" + std::to_string(i), i);
        store.SetString("pan_word_indexes_v2_" + std::to_string(i), "3|1|0|2|4");
    }
}

void BM_SaveOneChangedKey(benchmark::State& state) {
    BenchDir dir;
    engine::PreferenceStore store;
    store.Open(dir.File());
    Fill(store);
    store.Save();
    int32_t value = 0;
    for (auto _ : state) {
        // Counting up gives 1, 2, 3, so no pass stores the value already there.
        store.SetInt("current_level", ++value);
        if (!store.Save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveOneChangedKey);

// What a start and an exit do to the store: open the file written by the
// previous run (its log kept beside it), commit one changed key, close.
void BM_OpenCommitOneKeyAndClose(benchmark::State& state) {
    BenchDir dir;
    {
        // This block closes the first store before the loop opens the same file.
        engine::PreferenceStore store;
        store.Open(dir.File());
        Fill(store);
        store.Save();
    }
    int32_t value = 0;
    for (auto _ : state) {
        engine::PreferenceStore store;
        if (!store.Open(dir.File())) state.SkipWithError("open failed");
        store.SetInt("numof_enter_scene_home", ++value);
        if (!store.Save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_OpenCommitOneKeyAndClose)->UseRealTime();

void BM_EncryptedCoinsWriteAndSave(benchmark::State& state) {
    BenchDir dir;
    engine::PreferenceStore& store = engine::Preferences();
    store.Open(dir.File());
    Fill(store);
    store.Save();
    int32_t coins = 0;
    for (auto _ : state) {
        // Encryption is a global switch, on only around this write.
        CPrefStore::useRijndael(true);
        CPrefStore::SetInt(PrefKeys::CURRENCY, ++coins);
        CPrefStore::useRijndael(false);
        if (!CPrefStore::Save()) state.SkipWithError("save failed");
    }
    // The global store outlives dir, so it is reset before the folder is deleted.
    store.ResetInMemory();
}
BENCHMARK(BM_EncryptedCoinsWriteAndSave);

}  // namespace
