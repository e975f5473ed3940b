// Short sound effects of a scene (button clicks, a found word, a won level)
// and the effects on/off setting. Switching effects off mutes the players;
// the calls still go through.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Object.h"

class Sound : public engine::Component, public engine::SceneInstance<Sound> {
public:
    enum class Button : int32_t { Default = 0 };
    enum class Others : int32_t { Match = 0, Win = 1 };

    static constexpr const char* kEnabledKey = "sound_enabled";

    engine::AudioPlayer* audioSource = nullptr;      // clicks and other effects
    engine::AudioPlayer* loopAudioSource = nullptr;  // PlayLooping / StopLooping
    std::vector<std::string> buttonClips;            // indexed by Button
    std::vector<std::string> otherClips;             // indexed by Others

    // The stored setting ("sound_enabled", on when absent).
    static bool IsEnabled();
    static bool IsMuted() { return !IsEnabled(); }
    // Stores the setting, then the scene's effects follow it.
    static void SetEnabled(bool enabled);

    // Mutes both players exactly when effects are off.
    void UpdateSetting();

    void PlayButton(Button type);
    void Play(Others type, float volume);
    void Play(const std::string& clip);
    // Starts the given player if effects are on.
    void Play(engine::AudioPlayer& source);
    // Plays the effect over and over on the loop player until StopLooping;
    // a second call replaces the loop.
    void PlayLooping(Others type, float volume);
    void StopLooping();

protected:
    void Start() override { UpdateSetting(); }

private:
    static const std::string& ClipAt(const std::vector<std::string>& clips, int32_t index, const char* kind);
};
