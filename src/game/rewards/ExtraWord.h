// The game scene's extra-word handler. A valid word that is not on the board
// is remembered for the level and counts one step towards the bonus bar; its
// letters fly from the preview to the extra-words button, where a light
// turns. A word already collected on the level shows the already-found
// message instead. The glow is on while the bar is full.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class CanvasGroup;
}

class ExtraWord : public engine::Component, public engine::SceneInstance<ExtraWord> {
public:
    static constexpr float kFlySeconds = 0.4f;         // one letter's flight
    static constexpr float kLetterInterval = 0.05f;    // between two letters setting off
    static constexpr float kFlyStartScale = 0.8f;
    static constexpr float kFlyEndScale = 0.4f;
    static constexpr float kPathBend = 0.4f;           // world units, to the left of the flight
    static constexpr float kMessageFadeSeconds = 0.3f;
    static constexpr float kMessageHoldSeconds = 0.5f;
    static constexpr float kLightTurnDegrees = -60;
    static constexpr float kLightTurnSeconds = 0.4f;
    static constexpr float kFlyTextLinger = 0.3f;

    std::vector<std::string> extraWords;  // the level's collected words, in the order found

    // Set with the scene; each may be null (its effect is left out).
    engine::GameObject* existMessage = nullptr;  // the already-found message, with a CanvasGroup
    engine::GameObject* beginPoint = nullptr;    // where the letters set off
    engine::GameObject* endPoint = nullptr;      // where they arrive
    engine::GameObject* lightEffect = nullptr;   // turns once per new extra word
    engine::GameObject* lightOpenEffect = nullptr;  // the glow while the bar is full
    // Whether the letters fly and the light turns; without, the button
    // takes the word at once and newWordMessage (with a CanvasGroup) says
    // so. The messages' fades take messageFadeSeconds.
    bool flights = true;
    engine::GameObject* newWordMessage = nullptr;
    float messageFadeSeconds = kMessageFadeSeconds;

    int32_t level = 0;
    std::optional<int64_t> dailyDay;  // the daily level of this day is in play
    engine::CanvasGroup* existMessageCG = nullptr;
    bool isMessageShowing = false;
    engine::GameObject* flyText = nullptr;  // the most recent flying letter

    // A valid word that is not on the board, as submitted (upper case).
    void ProcessWorld(const std::string& word);
    // The glow follows the stored progress against the target.
    void UpdateUI();

    // The three points of a flight from `from` to `to`, bent `bend` world
    // units to the left of the direction of flight (negative: to the right).
    static std::vector<engine::Vec3> FlightPath(engine::Vec3 from, engine::Vec3 to, float bend);

protected:
    void Start() override;

private:
    void ShowMessage(engine::GameObject* message);
    void AddNewExtraWord(const std::string& word);
    void OnTextMoveToComplete();
    engine::Routine DoFlyText(std::string word);
};
