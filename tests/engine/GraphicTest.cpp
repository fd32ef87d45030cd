/*
 * Follows one image through its native size and its drawn colour, which combines its own tint with
 * the state of its button and of the canvas group above it.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace engine;

TEST_F(EngineTest, ImagesTakeTheirSpritesSizeAndTheirTintFromButtonAndGroups) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* popup = GameObject::Create("Popup", canvas);
    auto* group = popup->AddComponent<CanvasGroup>();
    GameObject* o = GameObject::Create("Button", popup);
    auto* image = o->AddComponent<Image>();
    auto* button = o->AddComponent<Button>();

    image->sprite = Sprite::Create(std::make_shared<Texture2D>(64, 32), Rect(0, 0, 64, 32), {0.5f, 0.5f}, 32);
    // 64 x 32 pixels at 32 pixels per unit are 2 x 1 units, and each unit becomes 100 canvas
    // units: 200 x 100.
    image->SetNativeSize();
    EXPECT_EQ(o->RectSize(), (Vector2{200, 100}));

    image->color = {1, 0.5f, 1, 1};
    EXPECT_EQ(image->DrawColor(), (Color{1, 0.5f, 1, 1}));
    button->interactable = false;
    EXPECT_EQ(image->DrawColor(), image->color * button->disabledColor);
    // Switched back on so that the disabled colour is out of the product and the alpha below is
    // just 1 * 0.5.
    button->interactable = true;
    group->alpha = 0.5f;
    EXPECT_FLOAT_EQ(image->DrawColor().a, 0.5f);
    group->interactable = false;
    EXPECT_EQ(button->CurrentTint(), button->disabledColor) << "a non-interactable group disables its buttons";
}
