// Input scripts (--script FILE): one command per line.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/ScriptParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptCommand> commands;
    std::string error;
    if (!ScriptParser::Parse(text, commands, error)) {
        if (!error.starts_with("script line ")) fuzz::Fail("a refused script does not name the line", error);
        return 0;
    }
    // Starting at 0 requires a first line of at least 1.
    int previous = 0;
    for (const ScriptCommand& c : commands) {
        // Equal numbers fail too, as a line holds one command: 1, 3, 3 stops at the third.
        if (c.line <= previous) fuzz::Fail("commands out of line order");
        previous = c.line;
        // at(0) throws if an accepted wait has no argument, which ends the run as well.
        if (c.name == "wait" && !ScriptParser::WaitFrames(c.args.at(0))) fuzz::Fail("an accepted wait has no length");
    }
    return 0;
}
