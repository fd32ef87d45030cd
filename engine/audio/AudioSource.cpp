/*
 * Starts, stops and sets the volume of sounds through AudioDevice, holding each as a channel, the
 * play id read right after its start and a volume scale. Play fills the single main voice,
 * PlayOneShot appends to a list, and Refresh carries a change of volume or mute to both. Finished
 * one-shots leave the list when PlayOneShot, Refresh or Stop next runs.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

AudioSource::~AudioSource() { Stop(); }

void AudioSource::Play() {
    AudioDevice::Stop(main.channel, main.playId);
    // Reset before the clip is tested, so a missing clip or a failed start leaves no voice
    // (channel -1).
    main = {-1, 0, 1};
    if (!clip) return;
    int channel = AudioDevice::Start(*clip, sourceVolume, loop, muted);
    if (channel >= 0) main = {channel, AudioDevice::PlayIdOf(channel), 1};
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    Forget();
    int channel = AudioDevice::Start(*oneShot, sourceVolume * volumeScale, false, muted);
    if (channel >= 0) oneShots.push_back({channel, AudioDevice::PlayIdOf(channel), volumeScale});
}

void AudioSource::Stop() {
    AudioDevice::Stop(main.channel, main.playId);
    main = {-1, 0, 1};
    for (const Voice& v : oneShots) AudioDevice::Stop(v.channel, v.playId);
    oneShots.clear();
}

bool AudioSource::isPlaying() const { return AudioDevice::IsPlaying(main.channel, main.playId); }

void AudioSource::SetVolume(float v) {
    sourceVolume = std::clamp(v, 0.0f, 1.0f);
    Refresh();
}

void AudioSource::SetMute(bool on) {
    muted = on;
    Refresh();
}

void AudioSource::Refresh() {
    Forget();
    // Factors multiply: volume 0.5 with scale 0.5 plays a one-shot at 0.25, and muting makes it 0.
    float base = muted ? 0 : sourceVolume;
    AudioDevice::SetChannelVolume(main.channel, main.playId, base);
    for (const Voice& v : oneShots) AudioDevice::SetChannelVolume(v.channel, v.playId, base * v.scale);
}

void AudioSource::Forget() {
    std::erase_if(oneShots, [](const Voice& v) { return !AudioDevice::IsPlaying(v.channel, v.playId); });
}

}  // namespace engine
