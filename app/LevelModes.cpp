#include "app/LevelModes.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "level/LevelManager.h"
#include "level/UIManager.h"
#include "modes/ChoseAnAnswerManager.h"
#include "modes/DefaultPresenter.h"
#include "modes/ErasureManager.h"
#include "modes/FourPicturesPresenter.h"
#include "modes/ImageTextManager.h"
#include "modes/PixelManager.h"
#include "modes/PlanksManager.h"

namespace app {

using content::GameType;

level::ModePresenter* AttachPresenter(GameType type, engine::GameObject* picture, const LevelSceneParts& parts) {
    switch (type) {
        case GameType::Pixel: return picture->AddComponent<modes::PixelManager>();
        case GameType::Erasure: return picture->AddComponent<modes::ErasureManager>();
        case GameType::Planks: return picture->AddComponent<modes::PlanksManager>();
        case GameType::ImageText: {
            auto* presenter = picture->AddComponent<modes::ImageTextManager>();
            presenter->textArea = parts.textArea;
            presenter->text = parts.text;
            return presenter;
        }
        case GameType::ChoseAnAnswer: {
            auto* presenter = picture->AddComponent<modes::ChoseAnAnswerManager>();
            presenter->textArea = parts.textArea;
            presenter->text = parts.text;
            presenter->uiManager = parts.screen;
            return presenter;
        }
        case GameType::FourImages: return picture->AddComponent<modes::FourPicturesPresenter>();
        case GameType::Default: break;
    }
    // A mode number outside the seven (content from outside) plays as the plain picture.
    return picture->AddComponent<modes::DefaultPresenter>();
}

void ConnectPresenter(level::ModePresenter* presenter, level::LevelManager* levelManager) {
    // A wrong pick spent on the second chance is recorded without a charge.
    if (dynamic_cast<modes::ChoseAnAnswerManager*>(presenter) && levelManager)
        modes::ChoseAnAnswerManager::mistakeHappend += engine::Bind(levelManager, &level::LevelManager::SetLevelState);
}

}  // namespace app
