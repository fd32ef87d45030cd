/*
 * Runs one clip at a time as the current state and switches states from bools and triggers.
 * Setting a parameter, enabling and updating all lead to CheckTransitions, which starts the
 * machine if needed and enters the target of the first transition that matches. Transitions are
 * tried in the order they were added, so earlier ones win. Enter resets the state time and samples
 * the new clip at 0, so the object shows the new state at once.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void Animator::AddState(std::string name, AnimationClip clip) {
    if (clip.name.empty()) clip.name = name;
    for (auto& s : states)
        if (s.name == name) {
            s.clip = std::move(clip);
            return;
        }
    // The first state added becomes the default unless one was already chosen.
    if (defaultState.empty()) defaultState = name;
    states.push_back({std::move(name), std::move(clip)});
}

void Animator::AddTransition(Transition t) { transitions.push_back(std::move(t)); }

void Animator::OnBool(std::string parameter, bool value, std::string to) {
    transitions.push_back({"", std::move(to), std::move(parameter), value, false});
}

void Animator::OnTrigger(std::string trigger, std::string to, std::string from) {
    transitions.push_back({std::move(from), std::move(to), std::move(trigger), true, true});
}

void Animator::SetDefaultState(std::string name) { defaultState = std::move(name); }

void Animator::SetBool(std::string_view name, bool value) {
    auto it = bools.find(name);
    if (it == bools.end()) bools.emplace(std::string(name), value);
    else it->second = value;
    CheckTransitions();
}

bool Animator::GetBool(std::string_view name) const {
    auto it = bools.find(name);
    return it != bools.end() && it->second;
}

void Animator::SetTrigger(std::string_view name) {
    auto it = triggers.find(name);
    if (it == triggers.end()) triggers.emplace(std::string(name), true);
    else it->second = true;
    CheckTransitions();
}

void Animator::ResetTrigger(std::string_view name) {
    auto it = triggers.find(name);
    if (it != triggers.end()) it->second = false;
}

const Animator::State* Animator::FindState(std::string_view name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animator::Play(std::string_view state) {
    if (!FindState(state)) {
        Log::Warning("Animator state not found: " + std::string(state));
        return false;
    }
    Enter(std::string(state));
    return true;
}

float Animator::NormalizedTime() const {
    const State* s = FindState(current);
    float len = s ? s->clip.Length() : 0;
    // Not wrapped, so a stateTime of 3 over a length of 2 gives 1.5, even for a looping clip.
    return len > 0 ? stateTime / len : 0;
}

void Animator::Enter(const std::string& state) {
    current = state;
    stateTime = 0;
    if (const State* s = FindState(state)) s->clip.Sample(gameObject(), 0);
}

void Animator::EnsureStarted() {
    if (current.empty() && !defaultState.empty()) Enter(defaultState);
}

void Animator::CheckTransitions() {
    EnsureStarted();
    if (current.empty()) return;
    // Bounded, so two any-state transitions that undo each other cannot spin forever.
    for (int pass = 0; pass < 8; ++pass) {
        const Transition* taken = nullptr;
        for (const auto& t : transitions) {
            // An any-state transition must not match in its own target, or a bool that stays true
            // would re-enter the state and restart its clip on every check.
            bool fromOk = t.from.empty() ? current != t.to : current == t.from;
            if (!fromOk) continue;
            if (t.trigger) {
                auto it = triggers.find(t.parameter);
                if (it == triggers.end() || !it->second) continue;
                // Used up only by the transition that is taken; a trigger that matches none from
                // the current state stays set for a later one or until ResetTrigger.
                it->second = false;
            } else if (GetBool(t.parameter) != t.value) {
                continue;
            }
            taken = &t;
            break;
        }
        if (!taken) return;
        Enter(taken->to);
    }
}

void Animator::OnEnable() { CheckTransitions(); }

void Animator::Update() {
    EnsureStarted();
    const State* s = FindState(current);
    if (!s) return;
    bool once = s->clip.wrap == AnimationClip::Wrap::Once;
    // A clip that has played to its end holds its last values without writing
    // them again, so what others set on the object afterwards stays.
    bool ended = once && stateTime >= s->clip.Length();
    stateTime += Time::deltaTime * speed;
    // ended was read before the time advanced, so the frame that crosses the end still samples: at
    // length 1, going from 0.95 to 1.05 writes the values at 1, and the next frame writes nothing.
    if (!ended) s->clip.Sample(gameObject(), s->clip.WrapTime(stateTime));
    if (!once || stateTime < s->clip.Length()) Application::RequestFrame();
    // Checked last, so a state entered here writes its first values over those of the clip it
    // leaves.
    CheckTransitions();
}

}  // namespace engine
