#pragma once

#include <memory>
#include <vector>

namespace engine {

struct AudioClip;

// A player of sounds, as the game's sound manager holds two (music and effects).
// Play() plays the source's own clip (looping for music); PlayOneShot starts any
// clip on top of whatever plays, so effects overlap. Muting silences what plays
// and what starts, without stopping it, so unmuting music resumes where it is.
class AudioSource {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;

    AudioSource() = default;
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;
    // Stops the sounds this source started.
    ~AudioSource();

    // Plays clip from the start (stopping the previous play of clip).
    void Play();
    // Plays another clip once at volume x scale, overlapping other sounds.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    // Stops everything this source plays.
    void Stop();
    // True while the source's own clip plays.
    bool isPlaying() const;

    float volume() const { return sourceVolume; }
    void SetVolume(float v);
    bool mute() const { return muted; }
    void SetMute(bool on);

private:
    struct Voice {
        int channel;
        unsigned playId;
        float scale;
    };

    void Refresh();
    void Forget();

    float sourceVolume = 1;
    bool muted = false;
    Voice main{-1, 0, 1};
    std::vector<Voice> oneShots;
};

}  // namespace engine
