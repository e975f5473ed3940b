// The found-word lists of the extra-words dialog and the level-complete
// card: word buttons in centred rows within an area, a page at a time, each
// showing its word's meaning when pressed.
#pragma once
#include <string>

#include "engine/Object.h"
#include "engine/UI.h"

class WordChips;

namespace scenes {

struct WordChipsLook {
    float fontSize = 30;
    engine::Color face;         // the buttons
    engine::Color pagerFace;    // the page buttons
    std::string emptyText;      // shown while there is no word ("" for none)
    engine::Color emptyColor;
};

// An area of `size` at `position` on `parent`, and the page buttons on its
// left and right when the words need more than one page.
WordChips& BuildWordChips(engine::GameObject& parent, const std::string& name, engine::Vec2 size,
                          engine::Vec2 position, const WordChipsLook& look);

}  // namespace scenes
