/*
 * Turns drags, taps and button presses into moves between evenly spaced pages of a scroll view.
 * Awake builds the page points and connects the drag signals. On release OnEndDrag picks a page,
 * the nearest after a slow drag or one in the swipe's direction after a quick one. MoveToPage then
 * sets the target and Update glides there, while SetPage jumps at once.
 */
#include "ui/SnapScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Tween.h"
#include "kit/Sound.h"
#include "kit/Timer.h"

void SnapScrollRect::Awake() {
    if (!scroll) scroll = gameObject().GetComponent<engine::ScrollView>();
    if (screens != 0) InitPoints(screens);
    if (scroll) {
        begin_ = scroll->onBeginDrag.Connect([this](const engine::PointerEvent&) { OnBeginDrag(); });
        drag_ = scroll->onDrag.Connect([this](const engine::PointerEvent&) { OnDrag(); });
        end_ = scroll->onEndDrag.Connect([this](const engine::PointerEvent&) { OnEndDrag(); });
    }
}

void SnapScrollRect::InitPoints(int n) {
    screens = n;
    points.assign(static_cast<size_t>(std::max(0, n)), 0.f);
    if (n > 1) {
        // Normalized positions run from 0 to 1, so the points split that range evenly: 5 pages
        // give a step of 0.25 and points 0, 0.25, 0.5, 0.75 and 1. A single page has no step and
        // sits at 0.
        stepSize = 1.f / static_cast<float>(n - 1);
        for (int i = 0; i < n; ++i) points[static_cast<size_t>(i)] = static_cast<float>(i) * stepSize;
    } else if (n == 1) {
        points[0] = 0;
    }
}

float SnapScrollRect::Position() const {
    if (!scroll) return 0;
    const engine::Vec2 p = scroll->normalizedPosition();
    return scroll->horizontal ? p.x : p.y;
}

void SnapScrollRect::SetPosition(float value) {
    if (!scroll) return;
    engine::Vec2 p = scroll->normalizedPosition();
    if (scroll->horizontal) p.x = value;
    else p.y = value;
    scroll->SetNormalizedPosition(p);
}

void SnapScrollRect::Update() {
    if (!lerp || !scroll) return;
    // The share of the remaining way covered this frame. The cap at 1 makes a long frame land on
    // the target instead of overshooting it.
    const float t = std::min(1.f, scroll->elasticity * static_cast<float>(speed) * engine::Time::deltaTime());
    const float now = Position();
    const float next = now + (target - now) * t;
    SetPosition(next);
    // Each step covers only a part of the rest, so the glide would creep on; close enough, it is
    // put exactly on the target and ends.
    if (std::fabs(next - target) < 1e-4f) {
        SetPosition(target);
        lerp = false;
    }
}

void SnapScrollRect::OnBeginDrag() { beginDragTimer = engine::Time::time(); }

// Stops a running glide, which would otherwise pull against the finger.
void SnapScrollRect::OnDrag() { lerp = false; }

int SnapScrollRect::NearestPage(float f) const {
    int best = 0;
    for (size_t i = 1; i < points.size(); ++i)
        if (std::fabs(points[i] - f) < std::fabs(points[static_cast<size_t>(best)] - f)) best = static_cast<int>(i);
    return best;
}

// Walks from the current page in the swipe's direction to the first page beyond f, but stops early
// at the current page or its neighbour when f is within a fifth of a step of it. With 5 pages,
// index 1 and direction 1, f = 0.28 stays on page 1 (0.03 is under 0.05), while f = 0.35 goes on
// to page 2.
int SnapScrollRect::FastSwipePage(float f) const {
    const int pages = static_cast<int>(points.size());
    if (pages < 2) return 0;
    const float threshold = (points[1] - points[0]) * 0.2f;
    // Used when f lies beyond the last point that way, so the swipe ends on the outermost page.
    const int fallback = direction == 1 ? pages - 1 : 0;
    for (int i = index; i >= 0 && i < pages; i += direction) {
        const float pi = points[static_cast<size_t>(i)];
        if (std::abs(i - index) <= 1 && std::fabs(pi - f) < threshold) return i;
        if (direction == 1 && pi > f) return i;
        if (direction == -1 && pi < f) return i;
    }
    return fallback;
}

void SnapScrollRect::OnEndDrag() {
    const double d = engine::Time::time() - beginDragTimer;
    if (d > kQuickSwipeSeconds) {
        const bool scrolls = scroll && (scroll->horizontal || scroll->vertical);
        MoveToPage(scrolls ? NearestPage(Position()) : index);
        return;
    }
    direction = scroll && scroll->velocity.x > 0 ? -1 : 1;
    // The position is read when the timer fires, not at release, so the page choice counts the
    // distance the view moved in between.
    Timer::Schedule(*this, kQuickSwipeDelay, [this] { MoveToPage(FastSwipePage(Position())); });
}

void SnapScrollRect::MoveToPage(int page) {
    if (screens <= 0) return;
    // Keeps NextPage and PreviousPage within range at the ends; the callback still runs there,
    // with the same page.
    page = std::clamp(page, 0, screens - 1);
    index = page;
    target = points[static_cast<size_t>(page)];
    lerp = true;
    UpdateIndicator();
    if (onPageChanged) onPageChanged(page);
    if (scaleItem.enabled) ScaleEffect(page, false);
}

void SnapScrollRect::SetPage(int page) {
    if (screens <= 0) return;
    page = std::clamp(page, 0, screens - 1);
    index = page;
    target = points[static_cast<size_t>(page)];
    lerp = false;
    SetPosition(target);
    UpdateIndicator();
    if (onPageChanged) onPageChanged(page);
    if (scaleItem.enabled) ScaleEffect(page, true);
}

void SnapScrollRect::NextPage() {
    MoveToPage(index + 1);
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
}

void SnapScrollRect::PreviousPage() {
    MoveToPage(index - 1);
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
}

void SnapScrollRect::UpdateIndicator() {
    for (size_t i = 0; i < indicators.size(); ++i)
        if (indicators[i]) indicators[i]->SetActive(static_cast<int>(i) == index);
    if (tabName) tabName->text = tabNamePrefix + std::to_string(index + 1);
}

void SnapScrollRect::ScaleEffect(int page, bool immediate) {
    engine::GameObject* content = scroll ? scroll->content : nullptr;
    if (!content) return;
    for (int i = 0; i < content->childCount(); ++i) {
        engine::GameObject& child = *content->GetChild(i);
        const float s = i == page ? scaleItem.scaleTo : scaleItem.scaleNormal;
        if (immediate) {
            // A scale tween still running would overwrite the size set here.
            engine::Tween::Cancel(child);
            child.transform.SetLocalScale(s);
        } else {
            engine::Tween::Scale(child, {s, s, s}, scaleItem.time);
        }
    }
}

void ScrollViewContent::OnClickAt(float localX) {
    if (!snapScroll || numItems <= 0) return;
    const float width = gameObject().transform.size().x;
    if (width <= 0) return;
    // With a width of 500 and 5 items each is 100 wide, so x = 230 gives page 2. MoveToPage clamps
    // results outside the range.
    snapScroll->MoveToPage(static_cast<int>(std::trunc(localX / (width / static_cast<float>(numItems)))));
}

void ScrollViewContent::OnPointerClick(const engine::PointerEvent& e) {
    OnClickAt(gameObject().transform.InverseTransformPoint(e.world).x);
}
