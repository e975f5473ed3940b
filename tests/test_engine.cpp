// The engine rules the game relies on: lifecycle order, deferred destroy,
// scene replacement, routines dying with their host, tweens, child order and
// camera conversions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "FailOnEscapes.h"

#include "engine/Animator.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "engine/headless/TestDriver.h"

using namespace engine;

namespace {
// Exercises the engine without a window: all tests but the random-number one build a TestDriver,
// set up objects on its engine, step frames or queue pointer input, and then read back component
// fields, logged lines or collected draw items. Small components declared beside the tests count
// or record the steps the engine calls on them. Some state lives outside any one engine, namely
// gEvents, Single::instance, Preferences() and the escape handler, so a test that changes it has
// to put it back. The constant here is initialized ahead of the tests registered below it, so an
// exception escaping from a component fails a test unless that test opts out.
const bool kFailOnEscapes = testsupport::FailTestsOnEscapes();
}

namespace {

// Points at the list of the live EventLog and owns nothing. It is null while no EventLog exists,
// and Recorder then drops its lines.
std::vector<std::string>* gEvents = nullptr;

// Turns each lifecycle call into a "label:step" line in the current EventLog, so a test can
// compare the exact order. The label is read when the step runs, so a step that ran before a test
// changed the label is recorded under "r".
class Recorder : public Component {
public:
    std::string label = "r";
protected:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
private:
    void Log(const char* what) {
        // The null check matters: the active-in-hierarchy test uses a Recorder with no EventLog at
        // all.
        if (gEvents) gEvents->push_back(label + ":" + what);
    }
};

// Installs its own list in gEvents for its lifetime. The tests declare it before the TestDriver,
// so it is destroyed after the driver and a step logged during the driver's teardown still has a
// live list to write to. Two at once would not nest: the second takes over the pointer and its
// destructor leaves null.
struct EventLog {
    std::vector<std::string> events;
    EventLog() { gEvents = &events; }
    ~EventLog() { gEvents = nullptr; }
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

// Adds nothing of its own; it exists so that the tests can watch the registration that
// SceneInstance keeps in Single::instance.
class Single : public Component, public SceneInstance<Single> {};

// A 720 x 1280 UI root scaled to world units, optionally with a camera.
GameObject& MakeCanvas(Engine& e, bool withCamera) {
    // The tests that tap, drag or collect draw items ask for the camera; the one that only checks
    // transform arithmetic goes without.
    if (withCamera) e.CreateObject("Main Camera").AddComponent<Camera>();
    GameObject& canvas = e.CreateObject("Canvas");
    canvas.transform.EnableRect();
    canvas.transform.SetSize({720, 1280});
    // At 0.01 the 720 x 1280 units span 7.2 x 12.8 world units, so a UI offset of 100 is 1 world
    // unit. The expected numbers in the transform test depend on this factor.
    canvas.transform.SetLocalScale(0.01f);
    return canvas;
}

}  // namespace

TEST(EngineLifecycle, CreationThenStartThenUpdateAndNothingAfterDestroy) {
    EventLog log;
    TestDriver driver;
    auto& obj = driver.engine().CreateObject("A");
    obj.AddComponent<Recorder>();
    driver.Frame(2);
    // The whole list is compared, so a second Start, or an Update ahead of Start, fails as surely
    // as a missing step.
    EXPECT_EQ(log.events, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:Update"}));

    // Emptied so that the next comparison holds only what destruction causes. Two frames are run
    // after it to show that no late Update follows.
    log.events.clear();
    driver.engine().Destroy(obj);
    driver.Frame(2);
    EXPECT_EQ(log.events, (std::vector<std::string>{"r:OnDisable", "r:OnDestroy"}));
    EXPECT_EQ(driver.engine().Find("A"), nullptr);
}

namespace {
// Steps declared at every distance from the attached type, in reach of the
// engine or not.
struct PublicSteps : Component {
    int updates = 0, fixedUpdates = 0;
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
};
// Declares no step itself: the engine has to find the override one level up.
struct InheritsPublicSteps : PublicSteps {};
// Same counters as PublicSteps, but the steps are protected, so code outside the class cannot name
// them on this type.
class ProtectedSteps : public Component {
public:
    int updates = 0, fixedUpdates = 0;
protected:
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
};
class InheritsProtectedSteps : public ProtectedSteps {};
class HidesSteps : public PublicSteps {
    // Adds 10 instead of 1, so the total tells which override ran: three frames give 30 here and
    // would give 3 if the base version were called.
    void Update() override { updates += 10; }  // private
};
}  // namespace

TEST(EngineLifecycle, EveryDeclaredUpdateAndFixedUpdateRuns) {
    TestDriver driver;
    Engine& e = driver.engine();
    auto& o = e.CreateObject("Steps");
    o.AddComponent<Component>();  // Component's own steps, which do nothing
    auto& a = o.AddComponent<PublicSteps>();
    auto& b = o.AddComponent<InheritsPublicSteps>();
    auto& c = o.AddComponent<ProtectedSteps>();
    auto& d = o.AddComponent<InheritsProtectedSteps>();
    auto& h = o.AddComponent<HidesSteps>();
    // Three frames make 0.05 s, which is 2.5 fixed steps of 0.02 s; the unfinished half step does
    // not run.
    for (int i = 0; i < 3; ++i) driver.Frame();  // 3 frames of 1/60 s hold two fixed steps of 1/50 s
    // The pairs copy the counters, so this list must be built after the frames have run.
    // HidesSteps is checked apart because it counts in tens.
    for (auto [updates, fixedUpdates] :
         {std::pair{a.updates, a.fixedUpdates}, {b.updates, b.fixedUpdates}, {c.updates, c.fixedUpdates},
          {d.updates, d.fixedUpdates}}) {
        EXPECT_EQ(updates, 3);
        EXPECT_EQ(fixedUpdates, 2);
    }
    EXPECT_EQ(h.updates, 30);
    EXPECT_EQ(h.fixedUpdates, 2);
}

TEST(EngineLifecycle, DestroyDuringFrameIsDeferredButInactiveAtOnce) {
    TestDriver driver;
    Engine& e = driver.engine();
    auto& victim = e.CreateObject("Victim");
    // Kept aside because the object is gone after the frame and can no longer be asked for its id.
    const uint64_t id = victim.id();
    struct Killer : Component {
        GameObject* target = nullptr;
        bool seenAliveInactive = false;
        void Update() override {
            // Makes the kill happen once; without a target the component does nothing.
            if (!target) return;
            Engine::Current().Destroy(*target);
            // Reading the target right after Destroy is valid only because removal waits for the
            // frame's end: the lookup by id still finds the object, while it already counts as
            // inactive.
            seenAliveInactive = Engine::Current().ObjectById(target->id()) && !target->activeInHierarchy();
            // Dropped in the same step, since the pointer would dangle once the frame is over.
            target = nullptr;
        }
    };
    auto& killer = e.CreateObject("Killer").AddComponent<Killer>();
    killer.target = &victim;
    driver.Frame();
    EXPECT_TRUE(killer.seenAliveInactive);
    EXPECT_EQ(e.ObjectById(id), nullptr);
}

TEST(EngineLifecycle, InactiveObjectWakesOnFirstActivation) {
    EventLog log;
    TestDriver driver;
    auto& obj = driver.engine().CreateObject("A");
    // Switched off before the component is added, so that adding it cannot trigger Awake. The
    // empty list after a frame proves that nothing ran while the object was inactive.
    obj.SetActive(false);
    obj.AddComponent<Recorder>();
    driver.Frame();
    EXPECT_TRUE(log.events.empty());
    obj.SetActive(true);
    driver.Frame();
    EXPECT_EQ(log.events, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update"}));
}

TEST(EngineLifecycle, AComponentSwitchedOnOrAddedAfterQuietFramesStartsAtTheNext) {
    EventLog log;
    TestDriver driver;
    auto& obj = driver.engine().CreateObject("A");
    Recorder& off = obj.AddComponent<Recorder>();
    off.label = "off";
    // Disabled before any frame has run, so its Start is still owed when it is switched on after
    // the quiet frames.
    off.SetEnabled(false);
    for (int i = 0; i < 3; ++i) driver.Frame();  // nothing changes in between
    off.SetEnabled(true);
    driver.Frame();
    EXPECT_EQ(log.Count("off:Start"), 1);
    // The label is set after the component is added but before the next frame, so Start and
    // Update, the two steps counted below, are recorded as "late".
    obj.AddComponent<Recorder>().label = "late";
    driver.Frame();
    EXPECT_EQ(log.Count("late:Start"), 1);
    EXPECT_EQ(log.Count("late:Update"), 1);
}

TEST(EngineLifecycle, BuilderFieldsAreSetBeforeCreationStep) {
    TestDriver driver;
    struct Reads : Component {
        std::string field;
        std::string seenInAwake;
        void Awake() override { seenInAwake = field; }
    };
    Reads* reads = nullptr;
    // The builder runs to its end before Awake, so a field assigned after AddComponent inside it
    // is already visible there. Had Awake run within AddComponent, seenInAwake would be empty.
    GameObject& o = driver.engine().Instantiate([&](GameObject& g) {
        reads = &g.AddComponent<Reads>();
        reads->field = "set by template";
    });
    EXPECT_EQ(reads->seenInAwake, "set by template");
    // The component the builder configured is the very one on the finished object, not a copy of
    // it.
    EXPECT_EQ(o.GetComponent<Reads>(), reads);
}

TEST(EngineScenes, LoadReplacesAllButSurvivorsAndNotifiesOnce) {
    TestDriver driver([](Engine& e) {
        // The scene indices leave a gap at 1: they are keys, not positions in a list.
        e.RegisterScene(0, "home", [](Engine& en) { en.CreateObject("HomeThing"); });
        e.RegisterScene(2, "game", [](Engine& en) { en.CreateObject("GameThing"); });
    });
    Engine& e = driver.engine();
    e.LoadScene(0);
    int notified = 0;
    // Connected after scene 0 was asked for, so the count covers the load of scene 2 alone. The
    // index check would fail if the first load were announced late.
    Connection loaded = e.sceneLoaded.Connect([&](int index) {
        ++notified;
        EXPECT_EQ(index, 2);
    });
    auto& keeper = e.CreateObject("Keeper");
    e.DontDestroyOnLoad(keeper);
    // Not marked as a survivor, unlike Keeper, so the load destroys its object and has to clear
    // the registration with it.
    auto& single = e.CreateObject("Single").AddComponent<Single>();
    EXPECT_EQ(Single::instance, &single);

    // Asked for during a frame: happens at the end of that frame.
    struct Loader : Component {
        bool fired = false;
        void Update() override {
            // Limits the component to one load request, however many frames it lives.
            if (fired) return;
            fired = true;
            Engine::Current().LoadScene(2);
            // Checked straight after the request: the old scene must still be whole while the
            // frame's remaining steps run.
            EXPECT_NE(Engine::Current().Find("HomeThing"), nullptr);
        }
    };
    e.CreateObject("Loader").AddComponent<Loader>();
    driver.Frame();
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(e.activeSceneIndex(), 2);
    EXPECT_EQ(e.Find("HomeThing"), nullptr);
    EXPECT_EQ(e.Find("Loader"), nullptr);
    EXPECT_NE(e.Find("GameThing"), nullptr);
    EXPECT_NE(e.Find("Keeper"), nullptr);
    EXPECT_EQ(Single::instance, nullptr);  // cleared with its object
}

// One rule for every registered instance: registered when created, cleared
// as soon as it is destroyed, and a second one while the first is
// registered is a logged setup error that leaves the first in place.
TEST(EngineInstances, SecondInstanceIsALoggedSetupErrorAndDestroyClearsAtOnce) {
    TestDriver driver;
    Engine& e = driver.engine();
    LogCapture log;
    auto& first = e.CreateObject("First").AddComponent<Single>();
    EXPECT_EQ(Single::instance, &first);
    EXPECT_TRUE(log.Errors().empty());

    auto& second = e.CreateObject("Second").AddComponent<Single>();
    EXPECT_EQ(Single::instance, &first);
    // The second component exists and works as a component; it is only left out of the
    // registration.
    EXPECT_FALSE(second.IsRegisteredInstance());
    // ASSERT rather than EXPECT, because the next line indexes the first error.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("a second Single"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(e.Find("Second"), nullptr);  // logged, not removed

    // Destroyed during a frame: the registration ends at once, not at the
    // end of the frame, and a new one may take its place without an error.
    struct Replacer : Component {
        Single* doomed = nullptr;
        Single* made = nullptr;
        void Update() override {
            if (!doomed) return;
            Engine::Current().Destroy(doomed->gameObject());
            // Read inside the same Update as the Destroy, which is what proves that the
            // registration does not wait for the frame's end as the object's removal does.
            EXPECT_EQ(Single::instance, nullptr);
            made = &Engine::Current().CreateObject("Third").AddComponent<Single>();
            // The old object is freed at the end of this frame, and the guard above must not find
            // a stale pointer in the next one.
            doomed = nullptr;
        }
    };
    auto& replacer = e.CreateObject("Replacer").AddComponent<Replacer>();
    replacer.doomed = &first;
    driver.Frame();
    EXPECT_EQ(Single::instance, replacer.made);
    // Still the single error from "Second": "Third" registered without a complaint because the
    // place was already free.
    EXPECT_EQ(log.Errors().size(), 1u);
    e.Destroy(replacer.made->gameObject());
    EXPECT_EQ(Single::instance, nullptr);  // the unregistered second never takes over
}

namespace {
class Host : public Component {
public:
    int ran = 0;
    // Touches the host only after the wait, so ran stays 0 if the routine is dropped first. The
    // resumed body uses the host's fields, which is why a routine must not outlive its host.
    Routine WaitThenCount(float seconds) {
        co_await WaitForSeconds{seconds};
        ++ran;
    }
    // Counts before it waits, so starting it raises ran at once and each later frame adds one. It
    // has no end of its own; it stops only when the host is disabled or goes away.
    Routine Ticks() {
        for (;;) {
            ++ran;
            co_await NextFrame{};
        }
    }
};
}  // namespace

TEST(EngineRoutines, HostDestroyedOrDeactivatedNeverRuns) {
    TestDriver driver;
    Engine& e = driver.engine();
    auto& a = e.CreateObject("A").AddComponent<Host>();
    auto& b = e.CreateObject("B").AddComponent<Host>();
    auto& c = e.CreateObject("C").AddComponent<Host>();
    a.StartRoutine(a.WaitThenCount(0.5f));
    b.StartRoutine(b.WaitThenCount(0.5f));
    c.StartRoutine(c.WaitThenCount(0.5f));
    // The timeline against waits of 0.5 s: A is destroyed and B switched off at 0.2 s, B comes
    // back at 0.4 s, and the clock ends at 0.9 s, when each wait would be long over. Only C stays
    // untouched and runs.
    driver.Advance(0.2f);
    e.Destroy(a.gameObject());
    b.gameObject().SetActive(false);
    driver.Advance(0.2f);
    b.gameObject().SetActive(true);  // reactivation does not revive it
    driver.Advance(0.5f);
    EXPECT_EQ(b.ran, 0);
    EXPECT_EQ(c.ran, 1);
    // Beyond not running, the dropped routines must also leave the engine's list. A's counter is
    // not read because A no longer exists.
    EXPECT_EQ(e.runningRoutines(), 0u);
}

TEST(EngineRoutines, ZeroDelayWaitsOneFrameAndStartRunsToFirstWait) {
    TestDriver driver;
    auto& h = driver.engine().CreateObject("H").AddComponent<Host>();
    // StartRoutine runs the body up to its first co_await before it returns, hence a count of 1
    // without any frame.
    h.StartRoutine(h.Ticks());
    EXPECT_EQ(h.ran, 1);
    h.StartRoutine(h.WaitThenCount(0));
    // A wait of zero still suspends: the count is unchanged until the next frame.
    EXPECT_EQ(h.ran, 1);
    driver.Frame();
    EXPECT_EQ(h.ran, 3);  // one tick and the zero-delay wait
    // Disabling the component alone, with its object still active, is enough to stop its routines:
    // three more frames add nothing.
    h.SetEnabled(false);
    driver.Frame(3);
    EXPECT_EQ(h.ran, 3);
}

TEST(EngineTweens, DefaultIsOneSecondSineOut) {
    TestDriver driver;
    auto& o = driver.engine().CreateObject("O");
    bool done = false;
    Tween::MoveLocal(o, {10, 0, 0}).OnComplete([&] { done = true; });
    driver.Advance(0.5f);
    // With no duration or easing given, half a second is half of the default second: 10 *
    // sin(pi/4) is about 7.07, where a linear tween would stand at 5.
    EXPECT_NEAR(o.transform.localPosition().x, 10 * std::sin(std::numbers::pi / 4), 1e-3);
    EXPECT_FALSE(done);
    driver.Advance(0.5f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(o.transform.localPosition().x, 10);
}

TEST(EngineTweens, CancelStopsEveryTweenOfTheObjectAndTargetDeathEndsThem) {
    TestDriver driver;
    Engine& e = driver.engine();
    auto& o = e.CreateObject("O");
    bool completed = false;
    // Starts at -1, outside the tween's range of 0 to 1, so the check for a value above 0 shows
    // that the update callback really ran before the cancel.
    float lastValue = -1;
    Tween::Scale(o, {2, 2, 2}, 1).OnComplete([&] { completed = true; });
    Tween::Value(o, 0, 1, 1).OnUpdate([&](float v) { lastValue = v; });
    driver.Advance(0.25f);
    const float frozen = o.transform.localScale().x;
    const float valueAtCancel = lastValue;
    EXPECT_GT(valueAtCancel, 0);
    Tween::Cancel(o);
    // Longer than the 0.75 s the tweens had left, so one that survived the cancel would have
    // finished and shown itself.
    driver.Advance(1);
    EXPECT_FALSE(completed);
    EXPECT_FLOAT_EQ(o.transform.localScale().x, frozen);
    EXPECT_FLOAT_EQ(lastValue, valueAtCancel);  // the value tween stopped too
    EXPECT_FALSE(Tween::IsTweening(o));

    auto& p = e.CreateObject("P");
    // Reuses the completed flag, which is still false here. Destroying the target must end the
    // tween without reporting completion, even well past its duration of 1 s.
    Tween::Value(p, 0, 1, 1).OnComplete([&] { completed = true; });
    e.Destroy(p);
    driver.Advance(1.5f);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(e.tweens().empty());
}

TEST(EngineTree, ChildOrderAndSiblingMoves) {
    TestDriver driver;
    auto& root = driver.engine().CreateObject("Root");
    for (const char* n : {"a", "b", "c", "d"}) root.CreateChild(n);
    // From "abcd", moving d to index 1 gives "adbc", and sending a to the end gives "dbca". The
    // index is the place the child takes after the move, not a gap between the old neighbours.
    root.FindChild("d")->SetSiblingIndex(1);
    root.FindChild("a")->SetAsLastSibling();
    std::string order;
    for (const auto& c : root.children()) order += c->name();
    EXPECT_EQ(order, "dbca");
    EXPECT_EQ(root.FindChild("c")->GetSiblingIndex(), 2);
    // Reparenting takes b out of the root's list, leaving d, c and a, and b is then reached only
    // through c.
    root.FindChild("b")->SetParent(root.FindChild("c"));
    EXPECT_EQ(root.FindPath("c/b")->name(), "b");
    EXPECT_EQ(root.childCount(), 3);
}

TEST(EngineTransform, WorldConversionsThroughScaledRectParents) {
    TestDriver driver;
    Engine& e = driver.engine();
    GameObject& canvas = MakeCanvas(e, false);
    auto& child = canvas.CreateChild("Child");
    child.transform.EnableRect();
    child.transform.SetSize({100, 50});
    child.transform.anchorMin = child.transform.anchorMax = {1, 1};  // top-right corner
    child.transform.anchoredPosition = {-50, -25};
    const Vec3 w = child.transform.position();
    // The canvas is centred on the origin, so its top-right corner is at (360, 640) units. The
    // offset brings the child to (310, 615), and the scale of 0.01 gives (3.1, 6.15).
    EXPECT_NEAR(w.x, 3.1f, 1e-5);
    EXPECT_NEAR(w.y, 6.15f, 1e-5);
    // Setting the world position has to divide by the parent's scale: 1 and 2 world units become
    // 100 and 200 local ones.
    child.transform.SetPosition({1, 2, 0});
    EXPECT_NEAR(child.transform.localPosition().x, 100, 1e-3);
    EXPECT_NEAR(child.transform.localPosition().y, 200, 1e-3);
    // Around (1, 2) the 100 x 50 child reaches 0.5 to each side and 0.25 up and down. So x = 1.4
    // lies inside its right edge at 1.5 and x = 1.6 outside, both at a height within 2.25.
    EXPECT_TRUE(child.transform.ContainsWorldPoint({1.4f, 2.2f, 0}));
    EXPECT_FALSE(child.transform.ContainsWorldPoint({1.6f, 2.2f, 0}));
}

TEST(EngineTree, ActiveInHierarchyFollowsEveryAncestorChange) {
    TestDriver driver;
    Engine& e = driver.engine();
    auto& top = e.CreateObject("Top");
    auto& mid = top.CreateChild("Mid");
    auto& leaf = mid.CreateChild("Leaf");
    auto& other = e.CreateObject("Other");
    // Serves only to check that a component's own state follows its object's; no EventLog is
    // alive, so it records nothing.
    Recorder& r = leaf.AddComponent<Recorder>();
    // Each change comes right after the flag was asked (and kept).
    EXPECT_TRUE(leaf.activeInHierarchy());
    top.SetActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_FALSE(r.isActiveAndEnabled());
    top.SetActive(true);
    EXPECT_TRUE(r.isActiveAndEnabled());
    // Other is unrelated at this point: switching it off must not disturb Top's branch.
    other.SetActive(false);
    EXPECT_TRUE(leaf.activeInHierarchy());
    mid.SetParent(&other);  // under an inactive parent
    EXPECT_FALSE(leaf.activeInHierarchy());
    mid.SetParent(nullptr);  // a root again
    EXPECT_TRUE(leaf.activeInHierarchy());
    auto& late = leaf.CreateChild("Late");
    EXPECT_TRUE(late.activeInHierarchy());
    // Late is two levels below the object being moved and is never switched itself, so the change
    // has to travel through Leaf to reach it.
    mid.SetParent(&other);
    EXPECT_FALSE(late.activeInHierarchy());
    other.SetActive(true);
    EXPECT_TRUE(late.activeInHierarchy());
}

TEST(EngineTransform, TheDrawWalkFindsEachObjectsOwnMatricesAndRectangles) {
    TestDriver driver;
    Engine& e = driver.engine();
    GameObject& canvas = MakeCanvas(e, true);
    // Stretched and pivoted rectangles three deep, one turned, under a
    // plain object that has no rectangle.
    auto& panel = canvas.CreateChild("Panel");
    panel.transform.EnableRect();
    panel.transform.anchorMin = {0.1f, 0.2f};
    panel.transform.anchorMax = {0.9f, 0.7f};
    panel.transform.pivot = {0, 1};
    panel.transform.sizeDelta = {-13.3f, 7.7f};
    panel.transform.anchoredPosition = {3.3f, -11.1f};
    panel.AddComponent<Image>();
    auto& row = panel.CreateChild("Row");
    row.transform.EnableRect();
    row.transform.anchorMin = {0, 0.5f};
    row.transform.anchorMax = {1, 0.5f};
    row.transform.sizeDelta = {-20, 33.3f};
    row.transform.SetLocalRotation(17);
    row.AddComponent<Text>().text = "A";
    auto& plain = row.CreateChild("Plain");
    plain.transform.SetLocalPosition({1.5f, -2.5f, 0});
    plain.transform.sizeDelta = {30, 40};  // no rectangle: its children measure nothing from it
    auto& cell = plain.CreateChild("Cell");
    cell.transform.EnableRect();
    cell.transform.anchorMin = {0.25f, 0};
    cell.transform.anchorMax = {0.75f, 1};
    cell.transform.sizeDelta = {4, 5};
    cell.AddComponent<Image>();
    std::vector<DrawItem> items;
    CollectDrawItems(e, items);
    // One item per graphic: the images on Panel and Cell and the text on Row. Plain has no graphic
    // and yields no item, but its matrix still counts for Cell.
    ASSERT_EQ(items.size(), 3u);
    for (const DrawItem& item : items) {
        const Transform& tr = item.component->transform();
        // The walk's product, root first, of each object's own local matrix.
        std::vector<const GameObject*> chain;
        for (const GameObject* o = &item.component->gameObject(); o; o = o->parent()) chain.push_back(o);
        Affine m;
        // The chain was gathered from the object upwards, so it is multiplied in reverse, starting
        // at the root. The order of grouping matters: floating-point products round differently
        // when grouped another way, and the comparison below is exact.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) m = m * (*it)->transform.LocalMatrix();
        SCOPED_TRACE(item.component->gameObject().name());
        for (auto [walk, own] : {std::pair{item.world.a, m.a}, {item.world.b, m.b}, {item.world.c, m.c},
                                 {item.world.d, m.d}, {item.world.tx, m.tx}, {item.world.ty, m.ty}})
            EXPECT_EQ(walk, own);  // to the bit
        // The rectangle found on the walk must equal the one the transform works out by itself.
        // For Cell that includes treating its parent Plain as having no size, whatever its
        // sizeDelta says.
        const Rect r = tr.rect();
        EXPECT_EQ(item.rect.x, r.x);
        EXPECT_EQ(item.rect.y, r.y);
        EXPECT_EQ(item.rect.width, r.width);
        EXPECT_EQ(item.rect.height, r.height);
    }
}

TEST(EngineDraw, SortingOrdersKeepTreeOrderWithinEachOrder) {
    // A few orders, and more than the walk orders by itself.
    for (const std::vector<int>& orders :
         {std::vector<int>{2, 0, -1, 2, 0, 5, -1, 0}, std::vector<int>{9, 3, 8, 1, 7, 2, 6, 0, 5, 4, 3, 9, -2, 1}}) {
        // A new engine for each list, so items of the first pass cannot appear in the second.
        TestDriver driver;
        Engine& e = driver.engine();
        GameObject& canvas = MakeCanvas(e, true);
        for (size_t i = 0; i < orders.size(); ++i) {
            auto& o = canvas.CreateChild("Item" + std::to_string(i));
            o.transform.EnableRect();
            o.AddComponent<Image>().order = orders[i];
        }
        std::vector<DrawItem> items;
        CollectDrawItems(e, items);
        std::vector<std::pair<int, std::string>> expected;
        for (size_t i = 0; i < orders.size(); ++i) expected.push_back({orders[i], "Item" + std::to_string(i)});
        // The sort has to be stable, because equal orders keep creation order. For the first list
        // that gives items 2 and 6 (order -1), then 1, 4 and 7 (order 0), 0 and 3 (order 2), and 5
        // last.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::pair<int, std::string>> drawn;
        for (const DrawItem& item : items) drawn.push_back({item.order, item.component->gameObject().name()});
        EXPECT_EQ(drawn, expected);
    }
}

TEST(EngineCamera, ScreenWorldRoundTrip) {
    TestDriver driver({}, 1080, 1920);
    auto& cam = driver.engine().CreateObject("Main Camera").AddComponent<Camera>();
    // This is half the visible height: 12.8 units over 1920 pixels, or 150 pixels per unit.
    cam.orthographicSize = 6.4f;
    cam.transform().SetPosition({1, -2, -10});
    for (Vec2 px : {Vec2{0, 0}, Vec2{540, 960}, Vec2{1080, 1920}, Vec2{13.5f, 777.25f}}) {
        const Vec3 w = cam.ScreenToWorldPoint(px);
        const Vec2 back = cam.WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, px.x, 1e-3);
        EXPECT_NEAR(back.y, px.y, 1e-3);
    }
    const Vec3 centre = cam.ScreenToWorldPoint({540, 960});
    EXPECT_NEAR(centre.x, 1, 1e-5);
    EXPECT_NEAR(centre.y, -2, 1e-5);
    // Screen y grows downwards, so pixel row 0 is the top edge: -2 + 6.4 = 4.4 in world units.
    EXPECT_NEAR(cam.ScreenToWorldPoint({540, 0}).y, -2 + 6.4f, 1e-4);  // top edge
}

TEST(EngineInput, ButtonsGetClicksAndTopMostGraphicWins) {
    TestDriver driver;
    Engine& e = driver.engine();
    GameObject& canvas = MakeCanvas(e, true);
    int clicks = 0;
    auto& button = canvas.CreateChild("Button");
    button.transform.EnableRect();
    button.transform.SetSize({200, 100});
    button.AddComponent<Image>();
    button.AddComponent<Button>().onClick.ConnectForLifetime([&] { ++clicks; });
    // The middle of the 720 x 1280 screen, where the centred button lies; the tap at (10, 10)
    // further down is far outside its 200 x 100.
    driver.Tap({360, 640});
    EXPECT_EQ(clicks, 1);
    driver.Tap({10, 10});
    EXPECT_EQ(clicks, 1);

    // A later full-screen graphic covers the button.
    auto& cover = canvas.CreateChild("Cover");
    cover.transform.EnableRect();
    cover.transform.anchorMin = {0, 0};
    cover.transform.anchorMax = {1, 1};
    cover.AddComponent<Image>();
    // The cover has no Button, so it takes the tap and nothing is clicked: the hit does not fall
    // through to the graphic behind.
    driver.Tap({360, 640});
    EXPECT_EQ(clicks, 1);
    // With this flag off the cover is still there but is passed over when the pointer looks for a
    // target, so the same tap reaches the button again.
    cover.AddComponent<CanvasGroup>().blocksRaycasts = false;
    driver.Tap({360, 640});
    EXPECT_EQ(clicks, 2);
}

TEST(EngineInput, PressAndReleaseQueuedTogetherSpanTwoFrames) {
    TestDriver driver;
    int downs = 0, ups = 0;
    struct Watch : Component {
        int* downs; int* ups;
        // Reads through both pointers without a check, so they have to be set before the first
        // frame.
        void Update() override {
            *downs += Input::GetMouseButtonDown(0);
            *ups += Input::GetMouseButtonUp(0);
        }
    };
    auto& w = driver.engine().CreateObject("W").AddComponent<Watch>();
    w.downs = &downs;
    w.ups = &ups;
    driver.Frame();
    // Both events are queued before one frame, yet the release is held back to the next. Delivered
    // together, the press would be over before a component polling once per frame could act on it.
    Input::QueuePointerDown({1, 1});
    Input::QueuePointerUp({1, 1});
    driver.Frame();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
    driver.Frame();
    EXPECT_EQ(ups, 1);
}

TEST(EngineAnimator, TriggersBooleansAndClipEnds) {
    TestDriver driver;
    auto controller = std::make_shared<AnimatorController>();
    AnimatorLayer layer;
    // Each state gives its name, length in seconds, whether it loops, the state that follows when
    // it ends, and a function applied as it plays. The first state listed is the one the layer
    // starts in.
    layer.states = {{"Idle", 0, false, "", nullptr},
                    {"Show", 0.5f, false, "Idle", [](GameObject& g, float t) { g.transform.SetLocalScale(t); }},
                    {"Open", 0, false, "", nullptr}};
    // Each transition gives source, target, trigger, boolean and the boolean's wanted value. An
    // empty source matches whatever state is current, so "open" leads to Open from anywhere, while
    // "show" works only from Idle.
    layer.transitions = {{"Idle", "Show", "show", "", true}, {"", "Open", "", "open", true},
                         {"Open", "Idle", "", "open", false}};
    controller->layers.push_back(layer);
    auto& anim = driver.engine().CreateObject("A").AddComponent<Animator>();
    anim.SetController(controller);
    EXPECT_EQ(anim.CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(anim.ClipLength("Show"), 0.5f);
    anim.SetTrigger("show");
    driver.Frame();
    EXPECT_EQ(anim.CurrentStateName(), "Show");
    // Taking the transition uses the trigger up; left set, it would start Show again on the return
    // to Idle.
    EXPECT_FALSE(anim.HasTrigger("show"));
    driver.Advance(0.6f);
    EXPECT_EQ(anim.CurrentStateName(), "Idle");
    // The clip's function gets progress from 0 to 1, not seconds: the last call sets the scale to
    // 1, where elapsed time would have left it near 0.5. It also shows that the end value is
    // applied before the state is left.
    EXPECT_FLOAT_EQ(anim.gameObject().transform.localScale().x, 1);
    anim.SetBool("open", true);
    driver.Frame();
    EXPECT_EQ(anim.CurrentStateName(), "Open");
    anim.SetBool("open", false);
    driver.Frame();
    EXPECT_EQ(anim.CurrentStateName(), "Idle");
}

namespace {
// Gives the engine two kinds of reason to wake: a routine's timer and an explicit request for a
// time. A negative "at" means no request; otherwise Update repeats the request every frame it
// runs.
class WakesAt : public Component {
public:
    double at = -1;
    bool ran = false;
    Routine Wait(float seconds) {
        co_await WaitForSeconds{seconds};
        ran = true;
    }
protected:
    void Update() override {
        if (at >= 0) Engine::Current().RequestFrameAt(at);
    }
};
}  // namespace

// A scene where nothing moves asks for no frame; what moves, changes or is
// due asks for one at once or at its time.
TEST(EngineStillFrames, NothingMovingAsksForNoFrameAndWhatIsDueAsksAtItsTime) {
    TestDriver driver;
    Engine& e = driver.engine();
    const double never = std::numeric_limits<double>::infinity();
    GameObject& canvas = MakeCanvas(e, true);
    GameObject& box = canvas.CreateChild("Box");
    box.transform.EnableRect();
    box.transform.SetSize({100, 100});
    Image& image = box.AddComponent<Image>();
    // Two frames let the new objects start and settle; a single one could still be reporting their
    // creation as a change.
    driver.Frame(2);
    EXPECT_EQ(e.TimeToNextFrame(), never);

    // A change on screen: one frame more to see whether it settled.
    image.color = Color::Hex(0x336699);
    driver.Frame();
    EXPECT_EQ(e.TimeToNextFrame(), 0);
    // This frame finds nothing different from the one before, so the engine may rest again.
    driver.Frame();
    EXPECT_EQ(e.TimeToNextFrame(), never);

    // A tween runs to its end.
    Tween::Scale(box, {2, 2, 2}, 0.1f);
    driver.Frame();
    EXPECT_EQ(e.TimeToNextFrame(), 0);
    driver.Advance(0.2f);
    // The advance covers the tween's 0.1 s, and this extra frame lets the scene be seen unchanged
    // after its last step.
    driver.Frame();
    EXPECT_EQ(e.TimeToNextFrame(), never);

    // A timer is due at its time, at half speed in twice the wall time.
    auto& host = box.AddComponent<WakesAt>();
    driver.Frame(2);  // started
    host.StartRoutine(host.Wait(2));
    driver.Frame();
    // The frame just run used 1/60 s of the 2 s wait, leaving about 1.983 s.
    EXPECT_NEAR(e.TimeToNextFrame(), 2 - TestDriver::kFrame, 1e-4);
    e.timeScale = 0.5f;
    // The timer counts scaled time while the answer is in wall time, so at half speed the
    // remaining 1.983 s become about 3.967 s.
    EXPECT_NEAR(e.TimeToNextFrame(), 2 * (2 - TestDriver::kFrame), 1e-4);
    e.timeScale = 1;
    // A single step of exactly the reported length must finish the wait. If the answer were too
    // short, a caller sleeping for that time would wake to find nothing due.
    e.Step(static_cast<float>(e.TimeToNextFrame()));
    EXPECT_TRUE(host.ran);
    driver.Frame();
    EXPECT_EQ(e.TimeToNextFrame(), never);

    // A component that follows time itself asks for its frame.
    host.at = e.time() + 0.5;
    driver.Frame();
    EXPECT_NEAR(e.TimeToNextFrame(), 0.5 - TestDriver::kFrame, 1e-4);
    host.at = -1;
    driver.Frame();
    EXPECT_EQ(e.TimeToNextFrame(), never);

    // Input that changes nothing leaves the scene still; a press that shows
    // on screen does not.
    driver.Tap({10, 10});
    driver.Frame();
    EXPECT_EQ(e.TimeToNextFrame(), never);
    box.AddComponent<Button>();
    // Lets the newly added Button settle, so the zero after the press can only come from the press
    // itself.
    driver.Frame(2);
    driver.Press({360, 640});
    EXPECT_EQ(e.TimeToNextFrame(), 0) << "the pressed button shrinks";
    driver.Release();

    // A looping clip never settles; a clip that ends does.
    auto controller = std::make_shared<AnimatorController>();
    AnimatorLayer layer;
    layer.states = {{"Spin", 0.5f, true, "", nullptr}, {"Once", 0.2f, false, "", nullptr}};
    // The empty source lets the trigger leave Spin, which loops and has no end of its own to wait
    // for.
    layer.transitions = {{"", "Once", "once", "", true}};
    controller->layers.push_back(layer);
    auto& animator = canvas.CreateChild("Animated").AddComponent<Animator>();
    animator.SetController(controller);
    driver.Advance(1);
    EXPECT_EQ(e.TimeToNextFrame(), 0);
    animator.SetTrigger("once");
    // Long enough for the 0.2 s clip to end. Once names no following state, so the animator stays
    // there and asks for no more frames.
    driver.Advance(0.5f);
    driver.Frame();
    EXPECT_EQ(e.TimeToNextFrame(), never);
}

TEST(EngineRandom, SequenceIsFixedForASeed) {
    Random a(42), b(42);
    std::vector<int> first;
    for (int i = 0; i < 8; ++i) {
        const int v = a.Range(0, 10);
        // Both generators must draw in step: an extra draw on one side would shift the rest of its
        // sequence.
        EXPECT_EQ(v, b.Range(0, 10));
        EXPECT_GE(v, 0);
        // The upper bound is exclusive: Range(0, 10) yields 0 to 9.
        EXPECT_LT(v, 10);
        first.push_back(v);
    }
    // Pinned values: the sequence must never change between builds.
    // Reference output of PCG32 seeded with state 42 on stream 54.
    Random pinned(42);
    EXPECT_EQ(pinned.NextU32(), 0xa15c02b7u);
    EXPECT_EQ(pinned.NextU32(), 0x7b47f409u);
    EXPECT_EQ(pinned.NextU32(), 0xba1d3330u);
    // An empty range is allowed and gives back its bound.
    EXPECT_EQ(Random(7).Range(5, 5), 5);
}

namespace {

// A vertical scroll view of that size on the canvas, with its content
// hanging from the top.
ScrollView& MakeScrollView(GameObject& canvas, Vec2 viewSize, Vec2 contentSize) {
    auto& view = canvas.CreateChild("View");
    view.transform.EnableRect();
    view.transform.SetSize(viewSize);
    view.AddComponent<Image>();
    auto& scroll = view.AddComponent<ScrollView>();
    auto& content = view.CreateChild("Content");
    content.transform.EnableRect();
    // With anchors and pivot at the top-left corner, anchoredPosition.y is the scroll offset
    // itself: 0 shows the top, and it grows as the content moves up. The tests read and write the
    // offset through this field.
    content.transform.anchorMin = content.transform.anchorMax = content.transform.pivot = {0, 1};
    content.transform.SetSize(contentSize);
    scroll.content = &content;
    return scroll;
}

}  // namespace

TEST(EngineScrollView, DragsContentAndSettlesInsideItsBounds) {
    TestDriver driver;
    // The content is 3840 high in a view of 1280, so the offset runs from 0 to 2560.
    ScrollView& scroll = MakeScrollView(MakeCanvas(driver.engine(), true), {720, 1280}, {720, 3840});
    GameObject& content = *scroll.content;
    int begins = 0, ends = 0;
    scroll.onBeginDrag.ConnectForLifetime([&](const PointerEvent&) { ++begins; });
    scroll.onEndDrag.ConnectForLifetime([&](const PointerEvent&) { ++ends; });
    EXPECT_FLOAT_EQ(scroll.normalizedPosition().y, 1);  // at the top

    // Dragging up by 640 screen pixels (half the screen) scrolls down 640 units.
    driver.Press({360, 900});
    // Eight moves of 80 pixels take the pointer from 900 to 260. Small steps make it a drag over
    // several frames rather than one jump.
    for (int i = 1; i <= 8; ++i) driver.MoveTo({360, 900 - 80.f * i});
    driver.Release();
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    // Checked against 600 rather than the full 640, which leaves some slack in how the drag is
    // tracked.
    EXPECT_GT(content.transform.anchoredPosition.y, 600);
    driver.Advance(3);  // inertia runs out
    const float y = content.transform.anchoredPosition.y;
    EXPECT_LE(y, 2560.f);
    // The normalized position runs against the offset, 1 at the top and 0 at the bottom: an offset
    // of 640 would read 0.75.
    EXPECT_NEAR(scroll.normalizedPosition().y, 1 - y / 2560.f, 1e-4);

    // Dragged past the top edge it springs back to it.
    driver.Press({360, 200});
    // The pointer moves down by 1000 pixels in all, pulling the content back towards its top.
    for (int i = 1; i <= 10; ++i) driver.MoveTo({360, 200 + 100.f * i});
    driver.Release();
    driver.Advance(2);
    EXPECT_NEAR(content.transform.anchoredPosition.y, 0, 1);
    scroll.SetNormalizedPosition({0, 0});
    EXPECT_FLOAT_EQ(content.transform.anchoredPosition.y, 2560);
}

// Bringing an object of the content into view moves the content the least
// that shows it whole, clear of the edges by the margin, and never past
// the content's ends; a box taller than the view shows its top.
TEST(EngineScrollView, ScrollIntoViewMovesTheLeastAndStaysInBounds) {
    TestDriver driver;
    ScrollView& scroll = MakeScrollView(MakeCanvas(driver.engine(), true), {720, 1000}, {720, 5000});
    GameObject& content = *scroll.content;
    auto& item = content.CreateChild("Item");
    item.transform.EnableRect();
    item.transform.anchorMin = item.transform.anchorMax = {0, 1};
    // Distances are measured down from the content's top, and offsets run from 0 to 5000 - 1000 =
    // 4000. An item below needs bottom + margin - view height: 1600 + 20 - 1000 = 620. One above
    // needs top - margin: 1500 - 20 = 1480. The limits then apply: 5000 + 20 - 1000 = 4020 becomes
    // 4000, and 10 - 20 = -10 becomes 0.
    struct Case { float top; float height; float offsetBefore; float offsetAfter; };
    const Case cases[] = {
        {100, 100, 0, 0},         // in view: no move
        {1500, 100, 0, 620},      // below: its bottom 20 over the view's
        {1500, 100, 1550, 1480},  // above: its top 20 under the view's
        {4950, 50, 0, 4000},      // at the end: the content's end, not past it
        {10, 50, 300, 0},         // at the start: the content's start
        {2000, 1500, 0, 1980},    // taller than the view: its top
    };
    for (const Case& c : cases) {
        item.transform.SetSize({100, c.height});
        // The item is placed by its centre and y grows upwards, so a top of 1500 with a height of
        // 100 becomes -1550.
        item.transform.anchoredPosition = {100, -(c.top + c.height / 2)};
        content.transform.anchoredPosition.y = c.offsetBefore;
        scroll.ScrollIntoView(item, 20);
        EXPECT_FLOAT_EQ(content.transform.anchoredPosition.y, c.offsetAfter) << c.top;
    }
}

namespace {

// Stores a value each frame and asks for a save at once; records what a
// reader of the file sees at that moment.
class FrameWriter : public Component {
public:
    std::filesystem::path file;
    std::vector<int32_t> seenOnDisk;
protected:
    // "coins" is set after Save on purpose: the commit at the frame's end has to include it as
    // well. A separate PreferenceStore opens the file anew each time, since Preferences() would
    // answer from its own values and hide whether anything was written.
    void Update() override {
        const int32_t frame = static_cast<int32_t>(Time::frameCount());
        Preferences().SetInt("progress", frame);
        Preferences().Save();
        Preferences().SetInt("coins", frame);
        PreferenceStore reader;
        reader.Open(file);
        // The default of -1 marks a value not yet on disk, which is what the first frame must see.
        seenOnDisk.push_back(reader.GetInt("progress", -1));
    }
    void OnApplicationPause(bool paused) override { Preferences().SetInt("paused", paused ? 1 : 0); }
};

}  // namespace

TEST(EnginePreferences, EachFrameEndsWithOneCommitOfEverythingItChanged) {
    TestDriver driver;
    const auto file = driver.dataDir() / "prefs.db";
    ASSERT_TRUE(Preferences().Open(file));
    auto& writer = driver.engine().CreateObject("Writer").AddComponent<FrameWriter>();
    writer.file = file;
    driver.Frame(3);
    // During a frame a save waits for the frame's end; each frame's values
    // are on disk by the next one.
    EXPECT_EQ(writer.seenOnDisk, (std::vector<int32_t>{-1, 1, 2}));
    {
        // This reader goes out of scope before the pause is written, and the later check opens a
        // new one.
        PreferenceStore reader;
        reader.Open(file);
        EXPECT_EQ(reader.GetInt("progress"), 3);
        EXPECT_EQ(reader.GetInt("coins"), 3);
    }
    driver.engine().SetApplicationPaused(true);  // outside a frame: saved at once
    PreferenceStore reader;
    reader.Open(file);
    EXPECT_EQ(reader.GetInt("paused", -1), 1);
    // Preferences() is reached without an engine, so its values are cleared here rather than left
    // for another test to find.
    Preferences().ResetInMemory();
}

namespace {
// Throws from whichever step it is told to, every time that step runs.
class Thrower : public Component {
public:
    std::string step;
    int updates = 0;
    // Waits first, so the exception comes out when the engine resumes the routine during a frame
    // and not inside the caller's StartRoutine.
    Routine ThrowAfterAFrame() {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }
protected:
    void Start() override { Maybe("Start"); }
    void Update() override {
        // Counted before the possible throw, so a failing Update still shows that it was called.
        ++updates;
        Maybe("Update");
    }
private:
    void Maybe(const char* now) {
        // The step is matched by name; left empty, it matches neither caller and the component
        // behaves normally.
        if (step == now) throw std::runtime_error(std::string(now) + " failed");
    }
};
}  // namespace

// The switch the test programs turn on: each escape reaches the handler with
// its log line (and there fails the test).
TEST(EngineErrors, AnEscapeReachesTheHandlerWithItsPlace) {
    // Static so that the handler's lambda can reach it without a capture. Being static it also
    // outlives the test, hence the clear for a repeated run.
    static std::vector<std::string> reports;
    reports.clear();
    const EscapeHandler before = SetEscapeHandler([](const std::string& report) { reports.push_back(report); });
    {
        TestDriver driver;
        LogCapture log;
        auto& updates = driver.engine().CreateObject("Updates").AddComponent<Thrower>();
        updates.step = "Update";
        driver.Frame(2);
    }
    // Restored before the ASSERT, which returns from the test on failure and would otherwise leave
    // this handler installed for the tests that follow.
    SetEscapeHandler(before);
    ASSERT_EQ(reports.size(), 2u);
    // Only the end of the report is compared: component type, step, object name and message.
    // Whatever the log puts in front is left open.
    for (const std::string& report : reports) EXPECT_TRUE(report.ends_with("Thrower.Update on \"Updates\": Update failed")) << report;
}

TEST(EngineErrors, AnExceptionFromGameCodeIsLoggedWhereItCameFromAndTheFrameGoesOn) {
    // Lifts the rule set at the top, under which the deliberate exceptions below would fail the
    // test. Declared first, so it is destroyed after the driver and still covers its teardown.
    testsupport::LetEscapesPass asInTheGame;
    TestDriver driver;
    Engine& e = driver.engine();
    LogCapture log;
    auto& starts = e.CreateObject("Starts").AddComponent<Thrower>();
    starts.step = "Start";
    auto& updates = e.CreateObject("Updates").AddComponent<Thrower>();
    updates.step = "Update";
    // Its own steps never throw. Only the routine and the tween attached to it fail, so its update
    // count shows whether those failures harm a healthy component.
    auto& bystander = e.CreateObject("Bystander").AddComponent<Thrower>();
    bystander.StartRoutine(bystander.ThrowAfterAFrame());

    GameObject& canvas = MakeCanvas(e, true);
    auto& button = canvas.CreateChild("Button");
    button.transform.EnableRect();
    button.transform.SetSize({200, 100});
    button.AddComponent<Image>();
    int clicks = 0;
    button.AddComponent<Button>().onClick.ConnectForLifetime([&] {
        // Counted before the throw, so the total tells how often the handler was entered, not how
        // often it finished.
        ++clicks;
        throw std::runtime_error("click failed");
    });
    int tweenEnds = 0;
    Tween::Value(bystander.gameObject(), 0, 1, 0.1f).OnComplete([&] {
        ++tweenEnds;
        throw std::runtime_error("tween failed");
    });

    driver.Frame(3);
    driver.Tap({360, 640});
    // A second tap shows that the button still reacts after its handler threw the first time.
    driver.Tap({360, 640});
    driver.Advance(0.5f);

    // Every component kept getting its frames, including the failing ones.
    EXPECT_GT(starts.updates, 3);
    EXPECT_GT(updates.updates, 3);
    EXPECT_GT(bystander.updates, 3);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(tweenEnds, 1);
    EXPECT_EQ(e.runningRoutines(), 0u);  // the failed routine ended
    // Each line names the component's type, the step and the object.
    const auto count = [&](const std::string& line) {
        return std::count_if(log.Errors().begin(), log.Errors().end(),
                             [&](const std::string& error) { return error.ends_with(line); });
    };
    // Exactly one line: a Start that threw is not tried again in later frames.
    EXPECT_EQ(count("Thrower.Start on \"Starts\": Start failed"), 1);
    // A failing Update is logged each time, not just the first, so the count grows with the
    // frames.
    EXPECT_GT(count("Thrower.Update on \"Updates\": Update failed"), 3);
    EXPECT_EQ(count("A routine: routine failed"), 1);
    // Button is reported with its engine namespace, while Thrower, from the unnamed namespace
    // here, appears by its bare name.
    EXPECT_EQ(count("engine::Button.OnPointerClick on \"Button\": click failed"), 2);
    EXPECT_EQ(count("A tween's completion: tween failed"), 1);
}
