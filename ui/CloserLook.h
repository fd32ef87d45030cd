#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace engine {
class GameObject;
}

namespace ui {

// A closer look at a picture: the picture over everything else, as large as the
// screen allows, exactly as it shows now. Every image and label of the picture's
// tree (a mosaic's material, a scratch mask, the planks still on it) and of the
// objects drawn under it (the scratch cover) and over it (a task's text) is drawn again with the same sprite,
// material and colour, scaled into the big rectangle; the shaders work in the
// picture's own units, so a mosaic keeps its blocks and a mask its holes, and
// the picture stays sharp instead of a stretched copy of the screen. While it is
// open the screen under it is paused (no routine moves, nothing can be bought,
// no key reaches it); a tap anywhere, Escape or the back key closes it.
class CloserLook : public engine::Component {
public:
    // The screen's margin round the picture, as a share of the short side.
    static constexpr float margin = 0.025f;

    // The backdrop over the whole screen that takes the closing tap (set by the template).
    engine::Ref<engine::Button> backdrop;
    // The layer over the backdrop, as large as the screen, that the copies go on (set by the template).
    engine::Ref<engine::GameObject> stage;
    // Where the picture is drawn, in device pixels.
    engine::Rect lookRect;

    // Opens a closer look at picture with under drawn beneath it and over above
    // it; null when one is open already or the template is missing.
    static CloserLook* Open(engine::GameObject* picture, const std::vector<engine::GameObject*>& under = {},
                            const std::vector<engine::GameObject*>& over = {});
    // The one open now, or null.
    static CloserLook* Current();
    // Gives the screen back and fades the look out.
    void Close();

protected:
    void Awake() override;
    // Escape and the back key close it (the look has taken the keys).
    void Update() override;
    void OnDestroy() override;

private:
    // Draws every shown image and label of source's tree again, mapped from the
    // picture's screen rectangle `from` into lookRect.
    void CopyGraphics(engine::GameObject* source, const engine::Rect& from);
    void Pause();
    void Resume();

    bool paused = false;
    bool levelWasPaused = false;
    float timeScale = 1;
    static inline engine::Ref<CloserLook> open;
};

}  // namespace ui
