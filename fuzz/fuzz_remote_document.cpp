// The downloaded remote configuration document (a JSON object whose plain
// members are copied into the store).
#include <string>

#include "FuzzSupport.h"
#include "engine/PreferenceStore.h"
#include "services/GTil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SilenceLog();
    engine::Preferences().ResetInMemory();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int stored = GTil::StoreDocument(text);
    if (stored < 0 || stored > static_cast<int>(std::size(GTil::kMembers)))
        fuzz::Fail("more members stored than there are");
    if (engine::Preferences().Entries().size() != static_cast<size_t>(stored)) fuzz::Fail("stored count is wrong");
    return 0;
}
