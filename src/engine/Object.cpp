/*
 * Implements transform maths, activation and tree editing for scene objects. World values come
 * from multiplying local matrices up the parent chain, and a rectangle's local position is derived
 * from its parent's size on demand. Parent and sibling changes move a unique_ptr between child
 * lists or the engine's roots, so an object has one owner at a time. A change of activity or
 * parent must mark the hierarchy changed before activity is read again; a real difference is then
 * reported to the engine component by component.
 */
#include "engine/Object.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

void instance_detail::ReportSecond(const char* mangledTypeName) {
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangledTypeName, nullptr, nullptr, &status),
                                                     &std::free);
    // If demangling fails, the raw name is logged instead.
    std::string type = status == 0 && name ? name.get() : mangledTypeName;
    if (const auto colons = type.rfind("::"); colons != std::string::npos) type.erase(0, colons + 2);
    Log::Error("Setup error: a second " + type + " was created while one is registered; the first one stays");
}

// ---- Transform -------------------------------------------------------------

Vec2 Transform::ParentSize() const {
    const GameObject* p = owner_.parent();
    return p && p->transform.hasRect() ? p->transform.size() : Vec2{};
}

// Finds the parent's lower-left corner relative to its pivot, then adds the anchor point, taken
// between anchorMin and anchorMax at this object's own pivot. With a 200 by 100 parent, its pivot
// at 0.5 and both anchors at 1, the corner is (-100, -50) and the result (100, 50), the upper
// right. Without a parent rectangle the result is the origin.
Vec2 Transform::AnchorReference(Vec2 ps) const {
    const GameObject* p = owner_.parent();
    if (!p || !p->transform.hasRect()) return {};
    const Transform& pt = p->transform;
    const Vec2 parentMin{-pt.pivot.x * ps.x, -pt.pivot.y * ps.y};
    const Vec2 a{Lerp(anchorMin.x, anchorMax.x, pivot.x), Lerp(anchorMin.y, anchorMax.y, pivot.y)};
    return {parentMin.x + a.x * ps.x, parentMin.y + a.y * ps.y};
}

Vec3 Transform::localPosition() const {
    if (!hasRect_) return position_;
    const Vec2 ref = AnchorReference(ParentSize());
    return {ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, position_.z};
}

// The inverse of localPosition: for a rectangle, x and y are stored as an offset from the anchor
// reference, while z is read from position_ in both cases.
void Transform::SetLocalPosition(Vec3 p) {
    if (hasRect_) {
        const Vec2 ref = AnchorReference(ParentSize());
        anchoredPosition = {p.x - ref.x, p.y - ref.y};
    }
    position_ = p;
}

Affine Transform::LocalMatrixIn(Vec2 parentSize) const {
    Vec3 local = position_;
    if (hasRect_) {
        const Vec2 ref = AnchorReference(parentSize);
        local = {ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, position_.z};
    }
    return Affine::Compose(local, rotation_, scale_);
}

// An object without a rectangle skips ParentSize, which may itself walk up the parents.
Affine Transform::LocalMatrix() const { return LocalMatrixIn(hasRect_ ? ParentSize() : Vec2{}); }

Affine Transform::LocalToWorld() const {
    Affine m = LocalMatrix();
    // The parent's matrix goes on the left because the product applies its right side first: local
    // to parent, then parent to grandparent.
    for (const GameObject* p = owner_.parent(); p; p = p->parent()) m = p->transform.LocalMatrix() * m;
    return m;
}

Vec3 Transform::position() const { return LocalToWorld().Apply({}); }

// The stored position is relative to the parent, so the world point is first taken into the
// parent's space.
void Transform::SetPosition(Vec3 world) {
    const GameObject* p = owner_.parent();
    SetLocalPosition(p ? p->transform.InverseTransformPoint(world) : world);
}

// x and y are lengths of the matrix columns and so lose their sign: a scale of -2 reads as 2. z is
// a plain product up the chain and keeps its sign.
Vec3 Transform::lossyScale() const {
    const Affine m = LocalToWorld();
    float sz = scale_.z;
    for (const GameObject* p = owner_.parent(); p; p = p->parent()) sz *= p->transform.scale_.z;
    return {m.ScaleX(), m.ScaleY(), sz};
}

// The anchors' share of the parent plus sizeDelta: with a parent 200 wide, anchors at 0.25 and
// 0.75 and a sizeDelta of 10, the width is 0.5 * 200 + 10 = 110.
Vec2 Transform::SizeIn(Vec2 ps) const {
    return {sizeDelta.x + (anchorMax.x - anchorMin.x) * ps.x, sizeDelta.y + (anchorMax.y - anchorMin.y) * ps.y};
}

Vec2 Transform::size() const { return SizeIn(ParentSize()); }

// Solves SizeIn for sizeDelta, so the size holds until the parent's size or the anchors change.
void Transform::SetSize(Vec2 s) {
    const Vec2 ps = ParentSize();
    sizeDelta = {s.x - (anchorMax.x - anchorMin.x) * ps.x, s.y - (anchorMax.y - anchorMin.y) * ps.y};
}

Rect Transform::rect() const { return RectOfSize(size()); }

bool Transform::ContainsWorldPoint(Vec3 world) const {
    if (!hasRect_) return false;
    return rect().Contains(InverseTransformPoint(world).xy());
}

// ---- Component -------------------------------------------------------------

Component::~Component() {
    // A component may be destroyed when the engine no longer exists; then there is nothing to
    // unregister from.
    if (Engine::Exists()) Engine::Current().ForgetComponent(*this);
}

Transform& Component::transform() const { return object_->transform; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (enabled) ++enablings_;
    // Under an inactive object the switch is just stored, since the component was not running
    // before and is not now.
    if (object_ && object_->activeInHierarchy()) Engine::Current().OnActivationChanged(*this, enabled);
}

bool Component::StartRoutine(Routine routine) { return Engine::Current().StartRoutine(*this, std::move(routine)); }

void Component::StopAllRoutines() { Engine::Current().StopRoutines(*this); }

// ---- GameObject ------------------------------------------------------------

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Components first (reverse order of creation), then the children.
    while (!components_.empty()) components_.pop_back();
    while (!children_.empty()) children_.pop_back();
    if (Engine::Exists()) Engine::Current().ForgetObject(*this);
}

// Asks the parent through its own cached flag, so siblings share one answer. The stamp keeps the
// result valid until the next MarkHierarchyChanged.
bool GameObject::RecomputeActiveInHierarchy() const {
    activeCached_ = activeSelf_ && !destroyed_ && (!parent_ || parent_->activeInHierarchy());
    activeStamp_ = hierarchyGeneration_;
    return activeCached_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Must be read before the switch changes. Under an inactive parent both answers are false and
    // no callbacks run.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    MarkHierarchyChanged();
    const bool now = activeInHierarchy();
    if (was != now) PropagateActivation(now);
}

void GameObject::PropagateActivation(bool nowActive) {
    Engine& engine = Engine::Current();
    // Loops by index and rereads the size because a callback may add components, which would
    // invalidate iterators.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->destroyed_) engine.OnActivationChanged(*c, nowActive);
        // A callback may have changed this object's state again; stop early.
        if (activeInHierarchy() != nowActive) return;
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        GameObject* child = children_[i].get();
        // A child switched off itself was inactive before and stays so, so its whole subtree is
        // skipped.
        if (child->activeSelf_ && !child->destroyed_) child->PropagateActivation(nowActive);
    }
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

GameObject& GameObject::CreateChild(std::string name) { return Engine::Current().CreateObject(std::move(name), this); }

// Hands ownership to the caller; dropping the returned pointer destroys the object. Returns null,
// with nothing changed, when the object is not in its expected list.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    auto& siblings = parent_ ? parent_->children_ : const_cast<std::vector<std::unique_ptr<GameObject>>&>(
                                                        Engine::Current().roots());
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            auto owned = std::move(*it);
            siblings.erase(it);
            parent_ = nullptr;
            MarkHierarchyChanged();
            return owned;
        }
    }
    return nullptr;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    // Moving an object under itself or one of its descendants would make a cycle and cut it off
    // from the tree, so such calls do nothing.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) return;
    // World position and activity depend on the old parent, so both are taken before detaching.
    const Vec3 world = transform.position();
    const bool was = activeInHierarchy();
    auto owned = DetachFromParent();
    if (!owned) return;
    parent_ = parent;
    MarkHierarchyChanged();
    if (parent) {
        parent->children_.push_back(std::move(owned));
    } else {
        const_cast<std::vector<std::unique_ptr<GameObject>>&>(Engine::Current().roots()).push_back(std::move(owned));
    }
    // Keeps the position alone; local rotation and scale stay as they were and now act under the
    // new parent.
    if (worldPositionStays) transform.SetPosition(world);
    const bool now = activeInHierarchy();
    if (was != now) PropagateActivation(now);
}

int GameObject::GetSiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : Engine::Current().roots();
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

// The index is the final position: moving A to 2 in A, B, C, D first leaves B, C, D, then gives B,
// C, A, D.
void GameObject::SetSiblingIndex(int index) {
    auto& siblings = parent_ ? parent_->children_
                             : const_cast<std::vector<std::unique_ptr<GameObject>>&>(Engine::Current().roots());
    const int from = GetSiblingIndex();
    if (from < 0) return;
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) return;
    auto owned = std::move(siblings[static_cast<size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(owned));
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

// Direct children are compared before any subtree is entered, so a direct child wins over a deeper
// object of the same name.
GameObject* GameObject::FindChild(std::string_view name) const {
    for (const auto& child : children_)
        if (!child->destroyed_ && child->name_ == name) return child.get();
    for (const auto& child : children_)
        if (auto* found = child->FindChild(name)) return found;
    return nullptr;
}

// Follows the first child that matches each part and does not go back to try a namesake: for
// "Panel/Title" with two Panels, the first one alone is searched.
GameObject* GameObject::FindPath(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty() && current) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : current->children_)
            if (!child->destroyed_ && child->name_ == part) { next = child.get(); break; }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path leaves current at this object, which counts as not found.
    return const_cast<GameObject*>(current == this ? nullptr : current);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The owner and the list entry must be in place before the engine is told, as it may use the
    // component's object at once.
    c->object_ = this;
    components_.push_back(std::move(component));
    Engine::Current().OnComponentAttached(*c);
}

}  // namespace engine
