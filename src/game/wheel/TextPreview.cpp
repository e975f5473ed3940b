/*
 * Turns place numbers into the word on show and animates its verdict. SetIndexes looks the places
 * up in `word`, which the wheel must have set before, then fits the background to the new text.
 * SetActive shows the content only if text is present, so the text has to come first. The fade
 * runs on this object and the shake on the content, so they can overlap, and FadeIn ends both.
 */
#include "game/wheel/TextPreview.h"

#include <cmath>

#include "engine/Tween.h"
#include "engine/Utf8.h"
#include "game/flow/ConfigController.h"

void TextPreview::SetIndexes(const std::vector<int32_t>& indexes) {
    // Decoded so that a place counts letters, not bytes. With "TCA", places 1, 2, 0 show "CAT", or
    // "TAC" right to left; places outside the word are skipped.
    const std::u32string letters = engine::utf8::Decode(word);
    std::string shown;
    shown.reserve(word.size());
    auto add = [&](int32_t place) {
        if (place >= 0 && static_cast<size_t>(place) < letters.size())
            engine::utf8::Append(shown, letters[static_cast<size_t>(place)]);
    };
    if (ConfigController::Config().isRightToLeftLanguage)
        for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) add(*it);
    else
        for (int32_t place : indexes) add(place);
    SetText(shown);

    const engine::Text* measured = textRT ? textRT->GetComponent<engine::Text>() : nullptr;
    if (!measured) measured = text;
    if (backgroundRT && measured) backgroundRT->transform.SetWidth(measured->preferredWidth() + kBackgroundPadding);
    if (wrongMark && measured) wrongMark->transform.SetWidth(measured->preferredWidth());
}

void TextPreview::SetActive(bool active) {
    if (content) content->SetActive(active && !GetText().empty());
}

void TextPreview::SetText(const std::string& value) {
    if (text) text->text = value;
}

std::string TextPreview::GetText() const { return text ? text->text : std::string(); }

void TextPreview::SetBackground(engine::Color color) {
    if (auto* image = backgroundRT ? backgroundRT->GetComponent<engine::Image>() : nullptr) image->color = color;
}

void TextPreview::FadeIn() {
    engine::Tween::Cancel(gameObject());
    if (content) {
        engine::Tween::Cancel(*content);
        // A shake cancelled midway would leave the content off centre.
        content->transform.anchoredPosition.x = 0;
    }
    SetDefaultColor();
    if (wrongMark) wrongMark->SetActive(false);
    OnUpdate(1);
}

void TextPreview::FadeOut() {
    engine::Tween::Value(gameObject(), 1, 0, fadeOutSeconds)
        .SetDelay(fadeOutDelay)
        .SetEase(engine::Ease::SineOut)
        .OnUpdate([this](float value) { OnUpdate(value); });
}

void TextPreview::OnUpdate(float value) {
    if (auto* group = content ? content->GetComponent<engine::CanvasGroup>() : nullptr) group->alpha = value;
}

void TextPreview::Shake() {
    if (!content || shakeDistance <= 0) return;
    constexpr float kSwings = 3;  // full side-to-side swings
    engine::GameObject& shaken = *content;
    engine::Tween::Cancel(shaken);
    const float distance = shakeDistance;
    engine::Tween::Value(shaken, 0, 1, shakeSeconds)
        .SetEase(engine::Ease::Linear)
        .OnUpdate([&shaken, distance](float t) {
            // The swing shrinks to nothing at t = 1, so the content ends centred. Near the first
            // peak, t = 1/12, a distance of 12 gives about 11.
            shaken.transform.anchoredPosition.x = distance * (1 - t) * std::sin(t * kSwings * 2 * 3.1415927f);
        });
}
