/*
 * Keeps named clips and plays one at a time on its own object. Play picks a clip and samples it at
 * time 0; while it runs, Update adds the frame's delta time, lets the clip wrap it and samples
 * again. The index in playing is the shared state, with -1 meaning stopped.
 */
#include "engine/anim/Animation.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
const std::string noClip;
}

void Animation::AddClip(AnimationClip clip) {
    for (auto& c : clips)
        if (c.name == clip.name) {
            c = std::move(clip);
            return;
        }
    clips.push_back(std::move(clip));
}

const AnimationClip* Animation::Find(std::string_view name) const {
    for (const auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

bool Animation::HasClip(std::string_view name) const { return Find(name) != nullptr; }

bool Animation::Play(std::string_view name) {
    const AnimationClip* clip = Find(name);
    if (!clip) {
        Log::Warning("Animation clip not found: " + std::string(name));
        return false;
    }
    // An index stays right when AddClip grows the vector, where a kept pointer would dangle; a
    // replaced clip keeps its slot.
    playing = static_cast<int>(clip - clips.data());
    playTime = 0;
    clip->Sample(gameObject(), 0);
    return true;
}

void Animation::Stop() { playing = -1; }

bool Animation::IsPlaying() const { return playing >= 0; }

bool Animation::IsPlaying(std::string_view name) const { return playing >= 0 && clips[playing].name == name; }

const std::string& Animation::CurrentClip() const { return playing >= 0 ? clips[playing].name : noClip; }

void Animation::OnEnable() {
    if (!playAutomatically.empty()) Play(playAutomatically);
}

void Animation::Update() {
    if (playing < 0) return;
    const AnimationClip& clip = clips[playing];
    playTime += Time::deltaTime;
    clip.Sample(gameObject(), clip.WrapTime(playTime));
    // WrapTime caps a Once clip at its length, so its end values are already written when it stops
    // here.
    if (clip.wrap == AnimationClip::Wrap::Once && playTime >= clip.Length()) playing = -1;
    else Application::RequestFrame();
}

}  // namespace engine
