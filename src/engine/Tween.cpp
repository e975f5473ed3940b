/*
 * Runs timed changes on game objects from one list of tweens that the engine owns. The static
 * starters append a tween and return a reference for chaining setters; StepAll then advances the
 * list by the frame's time. It finds the target by id, uses up the delay, calls Begin once to
 * record the starting state, and passes eased progress to Apply. Ending or cancelling only sets a
 * flag, and StepAll erases flagged tweens last, so a returned reference must not be kept beyond
 * that.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <memory>

#include "engine/Engine.h"
#include "engine/Guard.h"
#include "engine/Spline.h"

namespace engine {

// Takes progress from 0 to 1. BackOut and ElasticOut rise above 1 on the way, so the result is not
// limited to that range.
float ApplyEase(Ease ease, float t) {
    constexpr float halfPi = std::numbers::pi_v<float> / 2;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::SineOut: return std::sin(t * halfPi);
        case Ease::SineIn: return 1 - std::cos(t * halfPi);
        case Ease::SineInOut: return -(std::cos(std::numbers::pi_v<float> * t) - 1) / 2;
        case Ease::QuadOut: return 1 - (1 - t) * (1 - t);
        case Ease::QuadIn: return t * t;
        // At t = 0 the terms give 1 - 2.70158 + 1.70158 = 0; at t = 0.5 the result is already
        // about 1.088, and it settles back to 1.
        case Ease::BackOut: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
        }
        case Ease::ElasticOut: {
            // The formula gives about 1.0005 at t = 1, so the ends are returned exactly.
            if (t <= 0 || t >= 1) return t;
            constexpr float c4 = 2 * std::numbers::pi_v<float> / 3;
            return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        }
    }
    return t;
}

// Keeps the target's id instead of a pointer, so StepAll can notice that the object is gone.
Tween::Tween(Kind kind, GameObject& target, float duration)
    : kind_(kind), targetId_(target.id()), createdFrame_(Engine::Current().frameCount()), duration_(duration) {}

// The list holds pointers, so the returned reference survives growth of the vector.
Tween& Tween::Add(Kind kind, GameObject& target, float duration) {
    auto& list = Engine::Current().tweens();
    list.push_back(std::unique_ptr<Tween>(new Tween(kind, target, duration)));
    return *list.back();
}

// Both ends are set here because Begin records nothing for this kind; the owner only decides
// lifetime and cancelling.
Tween& Tween::Value(GameObject& owner, float from, float to, float duration) {
    Tween& t = Add(Kind::Value, owner, duration);
    t.fromValue_ = from;
    t.toValue_ = to;
    return t;
}
// Only the goal is stored. Begin reads the start after the delay, so the motion sets out from
// wherever the object is by then.
Tween& Tween::MoveLocal(GameObject& target, Vec3 to, float duration) {
    Tween& t = Add(Kind::MoveLocal, target, duration);
    t.to_ = to;
    return t;
}
Tween& Tween::Move(GameObject& target, Vec3 worldTo, float duration) {
    Tween& t = Add(Kind::MoveWorld, target, duration);
    t.to_ = worldTo;
    return t;
}
Tween& Tween::MovePath(GameObject& target, std::vector<Vec3> worldPoints, float duration) {
    Tween& t = Add(Kind::Path, target, duration);
    t.path_ = std::move(worldPoints);
    return t;
}
Tween& Tween::Scale(GameObject& target, Vec3 to, float duration) {
    Tween& t = Add(Kind::Scale, target, duration);
    t.to_ = to;
    return t;
}
// Degrees are interpolated as plain numbers: from 350 to 10 the object turns back through 340
// degrees, not forward through 20.
Tween& Tween::Rotate(GameObject& target, float toDegrees, float duration) {
    Tween& t = Add(Kind::Rotate, target, duration);
    t.toValue_ = toDegrees;
    return t;
}
Tween& Tween::Size(GameObject& target, Vec2 to, float duration) {
    Tween& t = Add(Kind::Size, target, duration);
    t.to_ = Vec3(to);
    return t;
}

// Flags without erasing, because a callback may call this while StepAll is walking the list.
void Tween::Cancel(GameObject& target) {
    for (auto& t : Engine::Current().tweens())
        if (t->targetId_ == target.id()) t->finished_ = true;
}

// A tween still waiting out its delay counts as running.
bool Tween::IsTweening(const GameObject& target) {
    for (auto& t : Engine::Current().tweens())
        if (t->targetId_ == target.id() && !t->finished_) return true;
    return false;
}

void Tween::Begin(GameObject& target) {
    begun_ = true;
    Transform& tr = target.transform;
    switch (kind_) {
        case Kind::MoveLocal: from_ = tr.localPosition(); break;
        case Kind::MoveWorld: from_ = tr.position(); break;
        case Kind::Scale: from_ = tr.localScale(); break;
        case Kind::Rotate: fromValue_ = tr.localRotation(); break;
        case Kind::Size: from_ = Vec3(tr.size()); break;
        case Kind::Value:
        case Kind::Path: break;
    }
}

// The transform changes before onUpdate_ runs, so the callback sees the new state.
void Tween::Apply(GameObject& target, float e) {
    Transform& tr = target.transform;
    switch (kind_) {
        case Kind::Value: {
            const float v = Lerp(fromValue_, toValue_, e);
            if (onUpdate_) Guarded([] { return std::string("A tween's update"); }, [&] { onUpdate_(v); });
            return;
        }
        case Kind::MoveLocal: tr.SetLocalPosition(Vec3::Lerp(from_, to_, e)); break;
        case Kind::MoveWorld: tr.SetPosition(Vec3::Lerp(from_, to_, e)); break;
        case Kind::Path: tr.SetPosition(CatmullRomAt(path_, e)); break;
        case Kind::Scale: tr.SetLocalScale(Vec3::Lerp(from_, to_, e)); break;
        case Kind::Rotate: tr.SetLocalRotation(Lerp(fromValue_, toValue_, e)); break;
        case Kind::Size: tr.SetSize(Vec3::Lerp(from_, to_, e).xy()); break;
    }
    if (onUpdate_) Guarded([] { return std::string("A tween's update"); }, [&] { onUpdate_(e); });
}

void Tween::StepAll(Engine& engine, float dt, float unscaledDt) {
    auto& list = engine.tweens();
    // Tweens added by callbacks join the list and start stepping next frame.
    const size_t count = list.size();
    // Callbacks may append and reallocate the vector, which would break iterators; an index and
    // the raw tween pointer stay valid.
    for (size_t i = 0; i < count; ++i) {
        Tween* t = list[i].get();
        if (t->finished_) continue;
        GameObject* target = engine.ObjectById(t->targetId_);
        if (!target || target->destroyed()) {
            t->finished_ = true;
            continue;
        }
        // Skips the frame of creation, so time that passed before the tween existed is not
        // counted.
        if (t->createdFrame_ == engine.frameCount()) continue;
        float step = t->ignoreTimeScale_ ? unscaledDt : dt;
        // The part of the step left after the delay goes into the motion: a delay of 0.05 with
        // steps of 0.02 leaves 0.01 to move by on the third step.
        if (t->delay_ > 0) {
            const float used = std::min(t->delay_, step);
            t->delay_ -= used;
            step -= used;
            if (t->delay_ > 0) continue;
        }
        if (!t->begun_) t->Begin(*target);
        t->elapsed_ += step;
        // Frame steps summed in float fall a hair short of the duration.
        const float progress =
            t->duration_ > 0 && t->elapsed_ < t->duration_ - 1e-5f ? Clamp01(t->elapsed_ / t->duration_) : 1.f;
        t->Apply(*target, ApplyEase(t->ease_, progress));
        // onUpdate_ may have cancelled this tween during Apply; the completion is then skipped.
        // The flag is set before the completion runs, so IsTweening no longer counts this tween
        // inside it.
        if (progress >= 1 && !t->finished_) {
            t->finished_ = true;
            if (auto done = std::move(t->onComplete_))
                Guarded([] { return std::string("A tween's completion"); }, [&] { done(); });
        }
    }
    std::erase_if(list, [](const std::unique_ptr<Tween>& t) { return t->finished_; });
}

}  // namespace engine
