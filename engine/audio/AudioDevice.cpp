#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

constexpr int channelCount = 32;

struct DeviceState {
    bool open = false;
    bool enabled = false;
    bool warned = false;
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

int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

Mix_Chunk* ChunkFor(const AudioClip& clip) {
    DeviceState& s = State();
    auto it = s.chunks.find(clip.path);
    if (it != s.chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(clip.path.c_str());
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

}  // namespace

bool AudioDevice::Open() {
    DeviceState& s = State();
    if (s.open) return true;
    bool ok;
    {
        QuietAlsa quiet;
        ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (ok && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            ok = false;
        }
    }
    if (!ok) {
        if (!s.warned) Log::Warning("No sound device, playing silently");
        s.warned = true;
        return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    Mix_AllocateChannels(channelCount);
    s.open = true;
    return true;
}

void AudioDevice::Close() {
    DeviceState& s = State();
    if (!s.open) return;
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : s.chunks)
        if (chunk) Mix_FreeChunk(chunk);
    s.chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
}

bool AudioDevice::IsOpen() { return State().open; }

void AudioDevice::Enable(bool on) { State().enabled = on; }

const std::vector<PlayedSound>& AudioDevice::Played() { return State().played; }

void AudioDevice::ClearPlayed() { State().played.clear(); }

void AudioDevice::Reset() {
    if (State().open) Mix_HaltChannel(-1);
    State().played.clear();
}

int AudioDevice::Start(const AudioClip& clip, float volume, bool loop, bool muted) {
    DeviceState& s = State();
    s.played.push_back({clip.name, volume, Time::unscaledTimeAsDouble, loop, muted});
    if (!s.open && (!s.enabled || s.warned || !Open())) return -1;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return -1;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (!ValidChannel(channel)) return -1;
    Mix_Volume(channel, muted ? 0 : MixVolume(volume));
    s.playIds[channel] = ++s.lastPlayId;
    return channel;
}

bool AudioDevice::IsPlaying(int channel, unsigned playId) {
    DeviceState& s = State();
    return s.open && ValidChannel(channel) && s.playIds[channel] == playId && Mix_Playing(channel);
}

void AudioDevice::SetChannelVolume(int channel, unsigned playId, float volume) {
    if (IsPlaying(channel, playId)) Mix_Volume(channel, MixVolume(volume));
}

void AudioDevice::Stop(int channel, unsigned playId) {
    if (IsPlaying(channel, playId)) Mix_HaltChannel(channel);
}

unsigned AudioDevice::PlayIdOf(int channel) { return ValidChannel(channel) ? State().playIds[channel] : 0; }

}  // namespace engine
