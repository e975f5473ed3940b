// The game configuration, data/config.json.
#include <string>

#include "FuzzSupport.h"
#include "game/flow/GameConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SilenceLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    // Accepting and refusing both pass; only a refusal that leaves error empty aborts, whatever
    // the bytes were.
    if (!GameConfig::Parse(text, error) && error.empty()) fuzz::Fail("a refused configuration gives no reason");
    return 0;
}
