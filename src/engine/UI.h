// User-interface primitives laid out in rectangles: images, text labels,
// group transparency, buttons and scroll views, and the event system that
// routes pointer presses to the top-most one.
#pragma once
#include <functional>
#include <string>

#include "engine/Backend.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Signal.h"

namespace engine {

class Engine;

struct PointerEvent {
    Vec2 screen;       // current pointer position
    Vec2 pressScreen;  // where the press began
    Vec2 delta;        // movement since the last event, screen pixels
    Vec3 world;
};

// Components that react to the pointer; the event system is the only path
// by which a press reaches any of them. A press goes to the top-most
// graphic under it and from there to the nearest handler on that graphic's
// object or its ancestors that wants presses: it alone gets the down, every
// move while held and the release (a click when the release is over it and
// no drag began). Drags go to the nearest handler that wants drags, once
// the pointer has moved kDragThreshold pixels. Whatever lies under the
// top-most graphic sees nothing.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool WantsClick() const { return false; }
    virtual bool WantsPress() const { return WantsClick(); }
    virtual bool WantsDrag() const { return false; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerMove(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    // The press ended without a release being seen (a modal layer appeared
    // over it): no click follows.
    virtual void OnPointerCancel(const PointerEvent& e) { OnPointerUp(e); }
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
};

// A drawable filling its object's rectangle.
class Graphic : public Component, public Drawable {
public:
    Color color;
    bool raycast = true;
    int order = 0;
    int sortingOrder() const override { return order; }
    bool raycastTarget() const override { return raycast; }

protected:
    // The rectangle's centre and size on screen.
    void ScreenBox(const DrawContext& ctx, const Affine& world, Vec2& center, Vec2& size, float& unitToPixel) const;
};

class Image : public Graphic {
public:
    std::string sprite;
    Shape shape = Shape::Rect;
    float cornerRadius = 0;  // layout units (ring thickness for Ring)
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    bool outline = false;
    float outlineWidth = 0;  // layout units; 0: the outline is cornerRadius wide
    // A border this wide (layout units) inside the edge of a filled shape.
    float border = 0;
    Color borderColor;
    void Draw(const DrawContext& ctx, const Affine& world, float alpha) override;
};

class Text : public Graphic {
public:
    Text() { raycast = false; }
    std::string text;
    float fontSize = 40;  // layout units
    bool bold = true;
    TextAlign align = TextAlign::Center;
    // Width the text needs on one line, in layout units.
    float preferredWidth() const;
    void Draw(const DrawContext& ctx, const Affine& world, float alpha) override;
};

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    float pressedScale = 0.94f;  // visual feedback while held, unless Engine::pressesShrink is off

    // Raised on every click of an interactable, active button.
    Signal<> onClick;
    // Runs the click as if pressed (scripts and keyboard use it).
    void Click();

    bool WantsClick() const override { return true; }
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;

protected:
    void OnDisable() override;

private:
    bool pressed_ = false;
    Vec3 restScale_{1, 1, 1};
};

// A viewport that moves its content with drags, with inertia and an elastic
// pull back inside the bounds.
class ScrollView : public Component, public PointerHandler {
public:
    GameObject* content = nullptr;
    bool horizontal = false;
    bool vertical = true;
    float elasticity = 0.1f;      // seconds to settle back inside the bounds
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    Vec2 velocity;                // layout units per second

    // 0..1 per axis: 0 = left / bottom edge, 1 = right / top edge.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    // Moves the content the least that brings the object (inside it) wholly
    // into the viewport, `margin` layout units clear of its edges where the
    // content reaches that far.
    void ScrollIntoView(const GameObject& object, float margin = 0);
    bool dragging() const { return dragging_; }

    Signal<const PointerEvent&> onBeginDrag, onDrag, onEndDrag;
    Signal<Vec2> onValueChanged;

    bool WantsDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

protected:
    void Update() override;

private:
    Vec2 ScreenDeltaToLocal(Vec2 delta) const;
    Vec2 Overshoot() const;  // how far the content lies outside the bounds
    Vec2 Range() const;      // content size minus viewport size (>= 0)
    bool dragging_ = false;
    Vec2 lastDragVelocity_;
};

// A layer that covers what lies under it: a dialog's overlay, a full-screen
// result card. Its graphics take the presses over its area like any other;
// when it appears, a press already in progress outside it is cancelled, so
// nothing underneath sees the release of a press the layer now covers.
class ModalLayer : public Component {
public:
    // Whether any modal layer is on: keyboard play stops under one as the
    // pointer does.
    static bool AnyActive();
    // The one that came on last, or null.
    static const ModalLayer* Top();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
};

// Routes the pointer to UI handlers; runs at the start of every frame.
class EventSystem {
public:
    static void Process(Engine& engine);
    // The top-most raycast target under a screen point, or nullptr.
    static GameObject* Raycast(Engine& engine, Vec2 screen);
    // Ends the press in progress (its handlers hear OnEndDrag and
    // OnPointerCancel) unless its handler lies inside `keep`; the rest of
    // that press, up to its release, reaches nobody.
    static void CancelPress(Engine& engine, const GameObject* keep = nullptr);
    static void Reset();
    static constexpr float kDragThreshold = 10;  // pixels
};

}  // namespace engine
