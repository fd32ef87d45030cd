#include "app/PromoScene.h"

#include <cmath>
#include <algorithm>
#include <functional>

#include "app/Survivors.h"
#include "app/Theme.h"
#include "content/ElementType.h"
#include "content/SceneNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/gfx/ShapeSprites.h"
#include "engine/io/Resources.h"
#include "engine/ui/BackKey.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "promo/Dev_ButtonManager.h"
#include "promo/Dev_MainMenuManager.h"
#include "promo/Dev_NotificationManager.h"
#include "promo/Dev_PanelManager.h"
#include "promo/Dev_PlayerPrefsManager.h"
#include "promo/Dev_PromotionManager.h"
#include "promo/Dev_ServerManager.h"
#include "ui/MainMenuManager.h"
#include "ui/Toast.h"

namespace app {

namespace {

using namespace engine;
using content::ElementType;

// Goes with the 3 columns and 4 rows written into BuildMoreGamesPanel; another count needs its
// column count and height formula changed too.
constexpr int promotionButtons = 12;

// A function-local static, on by default. It is read only when a menu is being built, so a change
// takes effect at the next build and leaves a menu already on screen as it is.
bool& FrameworkEnabled() {
    static bool enabled = true;
    return enabled;
}

// Shows its object's children only while the promotion panel has a picture to show.
class ShowWhenPromotionFilled : public Component {
public:
    Ref<Button> firstPromotion;
    Ref<GameObject> target;

protected:
    void Update() override {
        // BuildMoreGamesPanel creates its buttons non-interactable, so this flag doubles as the
        // sign that the first slot has been filled. An empty reference counts as not filled.
        const bool filled = firstPromotion && firstPromotion->interactable;
        // Comparing first limits SetActive to the frames where the state really changes.
        if (target && target->activeSelf() != filled) target->SetActive(filled);
    }
};

// Runs a call when the scene starts, after every object of it has woken.
class OnSceneStart : public Component {
public:
    std::function<void()> call;

protected:
    void Start() override {
        // An empty std::function throws when called, so a component without a call does nothing.
        if (call) call();
    }
};

// A dark full-screen layer with a card in the middle; built hidden.
GameObject* Popup(GameObject* canvas, const std::string& name, Vector2 cardSize, GameObject** card) {
    GameObject* panel = GameObject::Create(name, canvas);
    *card = theme::DimmedCard(panel, cardSize, theme::card, 40);
    theme::ScaleAndFade(panel, "Card");
    panel->SetActive(false);
    return panel;
}

// The button comes back without a listener; the caller binds it. Pairs use offsets of -135 and
// 135: with a width of 240 the centres lie 270 apart, which leaves a gap of 30.
Button* CardButton(GameObject* parent, const std::string& name, Vector2 point, Vector2 offset, Vector2 size,
                   Color color, ElementType key) {
    GameObject* o = theme::Element(parent, name, point, size);
    o->transform.anchoredPosition = offset;
    // A corner radius of half the height gives fully round ends: 84 high makes 42, 96 high makes
    // 48.
    theme::Panel(o, color, static_cast<int>(size.y / 2));
    auto* button = o->AddComponent<Button>();
    theme::Wording(o, "Text", key, 34, Color::White(), TextAnchor::MiddleCenter, true);
    return button;
}

Button* CloseButton(GameObject* card) {
    GameObject* o = theme::Element(card, "Close", {1, 1}, {84, 84});
    // With the pivot in the centre, the offset below places the middle of the circle 18 in from
    // both edges of the card. Its radius is 42, so it sticks out 24 past the top right corner.
    o->transform.pivot = {0.5f, 0.5f};
    o->transform.anchoredPosition = {-18, -18};
    auto* image = o->AddComponent<Image>();
    image->sprite = ShapeSprites::Circle(42);
    image->color = theme::accent;
    theme::Label(o, "Text", "\u2715", 40, Color::White());
    return o->AddComponent<Button>();
}

// The upper flag marks a heading: it sets the text in bold as well as in capitals. Body texts pass
// false.
Text* CardText(GameObject* card, const std::string& name, ElementType key, Vector2 offset, Vector2 size, int fontSize,
               bool upper) {
    GameObject* o = theme::Element(card, name, {0.5f, 1}, size);
    o->transform.anchoredPosition = offset;
    Text* text = theme::Wording(o, "Text", key, fontSize, theme::ink, TextAnchor::MiddleCenter, upper);
    text->bold = upper;
    // fontSize is the ceiling, not a fixed size: longer wording in some language may shrink to 16
    // to fit its box. Pass no fontSize below 16.
    text->bestFit = true;
    text->resizeTextMinSize = 16;
    text->resizeTextMaxSize = fontSize;
    return text;
}

// The card of the panel of other games: it fits squat screens too.
float MoreGamesCardHeight() { return std::min(1000.0f, theme::CanvasHeight() - 60); }

// A picture button's side in canvas units: the pictures shrink before the card leaves the screen.
float MoreGamesCell() { return std::min(180.0f, (MoreGamesCardHeight() - 160 - 3 * 26) / 4); }

// The panel of other games: a title, a grid of 12 picture buttons (waiting
// until the server client fills them) and a close button.
GameObject* BuildMoreGamesPanel(GameObject* canvas, promo::Dev_MainMenuManager& dev) {
    const float cardHeight = MoreGamesCardHeight();
    const float cell = MoreGamesCell();
    GameObject* card = nullptr;
    GameObject* panel = Popup(canvas, "MoreGamesPanel", {660, cardHeight}, &card);
    CardText(card, "Title", ElementType::quit_button, {0, -40}, {520, 80}, 46, true);
    GameObject* grid = theme::Element(card, "Grid", {0.5f, 0}, {3 * cell + 48, 4 * cell + 3 * 26});
    grid->transform.anchoredPosition = {0, 30};
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->cellSize = {cell, cell};
    layout->spacing = {24, 26};
    layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 3;
    layout->childAlignment = TextAnchor::MiddleCenter;
    for (int i = 0; i < promotionButtons; ++i) {
        GameObject* o = GameObject::Create("Game" + std::to_string(i), grid);
        o->transform.isRect = true;
        auto* image = o->AddComponent<Image>();
        image->sprite = ShapeSprites::RoundedPanel(28);
        image->type = Image::Type::Simple;
        image->preserveAspect = true;
        image->color = theme::track;
        theme::Label(o, "Text", "\u2026", 48, theme::soft);
        auto* button = o->AddComponent<Button>();
        // Nothing to open until a picture and its link arrive.
        button->interactable = false;
        auto* link = o->AddComponent<promo::Dev_ButtonManager>();
        button->onClick.AddListener(Bind(link, &promo::Dev_ButtonManager::OpenGameLink));
        dev.listOfMoreGamesButtons.push_back(button);
    }
    CloseButton(card)->onClick.AddListener(Bind(&dev, &promo::Dev_MainMenuManager::CloseMoreGamesPanel));
    BackKey::Add(panel, Bind(&dev, &promo::Dev_MainMenuManager::CloseMoreGamesPanel));
    return panel;
}

// The framework's own consent question: a card among the main buttons (hidden
// with them) over the character, between the title and Play, so it hides
// neither the game's name nor a button, since the answer is not needed to play.
// It opens as a popup, so nothing the menu makes later lies over it.
GameObject* BuildConsentPanel(GameObject* buttons, promo::Dev_MainMenuManager& dev) {
    // A phone's canvas leaves about 250 units between the title and Play.
    GameObject* panel = theme::Element(buttons, children::consentCard, {0.5f, 0.5f}, {640, 236});
    panel->transform.pivot = {0.5f, 0};
    panel->transform.anchoredPosition = {0, 14};
    GameObject* card = theme::Element(panel, "Card", {0.5f, 0.5f}, {640, 236});
    theme::Panel(card, theme::card, 36);
    theme::ScaleAndFade(panel, "Card");
    CardText(card, "Heading", ElementType::gdpr_consent_button, {0, -12}, {520, 48}, 32, true);
    CardText(card, "Body", ElementType::gdpr_dialog1, {0, -60}, {580, 80}, 26, false);
    panel->SetActive(false);
    CardButton(card, "Accept", {0.5f, 0}, {-135, 18}, {240, 70}, theme::confirm, ElementType::confirm)
        ->onClick.AddListener(Bind(&dev, &promo::Dev_MainMenuManager::AcceptGDPR));
    CardButton(card, "Decline", {0.5f, 0}, {135, 18}, {240, 70}, theme::soft, ElementType::no)
        ->onClick.AddListener(Bind(&dev, &promo::Dev_MainMenuManager::DeclineGDPR));
    return panel;
}

// Only the red button reaches ResetGameData. The other button and the back key both just close the
// popup, so leaving it by habit cannot wipe progress.
GameObject* BuildResetPanel(GameObject* canvas, promo::Dev_MainMenuManager& dev) {
    GameObject* card = nullptr;
    GameObject* panel = Popup(canvas, "ResetDataPanel", {620, 520}, &card);
    CardText(card, "Heading", ElementType::reset_progress_title, {0, -40}, {520, 80}, 44, true);
    CardText(card, "Body", ElementType::reset_progress_text, {0, -140}, {540, 180}, 32, false);
    CardButton(card, "Yes", {0.5f, 0}, {-135, 50}, {240, 96}, theme::red, ElementType::yes)
        ->onClick.AddListener(Bind(&dev, &promo::Dev_MainMenuManager::ResetGameData));
    CardButton(card, "No", {0.5f, 0}, {135, 50}, {240, 96}, theme::soft, ElementType::no)
        ->onClick.AddListener(Bind(&dev, &promo::Dev_MainMenuManager::CloseResetDataPopup));
    BackKey::Add(panel, Bind(&dev, &promo::Dev_MainMenuManager::CloseResetDataPopup));
    return panel;
}

// The single-app promotion: icon, name, a button to the store, close.
void BuildPromotionPanel(GameObject* canvas, promo::Dev_PromotionManager& promotion) {
    GameObject* card = nullptr;
    GameObject* panel = Popup(canvas, "PromotionPanel", {600, 640}, &card);
    GameObject* icon = theme::Element(card, "Icon", {0.5f, 1}, {260, 260});
    icon->transform.anchoredPosition = {0, -50};
    auto* image = icon->AddComponent<Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;
    GameObject* name = theme::Element(card, "Name", {0.5f, 1}, {520, 80});
    name->transform.anchoredPosition = {0, -330};
    Text* label = theme::Label(name, "Text", "", 44, theme::ink);
    label->bestFit = true;
    label->resizeTextMinSize = 18;
    label->resizeTextMaxSize = 44;
    CardButton(card, "Download", {0.5f, 0}, {0, 60}, {320, 104}, theme::confirm, ElementType::words_btn)
        ->onClick.AddListener(Bind(&promotion, &promo::Dev_PromotionManager::OpenLinkAndGetCredit));
    CloseButton(card)->onClick.AddListener(Bind(&promotion, &promo::Dev_PromotionManager::ClosePromotionPanel));
    BackKey::Add(panel, Bind(&promotion, &promo::Dev_PromotionManager::ClosePromotionPanel));
    promotion.promotionPanel = panel;
    promotion.appIconSprite = image;
    promotion.appNameUIText = label;
}

// Made without an anchor point because the row's layout group places it; only the size is set. The
// circle radius of 44 is half of 88.
Button* RoundGlyph(GameObject* row, const std::string& name, const std::string& glyph, Color color) {
    GameObject* o = GameObject::Create(name, row);
    o->transform.isRect = true;
    o->transform.sizeDelta = {88, 88};
    auto* image = o->AddComponent<Image>();
    image->sprite = ShapeSprites::Circle(44);
    image->color = color;
    theme::Label(o, "Text", glyph, 40, Color::White());
    return o->AddComponent<Button>();
}

// The row of social links, reset and the promotion panel at the top left of the
// main buttons; shown and hidden with them. Only what has somewhere to go is built.
GameObject* BuildSocialPanel(GameObject* buttons, promo::Dev_MainMenuManager& dev) {
    GameObject* row = theme::Element(buttons, "socialpanel", {0, 1}, {440, 100});
    row->transform.anchoredPosition = {20, -10};
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 18;
    layout->childAlignment = TextAnchor::MiddleLeft;
    // Without forced expansion the buttons stay together at the left. Four of them need 4 * 88 + 3
    // * 18 = 406, which fits the row's 440.
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    // The addresses are read once, while building, so they must be set on the manager before this
    // call.
    if (!dev.facebookUrl.empty())
        RoundGlyph(row, "Facebook", "f", theme::facebook)
            ->onClick.AddListener(Bind(&dev, &promo::Dev_MainMenuManager::OpenFacebook));
    if (!dev.instagramUrl.empty())
        RoundGlyph(row, "Instagram", "\u25CE", theme::instagram)
            ->onClick.AddListener(Bind(&dev, &promo::Dev_MainMenuManager::OpenInstagram));
    RoundGlyph(row, "Reset", "\u21BA", theme::glass)
        ->onClick.AddListener(Bind(&dev, &promo::Dev_MainMenuManager::OpenResetDataPopup));
    // The panel's own button appears once the panel has something to show.
    GameObject* holder = GameObject::Create("GamesHolder", row);
    // The holder stays active and runs the watcher while the button inside it is hidden.
    holder->transform.isRect = true;
    holder->transform.sizeDelta = {88, 88};
    GameObject* games = theme::Element(holder, "Games", {0.5f, 0.5f}, {88, 88});
    auto* gamesImage = games->AddComponent<Image>();
    gamesImage->sprite = ShapeSprites::Circle(44);
    gamesImage->color = theme::play;
    auto* gamesButton = games->AddComponent<Button>();
    theme::Label(games, "Text", "\u25A6", 44, theme::night);
    gamesButton->onClick.AddListener(Bind(&dev, &promo::Dev_MainMenuManager::OpenMoreGamesPanel));
    auto* watcher = holder->AddComponent<ShowWhenPromotionFilled>();
    // Needs BuildMoreGamesPanel to have run. With an empty list the watcher gets null and the
    // button stays hidden.
    watcher->firstPromotion = dev.listOfMoreGamesButtons.empty() ? nullptr : dev.listOfMoreGamesButtons[0].get();
    watcher->target = games;
    games->SetActive(false);
    return row;
}

// The client of the whole run; a copy made on a later menu start removes itself.
void CreateServerClient(const content::DataManagerSettings& s) {
    GameObject* o = GameObject::Create("Dev_ServerManager");
    o->SetActive(false);
    o->AddComponent<promo::Dev_PlayerPrefsManager>();
    auto* server = o->AddComponent<promo::Dev_ServerManager>();
    server->moreGamesTxtFileUrl = s.moreGamesTxtFileUrl;
    server->listMaxBytes = static_cast<std::size_t>(std::max(1, s.promoListMaxBytes));
    server->pictureMaxBytes = static_cast<std::size_t>(std::max(1, s.promoPictureMaxBytes));
    server->maxRecords = std::max(0, s.promoMaxRecords);
    server->requestTimeoutSeconds = s.promoRequestTimeoutSeconds;
    server->pictureBudgetBytes = static_cast<std::size_t>(std::max(1, s.promoPictureBudgetBytes));
    // The pictures are decoded no larger than the screen shows a button.
    server->buttonPictureSide = static_cast<int>(
        std::ceil(MoreGamesCell() * static_cast<float>(engine::Screen::height) / theme::CanvasHeight()));
    auto* reminder = o->AddComponent<promo::Dev_NotificationManager>();
    reminder->notificationDelay_Hours = s.notificationDelay_Hours;
    reminder->titleText = s.titleText;
    reminder->notificationText = s.notificationText;
    o->SetActive(true);
}

}  // namespace

void SetPromotionFrameworkEnabled(bool enabled) { FrameworkEnabled() = enabled; }

void BuildPromotionFramework(GameObject* canvas, ui::MainMenuManager& menu) {
    if (!FrameworkEnabled()) return;
    const content::DataManagerSettings& s = BuildSettings();
    CreateServerClient(s);

    GameObject* devObject = GameObject::Create("Dev_MainMenuManager");
    devObject->SetActive(false);
    auto* dev = devObject->AddComponent<promo::Dev_MainMenuManager>();
    dev->facebookUrl = s.facebookUrl;
    dev->instagramUrl = s.instagramUrl;
    dev->notice = [](content::ElementType key) { ui::Toast::Show(key); };
    // A build without a promotion list has nothing to ask consent for.
    GameObject* consent = s.moreGamesTxtFileUrl.empty() ? nullptr : BuildConsentPanel(menu.buttons, *dev);
    GameObject* moreGames = BuildMoreGamesPanel(canvas, *dev);
    dev->resetDataPanel = BuildResetPanel(canvas, *dev);
    auto* panels = devObject->AddComponent<promo::Dev_PanelManager>();
    panels->moreGamesPanel = moreGames;
    panels->gdprPanel = consent;
    dev->moreGamesPanel = moreGames;
    dev->gdprPanel = consent;

    auto* promotion = devObject->AddComponent<promo::Dev_PromotionManager>();
    promotion->moreGamesUrl = s.moreGamesUrl;
    promotion->fbUrl = s.facebookUrl;
    promotion->igUrl = s.instagramUrl;
    promotion->listOfGameNames = s.listOfGameNames;
    promotion->listOfGameLinks = s.listOfGameLinks;
    promotion->gameSpritePaths = s.listOfGameSprites;
    promotion->listOfGameSprites.resize(s.listOfGameSprites.size());
    BuildPromotionPanel(canvas, *promotion);
    menu.socialpanel = BuildSocialPanel(menu.buttons, *dev);
    // One promotion check per main-menu start: the 5th, 9th, 13th and 17th open a promotion.
    devObject->AddComponent<OnSceneStart>()->call = Bind(promotion, &promo::Dev_PromotionManager::CheckPromotions);
    devObject->SetActive(true);
}

}  // namespace app
