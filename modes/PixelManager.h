#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "level/ModePresenter.h"

namespace modes {

// Mode Pixel: the picture starts as a coarse mosaic; each paid sharpening
// animates it, coarser first and then finer, to the next of four stages. The
// saved stage comes back at once when the task is resumed, and the coins are
// taken only when the animation has finished, so a level left mid-animation
// costs nothing.
class PixelManager : public level::ModePresenter {
public:
    // The sharpen button (set by the scene builder), or the picture itself when
    // the build removes the cleaning buttons.
    engine::Ref<engine::Button> pixelateButton;
    std::shared_ptr<engine::Sprite> buttonSprite;
    std::shared_ptr<engine::Material> pixelMaterial = std::make_shared<engine::Material>(engine::Material::pixelateShader);
    int32_t pixelateFirst = 15;
    int32_t pixelateSecond = 20;
    int32_t pixelateThird = 25;
    int32_t finalImage = 50;
    // Seconds per step of the coarser phase.
    float animationSpeed = 0.04f;
    // The stage shown now, 0 to 3.
    int32_t openedPics = 0;
    std::array<int32_t, 4> arrayOfValues{};
    engine::Ref<engine::Image> taskImage;

    void OnStart(std::shared_ptr<content::LevelInfo> data) override;
    // Shows the picture as grid x grid flat blocks.
    void SetPixelGrid(int grid);
    // One paid sharpening from stage hintCase to the next.
    engine::Routine Pixelate(int hintCase);
    // Whether a sharpening is animating now.
    bool IsAnimating() const { return animating; }

protected:
    // Space presses the sharpen button, for play at a desk.
    void Update() override;

private:
    bool animating = false;
};

}  // namespace modes
