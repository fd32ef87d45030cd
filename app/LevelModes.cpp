#include "app/LevelModes.h"

#include "engine/core/GameObject.h"
#include "modes/ChoseAnAnswerManager.h"
#include "modes/DefaultPresenter.h"
#include "modes/ErasureManager.h"
#include "modes/FourImagesManager.h"
#include "modes/ImageTextManager.h"
#include "modes/PixelManager.h"
#include "modes/PlanksManager.h"

namespace app {

using content::GameType;

level::ModePresenter* AttachPresenter(GameType type, engine::GameObject* picture) {
    switch (type) {
        case GameType::Pixel: return picture->AddComponent<modes::PixelManager>();
        case GameType::Erasure: return picture->AddComponent<modes::ErasureManager>();
        case GameType::Planks: return picture->AddComponent<modes::PlanksManager>();
        case GameType::ImageText: return picture->AddComponent<modes::ImageTextManager>();
        case GameType::ChoseAnAnswer: return picture->AddComponent<modes::ChoseAnAnswerManager>();
        case GameType::FourImages: return picture->AddComponent<modes::FourImagesManager>();
        case GameType::Default: break;
    }
    // A mode number outside the seven (content from outside) plays as the plain picture.
    return picture->AddComponent<modes::DefaultPresenter>();
}

}  // namespace app
