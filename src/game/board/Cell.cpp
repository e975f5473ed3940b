/*
 * Keeps the revealed state of a board position in one place, even when two crossing lines each
 * have a cell there. Reading, revealing and pulsing go through MainCell(), which looks the
 * position up in GameState's mainCells, so position has to be set and the cell registered first. A
 * tap either spends an armed pick box on a hidden position or asks for the meanings of found
 * words.
 */
#include "game/board/Cell.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/UI.h"
#include "game/board/LineWord.h"
#include "game/board/WordRegion.h"
#include "game/flow/DailyPlay.h"
#include "game/flow/DialogRequests.h"
#include "game/flow/GameState.h"
#include "game/flow/Prefs.h"
#include "game/flow/TutorialSteps.h"
#include "game/rewards/PlayerStats.h"

Cell::~Cell() {
    auto it = GameState::Current().mainCells.find(position);
    // A crossing cell that is not the main one must leave the entry alone, as it belongs to
    // another cell.
    if (it != GameState::Current().mainCells.end() && it->second == this) GameState::Current().mainCells.erase(it);
}

Cell& Cell::MainCell() {
    auto it = GameState::Current().mainCells.find(position);
    return it != GameState::Current().mainCells.end() && it->second ? *it->second : *this;
}

const Cell& Cell::MainCell() const { return const_cast<Cell*>(this)->MainCell(); }

bool Cell::IsShown() const { return MainCell()._isShown; }

void Cell::SetIsShown(bool shown) { MainCell()._isShown = shown; }

void Cell::ShowText() {
    if (!letterText) return;
    letterText->SetActive(true);
    if (auto* label = letterText->GetComponentInChildren<engine::Text>(true)) label->text = letter;
}

void Cell::Animate() {
    ShowText();
    if (!letterText) return;
    // Without an animator the letter simply stays at full size.
    auto* animator = letterText->GetComponent<engine::Animator>();
    if (!animator) return;
    // Starts from nothing, so the letter does not flash at full size before "show" grows it.
    letterText->transform.SetLocalScale(0.0f);
    animator->SetTrigger("show");
}

void Cell::Pulse() {
    Cell& main = MainCell();
    if (!main.letterText || !main.letterText->activeInHierarchy()) return;
    if (auto* animator = main.letterText->GetComponent<engine::Animator>()) animator->SetTrigger(kPulseTrigger);
}

void Cell::ShowAnswer() {
    Cell& main = MainCell();
    main._isShown = true;
    main.Animate();
}

void Cell::OnCellClick() {
    WordRegion* board = WordRegion::instance;
    if (!GameState::Current().enablePickBox) {
        // A letter of a found word: the meanings of the found words through it.
        if (!IsShown() || !board || DailyPlay::TutorialInPlay()) return;
        std::vector<std::string> found;
        // At a crossing both words may be found, and then both are listed.
        for (const LineWord* line : board->lines)
            if (line->IsShown() && std::any_of(line->cells.begin(), line->cells.end(),
                                               [this](const Cell* c) { return c->position == position; }))
                found.push_back(line->answer);
        if (!found.empty()) DialogRequests::ShowMeaning(found);
        return;
    }
    // A tap on a revealed letter leaves the pick box armed for another try.
    if (IsShown()) return;
    TutorialSteps::Announce(TutorialStep::CellOpened);
    GameState::Current().enablePickBox = false;
    // The saved flag is cleared along with the one in memory, or Load would arm the used pick box
    // again.
    Prefs::SetPickBoxArmed(false);
    PlayerStats::CountPickBoxUsed();
    ShowAnswer();
    // Saves the new letter too, even when the board is not complete.
    if (board) board->CheckGameComplete();
}
