/*
 * Fills an image by current over target: 3 of 5 gives 0.6, 7 of 5 stops at 1.
 */
#include "game/rewards/ExtraProgress.h"

#include <algorithm>

#include "engine/UI.h"

void ExtraProgress::Awake() {
    if (!progressImage) progressImage = gameObject().GetComponent<engine::Image>();
}

void ExtraProgress::UpdateUI() {
    // A zero target would be a division by zero; the bar keeps its last fill instead.
    if (target == 0 || !progressImage) return;
    progressImage->fillAmount = std::clamp(current / target, 0.0f, 1.0f);
}
