// The board manager of the game scene: builds the crossword of a level from
// its answers, checks formed words against it, runs the hint and the pick
// box, saves which cells are revealed and reports the level complete.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "game/flow/GameLevel.h"
#include "game/flow/Prefs.h"
#include "game/flow/WordRoad.h"

class LineDrawer;
class Tutorail;
class HandAnimation;
class ExtraWord;
class LineWord;

// The letter wheel and the scene's flow reach it through the word's road
// (WordRoad.h): the wheel submits words to it, it shows its verdicts on the
// preview and reports a completed level; the tutorial hears its steps.
class WordRegion : public engine::Component, public engine::SceneInstance<WordRegion>, public AnswerCheck {
public:
    WordRegion() {
        if (IsRegisteredInstance()) AnswerCheck::Provide(*this);
    }

    // The drag input, the tutorial and its hands (set with the scene; the
    // board itself does not call them).
    LineDrawer* lineDrawer = nullptr;
    Tutorail* tutorial = nullptr;
    HandAnimation* animation = nullptr;
    AnswerPreview* textPreview = nullptr;  // falls back to the scene's preview
    BoardPraise* compliment = nullptr;     // falls back to the scene's compliments
    ExtraWord* extraWord = nullptr;        // falls back to ExtraWord::instance
    engine::GameObject* lineWordsTr = nullptr;  // container of the lines; its origin is the board centre
    engine::GameObject* parentTr = nullptr;     // the board panel, sized to the board
    engine::GameObject* rootCanvas = nullptr;   // the screen root; its width bounds the board
    std::vector<LineWord*> lines;               // in placement order
    std::vector<std::string> validWords;        // lower case
    GameLevel gameLevel;
    float cellSize = 110;  // layout units
    bool isFirstWordCompleted = false;  // tutorial level: THE has been accepted

    static constexpr const char* kLevelCompleteKey = PrefKeys::LEVEL_COMPLETE;
    static constexpr float kAvailableHeight = 600;  // layout units
    static constexpr float kSideMargin = 64;
    static constexpr float kMinPanelWidth = 600, kMinPanelHeight = 450, kPanelExtraHeight = 80;
    static constexpr size_t kComplimentAfterLines = 5;

    void Load(const GameLevel& level);
    // Places the lines on the grid, centres the board on lineWordsTr's
    // origin, scales it to fit (never enlarging) and sizes the panel.
    void SetLinesPosition();

    // The word formed on the wheel.
    void CheckAnswer(std::string_view checkWord) override;
    // Saves the progress and reports the level complete when every line is
    // shown; a reveal that completes a large board is praised, a board that
    // loads already complete (its level was solved before a stop) is not.
    void CheckGameComplete(bool praise = true);
    void HintClick();
    void PickBoxClick();

    // Progress is kept for the newest level reached only (Prefs::IsLastLevel).
    void SaveLevelProgress();
    std::vector<std::string> GetLevelProgress() const;
    // One entry per placed word, each as long as its word.
    static bool CheckLevelProgress(const std::vector<std::string>& levelProgress,
                                   const std::vector<std::string>& wordList);
    void ClearLevelProgress();

private:
    LineWord* FirstLineNotShown() const;
    void Accept(LineWord& line);
};
