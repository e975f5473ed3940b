// Small state machines set up by scene data: named states per layer with a
// clip length and an optional pose function, triggers and booleans that move
// between them, and automatic moves when a clip ends.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

struct AnimatorState {
    std::string name;
    float length = 0;  // clip length in seconds; 0 = a still pose
    bool loop = false;
    std::string next;  // state entered when a non-looping clip ends; "" = stay
    // Poses the animated object at normalised time 0..1 of the clip.
    std::function<void(GameObject&, float)> pose;
};

struct AnimatorTransition {
    std::string from;     // "" = from any other state
    std::string to;
    std::string trigger;  // consumed when taken
    std::string boolName; // condition on a boolean (with boolValue)
    bool boolValue = true;
};

struct AnimatorLayer {
    std::vector<AnimatorState> states;  // the first is the default state
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorController {
    std::vector<AnimatorLayer> layers;
};

class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    void SetTrigger(const std::string& name) { triggers_[name] = true; }
    void ResetTrigger(const std::string& name) { triggers_.erase(name); }
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const;
    bool HasTrigger(const std::string& name) const { return triggers_.count(name) > 0; }

    // Current state of a layer: its name, and time in it (normalised).
    const std::string& CurrentStateName(int layer = 0) const;
    float CurrentNormalizedTime(int layer = 0) const;
    bool IsInState(const std::string& name, int layer = 0) const { return CurrentStateName(layer) == name; }
    float ClipLength(const std::string& state) const;  // 0 if unknown
    void Play(const std::string& state, int layer = 0);

    // Advances every layer; called by the engine once per frame.
    void Step(float dt);
    // Whether a Step would change nothing: no transition to take, and every
    // layer in a still pose or at the end of a clip that does not loop.
    bool Settled() const;

protected:
    void OnEnable() override;

private:
    struct LayerState {
        int state = 0;
        float time = 0;
    };
    void Enter(size_t layer, int state);
    int IndexOf(size_t layer, const std::string& name) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<LayerState> layers_;
    std::map<std::string, bool> triggers_;
    std::map<std::string, bool> bools_;
};

}  // namespace engine
