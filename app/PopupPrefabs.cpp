#include "app/PopupPrefabs.h"

#include "app/Theme.h"
#include "app/MenuPrefabs.h"
#include "content/DataManagerSettings.h"
#include "content/ElementType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/gfx/ShapeSprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "sound/MusicManager.h"
#include "ui/LanguagePopup.h"
#include "ui/MenuPopup.h"
#include "ui/PromotionPopup.h"

namespace app {

namespace {

using namespace engine;
using content::ElementType;

// A wide button y above or below the card's middle whose label shrinks to fit.
Button* PillButton(GameObject* parent, const std::string& name, float y, Vector2 size, Color color, Color ink,
                   ElementType key) {
    Button* button = theme::WideButton(parent, name, size, color, ink, key, 40);
    button->gameObject()->transform.anchoredPosition = {0, y};
    Text* label = button->GetComponentInChildren<Text>();
    label->bestFit = true;
    label->resizeTextMinSize = 20;
    label->resizeTextMaxSize = 40;
    return button;
}

Button* RoundSwitch(GameObject* parent, const std::string& name, float x, float y, const std::string& glyph) {
    return theme::RoundButton(parent, name, {0.5f, 0.5f}, {x, y}, 52, glyph, 50, theme::accent);
}

// The level's pause menu: a dimmed screen with a card of the menu's buttons.
void BuildMenuPopup(GameObject& root) {
    root.transform.isRect = true;
    root.transform.Stretch();
    auto* shade = root.AddComponent<Image>();
    shade->color = theme::shade;
    auto* popup = root.AddComponent<ui::MenuPopup>();
    popup->moreGamesLink = moreGamesLink;
    GameObject* card = theme::Element(&root, "Card", {0.5f, 0.5f}, {600, 720});
    theme::Panel(card, theme::night, 44);
    GameObject* man = theme::Element(card, "MenuMan", {0.5f, 1}, {200, 200});
    man->transform.anchoredPosition = {0, 110};
    theme::Icon(man, "Characters/menuman");
    popup->music = RoundSwitch(card, "Music", -70, 200, "\u266B");
    popup->sound = RoundSwitch(card, "Sounds", 70, 200, "\u266A");
    popup->backToGame = PillButton(card, "BackToGame", 50, {460, 110}, theme::play, theme::night, ElementType::continue_button);
    popup->backToMainMenu =
        PillButton(card, "BackToMainMenu", -90, {460, 100}, theme::glass, Color::White(), ElementType::back_to_menu_button);
    popup->exit = PillButton(card, "MoreGames", -220, {460, 100}, theme::glass, Color::White(), ElementType::quit_button);
    theme::ScaleAndFade(&root, "Card");
}

// One language: its flag, which is the button, and its name under it.
void BuildLanguage(GameObject& root) {
    root.transform.isRect = true;
    root.transform.sizeDelta = {240, 160};
    auto* flag = root.AddComponent<Image>();
    flag->preserveAspect = true;
    flag->sprite = ShapeSprites::RoundedPanel(20);
    root.AddComponent<Button>();
    theme::PressDown(&root);
    GameObject* name = theme::Element(&root, "Text", {0.5f, 0}, {300, 56});
    name->transform.pivot = {0.5f, 1};
    name->transform.anchoredPosition = {0, -10};
    auto* label = name->AddComponent<Text>();
    label->fontSize = 36;
    label->bold = true;
    label->color = Color::White();
    label->alignment = TextAnchor::MiddleCenter;
    label->bestFit = true;
    label->resizeTextMinSize = 18;
    label->resizeTextMaxSize = 36;
}

// The list of the build's languages on a card, with a close button.
void BuildLanguagePopup(GameObject& root) {
    root.transform.isRect = true;
    root.transform.Stretch();
    auto* shade = root.AddComponent<Image>();
    shade->color = theme::shade;
    GameObject* card = theme::Element(&root, "Card", {0.5f, 0.5f}, {640, 620});
    theme::Panel(card, theme::night, 44);
    GameObject* field = theme::Element(card, "Languages", {0.5f, 0.5f}, {600, 500});
    field->transform.anchoredPosition = {0, 10};
    auto* grid = field->AddComponent<GridLayoutGroup>();
    grid->cellSize = {240, 160};
    grid->spacing = {50, 90};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->childAlignment = TextAnchor::MiddleCenter;
    auto* popup = root.AddComponent<ui::LanguagePopup>();
    popup->field = field;
    Button* close = theme::RoundButton(card, "Close", {1, 1}, {-20, -20}, 42, "\u2715", 40, theme::accent);
    close->onClick.AddListener(Bind(popup, &ui::LanguagePopup::Hide));
    theme::ScaleAndFade(&root, "Card");
}

// What tells the six promotion popups apart.
struct Promotion {
    const char* templateName;
    const char* key;
    std::string content::DataManagerSettings::*link;
    ElementType text;
    ElementType goLabel;
};

constexpr Promotion promotions[] = {
    {"RatePopup", "rate", &content::DataManagerSettings::appUrl, ElementType::rate_text, ElementType::rate},
    {"WordsPopup", "promo_words", &content::DataManagerSettings::appUrl2, ElementType::words_text, ElementType::words_btn},
    {"StacksPopup", "promo_stacks", &content::DataManagerSettings::appUrl3, ElementType::stacks_text,
     ElementType::stacks_btn},
    {"MerchPopup", "promo_merch", &content::DataManagerSettings::appUrl4, ElementType::merch_text, ElementType::merch_btn},
    {"InstaPopup", "promo_instagram", &content::DataManagerSettings::appUrl5, ElementType::insta_text,
     ElementType::insta_btn},
    {"GeneralQuizPopup", "promo_generalquiz", &content::DataManagerSettings::appUrl6, ElementType::generalquiz_text,
     ElementType::generalquiz_btn},
};

// A promotion popup: the cat, the question, the go button with its reward,
// and "later" and "never" side by side.
void BuildPromotionPopup(GameObject& root, const Promotion& p) {
    root.transform.isRect = true;
    root.transform.Stretch();
    auto* shade = root.AddComponent<Image>();
    shade->color = theme::shade;
    auto* popup = root.AddComponent<ui::PromotionPopup>();
    popup->key = p.key;
    popup->link = p.link;
    GameObject* card = theme::Element(&root, "Card", {0.5f, 0.5f}, {620, 640});
    theme::Panel(card, theme::night, 44);
    GameObject* man = theme::Element(card, "Man", {0.5f, 1}, {190, 190});
    man->transform.anchoredPosition = {0, 100};
    theme::Icon(man, "Characters/winman");
    GameObject* question = theme::Element(card, "Question", {0.5f, 1}, {540, 200});
    question->transform.anchoredPosition = {0, -110};
    Text* text = theme::Wording(question, "Text", p.text, 40, Color::White(), TextAnchor::MiddleCenter);
    text->bestFit = true;
    text->resizeTextMinSize = 20;
    text->resizeTextMaxSize = 40;
    text->bold = false;
    popup->go = PillButton(card, "Go", -110, {460, 110}, theme::play, theme::night, p.goLabel);
    GameObject* reward = theme::Element(popup->go->gameObject(), "Reward", {1, 0.5f}, {120, 56});
    reward->transform.anchoredPosition = {-16, 0};
    reward->transform.pivot = {1, 0.5f};
    theme::Panel(reward, theme::WithAlpha(Color::Black(), 60), 28)->raycastTarget = false;
    theme::Label(reward, "Text", "+" + std::to_string(ui::PromotionPopup::reward), 30, Color::White());
    popup->go->GetComponentInChildren<Text>()->gameObject()->transform.sizeDelta = {-150, 0};
    popup->go->GetComponentInChildren<Text>()->gameObject()->transform.anchoredPosition = {-60, 0};
    GameObject* row = theme::Element(card, "Row", {0.5f, 0}, {560, 96});
    row->transform.anchoredPosition = {0, 40};
    auto side = [&](const std::string& name, float x, ElementType key) {
        GameObject* o = theme::Element(row, name, {0.5f, 0.5f}, {260, 90});
        o->transform.anchoredPosition = {x, 0};
        theme::Panel(o, theme::glass, 45);
        Text* label = theme::Wording(o, "Text", key, 32, Color::White(), TextAnchor::MiddleCenter, true);
        label->bestFit = true;
        label->resizeTextMinSize = 16;
        label->resizeTextMaxSize = 32;
        theme::PressDown(o);
        return o->AddComponent<Button>();
    };
    popup->later = side("Later", -140, ElementType::later);
    popup->never = side("Never", 140, ElementType::never);
    theme::ScaleAndFade(&root, "Card");
}

}  // namespace

void RegisterPopupTemplates() {
    for (const Promotion& p : promotions)
        Templates::Register(p.templateName, [&p](GameObject& root) { BuildPromotionPopup(root, p); });
    Templates::Register("MenuPopup", BuildMenuPopup);
    Templates::Register("Language", BuildLanguage);
    Templates::Register("LanguagePopup", BuildLanguagePopup);
}

}  // namespace app
