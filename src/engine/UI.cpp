/*
 * Draws images and text, scrolls content, and turns the mouse into pointer events. On a press,
 * EventSystem::Process picks the topmost object with Raycast and looks upward from it for one
 * handler for the press and one for dragging. Moves and the release then go to those same handlers
 * by id, whatever lies under the pointer. Button and ScrollView react to such events. The current
 * press lives in gPointer, and enabling a ModalLayer cancels a press held outside that layer.
 */
#include "engine/UI.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/Guard.h"
#include "engine/Input.h"

namespace engine {

// Finds the box in pixels: a width of 2 units at scale 0.5 and 100 pixels per unit gives 100.
// Without a rectangle, a unit square around the origin stands in. unitToPixel follows the vertical
// scale, so font sizes, corners and borders scale with height.
void Graphic::ScreenBox(const DrawContext& ctx, const Affine& world, Vec2& center, Vec2& size,
                        float& unitToPixel) const {
    const Rect r = transform().hasRect() ? ctx.rect : Rect{-0.5f, -0.5f, 1, 1};
    center = ctx.WorldToScreen(world.Apply(Vec3(r.center())));
    unitToPixel = world.ScaleY() * ctx.pixelsPerUnit;
    size = {r.width * world.ScaleX() * ctx.pixelsPerUnit, r.height * unitToPixel};
}

void Image::Draw(const DrawContext& ctx, const Affine& world, float alpha) {
    ShapeDraw s;
    float unit = 1;
    ScreenBox(ctx, world, s.center, s.size, unit);
    if (s.size.x < 0.01f || s.size.y < 0.01f) return;
    s.rotation = world.RotationDeg();
    s.shape = shape;
    s.cornerRadius = cornerRadius * unit;
    s.color = color.WithAlpha(color.a * alpha);
    s.sprite = sprite;
    s.fillMethod = fillMethod;
    s.fillAmount = fillAmount;
    s.outline = outline;
    s.outlineWidth = outlineWidth * unit;
    // A border: the whole shape in its colour, the face inset by its width.
    const float b = border * unit;
    // The border needs a filled shape without a sprite, larger than two border widths on both
    // axes, so the face keeps a positive size. With a border of 4 pixels, a 100 by 40 box gets a
    // 92 by 32 face, and a corner radius of 10 becomes 6 so that both curves share a centre.
    if (b > 0 && !outline && shape != Shape::Ring && sprite.empty() && s.size.x > 2 * b && s.size.y > 2 * b) {
        ShapeDraw edge = s;
        edge.color = borderColor.WithAlpha(borderColor.a * alpha);
        // The border is drawn whole; a partial fill applies to the face only.
        edge.fillMethod = FillMethod::None;
        ctx.renderer.DrawShape(edge);
        s.size = {s.size.x - 2 * b, s.size.y - 2 * b};
        if (shape == Shape::RoundedRect) s.cornerRadius = std::max(0.f, s.cornerRadius - b);
    }
    ctx.renderer.DrawShape(s);
}

// Measured at the text's own font size, before any world scale is applied.
float Text::preferredWidth() const { return Engine::Current().fontMetrics().TextWidth(text, fontSize, bold); }

void Text::Draw(const DrawContext& ctx, const Affine& world, float alpha) {
    if (text.empty()) return;
    TextDraw t;
    float unit = 1;
    ScreenBox(ctx, world, t.center, t.boxSize, unit);
    t.text = text;
    t.fontSize = fontSize * unit;
    // Tested after scaling, so text shrunk below one pixel is not drawn.
    if (t.fontSize < 1) return;
    t.color = color.WithAlpha(color.a * alpha);
    t.align = align;
    t.bold = bold;
    t.rotation = world.RotationDeg();
    ctx.renderer.DrawText(t);
}

// ---- Button ----------------------------------------------------------------

void Button::Click() {
    // Click can be called from code as well as by the pointer, so the state is checked here and
    // not only on input.
    if (!interactable || !isActiveAndEnabled()) return;
    onClick.Emit();
}

// Remembers the scale at the moment of the press. pressed_ is set only if the button really
// shrank, so OnPointerUp and OnDisable restore nothing otherwise.
void Button::OnPointerDown(const PointerEvent&) {
    if (!interactable || !Engine::Current().pressesShrink) return;
    pressed_ = true;
    restScale_ = transform().localScale();
    transform().SetLocalScale(restScale_ * pressedScale);
}

void Button::OnPointerUp(const PointerEvent&) {
    if (!pressed_) return;
    pressed_ = false;
    transform().SetLocalScale(restScale_);
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

// A disabled component gets no more pointer events, so the release would never restore the scale;
// it has to happen here.
void Button::OnDisable() {
    if (pressed_) {
        pressed_ = false;
        transform().SetLocalScale(restScale_);
    }
}

// ---- ScrollView ------------------------------------------------------------

Vec2 ScrollView::ScreenDeltaToLocal(Vec2 delta) const {
    // Screen pixels to the viewport's local units (y flips: screen y runs down).
    const Camera* cam = Camera::main();
    // Without a camera, 100 pixels count as one unit. At that rate, a drag of 50 pixels in a
    // viewport scaled by 0.5 is 1 local unit.
    const float ppu = cam ? cam->pixelsPerUnit() : 100.f;
    const Affine m = transform().LocalToWorld();
    // A zero scale is replaced by 1 to avoid dividing by zero.
    const float sx = m.ScaleX() > 0 ? m.ScaleX() : 1, sy = m.ScaleY() > 0 ? m.ScaleY() : 1;
    return {delta.x / ppu / sx, -delta.y / ppu / sy};
}

// How far the content can scroll on each axis: 300 units of content in a view of 200 gives 100,
// and content smaller than the view gives 0.
Vec2 ScrollView::Range() const {
    if (!content) return {};
    const Vec2 view = transform().size();
    const Vec2 size = content->transform.size();
    return {std::max(0.f, size.x - view.x), std::max(0.f, size.y - view.y)};
}

// Content anchored at the viewport's top-left with a top-left pivot: x runs
// from 0 to -range.x, y from 0 to +range.y.
Vec2 ScrollView::Overshoot() const {
    // The result is signed, so subtracting it from the position lands on the edge. With a range of
    // 100, y = 130 gives 30, y = -20 gives -20, and anything between 0 and 100 gives 0.
    if (!content) return {};
    const Vec2 range = Range();
    const Vec2 p = content->transform.anchoredPosition;
    Vec2 o;
    if (p.x > 0) o.x = p.x;
    else if (p.x < -range.x) o.x = p.x + range.x;
    if (p.y < 0) o.y = p.y;
    else if (p.y > range.y) o.y = p.y - range.y;
    return o;
}

// x runs from 0 at the left to 1 at the right, y from 1 at the top to 0 at the bottom: with a
// range of 100, an offset of 25 gives y = 0.75. An axis with nothing to scroll reports 0.
Vec2 ScrollView::normalizedPosition() const {
    if (!content) return {};
    const Vec2 range = Range();
    const Vec2 p = content->transform.anchoredPosition;
    return {range.x > 0 ? Clamp01(-p.x / range.x) : 0.f, range.y > 0 ? Clamp01(1 - p.y / range.y) : 0.f};
}

// Inverse of normalizedPosition for the enabled axes. Clearing the velocity keeps leftover inertia
// from carrying the content away again.
void ScrollView::SetNormalizedPosition(Vec2 position) {
    if (!content) return;
    const Vec2 range = Range();
    Vec2& p = content->transform.anchoredPosition;
    if (horizontal) p.x = -Clamp01(position.x) * range.x;
    if (vertical) p.y = (1 - Clamp01(position.y)) * range.y;
    velocity = {};
    onValueChanged.Emit(normalizedPosition());
}

void ScrollView::ScrollIntoView(const GameObject& object, float margin) {
    if (!content || !object.IsChildOf(*content) || !object.transform.hasRect()) return;
    // The object's box in the viewport's own units.
    const Rect r = object.transform.rect();
    const Affine toView = transform().LocalToWorld().Inverse() * object.transform.LocalToWorld();
    // The limits start inverted so the first corner sets both. All four corners are needed because
    // rotation can make any of them the outermost.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vec2 corner : {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y + r.height}, Vec2{r.x, r.y + r.height},
                              Vec2{r.x + r.width, r.y}}) {
        const Vec3 p = toView.Apply(Vec3(corner));
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const Rect view = transform().rect();
    // How far the content must move on one axis to bring [a, b] inside
    // [from, to]; a box larger than the view shows its start.
    auto shift = [margin](float a, float b, float from, float to) {
        from += margin;
        to -= margin;
        // With a view of 0 to 100 and a margin of 10, a box from 85 to 105 must move by -15, which
        // puts its end at 90.
        if (b - a > to - from) return from - a;
        if (a < from) return from - a;
        if (b > to) return to - b;
        return 0.f;
    };
    // Both axes are clamped to the scroll range, so near the ends of the content the margin gives
    // way. On y, a view from -200 to 0 and a box from -260 to -240 without margin give a shift of
    // -60, which raises the offset by 60.
    const Vec2 range = Range();
    Vec2& p = content->transform.anchoredPosition;
    const Vec2 before = p;
    if (horizontal) p.x = std::clamp(p.x + shift(lo.x, hi.x, view.x, view.x + view.width), -range.x, 0.f);
    // The top of the view first: y runs up, the content's offset grows as it moves up.
    if (vertical)
        p.y = std::clamp(p.y - shift(-hi.y, -lo.y, -(view.y + view.height), -view.y), 0.f, range.y);
    velocity = {};
    if (!(before == p)) onValueChanged.Emit(normalizedPosition());
}

// While dragging_ is set, Update leaves the content alone, so neither inertia nor the pull to the
// edge fights the pointer.
void ScrollView::OnBeginDrag(const PointerEvent& e) {
    dragging_ = true;
    velocity = {};
    onBeginDrag.Emit(e);
}

void ScrollView::OnDrag(const PointerEvent& e) {
    if (!content) return;
    Vec2 d = ScreenDeltaToLocal(e.delta);
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    // Dragging past an edge moves at half speed, a rubber-band feel.
    const Vec2 o = Overshoot();
    // The overshoot was taken before this move, so the step that crosses the edge still runs at
    // full speed.
    if (o.x != 0) d.x *= 0.5f;
    if (o.y != 0) d.y *= 0.5f;
    content->transform.anchoredPosition += d;
    const float dt = Engine::Current().deltaTime();
    // Units per second, kept for OnEndDrag to use as the inertia speed. With a zero time step the
    // previous value stands.
    if (dt > 0) lastDragVelocity_ = d / dt;
    onDrag.Emit(e);
    onValueChanged.Emit(normalizedPosition());
}

void ScrollView::OnEndDrag(const PointerEvent& e) {
    dragging_ = false;
    velocity = inertia ? lastDragVelocity_ : Vec2{};
    // Cleared so that a later drag that ends without moving does not inherit this speed.
    lastDragVelocity_ = {};
    onEndDrag.Emit(e);
}

void ScrollView::Update() {
    if (!content || dragging_) return;
    const float dt = Engine::Current().deltaTime();
    if (dt <= 0) return;
    Vec2& p = content->transform.anchoredPosition;
    const Vec2 before = p;
    const Vec2 o = Overshoot();
    for (int axis = 0; axis < 2; ++axis) {
        float& pos = axis == 0 ? p.x : p.y;
        float& vel = axis == 0 ? velocity.x : velocity.y;
        const float over = axis == 0 ? o.x : o.y;
        // The pull takes priority over inertia. With elasticity 0.1 and a step of 0.02, k is 0.2
        // and an overshoot of 30 shrinks to 24; the cap at 1 stops a long frame from swinging past
        // the edge.
        if (over != 0) {
            // Critically damped pull back to the edge.
            const float k = std::min(1.f, dt / std::max(elasticity, 0.001f));
            pos -= std::fabs(over) < 0.5f ? over : over * k;  // the last half unit snaps
            vel = 0;
        } else if (inertia && vel != 0) {
            // decelerationRate is the share of speed left after one second, whatever the frame
            // rate: at 0.25, half a second leaves 0.5. Speeds under 1 unit per second stop dead,
            // since the decay alone would never reach zero.
            vel *= std::pow(decelerationRate, dt);
            if (std::fabs(vel) < 1) vel = 0;
            pos += vel * dt;
        }
    }
    if (!(before == p)) onValueChanged.Emit(normalizedPosition());
}

// ---- EventSystem -----------------------------------------------------------

namespace {
// Handlers are held by id, with 0 for none, because a component can be destroyed while the button
// is down.
struct PointerState {
    uint64_t pressTarget = 0;
    uint64_t dragTarget = 0;
    bool dragging = false;
    Vec2 pressScreen;
    Vec2 lastScreen;
};
PointerState gPointer;

// Searches from the hit object up through its parents and returns the first active handler that
// the predicate accepts, so a child can take the press while an ancestor takes the drag.
template <class Pred>
Component* HandlerAbove(GameObject* hit, Pred wants) {
    for (GameObject* o = hit; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()))
                if (c->isActiveAndEnabled() && wants(*h)) return c.get();
    return nullptr;
}

// Gives null when the component is gone, disabled or not a pointer handler, so callers need no
// check of their own before delivering.
PointerHandler* AsHandler(Engine& engine, uint64_t id) {
    Component* c = engine.ComponentById(id);
    return c && c->isActiveAndEnabled() ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

// Hands one pointer event to the handler with that id, if it is still
// there; an exception from the handler is logged and goes no further.
template <class Call>
void Deliver(Engine& engine, uint64_t id, const char* step, Call&& call) {
    if (PointerHandler* h = AsHandler(engine, id))
        GuardedStep(*engine.ComponentById(id), step, [&] { call(*h); });
}

}  // namespace

// Walks the draw list backwards, since what is drawn last lies on top. The first box under the
// point decides: if it is not interactable, the result is null and nothing beneath it is reached.
GameObject* EventSystem::Raycast(Engine& engine, Vec2 screen) {
    static std::vector<DrawItem> items;
    CollectDrawItems(engine, items);
    const Camera* cam = Camera::main();
    const Vec3 world = cam ? cam->ScreenToWorldPoint(screen) : Vec3{};
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->raycastable || !it->drawable->raycastTarget()) continue;
        if (!it->component->transform().hasRect()) continue;
        // Testing in the item's local space lets rotated and scaled boxes use a plain rectangle
        // check.
        const Vec3 local = it->world.Inverse().Apply(world);
        if (it->rect.Contains(local.xy())) return it->interactable ? &it->component->gameObject() : nullptr;
    }
    return nullptr;
}

// Forgets the press without telling its handlers, unlike CancelPress.
void EventSystem::Reset() { gPointer = {}; }

// Ends the current press unless it belongs to keep or one of its descendants; with a null keep,
// any held press is cancelled. Handlers get OnEndDrag if a drag was running, then OnPointerCancel,
// and no release or click follows.
void EventSystem::CancelPress(Engine& engine, const GameObject* keep) {
    const PointerState held = gPointer;
    auto inside = [&](uint64_t id) {
        const Component* c = id ? engine.ComponentById(id) : nullptr;
        return c && keep && (&c->gameObject() == keep || c->gameObject().IsChildOf(*keep));
    };
    if (!held.pressTarget && !held.dragTarget) return;
    // The press handler decides; the drag handler counts only when there is no press handler.
    if (inside(held.pressTarget) || (!held.pressTarget && inside(held.dragTarget))) return;
    gPointer = {};  // nothing of this press reaches anyone any more
    const Camera* cam = Camera::main();
    const PointerEvent e{held.lastScreen, held.pressScreen, {},
                         cam ? cam->ScreenToWorldPoint(held.lastScreen) : Vec3{}};
    if (held.dragging)
        Deliver(engine, held.dragTarget, "OnEndDrag", [&](PointerHandler& h) { h.OnEndDrag(e); });
    Deliver(engine, held.pressTarget, "OnPointerCancel", [&](PointerHandler& h) { h.OnPointerCancel(e); });
}

namespace {
// Ordered by when the layers were enabled, the latest last, which is what Top returns.
std::vector<const ModalLayer*>& ActiveModalLayers() {
    static std::vector<const ModalLayer*> layers;
    return layers;
}
}  // namespace

bool ModalLayer::AnyActive() { return !ActiveModalLayers().empty(); }
const ModalLayer* ModalLayer::Top() { return ActiveModalLayers().empty() ? nullptr : ActiveModalLayers().back(); }

void ModalLayer::OnEnable() {
    // A layer enabled again while still listed keeps its place and is not added twice.
    if (std::find(ActiveModalLayers().begin(), ActiveModalLayers().end(), this) == ActiveModalLayers().end())
        ActiveModalLayers().push_back(this);
    // A press begun inside this layer carries on; one held on something outside it ends, so its
    // release cannot click there.
    EventSystem::CancelPress(Engine::Current(), &gameObject());
}

// Removes the layer wherever it stands, so layers may close in any order. The list holds raw
// pointers, so this has to run before a layer is destroyed.
void ModalLayer::OnDisable() { std::erase(ActiveModalLayers(), this); }

// Handles one stage per call: press, hold or release. The press returns early, so moves and drags
// start with a later call.
void EventSystem::Process(Engine& engine) {
    const Vec2 pos = Input::mousePosition();
    const Camera* cam = Camera::main();
    PointerEvent e{pos, gPointer.pressScreen, pos - gPointer.lastScreen, cam ? cam->ScreenToWorldPoint(pos) : Vec3{}};
    if (Input::GetMouseButtonDown(0)) {
        gPointer = {};
        gPointer.pressScreen = gPointer.lastScreen = pos;
        e.pressScreen = pos;
        e.delta = {};
        if (GameObject* hit = Raycast(engine, pos)) {
            Component* press = HandlerAbove(hit, [](PointerHandler& h) { return h.WantsPress(); });
            Component* drag = HandlerAbove(hit, [](PointerHandler& h) { return h.WantsDrag(); });
            // Both ids are stored before OnPointerDown runs, so a cancel raised by that handler,
            // for example by enabling a modal layer, finds the press.
            gPointer.pressTarget = press ? press->id() : 0;
            gPointer.dragTarget = drag ? drag->id() : 0;
            Deliver(engine, gPointer.pressTarget, "OnPointerDown", [&](PointerHandler& h) { h.OnPointerDown(e); });
        }
        return;
    }
    if (Input::GetMouseButton(0)) {
        if (!(pos == gPointer.lastScreen)) {
            Deliver(engine, gPointer.pressTarget, "OnPointerMove", [&](PointerHandler& h) { h.OnPointerMove(e); });
            // Distance is measured straight from the press point, so small wobbles stay a click.
            // Once begun, the drag lasts until release or cancel, even if the pointer returns.
            if (!gPointer.dragging && gPointer.dragTarget &&
                (pos - gPointer.pressScreen).Length() >= kDragThreshold) {
                // Set before OnBeginDrag so a cancel raised inside it also sends OnEndDrag; the
                // flag is then cleared, and the check below skips OnDrag.
                gPointer.dragging = true;
                Deliver(engine, gPointer.dragTarget, "OnBeginDrag", [&](PointerHandler& h) { h.OnBeginDrag(e); });
            }
            if (gPointer.dragging)
                Deliver(engine, gPointer.dragTarget, "OnDrag", [&](PointerHandler& h) { h.OnDrag(e); });
            gPointer.lastScreen = pos;
        }
        return;
    }
    if (Input::GetMouseButtonUp(0)) {
        // The press is over before its handlers hear of it, so a cancel
        // raised by one of them finds nothing to cancel.
        const PointerState held = gPointer;
        gPointer = {};
        if (held.dragging)
            Deliver(engine, held.dragTarget, "OnEndDrag", [&](PointerHandler& h) { h.OnEndDrag(e); });
        Deliver(engine, held.pressTarget, "OnPointerUp", [&](PointerHandler& h) { h.OnPointerUp(e); });
        // A click needs the release over the pressed handler, without a drag.
        if (PointerHandler* h = AsHandler(engine, held.pressTarget); h && !held.dragging && h->WantsClick()) {
            // This second raycast runs after OnPointerUp, when a shrunken Button has its resting
            // scale back. A hit on a child of the pressed object, such as a label, counts too.
            GameObject* hit = Raycast(engine, pos);
            Component* target = engine.ComponentById(held.pressTarget);
            if (hit && target && (hit == &target->gameObject() || hit->IsChildOf(target->gameObject())))
                Deliver(engine, held.pressTarget, "OnPointerClick", [&](PointerHandler& h) { h.OnPointerClick(e); });
        }
    }
}

}  // namespace engine
