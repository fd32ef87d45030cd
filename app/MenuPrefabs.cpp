/*
 * Builds the four menu templates in code: the category card, the gallery, the locked note and the
 * moment shown when a category is completed. Each builder receives a root object and hangs panels,
 * pictures and texts under it, leaving the parts that vary blank for whoever shows the template.
 * The gallery and the completion moment put a component on the root and store pointers to those
 * parts in its fields, while the card names its parts with shared constants instead.
 * RegisterMenuTemplates ties each builder to its name and has to run before a template is loaded
 * by that name.
 */
#include "app/MenuPrefabs.h"

#include "app/CloserLookPrefabs.h"
#include "app/Theme.h"
#include "content/ElementType.h"
#include "content/SceneNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/gfx/ShapeSprites.h"
#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "modes/Gallery.h"
#include "ui/CategoryComplete.h"

namespace app {

namespace {

using namespace engine;

constexpr float cardWidth = 320;
constexpr float cardHeight = 330;
// Sets the track's width, the fill's width, the fill's starting offset and the left edge of the
// count, so the four stay in step when it changes.
constexpr float barWidth = 150;

// A category (or group) card: the picture on top, the title, and a progress bar
// with its count; a lock over the picture while the category is closed.
void BuildDirectoryButton(GameObject& root) {
    // The root is handed in, not made by theme::Element, so it has to be turned into a rect and
    // sized here before children are anchored to it.
    root.transform.isRect = true;
    root.transform.sizeDelta = {cardWidth, cardHeight};
    theme::Panel(&root, theme::card, 34);
    auto* button = root.AddComponent<Button>();
    button->pressedColor = theme::cardPressed;
    theme::PressDown(&root);

    GameObject* frame = theme::Element(&root, "Frame", {0.5f, 1}, {196, 196});
    frame->transform.anchoredPosition = {0, -22};
    theme::Panel(frame, theme::track, 28)->raycastTarget = false;
    // Inset 10 units inside the frame on each side: (196 - 176) / 2 = 10, and the top offset goes
    // from -22 to -32 to match.
    GameObject* picture = theme::Element(&root, children::cardPicture, {0.5f, 1}, {176, 176});
    picture->transform.anchoredPosition = {0, -32};
    auto* image = picture->AddComponent<Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;

    // Same size and offset as the frame, and added after the picture so that it covers it. It
    // starts hidden, so a card looks open until its user activates this object.
    GameObject* lock = theme::Element(&root, children::cardLock, {0.5f, 1}, {196, 196});
    lock->transform.anchoredPosition = {0, -22};
    theme::Panel(lock, theme::WithAlpha(theme::night, 150), 28)->raycastTarget = false;
    GameObject* padlock = theme::Element(lock, "Icon", {0.5f, 0.5f}, {96, 96});
    theme::Icon(padlock, "UI/lock");
    lock->SetActive(false);

    // The title and the count follow the card's width: a tablet's browser
    // narrows the cards a little to fit another column.
    GameObject* title = theme::Element(&root, children::cardTitle, {0.5f, 0}, {-28, 62});
    // With the anchors spread over the card's width, the -28 given above becomes a margin instead
    // of a width: a 320 card leaves 292 for the title, a 300 card 272.
    title->transform.anchorMin = {0, 0};
    title->transform.anchorMax = {1, 0};
    title->transform.anchoredPosition = {0, 58};
    auto* label = title->AddComponent<Text>();
    label->fontSize = 28;
    label->bold = true;
    label->color = theme::ink;
    label->alignment = TextAnchor::MiddleCenter;
    label->bestFit = true;
    label->resizeTextMinSize = 14;
    label->resizeTextMaxSize = 28;

    // The track's rounded shape cuts the fill, a rounded bar of the track's size
    // that the browser slides in from the left by the progress.
    GameObject* bar = theme::Element(&root, children::progressTrack, {0, 0}, {barWidth, 18});
    bar->transform.anchoredPosition = {24, 28};
    theme::Panel(bar, theme::track, 9)->raycastTarget = false;
    bar->AddComponent<Mask>();
    GameObject* moving = theme::Element(bar, children::progressBar, {0, 0.5f}, {barWidth, 18});
    // One full width to the left, the fill lies wholly outside the track and the mask hides it, so
    // a new card shows no progress. At -75 half the track would be filled, at 0 all of it.
    moving->transform.anchoredPosition = {-barWidth, 0};
    theme::Panel(moving, theme::fill, 9)->raycastTarget = false;

    // From beside the bar to the card's right edge.
    constexpr float countLeft = 24 + barWidth + 8, countRight = 14;
    // The negative width works with the stretched anchors set below. The margins are 24 + 150 + 8
    // = 182 on the left and 14 on the right, so a 320 card gives the count 124 units. The bar
    // keeps its width on a narrower card, and the count gives up the room.
    GameObject* count = theme::Element(&root, children::cardCount, {1, 0}, {-(countLeft + countRight), 40});
    count->transform.anchorMin = {0, 0};
    // Height 40 from 17 up puts the count's middle at 37, level with the bar's middle at 28 + 9.
    count->transform.anchoredPosition = {-countRight, 17};
    auto* countText = count->AddComponent<Text>();
    countText->fontSize = 24;
    countText->bold = true;
    countText->color = theme::soft;
    countText->alignment = TextAnchor::MiddleRight;
    countText->bestFit = true;
    countText->resizeTextMinSize = 12;
    countText->resizeTextMaxSize = 24;
}

// The gallery of a finished category: the task's picture in a frame, the
// answer, the reward and the number, arrows either side, a close button.
// A coin and an amount in gold on a pill, y below the top of the card.
Text* CoinPill(GameObject* card, const std::string& name, float y, Color panel) {
    // The corner radius of 33 is half the height, which makes the ends round; change both
    // together.
    GameObject* pill = theme::Element(card, name, {0.5f, 1}, {200, 66});
    pill->transform.anchoredPosition = {0, y};
    theme::Panel(pill, panel, 33)->raycastTarget = false;
    GameObject* coin = theme::Element(pill, "Coin", {0, 0.5f}, {50, 50});
    coin->transform.anchoredPosition = {12, 0};
    theme::Icon(coin, "UI/coin");
    Text* amount = theme::Label(pill, "Text", "", 34, theme::gold);
    // Leaves the amount 140 of the pill's 200 units and shifts it right, away from the coin,
    // ending 4 units short of the right edge.
    amount->gameObject()->transform.sizeDelta = {-60, 0};
    amount->gameObject()->transform.anchoredPosition = {26, 0};
    return amount;
}

// Stacks the gallery's parts by fixed offsets from the top of a 960 card: heading 24 to 114, frame
// 126 to 666, answer 690 to 780, reward 790 to 856. Making one taller means moving those below it.
// The texts and the picture stay empty here and are reached through the Gallery fields.
void BuildGallery(GameObject& root) {
    GameObject* card = theme::DimmedCard(&root, {660, 960}, theme::card, 44);
    auto* gallery = root.AddComponent<modes::Gallery>();

    GameObject* heading = theme::Element(card, "Directory", {0.5f, 1}, {520, 90});
    heading->transform.anchoredPosition = {0, -24};
    gallery->directory = theme::Label(heading, "Text", "", 40, theme::ink);
    gallery->directory->bestFit = true;
    gallery->directory->resizeTextMinSize = 18;
    gallery->directory->resizeTextMaxSize = 40;

    GameObject* frame = theme::Element(card, "Frame", {0.5f, 1}, {540, 540});
    frame->transform.anchoredPosition = {0, -126};
    theme::Panel(frame, theme::track, 36)->raycastTarget = false;
    GameObject* picture = theme::Element(frame, "Image", {0.5f, 0.5f}, {500, 500});
    auto* image = picture->AddComponent<Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;
    gallery->image = image;
    // The level scene hands over its presenter as well; the gallery has none, so only the picture
    // is given.
    AddCloserLook(picture);

    // A child of the frame, added after the picture, so it moves with the frame and lies over the
    // picture's top left corner.
    GameObject* pill = theme::Element(frame, "Number", {0, 1}, {96, 60});
    pill->transform.anchoredPosition = {16, -16};
    theme::Panel(pill, theme::WithAlpha(theme::night, 200), 30)->raycastTarget = false;
    gallery->number = theme::Label(pill, "Text", "", 30, Color::White());

    GameObject* answer = theme::Element(card, "Task", {0.5f, 1}, {600, 90});
    answer->transform.anchoredPosition = {0, -690};
    gallery->task = theme::Label(answer, "Text", "", 50, theme::ink);
    gallery->task->bestFit = true;
    gallery->task->resizeTextMinSize = 20;
    gallery->task->resizeTextMaxSize = 50;

    gallery->reward = CoinPill(card, "Reward", -790, theme::night);

    gallery->arrowLeft = theme::RoundButton(card, "ArrowLeft", {0, 0}, {90, 120}, 48, "\u276E", 46, theme::accent);
    gallery->arrowRight = theme::RoundButton(card, "ArrowRight", {1, 0}, {-90, 120}, 48, "\u276F", 46, theme::accent);
    gallery->back = theme::RoundButton(card, "Back", {1, 1}, {-10, -10}, 48, "\u2715", 46, theme::ink);
    // The close button is made smaller than the arrows after it is built. The circle's radius of
    // 38 is half the new side of 76, so size and sprite must change together, and the glyph
    // shrinks with them.
    gallery->back->gameObject()->transform.sizeDelta = {76, 76};
    gallery->back->gameObject()->GetComponent<Image>()->sprite = ShapeSprites::Circle(38);
    gallery->back->gameObject()->GetComponentInChildren<Text>()->fontSize = 34;
}

}  // namespace

// The note a tapped locked card shows near the bottom of the browser: how the
// card opens, in the player's language. It takes no taps.
void BuildLockedNote(GameObject& root) {
    root.transform.isRect = true;
    root.transform.SetAnchors({0.5f, 0});
    root.transform.pivot = {0.5f, 0};
    root.transform.sizeDelta = {640, 130};
    // Measured from the screen's bottom edge, since anchor and pivot are both at the bottom: the
    // note covers 90 to 220.
    root.transform.anchoredPosition = {0, 90};
    theme::Panel(&root, theme::notice, 30)->raycastTarget = false;
    GameObject* padlock = theme::Element(&root, "Lock", {0, 0.5f}, {64, 64});
    padlock->transform.anchoredPosition = {24, 0};
    theme::Icon(padlock, "UI/lock");
    Text* text = theme::Label(&root, "Text", "", theme::type::body, Color::White());
    // Keeps the text clear of the padlock: of the 640 width it takes 510, from 105 to 615, while
    // the padlock ends at 88.
    text->gameObject()->transform.sizeDelta = {-130, -24};
    text->gameObject()->transform.anchoredPosition = {40, 0};
    text->bestFit = true;
    text->resizeTextMinSize = 16;
    text->resizeTextMaxSize = theme::type::body;
    text->raycastTarget = false;
    theme::ScaleAndFade(&root, "");
}

// The moment after a category's last task: its card with the last picture,
// the coins it paid and what it unlocked. It lets taps through to the browser.
void BuildCategoryComplete(GameObject& root) {
    root.transform.isRect = true;
    root.transform.Stretch();
    auto* group = root.AddComponent<CanvasGroup>();
    // Set on the group at the root, so it holds for everything below, including parts that do not
    // switch off their own raycastTarget.
    group->blocksRaycasts = false;
    auto* moment = root.AddComponent<ui::CategoryComplete>();

    GameObject* card = theme::Element(&root, "Card", {0.5f, 0.5f}, {600, 700});
    theme::Panel(card, theme::night, 44)->raycastTarget = false;
    theme::ScaleAndFade(card, "");
    // The component stays on the root and reaches the card through this pointer, because the card
    // is switched off at the end and the root is not.
    moment->card = card;
    GameObject* header = theme::Element(card, "Header", {0.5f, 1}, {540, 80});
    header->transform.anchoredPosition = {0, -28};
    // The one text whose wording is fixed here, taken from a content entry; the title, the coins
    // and the unlocked line start blank.
    Text* heading = theme::Wording(header, "Text", content::category_complete, 44, theme::gold, TextAnchor::MiddleCenter,
                                   true);
    heading->bestFit = true;
    heading->resizeTextMinSize = 20;
    heading->resizeTextMaxSize = 44;

    GameObject* frame = theme::Element(card, "Frame", {0.5f, 1}, {300, 300});
    frame->transform.anchoredPosition = {0, -122};
    theme::Panel(frame, theme::card, 32)->raycastTarget = false;
    GameObject* picture = theme::Element(frame, "Image", {0.5f, 0.5f}, {270, 270});
    moment->picture = picture->AddComponent<Image>();
    moment->picture->preserveAspect = true;
    moment->picture->raycastTarget = false;
    GameObject* title = theme::Element(card, "Title", {0.5f, 1}, {540, 70});
    title->transform.anchoredPosition = {0, -436};
    moment->title = theme::Label(title, "Text", "", 44, Color::White());
    moment->title->bestFit = true;
    moment->title->resizeTextMinSize = 20;
    moment->title->resizeTextMaxSize = 44;

    // The card itself is theme::night, so the gallery's pill colour would not stand out on it.
    moment->coins = CoinPill(card, "Coins", -516, theme::pill);

    // Anchored to the card's bottom, unlike the parts above. On the 700 card it covers 596 to 676
    // from the top, 14 below the coins, so a shorter card would push the two together.
    GameObject* unlocked = theme::Element(card, "Unlocked", {0.5f, 0}, {540, 80});
    unlocked->transform.anchoredPosition = {0, 24};
    moment->unlocked = theme::Label(unlocked, "Text", "", theme::type::body, Color::White());
    moment->unlocked->bestFit = true;
    moment->unlocked->resizeTextMinSize = 16;
    moment->unlocked->resizeTextMaxSize = theme::type::body;
    card->SetActive(false);
}

// The names are the keys that loading code uses, so renaming one here means changing its callers
// too. They are registered bare, while the level scene loads its templates with "~PREFABS/" in
// front.
void RegisterMenuTemplates() {
    Templates::Register("CategoryComplete", BuildCategoryComplete);
    Templates::Register("DirectoryButton", BuildDirectoryButton);
    Templates::Register("LockedNote", BuildLockedNote);
    Templates::Register("Gallery", BuildGallery);
}

}  // namespace app
