// Fuzz target for everything that parses stored or shipped text: the
// text-list value format, encrypted integers, level records and the game
// configuration, and the downloaded remote configuration document. The
// first byte picks the parser.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "game/flow/CPrefStore.h"
#include "game/flow/CUtils.h"
#include "game/flow/GameConfig.h"
#include "game/flow/LevelLoader.h"
#include "services/GTil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    switch (data[0] % 6) {
        case 0: {
            engine::Preferences().SetString("k", text);
            (void)CPrefStore::GetStringArray("k");
            break;
        }
        case 1: {
            engine::Preferences().SetString("coins", text);
            CPrefStore::useRijndael(true);
            (void)CPrefStore::GetInt("coins", 10);
            CPrefStore::useRijndael(false);
            break;
        }
        case 2: (void)Tallowin::Utils::Parse(text, error); break;
        case 3: (void)GameConfig::Parse(text, error); break;
        case 4:
            try {
                (void)CUtils::BuildListFromString<int32_t>(text, '|');
            } catch (const std::invalid_argument&) {
                // Stored index lists that do not parse are discarded by their readers.
            }
            break;
        case 5: (void)GTil::StoreDocument(text); break;
    }
    return 0;
}
