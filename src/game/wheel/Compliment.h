// A praise picture that plays its animation once when a large level is
// completed. Requests that arrive while the animation runs are dropped.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Render.h"
#include "game/flow/WordRoad.h"

// The board's praise of a large board (the word's road).
class Compliment : public engine::Component, public engine::SceneInstance<Compliment>, public BoardPraise {
public:
    Compliment() {
        if (IsRegisteredInstance()) BoardPraise::Provide(*this);
    }

    enum class Type : int32_t { Threehit = 0, Fourhit = 1, GoodJob = 2, Great = 3, Welldone = 4, Excellent = 5, Awesome = 6 };

    static constexpr const char* kIdleState = "Idle";
    static constexpr const char* kShowTrigger = "show";

    engine::Animator* anim = nullptr;
    engine::SpriteRenderer* sRenderer = nullptr;
    std::vector<std::string> sprites;  // indexed by Type

    // The animation rests in its "Idle" state.
    bool IsAvailable2Show() const;
    void Show(Type type);
    void ShowRandom() override;

protected:
    void OnDestroy() override;

private:
    void ShowSprite(size_t index);
};
