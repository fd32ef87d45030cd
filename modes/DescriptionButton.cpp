/*
 * Opens the description panel on a click and uses the button's own interactable flag to remember
 * that it is already open.
 */
#include "modes/DescriptionButton.h"

#include "content/CommonResources.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "level/LevelData.h"
#include "level/LevelManager.h"
#include "sound/MusicManager.h"

namespace modes {

void DescriptionButton::Awake() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.AddListener(engine::Bind(this, &DescriptionButton::ShowDescription));
    level::LevelManager::TryToEducate(content::ElementType::education_description, gameObject());
}

void DescriptionButton::ShowDescription() {
    auto* button = GetComponent<engine::Button>();
    if (button && !button->interactable) return;
    // The panel becomes a sibling of the button's parent, so a button without a grandparent opens
    // nothing.
    engine::GameObject* parent = gameObject()->parent();
    engine::GameObject* grandparent = parent ? parent->parent() : nullptr;
    const engine::Template* panel = Common::CreateFromPrefab("Description");
    if (!panel || !grandparent) return;
    engine::GameObject* copy = engine::Object::Instantiate(panel, grandparent);
    const content::DataManagerSettings* settings = level::LevelData::Settings();
    if (settings && settings->simplifiedWinPopup) copy->transform.anchoredPosition.y += 500;
    // Switched off only once the panel exists: a click that found no template or no grandparent
    // leaves the button usable for another try.
    if (button) button->interactable = false;
    if (auto* label = copy->GetComponentInChildren<engine::Text>(true)) label->text = level::LevelManager::imageDescription;
    sound::MusicManager::Play("blup");
}

}  // namespace modes
