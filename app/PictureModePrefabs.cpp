#include "app/PictureModePrefabs.h"

#include "app/ModeArt.h"
#include "app/Theme.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "modes/AimHandler.h"
#include "modes/HuskHandler.h"

namespace app {

namespace {

using namespace engine;

// One wooden plank over a cell of the picture; the planks mode sizes it and
// gives it its collider. It looks the same whether it can be tapped or not.
void BuildPlank(GameObject& root) {
    static int made = 0;
    root.transform.isRect = true;
    root.transform.sizeDelta = {100, 100};
    auto* image = root.AddComponent<Image>();
    image->sprite = art::Plank(made++);
    auto* button = root.AddComponent<Button>();
    button->disabledColor = button->normalColor;
    button->pressedColor = Color::FromBytes(230, 220, 210);
}

// The crosshair; its handler moves it round the picture.
void BuildAim(GameObject& root) {
    root.transform.isRect = true;
    root.transform.sizeDelta = {96, 96};
    auto* image = root.AddComponent<Image>();
    image->sprite = art::Crosshair();
    image->raycastTarget = false;
    root.AddComponent<modes::AimHandler>();
}

// Dust in the level colour (the planks mode colours the root's particles)
// and wooden splinters falling from a removed plank.
void BuildPuff(GameObject& root) {
    root.transform.isRect = true;
    root.transform.sizeDelta = {10, 10};
    theme::Burst(&root, {.count = 28, .speed = 260, .size = 34, .lifetime = 0.7f, .gravity = -120, .shapeRadius = 20});
    GameObject* splinters = GameObject::Create("Splinters", &root);
    theme::Burst(splinters, {.count = 14, .speed = 320, .size = 12, .lifetime = 0.9f, .gravity = -900,
                             .color = Color::FromBytes(150, 98, 54), .shapeRadius = 20});
}

// Silver shavings flying off the pen; back to the pool after their lifetime.
void BuildHusk(GameObject& root) {
    root.transform.isRect = true;
    root.transform.sizeDelta = {10, 10};
    ParticleSystem* flakes = theme::Burst(&root, {.count = 8, .speed = 160, .size = 10, .lifetime = 0.5f, .gravity = -700,
                                                  .color = Color::FromBytes(196, 202, 212), .shapeRadius = 20});
    flakes->coneAngle = 120;
    root.AddComponent<modes::HuskHandler>();
}

// The scraper under the finger, its blade reaching up to the point scratched.
void BuildSpatula(GameObject& root) {
    root.transform.isRect = true;
    root.transform.pivot = {0.5f, 0};
    root.transform.sizeDelta = {52, 130};
    auto* image = root.AddComponent<Image>();
    image->sprite = art::Spatula();
    image->raycastTarget = false;
}

}  // namespace

void RegisterPictureModeTemplates() {
    Templates::Register("Plank", BuildPlank);
    Templates::Register("Aim", BuildAim);
    Templates::Register("Puff", BuildPuff);
    Templates::Register("Husk", BuildHusk);
    Templates::Register("Spatula", BuildSpatula);
}

}  // namespace app
