#pragma once

#include "content/GameType.h"
#include "level/ModePresenter.h"

namespace engine {
class GameObject;
class Text;
}

namespace level {
class LevelManager;
class UIManager;
}

namespace app {

// What of the level scene a presenter may need besides the picture's object.
struct LevelSceneParts {
    level::UIManager* screen = nullptr;
    // The task-text panel over the picture (hidden) and its label.
    engine::GameObject* textArea = nullptr;
    engine::Text* text = nullptr;
};

// Adds the presenter of mode type to the task picture's object, with the
// scene references and templates it needs, and returns it.
level::ModePresenter* AttachPresenter(content::GameType type, engine::GameObject* picture, const LevelSceneParts& parts);

// Connects what the presenter announces to the level controller that records it.
void ConnectPresenter(level::ModePresenter* presenter, level::LevelManager* levelManager);

}  // namespace app
