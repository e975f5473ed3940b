/*
 * Plays one main clip, held in voice_, and any number of overlapping one-shots, held in oneShots_
 * with their own scales. Volume and mute changes are passed on to both kinds, and disabling the
 * component stops them all.
 */
#include "engine/Audio.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

void AudioPlayer::Start() {
    if (playOnAwake) Play();
}

void AudioPlayer::Play() {
    AudioDevice& device = Engine::Current().audio();
    if (voice_ >= 0) device.Stop(voice_);
    // -1 marks no voice, whether the clip name is empty or the device could not play it.
    voice_ = clip.empty() ? -1 : device.Play(clip, volume_, mute_, loop);
}

void AudioPlayer::Stop() {
    if (voice_ >= 0) Engine::Current().audio().Stop(voice_);
    voice_ = -1;
}

void AudioPlayer::PlayOneShot(const std::string& clipName, float volumeScale) {
    if (clipName.empty()) return;
    AudioDevice& device = Engine::Current().audio();
    // Finished voices are dropped here, so the list does not grow with each effect played.
    std::erase_if(oneShots_, [&](const auto& v) { return !device.IsPlaying(v.first); });
    const int voice = device.Play(clipName, volume_ * volumeScale, mute_, false);
    if (voice >= 0) oneShots_.emplace_back(voice, volumeScale);
}

bool AudioPlayer::isPlaying() const { return voice_ >= 0 && Engine::Current().audio().IsPlaying(voice_); }

void AudioPlayer::SetVolume(float v) {
    volume_ = std::clamp(v, 0.f, 1.f);
    ApplyVolume();
}

void AudioPlayer::SetMute(bool m) {
    mute_ = m;
    ApplyVolume();
}

void AudioPlayer::ApplyVolume() {
    if (!Engine::Exists()) return;
    AudioDevice& device = Engine::Current().audio();
    if (voice_ >= 0) device.SetVolume(voice_, volume_, mute_);
    // The scale is kept per voice so it can be reapplied: volume 0.5 with scale 0.5 plays at 0.25.
    for (const auto& [voice, scale] : oneShots_) device.SetVolume(voice, volume_ * scale, mute_);
}

void AudioPlayer::OnDisable() {
    Stop();
    AudioDevice& device = Engine::Current().audio();
    for (const auto& [voice, scale] : oneShots_) device.Stop(voice);
    oneShots_.clear();
}

void AudioPlayer::OnDestroy() { OnDisable(); }

}  // namespace engine
