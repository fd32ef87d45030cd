/*
 * Builds one scene of sprites, particles and canvases, collects its draw items once and compares
 * their object names with the expected order from back to front. World renderers come first,
 * sorted by sortingOrder, then the canvases by theirs, with parents before children and siblings
 * in order inside a canvas. Inactive objects and images without a canvas are left out.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

using namespace engine;

TEST_F(EngineTest, DrawOrderPutsTheWorldFirstThenCanvasesBySortingOrder) {
    // High is created before Low yet drawn after it, so creation order alone cannot give the
    // expected list.
    GameObject* high = GameObject::Create("High");
    high->AddComponent<Canvas>()->sortingOrder = 2;
    GameObject::Create("HighImage", high)->AddComponent<Image>();

    GameObject* low = GameObject::Create("Low");
    low->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel", low);
    panel->AddComponent<Image>();
    GameObject::Create("Label", panel)->AddComponent<Text>();
    GameObject* top = GameObject::Create("Top", panel);
    Canvas* topCanvas = top->AddComponent<Canvas>();
    // Overriding takes Top out of Low's run: TopImage is drawn at order 5, after HighImage at 2,
    // while After stays with Low.
    topCanvas->overrideSorting = true;
    topCanvas->sortingOrder = 5;
    GameObject::Create("TopImage", top)->AddComponent<Image>();
    GameObject::Create("After", low)->AddComponent<Image>();
    GameObject::Create("Hidden", low)->AddComponent<Image>()->gameObject()->SetActive(false);

    GameObject* back = GameObject::Create("Back");
    back->AddComponent<SpriteRenderer>()->sortingOrder = 1;
    GameObject* front = GameObject::Create("Front");
    front->AddComponent<SpriteRenderer>()->sortingOrder = -1;
    // Sparks sets no order of its own and lands between Front at -1 and Back at 1.
    GameObject* sparks = GameObject::Create("Sparks");
    sparks->AddComponent<ParticleSystem>();
    GameObject::Create("Loose")->AddComponent<Image>();  // no canvas: not drawn

    std::vector<DrawItem> items;
    DrawOrder::Collect(items);
    std::vector<std::string> names;
    for (const DrawItem& item : items) names.push_back(item.object->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Front", "Sparks", "Back", "Panel", "Label", "After", "HighImage",
                                               "TopImage"}));
    EXPECT_EQ(items[4].kind, DrawItem::Kind::Text);
    EXPECT_EQ(items[1].kind, DrawItem::Kind::Particles);
    EXPECT_FALSE(items[0].inCanvas);
    EXPECT_TRUE(items.back().inCanvas);
}
