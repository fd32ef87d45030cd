/*
 * Builds the object trees of the popups and of a few small controls, and registers each builder
 * under a template name. A builder gets a bare root, lays out its children with the theme helpers,
 * puts the controlling component on the root and stores in that component's fields the objects it
 * works with. What a button does is mostly left to the component; only the language list's close
 * button and the cloud button get their listeners here. Builders keep no state between calls, so
 * each object made from a template gets its own tree.
 */
#include "app/PopupPrefabs.h"

#include "app/CloudFolder.h"
#include "app/Theme.h"
#include "app/MenuPrefabs.h"
#include "content/DataManagerSettings.h"
#include "content/ElementType.h"
#include "content/DataManager.h"
#include "content/SceneNames.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/gfx/ShapeSprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "sound/MusicManager.h"
#include "ui/Toast.h"
#include "ui/DebugButton.h"
#include "ui/GDPRdialog.h"
#include "ui/GDPRpopup.h"
#include "ui/GpSavesButton.h"
#include "ui/LanguagePopup.h"
#include "ui/MenuPopup.h"
#include "ui/PromotionPopup.h"
#include "ui/SavePopup.h"
#include "ui/ScrollContent.h"

namespace app {

namespace {

using namespace engine;
using content::ElementType;

// A wide button y above or below the card's middle whose label shrinks to fit.
Button* PillButton(GameObject* parent, const std::string& name, float y, Vector2 size, Color color, Color ink,
                   ElementType key) {
    // The 40 given as the font size is also the upper limit of the fitting below, so a label
    // starts at full size and can only shrink, down to 20. Only a height is taken: callers that
    // put two pills side by side pass 0 and overwrite the position afterwards.
    Button* button = theme::WideButton(parent, name, size, color, ink, key, 40);
    button->gameObject()->transform.anchoredPosition = {0, y};
    // Searched for straight after the button is made, while its own label is the only text added
    // to it. Callers that hang more text on the button do so after this returns.
    Text* label = button->GetComponentInChildren<Text>();
    label->bestFit = true;
    label->resizeTextMinSize = 20;
    label->resizeTextMaxSize = 40;
    return button;
}

// The level's pause menu: a dimmed screen with a card of the menu's buttons.
void BuildMenuPopup(GameObject& root) {
    GameObject* card = theme::DimmedCard(&root, {600, 720}, theme::night, 44);
    auto* popup = root.AddComponent<ui::MenuPopup>();
    GameObject* man = theme::Element(card, children::menuMan, {0.5f, 1}, {200, 200});
    // Anchored to the card's top edge and raised by 110, so the figure stands out above the card.
    // That works because this card has no RectMask2D; the language card has one and would cut it
    // off.
    man->transform.anchoredPosition = {0, 110};
    theme::Icon(man, "Characters/menuman");
    popup->music = theme::SoundSwitch(card, "Music", {-70, 200}, 52, true, theme::accent);
    popup->sound = theme::SoundSwitch(card, "Sounds", {70, 200}, 52, false, theme::accent);
    // The three pills are placed by their centres: this one covers -5 to 105, the next -140 to -40
    // and the last -270 to -170, which leaves gaps of 35 and 30. A change to one height or
    // position has to keep them apart, since no layout group does it.
    popup->backToGame = PillButton(card, "BackToGame", 50, {460, 110}, theme::play, theme::night, ElementType::continue_button);
    popup->backToMainMenu =
        PillButton(card, "BackToMainMenu", -90, {460, 100}, theme::glass, Color::White(), ElementType::back_to_menu_button);
    // The object is named MoreGames, yet it carries the quit text and is stored as the popup's
    // exit button. Go by the field, not by the object's name.
    popup->exit = PillButton(card, "MoreGames", -220, {460, 100}, theme::glass, Color::White(), ElementType::quit_button);
    // The card is passed as a path below the root, so the name of the child that DimmedCard makes
    // and this string have to agree.
    theme::ScaleAndFade(&root, "Card");
}

// One language: its flag, which is the button, and its name under it.
void BuildLanguage(GameObject& root) {
    root.transform.isRect = true;
    root.transform.sizeDelta = {240, 160};
    auto* flag = root.AddComponent<Image>();
    // The rounded panel is the first sprite; with the aspect kept, a flag put in its place is
    // fitted into the 240 by 160 box and not stretched to it.
    flag->preserveAspect = true;
    flag->sprite = ShapeSprites::RoundedPanel(20);
    root.AddComponent<Button>();
    theme::PressDown(&root);
    GameObject* name = theme::Element(&root, children::label, {0.5f, 0}, {300, 56});
    // With the pivot on its top edge and the anchor on the flag's bottom edge, the name hangs
    // outside the root's own box, from 10 to 66 below the flag. The list that holds these entries
    // has to leave that room between its rows.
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
    // Shown on the language being played.
    GameObject* current = theme::Element(&root, "Current", {1, 1}, {56, 56});
    current->transform.anchoredPosition = {-6, -6};
    current->AddComponent<Image>()->sprite = ShapeSprites::RoundedPanel(28);
    // The colour comes from LanguagePopup, so the mark here and the popup's own use of that
    // constant stay the same.
    current->GetComponent<Image>()->color = ui::LanguagePopup::currentColor;
    theme::Label(current, "Text", "\u2713", 34, theme::night);
    // Each new entry starts unmarked; otherwise every language in the list would show the tick
    // until something cleared it.
    current->SetActive(false);
}

// The list of the build's languages on a card under its title, with a close
// button: a grid of two columns that scrolls inside the card, beneath the
// title, when the build has more languages than the card shows.
void BuildLanguagePopup(GameObject& root) {
    constexpr float titleHeight = 120;
    GameObject* card = theme::DimmedCard(&root, {640, 860}, theme::night, 44);
    card->AddComponent<RectMask2D>();
    GameObject* field = GameObject::Create("Languages", card);
    // The field spans the card's full width along its top edge and starts with no height. Because
    // the pivot is at the top, any height it is given extends downwards from the title's side.
    field->transform.anchorMin = {0, 1};
    field->transform.anchorMax = {1, 1};
    field->transform.pivot = {0.5f, 1};
    field->transform.sizeDelta = {0, 0};
    auto* grid = field->AddComponent<GridLayoutGroup>();
    grid->cellSize = {240, 160};
    // The 90 between rows holds the names, which reach 66 below their flags, and leaves 24 before
    // the next row. Across, two cells and the gap take 240 + 50 + 240 = 530 of the card's 640, so
    // centring leaves 55 at each side.
    grid->spacing = {50, 90};
    // The list runs beneath the title band, so the first row must start below it: 120 + 10 = 130.
    // The bottom padding does the same for the names of the last row. In all, r rows need 130 +
    // 250r: two rows take 630 and fit the card, three take 880 and are taller than its 860.
    grid->padding.top = static_cast<int>(titleHeight) + 10;
    grid->padding.bottom = 90;
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->childAlignment = TextAnchor::UpperCenter;
    // The scroller sits on the card, which stays still, and is given the field as the content to
    // move.
    auto* scroller = card->AddComponent<ui::ScrollContent>();
    scroller->content = field;
    // The title is drawn after the list, on a band of the card's colour the list passes beneath.
    GameObject* heading = theme::Element(card, "Title", {0.5f, 1}, {640, titleHeight});
    heading->transform.pivot = {0.5f, 1};
    heading->AddComponent<Image>()->color = theme::night;
    Text* title = theme::Wording(heading, "Text", content::language_title, 44, Color::White(), TextAnchor::MiddleCenter,
                                 true);
    // Inset from the band by 100 at each side, so the longest title shrinks within 440 and does
    // not run under the close button, whose centre is 64 from the right edge.
    title->gameObject()->transform.sizeDelta = {-200, -30};
    title->bestFit = true;
    title->resizeTextMinSize = 20;
    title->resizeTextMaxSize = 44;
    auto* popup = root.AddComponent<ui::LanguagePopup>();
    popup->field = field;
    // Inside the card's corner, on the title band: the card clips what it holds.
    Button* close = theme::RoundButton(card, "Close", {1, 1}, {-64, -titleHeight / 2}, 42, "\u2715", 40, theme::accent);
    close->onClick.AddListener(Bind(popup, &ui::LanguagePopup::Hide));
    theme::ScaleAndFade(&root, "Card");
}

// What tells the six promotion popups apart.
struct Promotion {
    const char* templateName;
    const char* key;
    // A pointer to a member, not a string: it says which address of the settings a popup uses, and
    // yields a value only when applied to a settings object.
    std::string content::DataManagerSettings::*link;
    ElementType text;
    ElementType goLabel;
};

// Each row gives the template name, the component's key, the settings field, the question and the
// go label, in the order of the struct. Another popup of this kind needs only a new row, as
// registration loops over the array.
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
    GameObject* card = theme::DimmedCard(&root, {620, 640}, theme::night, 44);
    auto* popup = root.AddComponent<ui::PromotionPopup>();
    popup->key = p.key;
    // Only the choice of field is handed over. No settings are read while the popup is built, so
    // building it does not depend on their being loaded.
    popup->link = p.link;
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
    // Pivot and anchor are both on the right, so the badge keeps 16 from the button's right edge
    // and grows to the left. Its panel takes no taps, as it lies on top of the go button.
    reward->transform.pivot = {1, 0.5f};
    theme::Panel(reward, theme::WithAlpha(Color::Black(), 60), 28)->raycastTarget = false;
    // Written from the component's own constant, so the amount shown follows any change of the
    // reward.
    theme::Label(reward, "Text", "+" + std::to_string(ui::PromotionPopup::reward), 30, Color::White());
    // Makes room for the badge. In the 460 wide button the label becomes 310 wide and moves 60 to
    // the left, so it ends 95 right of the middle, about where the badge begins (230 - 16 - 120 =
    // 94). The label was created before the badge, so a search in child order meets it first and
    // not the badge's text.
    popup->go->GetComponentInChildren<Text>()->gameObject()->transform.sizeDelta = {-150, 0};
    popup->go->GetComponentInChildren<Text>()->gameObject()->transform.anchoredPosition = {-60, 0};
    GameObject* row = theme::Element(card, "Row", {0.5f, 0}, {560, 96});
    row->transform.anchoredPosition = {0, 40};
    // Builds one of the two quiet buttons. At 260 wide and centred on -140 and 140 they cover -270
    // to -10 and 10 to 270, a gap of 20 inside the 560 row. The corner radius of 45 is half the
    // height, which gives fully round ends.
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

// A paragraph of the interface text of key, shrinking to fit its box.
Text* Paragraph(GameObject* parent, const std::string& name, float y, Vector2 size, ElementType key, int fontSize,
                Color color) {
    GameObject* box = theme::Element(parent, name, {0.5f, 0.5f}, size);
    box->transform.anchoredPosition = {0, y};
    Text* text = theme::Wording(box, "Text", key, fontSize, color, TextAnchor::MiddleCenter);
    text->bold = false;
    text->bestFit = true;
    text->resizeTextMinSize = 18;
    // The size asked for is the upper limit of the fitting, so it must not be below the minimum of
    // 18; the calls here pass 34 to 40.
    text->resizeTextMaxSize = fontSize;
    text->lineSpacing = 1.1f;
    return text;
}

// The consent pair: white pills so the marking of the choice in force shows.
void ConsentPair(GameObject* parent, float y, Ref<Button>& yes, Ref<Button>& no) {
    // Both buttons are returned through the references, so callers pass the fields of their
    // component and need no further assignment. The first consent dialog and the menu's privacy
    // popup share this pair and so look alike.
    GameObject* row = theme::Element(parent, "Choice", {0.5f, 0.5f}, {560, 100});
    row->transform.anchoredPosition = {0, y};
    yes = PillButton(row, "Yes", 0, {250, 92}, Color::White(), theme::ink, ElementType::yes);
    // Replaces the centred position that PillButton set. The pills are 250 wide, so they cover
    // -263 to -13 and 13 to 263, within the 560 row.
    yes->gameObject()->transform.anchoredPosition = {-138, 0};
    no = PillButton(row, "No", 0, {250, 92}, Color::White(), theme::ink, ElementType::no);
    no->gameObject()->transform.anchoredPosition = {138, 0};
}

// A dimmed screen with a card of size under the upper-case heading of key.
GameObject* HeadedCard(GameObject& root, Vector2 size, ElementType key) {
    GameObject* card = theme::DimmedCard(&root, size, theme::night, 44);
    // The heading is 80 narrower than the card, for example 560 on a card of 640. Callers still
    // have to add their component, the pages or rows, and the closing call to ScaleAndFade.
    GameObject* heading = theme::Element(card, "Heading", {0.5f, 1}, {size.x - 80, 90});
    heading->transform.anchoredPosition = {0, -36};
    Text* title = theme::Wording(heading, "Text", key, 48, Color::White(), TextAnchor::MiddleCenter, true);
    title->bestFit = true;
    title->resizeTextMinSize = 24;
    title->resizeTextMaxSize = 48;
    return card;
}

// Two pages that an animator state turns between.
void PageStates(Animator* animator, const std::string& first, const std::string& second, const std::string& firstPage,
                const std::string& secondPage) {
    AnimationClip a, b;
    a.name = first;
    // Each clip sets both pages, not only the one it shows, so entering a state leaves exactly one
    // page active whatever was shown before. Two keys with the same value make a clip of 0.01
    // seconds that holds its setting.
    a.Active({{0, true}, {0.01f, true}}, firstPage).Active({{0, false}, {0.01f, false}}, secondPage);
    b.name = second;
    // The turn is faked by width: the pages are swapped at time 0, when the card is squeezed to
    // 0.02 of its width, and it then opens to full size in 0.14 seconds. The first state has no
    // such scaling, so the popup does not start with a turn.
    b.Scale({{0, {0.02f, 1, 1}}, {0.14f, Vector3::One()}}, "Card")
        .Active({{0, false}, {0.01f, false}}, firstPage)
        .Active({{0, true}, {0.01f, true}}, secondPage);
    animator->AddState(first, a);
    animator->AddState(second, b);
    animator->SetDefaultState(first);
}

// The consent dialog of the first start: the choice and the policy on the first
// page, a reminder that it can be changed on the second, one confirm for both.
void BuildConsentDialog(GameObject& root) {
    GameObject* card = HeadedCard(root, {640, 860}, ElementType::gdpr_consent_button);
    auto* dialog = root.AddComponent<ui::GDPRdialog>();
    GameObject* first = theme::Element(card, "Page1", {0.5f, 0.5f}, {640, 640});
    first->transform.anchoredPosition = {0, 40};
    Paragraph(first, "About", 170, {560, 170}, ElementType::gdpr_dialog1, 34, Color::White());
    Paragraph(first, "Question", 40, {560, 110}, ElementType::ads_dialog, 34, theme::gold);
    ConsentPair(first, -70, dialog->yes, dialog->no);
    dialog->policy = PillButton(first, "Policy", -190, {360, 84}, theme::glass, Color::White(), ElementType::learn_more);
    GameObject* second = theme::Element(card, "Page2", {0.5f, 0.5f}, {640, 640});
    second->transform.anchoredPosition = {0, 40};
    Paragraph(second, "Reminder", 40, {560, 300}, ElementType::gdpr_dialog2, 40, Color::White());
    // A child of the card and not of a page, so it stays when the pages change. It covers -405 to
    // -295, below the pages, whose lower edge is at -280.
    dialog->confirm = PillButton(card, "Confirm", -350, {460, 110}, theme::play, theme::night, ElementType::confirm);
    auto* animator = root.AddComponent<Animator>();
    // The paths start at the root, which holds the animator, and repeat the names given to the
    // pages above; renaming a page means changing its path too.
    PageStates(animator, "First", "Second", "Card/Page1", "Card/Page2");
    // The turn is driven by the animator's flag: setting "confirmed" to true moves it to the
    // second page.
    animator->OnBool("confirmed", true, "Second");
    theme::ScaleAndFade(&root, "Card");
}

// The privacy popup of the menu: the policy and a way to the ads page, where
// personalised ads are switched; back closes it from either page.
void BuildConsentPopup(GameObject& root) {
    GameObject* card = HeadedCard(root, {640, 760}, ElementType::gdpr_consent_button);
    auto* popup = root.AddComponent<ui::GDPRpopup>();
    GameObject* front = theme::Element(card, "Front", {0.5f, 0.5f}, {640, 520});
    front->transform.anchoredPosition = {0, 50};
    Paragraph(front, "About", 130, {560, 200}, ElementType::gdpr_dialog1, 34, Color::White());
    popup->ads = PillButton(front, "Ads", -30, {460, 100}, theme::accent, Color::White(), ElementType::personalized_ads_button);
    popup->policy = PillButton(front, "Policy", -150, {360, 84}, theme::glass, Color::White(), ElementType::learn_more);
    GameObject* page = theme::Element(card, "AdsPage", {0.5f, 0.5f}, {640, 520});
    page->transform.anchoredPosition = {0, 50};
    Paragraph(page, "Question", 90, {560, 160}, ElementType::ads_dialog, 38, theme::gold);
    ConsentPair(page, -60, popup->yes, popup->no);
    // Placed on the card itself so that it serves both pages. Their lower edge is at -210 and this
    // button's top at -250.
    popup->back = PillButton(card, "Back", -300, {400, 100}, theme::glass, Color::White(), ElementType::back_button);
    auto* animator = root.AddComponent<Animator>();
    // Only the two states are defined, with Front as the default. Unlike the first-start dialog,
    // no flag is tied to the second state here.
    PageStates(animator, "Front", "AdsConsentFlip", "Card/Front", "Card/AdsPage");
    theme::ScaleAndFade(&root, "Card");
}

// The offer of progress found in the cloud: its coins and categories, yes or no.
void BuildSavePopup(GameObject& root) {
    GameObject* card = HeadedCard(root, {640, 860}, ElementType::progress_header);
    auto* popup = root.AddComponent<ui::SavePopup>();
    GameObject* coins = theme::Element(card, "Coins", {0.5f, 1}, {220, 76});
    coins->transform.anchoredPosition = {0, -146};
    theme::Panel(coins, theme::pill, 38)->raycastTarget = false;
    GameObject* coin = theme::Element(coins, "Icon", {0, 0.5f}, {58, 58});
    coin->transform.anchoredPosition = {10, 0};
    theme::Icon(coin, "UI/coin");
    // Starts empty, like the list below, and is kept in a field for the component to fill. The box
    // runs from 74 to 198 across the 220 wide pill, which leaves the left part to the coin; right
    // alignment keeps the last digit in place as the number grows.
    popup->coins = theme::Label(coins, "Text", "", theme::type::label, theme::gold, TextAnchor::MiddleRight);
    popup->coins->gameObject()->transform.sizeDelta = {-96, 0};
    popup->coins->gameObject()->transform.anchoredPosition = {26, 0};
    GameObject* list = theme::Element(card, "Info", {0.5f, 0.5f}, {540, 330});
    list->transform.anchoredPosition = {0, 30};
    theme::Panel(list, theme::WithAlpha(Color::White(), 20), 24)->raycastTarget = false;
    popup->info = theme::Label(list, "Text", "", 30, Color::White());
    popup->info->gameObject()->transform.sizeDelta = {-40, -30};
    popup->info->bold = false;
    popup->info->bestFit = true;
    // The lower limit is smaller than for the other texts here, because the whole list has to fit
    // a fixed box of 500 by 300 that does not scroll.
    popup->info->resizeTextMinSize = 12;
    popup->info->resizeTextMaxSize = 30;
    Paragraph(card, "Question", -200, {560, 90}, ElementType::want_to_load, 34, theme::gold);
    GameObject* row = theme::Element(card, "Row", {0.5f, 0}, {560, 110});
    row->transform.anchoredPosition = {0, 50};
    popup->yes = PillButton(row, "Yes", 0, {260, 100}, theme::play, theme::night, ElementType::yes);
    popup->yes->gameObject()->transform.anchoredPosition = {-140, 0};
    popup->no = PillButton(row, "No", 0, {260, 100}, theme::glass, Color::White(), ElementType::no);
    popup->no->gameObject()->transform.anchoredPosition = {140, 0};
    theme::ScaleAndFade(&root, "Card");
}

// The cloud-save button: a cloud that pulses until the player is signed in; a
// tap compares the progress with the cloud copy now.
void BuildCloudButton(GameObject& root) {
    root.transform.isRect = true;
    // Under the coins of the top-right corner; the social row has the top left.
    root.transform.SetAnchors({1, 1});
    root.transform.pivot = {0.5f, 0.5f};
    root.transform.sizeDelta = {96, 96};
    // Measured from the top-right corner to the button's centre: it covers 22 to 118 from the
    // right edge and 104 to 200 below the top.
    root.transform.anchoredPosition = {-70, -152};
    auto* image = root.AddComponent<Image>();
    image->sprite = ShapeSprites::Circle(48);
    image->color = theme::WithAlpha(theme::accent, 140);
    theme::Label(&root, "Text", "\u2601", 50, Color::White());
    // The listener captures nothing and asks for the data manager at each tap, so it cannot hold
    // on to one that has gone. With no manager the tap still plays its sound but starts no
    // comparison.
    root.AddComponent<Button>()->onClick.AddListener([] {
        sound::MusicManager::Play("blup");
        if (content::DataManager* data = content::DataManager::Instance()) CloudFolder::SyncNow(*data);
    });
    auto* animation = root.AddComponent<Animation>();
    AnimationClip pulse;
    pulse.name = "Pulse";
    // Ping-pong plays the clip forwards and then backwards, so one full beat takes 1.6 seconds and
    // the scale never jumps from 1.1 back to 1.
    pulse.wrap = AnimationClip::Wrap::PingPong;
    pulse.Scale({{0, Vector3::One()}, {0.8f, {1.1f, 1.1f, 1}}});
    animation->AddClip(pulse);
    // Refers to the clip by name, so it must match the name set above.
    animation->playAutomatically = "Pulse";
    root.AddComponent<ui::GpSavesButton>();
}

// The developer's reset button: a small red disc in a bottom-left corner.
void BuildDebugButton(GameObject& root) {
    root.transform.isRect = true;
    root.transform.SetAnchors({0, 0});
    root.transform.pivot = {0.5f, 0.5f};
    root.transform.sizeDelta = {84, 84};
    root.transform.anchoredPosition = {60, 60};
    auto* image = root.AddComponent<Image>();
    // The circle's 42 is half the button's side of 84. With its centre 60 from both edges, the
    // disc keeps 18 clear of the corner's sides.
    image->sprite = ShapeSprites::Circle(42);
    image->color = theme::red;
    theme::Label(&root, "Text", "\u21BA", 46, Color::White());
    root.AddComponent<Button>();
    root.AddComponent<ui::DebugButton>();
}

// A short message at the bottom of the screen: white on the dark notice pill,
// taps going through it.
void BuildToast(GameObject& root) {
    root.transform.isRect = true;
    // A single anchor point at 18 percent of the parent's height, so the message keeps its
    // relative place on screens of different heights: on a parent 1920 high it is 345.6 above the
    // bottom.
    root.transform.SetAnchors({0.5f, 0.18f});
    root.transform.sizeDelta = {620, 110};
    root.AddComponent<ui::Toast>();
    theme::Panel(&root, theme::notice, 36)->raycastTarget = false;
    Text* text = theme::Label(&root, "Text", "", theme::type::body, Color::White());
    text->gameObject()->transform.sizeDelta = {-48, -24};
    text->bestFit = true;
    text->resizeTextMinSize = 18;
    text->resizeTextMaxSize = theme::type::body;
    text->raycastTarget = false;
}

}  // namespace

// Only ties names to builders; the trees are made when a template is used. Code that creates these
// objects finds them by these exact strings.
void RegisterPopupTemplates() {
    Templates::Register("Toast", BuildToast);
    // The lambda keeps a reference to its row, not a copy. That holds because the array has static
    // storage and outlives the registered builders; looping over a local or temporary list would
    // leave the references dangling.
    for (const Promotion& p : promotions)
        Templates::Register(p.templateName, [&p](GameObject& root) { BuildPromotionPopup(root, p); });
    Templates::Register("MenuPopup", BuildMenuPopup);
    Templates::Register("Language", BuildLanguage);
    Templates::Register("LanguagePopup", BuildLanguagePopup);
    // Two near names for different things: this is the first-start dialog with its confirm button,
    // while "GDPR" is the popup opened from the menu.
    Templates::Register("GDPR_dialog", BuildConsentDialog);
    Templates::Register("GDPR", BuildConsentPopup);
    Templates::Register("SavePopup", BuildSavePopup);
    Templates::Register("GP_button", BuildCloudButton);
    Templates::Register("DebugButton", BuildDebugButton);
}

}  // namespace app
