// Level records as shipped in data/levels: JSON with word, answers and
// validWords, refused unless the level can be played to its end.
#include <string>

#include "FuzzSupport.h"
#include "engine/Utf8.h"
#include "game/flow/CUtils.h"
#include "game/flow/LevelLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SilenceLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto level = Tallowin::Utils::Parse(text, error);
    if (!level) {
        if (error.empty()) fuzz::Fail("a refused record gives no reason");
        return 0;
    }
    // What the wheel and the board do with an accepted record.
    const auto answers = CUtils::BuildListFromString<std::string>(level->answers, '|');
    if (answers.empty()) fuzz::Fail("an accepted record has no answers");
    if (engine::utf8::Length(engine::utf8::Trim(level->word)) == 0) fuzz::Fail("an accepted record has no letters");
    for (const auto& answer : answers) (void)engine::utf8::Letters(engine::utf8::ToUpper(answer));
    (void)CUtils::BuildListFromString<std::string>(level->validWords, '|');
    return 0;
}
