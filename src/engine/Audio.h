// An audio player component: one clip at a time (looping or not) plus
// one-shot effects, with volume and mute. Sound goes through the backend's
// audio device; the headless device records what was played.
#pragma once
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

class AudioPlayer : public Component {
public:
    std::string clip;
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    void PlayOneShot(const std::string& clipName, float volumeScale = 1);
    bool isPlaying() const;

    float volume() const { return volume_; }
    void SetVolume(float v);
    bool mute() const { return mute_; }
    void SetMute(bool m);

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ApplyVolume();
    int voice_ = -1;
    std::vector<std::pair<int, float>> oneShots_;  // voice, volume scale
    float volume_ = 1;
    bool mute_ = false;
};

}  // namespace engine
