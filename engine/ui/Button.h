#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/gfx/Color.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

// The list of listeners a button calls when it is clicked, in the order added.
class ButtonClickedEvent {
public:
    void AddListener(std::function<void()> listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }
    void Invoke();
    int ListenerCount() const { return static_cast<int>(listeners.size()); }

private:
    std::vector<std::function<void()>> listeners;
};

// A clickable control. Its target graphic (the Image on the same object by default)
// is tinted by state. A button that is not interactable still catches the pointer
// as its graphic does, but runs no listener.
class Button : public Component, public IPointerClickHandler, public IPointerDownHandler,
               public IPointerUpHandler {
public:
    Button();
    ButtonClickedEvent onClick;
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor = Color::FromBytes(200, 200, 200);
    Color disabledColor = Color::FromBytes(200, 200, 200, 128);

    bool IsPressed() const { return pressed; }
    // The tint the target graphic is drawn with now.
    Color CurrentTint() const;
    // The same, when whether the groups above let it be used is known already.
    Color TintWithin(bool groupsInteractable) const;

    void OnPointerClick(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    bool RequiresRect() const override { return true; }
    void Awake() override;
    void OnDisable() override;

private:
    bool pressed = false;
};

}  // namespace engine
