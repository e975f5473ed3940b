#include "ui/KeyboardControls.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/Engine.h"
#include "ui/DialogController.h"

using engine::Button;
using engine::GameObject;
using engine::Key;
using engine::Vec2;

void KeyShortcut::Update() {
    if (!engine::Input::GetKeyDown(key) || DialogController::AnyShowing() || engine::ModalLayer::AnyActive()) return;
    if (allowed && !allowed()) return;
    if (auto* button = gameObject().GetComponent<Button>()) button->Click();
}

// ---- scopes and groups ------------------------------------------------------

namespace {

std::vector<FocusScope*>& Scopes() {
    static std::vector<FocusScope*> scopes;
    return scopes;
}

FocusGroup* GroupOf(const Button& button) {
    for (const GameObject* o = &button.gameObject(); o; o = o->parent())
        if (auto* group = o->GetComponent<FocusGroup>(); group && group->isActiveAndEnabled()) return group;
    return nullptr;
}

bool IsStart(const Button& button) {
    const auto* start = button.gameObject().GetComponent<FocusStart>();
    return start && start->enabled();
}

// Whether the button can take the focus within the scope: on, and neither
// in a group that passes no presses nor in a part of the scene that claims
// the keys for itself (unless that part is the scope).
bool Reachable(const Button& button, const GameObject& root) {
    if (!button.interactable || !button.isActiveAndEnabled()) return false;
    for (const GameObject* o = &button.gameObject(); o && o != &root; o = o->parent()) {
        if (const auto* group = o->GetComponent<engine::CanvasGroup>(); group && (!group->interactable || !group->blocksRaycasts))
            return false;
        if (o->GetComponent<FocusScope>()) return false;
        if (!o->parent()) return false;  // not under the scope at all
    }
    return true;
}

Vec2 Centre(const Button& button) {
    const engine::Transform& t = button.transform();
    const engine::Rect r = t.hasRect() ? t.rect() : engine::Rect{};
    return t.TransformPoint(engine::Vec3(r.center())).xy();
}

// A rectangle as a box of the given object's own units, with how many of
// those units one of the rectangle's own makes.
struct Box {
    Vec2 lo, hi;
    float scale = 1;
    bool Covers(const Box& o) const {
        constexpr float kSlack = 0.5f;
        return lo.x <= o.lo.x + kSlack && lo.y <= o.lo.y + kSlack && hi.x >= o.hi.x - kSlack && hi.y >= o.hi.y - kSlack;
    }
};

Box BoxIn(const engine::Transform& space, const engine::Transform& t) {
    const engine::Rect r = t.hasRect() ? t.rect() : engine::Rect{};
    Box box{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
            {-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()}};
    for (const Vec2 corner : {Vec2{r.x, r.y}, Vec2{r.xMax(), r.yMax()}, Vec2{r.x, r.yMax()}, Vec2{r.xMax(), r.y}}) {
        const Vec2 p = space.InverseTransformPoint(t.TransformPoint(engine::Vec3(corner))).xy();
        box.lo = {std::min(box.lo.x, p.x), std::min(box.lo.y, p.y)};
        box.hi = {std::max(box.hi.x, p.x), std::max(box.hi.y, p.y)};
    }
    box.scale = r.width > 0 ? (box.hi.x - box.lo.x) / r.width : 1;
    return box;
}

// In reading order, given where each lies in one space: rows from the top,
// each from the left. A row is led by the highest top of what is left and
// holds whatever is centred within its leader's height, so a small button
// beside a taller one (a page button by its list) reads in its row.
std::vector<Button*> ReadingOrder(std::vector<Button*> items, const std::vector<Box>& boxes) {
    std::vector<size_t> byTop(items.size());
    for (size_t i = 0; i < byTop.size(); ++i) byTop[i] = i;
    std::stable_sort(byTop.begin(), byTop.end(), [&](size_t a, size_t b) { return boxes[a].hi.y > boxes[b].hi.y; });
    std::vector<Button*> order;
    std::vector<size_t> row;
    std::vector<bool> placed(items.size(), false);
    for (const size_t leader : byTop) {
        if (placed[leader]) continue;
        row.assign(1, leader);
        placed[leader] = true;
        for (const size_t i : byTop) {
            const float centre = (boxes[i].lo.y + boxes[i].hi.y) / 2;
            if (placed[i] || centre < boxes[leader].lo.y || centre > boxes[leader].hi.y) continue;
            placed[i] = true;
            row.push_back(i);
        }
        std::stable_sort(row.begin(), row.end(), [&](size_t a, size_t b) {
            return boxes[a].lo.x + boxes[a].hi.x < boxes[b].lo.x + boxes[b].hi.x;
        });
        for (const size_t i : row) order.push_back(items[i]);
    }
    return order;
}

std::vector<Button*> ReadingOrder(const engine::Transform& space, std::vector<Button*> buttons) {
    std::vector<Box> boxes;
    for (const Button* b : buttons) boxes.push_back(BoxIn(space, b->transform()));
    return ReadingOrder(std::move(buttons), boxes);
}

}  // namespace

FocusScope* FocusScope::Claimant() {
    for (FocusScope* scope : Scopes())
        if (scope->Claiming()) return scope;
    return nullptr;
}

void FocusScope::OnEnable() {
    if (std::find(Scopes().begin(), Scopes().end(), this) == Scopes().end()) Scopes().push_back(this);
}

void FocusScope::OnDisable() { std::erase(Scopes(), this); }

// ---- the focus ---------------------------------------------------------------

Button* KeyboardFocus::focused() const {
    return focusedId_ ? dynamic_cast<Button*>(engine::Engine::Current().ComponentById(focusedId_)) : nullptr;
}

GameObject* KeyboardFocus::ring() const { return engine::Engine::Current().ObjectById(ringId_); }

void KeyboardFocus::Awake() {
    // The ring: two outlines around the focused button, a dark one next to
    // its edge (seen on light faces) and a bright one outside (on dark ones).
    GameObject& ring = gameObject().CreateChild("FocusRing");
    ring.transform.EnableRect();
    for (const char* name : {"FocusRingOuter", "FocusRingInner"}) {
        GameObject& line = ring.CreateChild(name);
        line.transform.EnableRect();
        line.transform.anchorMin = {0, 0};
        line.transform.anchorMax = {1, 1};
        auto& image = line.AddComponent<engine::Image>();
        image.outline = true;
        image.raycast = false;
    }
    ring.SetActive(false);
    ringId_ = ring.id();
}

KeyboardFocus::Scope KeyboardFocus::CurrentScope() const {
    // What is on top: the open dialog or the modal layer drawn over the
    // other (an ad over a dialog, a dialog over the level-complete card).
    GameObject* dialog = DialogController::instance && DialogController::instance->current
                             ? &DialogController::instance->current->gameObject()
                             : nullptr;
    const engine::ModalLayer* modal = engine::ModalLayer::Top();
    GameObject* layer = modal ? &modal->gameObject() : nullptr;
    if (dialog && layer) {
        auto order = [](const GameObject* o) {
            const auto* g = o->GetComponentInChildren<engine::Graphic>();
            return g ? g->order : 0;
        };
        return {order(layer) > order(dialog) ? layer : dialog, true};
    }
    if (dialog || layer) return {dialog ? dialog : layer, true};
    if (FocusScope* claimant = FocusScope::Claimant()) return {&claimant->gameObject(), true};
    return {&gameObject(), false};
}

std::vector<Button*> KeyboardFocus::Focusables(const Scope& scope) const {
    std::vector<Button*> buttons;
    scope.root->GetComponentsInChildren(buttons);
    std::erase_if(buttons, [&](const Button* b) { return !Reachable(*b, *scope.root); });
    return buttons;
}

std::vector<Button*> KeyboardFocus::Stops(const std::vector<Button*>& buttons) const {
    std::vector<Button*> stops;
    std::vector<const FocusGroup*> seen;
    for (Button* b : buttons) {
        const FocusGroup* group = GroupOf(*b);
        if (!group) {
            stops.push_back(b);
            continue;
        }
        if (std::find(seen.begin(), seen.end(), group) != seen.end()) continue;
        seen.push_back(group);
        std::vector<Button*> members;
        for (Button* m : buttons)
            if (GroupOf(*m) == group) members.push_back(m);
        Button* pick = nullptr;
        if (auto it = groupFocus_.find(group->gameObject().id()); it != groupFocus_.end())
            for (Button* m : members)
                if (m->id() == it->second) pick = m;
        for (Button* m : members)
            if (!pick && IsStart(*m)) pick = m;
        stops.push_back(pick ? pick : ReadingOrder(transform(), members).front());
    }
    return stops;
}

std::vector<Button*> KeyboardFocus::OnScreen(std::vector<Button*> stops) const {
    // A group reads where it lies (as far as a scroll view shows it), a
    // button where it is.
    std::vector<Box> boxes;
    for (const Button* stop : stops) {
        const FocusGroup* group = GroupOf(*stop);
        const GameObject& o = group ? group->gameObject() : stop->gameObject();
        Box box = BoxIn(transform(), o.transform);
        for (const GameObject* p = o.parent(); group && p; p = p->parent())
            if (p->GetComponent<engine::ScrollView>()) {
                const Box view = BoxIn(transform(), p->transform);
                box.lo = {std::max(box.lo.x, view.lo.x), std::max(box.lo.y, view.lo.y)};
                box.hi = {std::min(box.hi.x, view.hi.x), std::min(box.hi.y, view.hi.y)};
            }
        boxes.push_back(box);
    }
    return ReadingOrder(std::move(stops), boxes);
}

Button* KeyboardFocus::StartOf(const Scope& scope, const std::vector<Button*>& buttons, bool any) const {
    for (Button* b : buttons)
        if (IsStart(*b)) return b;
    if (!scope.layer && !any) return nullptr;
    const std::vector<Button*> stops = Stops(buttons);
    return stops.empty() ? nullptr : stops.front();
}

Button* KeyboardFocus::Step(const std::vector<Button*>& buttons, Button* from, bool back) const {
    const std::vector<Button*> stops = OnScreen(Stops(buttons));
    if (stops.empty()) return nullptr;
    const FocusGroup* group = GroupOf(*from);
    const auto at = std::find_if(stops.begin(), stops.end(),
                                 [&](const Button* s) { return s == from || (group && GroupOf(*s) == group); });
    if (at == stops.end()) return stops.front();
    const auto n = static_cast<long>(stops.size());
    const long i = ((at - stops.begin()) + (back ? n - 1 : 1)) % n;
    return stops[static_cast<size_t>(i)];
}

Button* KeyboardFocus::Toward(const std::vector<Button*>& buttons, Button* from, Direction d) const {
    const Vec2 dir = d == Direction::Left ? Vec2{-1, 0} : d == Direction::Right ? Vec2{1, 0}
                   : d == Direction::Up   ? Vec2{0, 1}
                                          : Vec2{0, -1};
    const Vec2 origin = Centre(*from);
    // The nearest button that way, within 60 degrees either side; one in
    // line counts nearer than one off to the side.
    auto best = [&](auto&& allowed) -> Button* {
        Button* pick = nullptr;
        float pickScore = std::numeric_limits<float>::max();
        for (Button* b : buttons) {
            if (b == from || !allowed(*b)) continue;
            const Vec2 v = Centre(*b) - origin;
            const float along = v.x * dir.x + v.y * dir.y;
            const float aside = std::fabs(v.x * dir.y - v.y * dir.x);
            if (along <= 1e-5f || aside > 2 * along) continue;
            const float score = along + 2 * aside;
            if (score < pickScore) pickScore = score, pick = b;
        }
        return pick;
    };
    const FocusGroup* group = GroupOf(*from);
    if (!group) return best([](const Button&) { return true; });
    if (Button* inside = best([&](const Button& b) { return GroupOf(b) == group; })) return inside;
    // At a row's end the group goes on in reading order (the next level).
    if (d == Direction::Left || d == Direction::Right) {
        std::vector<Button*> members;
        for (Button* b : buttons)
            if (GroupOf(*b) == group) members.push_back(b);
        const std::vector<Button*> order = ReadingOrder(transform(), members);
        const auto at = std::find(order.begin(), order.end(), from);
        if (at != order.end()) {
            if (d == Direction::Right && at + 1 != order.end()) return *(at + 1);
            if (d == Direction::Left && at != order.begin()) return *(at - 1);
        }
    }
    return best([&](const Button& b) { return GroupOf(b) != group; });
}

void KeyboardFocus::FocusOn(Button* button) {
    focusedId_ = button ? button->id() : 0;
    if (button) {
        if (const FocusGroup* group = GroupOf(*button)) groupFocus_[group->gameObject().id()] = button->id();
        // A button in a scroll view comes into view.
        for (GameObject* o = button->gameObject().parent(); o; o = o->parent())
            if (auto* scroll = o->GetComponent<engine::ScrollView>()) {
                scroll->ScrollIntoView(button->gameObject(), scrollMargin);
                break;
            }
    }
    PlaceRing();
}

void KeyboardFocus::Update() {
    using engine::Input;
    const Scope scope = CurrentScope();
    const uint64_t scopeId = scope.root->id();
    if (scopeId != scopeId_) {
        // A layer came up or went: the scene keeps what it had focused.
        if (scopeId_ == gameObject().id()) sceneFocus_ = focusedId_;
        scopeId_ = scopeId;
        focusedId_ = 0;
        if (Input::keyboardLast()) {
            const std::vector<Button*> buttons = Focusables(scope);
            Button* back = nullptr;
            if (!scope.layer)
                for (Button* b : buttons)
                    if (b->id() == sceneFocus_) back = b;
            FocusOn(back ? back : StartOf(scope, buttons, false));
        }
    }

    Button* current = focused();
    if (focusedId_ && (!current || !Reachable(*current, *scope.root))) {
        current = Successor(scope);
        FocusOn(current);
    }
    // The pointer, and letters typed for the wheel, put the ring away.
    if (Input::GetMouseButtonDown(0)) current = nullptr;
    for (char32_t ch : Input::typedText())
        if (ch != U' ') current = nullptr;
    focusedId_ = current ? current->id() : 0;

    const bool shift = Input::GetKey(Key::Shift);
    const Key moves[] = {Key::Tab, Key::Left, Key::Right, Key::Up, Key::Down};
    for (const Key key : moves) {
        if (!Input::GetKeyDown(key)) continue;
        Input::UseKeyDown(key);
        const std::vector<Button*> buttons = Focusables(scope);
        if (!current) FocusOn(StartOf(scope, buttons, true));
        else if (key == Key::Tab) FocusOn(Step(buttons, current, shift));
        else if (Button* next = Toward(buttons, current, key == Key::Left    ? Direction::Left
                                                         : key == Key::Right ? Direction::Right
                                                         : key == Key::Up    ? Direction::Up
                                                                             : Direction::Down))
            FocusOn(next);
        PlaceRing();
        return;
    }
    for (const Key key : {Key::Return, Key::Space}) {
        if (!Input::GetKeyDown(key)) continue;
        // With the ring put away the focus is on the start, where there is one.
        Button* target = current ? current : StartOf(scope, Focusables(scope), false);
        if (target) {
            Input::UseKeyDown(key);
            if (!current) FocusOn(target);
            target->Click();
        }
        break;
    }
    PlaceRing();
}

Button* KeyboardFocus::Successor(const Scope& scope) const {
    const std::vector<Button*> buttons = Focusables(scope);
    if (const Button* gone = focused())
        if (const auto* fallback = gone->gameObject().GetComponent<FocusFallback>(); fallback && fallback->to)
            if (Button* to = fallback->to->GetComponent<Button>();
                to && std::find(buttons.begin(), buttons.end(), to) != buttons.end())
                return to;
    Button* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Button* b : buttons)
        if (const float d = (Centre(*b) - focusedAt_).Length(); d < best) best = d, nearest = b;
    return nearest;
}

void KeyboardFocus::PlaceRing() {
    GameObject* ringObject = ring();
    if (!ringObject) return;
    Button* button = focused();
    if (!button) {
        if (ringObject->activeSelf()) ringObject->SetActive(false);
        return;
    }
    if (!ringObject->activeSelf()) ringObject->SetActive(true);
    focusedAt_ = Centre(*button);

    // The ring goes round all the button shows (a badge or a price tag
    // past its edge too), in the shape of the picture that holds the rest
    // if one does, else as a rounded box; in the ring's units (the screen
    // root's).
    const Box own = BoxIn(transform(), button->transform());
    Box all = own;
    std::vector<engine::Image*> images;
    button->gameObject().GetComponentsInChildren(images);
    for (const engine::Image* image : images) {
        const Box b = BoxIn(transform(), image->transform());
        all.lo = {std::min(all.lo.x, b.lo.x), std::min(all.lo.y, b.lo.y)};
        all.hi = {std::max(all.hi.x, b.hi.x), std::max(all.hi.y, b.hi.y)};
    }
    const engine::Image* look = nullptr;
    for (const engine::Image* image : images)
        if (BoxIn(transform(), image->transform()).Covers(all)) {
            look = image;
            break;
        }
    const float k = own.scale;  // the button's units to the ring's
    // Near the screen's edge the ring keeps inside it, over the button's rim.
    if (const engine::Camera* camera = engine::Camera::main()) {
        const engine::Engine& e = engine::Engine::Current();
        const Vec2 a = transform().InverseTransformPoint(camera->ScreenToWorldPoint({0, 0})).xy();
        const Vec2 b = transform().InverseTransformPoint(
            camera->ScreenToWorldPoint({static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())})).xy();
        const float reach = (ringInnerWidth + ringWidth) * k;
        all.lo = {std::max(all.lo.x, std::min(a.x, b.x) + reach), std::max(all.lo.y, std::min(a.y, b.y) + reach)};
        all.hi = {std::min(all.hi.x, std::max(a.x, b.x) - reach), std::min(all.hi.y, std::max(a.y, b.y) - reach)};
    }
    const Vec2 size = all.hi - all.lo;
    ringObject->transform.SetSize(size);
    ringObject->transform.SetLocalPosition(engine::Vec3((all.lo + all.hi) * 0.5f));

    // It fades with the button (a dialog opening or closing).
    float alpha = 1;
    for (const GameObject* o = &button->gameObject(); o; o = o->parent())
        if (const auto* group = o->GetComponent<engine::CanvasGroup>()) alpha *= group->alpha;

    const bool round = look && (look->shape == engine::Shape::Circle || look->shape == engine::Shape::Ring);
    const engine::Shape kind = round ? engine::Shape::Circle : engine::Shape::RoundedRect;
    const float corner = round ? 0
                         : look ? look->cornerRadius * BoxIn(transform(), look->transform()).scale
                                : 0.25f * std::min(size.x, size.y);
    struct Line {
        const char* name;
        float reach, width;
        engine::Color color;
    };
    const Line lines[] = {{"FocusRingInner", ringInnerWidth, ringInnerWidth, ringInnerColor},
                          {"FocusRingOuter", ringInnerWidth + ringWidth, ringWidth, ringColor}};
    for (const Line& line : lines) {
        GameObject* o = ringObject->FindChild(line.name);
        if (!o) continue;
        o->transform.sizeDelta = {2 * line.reach * k, 2 * line.reach * k};
        auto* image = o->GetComponent<engine::Image>();
        image->shape = kind;
        image->cornerRadius = corner + line.reach * k;
        image->outlineWidth = line.width * k;
        image->color = line.color.WithAlpha(line.color.a * alpha);
        image->order = ringOrder;
    }
}
