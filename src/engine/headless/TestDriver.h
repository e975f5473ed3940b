// Drives an engine on the headless backend: boots a registered scene with a
// fresh data folder and preference store, advances the clock in fixed
// frames, presses, drags and releases the pointer, presses keys and finds
// objects by name.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/headless/Headless.h"

namespace engine {

class TestDriver {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Registers scenes with the given function (may be empty).
    explicit TestDriver(std::function<void(Engine&)> registerScenes = {}, int width = 720, int height = 1280);
    ~TestDriver();

    Engine& engine() { return *engine_; }
    HeadlessRenderer& renderer() { return backend_.renderer; }
    HeadlessAudio& audio() { return backend_.audio; }
    HeadlessApp& app() { return backend_.app; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    void Boot(int sceneIndex);
    void Frame(int count = 1);
    // Runs frames until at least `seconds` of game time have passed.
    void Advance(float seconds);

    // Pointer in screen pixels or in world units (through the main camera).
    void Press(Vec2 screen);
    void MoveTo(Vec2 screen);
    void Release();
    void Tap(Vec2 screen);
    Vec2 ToScreen(Vec3 world) const;
    void PressWorld(Vec3 world) { Press(ToScreen(world)); }
    void MoveToWorld(Vec3 world) { MoveTo(ToScreen(world)); }
    // Press at the first point, move through the others one frame each, release.
    void DragWorld(const std::vector<Vec3>& points, int framesPerPoint = 2);
    void PressKey(Key key);
    // Types text (UTF-8) as the keyboard would, in one frame.
    void Type(std::string_view utf8);
    // Clicks the button on the active object of that name; false if none.
    bool Click(std::string_view objectName);

    GameObject* Find(std::string_view name) const { return engine_->Find(name); }

private:
    std::filesystem::path dataDir_;
    HeadlessBackend backend_;
    std::unique_ptr<Engine> engine_;
    Vec2 pointer_;
};

}  // namespace engine
