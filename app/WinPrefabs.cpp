#include "app/WinPrefabs.h"

#include "app/CloserLookPrefabs.h"
#include "app/IconArt.h"
#include "app/Theme.h"
#include "content/ElementType.h"
#include "content/LocalizedText.h"
#include "content/SceneNames.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/gfx/ShapeSprites.h"
#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "modes/DescriptionButton.h"
#include "ui/MultiplyCoinsButton.h"
#include "ui/SimpleWinPopup.h"
#include "ui/WinPopup.h"

namespace app {

namespace {

using namespace engine;
using content::ElementType;

// A label whose text is the interface text of key, in upper case.
Text* Wording(GameObject* parent, const std::string& name, ElementType key, int fontSize, Color color) {
    return theme::Wording(parent, name, key, fontSize, color, TextAnchor::MiddleCenter, true);
}

// The reward under the answer: a coin and the signed amount.
Text* RewardPill(GameObject* parent, float y) {
    GameObject* pill = theme::Element(parent, "Reward", {0.5f, 0.5f}, {230, 80});
    pill->transform.anchoredPosition = {0, y};
    theme::Panel(pill, theme::pill, 40)->raycastTarget = false;
    GameObject* coin = theme::Element(pill, "Coin", {0, 0.5f}, {62, 62});
    coin->transform.anchoredPosition = {12, 0};
    theme::Icon(coin, "UI/coin");
    Text* cost = theme::Label(pill, "Text", "", 44, theme::gold);
    cost->gameObject()->transform.sizeDelta = {-70, 0};
    cost->gameObject()->transform.anchoredPosition = {30, 0};
    return cost;
}

// The column the continue button stands in; buttons added later line up under it.
GameObject* ButtonColumn(GameObject* parent, float y) {
    GameObject* column = theme::Element(parent, "Buttons", {0.5f, 0}, {460, 304});
    column->transform.anchoredPosition = {0, y};
    auto* grid = column->AddComponent<GridLayoutGroup>();
    grid->cellSize = {440, 92};
    grid->spacing = {0, 14};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 1;
    grid->childAlignment = TextAnchor::UpperCenter;
    return column;
}

// The popup is laid out on the 730 x 1298 canvas of a 16:9 phone and stays
// centred on taller screens: this re-anchors an element placed from the top
// (or bottom) edge to the middle, keeping its place on the design screen.
void KeepCentred(GameObject* o) {
    constexpr float half = 1298.0f / 2;
    const float edge = o->transform.anchorMin.y;
    o->transform.SetAnchors({o->transform.anchorMin.x, 0.5f});
    o->transform.anchoredPosition.y += edge > 0.5f ? half : -half;
}

// The full win popup: the screen turns to the level colour, the character
// cheers over the solved picture, the answer and reward follow, and fireworks go
// off from four launch points.
void BuildWinPopup(GameObject& root) {
    root.transform.isRect = true;
    root.transform.Stretch();
    auto* backdrop = root.AddComponent<Image>();
    backdrop->color = Color::White();
    auto* popup = root.AddComponent<ui::WinPopup>();
    popup->loseman = Resources::LoadSprite("Characters/loseman");
    popup->scaledCanvas = Resources::LoadSprite("UI/text_background");
    popup->mainTransform = &root;

    GameObject* glow = theme::Element(&root, "Glow", {0.5f, 1}, {700, 700});
    glow->transform.anchoredPosition = {0, 40};
    auto* glowImage = glow->AddComponent<Image>();
    glowImage->sprite = ShapeSprites::Circle(350);
    glowImage->color = theme::WithAlpha(Color::White(), 40);
    glowImage->raycastTarget = false;

    GameObject* header = theme::Element(&root, "Header", {0.5f, 1}, {660, 100});
    // Low enough that the coin counter above the popup leaves it whole.
    header->transform.anchoredPosition = {0, -78};
    popup->header = Wording(header, "Text", ElementType::level_complete_header, theme::type::title, Color::White())
                        ->GetComponent<content::LocalizedText>();

    GameObject* frame = theme::Element(&root, "Frame", {0.5f, 1}, {470, 470});
    frame->transform.anchoredPosition = {0, -180};
    auto* frameImage = theme::Panel(frame, Color::White(), 40);
    frameImage->raycastTarget = false;
    popup->wincanvas = frameImage;
    GameObject* picture = theme::Element(frame, "Image", {0.5f, 0.5f}, {430, 430});
    auto* image = picture->AddComponent<Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;
    popup->image = image;
    // A riddle or a text-only task shows its text in the frame instead.
    popup->riddle = theme::Label(frame, "Riddle", "", theme::type::label, theme::ink);
    popup->riddle->gameObject()->transform.sizeDelta = {-70, -70};
    popup->riddle->bestFit = true;
    popup->riddle->resizeTextMinSize = 20;
    popup->riddle->resizeTextMaxSize = 44;
    popup->riddle->bold = false;
    popup->riddle->raycastTarget = false;
    popup->riddle->gameObject()->SetActive(false);
    AddCloserLook(picture);

    // The character sits on the frame's corner, clear of the answer under it.
    GameObject* man = theme::Element(&root, children::winMan, {0.5f, 1}, {190, 190});
    man->transform.anchoredPosition = {262, -468};
    theme::Icon(man, "Characters/winman");

    GameObject* answer = theme::Element(&root, "Answer", {0.5f, 1}, {640, 96});
    answer->transform.anchoredPosition = {0, -668};
    popup->answer = theme::Label(answer, "Text", "", theme::type::title, Color::White());
    popup->answer->bestFit = true;
    popup->answer->resizeTextMinSize = 24;
    popup->answer->resizeTextMaxSize = theme::type::title;
    GameObject* middle = theme::Element(&root, "Middle", {0.5f, 1}, {10, 10});
    middle->transform.anchoredPosition = {0, -810};
    popup->cost = RewardPill(middle, 0);

    GameObject* column = ButtonColumn(&root, 40);
    popup->continueButton =
        theme::WideButton(column, "Continue", theme::popupButton, theme::card, theme::ink, ElementType::continue_button, theme::type::button);

    for (GameObject* o : {glow, header, frame, man, answer, middle, column}) KeepCentred(o);

    GameObject* launchers = theme::Element(&root, "Fireworks", {0.5f, 0.5f}, {730, 1000});
    launchers->transform.anchoredPosition = {0, 120};
    const Vector2 points[] = {{-230, 330}, {220, 420}, {-170, -80}, {250, 60}};
    for (int i = 0; i < 4; ++i) {
        GameObject* p = theme::Element(launchers, "Point" + std::to_string(i + 1), {0.5f, 0.5f}, {10, 10});
        p->transform.anchoredPosition = points[i];
    }
    popup->fireworksCanvas = launchers;

    // The frame pops in; the text-only layout lets the frame settle a little lower.
    auto* animator = root.AddComponent<Animator>();
    AnimationClip still;
    still.name = "idle";
    AnimationClip picturePop;
    picturePop.name = "winPopup1";
    picturePop.Scale({{0, {0.6f, 0.6f, 1}}, {0.18f, {1.06f, 1.06f, 1}}, {0.3f, Vector3::One()}}, "Frame");
    AnimationClip textPop;
    textPop.name = "winPopup2";
    textPop.Scale({{0, {0.8f, 0.8f, 1}}, {0.25f, Vector3::One()}}, "Frame");
    animator->AddState("idle", still);
    animator->AddState("winPopup1", picturePop);
    animator->AddState("winPopup2", textPop);
    animator->OnBool("winPopup1", true, "winPopup1");
    animator->OnBool("winPopup2", true, "winPopup2");
    animator->SetDefaultState("idle");
    theme::ScaleAndFade(&root, "Buttons");
}

// The plain popup: a card with the answer, the reward and the buttons.
void BuildSimpleWinPopup(GameObject& root) {
    GameObject* card = theme::DimmedCard(&root, {620, 820}, theme::night, 44);
    auto* popup = root.AddComponent<ui::SimpleWinPopup>();
    GameObject* header = theme::Element(card, "Header", {0.5f, 1}, {560, 90});
    header->transform.anchoredPosition = {0, -40};
    popup->header =
        Wording(header, "Text", ElementType::level_complete_header, 52, Color::White())->GetComponent<content::LocalizedText>();
    GameObject* answer = theme::Element(card, "Answer", {0.5f, 1}, {560, 90});
    answer->transform.anchoredPosition = {0, -150};
    popup->answer = theme::Label(answer, "Text", "", 56, Color::White());
    popup->answer->bestFit = true;
    popup->answer->resizeTextMinSize = 22;
    popup->answer->resizeTextMaxSize = 56;
    GameObject* middle = theme::Element(card, "Middle", {0.5f, 1}, {10, 10});
    middle->transform.anchoredPosition = {0, -300};
    popup->cost = RewardPill(middle, 0);
    // The buttons stand in a body set 500 units below the card's middle, so the
    // description panel, which the simple popup raises by 500, opens over the
    // card's upper half.
    GameObject* body = theme::Element(card, "Body", {0.5f, 0.5f}, {620, 820});
    body->transform.anchoredPosition = {0, -500};
    GameObject* column = ButtonColumn(body, 530);
    popup->continueButton =
        theme::WideButton(column, "Continue", theme::popupButton, theme::play, theme::night, ElementType::continue_button, theme::type::button);
    popup->description =
        theme::WideButton(column, "Description", theme::popupButton, theme::glass, Color::White(), ElementType::learn_more,
                          theme::type::small);
    popup->description->gameObject()->AddComponent<modes::DescriptionButton>();
    popup->description->gameObject()->SetActive(false);
    if (GameObject* twice = Object::Instantiate(Templates::Load("~PREFABS/MultiplyCoins"), column)) {
        twice->name = "DoubleCoins";
        popup->doubleCoins = twice->GetComponent<Button>();
        twice->SetActive(false);
    }
    theme::ScaleAndFade(&root, "Card");
}

// One firework: sparks that fly out, droop and fade, a slower ring inside them
// and a short flash at the centre. It waits for its colour before it goes off.
void BuildFirework(GameObject& root) {
    root.transform.isRect = true;
    root.transform.sizeDelta = {10, 10};
    // Each burst, all directions at once, waits to be played.
    theme::Burst(&root, {.count = 80, .maxParticles = 100, .speed = 560, .size = 24, .lifetime = 1.3f, .gravity = -380,
                         .playOnAwake = false});
    theme::Burst(GameObject::Create("Ring", &root), {.count = 50, .maxParticles = 60, .speed = 340, .size = 18,
                                                     .lifetime = 1.0f, .gravity = -300, .playOnAwake = false});
    theme::Burst(GameObject::Create("Core", &root), {.count = 24, .maxParticles = 30, .speed = 180, .size = 26,
                                                     .lifetime = 0.6f, .gravity = 0, .playOnAwake = false});
}

// Rain over a lost task: drops fall from the top of the screen for a while.
void BuildRainDrop(GameObject& root) {
    root.transform.isRect = true;
    root.transform.SetAnchors({0.5f, 1});
    root.transform.sizeDelta = {10, 10};
    root.transform.anchoredPosition = {0, 40};
    auto* rain = root.AddComponent<ParticleSystem>();
    rain->startColor = theme::rain;
    rain->burstCount = 10;
    rain->rateOverTime = 45;
    rain->looping = true;
    rain->duration = 4;
    rain->maxParticles = 220;
    rain->startSpeed = 60;
    rain->coneAngle = 20;
    rain->gravity = -900;
    rain->startSize = 10;
    rain->startLifetime = 2.2f;
    rain->shapeRadius = 380;
    rain->fadeOut = false;
}

// The reward multiplier offered with the full popup.
void BuildMultiplyCoins(GameObject& root) {
    root.transform.isRect = true;
    root.transform.sizeDelta = theme::popupButton;
    theme::Panel(&root, theme::gold, 52);
    root.AddComponent<Button>();
    theme::PressDown(&root);
    auto* multiply = root.AddComponent<ui::MultiplyCoinsButton>();
    multiply->multiplayer = theme::Label(&root, "Text", "X2", 48, theme::night);
    multiply->multiplayer->gameObject()->transform.anchoredPosition = {30, 0};
    // It plays a video: the camera says so before the tap.
    GameObject* video = theme::Element(&root, "Video", {0.5f, 0.5f}, {64, 64});
    video->transform.anchoredPosition = {-50, 0};
    auto* camera = video->AddComponent<Image>();
    camera->sprite = art::VideoCamera();
    camera->color = theme::night;
    camera->preserveAspect = true;
    camera->raycastTarget = false;
}

}  // namespace

void RegisterWinTemplates() {
    Templates::Register("WinPopup", BuildWinPopup);
    Templates::Register("SimpleWinPopup", BuildSimpleWinPopup);
    Templates::Register("Firework", BuildFirework);
    Templates::Register("RainDrop", BuildRainDrop);
    Templates::Register("MultiplyCoins", BuildMultiplyCoins);
}

}  // namespace app
