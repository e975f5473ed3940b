#include "game/flow/Meanings.h"

#include <filesystem>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Utf8.h"
#include "game/words/MeaningTable.h"

namespace {

struct LoadedMeanings {
    std::filesystem::path root;
    bool tried = false;
    std::optional<words::MeaningTable> table;
};

// The table of the current resource store, read on first use and again when
// the store's folder changes; while the store still waits for its text
// (the page downloads it after its first frame) nothing is kept, so the
// next look-up reads it again.
const words::MeaningTable* Table() {
    static LoadedMeanings loaded;
    const engine::ResourceStore& store = engine::Engine::Current().resources();
    if (!loaded.tried || loaded.root != store.root()) {
        loaded = LoadedMeanings{store.root(), true, std::nullopt};
        std::string error;
        if (const auto text = store.LoadText(words::kMeaningTableName, &error))
            loaded.table = words::MeaningTable::Read(*text, error);
        if (!loaded.table && store.StillLoading(words::kMeaningTableName)) {
            loaded.tried = false;
            return nullptr;
        }
        if (!loaded.table)
            engine::Log::Error("Cannot read the meaning table " + std::string(words::kMeaningTableName) + ": " + error);
    }
    return loaded.table ? &*loaded.table : nullptr;
}

}  // namespace

bool Meanings::StillLoading() {
    return engine::Engine::Current().resources().StillLoading(words::kMeaningTableName);
}

std::optional<std::string> Meanings::Lookup(std::string_view word) {
    const words::MeaningTable* table = Table();
    if (!table) return std::nullopt;
    return table->Lookup(engine::utf8::ToLower(engine::utf8::Trim(word)));
}
