/*
 * Clears the task's own picture and fills a copy of the four-slot template, made as its child,
 * with the task's pictures.
 */
#include "modes/FourPicturesPresenter.h"

#include "content/CommonResources.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "level/UIManager.h"
#include "modes/FourImagesManager.h"

namespace modes {

void FourPicturesPresenter::OnStart(std::shared_ptr<content::LevelInfo> data) {
    if (auto* picture = GetComponent<engine::Image>()) {
        picture->sprite = nullptr;
        picture->color = level::UIManager::levelColor - engine::Color(0.3f, 0.3f, 0.3f, 1.0f);
    }
    // The grid goes off before the copy is added, so it doesn't arrange the new child as one of
    // its cells.
    if (auto* grid = GetComponent<engine::GridLayoutGroup>()) grid->SetEnabled(false);
    const engine::Template* slots = Common::CreateFromPrefab("FourPictures");
    // By now the picture is already cleared, so without a template just the backdrop remains.
    if (!slots || !data) return;
    engine::GameObject* copy = engine::Object::Instantiate(slots, gameObject());
    if (auto* manager = copy->GetComponent<FourImagesManager>()) manager->OnStart(data->directoryName, data->currentLevel);
}

}  // namespace modes
