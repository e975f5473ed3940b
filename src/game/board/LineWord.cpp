/*
 * Lays out one answer as a row or column of cells and reveals them in whole, singly or from saved
 * progress. Build must run first, with answer, cellSize and crossedWord set, since the other
 * methods walk the cells it creates. The revealed state lives in the main cell of each position,
 * so a letter opened through one line counts in the line crossing it.
 */
#include "game/board/LineWord.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Utf8.h"
#include "game/flow/ObjectTemplates.h"
#include "game/board/Cell.h"
#include "game/flow/Const.h"
#include "game/flow/GameState.h"

void LineWord::Build(bool rtl) {
    RTL = rtl;
    const std::vector<std::string> letters = engine::utf8::Letters(answer);
    const int32_t n = static_cast<int32_t>(letters.size());
    numLetters = n;
    const bool horizontal = crossedWord.horizontal;
    const Position origin = crossedWord.position;
    const float step = cellSize + cellSize * Const::CELL_GAP_COEF;
    engine::Engine& engine = engine::Engine::Current();
    const ObjectTemplates* templates = ObjectTemplates::instance;  // the board checked it before building
    if (!templates) return;

    for (int32_t i = 0; i < n; ++i) {
        const int32_t dx = horizontal ? i : 0;
        // A vertical line steps down in y, or up in right-to-left mode: the third letter sits at
        // origin.y - 2 or origin.y + 2.
        const int32_t dy = horizontal ? 0 : (RTL ? i : -i);
        engine::GameObject& object = engine.Instantiate(templates->cell, &gameObject(), "Cell");
        Cell& cell = *object.GetComponent<Cell>();
        cell.letter = letters[static_cast<size_t>(i)];
        // The content is scaled relative to a cell of 100 units, so a cellSize of 110 gives 1.1.
        if (cell.letterText)
            if (engine::GameObject* content = cell.letterText->GetChild(0)) content->transform.SetLocalScale(cellSize / 100);
        object.transform.SetSize({cellSize, cellSize});
        object.transform.SetLocalScale(1.0f);
        cell.position = {origin.x + dx, origin.y + dy};
        // Relative to the line, whose own origin WordRegion::SetLinesPosition places later.
        object.transform.SetLocalPosition({static_cast<float>(dx) * step, static_cast<float>(dy) * step, 0});
        cells.push_back(&cell);
    }

    for (Cell* cell : cells) {
        // try_emplace keeps the cell an earlier line registered. The later one is switched off so
        // the letter is not drawn twice, but stays in cells, where index i must still mean letter
        // i.
        auto [it, registered] = GameState::Current().mainCells.try_emplace(cell->position, cell);
        if (!registered) cell->gameObject().SetActive(false);
    }
}

bool LineWord::IsShown() const {
    // A line without cells counts as shown.
    for (const Cell* cell : cells)
        if (!cell->IsShown()) return false;
    return true;
}

void LineWord::Pulse() {
    for (Cell* cell : cells) cell->Pulse();
}

void LineWord::ShowAnswer() {
    for (Cell* cell : cells) cell->ShowAnswer();
}

void LineWord::ShowHint() {
    const auto hidden = [](const Cell* cell) { return !cell->IsShown(); };
    // Horizontal right-to-left lines are searched from the back of cells; when nothing is hidden,
    // no cell changes.
    if (RTL && crossedWord.horizontal) {
        auto it = std::find_if(cells.rbegin(), cells.rend(), hidden);
        if (it != cells.rend()) (*it)->ShowAnswer();
    } else {
        auto it = std::find_if(cells.begin(), cells.end(), hidden);
        if (it != cells.end()) (*it)->ShowAnswer();
    }
}

void LineWord::SetProgress(std::string_view progress) {
    const std::u32string marks = engine::utf8::Decode(progress);
    // Marks beyond the cells, or cells beyond the marks, are ignored.
    const size_t count = std::min(marks.size(), cells.size());
    for (size_t i = 0; i < count; ++i) {
        if (marks[i] != U'1') continue;
        Cell& cell = *cells[i];
        cell.SetIsShown(true);
        // This line's own cell may be the inactive one at a crossing, so the text is shown on the
        // main cell.
        cell.MainCell().ShowText();
    }
}
