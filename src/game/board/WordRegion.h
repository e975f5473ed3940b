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

class LineDrawer;
class Tutorail;
class HandAnimation;
class TextPreview;
class Compliment;
class ExtraWord;
class LineWord;

class WordRegion : public engine::Component, public engine::SceneInstance<WordRegion> {
public:
    LineDrawer* lineDrawer = nullptr;
    Tutorail* tutorial = nullptr;        // falls back to Tutorail::instance
    HandAnimation* animation = nullptr;
    TextPreview* textPreview = nullptr;  // falls back to TextPreview::instance
    Compliment* compliment = nullptr;    // falls back to Compliment::instance
    ExtraWord* extraWord = nullptr;      // falls back to ExtraWord::instance
    engine::GameObject* lineWordsTr = nullptr;  // container of the lines; its origin is the board centre
    engine::GameObject* parentTr = nullptr;     // the board panel, sized to the board
    engine::GameObject* rootCanvas = nullptr;   // the screen root; its width bounds the board
    std::vector<LineWord*> lines;               // in placement order
    std::vector<std::string> validWords;        // lower case
    GameLevel gameLevel;
    float cellSize = 110;  // layout units
    bool isFirstWordCompleted = false;  // tutorial level: THE has been accepted

    static constexpr const char* kLevelCompleteKey = "levelComplete";
    static constexpr float kAvailableHeight = 600;  // layout units
    static constexpr float kSideMargin = 64;
    static constexpr float kMinPanelWidth = 600, kMinPanelHeight = 450, kPanelExtraHeight = 80;
    static constexpr size_t kComplimentAfterLines = 5;

    void Load(const GameLevel& level);
    // Places the lines on the grid, centres the board on lineWordsTr's
    // origin, scales it to fit (never enlarging) and sizes the panel.
    void SetLinesPosition();

    // The word formed on the wheel.
    void CheckAnswer(std::string_view checkWord);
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

    Tutorail* Tutorial() const;

private:
    LineWord* FirstLineNotShown() const;
    void Accept(LineWord& line);
};
