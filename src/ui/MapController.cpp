#include "ui/MapController.h"

#include <algorithm>
#include <cmath>

#include "game/flow/CUtils.h"
#include "game/flow/Const.h"
#include "game/flow/DailyPlay.h"
#include "game/flow/GameState.h"
#include "game/flow/Prefs.h"
#include "game/flow/Progression.h"
#include "kit/Toast.h"
#include "ui/LevelButton.h"

void MapController::Start() {
    // Stored level numbers are put in order before the map shows them.
    Prefs::RepairLevels();
    BaseController::Start();
    // From here the game scene plays the numbered level again.
    DailyPlay::Leave();
    const int unlocked = Prefs::UnlockedLevel();
    // Past the shipped levels play goes on; only past the very last the
    // banner takes the play button's place.
    const bool noneLeft = unlocked >= Const::MAX_LEVELS;
    if (allSolvedBanner) allSolvedBanner->SetActive(noneLeft);
    if (playButton) playButton->SetActive(!noneLeft);
    if (progressText)
        progressText->text = unlocked <= Const::TOTAL_LEVEL ? std::to_string(std::max(unlocked, 0)) + " / " +
                                                                  std::to_string(Const::TOTAL_LEVEL) + " SOLVED"
                                                            : std::to_string(unlocked) + " SOLVED";
    // The entries run down from the content's top edge, so the entry is
    // brought into view on the negative side.
    if (scrollRect) CUtils::ShowChildInScrollView(*scrollRect, unlocked, levelContent, 0);
    RefreshVisible();
    // What the game scene left to say, said once.
    if (std::string& message = GameState::Current().mapMessage; !message.empty()) {
        if (Toast::instance) Toast::instance->ShowMessage(message, 4);
        message.clear();
    }
}

void MapController::Update() {
    if (!levelContent || !scrollRect) return;
    if (levelContent->transform.anchoredPosition.y != lastOffset_) RefreshVisible();
}

void MapController::SetEntryActive(int index, bool active) {
    engine::GameObject* entry = levelContent->GetChild(index);
    if (!entry) return;
    if (active && entry->childCount() == 0 && entryTemplate) {
        engine::GameObject& look = engine::Engine::Current().Instantiate(entryTemplate, entry, "LevelButton");
        if (auto* button = look.GetComponent<LevelButton>()) button->SetLevel(index);
    }
    entry->SetActive(active);
}

void MapController::RefreshVisible() {
    if (!levelContent || !scrollRect) return;
    const int count = levelContent->childCount();
    const float offset = levelContent->transform.anchoredPosition.y;
    lastOffset_ = offset;
    const float view = scrollRect->transform().size().y;
    const int rows = (count + columns - 1) / std::max(1, columns);
    // Rows that touch the view, one more on each side for the elastic pull.
    const int firstRow = std::clamp(static_cast<int>(std::floor(offset / rowHeight)) - 1, 0, std::max(0, rows - 1));
    const int lastRow = std::clamp(static_cast<int>(std::floor((offset + view) / rowHeight)) + 1, 0, std::max(0, rows - 1));
    const int first = firstRow * columns;
    const int last = std::min(count - 1, (lastRow + 1) * columns - 1);
    for (int i = first_; i <= last_; ++i)
        if (i < first || i > last) SetEntryActive(i, false);
    for (int i = first; i <= last; ++i)
        if (i < first_ || i > last_) SetEntryActive(i, true);
    first_ = first;
    last_ = last;
}

int MapController::LevelToKeepInView() const {
    if (!levelContent || !scrollRect || levelContent->childCount() == 0) return 0;
    const int count = levelContent->childCount();
    const float offset = levelContent->transform.anchoredPosition.y;
    const float view = scrollRect->transform().size().y;
    // Entries hang down from the content's top edge: an entry's depth below
    // that edge is minus its y.
    const int newest = std::clamp(Prefs::UnlockedLevel(), 0, count - 1);
    const float depth = -levelContent->GetChild(newest)->transform.anchoredPosition.y;
    if (depth >= offset && depth <= offset + view) return newest;
    const float firstDepth = -levelContent->GetChild(0)->transform.anchoredPosition.y;
    const int row = static_cast<int>(std::floor((offset + view / 2 - firstDepth) / rowHeight + 0.5f));
    return std::clamp(row * columns + columns / 2, 0, count - 1);
}

void MapController::ShowAfterRelayout(int level) {
    if (!levelContent || !scrollRect) return;
    CUtils::ShowChildInScrollView(*scrollRect, level, levelContent, 0);
    RefreshVisible();
}

void MapController::OnDestroy() {
    if (engine::Engine::Exists()) engine::Engine::Current().UnloadUnusedAssets();
}
