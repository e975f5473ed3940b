/*
 * Runs an engine with no display by queueing input and then stepping and drawing frames of fixed
 * length. The pointer and text helpers each run a frame after queueing, so the engine has stepped
 * by the time they return. Events and input are reached through static calls, so drivers alive at
 * the same time would share them.
 */
#include "engine/headless/TestDriver.h"

#include <atomic>
#include <unistd.h>

#include "engine/Render.h"
#include "engine/UI.h"

namespace engine {

TestDriver::TestDriver(std::function<void(Engine&)> registerScenes, int width, int height) {
    static std::atomic<int> counter{0};
    // The process id keeps concurrent runs apart, the counter the drivers within one run.
    dataDir_ = std::filesystem::temp_directory_path() /
               ("wordgame-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    EventSystem::Reset();
    engine_ = std::make_unique<Engine>();
    backend_.Attach(*engine_);
    engine_->SetScreenSize(width, height);
    engine_->resources().SetRoot(ResourceStore::FindDataRoot("WORDGAME_RESOURCE_DIR"));
    if (registerScenes) registerScenes(*engine_);
}

TestDriver::~TestDriver() {
    // The engine goes while the backend it points to still exists, and before the shared state is
    // reset.
    engine_.reset();
    EventSystem::Reset();
    Input::Reset();
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void TestDriver::Boot(int sceneIndex) {
    engine_->LoadScene(sceneIndex);
    Frame();
}

void TestDriver::Frame(int count) {
    for (int i = 0; i < count; ++i) {
        engine_->Step(kFrame);
        engine_->Draw();
    }
}

void TestDriver::Advance(float seconds) {
    // The small margin absorbs rounding: a clock a hair short of the target would otherwise cost
    // an extra frame.
    const double until = engine_->time() + seconds - 1e-6;
    while (engine_->time() < until) Frame();
}

Vec2 TestDriver::ToScreen(Vec3 world) const {
    if (const Camera* cam = Camera::main()) return cam->WorldToScreenPoint(world);
    // With no main camera, world x and y are taken as pixels.
    return {world.x, world.y};
}

void TestDriver::Press(Vec2 screen) {
    pointer_ = screen;
    Input::QueuePointerDown(screen);
    Frame();
}

void TestDriver::MoveTo(Vec2 screen) {
    pointer_ = screen;
    Input::QueuePointerMove(screen);
    Frame();
}

void TestDriver::Release() {
    Input::QueuePointerUp(pointer_);
    Frame();
}

void TestDriver::Tap(Vec2 screen) {
    Press(screen);
    Release();
}

void TestDriver::DragWorld(const std::vector<Vec3>& points, int framesPerPoint) {
    if (points.empty()) return;
    PressWorld(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        for (int f = 0; f < framesPerPoint; ++f) {
            // With two frames per point t is 0.5, then 1, so each point is reached exactly.
            const float t = static_cast<float>(f + 1) / static_cast<float>(framesPerPoint);
            MoveToWorld(Vec3::Lerp(points[i - 1], points[i], t));
        }
    Release();
}

void TestDriver::PressKey(Key key) {
    Input::QueueKeyDown(key);
    Frame();
    // Only queued: the key's release waits for the next frame.
    Input::QueueKeyUp(key);
}

void TestDriver::Type(std::string_view utf8) {
    Input::QueueText(utf8);
    Frame();
}

bool TestDriver::Click(std::string_view objectName) {
    GameObject* obj = engine_->Find(objectName);
    Button* button = obj ? obj->GetComponent<Button>() : nullptr;
    if (!button || !button->isActiveAndEnabled() || !button->interactable) return false;
    // Called directly, with no pointer event, so the button's place on screen does not matter.
    button->Click();
    Frame();
    return true;
}

}  // namespace engine
