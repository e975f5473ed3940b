// Building blocks every scene shares: the fitted camera and screen root,
// the themed background, letterbox bars, the toast strip, buttons and
// labels in the game's look, and the dialog layer (dim overlay, dialog root
// and the controller with every dialog template).
#pragma once
#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/UI.h"
#include "scenes/Palette.h"
#include "scenes/SceneContext.h"

namespace scenes {

// Draw orders above the design area's own content.
inline constexpr int kCoverOrder = 30;    // the letterbox bars
inline constexpr int kOverlayOrder = 50;  // the dim layer behind dialogs
inline constexpr int kDialogOrder = 60;   // dialogs
inline constexpr int kToastOrder = 80;    // messages, over dialogs
inline constexpr int kFocusOrder = 95;    // the keyboard's focus ring, over cards and ads
inline constexpr int kFaderOrder = 100;   // the scene-change cover

// The background pictures the game scene cycles through, level by level.
inline const char* const kThemes[] = {"themes/dusk", "themes/ocean", "themes/forest", "themes/ember"};

// The main camera fitted to the 720-wide design, and the screen root. A
// bottom strip makes the fitted area that much taller and keeps the screen
// root out of it (the banner's place).
engine::GameObject& BuildCameraAndCanvas(engine::Engine& e, float bottomStrip = 0);
// A window wider than tall gets the landscape design, 720 tall and 720 to
// 1720 wide (2.39 : 1); the camera switches between the two designs as the
// window's shape changes, and the scene's layout follows.
inline constexpr float kLandscapeHeight = 720;   // layout units
inline constexpr float kLandscapeWidest = 1720;
void UseLandscapeDesign(engine::Engine& e);
// The full-window background picture.
engine::Image& BuildBackground(engine::GameObject& canvas, const std::string& sprite);
void BuildCover(engine::GameObject& canvas);
void BuildToast(engine::GameObject& canvas, float y = GameSceneContext::kPreviewY);

engine::GameObject& Label(engine::GameObject& parent, const std::string& name, const std::string& text, float size,
                          engine::Vec2 box, engine::Vec2 position, engine::Color color = palette::kText);
engine::GameObject& Panel(engine::GameObject& parent, const std::string& name, engine::Vec2 size,
                          engine::Vec2 position, engine::Color color, float radius);
// A rounded button with a centred label; `onClick` may be empty (a
// component on the object answers the click instead).
engine::GameObject& MakeButton(engine::GameObject& parent, const std::string& name, const std::string& text,
                               engine::Vec2 size, engine::Vec2 position, engine::Color color,
                               std::function<void()> onClick = {}, float fontSize = 40);
// Breaks text into lines (at spaces) that fit the width at that size.
std::string WrapText(const std::string& text, float fontSize, float width, bool bold = true);
// Sets the draw order of every graphic at and below the object.
void SetOrder(engine::GameObject& root, int order);
// Lets presses pass through the object and what is under it (a picture
// over the controls that must not take their presses).
void NoPresses(engine::GameObject& object);

// The dim overlay, the object tagged "DialogRoot" and the dialog controller
// with the templates of every dialog the game has. The overlay starts the
// remote configuration fetch.
void BuildDialogLayer(engine::GameObject& canvas);

// The persistent screen fader (a child of the persistent root).
void BuildScreenFader(engine::GameObject& root);

}  // namespace scenes
