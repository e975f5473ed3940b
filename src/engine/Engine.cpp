/*
 * Runs the game's life cycle: it builds and destroys the object tree, wakes and starts components,
 * steps each frame and swaps scenes. Roots own their objects, while the component lists and id
 * maps hold plain pointers that ForgetComponent and ForgetObject take out. Step fixes the order of
 * a frame: input, starts, updates, routines, tweens, animators, fixed steps, then queued destroys
 * and a pending scene load. Because game code may create or destroy objects in any of these calls,
 * loops go by index up to a count taken beforehand, removed entries become null, and lists are
 * compacted later. Current() must answer until teardown is over.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "engine/Animator.h"
#include "engine/Guard.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "engine/Utf8.h"
#include "engine/Workers.h"

namespace engine {
namespace {

// Set by the constructor and cleared as the last act of the destructor, so code run during
// teardown can still reach the engine.
Engine* gCurrent = nullptr;

// Stand-ins used when a backend part is missing.
class NullMetrics final : public FontMetrics {
public:
    float TextWidth(std::string_view text, float fontSize, bool) override {
        // Takes each character as 0.6 of the font size wide: 10 characters at size 20 measure 120.
        // Characters are counted by utf8::Length, not by bytes.
        return static_cast<float>(utf8::Length(text)) * fontSize * 0.6f;
    }
};
class NullAudio final : public AudioDevice {
public:
    int Play(const std::string&, float, bool, bool) override { return -1; }
    void Stop(int) override {}
    void SetVolume(int, float, bool) override {}
    bool IsPlaying(int) const override { return false; }
};
class NullApp final : public AppServices {
public:
    void Quit() override {}
    void SetTargetFrameRate(int) override {}
    void OpenUrl(const std::string&) override {}
};

}  // namespace

// Components attached while a scene builder or a template runs wake up
// together when it ends, so their creation step sees the fields the builder set.
int gConstructionDepth = 0;
// Holds ids rather than pointers, so a component destroyed before its turn to wake is simply not
// found.
std::vector<uint64_t> gPendingWake;

ConstructionScope::ConstructionScope() { ++gConstructionDepth; }
ConstructionScope::~ConstructionScope() {
    // Nested scopes only lower the count; the outermost one does the waking. The count is already
    // 0 by then, which OnActivationChanged needs before it will call a first Awake.
    if (--gConstructionDepth > 0 || !Engine::Exists()) return;
    Engine& engine = Engine::Current();
    // A component woken here may build more objects; those wake within their
    // own scope, before the rest of this list, as if built on the spot.
    std::vector<uint64_t> wake;
    // Swapping leaves the shared list empty, so a scope opened by an Awake collects and wakes just
    // its own components and cannot disturb the loop below.
    wake.swap(gPendingWake);
    for (uint64_t id : wake) {
        Component* c = engine.ComponentById(id);
        if (c && !c->destroyed() && c->gameObject().activeInHierarchy()) engine.OnActivationChanged(*c, true);
    }
}

Engine::Engine() {
    assert(!gCurrent && "only one engine at a time");
    gCurrent = this;
    Input::Reset();
}

Engine::~Engine() {
    // Tear the tree down while Current() still answers; components hear of
    // it as at any destroy (disabled, then destroyed).
    for (auto& root : roots_) {
        if (root->destroyed_) continue;
        const bool was = root->activeInHierarchy();
        // Every root is marked and disabled before the first OnDestroy runs, so no OnDestroy meets
        // a root from this pass that is still enabled.
        root->MarkDestroyed();
        if (was) root->PropagateActivation(false);
    }
    // By index, since an OnDestroy may create another root and make the vector grow; such a root
    // is reached too.
    for (size_t i = 0; i < roots_.size(); ++i) DestroyNow(*roots_[i]);
    while (!roots_.empty()) {
        // Taken out of roots_ before it is freed, so its destructor does not run while the vector
        // still holds it.
        auto last = std::move(roots_.back());
        roots_.pop_back();
        last.reset();
    }
    tweens_.clear();
    // A suspended coroutine keeps its frame until destroy() is called; clearing the vector alone
    // would leak it. Handles already destroyed are null and are skipped.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    gPendingWake.clear();
    gConstructionDepth = 0;
    // No background work outlives the engine it was done for.
    Workers().Join();
    gCurrent = nullptr;
}

Engine& Engine::Current() {
    assert(gCurrent);
    return *gCurrent;
}

bool Engine::Exists() { return gCurrent != nullptr; }

FontMetrics& Engine::fontMetrics() {
    static NullMetrics fallback;
    return metrics_ ? *metrics_ : fallback;
}
AudioDevice& Engine::audio() {
    static NullAudio fallback;
    return audio_ ? *audio_ : fallback;
}
void Announce(const std::string& message) {
    if (Engine::Exists() && !message.empty()) Engine::Current().app().Announce(message);
}

AppServices& Engine::app() {
    static NullApp fallback;
    return app_ ? *app_ : fallback;
}

void Engine::SetScreenSize(int width, int height) {
    // Neither side falls below 1, so code that divides by the screen size has no zero to meet: 0
    // by 720 is stored as 1 by 720.
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

// ---- objects ---------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(std::move(name));
    // The reference stays good after the move below, because only the owning pointer moves and the
    // object keeps its place on the heap.
    GameObject& obj = *owned;
    obj.id_ = NextId();
    objectsById_[obj.id_] = &obj;
    obj.parent_ = parent;
    if (parent) parent->children_.push_back(std::move(owned));
    else roots_.push_back(std::move(owned));
    return obj;
}

GameObject& Engine::Instantiate(const Template& tmpl, GameObject* parent, std::string name) {
    // Ends after the template has run, so the new components are awake when the caller gets the
    // object, unless the caller is itself inside a construction scope; then they wait for that
    // one.
    ConstructionScope scope;
    GameObject& obj = CreateObject(std::move(name), parent);
    if (tmpl) tmpl(obj);
    return obj;
}

void Engine::RunDestroyHooks(Component& c) {
    // The hooks are taken off the component before they run. Destroy runs them at once and
    // DestroyNow comes by again later, and this keeps each from running twice.
    for (Component::DestroyHook hook : std::exchange(c.destroyHooks_, {})) hook(c);
}

void Engine::RunDestroyHooks(GameObject& object) {
    for (const auto& c : object.components_) RunDestroyHooks(*c);
    for (const auto& child : object.children_) RunDestroyHooks(*child);
}

void Engine::Destroy(GameObject& object) {
    if (object.destroyed_) return;
    // Read before the mark, because only an object that was active has components to disable.
    const bool was = object.activeInHierarchy();
    object.MarkDestroyed();
    if (was) object.PropagateActivation(false);
    // Registrations end now: a destroyed object sees no further calls.
    RunDestroyHooks(object);
    // Only the top object is queued; DestroyNow goes down to its children.
    pendingDestroy_.push_back(&object);
    // Outside a frame there is no end of frame to wait for.
    if (!inFrame_) FlushDestroys();
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    // The mark goes on the root because TearDownScene looks at roots alone, so the whole tree
    // around the object is kept.
    root->persistent_ = true;
}

namespace {
// Searches depth first: an object comes before its children, and its whole subtree before its next
// sibling. Skipping a destroyed or inactive object skips everything below it.
GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view name, bool inactive) {
    for (const auto& o : list) {
        if (o->destroyed()) continue;
        if (!inactive && !o->activeSelf()) continue;
        if (o->name() == name) return o.get();
        if (auto* f = FindIn(o->children(), name, inactive)) return f;
    }
    return nullptr;
}
GameObject* FindTagIn(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view tag) {
    for (const auto& o : list) {
        if (o->destroyed() || !o->activeSelf()) continue;
        if (o->tag() == tag) return o.get();
        if (auto* f = FindTagIn(o->children(), tag)) return f;
    }
    return nullptr;
}
}  // namespace

GameObject* Engine::Find(std::string_view name) const { return FindIn(roots_, name, false); }
GameObject* Engine::FindIncludingInactive(std::string_view name) const { return FindIn(roots_, name, true); }
GameObject* Engine::FindWithTag(std::string_view tag) const { return FindTagIn(roots_, tag); }

GameObject* Engine::ObjectById(uint64_t id) const {
    auto it = objectsById_.find(id);
    return it == objectsById_.end() ? nullptr : it->second;
}

Component* Engine::ComponentById(uint64_t id) const {
    auto it = componentsById_.find(id);
    return it == componentsById_.end() ? nullptr : it->second;
}

void Engine::OnComponentAttached(Component& c) {
    c.id_ = NextId();
    componentsById_[c.id_] = &c;
    // Each component remembers its index in every list it joins, so that ForgetComponent can clear
    // the entry without a search. Whoever compacts a list must write these indices anew.
    c.slot_ = components_.size();
    components_.push_back(&c);
    c.unstartedSlot_ = unstarted_.size();
    unstarted_.push_back(&c);
    if (c.ownUpdate_) {
        c.updateSlot_ = updaters_.size();
        updaters_.push_back(&c);
    }
    if (c.ownFixedUpdate_) {
        c.fixedSlot_ = fixedUpdaters_.size();
        fixedUpdaters_.push_back(&c);
    }
    if (gConstructionDepth > 0) {
        gPendingWake.push_back(c.id_);
        return;
    }
    if (c.object_->activeInHierarchy()) OnActivationChanged(c, true);
}

void Engine::OnActivationChanged(Component& c, bool active) {
    if (c.destroyed_) return;
    if (active) {
        // The id put aside in OnComponentAttached, not this call, brings the component back here.
        if (gConstructionDepth > 0 && !c.awoken_) return;  // woken when construction ends
        if (!c.awoken_) {
            // Set before the call, so Awake runs once even if it throws or changes the activity of
            // its own object.
            c.awoken_ = true;
            GuardedStep(c, "Awake", [&] { c.Awake(); });
        }
        // Asked afresh after Awake, which may have disabled the component or deactivated its
        // object. enableCalled_ pairs the calls: OnDisable comes only after an OnEnable, and
        // neither comes twice in a row.
        if (c.enabled_ && !c.enableCalled_ && c.object_->activeInHierarchy()) {
            c.enableCalled_ = true;
            GuardedStep(c, "OnEnable", [&] { c.OnEnable(); });
        }
    } else if (c.enableCalled_) {
        c.enableCalled_ = false;
        StopRoutines(c);
        GuardedStep(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void Engine::ForgetComponent(Component& c) {
    componentsById_.erase(c.id_);
    // The pointer is compared as well as the range, since a remembered index can be out of date: a
    // started component has left unstarted_, and its old index may now belong to another. The
    // entry is set to null rather than erased, so a loop in progress keeps its positions.
    if (c.slot_ < components_.size() && components_[c.slot_] == &c) {
        components_[c.slot_] = nullptr;
        componentsDirty_ = true;
    }
    if (c.unstartedSlot_ < unstarted_.size() && unstarted_[c.unstartedSlot_] == &c) {
        unstarted_[c.unstartedSlot_] = nullptr;
        unstartedDirty_ = true;
    }
    // Needs no flag of its own: componentsDirty_, set above, makes CollectGarbage compact the
    // update lists too.
    if (c.updateSlot_ < updaters_.size() && updaters_[c.updateSlot_] == &c) updaters_[c.updateSlot_] = nullptr;
    if (c.fixedSlot_ < fixedUpdaters_.size() && fixedUpdaters_[c.fixedSlot_] == &c)
        fixedUpdaters_[c.fixedSlot_] = nullptr;
    StopRoutines(c);
    std::erase(gPendingWake, c.id_);
}

void Engine::ForgetObject(GameObject& o) { objectsById_.erase(o.id_); }

void Engine::DestroyNow(GameObject& object) {
    // Children's components hear of it before the object itself disappears.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c->destroyed_) continue;
        // Must come before destroyed_ is set, as OnActivationChanged ignores a destroyed component
        // and OnDisable would be lost. It does nothing when the component is already disabled.
        OnActivationChanged(*c, false);
        c->destroyed_ = true;
        StopRoutines(*c);
        // A component that was never woken gets no OnDestroy, so OnDestroy can rely on Awake
        // having been called.
        if (c->awoken_) GuardedStep(*c, "OnDestroy", [&] { c->OnDestroy(); });
        RunDestroyHooks(*c);
    }
    for (size_t i = 0; i < object.children_.size(); ++i) {
        GameObject* child = object.children_[i].get();
        child->MarkDestroyed();
        DestroyNow(*child);
    }
}

void Engine::FlushDestroys() {
    while (!pendingDestroy_.empty()) {
        std::vector<uint64_t> ids;
        // Ids are noted while all the pointers are still good. With a parent and its child both
        // queued, freeing the parent frees the child, whose id is then no longer found.
        for (GameObject* o : pendingDestroy_) ids.push_back(o->id_);
        // Emptied before any OnDestroy runs, so objects destroyed from there form a new batch,
        // taken by the outer loop or by a nested flush, and nothing from this batch is queued
        // again.
        pendingDestroy_.clear();
        for (uint64_t id : ids) {
            GameObject* o = ObjectById(id);
            if (!o) continue;  // went with an ancestor
            DestroyNow(*o);
            // OnDestroy may have destroyed the ancestors too; detach if still here.
            if (ObjectById(id) == o) {
                auto owned = o->DetachFromParent();
                owned.reset();
            }
        }
    }
}

// ---- scenes ----------------------------------------------------------------

void Engine::RegisterScene(int index, std::string name, SceneBuilder builder) {
    // Registering an index a second time replaces the scene held there.
    scenes_[index] = {std::move(name), std::move(builder)};
}

const std::string& Engine::activeSceneName() const {
    static const std::string none;
    auto it = scenes_.find(activeScene_);
    return it == scenes_.end() ? none : it->second.name;
}

void Engine::LoadScene(int index) {
    if (!scenes_.count(index)) {
        Log::Error("Scene " + std::to_string(index) + " is not registered");
        return;
    }
    // A later request in the same frame overwrites an earlier one, so only the last scene asked
    // for is loaded.
    if (inFrame_) pendingScene_ = index;
    else DoLoadScene(index);
}

void Engine::DoLoadScene(int index) {
    TearDownScene();
    BuildScene(index);
}

void Engine::TearDownScene() {
    // All the leaving roots are disabled first and destroyed together afterwards; persistent ones
    // are passed over.
    for (auto& root : roots_)
        if (!root->persistent_) {
            if (!root->destroyed_) {
                const bool was = root->activeInHierarchy();
                root->MarkDestroyed();
                if (was) root->PropagateActivation(false);
            }
            pendingDestroy_.push_back(root.get());
        }
    FlushDestroys();
    CollectGarbage();
}

void Engine::BuildScene(int index) {
    activeScene_ = index;
    // sceneStarted() compares against this: a scene built at frame 120 counts as started from
    // frame 121.
    sceneLoadFrame_ = frameCount_;
    {
        // The inner block ends the scope before sceneLoaded is raised, so listeners find the
        // components awake. If the builder throws, the objects it had made are still woken and the
        // signal still goes out.
        ConstructionScope scope;
        Guarded([&] { return "The builder of scene " + std::to_string(index) + " (" + scenes_[index].name + ")"; },
                [&] { scenes_[index].builder(*this); });
    }
    sceneLoaded.Emit(index);
}

// ---- routines --------------------------------------------------------------

bool Engine::StartRoutine(Component& host, Routine routine) {
    if (!routine) return false;
    // From here the handle is owned by this function, so a host that is not active must have it
    // destroyed before returning.
    Routine::Handle h = routine.Release();
    if (!host.isActiveAndEnabled()) {
        h.destroy();
        return false;
    }
    h.promise().wakeFrame = frameCount_;
    routines_.push_back({&host, h});
    // Run at once up to the first wait.
    const size_t index = routines_.size() - 1;
    // While this is set, KillRoutine only marks the entry. A routine that stops itself, say by
    // disabling its host, is destroyed after resume() returns.
    routines_[index].running = true;
    h.resume();
    // Looked up again because the routine may have started others, and the vector may have moved
    // its entries.
    RunningRoutine& r = routines_[index];
    r.running = false;
    if (r.dead || h.done()) KillRoutine(r);
    return true;
}

void Engine::KillRoutine(RunningRoutine& r) {
    // Destroying a coroutine while it runs is undefined behaviour, so a running one is only marked
    // here and its resumer calls again. The handle is set to null so that it cannot be destroyed
    // twice; the entry itself stays until RunRoutines erases it.
    r.dead = true;
    if (!r.running && r.handle) {
        r.handle.destroy();
        r.handle = {};
    }
}

void Engine::StopRoutines(const Component& host) {
    for (auto& r : routines_)
        if (r.host == &host && !r.dead) KillRoutine(r);
}

size_t Engine::runningRoutines() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](const RunningRoutine& r) {
        return !r.dead;
    }));
}

void Engine::RunRoutines() {
    // Routines started during this pass lie beyond the count and are first looked at next frame.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        if (routines_[i].dead) continue;
        Routine::Handle h = routines_[i].handle;
        auto& p = h.promise();
        // The small margin absorbs rounding in the summed clock: at time 1.9999995 a wait until
        // 2.0 is over. A routine that waits from this same frame is left for the next one.
        if (p.wakeFrame >= frameCount_ || time_ + 1e-6 < p.wakeAt) continue;
        if (p.until && !p.until()) continue;
        if (routines_[i].dead) continue;  // the condition may have stopped it
        // A met condition is dropped, so it is not asked again at a later wait that has none.
        p.until = nullptr;
        routines_[i].running = true;
        h.resume();
        routines_[i].running = false;
        if (routines_[i].dead || h.done()) KillRoutine(routines_[i]);
    }
    // Entries are erased only after the loop, as the indices used above and in StartRoutine must
    // hold while routines run.
    std::erase_if(routines_, [](const RunningRoutine& r) { return r.dead && !r.handle; });
}

// ---- frame -----------------------------------------------------------------

void Engine::RegisterAnimator(Animator* a) { animators_.push_back(a); }
void Engine::UnregisterAnimator(Animator* a) {
    std::erase(animators_, a);
    ++animatorsRemoved_;
}

void Engine::RunStarts() {
    // A component starts once it is active and enabled: with nothing
    // attached, switched on or (de)activated since the last starts, none can.
    const size_t count = unstarted_.size();
    if (count == startsSawCount_ && GameObject::hierarchyGeneration_ == startsSawHierarchy_ &&
        Component::enablings_ == startsSawEnablings_)
        return;
    // Noted before the loop, so a change made by a Start leaves the counters different and the
    // next frame looks again.
    startsSawHierarchy_ = GameObject::hierarchyGeneration_;
    startsSawEnablings_ = Component::enablings_;
    // Those attached during the starts wait for the next frame.
    for (size_t i = 0; i < count; ++i) {
        Component* c = unstarted_[i];
        if (c && !c->started_ && c->isActiveAndEnabled()) {
            // Set before the call, so a Start that throws is not tried again every frame.
            c->started_ = true;
            unstartedDirty_ = true;
            GuardedStep(*c, "Start", [&] { c->Start(); });
        }
    }
    const bool attachedMeanwhile = unstarted_.size() != count;
    if (unstartedDirty_) {
        std::erase_if(unstarted_, [](const Component* c) { return !c || c->started_; });
        // The survivors have moved, and ForgetComponent finds them by these indices.
        for (size_t i = 0; i < unstarted_.size(); ++i) unstarted_[i]->unstartedSlot_ = i;
        unstartedDirty_ = false;
    }
    // Those attached meanwhile were not looked at: the next starts look again.
    startsSawCount_ = attachedMeanwhile ? SIZE_MAX : unstarted_.size();
}

void Engine::RunUpdates() {
    // A component attached by an Update is left out of this pass. Neither this list nor its order
    // changes during the loop: entries only turn null or are added at the end.
    const size_t count = updaters_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updaters_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) GuardedStep(*c, "Update", [&] { c->Update(); });
    }
}

void Engine::RunAnimators() {
    // A copy, since a step may register or unregister animators. It can hold pointers to animators
    // that have gone, so stillThere must be asked before one is touched.
    auto list = animators_;
    const uint64_t removed = animatorsRemoved_;
    // One that went during the loop is not stepped; the list is searched
    // only once one has gone.
    auto stillThere = [&](Animator* a) {
        return removed == animatorsRemoved_ || std::find(animators_.begin(), animators_.end(), a) != animators_.end();
    };
    for (Animator* a : list)
        if (stillThere(a) && a->isActiveAndEnabled()) GuardedStep(*a, "Step", [&] { a->Step(deltaTime_); });
}

void Engine::RunFixedSteps() {
    fixedAccumulator_ += deltaTime_;
    // Runs as many steps as fit and carries the rest over: a frame of 0.05 s gives two steps and
    // leaves about 0.01 s, while a frame of 0.01 s may give none.
    while (fixedAccumulator_ + 1e-9 >= fixedDeltaTime) {
        fixedAccumulator_ -= fixedDeltaTime;
        const size_t count = fixedUpdaters_.size();
        for (size_t i = 0; i < count; ++i) {
            Component* c = fixedUpdaters_[i];
            if (c && c->started_ && c->isActiveAndEnabled())
                GuardedStep(*c, "FixedUpdate", [&] { c->FixedUpdate(); });
        }
    }
}

void Engine::CollectGarbage() {
    if (!componentsDirty_) return;
    // Moves entries, so it must not run inside a loop over these lists; Step calls it after its
    // own loops are done.
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
    std::erase(updaters_, nullptr);
    for (size_t i = 0; i < updaters_.size(); ++i) updaters_[i]->updateSlot_ = i;
    std::erase(fixedUpdaters_, nullptr);
    for (size_t i = 0; i < fixedUpdaters_.size(); ++i) fixedUpdaters_[i]->fixedSlot_ = i;
    componentsDirty_ = false;
}

void Engine::Step(float dt) {
    // Saves asked for during the frame join its one commit at the end.
    Preferences().HoldSaves(true);
    inFrame_ = true;
    // Earlier requests are answered by this very frame. Clearing them at the start lets those made
    // during it count in TimeToNextFrame.
    frameRequested_ = false;
    requestedAt_ = kNever;
    ++frameCount_;
    // Game time is scaled: 0.016 s at scale 0.5 advances the clock by 0.008 s. Tweens are given
    // the unscaled dt as well.
    deltaTime_ = dt * timeScale;
    time_ += deltaTime_;
    Input::BeginFrame();
    EventSystem::Process(*this);
    // Starts come before updates, so a component gets its Start and its first Update in the same
    // frame, in that order.
    RunStarts();
    RunUpdates();
    RunRoutines();
    Tween::StepAll(*this, deltaTime_, dt);
    RunAnimators();
    RunFixedSteps();
    audio().Update(time_);
    // Still inside the frame, so a Destroy from an OnDestroy only queues, and the flush loop picks
    // it up.
    FlushDestroys();
    inFrame_ = false;
    if (pendingScene_ >= 0) {
        const int scene = pendingScene_;
        // Cleared before the load, with inFrame_ already false: a builder that asks for another
        // scene loads it at once, and no old request is left for the next frame.
        pendingScene_ = -1;
        DoLoadScene(scene);
    }
    CollectGarbage();
    Preferences().HoldSaves(false);
    Preferences().SaveIfDue();
    if (Preferences().readPending()) RestartFromStore();
}

void Engine::RestartFromStore() {
    // The stored values could be read only now: the scene in play was built
    // from values in memory that are dropped, so it is built again from the
    // stored ones. It goes first, so nothing it does on the way out reaches them.
    if (activeScene_ < 0) {
        Preferences().TakeRead();
        return;
    }
    const int scene = activeScene_;
    // Persistent roots outlive this restart as they do any scene load.
    TearDownScene();
    Preferences().TakeRead();
    Log::Info("The stored values were read; scene " + scenes_[scene].name + " starts again from them");
    BuildScene(scene);
}

void Engine::Draw() {
    if (!renderer_) {
        // Without this, the initial true would make TimeToNextFrame return 0 for ever when there
        // is no renderer.
        drawChanged_ = false;
        return;
    }
    DrawScene(*this, *renderer_);
    drawChanged_ = renderer_->lastFrameChanged();
}

double Engine::TimeToNextFrame() const {
    if (drawChanged_ || frameRequested_ || !tweens_.empty() || pendingScene_ >= 0) return 0;
    for (const Animator* a : animators_)
        if (a->isActiveAndEnabled() && !a->Settled()) return 0;
    for (const Component* c : unstarted_)
        if (c && !c->started_ && c->isActiveAndEnabled()) return 0;
    // The earliest due moment in game time. Routines waiting on a condition have no such moment
    // and are left out.
    double due = requestedAt_;
    for (const RunningRoutine& r : routines_) {
        if (r.dead || !r.handle) continue;
        const auto& p = r.handle.promise();
        if (p.until) continue;
        due = std::min(due, p.wakeAt);
    }
    double wait = kNever;
    if (due < kNever) {
        if (due <= time_ + 1e-6) return 0;
        // Turns game time into wall time: due in 3 s at scale 2 means a wait of 1.5 s. At scale 0
        // the clock stands still, so no timer shortens the wait.
        if (timeScale > 0) wait = (due - time_) / timeScale;
    }
    // A save that failed is tried again when its pause is over.
    if (const std::optional<double> retry = Preferences().SecondsUntilRetry()) wait = std::min(wait, std::max(0.0, *retry));
    return wait >= kNever ? std::numeric_limits<double>::infinity() : wait;
}

void Engine::SetApplicationPaused(bool paused) {
    // Within a frame the handlers run but the saving is left to the end of Step.
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && c->isActiveAndEnabled())
            GuardedStep(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
    // Whatever the pause handlers stored reaches the disk before the
    // program may be stopped in the background.
    if (!inFrame_) Preferences().Save();
}

void Engine::RequestQuit() {
    // Recorded here first, so quitRequested() answers true even when the fallback, whose Quit does
    // nothing, is in use.
    quitRequested_ = true;
    app().Quit();
}

}  // namespace engine
