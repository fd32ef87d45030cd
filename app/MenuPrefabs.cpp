#include "app/MenuPrefabs.h"

#include "app/LevelLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/gfx/ShapeSprites.h"
#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "modes/Gallery.h"
#include "ui/ProgressFill.h"

namespace app {

namespace {

using namespace engine;

constexpr float cardWidth = 320;
constexpr float cardHeight = 330;
constexpr float barWidth = 150;

// A category (or group) card: the picture on top, the title, and a progress bar
// with its count; a lock over the picture while the category is closed.
void BuildDirectoryButton(GameObject& root) {
    root.transform.isRect = true;
    root.transform.sizeDelta = {cardWidth, cardHeight};
    look::Panel(&root, menu::card, 34);
    auto* button = root.AddComponent<Button>();
    button->pressedColor = Color::FromBytes(225, 228, 240);

    GameObject* frame = look::Element(&root, "Frame", {0.5f, 1}, {196, 196});
    frame->transform.anchoredPosition = {0, -22};
    look::Panel(frame, menu::track, 28)->raycastTarget = false;
    GameObject* picture = look::Element(&root, "Image", {0.5f, 1}, {176, 176});
    picture->transform.anchoredPosition = {0, -32};
    auto* image = picture->AddComponent<Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;

    GameObject* lock = look::Element(&root, "Lock", {0.5f, 1}, {196, 196});
    lock->transform.anchoredPosition = {0, -22};
    look::Panel(lock, Color::FromBytes(22, 27, 48, 150), 28)->raycastTarget = false;
    GameObject* padlock = look::Element(lock, "Icon", {0.5f, 0.5f}, {96, 96});
    look::Icon(padlock, "UI/lock");
    lock->SetActive(false);

    GameObject* title = look::Element(&root, "Text1", {0.5f, 0}, {cardWidth - 28, 62});
    title->transform.anchoredPosition = {0, 58};
    auto* label = title->AddComponent<Text>();
    label->fontSize = 28;
    label->bold = true;
    label->color = menu::ink;
    label->alignment = TextAnchor::MiddleCenter;
    label->bestFit = true;
    label->resizeTextMinSize = 14;
    label->resizeTextMaxSize = 28;

    GameObject* bar = look::Element(&root, "Bar", {0, 0}, {barWidth, 18});
    bar->transform.anchoredPosition = {24, 28};
    look::Panel(bar, menu::track, 9)->raycastTarget = false;
    GameObject* fill = GameObject::Create("Fill", bar);
    fill->transform.Stretch();
    auto* fillImage = fill->AddComponent<Image>();
    fillImage->sprite = ShapeSprites::RoundedRect(static_cast<int>(barWidth), 18, 9);
    fillImage->type = Image::Type::Filled;
    fillImage->fillMethod = Image::FillMethod::Horizontal;
    fillImage->fillAmount = 0;
    fillImage->color = menu::fill;
    fillImage->raycastTarget = false;
    // The moving rectangle the browser shifts by the progress; the fill draws it.
    GameObject* moving = look::Element(bar, "ProgressBar", {0, 0.5f}, {barWidth, 18});
    moving->transform.anchoredPosition = {-barWidth, 0};
    auto* progress = bar->AddComponent<ui::ProgressFill>();
    progress->progressBar = moving;
    progress->fill = fillImage;

    GameObject* count = look::Element(&root, "Text2", {1, 0}, {128, 40});
    count->transform.anchoredPosition = {-14, 17};
    auto* countText = count->AddComponent<Text>();
    countText->fontSize = 24;
    countText->bold = true;
    countText->color = menu::soft;
    countText->alignment = TextAnchor::MiddleRight;
    countText->bestFit = true;
    countText->resizeTextMinSize = 12;
    countText->resizeTextMaxSize = 24;
}

// A round button with a glyph.
Button* RoundButton(GameObject* parent, const std::string& name, Vector2 point, Vector2 offset,
                    const std::string& glyph, Color color, Color glyphColor) {
    GameObject* o = look::Element(parent, name, point, {96, 96});
    o->transform.pivot = {0.5f, 0.5f};
    o->transform.anchoredPosition = offset;
    auto* image = o->AddComponent<Image>();
    image->sprite = ShapeSprites::Circle(48);
    image->color = color;
    auto* button = o->AddComponent<Button>();
    look::Label(o, "Text", glyph, 46, glyphColor);
    return button;
}

// The gallery of a finished category: the task's picture in a frame, the
// answer, the reward and the number, arrows either side, a close button.
void BuildGallery(GameObject& root) {
    root.transform.isRect = true;
    root.transform.Stretch();
    auto* shade = root.AddComponent<Image>();
    shade->color = menu::shade;
    auto* gallery = root.AddComponent<modes::Gallery>();

    GameObject* card = look::Element(&root, "Card", {0.5f, 0.5f}, {660, 960});
    look::Panel(card, menu::card, 44);

    GameObject* heading = look::Element(card, "Directory", {0.5f, 1}, {520, 90});
    heading->transform.anchoredPosition = {0, -24};
    gallery->directory = look::Label(heading, "Text", "", 40, menu::ink);
    gallery->directory->bestFit = true;
    gallery->directory->resizeTextMinSize = 18;
    gallery->directory->resizeTextMaxSize = 40;

    GameObject* frame = look::Element(card, "Frame", {0.5f, 1}, {540, 540});
    frame->transform.anchoredPosition = {0, -126};
    look::Panel(frame, menu::track, 36)->raycastTarget = false;
    GameObject* picture = look::Element(frame, "Image", {0.5f, 0.5f}, {500, 500});
    auto* image = picture->AddComponent<Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;
    gallery->image = image;

    GameObject* pill = look::Element(frame, "Number", {0, 1}, {96, 60});
    pill->transform.anchoredPosition = {16, -16};
    look::Panel(pill, Color::FromBytes(22, 27, 48, 200), 30)->raycastTarget = false;
    gallery->number = look::Label(pill, "Text", "", 30, Color::White());

    GameObject* answer = look::Element(card, "Task", {0.5f, 1}, {600, 90});
    answer->transform.anchoredPosition = {0, -690};
    gallery->task = look::Label(answer, "Text", "", 50, menu::ink);
    gallery->task->bestFit = true;
    gallery->task->resizeTextMinSize = 20;
    gallery->task->resizeTextMaxSize = 50;

    GameObject* rewardPill = look::Element(card, "Reward", {0.5f, 1}, {200, 66});
    rewardPill->transform.anchoredPosition = {0, -790};
    look::Panel(rewardPill, menu::night, 33)->raycastTarget = false;
    GameObject* coin = look::Element(rewardPill, "Coin", {0, 0.5f}, {50, 50});
    coin->transform.anchoredPosition = {12, 0};
    look::Icon(coin, "UI/coin");
    Text* reward = look::Label(rewardPill, "Text", "", 34, menu::gold);
    reward->gameObject()->transform.sizeDelta = {-60, 0};
    reward->gameObject()->transform.anchoredPosition = {26, 0};
    gallery->reward = reward;

    gallery->arrowLeft = RoundButton(card, "ArrowLeft", {0, 0}, {90, 120}, "\u276E", menu::accent, Color::White());
    gallery->arrowRight = RoundButton(card, "ArrowRight", {1, 0}, {-90, 120}, "\u276F", menu::accent, Color::White());
    gallery->back = RoundButton(card, "Back", {1, 1}, {-10, -10}, "\u2715", menu::ink, Color::White());
    gallery->back->gameObject()->transform.sizeDelta = {76, 76};
    gallery->back->gameObject()->GetComponent<Image>()->sprite = ShapeSprites::Circle(38);
    gallery->back->gameObject()->GetComponentInChildren<Text>()->fontSize = 34;
}

}  // namespace

void RegisterMenuTemplates() {
    Templates::Register("DirectoryButton", BuildDirectoryButton);
    Templates::Register("Gallery", BuildGallery);
}

}  // namespace app
