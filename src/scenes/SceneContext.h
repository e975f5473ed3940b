// What the parts of a scene builder share while the game scene is assembled.
//
// Coordinates: `canvas` is the UI root (100 layout units per world unit,
// scaled by 1/100) centred on the world origin, where the camera looks. The
// camera fits the design area to the window: always 720 layout units wide,
// 1280 tall on a 9:16 window and up to 1560 on taller ones; the canvas
// follows that area. Positions below are given for the 720 x 1280 design;
// the top bar is pinned to the canvas's top edge and the wheel group to its
// bottom edge, so a taller canvas spreads them apart around the board.
// Objects of the wheel lie in the plane z = 0.
#pragma once
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/UI.h"

class MainController;
class ObjectTemplates;

struct GameSceneContext {
    engine::Engine& engine;
    engine::GameObject& canvas;     // UI root (screen root)
    MainController& controller;
    ObjectTemplates& templates;

    // Design layout, layout units from the canvas centre (y up).
    static constexpr float kDesignWidth = 720;
    static constexpr float kDesignHeight = 1280;
    static constexpr float kTallestDesignHeight = 1560;  // 9:19.5
    static constexpr float kTopBarY = 590;        // coin balance and level title
    static constexpr float kBoardCenterY = 210;   // board panel centre
    static constexpr float kPreviewY = -92;       // word preview, clear of the wheel's top
    static constexpr float kWheelCenterY = -365;  // letter wheel centre, well above the bottom edge
    // The preview's top edge, from the design's bottom edge.
    static constexpr float kPreviewTop = kPreviewY + 38 + kDesignHeight / 2;
    static constexpr float kWheelRadius = 175;    // radius of the letter places
};

// The keys of the game scene's buttons (letters, Backspace and Enter spell
// on the wheel; Escape drops a word, then pauses).
inline constexpr engine::Key kHintKey = engine::Key::F2;
inline constexpr engine::Key kPickBoxKey = engine::Key::F3;
inline constexpr engine::Key kShuffleKey = engine::Key::Space;

// Makes a UI child with a rectangle of the given size at a layout position.
engine::GameObject& MakeUi(engine::GameObject& parent, const std::string& name, engine::Vec2 size,
                           engine::Vec2 position = {});

// Pins a child of the canvas to the canvas's top or bottom edge, keeping the
// place it has on the 720 x 1280 design.
enum class Edge { Top, Bottom };
engine::GameObject& Pin(engine::GameObject& o, Edge edge);

// Adds a coloured image (a plain, rounded or round shape) to an object.
engine::Image& AddImage(engine::GameObject& o, engine::Color color, engine::Shape shape = engine::Shape::Rect,
                        float corner = 0);
// Adds a text label to an object.
engine::Text& AddText(engine::GameObject& o, const std::string& text, float fontSize, engine::Color color);
