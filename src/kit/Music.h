// The background music of a scene: one of three tracks, changed at most once
// a minute with a short fade, and the music on/off setting.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Object.h"

class Music : public engine::Component, public engine::SceneInstance<Music> {
public:
    enum class Type : int32_t { None = 0, Main0 = 1, Main1 = 2, Main2 = 3 };

    static constexpr const char* kEnabledKey = "music_enabled";
    static constexpr float kMinSecondsBetweenChanges = 60;

    engine::AudioPlayer* audioSource = nullptr;
    std::vector<std::string> musicClips;  // indexed by Type; entry 0 (None) is never played
    Type currentType = Type::None;
    float lastMusicTime = -2147483648.0f;  // game clock of the last change; far past, so the first call changes

    // Picks a track at random, unless the last change was less than a minute ago.
    void ChangeMusic();
    // Switches to the track (fade out, swap, start); nothing for None or for
    // the track already playing.
    void Play(Type type);
    void Play() { Play(currentType); }
    void Stop();

    // The stored setting ("music_enabled", on when absent).
    static bool IsEnabled();
    static bool IsMuted() { return !IsEnabled(); }
    // Stores the setting; with updateMusic the scene's music follows it.
    static void SetEnabled(bool enabled, bool updateMusic);
    // Plays the current track if music is on, stops it otherwise.
    void UpdateSetting();

protected:
    void Start() override { ChangeMusic(); }

private:
    engine::Routine PlayNewMusic(Type type);
};
