#include "app/ModePrefabs.h"

#include <algorithm>

#include "app/ChoiceFit.h"
#include "app/CloserLookPrefabs.h"
#include "app/Theme.h"
#include "app/LevelScene.h"
#include "content/ElementType.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/gfx/ShapeSprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "modes/BetBox.h"
#include "modes/ChoseAnAnswerBox.h"
#include "modes/DescriptionButton.h"
#include "modes/FourImagesManager.h"

namespace app {

namespace {

using namespace engine;
using content::ElementType;

// The box's root covers the level's popup container; its content stands centred
// in the band below the picture, whatever the screen's shape.
GameObject* BoxBody(GameObject& root, Vector2 size) {
    root.transform.isRect = true;
    root.transform.Stretch();
    const LevelLayout layout = ComputeLevelLayout();
    const float bandTop = layout.pictureBottom + 12;
    const float bandBottom = layout.height - 18;
    GameObject* body = theme::Element(&root, "Body", {0.5f, 1}, size);
    body->transform.pivot = {0.5f, 0.5f};
    body->transform.anchoredPosition = {0, -(bandTop + bandBottom) / 2};
    // A short band (a wide screen) takes the box smaller rather than cut off.
    const float scale = std::clamp((bandBottom - bandTop) / size.y, 0.4f, 1.0f);
    body->transform.localScale = {scale, scale, 1};
    return body;
}

// A state that stays: the clip runs once and holds its last keys.
AnimationClip Clip(const char* name) {
    AnimationClip clip;
    clip.name = name;
    return clip;
}

// The looks of an answer button's six flags, from its resting states.
void AnswerAnimator(GameObject& button) {
    auto* animator = button.AddComponent<Animator>();
    AnimationClip appear = Clip("Appear");
    appear.Alpha({{0, 0}, {0.18f, 1}}).Scale({{0, {0.7f, 0.7f, 1}}, {0.14f, {1.05f, 1.05f, 1}}, {0.22f, Vector3::One()}});
    AnimationClip idle = Clip("idle");
    idle.Alpha({{0, 1}, {0.01f, 1}}).Scale({{0, Vector3::One()}, {0.01f, Vector3::One()}})
        .Tint({{0, Color::White()}, {0.01f, Color::White()}});
    // Hidden by a hint: it fades to a ghost and shrinks a little.
    AnimationClip hide = Clip("WrongHide");
    hide.Alpha({{0, 1}, {0.3f, 0.18f}}).Scale({{0, Vector3::One()}, {0.3f, {0.9f, 0.9f, 1}}});
    // Picked wrong under the second chance in an earlier visit.
    AnimationClip wrongOnStart = Clip("WrongOnStart");
    wrongOnStart.Tint({{0, theme::wrongSoft}, {0.01f, theme::wrongSoft}}).Alpha({{0, 0.6f}, {0.01f, 0.6f}});
    // A wrong pick flashes red twice and stays pink.
    AnimationClip clickedFalse = Clip("ClickedFalse");
    clickedFalse.Tint({{0, theme::red}, {0.12f, theme::wrongSoft}, {0.24f, theme::red}, {0.5f, theme::wrongSoft}})
        .Scale({{0, Vector3::One()}, {0.06f, {0.94f, 0.94f, 1}}, {0.18f, {1.03f, 1.03f, 1}}, {0.3f, Vector3::One()}});
    // The right pick turns green and pops.
    AnimationClip clickedRight = Clip("ClickedRight");
    clickedRight.Tint({{0, Color::White()}, {0.15f, theme::right}})
        .Scale({{0, Vector3::One()}, {0.15f, {1.1f, 1.1f, 1}}, {0.35f, {1.04f, 1.04f, 1}}});
    // After a loss the right answer glows green.
    AnimationClip shown = Clip("Right");
    shown.wrap = AnimationClip::Wrap::PingPong;
    shown.Tint({{0, Color::White()}, {0.45f, theme::right}}).Scale({{0, Vector3::One()}, {0.45f, {1.06f, 1.06f, 1}}});
    // The second chance is armed: every answer breathes in gold.
    AnimationClip armed = Clip("isLoop");
    armed.wrap = AnimationClip::Wrap::PingPong;
    armed.Tint({{0, Color::White()}, {0.6f, theme::armed}})
        .Scale({{0, Vector3::One()}, {0.6f, {1.04f, 1.04f, 1}}});

    for (AnimationClip* c : {&appear, &idle, &hide, &wrongOnStart, &clickedFalse, &clickedRight, &shown, &armed})
        animator->AddState(c->name, *c);
    animator->SetDefaultState("Appear");
    // Flags are taken from the resting states only, so two flags that are both
    // set never pull the button back and forth.
    for (const char* from : {"Appear", "idle"}) {
        for (const char* flag : {"WrongHide", "WrongOnStart", "ClickedRight", "ClickedFalse", "Right", "isLoop"})
            animator->AddTransition({from, flag, flag, true, false});
    }
    for (const char* flag : {"ClickedRight", "ClickedFalse"}) animator->AddTransition({"isLoop", flag, flag, true, false});
    animator->AddTransition({"isLoop", "idle", "isLoop", false, false});
}

// The box of answers: up to four buttons in two rows, each hidden until the
// presenter lays it out.
void BuildAnswerBox(GameObject& root) {
    GameObject* body = BoxBody(root, {700, 250});
    auto* grid = body->AddComponent<GridLayoutGroup>();
    grid->cellSize = ChoiceFit::buttonSize;
    grid->spacing = {18, 22};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->childAlignment = TextAnchor::MiddleCenter;
    auto* box = root.AddComponent<modes::ChoseAnAnswerBox>();
    for (int i = 0; i < 4; ++i) {
        GameObject* b = theme::Element(body, "Answer" + std::to_string(i + 1), {0.5f, 0.5f}, ChoiceFit::buttonSize);
        theme::Panel(b, Color::White(), 30);
        b->AddComponent<CanvasGroup>();
        auto* button = b->AddComponent<Button>();
        button->disabledColor = Color::White();
        Text* label = theme::Label(b, "Text", "", ChoiceFit::maxSize, theme::ink);
        label->gameObject()->transform.sizeDelta = ChoiceFit::labelInset;
        ChoiceFit::Style(*label);
        AnswerAnimator(*b);
        b->SetActive(false);
        box->buttons.emplace_back(label);
    }
}

// The bet box: a heading, four stakes with a coin each, and the confirm button.
void BuildBetBox(GameObject& root) {
    GameObject* body = BoxBody(root, {700, 300});
    GameObject* heading = theme::Element(body, "Heading", {0.5f, 1}, {700, 56});
    theme::Wording(heading, "Text", ElementType::bet, 38, Color::White(), TextAnchor::MiddleCenter, true);
    auto* box = root.AddComponent<modes::BetBox>();
    for (int i = 0; i < 4; ++i) {
        GameObject* b = theme::Element(body, "Bet" + std::to_string(i + 1), {0.5f, 0.5f}, {158, 100});
        b->transform.anchoredPosition = {-255.0f + 170.0f * static_cast<float>(i), 22};
        theme::Panel(b, Color::White(), 26);
        auto* button = b->AddComponent<Button>();
        button->pressedColor = theme::answerPressed;
        theme::PressDown(b);
        GameObject* coin = theme::Element(b, "Coin", {0, 0.5f}, {44, 44});
        coin->transform.anchoredPosition = {12, 0};
        theme::Icon(coin, "UI/coin");
        // The stake label is the button's direct child: the box finds the button as its parent.
        Text* stake = theme::Label(b, "Text", "", 40, theme::ink);
        stake->gameObject()->transform.sizeDelta = {-56, 0};
        stake->gameObject()->transform.anchoredPosition = {24, 0};
        box->buttons[static_cast<size_t>(i)] = stake;
    }
    GameObject* confirm = theme::Element(body, "Confirm", {0.5f, 0}, {420, 96});
    theme::Panel(confirm, theme::gold, 48);
    box->betBut = confirm->AddComponent<Button>();
    theme::PressDown(confirm);
    theme::Wording(confirm, "Text", ElementType::confirm, 40, theme::ink, TextAnchor::MiddleCenter, true);
}

// Four picture slots in a square, two by two, filling the parent.
void BuildFourSlots(GameObject& root, float gapSize) {
    root.transform.isRect = true;
    root.transform.Stretch();
    auto* manager = root.AddComponent<modes::FourImagesManager>();
    const Vector2 corners[] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        GameObject* slot = GameObject::Create("Image" + std::to_string(i + 1), &root);
        slot->transform.isRect = true;
        // Each slot takes a quarter of the parent, less half the gap on the inner sides.
        slot->transform.anchorMin = {corners[i].x * 0.5f, corners[i].y * 0.5f};
        slot->transform.anchorMax = {corners[i].x * 0.5f + 0.5f, corners[i].y * 0.5f + 0.5f};
        slot->transform.sizeDelta = {-gapSize, -gapSize};
        slot->transform.pivot = {0.5f, 0.5f};
        auto* image = slot->AddComponent<Image>();
        image->preserveAspect = true;
        image->raycastTarget = false;
        manager->images.emplace_back(image);
        AddCloserLook(slot);
    }
}

// The win popup's button that opens the description.
void BuildDescriptionButton(GameObject& root) {
    root.transform.isRect = true;
    root.transform.sizeDelta = {440, 92};
    theme::Panel(&root, theme::glass, 46);
    root.AddComponent<Button>();
    theme::Wording(&root, "Text", ElementType::learn_more, 34, Color::White(), TextAnchor::MiddleCenter, true);
    root.AddComponent<modes::DescriptionButton>();
}

// The description: a card over the solved picture.
void BuildDescription(GameObject& root) {
    root.transform.isRect = true;
    root.transform.SetAnchors({0.5f, 0.5f});
    root.transform.pivot = {0.5f, 0.5f};
    root.transform.sizeDelta = {560, 330};
    root.transform.anchoredPosition = {0, 234};
    theme::Panel(&root, theme::WithAlpha(theme::card, 245), 36)->raycastTarget = false;
    Text* label = theme::Label(&root, "Text", "", 40, theme::ink);
    label->gameObject()->transform.sizeDelta = {-56, -48};
    label->bestFit = true;
    label->resizeTextMinSize = 18;
    label->resizeTextMaxSize = 40;
    label->bold = false;
    auto* appear = root.AddComponent<Animation>();
    AnimationClip pop = Clip("Pop");
    pop.Scale({{0, {0.85f, 0.85f, 1}}, {0.15f, Vector3::One()}});
    appear->AddClip(pop);
    appear->playAutomatically = "Pop";
}

}  // namespace

void RegisterModeTemplates() {
    Templates::Register("ChoseAnAnswerBox", BuildAnswerBox);
    Templates::Register("BetBox", BuildBetBox);
    Templates::Register("FourPictures", [](GameObject& root) { BuildFourSlots(root, 14); });
    Templates::Register("FourPicsWinpopup", [](GameObject& root) { BuildFourSlots(root, 10); });
    Templates::Register("DescriptionButton", BuildDescriptionButton);
    Templates::Register("Description", BuildDescription);
}

}  // namespace app
