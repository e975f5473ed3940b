// Sound on SDL's audio device: every clip is kept in the device's own format
// (16-bit stereo at 44.1 kHz) and every voice is one channel of a small mixer
// that runs in the device's callback.
#include <SDL.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/AudioMix.h"
#include "engine/Log.h"
#include "engine/Workers.h"
#include "engine/sdl/SdlBackend.h"

namespace engine {

namespace {
constexpr int kDeviceRate = 44100;
constexpr int kFullVolume = kFullMixVolume;

// Mono float samples to interleaved 16-bit stereo at the device's rate.
std::vector<Sint16> ToDeviceFormat(const synth::Pcm& pcm) {
    std::vector<Sint16> out;
    if (pcm.samples.empty() || pcm.sampleRate <= 0) return out;
    const double step = static_cast<double>(pcm.sampleRate) / kDeviceRate;
    const size_t frames = static_cast<size_t>(std::floor(static_cast<double>(pcm.samples.size()) / step));
    out.resize(frames * 2);
    const size_t last = pcm.samples.size() - 1;
    for (size_t i = 0; i < frames; ++i) {
        const double at = static_cast<double>(i) * step;
        const size_t k = static_cast<size_t>(at);
        const float t = static_cast<float>(at - static_cast<double>(k));
        // A looping clip wraps, so the last sample leads into the first.
        const float a = pcm.samples[k], b = pcm.samples[k < last ? k + 1 : 0];
        const float v = std::clamp(a + (b - a) * t, -1.f, 1.f);
        out[2 * i] = out[2 * i + 1] = static_cast<Sint16>(std::lround(v * 32767.f));
    }
    return out;
}
// ---- made clips kept in the cache folder -------------------------------------

}  // namespace

// A rebuilt program makes its clips again once.
std::string MakerKey() {
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    auto file = [&mix](const char* path) {
        struct stat st{};
        if (!path || stat(path, &st) != 0) return;
        mix(&st.st_size, sizeof st.st_size);
        mix(&st.st_mtim, sizeof st.st_mtim);
        mix(path, std::strlen(path));
    };
    // The link read, not followed by stat: a tool that runs the program
    // (a profiler) answers the reading with the program, so its runs find
    // the same clips.
    std::error_code ec;
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    file(ec ? nullptr : program.c_str());
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&MakerKey), &self) != 0) file(self.dli_fname);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

namespace {

// A kept clip: a header, then the samples in the device's format.
struct KeptHeader {
    char magic[8] = {'W', 'G', 'C', 'L', 'I', 'P', '1', 0};
    uint64_t samples = 0;
    double seconds = 0;
};

// Reads a kept clip; the samples only when `withSamples`. False when there
// is none or it does not read whole.
bool ReadKept(const std::filesystem::path& file, bool withSamples, double& seconds, std::vector<Sint16>& samples) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    KeptHeader header, expected;
    bool ok = std::fread(&header, sizeof header, 1, f) == 1 &&
              std::memcmp(header.magic, expected.magic, sizeof header.magic) == 0 && header.seconds >= 0 &&
              header.samples < (1ull << 30);
    if (ok && withSamples) {
        samples.resize(header.samples);
        ok = std::fread(samples.data(), sizeof(Sint16), samples.size(), f) == samples.size();
    }
    std::fclose(f);
    if (ok) seconds = header.seconds;
    return ok;
}

// Writes a kept clip whole or not at all (another copy of the program may
// be writing the same one), and drops the clip's files of other makers.
void WriteKept(const std::filesystem::path& dir, const std::string& name, const std::string& key, double seconds,
               const std::vector<Sint16>& samples) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path file = dir / (name + "-" + key + ".pcm");
    const std::filesystem::path part = dir / (name + "-" + key + "." + std::to_string(::getpid()) + ".part");
    std::FILE* f = std::fopen(part.c_str(), "wb");
    if (!f) return;
    KeptHeader header;
    header.samples = samples.size();
    header.seconds = seconds;
    bool ok = std::fwrite(&header, sizeof header, 1, f) == 1 &&
              std::fwrite(samples.data(), sizeof(Sint16), samples.size(), f) == samples.size();
    ok = std::fclose(f) == 0 && ok;
    if (ok) std::filesystem::rename(part, file, ec);
    if (!ok || ec) {
        std::filesystem::remove(part, ec);
        return;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string other = entry.path().filename().string();
        if (other.rfind(name + "-", 0) == 0 && entry.path() != file && entry.path().extension() == ".pcm")
            std::filesystem::remove(entry.path(), ec);
    }
}

}  // namespace

namespace {

// The device and its channels; every change from the main thread holds the
// device's lock, so the callback never sees half of one.
class Mixer {
public:
    ~Mixer() { Close(); }
    bool Open() {
        SDL_AudioSpec want{};
        want.freq = kDeviceRate;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &Mixer::Callback;
        want.userdata = this;
        // No format changes allowed: SDL converts, and clips are made in this format.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (device_ == 0) return false;
        channels_.resize(kChannels);
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }
    void Close() {
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    int channelCount() const { return static_cast<int>(channels_.size()); }

    // The channel now playing the clip, or -1 when every one is busy.
    int Play(std::shared_ptr<const std::vector<Sint16>> data, int volume, bool loop) {
        Lock lock(device_);
        for (size_t ch = 0; ch < channels_.size(); ++ch) {
            MixChannel& c = channels_[ch];
            if (c.active) continue;
            c.data = std::move(data);
            c.position = 0;
            c.volume = volume;
            c.loop = loop;
            c.active = true;
            return static_cast<int>(ch);
        }
        return -1;
    }
    void Halt(int ch) {
        Lock lock(device_);
        channels_[static_cast<size_t>(ch)].active = false;
    }
    // Stops every channel playing the samples (a clip being replaced).
    void HaltData(const std::vector<Sint16>* data) {
        Lock lock(device_);
        for (MixChannel& c : channels_)
            if (c.data.get() == data) c.active = false;
    }
    void SetVolume(int ch, int volume) {
        Lock lock(device_);
        channels_[static_cast<size_t>(ch)].volume = volume;
    }
    bool Playing(int ch) const {
        Lock lock(device_);
        return channels_[static_cast<size_t>(ch)].active;
    }

private:
    static constexpr size_t kChannels = 32;
    struct Lock {
        explicit Lock(SDL_AudioDeviceID d) : device(d) { SDL_LockAudioDevice(device); }
        ~Lock() { SDL_UnlockAudioDevice(device); }
        SDL_AudioDeviceID device;
    };
    static void Callback(void* self, Uint8* stream, int bytes) {
        auto& mixer = *static_cast<Mixer*>(self);
        MixChannels(mixer.channels_, reinterpret_cast<Sint16*>(stream), bytes / 4);
    }
    SDL_AudioDeviceID device_ = 0;
    std::vector<MixChannel> channels_;
};

}  // namespace

struct SdlAudio::Impl {
    struct Clip {
        std::shared_ptr<const std::vector<Sint16>> data;  // device format; null when silent
        double seconds = 0;
    };
    // A clip being made on a worker. The worker owns a share of it, so it
    // may finish after the device is gone.
    struct Making {
        std::atomic<bool> done{false};
        Clip clip;  // the worker's until done
        std::promise<void> finished;
        std::shared_future<void> ready = finished.get_future().share();
    };
    // The device's opening on a worker: waited for without spinning, and
    // called off when the worker never took it up.
    struct Opening {
        std::mutex mutex;
        std::condition_variable over;
        bool started = false, done = false, calledOff = false;
    };
    struct Voice {
        int channel = -1;  // -1: silent device
        double endsAt = -1;  // silent device: < 0 until stopped
        // Asked for before its clip was made: starts when it is.
        std::string waitingFor;
        std::string clip;
        float volume = 1;
        bool muted = false, loop = false;
    };

    bool enabled = false;  // asked for sound: clips are made in the device's format
    bool device = false;   // the device is open
    bool audioStarted = false;
    bool begun = false;  // the device's opening and the clips' making have been started
    std::vector<std::function<void()>> unbegun;  // clips' making, until begun
    Mixer mixer;
    // The device is opened on a worker (a sound server can take a while to
    // answer); until then voices keep time silently.
    std::shared_ptr<Opening> opening;  // null once finished (or never asked for)
    bool openedOk = false;    // the opener's, until it is done
    std::string openMessage;  // the opener's, until it is done
    std::unordered_map<std::string, Clip> clips;
    std::unordered_map<std::string, std::shared_ptr<Making>> making;
    std::filesystem::path keptDir;  // where made clips are kept; empty: nowhere
    std::map<int, Voice> voices;
    std::vector<int> channelVoice;  // voice playing on each channel
    int nextVoice = 0;
    double now = 0;

    ~Impl() {
        if (opening) {
            std::unique_lock lock(opening->mutex);
            if (!opening->started) opening->calledOff = true;
            else opening->over.wait(lock, [this] { return opening->done; });
        }
        mixer.Close();
        if (audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool OpenerDone() const {
        std::lock_guard lock(opening->mutex);
        return opening->done;
    }


    const Voice* Find(int voice) const {
        auto it = voices.find(voice);
        if (it == voices.end()) return nullptr;
        const Voice& v = it->second;
        if (v.channel >= 0 && channelVoice[static_cast<size_t>(v.channel)] != voice) return nullptr;
        return &v;
    }

    // Opens the device on a worker and makes the clips waiting to be made.
    void Begin();
    // Adds or replaces a made clip.
    void Install(const std::string& name, Clip clip);
    // The opener is done: with a device, looping voices (music) that
    // started silently go on the device.
    void FinishOpening();
    // Starts the voice on the clip now; false when it cannot play.
    bool Start(Voice& voice, const Clip& clip);

    static int MixVolume(float volume, bool muted) {
        return muted ? 0 : static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * kFullVolume));
    }
};

SdlAudio::SdlAudio(bool enable) : impl_(std::make_unique<Impl>()) {
    if (!enable) {
        Log::Info("Audio off: playing silently");
        return;
    }
    impl_->enabled = true;
    // Without a sound card, SDL's ALSA attempt only prints library noise;
    // sound servers are still tried.
    std::error_code ec;
    if (!std::getenv("SDL_AUDIODRIVER") && !std::filesystem::exists("/dev/snd", ec))
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "pulseaudio,pipewire");
}

void SdlAudio::Impl::Begin() {
    if (begun) return;
    begun = true;
    for (auto& task : unbegun) Workers().Post(std::move(task));
    unbegun.clear();
    if (!enabled) return;
    // Nothing else in the process starts or stops SDL subsystems while this
    // runs: the window's are up already, and the destructor waits for it.
    opening = std::make_shared<Opening>();
    Workers().Post([m = this, opening = opening] {
        {
            std::lock_guard lock(opening->mutex);
            if (opening->calledOff) return;
            opening->started = true;
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            m->openMessage = std::string("No audio output (") + SDL_GetError() + "); playing silently";
        } else {
            m->audioStarted = true;
            if (!m->mixer.Open()) {
                m->openMessage = std::string("No audio output (") + SDL_GetError() + "); playing silently";
            } else {
                const char* driver = SDL_GetCurrentAudioDriver();
                m->openMessage = std::string("Audio output: ") + (driver ? driver : "?");
                m->openedOk = true;
            }
        }
        // SDL keeps its error text per thread; a thread SDL did not start
        // frees it itself.
        SDL_TLSCleanup();
        std::lock_guard lock(opening->mutex);
        opening->done = true;
        opening->over.notify_all();
    });
}

void SdlAudio::Begin() { impl_->Begin(); }

void SdlAudio::Impl::FinishOpening() {
    opening.reset();
    Log::Info(openMessage);
    if (!openedOk) return;
    device = true;
    channelVoice.assign(static_cast<size_t>(mixer.channelCount()), 0);
    for (auto& [id, voice] : voices) {
        if (!voice.waitingFor.empty() || voice.channel >= 0 || !voice.loop) continue;
        auto it = clips.find(voice.clip);
        if (it != clips.end() && Start(voice, it->second) && voice.channel >= 0)
            channelVoice[static_cast<size_t>(voice.channel)] = id;
    }
}

void SdlAudio::WaitForDevice() {
    impl_->Begin();
    if (!impl_->opening) return;
    {
        Impl::Opening& o = *impl_->opening;
        std::unique_lock lock(o.mutex);
        o.over.wait(lock, [&o] { return o.done; });
    }
    impl_->FinishOpening();
}

SdlAudio::~SdlAudio() = default;

bool SdlAudio::hasDevice() const { return impl_->device; }

void SdlAudio::Impl::Install(const std::string& name, Clip clip) {
    making.erase(name);
    auto it = clips.find(name);
    if (it != clips.end()) {
        if (device && it->second.data) mixer.HaltData(it->second.data.get());
        it->second = std::move(clip);
    } else {
        clips.emplace(name, std::move(clip));
    }
}

bool SdlAudio::Impl::Start(Voice& voice, const Clip& clip) {
    voice.waitingFor.clear();
    if (!device) {
        voice.endsAt = voice.loop ? -1 : now + clip.seconds;
        return true;
    }
    if (!clip.data || clip.data->empty()) return false;
    // The volume is set with the start, so no loud first buffer.
    const int ch = mixer.Play(clip.data, MixVolume(voice.volume, voice.muted), voice.loop);
    if (ch < 0) return false;
    voice.channel = ch;
    return true;
}

void SdlAudio::AddClip(const std::string& name, const synth::Pcm& pcm) {
    Impl::Clip clip;
    clip.seconds = pcm.seconds();
    if (impl_->enabled) clip.data = std::make_shared<const std::vector<Sint16>>(ToDeviceFormat(pcm));
    impl_->Install(name, std::move(clip));
}

void SdlAudio::KeepClipsIn(const std::filesystem::path& dir) { impl_->keptDir = dir; }

void SdlAudio::AddClips(const std::vector<Recipe>& recipes) {
    const bool device = impl_->enabled;
    static const std::string key = MakerKey();
    for (const auto& [name, make] : recipes) {
        auto making = std::make_shared<Impl::Making>();
        impl_->making[name] = making;
        auto task = [making, name = name, make = make, device, dir = impl_->keptDir] {
            const std::filesystem::path kept = dir.empty() ? dir : dir / (name + "-" + key + ".pcm");
            double seconds = 0;
            std::vector<Sint16> samples;
            if (!kept.empty() && ReadKept(kept, device, seconds, samples)) {
                making->clip.seconds = seconds;
                if (device) making->clip.data = std::make_shared<const std::vector<Sint16>>(std::move(samples));
            } else {
                const synth::Pcm pcm = make();
                making->clip.seconds = pcm.seconds();
                if (device || !dir.empty()) {
                    std::vector<Sint16> converted = ToDeviceFormat(pcm);
                    if (!dir.empty()) WriteKept(dir, name, key, pcm.seconds(), converted);
                    if (device) making->clip.data = std::make_shared<const std::vector<Sint16>>(std::move(converted));
                }
            }
            making->done.store(true, std::memory_order_release);
            making->finished.set_value();
        };
        if (impl_->begun) Workers().Post(std::move(task));
        else impl_->unbegun.push_back(std::move(task));
    }
}

void SdlAudio::WaitForClips() {
    impl_->Begin();
    for (const auto& [name, making] : impl_->making) making->ready.wait();
    Update(impl_->now);
}

bool SdlAudio::HasClip(const std::string& name) const {
    return impl_->clips.count(name) > 0 || impl_->making.count(name) > 0;
}

double SdlAudio::ClipLength(const std::string& name) const {
    auto it = impl_->clips.find(name);
    return it == impl_->clips.end() ? 0 : it->second.seconds;
}

int SdlAudio::Play(const std::string& clip, float volume, bool muted, bool loop) {
    Impl& m = *impl_;
    m.Begin();
    Impl::Voice voice;
    voice.clip = clip;
    voice.volume = volume, voice.muted = muted, voice.loop = loop;
    auto it = m.clips.find(clip);
    if (it == m.clips.end()) {
        if (!m.making.count(clip)) {
            Log::Error("Unknown sound clip: " + clip);
            return -1;
        }
        voice.waitingFor = clip;  // starts when the clip is made
    } else if (!m.Start(voice, it->second)) {
        return -1;
    }
    const int id = ++m.nextVoice;
    if (voice.channel >= 0) m.channelVoice[static_cast<size_t>(voice.channel)] = id;
    m.voices[id] = voice;
    // Forget voices that ended long ago.
    if (m.voices.size() > 256)
        std::erase_if(m.voices, [this](const auto& entry) { return !IsPlaying(entry.first); });
    return id;
}

void SdlAudio::Stop(int voice) {
    Impl& m = *impl_;
    if (const Impl::Voice* v = m.Find(voice); v && v->channel >= 0) m.mixer.Halt(v->channel);
    m.voices.erase(voice);
}

void SdlAudio::SetVolume(int voice, float volume, bool muted) {
    auto it = impl_->voices.find(voice);
    if (it == impl_->voices.end()) return;
    it->second.volume = volume, it->second.muted = muted;
    if (const Impl::Voice* v = impl_->Find(voice); v && v->channel >= 0)
        impl_->mixer.SetVolume(v->channel, Impl::MixVolume(volume, muted));
}

bool SdlAudio::IsPlaying(int voice) const {
    const Impl::Voice* v = impl_->Find(voice);
    if (!v) return false;
    if (!v->waitingFor.empty()) return true;  // about to start
    if (v->channel >= 0) return impl_->mixer.Playing(v->channel);
    return v->endsAt < 0 || impl_->now < v->endsAt;
}

void SdlAudio::Update(double now) {
    Impl& m = *impl_;
    m.now = now;
    if (m.opening && m.OpenerDone()) m.FinishOpening();
    if (m.making.empty()) return;
    // Clips made since the last frame go in, and the voices waiting for them start.
    std::vector<std::string> done;
    for (const auto& [name, making] : m.making)
        if (making->done.load(std::memory_order_acquire)) done.push_back(name);
    for (const std::string& name : done) {
        m.Install(name, std::move(m.making[name]->clip));
        const Impl::Clip& clip = m.clips[name];
        for (auto& [id, voice] : m.voices) {
            if (voice.waitingFor != name) continue;
            if (m.Start(voice, clip) && voice.channel >= 0) m.channelVoice[static_cast<size_t>(voice.channel)] = id;
        }
    }
}

}  // namespace engine
