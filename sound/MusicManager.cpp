/*
 * Keeps one current player in a function-local static and sends the static calls to it. Start
 * restores the stored switches before the music begins, and fills the map in which PlaySound later
 * finds its clips. Each switch changes the preference, the mute and the public flag together.
 */
#include "sound/MusicManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"

namespace sound {

namespace {

engine::Ref<MusicManager>& Instance() {
    static engine::Ref<MusicManager> current;
    return current;
}

}  // namespace

MusicManager* MusicManager::instance() { return Instance().get(); }

void MusicManager::ResetStatics() { Instance().reset(); }

void MusicManager::Play(const std::string& name, float volume) {
    if (MusicManager* player = instance()) player->PlaySound(name, volume);
}

void MusicManager::StopAll() {
    if (MusicManager* player = instance()) player->StopAllSounds();
}

std::string MusicManager::SoundName(const std::string& clipName) {
    // Without a "." find gives npos, and substr then keeps the whole name.
    return clipName.substr(0, clipName.find('.'));
}

void MusicManager::Start() {
    Initialize();
    if (musicPlayer.clip) musicPlayer.Play();
}

void MusicManager::OnDestroy() {
    // A later player may have taken over in Initialize, so only the current one clears the
    // reference; otherwise destroying the old one would drop its successor.
    if (Instance().get() == this) Instance().reset();
}

void MusicManager::Initialize() {
    Instance() = engine::Ref<MusicManager>(this);
    // A preference not yet stored reads as 1, so both kinds start on; only a stored 0 needs the
    // setter.
    if (engine::Prefs::GetInt("Music", 1) == 0) SetMusic(false);
    if (engine::Prefs::GetInt("Sounds", 1) == 0) SetSound(false);

    soundsBag.clear();
    // Filling stops at the first bad entry, keeping what came before it.
    bool failed = sounds.empty();
    for (const auto& clip : sounds) {
        if (!clip || clip->name.empty()) { failed = true; break; }
        std::string name = SoundName(clip->name);
        // emplace refuses a name already filed: "tap.wav" and "tap.ogg" both become "tap", and the
        // second ends the filling.
        if (!soundsBag.emplace(name, clip).second) { failed = true; break; }
    }
    if (failed) engine::Log::Error("There are no sounds available");

    DontDestroyOnLoad(gameObject());
}

void MusicManager::SetMusic(bool state) {
    engine::Prefs::SetInt("Music", state ? 1 : 0);
    musicPlayer.SetMute(!state);
    isMusic = state;
}

void MusicManager::SetSound(bool state) {
    engine::Prefs::SetInt("Sounds", state ? 1 : 0);
    soundsPlayer.SetMute(!state);
    isSounds = state;
}

void MusicManager::PlaySound(const std::string& name) { PlaySound(name, 1.0f); }

void MusicManager::PlaySound(const std::string& name, float volume) {
    auto it = soundsBag.find(name);
    if (it == soundsBag.end()) {
        // One warning per name, so a missing clip does not flood the log.
        if (warnedMissing.insert(name).second) engine::Log::Warning("No sound named \"" + name + "\"");
        return;
    }
    soundsPlayer.PlayOneShot(it->second, volume);
}

void MusicManager::AddNewSounds(const std::vector<std::string>& names) {
    for (const auto& name : names) {
        auto clip = engine::Resources::LoadAudioClip("NewTracks/" + name);
        // Replaces a clip already filed under the name, unlike Initialize; a clip that does not
        // load is skipped.
        if (clip) soundsBag[name] = clip;
    }
}

void MusicManager::StopAllSounds() { soundsPlayer.Stop(); }

}  // namespace sound
