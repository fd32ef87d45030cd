#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Vector.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Texture2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Image.h"
#include "level/ModePresenter.h"

namespace modes {

// Mode Erasure: the picture lies under a cover the player scratches away with
// a finger. What has been scratched is an alpha mask the picture is drawn
// through; every 30 frames that changed the mask cost one erasureCost, and
// frames over revealed areas are free. The mask is kept as a PNG file in the
// data folder, so a resumed task shows the same scratched areas. Each frame
// touches (and re-uploads) only the pen-sized block under the pen.
class ErasureManager : public level::ModePresenter {
public:
    // Changing frames paid for by one erasureCost.
    static constexpr int framesPerCharge = 30;

    std::shared_ptr<engine::Material> maskMaterial =
        std::make_shared<engine::Material>(engine::Material::alphaMaskShader);
    // The cover under the picture (set by the scene builder); shown at start.
    engine::Ref<engine::GameObject> erasureCanvas;
    // From a finger to the point scratched: one world unit above it, so the finger
    // does not hide the spot (touch input only: the mouse scratches where it points).
    engine::Vector3 penOffest{0, 1, 0};
    const engine::Template* huskPrefab = nullptr;
    float penSpeed = 0.2f;
    std::shared_ptr<engine::Texture2D> penTexture;
    std::shared_ptr<engine::Texture2D> maskTexture;
    std::shared_ptr<engine::Texture2D> eraser;
    engine::Ref<engine::Image> taskImage;
    engine::Ref<engine::BoxCollider2D> colliderBox;
    std::vector<engine::Color> pencil;
    engine::Vector3 currentPosition;
    // The pen's smoothed position; (0, 0, 0) while no stroke is under way.
    engine::Vector3 tempPoint;
    engine::Vector3 moveToPoint;
    // World position of the picture's bottom-left corner.
    engine::Vector2 origin;
    int32_t pixelPerWorldUnitX = 0;
    int32_t pixelPerWorldUnitY = 0;
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    // Changing frames since the last charge, 0 to 29.
    int32_t counter = 0;
    // This category's mask file.
    std::string path;
    std::vector<engine::Color> tempArea;
    engine::Ref<engine::GameObject> spatula;
    // Idle shavings effects, shared by the presenters of a run.
    static inline std::deque<engine::Ref<engine::GameObject>> huskPool;
    int32_t fullPixelCounter = 0;

    void OnStart(std::shared_ptr<content::LevelInfo> data) override;
    void Initialize(const content::LevelInfo& data);
    // Scales the pen, drawn for a 960-pixel picture, to this picture once.
    void InitializePenSize();
    // The saved mask at maskPath, or a full cover when there is none or it is unusable.
    void CreateAlphaMask(const std::optional<std::string>& maskPath);
    void TryToDraw();
    void DrawOnMask();
    void DrawFrame(int x, int y);
    engine::GameObject* GetFromPool();
    static void ReturnToPool(engine::GameObject* husk);
    // Writes the mask to the task's maskPath (the level's save hook).
    void SavePNG(const content::LevelInfo& data);
    void UnSub();

    // The mask file of a category as the save keeps it, relative to the data
    // folder: directoryName + "mask.png", or a name derived from it when it is
    // not a plain file name.
    static std::string MaskPathFor(const std::string& directoryName);
    static void ResetStatics() { huskPool.clear(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Subscription saveHook;
};

}  // namespace modes
