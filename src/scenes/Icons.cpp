/*
 * Composes each icon as a small tree of UI images: a scaled frame whose children are circles and
 * rounded rectangles, placed around its centre in design units. A builder calls Frame first, then
 * adds shapes through Piece, directly or by way of Bar and Arrow, and returns the frame for the
 * caller to place or recolour. No state is kept between calls: the colour lives in the images,
 * where TintIcon overwrites it.
 */
#include "scenes/Icons.h"

#include <cmath>
#include <vector>

#include "scenes/SceneContext.h"

using engine::Color;
using engine::GameObject;
using engine::Shape;
using engine::Vec2;

namespace scenes {

namespace {

constexpr float kDesign = 100;  // icons are drawn in a 100-unit box, then scaled
constexpr float kPi = 3.1415927f;

// The size is carried by the frame's local scale, so setting another scale on a returned icon
// replaces its size. With `size` 50 the scale is 0.5, and a 52-unit circle shows 26 units across.
GameObject& Frame(GameObject& parent, float size) {
    GameObject& icon = MakeUi(parent, "Icon", {kDesign, kDesign});
    icon.transform.SetLocalScale(size / kDesign);
    return icon;
}

void Piece(GameObject& icon, Vec2 size, Vec2 at, Shape shape, Color color, float corner = 0, float degrees = 0) {
    GameObject& o = MakeUi(icon, "Part", size, at);
    o.transform.SetLocalRotation(degrees);
    // Parts take no pointer hits, so an icon lying on a button leaves the press to the button.
    AddImage(o, color, shape, corner).raycast = false;
}

void Bar(GameObject& icon, Vec2 from, Vec2 to, float width, Color color) {
    const Vec2 d{to.x - from.x, to.y - from.y};
    // The extra `width` puts half a width past each end, so the round caps centre on `from` and
    // `to` and strokes sharing an end join. From -35 to 35 at width 7 gives 77, reaching 38.5 each
    // way.
    const float length = std::sqrt(d.x * d.x + d.y * d.y) + width;
    Piece(icon, {length, width}, {(from.x + to.x) / 2, (from.y + to.y) / 2}, Shape::RoundedRect, color, width / 2,
          std::atan2(d.y, d.x) * 180 / kPi);
}

// An arrow from `from` to the tip `to`, with a two-stroke head.
void Arrow(GameObject& icon, Vec2 from, Vec2 to, float width, Color color) {
    Bar(icon, from, to, width, color);
    // This angle points from the tip back to the tail, so the head strokes trail behind the tip
    // whichever way the arrow runs.
    const float back = std::atan2(from.y - to.y, from.x - to.x);
    constexpr float kHead = 16, kSpread = 0.75f;  // head stroke length, half angle (radians)
    for (float side : {-1.f, 1.f}) {
        const float a = back + side * kSpread;
        Bar(icon, to, {to.x + kHead * std::cos(a), to.y + kHead * std::sin(a)}, width, color);
    }
}

}  // namespace

GameObject& BulbIcon(GameObject& parent, float size, Color color) {
    GameObject& icon = Frame(parent, size);
    Piece(icon, {52, 52}, {0, 12}, Shape::Circle, color);             // the glass
    Piece(icon, {28, 22}, {0, -14}, Shape::RoundedRect, color, 6);     // where it narrows
    Piece(icon, {26, 7}, {0, -29}, Shape::RoundedRect, color, 3.5f);   // the screw base
    Piece(icon, {18, 7}, {0, -39}, Shape::RoundedRect, color, 3.5f);
    // Measured from the glass's centre at y 12: radius 26 for the glass, 35 for a ray's capped
    // inner end, leaving a gap of 9.
    for (float degrees : {30.f, 90.f, 150.f}) {                        // rays
        const float a = degrees * kPi / 180;
        Bar(icon, {38 * std::cos(a), 12 + 38 * std::sin(a)}, {46 * std::cos(a), 12 + 46 * std::sin(a)}, 6, color);
    }
    return icon;
}

GameObject& HandIcon(GameObject& parent, float size, Color color) {
    GameObject& icon = Frame(parent, size);
    Piece(icon, {15, 42}, {-6, 20}, Shape::RoundedRect, color, 7.5f);   // the pointing finger
    Piece(icon, {40, 36}, {4, -14}, Shape::RoundedRect, color, 12);     // the palm and folded fingers
    for (int k = 0; k < 3; ++k)                                          // their knuckles
        Piece(icon, {13, 18}, {-2.f + k * 12.5f, 4}, Shape::RoundedRect, color, 6.5f);
    Piece(icon, {13, 28}, {-20, -8}, Shape::RoundedRect, color, 6.5f, 35);  // the thumb
    return icon;
}

GameObject& CalendarIcon(GameObject& parent, float size, Color color) {
    GameObject& icon = Frame(parent, size);
    Piece(icon, {76, 22}, {0, 22}, Shape::RoundedRect, color, 5);  // the top band
    // The sides start at y 16, inside the band (11 to 33), so no gap shows.
    Bar(icon, {-35, 16}, {-35, -36}, 7, color);                      // the page's edges
    Bar(icon, {35, 16}, {35, -36}, 7, color);
    Bar(icon, {-35, -36}, {35, -36}, 7, color);
    for (float x : {-20.f, 20.f}) Piece(icon, {9, 20}, {x, 38}, Shape::RoundedRect, color, 4.5f);  // the rings
    for (int row = 0; row < 2; ++row)                                // the days
        for (int col = 0; col < 3; ++col)
            Piece(icon, {12, 10}, {-18.f + col * 18.f, -4.f - row * 17.f}, Shape::RoundedRect, color, 2);
    return icon;
}

GameObject& ChartIcon(GameObject& parent, float size, Color color) {
    GameObject& icon = Frame(parent, size);
    const float heights[] = {34, 58, 46};
    // Half the height is added to -30 so the columns share one foot: 34 tall centres at -13.
    for (int k = 0; k < 3; ++k)
        Piece(icon, {18, heights[k]}, {-24.f + k * 24.f, -30 + heights[k] / 2}, Shape::RoundedRect, color, 4);
    Bar(icon, {-40, -36}, {40, -36}, 7, color);  // the base line
    return icon;
}

GameObject& ShuffleIcon(GameObject& parent, float size, Color color) {
    GameObject& icon = Frame(parent, size);
    Arrow(icon, {-30, 14}, {30, 14}, 8, color);
    Arrow(icon, {30, -14}, {-30, -14}, 8, color);
    return icon;
}

void TintIcon(GameObject& icon, Color color) {
    std::vector<engine::Image*> parts;
    // Any image below the object passed in is recoloured, alpha included.
    icon.GetComponentsInChildren(parts, true);
    for (engine::Image* part : parts) part->color = color;
}

}  // namespace scenes
