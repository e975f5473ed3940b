/*
 * Plays effects through two players, one for one-shots and one for a loop, and mutes both
 * according to the stored setting. The enum overloads find their clip through ClipAt, which logs a
 * gap in the lists and yields an empty name.
 */
#include "kit/Sound.h"

#include "engine/Log.h"
#include "engine/PreferenceStore.h"

// The setting is a plain integer row of the preference store (1 on, 0 off),
// the form the game's own preference wrapper writes for it.
bool Sound::IsEnabled() {
    const engine::PreferenceStore& store = engine::Preferences();
    return !store.HasKey(kEnabledKey) || store.GetInt(kEnabledKey, 0) == 1;
}

void Sound::SetEnabled(bool enabled) {
    engine::Preferences().SetInt(kEnabledKey, enabled ? 1 : 0);
    // Without a scene instance the value is just stored; the next Sound applies it in its Start.
    if (instance) instance->UpdateSetting();
}

void Sound::UpdateSetting() {
    const bool muted = IsMuted();
    if (audioSource) audioSource->SetMute(muted);
    if (loopAudioSource) loopAudioSource->SetMute(muted);
}

const std::string& Sound::ClipAt(const std::vector<std::string>& clips, int32_t index, const char* kind) {
    // Static, so that the returned reference stays valid after the call.
    static const std::string none;
    if (index >= 0 && static_cast<size_t>(index) < clips.size() && !clips[static_cast<size_t>(index)].empty())
        return clips[static_cast<size_t>(index)];
    engine::Log::Info(std::string("Sound: no clip set for ") + kind + " " + std::to_string(index));
    return none;
}

void Sound::PlayButton(Button type) {
    if (audioSource) audioSource->PlayOneShot(ClipAt(buttonClips, static_cast<int32_t>(type), "button"));
}

void Sound::Play(Others type, float volume) {
    if (!audioSource) return;
    // The volume stays on the shared player: PlayButton and Play(clip) set none of their own and
    // run with whatever was set last.
    audioSource->SetVolume(volume);
    audioSource->PlayOneShot(ClipAt(otherClips, static_cast<int32_t>(type), "effect"));
}

void Sound::Play(const std::string& clip) {
    if (audioSource) audioSource->PlayOneShot(clip);
}

void Sound::Play(engine::AudioPlayer& source) {
    // UpdateSetting mutes just this component's two players, so for another source the setting is
    // tested here, once, at the start.
    if (IsEnabled()) source.Play();
}

void Sound::PlayLooping(Others type, float volume) {
    if (!loopAudioSource) return;
    // The loop is the player's own clip, not a one-shot: Stop ends it.
    loopAudioSource->SetVolume(volume);
    loopAudioSource->clip = ClipAt(otherClips, static_cast<int32_t>(type), "effect");
    loopAudioSource->loop = true;
    loopAudioSource->Play();
}

void Sound::StopLooping() {
    if (loopAudioSource) loopAudioSource->Stop();
}
