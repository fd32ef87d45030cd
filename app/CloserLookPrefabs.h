#pragma once

namespace engine {
class GameObject;
}
namespace level {
class ModePresenter;
}

namespace app {

// Registers "CloserLook": the closer look at a picture, over everything.
void RegisterCloserLookTemplates();
// Lets a picture open a closer look. The task picture of the text mode (its
// presenter) has the text drawn over it; that of the scratch mode has the cover
// drawn under it and opens on a long press only.
void AddCloserLook(engine::GameObject* picture, level::ModePresenter* presenter = nullptr);

}  // namespace app
