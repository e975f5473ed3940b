/*
 * Stands in for a window, fonts and a sound device by keeping what the engine draws and plays in
 * plain containers that a caller can read back. Draw calls append to the current frame's lists,
 * which are compared with the previous frame's when the frame ends. A voice is just an entry with
 * an end time, judged against the clock last given to the audio part.
 */
#include "engine/headless/Headless.h"

#include "engine/Log.h"
#include "engine/Utf8.h"

namespace engine {

void HeadlessRenderer::BeginFrame(int, int, Color) {
    // Swapping before clearing keeps the last frame's lists for the comparison; clearing first
    // would lose them.
    shapes.swap(shapesBefore_);
    texts.swap(textsBefore_);
    lines.swap(linesBefore_);
    shapes.clear();
    texts.clear();
    lines.clear();
}

void HeadlessRenderer::EndFrame() {
    ++frames;
    // The first frame counts as changed even if it drew nothing. Polylines compare by points
    // alone, since their width and colour are not kept.
    changed_ = frames == 1 || shapes != shapesBefore_ || texts != textsBefore_ || lines != linesBefore_;
}

void HeadlessRenderer::DrawPolyline(const std::vector<Vec2>& points, float, Color) { lines.push_back(points); }

bool HeadlessRenderer::SaveScreenshot(const std::filesystem::path& file) {
    Log::Info("Headless run: no screenshot written to " + file.string());
    return false;
}

float HeadlessFontMetrics::TextWidth(std::string_view text, float fontSize, bool bold) {
    // A length of 10 at size 20 gives 120, or 130 in bold.
    return static_cast<float>(utf8::Length(text)) * fontSize * (bold ? 0.65f : 0.6f);
}

int HeadlessAudio::Play(const std::string& clip, float volume, bool muted, bool loop) {
    played.push_back({clip, volume, muted, loop, now_});
    double length = defaultClipLength;
    if (auto it = clipLengths.find(clip); it != clipLengths.end()) length = it->second;
    // Ids start at 1. Started at time 2 with length 1, a voice ends at 3, but its entry stays
    // until Stop.
    voices_[++next_] = {clip, loop ? -1.0 : now_ + length, volume, muted};
    return next_;
}

void HeadlessAudio::Stop(int voice) { voices_.erase(voice); }

void HeadlessAudio::SetVolume(int voice, float volume, bool muted) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.volume = volume;
        it->second.muted = muted;
    }
}

bool HeadlessAudio::IsPlaying(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && (it->second.endsAt < 0 || now_ < it->second.endsAt);
}

int HeadlessAudio::CountOf(const std::string& clip) const {
    int n = 0;
    for (const auto& p : played) n += p.clip == clip;
    return n;
}

void HeadlessBackend::Attach(Engine& engine) {
    engine.SetRenderer(&renderer);
    engine.SetFontMetrics(&metrics);
    engine.SetAudioDevice(&audio);
    engine.SetAppServices(&app);
}

void HeadlessBackend::Detach(Engine& engine) {
    engine.SetRenderer(nullptr);
    engine.SetFontMetrics(nullptr);
    engine.SetAudioDevice(nullptr);
    engine.SetAppServices(nullptr);
}

}  // namespace engine
