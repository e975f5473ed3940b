// Stored lists: the text-list value format ("level_progress", the extra
// words: Base64 header of lengths, '|', the items) and the '|'-separated
// lists of level records and stored letter orders. Whatever reads back
// writes back to the same list.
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
    // A list with a piece that is not an int32 reads as nothing; the readers
    // discard it.
    std::string error;
    if (const auto numbers = CUtils::BuildIntListFromString(text, '|', error)) {
        const auto again = CUtils::BuildIntListFromString(CUtils::BuildStringFromCollection(*numbers, '|'), '|', error);
        if (!again || *again != *numbers) fuzz::Fail("the integer list does not read back");
    } else if (error.empty()) {
        fuzz::Fail("an integer list was refused without a reason");
    }
    return 0;
}
