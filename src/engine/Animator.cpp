/*
 * Plays named states on each layer of a shared, read-only controller. SetController sizes one
 * LayerState per controller layer, and Enter is the single place that switches state, resetting
 * its time and posing the object at 0. Step then takes a transition if one is due, advances the
 * time and poses the object again. Triggers and booleans belong to the animator as a whole, so a
 * trigger used up by one layer is gone for the layers after it.
 */
#include "engine/Animator.h"

#include "engine/Engine.h"

namespace engine {

Animator::Animator() { Engine::Current().RegisterAnimator(this); }

Animator::~Animator() {
    // The engine may already be gone at this point, so it is checked before unregistering.
    if (Engine::Exists()) Engine::Current().UnregisterAnimator(this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // Without a controller layers_ becomes empty, so loops over it never reach the null pointer.
    // Triggers and booleans set earlier are kept.
    layers_.assign(controller_ ? controller_->layers.size() : 0, {});
    for (size_t l = 0; l < layers_.size(); ++l)
        if (!controller_->layers[l].states.empty()) Enter(l, 0);
}

void Animator::OnEnable() {
    // Like a rebind: an enabled animator starts again from its default states.
    for (size_t l = 0; l < layers_.size(); ++l)
        if (!controller_->layers[l].states.empty()) Enter(l, 0);
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

const std::string& Animator::CurrentStateName(int layer) const {
    static const std::string none;
    if (!controller_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return none;
    const auto& states = controller_->layers[static_cast<size_t>(layer)].states;
    const int s = layers_[static_cast<size_t>(layer)].state;
    // The size check also covers a layer without states, whose index stays 0.
    return s >= 0 && static_cast<size_t>(s) < states.size() ? states[static_cast<size_t>(s)].name : none;
}

float Animator::CurrentNormalizedTime(int layer) const {
    if (!controller_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return 0;
    const auto& ls = layers_[static_cast<size_t>(layer)];
    const auto& st = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(ls.state)];
    // A still pose has no length to divide by and counts as finished, at 1.
    return st.length > 0 ? ls.time / st.length : 1.f;
}

float Animator::ClipLength(const std::string& state) const {
    if (!controller_) return 0;
    for (const auto& layer : controller_->layers)
        for (const auto& s : layer.states)
            if (s.name == state) return s.length;
    return 0;
}

int Animator::IndexOf(size_t layer, const std::string& name) const {
    const auto& states = controller_->layers[layer].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::Play(const std::string& state, int layer) {
    if (!controller_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return;
    const int index = IndexOf(static_cast<size_t>(layer), state);
    if (index >= 0) Enter(static_cast<size_t>(layer), index);
}

void Animator::Enter(size_t layer, int state) {
    // Time is reset before the pose function runs; an overshoot from the previous clip is not
    // carried over.
    layers_[layer] = {state, 0};
    const auto& st = controller_->layers[layer].states[static_cast<size_t>(state)];
    if (st.pose) st.pose(gameObject(), 0);
}

// Applies the same transition conditions as Step but consumes no trigger and moves nothing, so the
// two must be changed together.
bool Animator::Settled() const {
    if (!controller_) return true;
    for (size_t l = 0; l < layers_.size() && l < controller_->layers.size(); ++l) {
        const AnimatorLayer& layer = controller_->layers[l];
        if (layer.states.empty()) continue;
        const AnimatorState& st = layer.states[static_cast<size_t>(layers_[l].state)];
        for (const auto& tr : layer.transitions) {
            if (!tr.from.empty() && tr.from != st.name) continue;
            if (tr.from.empty() && tr.to == st.name) continue;
            if (tr.trigger.empty() && tr.boolName.empty()) continue;
            bool ok = tr.trigger.empty() || HasTrigger(tr.trigger);
            if (ok && !tr.boolName.empty()) ok = GetBool(tr.boolName) == tr.boolValue;
            // A transition to an unknown state is passed over in Step too, so it does not count as
            // pending.
            if (ok && IndexOf(l, tr.to) >= 0) return false;
        }
        if (st.length > 0 && (st.loop || layers_[l].time < st.length)) return false;
    }
    return true;
}

void Animator::Step(float dt) {
    if (!controller_) return;
    for (size_t l = 0; l < layers_.size(); ++l) {
        const AnimatorLayer& layer = controller_->layers[l];
        if (layer.states.empty()) continue;
        // Take at most one transition per frame.
        const std::string& current = layer.states[static_cast<size_t>(layers_[l].state)].name;
        for (const auto& tr : layer.transitions) {
            if (!tr.from.empty() && tr.from != current) continue;
            if (tr.from.empty() && tr.to == current) continue;
            // With both a trigger and a boolean named, both must match; with neither, the
            // transition is never taken. The first match in list order wins.
            bool ok = true;
            if (!tr.trigger.empty()) ok = HasTrigger(tr.trigger);
            if (ok && !tr.boolName.empty()) ok = GetBool(tr.boolName) == tr.boolValue;
            if (!ok || (tr.trigger.empty() && tr.boolName.empty())) continue;
            const int target = IndexOf(l, tr.to);
            if (target < 0) continue;
            // Erased only once the target is known to exist; an unmatched trigger stays set for
            // later frames.
            if (!tr.trigger.empty()) triggers_.erase(tr.trigger);
            Enter(l, target);
            break;
        }
        LayerState& ls = layers_[l];
        const AnimatorState& st = layer.states[static_cast<size_t>(ls.state)];
        // A state entered just above already receives this frame's dt.
        ls.time += dt;
        if (st.length <= 0) {
            if (st.pose) st.pose(gameObject(), 1);
            continue;
        }
        if (ls.time >= st.length) {
            if (st.loop) {
                // Keeps the overshoot so loops stay in time: length 0.5, time 0.45 and dt 0.1 give
                // 0.55, which wraps to 0.05 and poses at 0.1.
                ls.time = std::fmod(ls.time, st.length);
            } else {
                // The final pose is shown before moving on, since the step may have jumped past
                // it.
                if (st.pose) st.pose(gameObject(), 1);
                const int next = st.next.empty() ? -1 : IndexOf(l, st.next);
                if (next >= 0) Enter(l, next);
                else ls.time = st.length;
                continue;
            }
        }
        if (st.pose) st.pose(gameObject(), ls.time / st.length);
    }
}

}  // namespace engine
