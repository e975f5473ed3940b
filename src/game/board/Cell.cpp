#include "game/board/Cell.h"

#include "engine/Animator.h"
#include "engine/UI.h"
#include "game/board/WordRegion.h"
#include "game/flow/GameState.h"
#include "game/flow/Prefs.h"
#include "game/flow/TutorialSteps.h"

Cell::~Cell() {
    auto it = GameState::Current().mainCells.find(position);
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
    if (!GameState::Current().enablePickBox || IsShown()) return;
    WordRegion* board = WordRegion::instance;
    TutorialSteps::Announce(TutorialStep::CellOpened);
    GameState::Current().enablePickBox = false;
    Prefs::SetPickBoxArmed(false);
    ShowAnswer();
    if (board) board->CheckGameComplete();
}
