// Timed motion of an object: move, move along a curved path, scale, rotate
// or a plain value. A tween belongs to its target object and dies with it.
// Without a named curve the ease is sine-out; without a duration, 1 second.
//
//   Tween::Move(letter, target, 0.15f).OnComplete([] { ... });
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;
class Engine;

enum class Ease { SineOut, Linear, SineIn, SineInOut, QuadOut, QuadIn, BackOut, ElasticOut };

float ApplyEase(Ease ease, float t);

class Tween {
public:
    static constexpr float kDefaultDuration = 1.0f;

    static Tween& Value(GameObject& owner, float from, float to, float duration = kDefaultDuration);
    static Tween& MoveLocal(GameObject& target, Vec3 to, float duration = kDefaultDuration);
    static Tween& Move(GameObject& target, Vec3 worldTo, float duration = kDefaultDuration);
    // Through three world points on a Catmull-Rom curve.
    static Tween& MovePath(GameObject& target, std::vector<Vec3> worldPoints, float duration = kDefaultDuration);
    static Tween& Scale(GameObject& target, Vec3 to, float duration = kDefaultDuration);
    static Tween& Rotate(GameObject& target, float toDegrees, float duration = kDefaultDuration);
    // Size of a UI rectangle.
    static Tween& Size(GameObject& target, Vec2 to, float duration = kDefaultDuration);

    // Stops every tween of the object without completing it.
    static void Cancel(GameObject& target);
    static bool IsTweening(const GameObject& target);

    Tween& SetEase(Ease ease) { ease_ = ease; return *this; }
    Tween& SetDelay(float seconds) { delay_ = seconds; return *this; }
    // Called after each step with the eased progress value (Value tweens:
    // the interpolated value).
    Tween& OnUpdate(std::function<void(float)> fn) { onUpdate_ = std::move(fn); return *this; }
    Tween& OnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); return *this; }
    Tween& SetIgnoreTimeScale(bool ignore) { ignoreTimeScale_ = ignore; return *this; }

    // Engine side.
    static void StepAll(Engine& engine, float dt, float unscaledDt);

private:
    enum class Kind { Value, MoveLocal, MoveWorld, Path, Scale, Rotate, Size };
    Tween(Kind kind, GameObject& target, float duration);
    static Tween& Add(Kind kind, GameObject& target, float duration);
    void Begin(GameObject& target);
    void Apply(GameObject& target, float eased);

    Kind kind_;
    uint64_t targetId_;
    long long createdFrame_;
    float duration_;
    float delay_ = 0;
    float elapsed_ = 0;
    Ease ease_ = Ease::SineOut;
    bool begun_ = false;
    bool finished_ = false;
    bool ignoreTimeScale_ = false;
    Vec3 from_, to_;
    float fromValue_ = 0, toValue_ = 0;
    std::vector<Vec3> path_;
    std::function<void(float)> onUpdate_;
    std::function<void()> onComplete_;
};

}  // namespace engine
