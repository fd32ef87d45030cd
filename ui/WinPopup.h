#pragma once

#include <memory>

#include "content/LocalizedText.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ui {

// The full win popup of the level scene, shown when a task is solved or lost:
// the task's picture (or its text), the answer, the reward flying into the coin
// counter, a heading and a character that cheer or mourn, and fireworks or rain. Its continue button reports the win to the social and
// analytics services and leaves the level.
class WinPopup : public engine::Component {
public:
    // Set by the template.
    engine::Ref<engine::Image> image;
    std::shared_ptr<engine::Sprite> loseman;
    std::shared_ptr<engine::Sprite> scaledCanvas;
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Text> answer;
    engine::Ref<engine::Text> cost;
    engine::Ref<engine::GameObject> mainTransform;
    engine::Ref<engine::Image> wincanvas;
    engine::Ref<engine::GameObject> fireworksCanvas;
    // The heading ("WELL DONE!", or the lost task's own) and, over the frame, the
    // text of a task that shows no picture.
    engine::Ref<content::LocalizedText> header;
    engine::Ref<engine::Text> riddle;
    const engine::Template* firework = nullptr;

    // The level colour as the popup's backdrop: darkened where white text on it,
    // and on the glass buttons over it, would read below 4.5:1.
    static engine::Color BackdropOf(engine::Color level);
    // Fills the popup for the task just ended.
    void Initialize();
    // Fires from every launch point in turn while the level stays paused.
    engine::Routine SpawnFireWorks(float delay, float shortDelay);
    // One firework of a random colour at parent, gone after two seconds.
    void Fire(engine::GameObject* parent);
    // The social service finished starting.
    void InitCallback();
    // The social service hides the game behind its own screens, or shows it again.
    static void OnHideUnity(bool isGameShown);

protected:
    void Awake() override;
    void Start() override;

private:
    void Continue();
};

}  // namespace ui
