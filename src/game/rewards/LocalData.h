// The keeper of the free tokens: bulbs pay for hints, hands for the pick
// box. The counts are plain integers of the preference store, mirrored in
// memory; new players get 2 of each once. Also plays the short effects that
// show an amount being deducted.
#pragma once
#include <cstdint>
#include <string>

#include "engine/Animator.h"
#include "engine/Object.h"
#include "engine/UI.h"

class LocalData : public engine::Component, public engine::SceneInstance<LocalData> {
public:
    engine::Text* txtbulbs = nullptr;
    engine::Text* txthands = nullptr;
    std::string localBulb = "localBulbs";
    std::string localHand = "localHands";
    int32_t totalLocalBulbs = 0;
    int32_t totalLocalHands = 0;
    engine::Animator* deductionHands = nullptr;  // reacts to the boolean "deductHand"
    engine::Text* txtDeductionBulb = nullptr;    // amount text of the hand effect
    engine::Animator* deductionAnim = nullptr;   // reacts to the boolean "deductBulb"
    engine::Text* txtDeduction = nullptr;        // amount text of the bulb effect

    static constexpr int32_t kStartingTokens = 2;
    static constexpr const char* kOneTimeKey = "onetime";

    // Spend one token; callers check that one is left.
    void UpdateLocalBulb();
    void UpdateLocalHand();
    // name "bulb" or "hand" (exactly); any other name plays nothing.
    void PlayDeductionAnim(const std::string& name, const std::string& deductionprice);

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void RefreshLabelsOutsideHome();
    void RefreshLabels();
};
