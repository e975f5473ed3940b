// The scene tree: objects with a transform (and, for UI objects, a rectangle)
// and the components attached to them. Objects are owned by their parent, or
// by the engine when they are scene roots.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {

class Engine;
class GameObject;
class Drawable;
class CanvasGroup;

// Position, rotation about z and scale relative to the parent. An object
// with a rectangle lays itself out inside its parent's rectangle: its local
// x and y follow from anchors, pivot and anchored position.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 localPosition() const;
    void SetLocalPosition(Vec3 p);
    Vec3 localScale() const { return scale_; }
    void SetLocalScale(Vec3 s) { scale_ = s; }
    void SetLocalScale(float s) { scale_ = {s, s, s}; }
    float localRotation() const { return rotation_; }  // degrees about z
    void SetLocalRotation(float degrees) { rotation_ = degrees; }

    Vec3 position() const;  // world
    void SetPosition(Vec3 world);
    float rotation() const { return LocalToWorld().RotationDeg(); }
    Vec3 lossyScale() const;

    Affine LocalMatrix() const;
    Affine LocalToWorld() const;
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return LocalToWorld().Inverse().Apply(world); }

    // Rectangle (UI objects). Anchors and pivot are fractions of the parent's
    // and the own rectangle; equal anchors keep a fixed size.
    bool hasRect() const { return hasRect_; }
    void EnableRect() { hasRect_ = true; }
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta;

    Vec2 size() const;            // the rectangle's size in local units
    void SetSize(Vec2 size);      // keeps anchors; adjusts sizeDelta
    void SetWidth(float w) { SetSize({w, size().y}); }
    void SetHeight(float h) { SetSize({size().x, h}); }
    Rect rect() const;            // in own local space, around the pivot

    // size(), rect() and LocalMatrix() for a caller that already knows the
    // parent's size (its size() when it has a rectangle, else anything): a
    // walk down the tree passes it on instead of each object walking up the
    // parents again. The results are the same to the bit.
    Vec2 SizeIn(Vec2 parentSize) const;
    Rect RectOfSize(Vec2 ownSize) const { return {-pivot.x * ownSize.x, -pivot.y * ownSize.y, ownSize.x, ownSize.y}; }
    Affine LocalMatrixIn(Vec2 parentSize) const;
    // True when the world point lies inside the rectangle (or, without a
    // rectangle, never).
    bool ContainsWorldPoint(Vec3 world) const;

private:
    Vec2 ParentSize() const;
    // Where anchoredPosition is measured from, given the parent's size.
    Vec2 AnchorReference(Vec2 parentSize) const;

    GameObject& owner_;
    Vec3 position_;
    Vec3 scale_{1, 1, 1};
    float rotation_ = 0;
    bool hasRect_ = false;
};

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    uint64_t id() const { return id_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;  // defined after GameObject
    bool destroyed() const { return destroyed_; }

    // Starts a routine hosted on this component; it runs at once up to its
    // first wait. Returns false if the host is not active (the routine is dropped).
    bool StartRoutine(Routine routine);
    void StopAllRoutines();

    // Run once when the component is destroyed: when Destroy marks its
    // object, or at the latest after its OnDestroy (SceneInstance clears its
    // registration this way).
    using DestroyHook = void (*)(Component&);
    void AddDestroyHook(DestroyHook hook) { destroyHooks_.push_back(hook); }

    // What the draw walk needs to know of the component, found once when it
    // is attached (its own type decides): the drawable it is, the group
    // whose alpha and input switches its object's subtree inherits.
    Drawable* drawable() const { return drawable_; }
    CanvasGroup* canvasGroup() const { return canvasGroup_; }

protected:
    // Lifecycle, called by the engine; none is required.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class Engine;
    friend class GameObject;
    GameObject* object_ = nullptr;
    Drawable* drawable_ = nullptr;
    CanvasGroup* canvasGroup_ = nullptr;
    uint64_t id_ = 0;
    // Where the engine's lists hold it, so forgetting it needs no search.
    size_t slot_ = 0;           // in the list of every component
    size_t unstartedSlot_ = 0;  // in the list of those not started yet
    size_t updateSlot_ = 0;     // in the lists of those with their own
    size_t fixedSlot_ = 0;      // Update and FixedUpdate
    // Whether its type has its own Update or FixedUpdate (Component's do
    // nothing); the frame's steps visit only those that have.
    bool ownUpdate_ = true;
    bool ownFixedUpdate_ = true;
    static inline uint64_t enablings_ = 0;  // counts SetEnabled(true) calls that changed something
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool destroyed_ = false;
    std::vector<DestroyHook> destroyHooks_;
};

class GameObject {
public:
    explicit GameObject(std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    uint64_t id() const { return id_; }

    Transform transform{*this};

    // Activity.
    bool activeSelf() const { return activeSelf_; }
    // Active itself, not destroyed, and so every ancestor. Kept per object
    // until anything in any hierarchy changes (see MarkHierarchyChanged), so
    // the many asks of a frame do not walk up the parents each time.
    bool activeInHierarchy() const {
        return activeStamp_ == hierarchyGeneration_ ? activeCached_ : RecomputeActiveInHierarchy();
    }
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }

    // Hierarchy. Children are drawn in order, later over earlier.
    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject& CreateChild(std::string name);
    // Moves the object under a new parent (nullptr: a scene root) as its last
    // child. With worldPositionStays the world position is kept.
    void SetParent(GameObject* parent, bool worldPositionStays = false);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamps to the valid range
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const GameObject& ancestor) const;
    // Depth-first search of the descendants (not this object) by name.
    GameObject* FindChild(std::string_view name) const;
    // A '/'-separated path of direct child names, e.g. "Panel/Title".
    GameObject* FindPath(std::string_view path) const;

    // Components.
    template <class C, class... Args>
    C& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, C>);
        auto owned = std::make_unique<C>(std::forward<Args>(args)...);
        C& ref = *owned;
        if constexpr (std::is_base_of_v<Drawable, C>) ref.drawable_ = static_cast<Drawable*>(&ref);
        if constexpr (std::is_base_of_v<CanvasGroup, C>) ref.canvasGroup_ = static_cast<CanvasGroup*>(&ref);
        // A step C's classes do not declare is Component's own, which does
        // nothing. Where C redeclares one out of reach here, the member
        // pointer cannot be formed: that counts as its own too.
        if constexpr (requires { &C::Update; })
            ref.ownUpdate_ = !std::is_same_v<decltype(&C::Update), void (Component::*)()>;
        if constexpr (requires { &C::FixedUpdate; })
            ref.ownFixedUpdate_ = !std::is_same_v<decltype(&C::FixedUpdate), void (Component::*)()>;
        Attach(std::move(owned));
        return ref;
    }
    template <class C>
    C* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* p = dynamic_cast<C*>(c.get())) return p;
        return nullptr;
    }
    template <class C>
    C* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* p = GetComponent<C>()) return p;
        for (const auto& child : children_)
            if (auto* p = child->GetComponentInChildren<C>(includeInactive)) return p;
        return nullptr;
    }
    template <class C>
    C* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* p = o->GetComponent<C>()) return p;
        return nullptr;
    }
    template <class C>
    void GetComponentsInChildren(std::vector<C*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* p = dynamic_cast<C*>(c.get())) out.push_back(p);
        for (const auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Component;
    void Attach(std::unique_ptr<Component> component);
    void PropagateActivation(bool nowActive);
    std::unique_ptr<GameObject> DetachFromParent();
    bool RecomputeActiveInHierarchy() const;
    // Every change of an object's own switch, destroyed mark or parent
    // calls this: it drops every object's kept hierarchy flag at once.
    static void MarkHierarchyChanged() { ++hierarchyGeneration_; }
    void MarkDestroyed() {
        destroyed_ = true;
        MarkHierarchyChanged();
    }

    static inline uint64_t hierarchyGeneration_ = 1;  // a new object's stamp 0 is never current
    mutable uint64_t activeStamp_ = 0;
    mutable bool activeCached_ = false;

    std::string name_;
    std::string tag_;
    uint64_t id_ = 0;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;  // survives scene changes (roots only)
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

inline bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

// Shows or hides an object a component may not have been given (a field the
// scene left unset): nothing when it is missing.
inline void SetActive(GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

namespace instance_detail {
// Logs the setup error of a second instance of the named type.
void ReportSecond(const char* mangledTypeName);
}  // namespace instance_detail

// The one rule for a component that a scene (or the process) holds once and
// reaches through a static `instance`: it is registered when it is created
// and cleared when the engine destroys it, so the pointer never reaches a
// destroyed object. A second one created while the first is registered is a
// setup error: it is logged, and the first stays registered. List this base
// after the component base.
template <class T>
class SceneInstance {
public:
    static inline T* instance = nullptr;
    bool IsRegisteredInstance() const { return instance == static_cast<const T*>(this); }

protected:
    // The casts run before T is fully built; they only adjust the address,
    // which is already right, so the sanitizer's type check is waived here.
    __attribute__((no_sanitize("vptr"))) SceneInstance() {
        T* self = static_cast<T*>(this);
        if (instance && !instance->destroyed()) {
            instance_detail::ReportSecond(typeid(T).name());
            return;
        }
        instance = self;
        static_cast<Component&>(*self).AddDestroyHook(&Clear);
    }
    ~SceneInstance() {
        if (instance == static_cast<T*>(this)) instance = nullptr;
    }

private:
    static void Clear(Component& c) {
        if (instance == static_cast<T*>(&c)) instance = nullptr;
    }
};

}  // namespace engine
