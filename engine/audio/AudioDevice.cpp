#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

constexpr int channelCount = 32;

// A sound asked for before the device was open, with the channel it was given.
struct HeldSound {
    std::string path;
    int channel = -1;
    unsigned playId = 0;
    float volume = 1;
    bool loop = false;
    bool muted = false;
};

struct DeviceState {
    bool open = false;
    bool enabled = false;
    bool warned = false;
    // The background open: the thread, whether it finished and how it went.
    std::thread opener;
    std::atomic<bool> opened{false};
    bool openedOk = false;
    std::vector<HeldSound> held;

    // A program that ends while the device is still opening waits for it.
    ~DeviceState() {
        if (opener.joinable()) opener.join();
    }
    std::vector<PlayedSound> played;
    // Decoded samples by file path, freed when the device closes.
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    std::vector<unsigned> playIds = std::vector<unsigned>(channelCount, 0);
    unsigned lastPlayId = 0;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

// Only called once the device is open, so the library is there.
const MixerLibrary& Mixer() { return *MixerLibrary::Get(); }

int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

Mix_Chunk* ChunkFor(const AudioClip& clip) {
    DeviceState& s = State();
    auto it = s.chunks.find(clip.path);
    if (it != s.chunks.end()) return it->second;
    Mix_Chunk* chunk = Mixer().LoadWAV(clip.path.c_str());
    if (!chunk) Log::Warning("Unreadable sound: " + clip.path);
    // A failed file is remembered as null so it is not decoded again every play.
    s.chunks.emplace(clip.path, chunk);
    return chunk;
}

bool ValidChannel(int channel) { return channel >= 0 && channel < channelCount; }

extern "C" void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// While SDL probes for a sound card, libasound prints its own errors for every
// missing device; the game reports the outcome in one line instead. The library
// is reached at run time, so nothing needs it to build.
class QuietAlsa {
public:
    QuietAlsa() {
        library = SDL_LoadObject("libasound.so.2");
        if (library) setHandler = reinterpret_cast<SetHandler>(SDL_LoadFunction(library, "snd_lib_error_set_handler"));
        if (setHandler) setHandler(&SilentAlsaError);
    }
    ~QuietAlsa() {
        if (setHandler) setHandler(nullptr);
        if (library) SDL_UnloadObject(library);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    void* library = nullptr;
    SetHandler setHandler = nullptr;
};

// Probes the sound card and opens the mixer on it (either thread).
bool OpenMixer() {
    if (!MixerLibrary::Get()) return false;
    QuietAlsa quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mixer().OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

int PlayOn(int channel, Mix_Chunk* chunk, bool loop, float volume, bool muted) {
    channel = Mixer().PlayChannel(channel, chunk, loop ? -1 : 0);
    if (!ValidChannel(channel)) return -1;
    Mixer().Volume(channel, muted ? 0 : MixVolume(volume));
    return channel;
}

// Finishes an open on the main thread: channels, then the held sounds.
bool Finish(bool ok) {
    DeviceState& s = State();
    std::vector<HeldSound> held;
    held.swap(s.held);
    if (!ok) {
        std::string why;
        if (!s.warned && !MixerLibrary::Get(&why)) Log::Warning(why);
        if (!s.warned) Log::Warning("No sound device, playing silently");
        s.warned = true;
        return false;
    }
    Mixer().Init(MIX_INIT_OGG | MIX_INIT_MP3);
    Mixer().AllocateChannels(channelCount);
    s.open = true;
    for (const HeldSound& h : held) {
        AudioClip clip;
        clip.path = h.path;
        if (Mix_Chunk* chunk = ChunkFor(clip)) PlayOn(h.channel, chunk, h.loop, h.volume, h.muted);
    }
    return true;
}

// Waits for a background open (wait) or takes its result if it is over.
void Collect(bool wait) {
    DeviceState& s = State();
    if (!s.opener.joinable() || (!wait && !s.opened.load())) return;
    s.opener.join();
    s.opened = false;
    Finish(s.openedOk);
}

HeldSound* HeldOn(int channel, unsigned playId) {
    for (HeldSound& h : State().held)
        if (h.channel == channel && h.playId == playId) return &h;
    return nullptr;
}

}  // namespace

bool AudioDevice::Open() {
    DeviceState& s = State();
    Collect(true);
    if (s.open) return true;
    return Finish(OpenMixer());
}

void AudioDevice::OpenInBackground() {
    DeviceState& s = State();
    if (!s.enabled || s.open || s.warned || s.opener.joinable()) return;
#ifdef __EMSCRIPTEN__
    // A page has no threads, and the browser makes its audio context at once.
    Finish(OpenMixer());
#else
    s.opener = std::thread([&s] {
        s.openedOk = OpenMixer();
        s.opened = true;
    });
#endif
}

bool AudioDevice::IsOpening() {
    Collect(false);
    return State().opener.joinable();
}

void AudioDevice::Close() {
    DeviceState& s = State();
    Collect(true);
    s.held.clear();
    if (!s.open) return;
    Mixer().HaltChannel(-1);
    for (auto& [path, chunk] : s.chunks)
        if (chunk) Mixer().FreeChunk(chunk);
    s.chunks.clear();
    Mixer().CloseAudio();
    Mixer().Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
}

bool AudioDevice::IsOpen() { return State().open; }

void AudioDevice::Enable(bool on) { State().enabled = on; }

const std::vector<PlayedSound>& AudioDevice::Played() { return State().played; }

void AudioDevice::ClearPlayed() { State().played.clear(); }

void AudioDevice::Reset() {
    Collect(false);
    if (State().open) Mixer().HaltChannel(-1);
    State().held.clear();
    State().played.clear();
}

int AudioDevice::Start(const AudioClip& clip, float volume, bool loop, bool muted) {
    DeviceState& s = State();
    s.played.push_back({clip.name, volume, Time::unscaledTimeAsDouble, loop, muted});
    Collect(false);
    if (!s.open) {
        if (!s.enabled || s.warned) return -1;
        // Held until the device is open, on a channel no other held sound has.
        for (int channel = 0; channel < channelCount; ++channel) {
            bool taken = std::any_of(s.held.begin(), s.held.end(), [&](const HeldSound& h) { return h.channel == channel; });
            if (taken) continue;
            s.playIds[channel] = ++s.lastPlayId;
            s.held.push_back({clip.path, channel, s.lastPlayId, volume, loop, muted});
            return channel;
        }
        return -1;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return -1;
    int channel = PlayOn(-1, chunk, loop, volume, muted);
    if (channel < 0) return -1;
    s.playIds[channel] = ++s.lastPlayId;
    return channel;
}

bool AudioDevice::IsPlaying(int channel, unsigned playId) {
    DeviceState& s = State();
    if (!ValidChannel(channel) || s.playIds[channel] != playId) return false;
    if (!s.open) return HeldOn(channel, playId) != nullptr;
    return Mixer().Playing(channel);
}

void AudioDevice::SetChannelVolume(int channel, unsigned playId, float volume) {
    if (HeldSound* h = HeldOn(channel, playId)) h->volume = volume;
    else if (State().open && IsPlaying(channel, playId)) Mixer().Volume(channel, MixVolume(volume));
}

void AudioDevice::Stop(int channel, unsigned playId) {
    auto& held = State().held;
    std::erase_if(held, [&](const HeldSound& h) { return h.channel == channel && h.playId == playId; });
    if (State().open && IsPlaying(channel, playId)) Mixer().HaltChannel(channel);
}

unsigned AudioDevice::PlayIdOf(int channel) { return ValidChannel(channel) ? State().playIds[channel] : 0; }

}  // namespace engine
