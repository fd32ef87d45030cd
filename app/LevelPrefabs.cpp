#include "app/LevelPrefabs.h"

#include "app/Theme.h"
#include "ads/AdManager.h"
#include "content/ElementType.h"
#include "content/SceneNames.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/gfx/ShapeSprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/EducationPopup.h"
#include "level/HintPopup.h"
#include "level/Letter.h"
#include "level/LetterField.h"

namespace app {

namespace {

using namespace engine;
using content::ElementType;

// A label that shows the interface text of key in the current language.
Text* Wording(GameObject* parent, ElementType key, int fontSize, Color color, TextAnchor alignment) {
    return theme::Wording(parent, children::label, key, fontSize, color, alignment);
}

// A pool letter: a tile in the level colour with its letter in white. It pops
// in when the pool appears, fades to a faint outline when it is used and
// shrinks away when a hint removes it.
void BuildLetter(GameObject& root) {
    root.transform.isRect = true;
    root.transform.sizeDelta = {80, 80};
    auto* image = root.AddComponent<Image>();
    image->sprite = ShapeSprites::RoundedRect(96, 96, 22);
    image->preserveAspect = true;
    image->SetEnabled(false);
    root.AddComponent<CanvasGroup>();
    auto* button = root.AddComponent<Button>();
    button->pressedColor = theme::tilePressed;
    button->disabledColor = Color::White();
    auto* animation = root.AddComponent<Animation>();
    AnimationClip fadeIn;
    fadeIn.name = "FadeIn";
    fadeIn.Alpha({{0, 0}, {0.15f, 1}}).Scale({{0, {0.6f, 0.6f, 1}}, {0.15f, Vector3::One()}});
    animation->AddClip(fadeIn);
    AnimationClip fadeOut;
    fadeOut.name = "FadeOut";
    fadeOut.Alpha({{0, 1}, {0.12f, 0.18f}}).Scale({{0, Vector3::One()}, {0.12f, {0.9f, 0.9f, 1}}});
    animation->AddClip(fadeOut);
    AnimationClip remove;
    remove.name = "Remove";
    remove.Alpha({{0, 1}, {0.2f, 0}}).Scale({{0, Vector3::One()}, {0.2f, {0.4f, 0.4f, 1}}});
    animation->AddClip(remove);
    theme::PressDown(&root);
    auto* letter = root.AddComponent<level::Letter>();
    Text* label = theme::Label(&root, "Text", "", 46, Color::White());
    label->bestFit = true;
    label->resizeTextMinSize = 12;
    label->resizeTextMaxSize = 46;
    label->SetEnabled(false);
    letter->textField = label;
    Ref<level::Letter> self(letter);
    button->onClick.AddListener([self] {
        if (self) self->OnClick();
    });
}

// An answer slot: a light tile that shows the placed letter in dark ink.
void BuildLetterField(GameObject& root) {
    root.transform.isRect = true;
    root.transform.sizeDelta = {39, 72};
    theme::Panel(&root, theme::slot, 12);
    auto* field = root.AddComponent<level::LetterField>();
    field->openColor = theme::slot;
    field->lockedColor = theme::lockedSlot;
    field->wrongColor = theme::wrongSlot;
    Text* label = theme::Label(&root, "Text", "", theme::type::button, theme::ink);
    label->bestFit = true;
    label->resizeTextMinSize = 10;
    label->resizeTextMaxSize = 44;
    field->text = label;
}

// One hint button: its name, and its price beside a coin at "Image/cost".
Button* HintButton(GameObject* parent, const std::string& name, float y, Color color, ElementType wording,
                   bool priced) {
    GameObject* o = theme::Element(parent, name, {0.5f, 1}, {520, 96});
    o->transform.anchoredPosition = {0, y};
    theme::Panel(o, color, 26);
    auto* button = o->AddComponent<Button>();
    theme::PressDown(o);
    Text* text = Wording(o, wording, 34, Color::White(), TextAnchor::MiddleLeft);
    text->gameObject()->transform.sizeDelta = {-180, 0};
    text->gameObject()->transform.anchoredPosition = {-60, 0};
    text->bestFit = true;
    text->resizeTextMinSize = 16;
    text->resizeTextMaxSize = 34;
    if (priced) {
        GameObject* coin = theme::Element(o, children::costCoin, {1, 0.5f}, {46, 46});
        coin->transform.anchoredPosition = {-22, 0};
        theme::Icon(coin, "UI/coin");
        GameObject* cost = theme::Element(coin, children::cost, {0, 0.5f}, {110, 50});
        cost->transform.pivot = {1, 0.5f};
        cost->transform.anchoredPosition = {-8, 0};
        auto* price = cost->AddComponent<Text>();
        price->fontSize = 36;
        price->bold = true;
        price->color = Color::White();
        price->alignment = TextAnchor::MiddleRight;
    }
    return button;
}

// The rewarded-coins side of the hints popup: a big coin, what it offers, and
// the button that plays the video, with the "noConnection" mark it shows while
// the video is on its way. Its own close shuts the popup.
void BuildCoinsSide(GameObject& root, Ref<level::HintPopup> popup) {
    GameObject* ad = theme::Element(&root, children::adCanvas, {0.5f, 0.5f}, {600, 560});
    ad->transform.anchoredPosition = {0, -40};
    theme::Panel(ad, theme::card, 36);
    auto* holder = ad->AddComponent<Button>();
    holder->interactable = false;
    holder->disabledColor = Color::White();

    GameObject* title = theme::Element(ad, "Title", {0.5f, 1}, {500, 80});
    title->transform.anchoredPosition = {0, -70};
    Text* heading = Wording(title, ElementType::get_coins, 44, theme::ink, TextAnchor::MiddleCenter);
    heading->bestFit = true;
    heading->resizeTextMinSize = 20;
    heading->resizeTextMaxSize = 44;
    GameObject* coin = theme::Element(ad, "Coin", {0.5f, 1}, {150, 150});
    coin->transform.anchoredPosition = {0, -160};
    theme::Icon(coin, "UI/coin");
    GameObject* offer = theme::Element(ad, "Offer", {0.5f, 1}, {500, 60});
    offer->transform.anchoredPosition = {0, -320};
    Text* words = Wording(offer, ElementType::watch_ad_button, 32, theme::soft, TextAnchor::MiddleCenter);
    words->bestFit = true;
    words->resizeTextMinSize = 16;
    words->resizeTextMaxSize = 32;

    GameObject* play = theme::Element(ad, "AdButton", {0.5f, 0}, {360, 104});
    play->transform.anchoredPosition = {0, 50};
    theme::Panel(play, theme::play, 52);
    play->AddComponent<Button>();
    theme::PressDown(play);
    GameObject* glyph = theme::Element(play, "Video", {0, 0.5f}, {60, 60});
    glyph->transform.anchoredPosition = {30, 0};
    theme::Label(glyph, "Text", "\u25b6", 34, theme::night);
    auto* manager = play->AddComponent<ads::AdManager>();
    manager->timeLabel = theme::Label(play, "Label", "", theme::type::button, theme::night);
    manager->timeLabel->gameObject()->transform.sizeDelta = {-120, 0};
    GameObject* waiting = theme::Element(play, children::noConnection, {1, 0.5f}, {44, 44});
    waiting->transform.anchoredPosition = {-30, 0};
    auto* ring = waiting->AddComponent<Image>();
    ring->sprite = ShapeSprites::Circle(22, 5);
    ring->color = theme::night;
    ring->raycastTarget = false;
    waiting->SetActive(false);

    GameObject* x = theme::Element(ad, "Close", {1, 1}, {64, 64});
    x->transform.anchoredPosition = {-14, -14};
    theme::Panel(x, theme::WithAlpha(Color::Black(), 28), 32);
    auto* xButton = x->AddComponent<Button>();
    theme::PressDown(x);
    theme::Label(x, "Text", "\u2715", 30, theme::ink);
    xButton->onClick.AddListener([popup] {
        if (popup) popup->Close();
    });
    ad->SetActive(false);
}

// The hints popup: a dimmed screen (a tap on it closes), a card with the
// character on top, the three hints and the coins side.
void BuildHintPopup(GameObject& root) {
    root.transform.isRect = true;
    root.transform.Stretch();
    auto* shade = root.AddComponent<Image>();
    shade->color = theme::dim;
    auto* close = root.AddComponent<Button>();
    close->pressedColor = close->normalColor;
    root.AddComponent<Animator>();

    GameObject* card = theme::Element(&root, "Panel", {0.5f, 0.5f}, {600, 560});
    card->transform.anchoredPosition = {0, -40};
    theme::Panel(card, theme::card, 36);
    // The card keeps taps to itself, so only the shade around it closes the popup.
    auto* holder = card->AddComponent<Button>();
    holder->interactable = false;
    holder->disabledColor = Color::White();

    auto* popup = root.AddComponent<level::HintPopup>();
    popup->buttons.push_back(HintButton(card, "RevealLetter", -90, theme::reveal, ElementType::reveal_a_letter, true));
    popup->buttons.push_back(HintButton(card, "RemoveLetters", -200, theme::remove, ElementType::remove_letters, true));
    popup->buttons.push_back(HintButton(card, "Solve", -310, theme::solve, ElementType::get_an_answer, true));
    Button* coins = HintButton(card, "GetCoins", -420, theme::levelGold, ElementType::get_coins, false);
    coins->GetComponentInChildren<Text>()->color = theme::ink;
    popup->buttons.push_back(coins);

    GameObject* x = theme::Element(card, "Close", {1, 1}, {64, 64});
    x->transform.anchoredPosition = {-14, -14};
    theme::Panel(x, theme::WithAlpha(Color::Black(), 28), 32);
    auto* xButton = x->AddComponent<Button>();
    theme::PressDown(x);
    theme::Label(x, "Text", "\u2715", 30, theme::ink);
    Ref<level::HintPopup> self(popup);
    xButton->onClick.AddListener([self] {
        if (self) self->Close();
    });

    // The character peeks over the card's top edge.
    GameObject* man = theme::Element(&root, children::hintMan, {0.5f, 0.5f}, {190, 190});
    man->transform.anchoredPosition = {0, 300};
    theme::Icon(man, "Characters/hintman");

    // The rewarded-coins side: the card turns over to a video that pays coins.
    BuildCoinsSide(root, self);

    auto* animator = root.GetComponent<Animator>();
    AnimationClip flip;
    flip.name = "adFlip";
    flip.Scale({{0, Vector3::One()}, {0.12f, {0.02f, 1, 1}}, {0.24f, Vector3::One()}}, "Panel")
        .Active({{0, false}, {0.12f, true}}, children::adCanvas);
    AnimationClip still;
    still.name = "idle";
    animator->AddState("idle", still);
    animator->AddState("adFlip", flip);
    animator->SetDefaultState("idle");
    theme::ScaleAndFade(&root, "Panel");
}

// The share button on the hints popup.
void BuildShare(GameObject& root) {
    root.transform.isRect = true;
    root.transform.SetAnchors({0.5f, 0.5f});
    root.transform.sizeDelta = {300, 80};
    root.transform.anchoredPosition = {0, -400};
    GameObject* button = theme::Element(&root, "Button", {0.5f, 0.5f}, {300, 80});
    theme::Panel(button, theme::share, 40);
    button->AddComponent<Button>();
    theme::PressDown(button);
    Wording(button, ElementType::sharing_button, 34, Color::White(), TextAnchor::MiddleCenter);
}

// The notice that tells a desktop player where the shared picture went.
void BuildShareNotice(GameObject& root) {
    root.transform.isRect = true;
    root.transform.SetAnchors({0.5f, 0.5f});
    root.transform.sizeDelta = {660, 220};
    theme::Panel(&root, theme::notice, 30);
    Text* text = theme::Label(&root, "Text", "", 28, Color::White());
    text->gameObject()->transform.sizeDelta = {-40, -30};
    text->bestFit = true;
    text->resizeTextMinSize = 14;
    text->resizeTextMaxSize = 28;
}

// A tutorial arrow: a gold arrowhead on a dark disc with a gold ring, so it
// reads over light and dark pictures alike. Taps go through it.
void BuildEducationArrow(GameObject& root) {
    root.transform.isRect = true;
    root.transform.SetAnchors({0.5f, 0.5f});
    root.transform.sizeDelta = {92, 92};
    root.AddComponent<Canvas>();
    auto* disc = root.AddComponent<Image>();
    disc->sprite = ShapeSprites::Circle(46);
    disc->color = theme::notice;
    disc->raycastTarget = false;
    GameObject* ring = theme::Element(&root, "Ring", {0.5f, 0.5f}, {92, 92});
    auto* outline = ring->AddComponent<Image>();
    outline->sprite = ShapeSprites::Circle(46, 6);
    outline->color = theme::gold;
    outline->raycastTarget = false;
    Text* head = theme::Label(&root, "Head", "\u25B2", 50, theme::gold);
    head->raycastTarget = false;
    root.AddComponent<level::EducationPopup>();
}

// The text of a tutorial pointer: white on a dark pill with a gold edge.
void BuildEducationTextField(GameObject& root) {
    root.transform.isRect = true;
    root.transform.SetAnchors({0.5f, 0.5f});
    root.transform.sizeDelta = {460, 112};
    root.AddComponent<Canvas>();
    theme::Panel(&root, theme::notice, 30)->raycastTarget = false;
    GameObject* edge = theme::Element(&root, "Edge", {0.5f, 0.5f}, {460, 112});
    edge->transform.Stretch();
    auto* outline = edge->AddComponent<Image>();
    outline->sprite = ShapeSprites::RoundedPanel(30, 4);
    outline->type = Image::Type::Sliced;
    outline->color = theme::gold;
    outline->raycastTarget = false;
    Text* text = theme::Wording(&root, "Text", ElementType::education_hints, 32, Color::White(), TextAnchor::MiddleCenter);
    text->gameObject()->transform.sizeDelta = {-36, -20};
    text->bestFit = true;
    text->resizeTextMinSize = 18;
    text->resizeTextMaxSize = 32;
    text->raycastTarget = false;
}

}  // namespace

void RegisterLevelTemplates() {
    Templates::Register("EducationArrow", BuildEducationArrow);
    Templates::Register("EducationTextField", BuildEducationTextField);
    Templates::Register("Letter", BuildLetter);
    Templates::Register("LetterField", BuildLetterField);
    Templates::Register("HintPopup", BuildHintPopup);
    Templates::Register("Share", BuildShare);
    Templates::Register("ShareNotice", BuildShareNotice);
}

}  // namespace app
