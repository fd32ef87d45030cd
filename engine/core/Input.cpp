/*
 * Keeps one frame's input as shared state that game code polls. BeginFrame runs first and drops
 * last frame's keys, text and button edges, then Record stores each event for the getters to read.
 * While the input is taken, the game's getters for keys, text and buttons report nothing, but
 * recording goes on, so GetTakenKeyDown still sees the keys and the pointer position stays
 * current.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

namespace {
struct State {
    std::vector<std::string> keysDown;
    std::string text;
    // Holds from PointerDown to PointerUp, across frames, while down and up last only for the
    // frame of their event. A tap that starts and ends within one frame leaves both of those true
    // and this one false.
    bool pressed = false;
    bool down = false;
    bool up = false;
    Vector2 pointer;
    bool touch = false;
    bool taken = false;
    // Given back during a frame: the rest of that frame stays taken, so the key
    // that closed the screen does not also reach the game.
    bool givenBack = false;
};

State& S() {
    static State s;
    return s;
}
}  // namespace

bool Input::GetTakenKeyDown(std::string_view key) {
    const auto& keys = S().keysDown;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool Input::GetKeyDown(std::string_view key) { return !S().taken && GetTakenKeyDown(key); }

bool Input::anyKeyDown() { return !S().taken && (!S().keysDown.empty() || S().down); }

const std::string& Input::inputString() {
    static const std::string nothing;
    return S().taken ? nothing : S().text;
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && !S().taken && S().down; }
bool Input::GetMouseButton(int button) { return button == 0 && !S().taken && S().pressed; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && !S().taken && S().up; }

void Input::SetTaken(bool taken) {
    if (taken) S().taken = true;
    // Giving back only marks the state, and the next BeginFrame clears taken. Taking again before
    // then drops the mark, so the input stays taken; giving back what was not taken changes
    // nothing.
    S().givenBack = !taken && S().taken;
}

bool Input::IsTaken() { return S().taken; }

Vector3 Input::mousePosition() { return {S().pointer.x, S().pointer.y, 0}; }

bool Input::pointerIsTouch() { return S().touch; }

void Input::BeginFrame() {
    State& s = S();
    if (s.givenBack) s.taken = s.givenBack = false;
    s.keysDown.clear();
    s.text.clear();
    s.down = false;
    s.up = false;
}

void Input::Record(const InputEvent& e) {
    State& s = S();
    switch (e.type) {
        case InputEvent::Type::PointerDown:
            s.pointer = e.position;
            s.touch = e.touch;
            s.pressed = true;
            s.down = true;
            break;
        case InputEvent::Type::PointerMove: s.pointer = e.position; break;
        case InputEvent::Type::PointerUp:
            s.pointer = e.position;
            s.pressed = false;
            s.up = true;
            break;
        case InputEvent::Type::KeyDown: s.keysDown.push_back(e.key); break;
        case InputEvent::Type::Text: s.text += e.text; break;
        default: break;
    }
}

void Input::Reset() { S() = State{}; }

}  // namespace engine
