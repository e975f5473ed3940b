// The program's icon, drawn by the game itself: the letter wheel with three
// letters and the line of a word being spelled, on the game's background.
// `wordgame --scene icon` shows it in a square window; scripts/make_icons.sh
// takes it at each size the desktop and the web page ask for. The maskable
// form (`--scene icon-maskable`) is the same drawing at four fifths of the
// size, inside the circle a phone's home screen may cut the square down to.
#include <cmath>

#include "engine/Render.h"
#include "engine/UI.h"
#include "scenes/Palette.h"
#include "scenes/SceneParts.h"
#include "scenes/Scenes.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace scenes {

namespace {

void BuildIcon(engine::Engine& e, float scale) {
    GameObject& canvas = BuildCameraAndCanvas(e);
    // In a square window the portrait design shows a 1280-unit square.
    const float kDisc = 1120 * scale, kRadius = 330 * scale, kLetter = 380 * scale;
    e.Find("Main Camera")->GetComponent<engine::Camera>()->backgroundColor = palette::kBackgroundTop;
    AddImage(MakeUi(canvas, "IconDisc", {kDisc, kDisc}), palette::kWheelDisc, engine::Shape::Circle);

    const char* letters[] = {"W", "O", "R"};
    Vec2 at[3];
    for (int k = 0; k < 3; ++k) {
        const float a = (90 + 120.f * static_cast<float>(k)) * 3.1415927f / 180;
        at[k] = {kRadius * std::cos(a), kRadius * std::sin(a)};
    }
    // The line of a word being spelled, under the letters: W, then O.
    GameObject& line = canvas.CreateChild("IconLine");
    auto& renderer = line.AddComponent<engine::LineRenderer>();
    renderer.width = 0.9f;
    renderer.color = palette::kLine;
    renderer.SetPositions({Vec3{at[0].x / 100, at[0].y / 100, 0}, Vec3{at[1].x / 100, at[1].y / 100, 0}});
    for (int k = 0; k < 3; ++k) {
        GameObject& letter = MakeUi(canvas, std::string("IconLetter") + letters[k], {kLetter, kLetter}, at[k]);
        AddImage(letter, k < 2 ? palette::kWheelLetterSelected : palette::kWheelLetter, engine::Shape::Circle);
        Label(letter, "Text", letters[k], kLetter * 0.62f, {kLetter, kLetter}, {},
              k < 2 ? palette::kText : palette::kTextDark);
    }
}

}  // namespace

void BuildIconScene(engine::Engine& e) { BuildIcon(e, 1); }

// The safe zone of a maskable icon is the circle of 40% of the side around
// the centre; the disc's edge (43.75% at full size) comes to 35%.
void BuildMaskableIconScene(engine::Engine& e) { BuildIcon(e, 0.8f); }

}  // namespace scenes
