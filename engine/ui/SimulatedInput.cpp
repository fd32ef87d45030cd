/*
 * Turns simulated gestures into queued input events and steps the application after each one, so
 * every call returns with its frames already run. Tap finds an object's screen centre and passes
 * it to TapAt.
 */
#include "engine/ui/SimulatedInput.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {
void Pointer(InputEvent::Type type, Vector2 at, bool finger = true) {
    InputEvent e;
    e.type = type;
    e.position = at;
    e.touch = finger;
    Application::QueueInput(e);
}
}  // namespace

bool SimulatedInput::Tap(std::string_view path, std::string* error) {
    GameObject* o = GameObject::FindByPath(path);
    if (!o) {
        if (error) *error = "no active object at " + std::string(path);
        return false;
    }
    TapAt(RectTransformUtility::ScreenRect(o).center());
    // True means only that the object was found and its centre tapped, not that it handled the
    // tap.
    return true;
}

void SimulatedInput::TapAt(Vector2 point) {
    Pointer(InputEvent::Type::PointerDown, point);
    Application::Step();
    Pointer(InputEvent::Type::PointerUp, point);
    Application::Step();
}

void SimulatedInput::Drag(Vector2 from, Vector2 to, int steps, bool finger) {
    // At least one step, which also keeps the division below from being by zero.
    steps = std::max(1, steps);
    Pointer(InputEvent::Type::PointerDown, from, finger);
    Application::Step();
    for (int i = 1; i <= steps; ++i) {
        // Starts at 1 because the press was at from: 0 to 100 in 4 steps visits 25, 50, 75 and
        // 100.
        Pointer(InputEvent::Type::PointerMove, Vector2::Lerp(from, to, static_cast<float>(i) / steps), finger);
        Application::Step();
    }
    Pointer(InputEvent::Type::PointerUp, to, finger);
    Application::Step();
}

void SimulatedInput::Key(const std::string& name) {
    InputEvent e;
    // Only the key press is queued; no release follows.
    e.type = InputEvent::Type::KeyDown;
    e.key = name;
    Application::QueueInput(e);
    Application::Step();
}

void SimulatedInput::Type(const std::string& text) {
    InputEvent e;
    e.type = InputEvent::Type::Text;
    e.text = text;
    Application::QueueInput(e);
    Application::Step();
}

}  // namespace engine
