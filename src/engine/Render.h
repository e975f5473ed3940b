// World-space drawing: the orthographic camera, sprites and poly-lines, and
// the draw pass that walks the scene tree in order.
#pragma once
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/Object.h"

namespace engine {

class Engine;
class Camera;

// What the draw pass hands to each drawable.
struct DrawContext {
    Renderer& renderer;
    const Camera* camera;
    int screenWidth;
    int screenHeight;
    float pixelsPerUnit;  // screen pixels per world unit
    Vec3 cameraPosition;  // the camera's world position, read once for the pass
    // The drawn object's rectangle in its own space (Transform::rect()), as
    // the walk found it; set for each drawable before it draws.
    Rect rect;
    Vec2 WorldToScreen(Vec3 world) const;
};

// Anything the draw pass draws. The order is the sorting order first, then
// the order of the scene tree (later children over earlier ones).
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual int sortingOrder() const { return 0; }
    virtual void Draw(const DrawContext& ctx, const Affine& world, float alpha) = 0;
    // UI hit testing: whether the drawable takes pointer presses.
    virtual bool raycastTarget() const { return false; }
};

// The scene's camera; the engine draws through it and converts the pointer
// with it. A scene holds one (a second is a setup error, as for every
// registered instance).
class Camera : public Component, public SceneInstance<Camera> {
public:
    float orthographicSize = 6.4f;  // half the visible height in world units
    Color backgroundColor{0, 0, 0, 1};

    static Camera* main() { return instance; }
    // Screen pixels (origin top-left, y down) to the world plane z = 0.
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;
    float aspect() const;
    float pixelsPerUnit() const;
};

class SpriteRenderer : public Component, public Drawable {
public:
    std::string sprite;
    Color color;
    Vec2 size{1, 1};  // world units
    Shape shape = Shape::Rect;
    float cornerRadius = 0;  // world units
    int order = 0;
    int sortingOrder() const override { return order; }
    void Draw(const DrawContext& ctx, const Affine& world, float alpha) override;
};

class LineRenderer : public Component, public Drawable {
public:
    std::vector<Vec3> positions;  // world space
    float width = 0.1f;           // world units
    Color color;
    int order = 0;                // draw-order layer

    void SetPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(0, n))); }
    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositions(const std::vector<Vec3>& points) { positions = points; }
    int sortingOrder() const override { return order; }
    void Draw(const DrawContext& ctx, const Affine& world, float alpha) override;
};

// Draws every active drawable of the scene through the renderer.
void DrawScene(Engine& engine, Renderer& renderer);

// One drawable with its world matrix and inherited group alpha, in draw order.
struct DrawItem {
    Drawable* drawable;
    Component* component;
    Affine world;
    float alpha;
    bool raycastable;   // no enclosing group blocks pointer presses
    bool interactable;  // no enclosing group turned interaction off
    int order;          // the drawable's sorting order
    uint64_t key;  // the drawable's own, the same in every frame
    Rect rect;     // its object's Transform::rect()
};
void CollectDrawItems(Engine& engine, std::vector<DrawItem>& out);

}  // namespace engine
