#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

// The legacy animation player: named clips on the object, played one at a
// time by name (a new Play replaces the running clip). Clips advance in game time.
class Animation : public Component {
public:
    // Plays this clip when the object becomes active (empty: nothing).
    std::string playAutomatically;

    void AddClip(AnimationClip clip);
    bool HasClip(std::string_view name) const;
    // Starts the clip from its beginning; false (and a warning) when there is none.
    bool Play(std::string_view name);
    void Stop();
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    const std::string& CurrentClip() const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    const AnimationClip* Find(std::string_view name) const;

    std::vector<AnimationClip> clips;
    int playing = -1;
    float playTime = 0;
};

}  // namespace engine
