// One letter box of the board. Where word lines cross, each line has its own
// cell at the shared position; the first one registered (the main cell,
// GameState::mainCells) owns the revealed state and is the one on screen.
#pragma once
#include <string>

#include "engine/Object.h"
#include "game/words/Position.h"

class Cell : public engine::Component {
public:
    static constexpr const char* kPulseTrigger = "pulse";

    // The letter display: inactive until the letter is shown; its first child
    // is scaled with the cell size and holds the text label; its animator
    // grows it into view on the trigger "show".
    engine::GameObject* letterText = nullptr;
    std::string letter;  // one code point, UTF-8
    Position position;
    bool _isShown = false;  // meaningful on a main cell only

    ~Cell() override;

    // The main cell of this cell's position (this cell when none is registered).
    Cell& MainCell();
    const Cell& MainCell() const;

    // The revealed state of the position, read from and written to the main cell.
    bool IsShown() const;
    void SetIsShown(bool shown);

    // Shows the letter at once.
    void ShowText();
    // Shows the letter with the appear animation.
    void Animate();
    // Reveals the position: marks the main cell and animates it (again, if
    // it was revealed already).
    void ShowAnswer();
    // Plays the letter's "pulse" clip (the word was found before).
    void Pulse();
    // Tap handler: with the pick box armed, a hidden position is revealed;
    // otherwise a tap on a letter of a found word shows what it means.
    void OnCellClick();
};
