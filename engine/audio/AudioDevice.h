#pragma once

#include <string>
#include <vector>

namespace engine {

struct AudioClip;

// One clip that was started, as the recorder keeps it.
struct PlayedSound {
    std::string name;
    float volume = 1;   // the volume it was asked to play at (source volume x scale)
    double time = 0;    // unscaled game time when it started
    bool loop = false;  // music and other looping sources
    bool muted = false; // started on a muted source: nothing was heard
};

// The sound card behind every AudioSource. Open() starts SDL_mixer; when the
// machine has no sound device the game plays silently after one warning. The
// window enables the device and, once its first frame is on screen, opens it on
// a thread of its own (probing a sound card can take a tenth of a second), so
// the player never waits for it; sounds started meanwhile are held and start
// when it is open. Headless runs never open it. In every mode each clip started
// is recorded, so tests and the Driver can see what the player would have heard.
class AudioDevice {
public:
    // Starts the mixer; false (with one warning) when there is no sound device.
    static bool Open();
    static void Close();
    static bool IsOpen();
    // Lets the device open (the window does this; headless does not).
    static void Enable(bool on);
    // Starts opening an enabled device in the background (the window calls it
    // after its first present); held sounds start when it is open.
    static void OpenInBackground();
    // True while the background open is still going.
    static bool IsOpening();

    // Every clip started since the last ClearPlayed, in order.
    static const std::vector<PlayedSound>& Played();
    static void ClearPlayed();
    // Stops every sound and forgets the record (a new run).
    static void Reset();

    // Used by AudioSource: starts the clip on a free channel at the volume (0..1,
    // looping forever when loop) and returns the channel, or -1 when nothing
    // plays (no device, an unreadable file, no free channel).
    static int Start(const AudioClip& clip, float volume, bool loop, bool muted);
    // True while the channel still plays the sound started as playId.
    static bool IsPlaying(int channel, unsigned playId);
    static void SetChannelVolume(int channel, unsigned playId, float volume);
    static void Stop(int channel, unsigned playId);
    // The id of the last sound Start put on the channel.
    static unsigned PlayIdOf(int channel);
};

}  // namespace engine
