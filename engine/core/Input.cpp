#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

namespace {
struct State {
    std::vector<std::string> keysDown;
    std::string text;
    bool pressed = false;
    bool down = false;
    bool up = false;
    Vector2 pointer;
};

State& S() {
    static State s;
    return s;
}
}  // namespace

bool Input::GetKeyDown(std::string_view key) {
    const auto& keys = S().keysDown;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool Input::anyKeyDown() { return !S().keysDown.empty() || S().down; }

const std::string& Input::inputString() { return S().text; }

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().down; }
bool Input::GetMouseButton(int button) { return button == 0 && S().pressed; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().up; }

Vector3 Input::mousePosition() { return {S().pointer.x, S().pointer.y, 0}; }

void Input::BeginFrame() {
    State& s = S();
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
