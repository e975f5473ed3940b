// What the parts of a scene builder share while the game scene is assembled.
//
// Coordinates: the camera shows 12.8 world units of height around the world
// origin; `canvas` is the UI root, 720 x 1280 layout units (100 per world
// unit, scaled by 1/100), centred on the origin, so a UI object's layout
// position (x, y) is the world point (x / 100, y / 100, 0). Objects of the
// wheel lie in the plane z = 0.
#pragma once
#include "engine/Engine.h"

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
    static constexpr float kTopBarY = 580;        // coin balance and level title
    static constexpr float kBoardCenterY = 210;   // board panel centre
    static constexpr float kPreviewY = -115;      // word preview
    static constexpr float kWheelCenterY = -390;  // letter wheel centre
    static constexpr float kWheelRadius = 175;    // radius of the letter places
};

// Makes a UI child with a rectangle of the given size at a layout position.
engine::GameObject& MakeUi(engine::GameObject& parent, const std::string& name, engine::Vec2 size,
                           engine::Vec2 position = {});
