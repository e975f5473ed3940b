// The host engine: owns the scene tree, runs the frame loop, loads scenes by
// index and keeps the game clock. Exactly one engine exists at a time;
// Engine::Current() reaches it.
#pragma once
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Backend.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Signal.h"

namespace engine {

class Animator;

// While alive, components attached to new objects wait to be woken until
// the outermost scope ends (scene builders and templates use it).
class ConstructionScope {
public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};
class Tween;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool Exists();

    // Backends (not owned). Missing ones are replaced by silent stand-ins.
    void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
    void SetFontMetrics(FontMetrics* metrics) { metrics_ = metrics; }
    void SetAudioDevice(AudioDevice* audio) { audio_ = audio; }
    void SetAppServices(AppServices* app) { app_ = app; }
    Renderer* renderer() const { return renderer_; }
    FontMetrics& fontMetrics();
    AudioDevice& audio();
    AppServices& app();
    ResourceStore& resources() { return resources_; }

    // Screen in pixels.
    void SetScreenSize(int width, int height);
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    Color clearColor{0, 0, 0, 1};
    // Whether a held button shrinks a little (Button::pressedScale); off
    // while the player asks for less motion.
    bool pressesShrink = true;

    // Objects.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Makes a fresh object and lets the template fill it.
    using Template = std::function<void(GameObject&)>;
    GameObject& Instantiate(const Template& tmpl, GameObject* parent = nullptr, std::string name = "");
    // Deferred to the end of the frame; the object is inactive at once.
    void Destroy(GameObject& object);
    void DontDestroyOnLoad(GameObject& object);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* Find(std::string_view name) const;  // first active object of that name
    GameObject* FindIncludingInactive(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    GameObject* ObjectById(uint64_t id) const;
    Component* ComponentById(uint64_t id) const;

    // Scenes.
    using SceneBuilder = std::function<void(Engine&)>;
    void RegisterScene(int index, std::string name, SceneBuilder builder);
    // During a frame the load happens at the end of that frame; outside a
    // frame it happens at once.
    void LoadScene(int index);
    int activeSceneIndex() const { return activeScene_; }
    // True once the active scene has run a frame since it loaded (its
    // components have started) and no other load is pending.
    bool sceneStarted() const { return activeScene_ >= 0 && pendingScene_ < 0 && frameCount_ > sceneLoadFrame_; }
    const std::string& activeSceneName() const;
    // Raised with the scene's index after each load, once its builder has run.
    Signal<int> sceneLoaded;
    void UnloadUnusedAssets() { ++unloadRequests_; }
    int unloadRequests() const { return unloadRequests_; }

    // Time.
    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    float timeScale = 1;
    static constexpr float fixedDeltaTime = 0.02f;  // 50 Hz
    long long frameCount() const { return frameCount_; }
    bool inFrame() const { return inFrame_; }

    // One frame of game logic of dt seconds, then the draw. The frame ends
    // with one commit of every preference change it made.
    void Step(float dt);
    void Draw();

    // How long a frame loop may wait before the next frame, in seconds of
    // wall time, read after Step and Draw: 0 when something moves or has
    // just changed (a tween, an animator, a component not yet started, a
    // routine due at the next frame, a frame that drew something new, an
    // asked-for frame); the time until the earliest timer, routine or
    // asked-for frame is due; infinity when only an event can change
    // anything (input, a window change, a worker's end: those wake the
    // loop). A routine waiting on a condition is asked at every frame that
    // runs; whatever makes the condition true from another thread wakes it.
    double TimeToNextFrame() const;
    // For a component whose Update follows time on its own: the next frame
    // at once (it moves), or a frame no later than game time `time` (a
    // countdown's next tick). Asked again at each frame that needs it.
    void RequestFrame() { frameRequested_ = true; }
    void RequestFrameAt(double time) { requestedAt_ = std::min(requestedAt_, time); }
    // Tells the components, then saves the preferences.
    void SetApplicationPaused(bool paused);
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit();
    // The process exit status the program should end with (0 = success).
    int exitCode = 0;

    // Routines (used by Component::StartRoutine).
    bool StartRoutine(Component& host, Routine routine);
    void StopRoutines(const Component& host);
    size_t runningRoutines() const;

    // Registration of engine-run parts (animators, tweens).
    void RegisterAnimator(Animator* animator);
    void UnregisterAnimator(Animator* animator);
    std::vector<std::unique_ptr<Tween>>& tweens() { return tweens_; }

    // Internal: lifecycle bookkeeping.
    void OnComponentAttached(Component& c);
    void OnActivationChanged(Component& c, bool active);
    void ForgetComponent(Component& c);
    void ForgetObject(GameObject& o);
    uint64_t NextId() { return ++lastId_; }

private:
    struct RunningRoutine {
        Component* host;
        Routine::Handle handle;
        bool running = false;
        bool dead = false;
    };
    struct Scene {
        std::string name;
        SceneBuilder builder;
    };

    void DoLoadScene(int index);
    void TearDownScene();
    void BuildScene(int index);
    // Takes the stored values that could be read only now and builds the
    // scene in play again from them.
    void RestartFromStore();
    void RunStarts();
    void RunUpdates();
    void RunRoutines();
    void RunTweens();
    void RunAnimators();
    void RunFixedSteps();
    void FlushDestroys();
    void DestroyNow(GameObject& object);
    void RunDestroyHooks(Component& c);
    void RunDestroyHooks(GameObject& object);
    void CollectGarbage();
    void KillRoutine(RunningRoutine& r);

    Renderer* renderer_ = nullptr;
    FontMetrics* metrics_ = nullptr;
    AudioDevice* audio_ = nullptr;
    AppServices* app_ = nullptr;
    ResourceStore resources_;
    int screenWidth_ = 720, screenHeight_ = 1280;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> components_;  // creation order
    // Those not started yet, in creation order: a frame's starts look at
    // these alone (started ones leave at the end of the starts).
    std::vector<Component*> unstarted_;
    bool unstartedDirty_ = false;  // one was forgotten (its place is null)
    // What the last starts saw: none of those left can start before a
    // component is attached or switched on or an object's activity changes.
    size_t startsSawCount_ = 0;
    uint64_t startsSawHierarchy_ = 0;
    uint64_t startsSawEnablings_ = 0;
    // Those whose type has its own Update, and FixedUpdate, in creation
    // order; compacted with components_.
    std::vector<Component*> updaters_;
    std::vector<Component*> fixedUpdaters_;
    std::unordered_map<uint64_t, GameObject*> objectsById_;
    std::unordered_map<uint64_t, Component*> componentsById_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<RunningRoutine> routines_;
    std::vector<Animator*> animators_;
    uint64_t animatorsRemoved_ = 0;  // counts UnregisterAnimator calls
    std::vector<std::unique_ptr<Tween>> tweens_;
    std::map<int, Scene> scenes_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    long long sceneLoadFrame_ = 0;  // frameCount_ when the active scene loaded
    int unloadRequests_ = 0;
    uint64_t lastId_ = 0;

    double time_ = 0;
    float deltaTime_ = 0;
    double fixedAccumulator_ = 0;
    long long frameCount_ = 0;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool componentsDirty_ = false;
    bool frameRequested_ = false;
    double requestedAt_ = kNever;
    bool drawChanged_ = true;  // the last Draw differed from the one before
    static constexpr double kNever = 1e300;
};

// Says the message to a screen reader user through the backend (see
// AppServices::Announce); no engine, nothing.
void Announce(const std::string& message);

// The game clock, read anywhere.
struct Time {
    static double time() { return Engine::Current().time(); }
    static float deltaTime() { return Engine::Current().deltaTime(); }
    static long long frameCount() { return Engine::Current().frameCount(); }
};

}  // namespace engine
