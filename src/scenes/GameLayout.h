// The game scene's arrangement for the window's shape. The scene is built
// for the 720-wide portrait design; GroupGameScene then gathers what is
// pinned to the bottom edge (wheel, preview, buttons and what belongs to
// them) into one "Controls" group and the board into a "BoardArea" group.
// GameLayout places the two: in portrait the controls stay on the bottom
// edge and the board fills the room between the top bar and the preview;
// on a window wider than tall the board takes the left side and the
// controls the right, each as large as the room allows. It lays out again
// whenever the screen fit changes or the board changes size, so a resize
// (also one that turns the window from portrait to landscape) takes effect
// at once, and the wheel's places follow, mid-drag too.
#pragma once
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "presentation/ScreenFitHooks.h"

namespace scenes {

// Moves the bottom-pinned children of the canvas into "Controls", the board
// panel into "BoardArea", and anchors the top bar's side items to the
// canvas's sides. Called once the whole scene is built; returns the layout.
class GameLayout;
GameLayout& GroupGameScene(engine::GameObject& canvas);

// How much a card made for the portrait design is shrunk to fit the window;
// its own appear animation scales by it.
class FitScale : public engine::Component {
public:
    float fit = 1;
};

// Dialogs are made for the portrait design's height; in a landscape window
// the dialog root is scaled so the tallest one fits.
void FitDialogs(engine::GameObject* dialogRoot, bool landscape, engine::Vec2 canvasSize);

// Where an object's rectangle was put when its scene was built; the scene
// layouts put things back there when the window turns portrait again.
struct Placement {
    engine::GameObject* object = nullptr;
    engine::Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    engine::Vec3 scale;
    float rotation = 0;

    static Placement Of(engine::GameObject& o);
    void Restore() const;
};

// The home and map scenes' arrangement for the window's shape: `arrange`
// runs when the scene starts, at every screen fit and whenever the canvas
// changes size, with whether the camera uses its landscape design. The
// portrait arrangement is the one the scene was built with.
class SceneLayout : public engine::Component {
public:
    engine::GameObject* canvas = nullptr;
    std::function<void(bool landscape, engine::Vec2 canvasSize)> arrange;

    bool landscape() const { return landscape_; }
    void Relayout();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override { subscription_.Cancel(); }

private:
    ScreenSizeSubscription subscription_;
    engine::Vec2 canvasSize_;
    bool landscape_ = false;
};

class GameLayout : public engine::Component {
public:
    engine::GameObject* canvas = nullptr;
    engine::GameObject* controls = nullptr;
    engine::GameObject* boardArea = nullptr;
    engine::GameObject* boardPanel = nullptr;
    engine::GameObject* dialogRoot = nullptr;
    FitScale* winCard = nullptr;  // the level-complete card
    // The tutorial's hint guide and its pointer, as built (between the board
    // and the wheel, pointing down). The extra-words button stands above the
    // hint button: in portrait the pointer aims past it at the hint button;
    // in landscape the guide goes under the wheel and points up at the hint
    // button.
    Placement hintGuide, hintGuidePointer;
    engine::GameObject* hintButton = nullptr;

    // Layout units of the design.
    static constexpr float kTopBarHeight = 100;   // the top bar, from the canvas's top edge
    static constexpr float kGap = 16;             // between the board, the top bar and the preview
    static constexpr float kControlsWidth = 720;  // what the controls group holds, from its bottom
    static constexpr float kControlsHeight = 600;
    static constexpr float kMargin = 24;          // landscape: around the two sides; a grown board's sides
    static constexpr float kTallRise = 0.5f;      // portrait: the controls' rise, of the height beyond the design
    static constexpr float kTallBoardGrowth = 1.25f;  // portrait: the most a board grows on a taller phone
    static constexpr float kTallestDialog = 1000; // landscape: dialogs are scaled to fit this in
    static constexpr float kWinCardRise = 60;     // its centre above the canvas's
    static constexpr float kWinCardHeight = 960;  // the level-complete card, its ribbon and margins
    static constexpr float kWinCardMargins = 320;  // of that, all but the card
    static constexpr float kGuideUnderWheel = 84;  // landscape: the hint guide's top, above the controls' bottom

    bool landscape() const { return landscape_; }
    // The room the board was fitted into, in canvas layout units.
    engine::Rect boardRoom() const { return boardRoom_; }

    void Relayout();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override { subscription_.Cancel(); }

private:
    static constexpr float kGuidePointerInset = 60;  // landscape: the pointer from the guide's left edge
    static constexpr float kGuideEdgeGap = 8;        // landscape: the least room under a shrunk guide
    static constexpr float kGuideAimClear = 120;     // portrait: the pointer right of the hint button's column
    static constexpr float kGuideAimInset = 10;      // portrait: the pointer's centre inside the guide's bottom edge
    static constexpr float kGuideAimScale = 1.25f;   // portrait: a turned pointer is a little larger, to show as far
    // `roomBelow`: the controls' layout units under their bottom edge.
    void PlaceHintGuide(float roomBelow);

    ScreenSizeSubscription subscription_;
    engine::Vec2 panelSize_;
    engine::Vec2 canvasSize_;
    bool landscape_ = false;
    engine::Rect boardRoom_;
};

}  // namespace scenes
