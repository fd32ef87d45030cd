/*
 * Runs the mosaic by writing one block count into both axes of the picture's material. OnStart
 * loads the four stage values and the saved stage, picks the button and attaches the listener. A
 * press starts Pixelate as a coroutine, which steps the grid down and up again, then raises
 * openedPics and reports the hint. The animating flag and the button's interactable state keep two
 * runs from overlapping.
 */
#include "modes/PixelManager.h"

#include <algorithm>
#include <cstdlib>

#include "content/ElementType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "level/CommonHints.h"
#include "level/LevelData.h"
#include "level/LevelManager.h"
#include "level/UIManager.h"
#include "modes/ModeControls.h"
#include "sound/MusicManager.h"

namespace modes {

using level::HintSlot;
using level::LevelManager;

void PixelManager::OnStart(std::shared_ptr<content::LevelInfo> data) {
    const content::DataManagerSettings* settings = level::LevelData::Settings();
    if (settings) {
        pixelateFirst = settings->pixelateFirst;
        pixelateSecond = settings->pixelateSecond;
        pixelateThird = settings->pixelateThird;
        finalImage = settings->finalImage;
        animationSpeed = settings->animationSpeed / 100;
    }
    // A stage count from a hand-edited save stays one of the four stages.
    openedPics = std::clamp(data ? data->openedPictures : 0, 0, 3);
    arrayOfValues = {pixelateFirst, pixelateSecond, pixelateThird, finalImage};

    taskImage = gameObject()->GetComponent<engine::Image>();
    if (taskImage) taskImage->material = pixelMaterial;
    if (pixelateButton && buttonSprite)
        if (auto* image = pixelateButton->GetComponent<engine::Image>()) image->sprite = buttonSprite;

    const bool onPicture = settings && settings->removeCleaningButtons;
    if (onPicture) {
        // The scene's own button would do nothing now, so it is not shown.
        HideControl(pixelateButton);
        pixelateButton = MakePictureButton(gameObject());
        LevelManager::TryToEducate(content::ElementType::education_pixelate_image, gameObject());
    } else if (pixelateButton) {
        LevelManager::TryToEducate(content::ElementType::education_pixelate_button, pixelateButton->gameObject());
    }

    if (pixelateButton) {
        pixelateButton->onClick.RemoveAllListeners();
        // The listener holds a Ref and tests it, so a press after this component is gone does
        // nothing.
        engine::Ref<PixelManager> self(this);
        pixelateButton->onClick.AddListener([self] {
            if (self && !self->animating && self->openedPics < 3) self->StartCoroutine(self->Pixelate(self->openedPics));
        });
    }
    SetPixelGrid(arrayOfValues[static_cast<size_t>(openedPics)]);
    if (openedPics == 3 && pixelateButton) pixelateButton->interactable = false;
}

void PixelManager::SetPixelGrid(int grid) {
    pixelMaterial->SetFloat("_PixelCountU", static_cast<float>(grid));
    pixelMaterial->SetFloat("_PixelCountV", static_cast<float>(grid));
}

engine::Routine PixelManager::Pixelate(int hintCase) {
    // Stage 3 is the last, and hintCase + 1 must stay a valid index into the four values.
    if (hintCase < 0 || hintCase > 2) co_return;
    if (!Common::EnoughCoinsForHint(HintSlot::Pixelate)) co_return;
    const int from = arrayOfValues[static_cast<size_t>(hintCase)];
    const int to = arrayOfValues[static_cast<size_t>(hintCase + 1)];
    const int d = std::abs(from - to);
    sound::MusicManager::Play("pixelate");
    animating = true;
    if (pixelateButton) pixelateButton->interactable = false;

    // Coarser phase: nine steps of one block each. From 15 the grid runs 14, 13 and so on to 6.
    for (int i = 1; i <= 9; ++i) {
        co_await engine::WaitForSeconds(animationSpeed);
        SetPixelGrid(from - i);
    }
    // Two equal stages have no finer phase to share the time out over: the
    // picture goes straight back to the stage's grid.
    if (d > 0) {
        // Finer phase, d + 9 steps. From 15 to 20, d is 5 and the loop makes 14 steps, from 7 up
        // to 20; at an animationSpeed of 0.04 each waits 0.2 / 5 = 0.04 seconds.
        const float delay = (animationSpeed / 0.2f) / static_cast<float>(d);
        for (int i = 1; i < d + 10; ++i) {
            co_await engine::WaitForSeconds(delay);
            SetPixelGrid(from - 9 + i);
        }
    }
    // Ascending stages already stand at `to`; any other order ends on it too.
    SetPixelGrid(to);

    // After hintCase 2 the final stage is showing, so the button stays off, as OnStart leaves it
    // for a saved stage 3.
    if (pixelateButton && hintCase != 2) pixelateButton->interactable = true;
    animating = false;
    // Raised before the event, so whatever HintEvent runs already sees the new stage.
    ++openedPics;
    level::UIManager::HintEvent(HintSlot::Pixelate);
}

void PixelManager::Update() {
    if (!LevelManager::isPaused && engine::Input::GetKeyDown(controlKey)) PressControl(pixelateButton);
}

}  // namespace modes
