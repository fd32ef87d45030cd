#pragma once

#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/gfx/Color.h"

namespace engine {

class GameObject;

// A small tween written in code: curves of alpha, colour, scale, position or
// rotation over time, each on the clip's object or a child at a path. Values
// between keys are linear; a clip either stops at its end, loops, or plays
// forward and back.
class AnimationClip {
public:
    enum class Property { Alpha, Color, Scale, Position, Rotation, Active };
    enum class Wrap { Once, Loop, PingPong };

    struct Key {
        float time;
        Vector3 value;  // alpha/rotation/active use x; colour uses x,y,z and the 4th in w
        float w = 1;
    };
    struct Curve {
        std::string path;  // "" is the object itself
        Property property;
        std::vector<Key> keys;
    };

    std::string name;
    Wrap wrap = Wrap::Once;
    std::vector<Curve> curves;

    // Builders, each adding a curve of two or more keys.
    AnimationClip& Alpha(std::vector<std::pair<float, float>> keys, std::string path = "");
    AnimationClip& Scale(std::vector<std::pair<float, Vector3>> keys, std::string path = "");
    // Position is the anchored position of UI elements, the local position otherwise.
    AnimationClip& Position(std::vector<std::pair<float, Vector3>> keys, std::string path = "");
    AnimationClip& Rotation(std::vector<std::pair<float, float>> keys, std::string path = "");
    AnimationClip& Tint(std::vector<std::pair<float, Color>> keys, std::string path = "");
    // Turns the target on (value >= 0.5) or off from each key on.
    AnimationClip& Active(std::vector<std::pair<float, bool>> keys, std::string path = "");

    // The time of the last key of any curve.
    float Length() const;
    // Puts every curve's value at time t (already wrapped) onto the objects under root.
    void Sample(GameObject* root, float t) const;
    // The clip time for a play time, after wrapping.
    float WrapTime(float playTime) const;
};

}  // namespace engine
