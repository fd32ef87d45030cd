#pragma once

#include "content/GameType.h"
#include "level/ModePresenter.h"

namespace engine {
class GameObject;
}

namespace app {

// Adds the presenter of mode type to the task picture's object, with the
// scene references and templates it needs, and returns it.
level::ModePresenter* AttachPresenter(content::GameType type, engine::GameObject* picture);

}  // namespace app
