/*
 * Fills the engine's template registry: it defines the plain button itself and then calls the
 * registration function of each group of screens. It has to run before an object is created from
 * one of these names.
 */
#include "app/Prefabs.h"

#include "app/CloserLookPrefabs.h"
#include "app/LevelPrefabs.h"
#include "app/MenuPrefabs.h"
#include "app/ModePrefabs.h"
#include "app/PictureModePrefabs.h"
#include "app/PopupPrefabs.h"
#include "app/Theme.h"
#include "app/WinPrefabs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace app {

void RegisterTemplates() {
    using namespace engine;
    // A plain labelled button: an image that catches taps and a child "Text".
    Templates::Register("Button", [](GameObject& root) {
        root.transform.sizeDelta = {400, 120};
        auto* image = root.AddComponent<Image>();
        image->color = theme::plainButton;
        root.AddComponent<Button>();
        GameObject* label = GameObject::Create("Text", &root);
        // The label fills the button, so the centred text stays in the middle when whoever creates
        // the button gives it another size.
        label->transform.Stretch();
        auto* text = label->AddComponent<Text>();
        text->fontSize = 48;
        text->alignment = TextAnchor::MiddleCenter;
        text->color = Color::White();
    });
    RegisterLevelTemplates();
    RegisterModeTemplates();
    RegisterPictureModeTemplates();
    RegisterMenuTemplates();
    RegisterWinTemplates();
    RegisterPopupTemplates();
    RegisterCloserLookTemplates();
}

}  // namespace app
