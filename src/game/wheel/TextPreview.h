// The word being formed, shown above the wheel while the player drags and
// sized to its text; afterwards its background tells the result of the
// answer check before it fades away. It knows the letters of the wheel
// places; the drag input hands it place numbers only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/UI.h"
#include "game/flow/WordRoad.h"

// The board shows its verdicts on it as the word's road's preview.
class TextPreview : public engine::Component, public engine::SceneInstance<TextPreview>, public AnswerPreview {
public:
    TextPreview() {
        if (IsRegisteredInstance()) AnswerPreview::Provide(*this);
    }

    static constexpr float kBackgroundPadding = 50;  // layout units beside the text
    static constexpr float kFadeOutSeconds = 0.4f;

    engine::GameObject* content = nullptr;       // the visible preview; carries a CanvasGroup
    engine::GameObject* backgroundRT = nullptr;  // background image; its width follows the text
    engine::GameObject* textRT = nullptr;        // the label's rectangle, measured
    std::string word;                            // letter of place k at code point k, upper case
    engine::Text* text = nullptr;
    engine::Color answerColor;   // a newly found answer
    engine::Color validColor;    // a valid word (no caller)
    engine::Color wrongColor;    // a wrong word
    engine::Color existColor;    // an answer already on the board
    engine::Color defaultColor;  // while a word is being formed
    // A wrong word also shakes the preview sideways, so the result does not
    // rest on its colour alone: the widest swing in layout units (0: no
    // shake) and how long it takes.
    float shakeDistance = 0;
    float shakeSeconds = 0.4f;
    // The fade after a check: how long it waits, then how long it takes.
    float fadeOutDelay = 0;
    float fadeOutSeconds = kFadeOutSeconds;
    // Shown over the text of a wrong word (a line through it), so that it is
    // told by more than its colour and a motion; its width follows the text.
    engine::GameObject* wrongMark = nullptr;

    // Shows the letters of the given places, last to first in right-to-left
    // mode, and fits the background to them.
    void SetIndexes(const std::vector<int32_t>& indexes);
    // Shows the content when asked to and there is text to show.
    void SetActive(bool active);
    void SetText(const std::string& value);
    std::string GetText() const;
    void ClearText() { SetText(""); }

    void SetAnswerColor() override { SetBackground(answerColor); }
    void SetValidColor() { SetBackground(validColor); }
    void SetWrongColor() override {
        SetBackground(wrongColor);
        if (wrongMark) wrongMark->SetActive(true);
        Shake();
    }
    void SetExistColor() override { SetBackground(existColor); }
    void SetDefaultColor() { SetBackground(defaultColor); }

    // Opaque with the default colour at once; a running fade is cancelled.
    void FadeIn();
    // Fades to transparent over fadeOutSeconds, after fadeOutDelay; text and
    // visibility stay.
    void FadeOut() override;
    void OnUpdate(float value);
    // Swings the content side to side, dying away; FadeIn stops it.
    void Shake();

private:
    void SetBackground(engine::Color color);
};
