// Stored lists: the text-list value format ("level_progress", the extra
// words: Base64 header of lengths, '|', the items) and the '|'-separated
// lists of level records and stored letter orders. Whatever reads back
// writes back to the same list.
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/PreferenceStore.h"
#include "game/flow/CPrefStore.h"
#include "game/flow/CUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SilenceLog();
    const std::string text(reinterpret_cast<const char*>(data), size);

    engine::Preferences().SetString("level_progress", text);
    const std::vector<std::string> items = CPrefStore::GetStringArray("level_progress");
    if (!items.empty()) {
        if (!CPrefStore::SetStringArray("level_progress", items)) fuzz::Fail("a list that was read cannot be written");
        if (CPrefStore::GetStringArray("level_progress") != items) fuzz::Fail("the text list does not read back");
    }

    const auto words = CUtils::BuildListFromString<std::string>(text, '|');
    if (CUtils::BuildListFromString<std::string>(CUtils::BuildStringFromCollection(words, '|'), '|') != words)
        fuzz::Fail("the separated list does not read back");
    try {
        const auto numbers = CUtils::BuildListFromString<int32_t>(text, '|');
        if (CUtils::BuildListFromString<int32_t>(CUtils::BuildStringFromCollection(numbers, '|'), '|') != numbers)
            fuzz::Fail("the integer list does not read back");
    } catch (const std::invalid_argument&) {
        // A piece that is not an int32: the readers discard such a list.
    }
    return 0;
}
