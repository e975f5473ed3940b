/*
 * Turns the scene tree into a flat list of draw items and plays it to the renderer, and converts
 * between world units and screen pixels. DrawScene has CollectDrawItems walk the tree from its
 * roots, parents before children, handing matrix, size, alpha and raycast flags down, then calls
 * Draw on each visible item with one shared DrawContext. The lists live in static buffers reused
 * between calls, so collecting and drawing must not run on two threads at once or nest.
 */
#include "engine/Render.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/UI.h"

namespace engine {

Vec2 DrawContext::WorldToScreen(Vec3 world) const {
    // As Camera::WorldToScreenPoint, with the camera's place read once.
    if (camera)
        return {screenWidth / 2.f + (world.x - cameraPosition.x) * pixelsPerUnit,
                screenHeight / 2.f - (world.y - cameraPosition.y) * pixelsPerUnit};
    // Without a camera the world origin sits at the screen centre. Screen y grows downwards, hence
    // the minus.
    return {screenWidth / 2.f + world.x * pixelsPerUnit, screenHeight / 2.f - world.y * pixelsPerUnit};
}

float Camera::aspect() const {
    const Engine& e = Engine::Current();
    return static_cast<float>(e.screenWidth()) / static_cast<float>(e.screenHeight());
}

// orthographicSize is half the visible height in world units and must not be zero: 720 pixels at
// size 5 give 72 pixels per unit.
float Camera::pixelsPerUnit() const {
    return static_cast<float>(Engine::Current().screenHeight()) / (2 * orthographicSize);
}

// Inverse of WorldToScreenPoint, on the plane z = 0. With a 1280x720 screen, 72 pixels per unit
// and the camera at the origin, (712, 288) gives (1, 1).
Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    const Engine& e = Engine::Current();
    const float ppu = pixelsPerUnit();
    const Vec3 c = transform().position();
    return {c.x + (screen.x - e.screenWidth() / 2.f) / ppu, c.y - (screen.y - e.screenHeight() / 2.f) / ppu, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    const Engine& e = Engine::Current();
    const float ppu = pixelsPerUnit();
    const Vec3 c = transform().position();
    return {e.screenWidth() / 2.f + (world.x - c.x) * ppu, e.screenHeight() / 2.f - (world.y - c.y) * ppu};
}

void SpriteRenderer::Draw(const DrawContext& ctx, const Affine& world, float alpha) {
    ShapeDraw s;
    s.center = ctx.WorldToScreen(world.Apply({}));
    s.size = {size.x * world.ScaleX() * ctx.pixelsPerUnit, size.y * world.ScaleY() * ctx.pixelsPerUnit};
    s.rotation = world.RotationDeg();
    s.shape = shape;
    // The radius follows the x scale alone, so uneven scaling does not stretch the corners.
    s.cornerRadius = cornerRadius * world.ScaleX() * ctx.pixelsPerUnit;
    s.color = color.WithAlpha(color.a * alpha);
    s.sprite = sprite;
    ctx.renderer.DrawShape(s);
}

// The points are taken as world coordinates: the object's matrix is ignored, so moving the object
// does not move its line.
void LineRenderer::Draw(const DrawContext& ctx, const Affine&, float alpha) {
    if (positions.size() < 2) return;
    std::vector<Vec2> pts;
    pts.reserve(positions.size());
    for (const Vec3& p : positions) pts.push_back(ctx.WorldToScreen(p));
    ctx.renderer.DrawPolyline(pts, width * ctx.pixelsPerUnit, color.WithAlpha(color.a * alpha));
}

namespace {
// parentSize: the parent's size() when it has a rectangle (else unused), so
// no object's matrix or rectangle walks up the parents again.
void Collect(GameObject& obj, const Affine& parent, Vec2 parentSize, float alpha, bool raycastable,
             bool interactable, std::vector<DrawItem>& out) {
    if (!obj.activeSelf() || obj.destroyed()) return;
    const Transform& tr = obj.transform;
    const Affine world = parent * tr.LocalMatrixIn(parentSize);
    bool anyDrawable = false;
    // Groups are gathered before any item is pushed, so a group also affects drawables that stand
    // before it in the component list. Alphas multiply down the tree (0.5 inside 0.5 gives 0.25),
    // and a flag once false stays false for all descendants.
    for (const auto& c : obj.components()) {
        if (!c->enabled() || c->destroyed()) continue;
        anyDrawable = anyDrawable || c->drawable();
        if (const CanvasGroup* group = c->canvasGroup()) {
            alpha *= group->alpha;
            raycastable = raycastable && group->blocksRaycasts;
            interactable = interactable && group->interactable;
        }
    }
    // A fully transparent branch is still collected while it blocks raycasts; DrawScene leaves its
    // items undrawn.
    if (alpha <= 0.0f && !raycastable) return;
    const Vec2 size = tr.SizeIn(parentSize);
    if (anyDrawable) {
        const Rect rect = tr.RectOfSize(size);
        // Id 3 owns keys 48 to 63; a 17th drawable would take the first key of id 4.
        uint64_t key = obj.id() << 4;  // up to 16 drawables of one object keep their own keys
        for (const auto& c : obj.components()) {
            if (!c->enabled() || c->destroyed()) continue;
            if (Drawable* d = c->drawable())
                out.push_back({d, c.get(), world, alpha, raycastable, interactable, d->sortingOrder(), key++, rect});
        }
    }
    const Vec2 childParentSize = tr.hasRect() ? size : Vec2{};
    for (const auto& child : obj.children())
        Collect(*child, world, childParentSize, alpha, raycastable, interactable, out);
}
}  // namespace

void CollectDrawItems(Engine& engine, std::vector<DrawItem>& out) {
    out.clear();
    for (const auto& root : engine.roots()) Collect(*root, Affine{}, Vec2{}, 1.f, true, true, out);
    // Most scenes draw in tree order alone: the sort is skipped then.
    auto byOrder = [](const DrawItem& a, const DrawItem& b) { return a.order < b.order; };
    if (std::is_sorted(out.begin(), out.end(), byOrder)) return;
    // The others use a few orders: each, lowest first, takes its items in
    // tree order, which is the stable sort's result without its buffer and
    // moves. Many orders go to the stable sort.
    constexpr size_t kFewOrders = 8;
    static std::vector<int> orders;
    orders.clear();
    for (const DrawItem& item : out)
        if (std::find(orders.begin(), orders.end(), item.order) == orders.end()) {
            orders.push_back(item.order);
            // The ninth distinct order already settles the choice, so the scan stops.
            if (orders.size() > kFewOrders) break;
        }
    if (orders.size() > kFewOrders) {
        std::stable_sort(out.begin(), out.end(), byOrder);
        return;
    }
    std::sort(orders.begin(), orders.end());
    static std::vector<DrawItem> sorted;
    sorted.clear();
    // Items with orders 0, 5, 0, -1 come out as fourth, first, third, second.
    for (int order : orders)
        for (const DrawItem& item : out)
            if (item.order == order) sorted.push_back(item);
    // Swapping keeps both buffers' capacity for the next call.
    out.swap(sorted);
}

void DrawScene(Engine& engine, Renderer& renderer) {
    // Items hold raw pointers into the scene, so the list is rebuilt before each use.
    static std::vector<DrawItem> items;
    CollectDrawItems(engine, items);
    const Camera* cam = Camera::main();
    // Without a camera 12.8 world units fill the screen height, as with an orthographicSize of
    // 6.4.
    const float ppu = cam ? cam->pixelsPerUnit() : engine.screenHeight() / 12.8f;
    DrawContext ctx{renderer, cam, engine.screenWidth(), engine.screenHeight(), ppu,
                    cam ? cam->transform().position() : Vec3{}, Rect{}};
    renderer.BeginFrame(engine.screenWidth(), engine.screenHeight(), cam ? cam->backgroundColor : engine.clearColor);
    for (const DrawItem& item : items)
        if (item.alpha > 0.001f) {
            // Key and rectangle belong to the item about to be drawn, so both are set before its
            // Draw.
            renderer.SetDrawKey(item.key);
            ctx.rect = item.rect;
            item.drawable->Draw(ctx, item.world, item.alpha);
        }
    renderer.EndFrame();
}

}  // namespace engine
