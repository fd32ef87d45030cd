#pragma once

#include <memory>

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
// the task's picture, the answer, the reward, a character that cheers or mourns
// and fireworks or rain. Its continue button reports the win to the social and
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
    const engine::Template* firework = nullptr;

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
    // The reward flies as coins from the reward to the coin counter, which counts up to the balance.
    engine::Routine FlyCoins(int32_t reward);

    // How many coins fly, and how long each is on its way.
    static constexpr int flyingCoins = 8;
    static constexpr float flightSeconds = 0.45f;

protected:
    void Awake() override;
    void Start() override;

private:
    void Continue();
};

}  // namespace ui
