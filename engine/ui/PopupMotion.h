#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {

class GameObject;

// A popup: drawn above, and hit before, everything of the screen it opens on,
// whenever that was made (it is a canvas of its own, sorted after the screen's
// canvas), and its short scale-and-fade. When its object becomes active the
// popup fades in while its card grows to full size; when the object is turned
// off it is closed for the game at once (no updates, no taps, not found by
// path) while its picture lingers, shrinking and fading, for the same short
// time. Runs on real time, so a paused game still sees its popups move.
class PopupMotion : public Component {
public:
    static constexpr float duration = 0.15f;
    // Where the card starts when opening and ends when closing.
    static constexpr float openScale = 0.9f;
    static constexpr float closeScale = 0.94f;

    // The child that grows and shrinks ("" scales the whole popup).
    std::string card;

    // Closes the popup now and removes it once its picture has faded.
    static void Dismiss(GameObject* popup);
    // Whether the object's picture is still fading out after it was turned off.
    static bool IsLingering(const GameObject* object);
    // Whether object is a popup that is open (active, not closing).
    static bool IsOpen(const GameObject* object);
    // Whether any popup of the loaded scenes is open.
    static bool AnyOpen();
    // Opening or closing, 0 to 1; 1 when still.
    float Progress() const;
    // Moves every popup in motion on by the frame's real time (the frame's layout phase).
    static void Advance();
    static void Reset();

protected:
    bool RequiresRect() const override { return true; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class Phase { Still, Opening, Closing };
    void Begin(Phase phase);
    // Puts the motion at time t of its phase on the popup.
    void Apply(float t);
    GameObject* Card() const;

    Phase phase = Phase::Still;
    float elapsed = 0;
    bool destroyWhenClosed = false;
    Vector3 cardScale = Vector3::One();
};

}  // namespace engine
