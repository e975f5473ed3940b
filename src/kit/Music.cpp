/*
 * Picks, fades and starts the background tracks, and applies the stored on/off setting to them.
 * Start leads through ChangeMusic to Play, which filters out needless requests and starts the
 * PlayNewMusic routine for the rest. currentType links the two halves: the routine records the
 * track there, and UpdateSetting reads it to resume the music.
 */
#include "kit/Music.h"

#include <iterator>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"

namespace {
constexpr Music::Type kTracks[] = {Music::Type::Main1, Music::Type::Main0, Music::Type::Main2};
constexpr float kFadeStep = 0.2f;
constexpr float kFadeStepSeconds = 0.1f;
constexpr float kSilent = 0.1f;
}  // namespace

void Music::ChangeMusic() {
    const double now = engine::Time::time();
    if (now - static_cast<double>(lastMusicTime) <= kMinSecondsBetweenChanges) return;
    const int pick = engine::Random::Shared().Range(0, static_cast<int>(std::size(kTracks)));
    Play(kTracks[pick]);
    // The time is stamped even if the pick was already playing and Play did nothing, so the next
    // change still has to wait.
    lastMusicTime = static_cast<float>(now);
}

void Music::Play(Type type) {
    if (type == Type::None) return;
    // A current track that is not playing passes this test; UpdateSetting depends on that to
    // restart it after the setting is turned on.
    if (type == currentType && audioSource && audioSource->isPlaying()) return;
    StartRoutine(PlayNewMusic(type));
}

engine::Routine Music::PlayNewMusic(Type type) {
    if (!audioSource) co_return;
    // From full volume the steps run 0.8, 0.6, 0.4, 0.2 and about 0, roughly half a second in all.
    // The threshold of 0.1 absorbs float rounding.
    while (audioSource->volume() >= kSilent) {
        audioSource->SetVolume(audioSource->volume() - kFadeStep);
        co_await engine::WaitForSeconds{kFadeStepSeconds};
    }
    audioSource->Stop();
    // Recorded even while music is off, so that UpdateSetting has a track to start later.
    currentType = type;
    const auto index = static_cast<size_t>(type);
    audioSource->clip = index < musicClips.size() ? musicClips[index] : std::string();
    if (audioSource->clip.empty()) engine::Log::Info("Music: no clip set for track " + std::to_string(index));
    if (IsEnabled()) audioSource->Play();
    audioSource->SetVolume(1);
}

void Music::Stop() {
    if (audioSource) audioSource->Stop();
}

// The setting is a plain integer row of the preference store (1 on, 0 off),
// the form the game's own preference wrapper writes for it.
bool Music::IsEnabled() {
    const engine::PreferenceStore& store = engine::Preferences();
    return !store.HasKey(kEnabledKey) || store.GetInt(kEnabledKey, 0) == 1;
}

void Music::SetEnabled(bool enabled, bool updateMusic) {
    engine::Preferences().SetInt(kEnabledKey, enabled ? 1 : 0);
    if (updateMusic && instance) instance->UpdateSetting();
}

void Music::UpdateSetting() {
    if (!audioSource) return;
    if (IsEnabled())
        Play(currentType);
    else
        audioSource->Stop();
}
