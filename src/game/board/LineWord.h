// One word line of the board: the answer and its cells in letter order.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "game/words/CrosswordGenerator.h"

class Cell;

class LineWord : public engine::Component {
public:
    std::string answer;  // upper case, UTF-8; one cell per code point
    float cellSize = 110;
    std::vector<Cell*> cells;
    int32_t numLetters = 0;
    CrossedWord crossedWord;
    bool RTL = false;

    // Creates one cell per letter from the cell template at its place in the
    // line and registers the main cell of every new position.
    void Build(bool rtl);

    // No cell hidden.
    bool IsShown() const;
    // Reveals every cell in letter order.
    void ShowAnswer();
    // Pulses every cell: the player formed a word that is already shown.
    void Pulse();
    // Reveals one hidden cell: the last one of a horizontal line in
    // right-to-left mode, the first one otherwise.
    void ShowHint();
    // Restores saved progress: '1' reveals the cell at that index (in code
    // points) without animation, any other character leaves it hidden.
    void SetProgress(std::string_view progress);
};
