#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

// A state machine of clips driven by bool parameters and triggers. The template
// that owns the animator describes it in code: each named state plays a clip,
// and transitions move from one state (or any state) to another when a parameter
// takes a value or a trigger is set. Transitions are checked every frame and
// after each SetBool/SetTrigger.
class Animator : public Component {
public:
    struct Transition {
        std::string from;  // "" matches any state but the target itself
        std::string to;
        std::string parameter;
        bool value = true;
        bool trigger = false;
    };

    float speed = 1;

    // Describing the machine (template code).
    void AddState(std::string name, AnimationClip clip);
    void AddTransition(Transition t);
    // When the parameter becomes value, go to `to` (from any state).
    void OnBool(std::string parameter, bool value, std::string to);
    void OnTrigger(std::string trigger, std::string to, std::string from = "");
    void SetDefaultState(std::string name);

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // Jumps to the state now, restarting its clip; false (and a warning) if unknown.
    bool Play(std::string_view state);
    // Back to the default state, so a popup that closes opens afresh next time.
    void Rewind();
    const std::string& CurrentState() const { return current; }
    bool IsInState(std::string_view state) const { return current == state; }
    // Time spent in the current state, normalised by its clip's length (0 for empty clips).
    float NormalizedTime() const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct State {
        std::string name;
        AnimationClip clip;
    };
    const State* FindState(std::string_view name) const;
    void CheckTransitions();
    // Enters the default state if the machine has not started yet.
    void EnsureStarted();
    void Enter(const std::string& state);

    std::vector<State> states;
    std::vector<Transition> transitions;
    std::map<std::string, bool, std::less<>> bools;
    std::map<std::string, bool, std::less<>> triggers;
    std::string defaultState;
    std::string current;
    float stateTime = 0;
};

}  // namespace engine
