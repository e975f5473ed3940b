/*
 * Applies the state of small screen controls to their images, texts and animators. References left
 * unset are skipped, so a control works with the parts its scene gives it. A radio choice is read
 * from the preferences at Start, but Select changes only the highlights and the field: SaveChanged
 * must be called to keep it.
 */
#include "ui/Controls.h"

#include "game/flow/CPrefStore.h"
#include "game/flow/CUtils.h"
#include "kit/Timer.h"
#include "ui/DialogController.h"
#include "ui/LevelController.h"

void ToggleButton::SetIsOn(bool value) {
    isOn = value;
    if (on) on->gameObject().SetActive(isOn);
    if (off) off->gameObject().SetActive(!isOn);
}

void RadioGroup::Start() { Select(CPrefStore::GetInt(preferenceKey, 0)); }

void RadioGroup::Select(int index) {
    for (size_t j = 0; j < highlights.size(); ++j)
        if (highlights[j]) highlights[j]->gameObject().SetActive(static_cast<int>(j) == index);
    selectedIndex = index;
}

void RadioGroup::SaveChanged() { CPrefStore::SetInt(preferenceKey, selectedIndex); }

void CButton::SetActiveSprite(bool active) {
    isActive = active;
    if (button) button->interactable = active;
    const engine::Color clear{0, 0, 0, 0};
    // Both colours fully clear, the default, means none were chosen, and the text keeps its own.
    if (buttonText && !(activeTextColor == clear && inActiveTextColor == clear))
        buttonText->color = active ? activeTextColor : inActiveTextColor;
    const auto& sprites = active ? activeSprites : inactiveSprites;
    for (size_t i = 0; i < images.size(); ++i)
        if (images[i] && i < sprites.size()) images[i]->sprite = sprites[i];
}

void CButton::SetText(const std::string& text) {
    if (buttonText) buttonText->text = text;
}

void ButtonShake::Start() {
    if (!anim) anim = gameObject().GetComponent<engine::Animator>();
    if (shakeOnStart) Timer::Schedule(*this, inTimeSeconds, [this] { Shake(); });
}

void ButtonShake::Shake() {
    if (anim) anim->SetTrigger("shake");
    // Each shake books the next one, so a single call from Start keeps the series going.
    Timer::Schedule(*this, repeatRateSeconds, [this] { Shake(); });
}

int BackgroundChanger::PictureIndex(int level, const std::vector<int>& levelIndexes) {
    // Searched from the top, so the first match is the highest threshold: with {1, 20, 40}, level
    // 25 gives 1. A level below all thresholds, or an empty list, gives 0.
    for (int i = static_cast<int>(levelIndexes.size()) - 1; i >= 0; --i)
        if (level >= levelIndexes[static_cast<size_t>(i)]) return i;
    return 0;
}

void BackgroundChanger::Start() {
    const int index = PictureIndex(LevelController::GetCurrentLevel(), levelIndexes);
    // With fewer pictures than thresholds the index can pass the end; the image then keeps the
    // picture it has.
    if (image && index < static_cast<int>(sprites.size())) image->sprite = sprites[static_cast<size_t>(index)];
}

void GotoScene::Load() { CUtils::LoadScene(sceneIndex, useScreenFader); }

void GotoScene::Update() {
    if (useKeyCode && engine::Input::GetKeyDown(keyCode) && !DialogController::AnyShowing()) Load();
}
