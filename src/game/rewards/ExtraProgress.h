// The extra-words bar: a fill image showing `current` out of `target`.
#pragma once
#include "engine/Object.h"

namespace engine {
class Image;
}

class ExtraProgress : public engine::Component {
public:
    float target = 0;
    float current = 0;
    engine::Image* progressImage = nullptr;  // the image on the bar's own object

    float Current() const { return current; }
    void SetCurrent(float value) { current = value; }  // redrawn by UpdateUI
    // The fill fraction becomes current / target, within 0..1; nothing with no target.
    void UpdateUI();

protected:
    void Awake() override;
};
