// Short definitions of the words a level can ask for or accept, read once
// from the shipped meaning table (offline; from WordNet), which the page
// downloads after its first frame.
//
//   if (std::optional<std::string> text = Meanings::Lookup("tide")) ...
#pragma once
#include <optional>
#include <string>
#include <string_view>

class Meanings {
public:
    Meanings() = delete;

    // A short definition of `word` (any case, as the board or the wheel
    // spells it), or nothing when the table holds no entry for it or cannot
    // be read (logged once).
    static std::optional<std::string> Lookup(std::string_view word);
    // The table has not come yet (the page downloads it when first looked
    // up): Lookup has nothing until it has.
    static bool StillLoading();
};
