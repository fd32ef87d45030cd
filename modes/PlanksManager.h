#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Vector.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "level/ModePresenter.h"

namespace modes {

// Mode Planks: the picture lies behind gridSize x gridSize planks; each paid
// shot takes one away. Planks are tapped directly, or, in crosshair mode, the
// aim button starts a crosshair that circles the picture and fires at the
// second press. The numbers of the removed planks are saved with the task.
class PlanksManager : public level::ModePresenter {
public:
    // The layer of the picture's own touch area, which shots do not hit.
    static constexpr int pictureLayer = 5;

    engine::Ref<engine::Button> aimButton;
    std::shared_ptr<engine::Sprite> buttonSprite;
    const engine::Template* puffPrefab = nullptr;
    const engine::Template* plankPrefab = nullptr;
    const engine::Template* aimPrefab = nullptr;
    int32_t gridSize = 5;
    bool isMovingAimType = false;
    engine::Ref<engine::Image> taskImage;
    // The planks by number, in the order the grid lays them out.
    std::vector<engine::Ref<engine::GameObject>> planks;
    // Removed planks in removal order.
    std::vector<int32_t> planksOppened;
    engine::Vector2 leftBounds;
    engine::Vector2 rightBounds;
    engine::Ref<engine::GameObject> aimGo;
    bool isAiming = false;

    void OnStart(std::shared_ptr<content::LevelInfo> data) override;
    // One paid shot at plank number.
    void HitPlank(int number);
    // Fires while a crosshair is live, else starts one.
    void HandleAimButton();
    void StartAiming();
    void Shoot();
    // Takes the crosshair away without a shot.
    void StopAiming();
    // Whether plank number still covers the picture.
    bool PlankShown(int number) const;
    // The back key while aiming takes the crosshair away, uncharged.
    bool OnBackKey() override;

protected:
    void Awake() override;
    // Space presses the aim button at a desk.
    void Update() override;

private:
    void ResetAimButtonLook();
    bool pictureIsButton = false;
};

}  // namespace modes
