#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace engine {
struct AudioClip;
}

namespace sound {

// The long-lived player of background music and sound effects. Music and effects
// each have their own player and can be switched off separately; the choices are
// kept in the preferences "Music" and "Sounds" and restored at the next start.
// Effects are played by name: a clip's name up to its first ".".
class MusicManager : public engine::Component {
public:
    // Set by the scene: the effect clips, and the two players (the scene gives the
    // music player its clip and loop).
    std::vector<std::shared_ptr<engine::AudioClip>> sounds;
    engine::AudioSource musicPlayer;
    engine::AudioSource soundsPlayer;
    bool isMusic = true;
    bool isSounds = true;
    std::map<std::string, std::shared_ptr<engine::AudioClip>> soundsBag;

    // The player every screen uses: the last one started.
    static MusicManager* instance();
    // Plays the effect on that player; silent when there is none (a level opened
    // on its own, a test of one screen).
    static void Play(const std::string& name, float volume = 1.0f);
    // Stops that player's effects, when there is a player.
    static void StopAll();

    // Restores the stored choices, files the effects by name and stays across scene loads.
    void Initialize();
    // Switches the music on or off and stores the choice.
    void SetMusic(bool state);
    // Switches the effects on or off and stores the choice.
    void SetSound(bool state);
    // Plays the effect once at full volume; effects overlap.
    void PlaySound(const std::string& name);
    // Plays the effect once at volume (0 to 1).
    void PlaySound(const std::string& name, float volume);
    // Adds the clips "NewTracks/<name>" to the effects under their names.
    void AddNewSounds(const std::vector<std::string>& names);
    // Stops every effect that is playing.
    void StopAllSounds();

    // The name an effect is played by: the clip's name up to its first ".".
    static std::string SoundName(const std::string& clipName);
    // Forgets the instance (between runs).
    static void ResetStatics();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::set<std::string> warnedMissing;
};

}  // namespace sound
