#include "app/MenuScene.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "app/CloudFolder.h"
#include "app/ComebackPrefabs.h"
#include "app/IconArt.h"
#include "app/PopupPrefabs.h"
#include "app/PromoScene.h"
#include "app/Survivors.h"
#include "app/Theme.h"
#include "content/CommonResources.h"
#include "content/DataManager.h"
#include "content/ElementType.h"
#include "content/Language.h"
#include "content/SceneNames.h"
#include "content/LocalizedContent.h"
#include "content/LocalizedText.h"
#include "content/SceneNames.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeapReserve.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/WorkerGroup.h"
#include "engine/gfx/ShapeSprites.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "sound/MusicManager.h"
#include "ui/BrowserTitle.h"
#include "ui/CoinsCounter.h"
#include "ui/DirectoryPopup.h"
#include "ui/IdleMotion.h"
#include "ui/MainMenuManager.h"
#include "ui/MenuTitle.h"
#include "ui/ScrollContent.h"

namespace app {

namespace {

using namespace engine;
using content::ElementType;

using theme::canvasShortSide;
constexpr float headerHeight = 132;
constexpr float coinsWidth = 196;

// A label whose text is the interface text of key, in upper case.
Text* Wording(GameObject* parent, const std::string& name, ElementType key, int fontSize, Color color) {
    return theme::Wording(parent, name, key, fontSize, color, TextAnchor::MiddleCenter, true);
}

// A wide button of the menu, y above or below the middle of its parent.
Button* WideButton(GameObject* parent, const std::string& name, float y, Vector2 size, Color color, Color ink,
                   ElementType key, int fontSize) {
    Button* button = theme::WideButton(parent, name, size, color, ink, key, fontSize);
    button->gameObject()->transform.anchoredPosition = {0, y};
    return button;
}

// A round glass button with a glyph, for the settings row and the headers.
Button* RoundButton(GameObject* parent, const std::string& name, Vector2 point, Vector2 offset, int radius,
                    const std::string& glyph, int fontSize) {
    return theme::RoundButton(parent, name, point, offset, radius, glyph, fontSize, theme::glass);
}

// Soft rings and discs behind everything, so the dark screen has some depth.
struct Spot {
    Vector2 point;
    Vector2 offset;
    int radius;
    int outline;
    Color color;
};

const std::vector<Spot>& Spots() {
    static const std::vector<Spot> spots{
        {{0, 1}, {40, -170}, 190, 0, theme::WithAlpha(theme::accent, 46)},
        {{1, 1}, {-30, -420}, 120, 18, theme::WithAlpha(theme::gold, 40)},
        {{1, 0}, {-60, 260}, 230, 0, theme::WithAlpha(theme::fill, 34)},
        {{0, 0}, {70, 120}, 110, 16, theme::WithAlpha(theme::red, 40)},
        {{0.5f, 0.5f}, {-250, 40}, 36, 0, theme::WithAlpha(Color::White(), 22)},
        {{0.5f, 0.5f}, {270, 140}, 22, 0, theme::WithAlpha(Color::White(), 26)},
    };
    return spots;
}

void Decorate(GameObject* canvas) {
    int i = 0;
    for (const Spot& s : Spots()) {
        GameObject* o = theme::Element(canvas, "Spot" + std::to_string(i++), s.point,
                                      {2.0f * s.radius, 2.0f * s.radius});
        o->transform.pivot = {0.5f, 0.5f};
        o->transform.anchoredPosition = s.offset;
        auto* image = o->AddComponent<Image>();
        image->sprite = ShapeSprites::Circle(s.radius, s.outline);
        image->color = s.color;
        image->raycastTarget = false;
    }
}

// The coins pill of a header.
void CoinsPill(GameObject* parent, Vector2 point, Vector2 offset) {
    GameObject* coins = theme::Element(parent, children::coinsPill, point, {coinsWidth, 72});
    coins->transform.anchoredPosition = offset;
    theme::Panel(coins, theme::pill, 36)->raycastTarget = false;
    GameObject* coin = theme::Element(coins, "Icon", {0, 0.5f}, {56, 56});
    coin->transform.anchoredPosition = {8, 0};
    theme::Icon(coin, "UI/coin");
    Text* count = theme::Label(coins, children::label, "", theme::type::label, theme::gold, TextAnchor::MiddleRight);
    count->gameObject()->transform.sizeDelta = {-90, 0};
    count->gameObject()->transform.anchoredPosition = {22, 0};
    coins->AddComponent<ui::CoinsCounter>()->text = count;
}

// The title, the character, Play, About, More games and the settings row.
GameObject* BuildButtons(GameObject* canvas, ui::MainMenuManager& menu, float height) {
    GameObject* buttons = GameObject::Create("Buttons", canvas);
    buttons->transform.Stretch();

    GameObject* title = theme::Element(buttons, "Title", {0.5f, 1}, {660, 120});
    title->transform.anchoredPosition = {0, -std::max(110.0f, height * 0.1f)};
    Text* first = theme::Label(title, "Text", "PICTURE", theme::type::display, Color::White());
    first->bestFit = true;
    first->resizeTextMinSize = 40;
    first->resizeTextMaxSize = theme::type::display;
    GameObject* banner = theme::Element(buttons, "Subtitle", {0.5f, 1}, {460, 96});
    banner->transform.anchoredPosition = {0, title->transform.anchoredPosition.y - 122};
    theme::Panel(banner, theme::play, 48)->raycastTarget = false;
    Text* rest = theme::Label(banner, "Text", "QUIZ", 70, theme::night);
    rest->gameObject()->transform.sizeDelta = {-40, 0};
    rest->bestFit = true;
    rest->resizeTextMinSize = 30;
    rest->resizeTextMaxSize = 70;
    auto* name = title->AddComponent<ui::MenuTitle>();
    name->first = first;
    name->rest = rest;

    GameObject* man = theme::Element(buttons, children::menuMan, {0.5f, 0.5f}, {270, 270});
    man->transform.anchoredPosition = {0, 150};
    theme::Icon(man, "Characters/menuman");

    menu.play = WideButton(buttons, "Play", -60, {470, 140}, theme::play, theme::night, ElementType::play_button, 62);
    // Play breathes now and then while the menu is left alone.
    auto* breath = menu.play->gameObject()->AddComponent<Animation>();
    AnimationClip idle;
    idle.name = "Idle";
    idle.Scale({{0, Vector3::One()}, {0.45f, {1.06f, 1.06f, 1}}, {0.9f, Vector3::One()}});
    breath->AddClip(idle);
    menu.play->gameObject()->AddComponent<ui::IdleMotion>();
    menu.about = WideButton(buttons, "About", -215, {400, 104}, theme::glass, Color::White(), ElementType::about_button,
                            theme::type::secondaryButton);
    menu.exit = WideButton(buttons, "MoreGames", -340, {400, 104}, theme::glass, Color::White(), ElementType::quit_button,
                           theme::type::secondaryButton);

    // The settings row; the language and consent buttons show when the build has them.
    GameObject* row = theme::Element(buttons, children::settingsRow, {0.5f, 0}, {500, 120});
    row->transform.anchoredPosition = {0, std::max(56.0f, height * 0.045f)};
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 34;
    layout->childAlignment = TextAnchor::MiddleCenter;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    menu.music = theme::SoundSwitch(row, "Music", {0, 0}, 52, true, theme::glass);
    menu.sounds = theme::SoundSwitch(row, "Sounds", {0, 0}, 52, false, theme::glass);
    // The language's code ("DE", "JA"); the first letters of its name when it has none.
    content::DataManager* data = content::DataManager::Instance();
    const std::string language = data ? data->ChosenLanguage() : Prefs::GetString("language", "english");
    std::string code = content::Language::Code(language);
    code = code.empty() ? language.substr(0, 2) : code.substr(0, code.find('_'));
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    menu.language = RoundButton(row, "Language", {0.5f, 0.5f}, {0, 0}, 52, code, 34);
    menu.language->gameObject()->SetActive(false);
    menu.gdpr = RoundButton(row, "Privacy", {0.5f, 0.5f}, {0, 0}, 52, "\u2139", 46);
    menu.gdpr->gameObject()->SetActive(false);
    return buttons;
}

// The about panel: the game's text on a card; a tap on the close button hides it.
GameObject* BuildAbout(GameObject* canvas, ui::MainMenuManager& menu) {
    GameObject* about = GameObject::Create("About", canvas);
    GameObject* card = theme::DimmedCard(about, {620, 620}, theme::card, 40);
    GameObject* man = theme::Element(about, "MenuMan", {0.5f, 0.5f}, {200, 200});
    man->transform.anchoredPosition = {0, 360};
    theme::Icon(man, "Characters/menuman");
    GameObject* heading = theme::Element(card, "Heading", {0.5f, 1}, {520, 90});
    heading->transform.anchoredPosition = {0, -40};
    Wording(heading, "Text", ElementType::about_button, 44, theme::ink);
    GameObject* body = theme::Element(card, "Body", {0.5f, 1}, {540, 380});
    body->transform.anchoredPosition = {0, -140};
    Text* text = Wording(body, "Text", ElementType::about_text, theme::type::body, theme::ink);
    text->gameObject()->GetComponent<content::LocalizedText>()->isToUpperNeeded = false;
    text->bold = false;
    text->bestFit = true;
    text->resizeTextMinSize = 16;
    text->resizeTextMaxSize = 32;
    text->lineSpacing = 1.15f;
    Button* close = WideButton(card, "Close", -250, {300, 90}, theme::accent, Color::White(), ElementType::back_button, 36);
    close->onClick.AddListener(Bind(&menu, &ui::MainMenuManager::CloseAbout));
    about->SetActive(false);
    return about;
}

// The category browser: a header with back, title and coins over a scrolling
// grid of cards. Built inactive: the cards are made when it first opens.
GameObject* BuildDirectories(GameObject* canvas, ui::MainMenuManager& menu) {
    GameObject* panel = GameObject::Create("Directories", canvas);
    panel->SetActive(false);
    panel->transform.Stretch();
    auto* fill = panel->AddComponent<Image>();
    fill->color = theme::night;
    fill->raycastTarget = false;

    // Body -> Scroll -> Viewport -> Content: the screen shape adjustment widens
    // the body, three levels above the cards' container.
    GameObject* body = GameObject::Create("Body", panel);
    body->transform.Stretch();
    body->transform.sizeDelta = {-40, -headerHeight};
    body->transform.anchoredPosition = {0, -headerHeight / 2};
    GameObject* scroll = GameObject::Create("Scroll", body);
    scroll->transform.Stretch();
    auto* catcher = scroll->AddComponent<Image>();
    catcher->color = Color(0, 0, 0, 0);
    GameObject* viewport = GameObject::Create("Viewport", scroll);
    viewport->transform.Stretch();
    // Cards scrolled out of the body are cut at its edges (and not drawn at all
    // when wholly outside).
    viewport->AddComponent<RectMask2D>();
    GameObject* content = GameObject::Create("Content", viewport);
    content->transform.anchorMin = {0, 1};
    content->transform.anchorMax = {1, 1};
    content->transform.pivot = {0.5f, 1};
    content->transform.sizeDelta = {0, 0};
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = {320, 330};
    grid->spacing = {24, 26};
    grid->padding.top = 26;
    grid->padding.bottom = 40;
    // As many columns as the width holds: two on a phone, more on a tablet.
    grid->constraint = GridLayoutGroup::Constraint::Flexible;
    grid->childAlignment = TextAnchor::UpperCenter;
    auto* scroller = scroll->AddComponent<ui::ScrollContent>();
    scroller->content = content;

    // The header is drawn after the cards, so cards scrolled up pass beneath it.
    GameObject* header = theme::Element(panel, "Header", {0.5f, 1}, {canvasShortSide, headerHeight});
    header->transform.anchorMin = {0, 1};
    header->transform.anchorMax = {1, 1};
    header->transform.sizeDelta = {0, headerHeight};
    auto* headerFill = header->AddComponent<Image>();
    headerFill->color = theme::deep;
    menu.back = RoundButton(header, "Back", {0, 0.5f}, {70, 0}, 44, "\u2190", 44);
    // The title takes the whole width between the back button and the coins, on
    // one line: a box too low for two lines at a readable size makes a long name
    // shrink rather than wrap.
    constexpr float titleLeft = 70 + 44 + 12;
    constexpr float titleRight = 20 + coinsWidth + 12;
    GameObject* heading = theme::Element(header, "Title", {0, 0.5f}, {0, 60});
    heading->transform.anchorMax = {1, 0.5f};
    heading->transform.pivot = {0.5f, 0.5f};
    heading->transform.sizeDelta = {-(titleLeft + titleRight), 60};
    heading->transform.anchoredPosition = {(titleLeft - titleRight) / 2, 0};
    auto* title = heading->AddComponent<ui::BrowserTitle>();
    title->text = theme::Label(heading, "Text", "", 40, Color::White());
    title->text->bestFit = true;
    title->text->resizeTextMinSize = 18;
    title->text->resizeTextMaxSize = 40;
    title->topLevelKey = ElementType::sharing_title;
    CoinsPill(header, {1, 0.5f}, {-20, 0});

    auto* browser = content->AddComponent<ui::DirectoryPopup>();
    browser->directoryButtonPrefab = Common::CreateFromPrefab("DirectoryButton");
    browser->galleryPrefab = Common::CreateFromPrefab("Gallery");
    browser->back = menu.back;
    browser->mainTransform = canvas;
    browser->defaultPicturePath = "UI/default_picture";
    browser->lockedBar = theme::lockedTrack;
    return panel;
}

// Looks at the cloud folder once the menu has started (the data object is awake).
class CloudCheck : public Component {
protected:
    void Start() override {
        if (content::DataManager* data = content::DataManager::Instance()) CloudFolder::AtMenuStart(*data);
    }
};

// Keeps the pictures decoded ahead for the menu while it is loaded.
class MenuPictures : public Component {
public:
    std::vector<std::shared_ptr<Texture2D>> pictures;
};

// The pictures of the menu's first frame, decoded side by side before the
// builders ask for them one by one: its own, and the language list's flags when
// the list opens on that frame (a first start). The browser's picture of a
// category not begun waits for the browser.
std::vector<std::string> MenuPicturePaths() {
    std::vector<std::string> paths{"Characters/menuman", "UI/coin"};
    if (content::LocalizedContent(BuildSettings()).AsksForLanguage()) {
        const auto& languages = BuildSettings().Languages;
        paths.insert(paths.end(), languages.begin(), languages.end());
    }
    return paths;
}

// What the menu's first build needs, made while the window opens: its pictures,
// the sound switches' icons and the background's discs and rings, the shapes on
// three threads of their own. They end before the build begins (Take waits for
// them). The browser build has no threads: there the build makes everything
// when it asks.
struct MadeAhead {
    explicit MadeAhead(Resources::Batch batch) : pictures(std::move(batch)) {
#ifndef __EMSCRIPTEN__
        // The discs and rings by size, the largest first, each to the thread
        // with the least so far; the icons weigh about two large discs.
        std::vector<Spot> spots = Spots();
        std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.radius > b.radius; });
        std::array<std::vector<Spot>, shapeThreads> share;
        long load[shapeThreads] = {2L * spots.front().radius * spots.front().radius};
        for (const Spot& s : spots) {
            const auto least = std::min_element(load, load + shapeThreads) - load;
            share[least].push_back(s);
            load[least] += static_cast<long>(s.radius) * s.radius;
        }
        // A share the system refuses a thread for is left to the build.
        shapes.Start(shapeThreads, [share = std::move(share)](int k) { Draw(share[k], k == 0); });
#endif
    }
    ~MadeAhead() { Wait(); }
    std::vector<std::shared_ptr<Texture2D>> Take() {
        Wait();
        return pictures.Take();
    }
    bool Ready() const { return pictures.Ready() && shapes.Finished(); }
    void Wait() { shapes.Join(); }
    static void Draw(const std::vector<Spot>& spots, bool icons) {
        if (icons) {
            art::MusicNote();
            art::Speaker();
        }
        for (const Spot& s : spots) ShapeSprites::Circle(s.radius, s.outline);
    }
#ifndef __EMSCRIPTEN__
    static constexpr int shapeThreads = 3;
#endif
    Resources::Batch pictures;
    WorkerGroup shapes;
};

std::unique_ptr<MadeAhead>& Ahead() {
    static std::unique_ptr<MadeAhead> ahead;
    return ahead;
}

// What the menu's first frame allocates on a phone's screen, with its questions
// over it: labels, copies of pictures, panels (a tablet's takes more).
constexpr std::size_t firstFrameBytes = std::size_t{6} << 20;

// The pictures decoded ahead at boot, or decoded now.
std::vector<std::shared_ptr<Texture2D>> LoadMenuPictures() {
    if (!Ahead()) return Resources::LoadTextures(MenuPicturePaths());
    // The wait takes the pages the menu's first frame will write.
    HeapReserve::FillWhile(firstFrameBytes, [] { return !Ahead()->Ready(); });
    auto pictures = Ahead()->Take();
    Ahead().reset();
    return pictures;
}

}  // namespace

void BuildMenuScene() {
    CreateSurvivors();
    auto pictures = LoadMenuPictures();
    const float height = theme::CanvasHeight();

    GameObject* canvas = theme::MainCanvas(theme::night);
    Decorate(canvas);

    GameObject* menuObject = GameObject::Create("MainMenu");
    auto* menu = menuObject->AddComponent<ui::MainMenuManager>();
    menu->mainTransform = canvas;
    menu->moreGamesLink = BuildSettings().moreGamesUrl;
    menu->buttons = BuildButtons(canvas, *menu, height);
    // A build without the page of other games shows no button for it.
    if (menu->moreGamesLink.empty() && menu->exit) menu->exit->gameObject()->SetActive(false);
    CoinsPill(menu->buttons, {1, 1}, {-20, -24});
    menu->directories = BuildDirectories(canvas, *menu);
    menu->aboutTransform = BuildAbout(canvas, *menu);
    if (GameObject* languages = Object::Instantiate(Templates::Load("~PREFABS/LanguagePopup"), canvas)) {
        languages->SetActive(false);
        menu->languagePopup = languages;
        // The first start of a build with several languages asks for one.
        content::DataManager::showLanguagePopup = [popup = Ref<GameObject>(languages)] {
            if (popup) popup->SetActive(true);
        };
    }
    BuildPromotionFramework(canvas, *menu);
    BuildComeback(canvas, menu->buttons);
    menuObject->AddComponent<CloudCheck>();
    menuObject->AddComponent<MenuPictures>()->pictures = std::move(pictures);
}

void DecodeMenuPicturesAhead() { Ahead() = std::make_unique<MadeAhead>(Resources::DecodeAhead(MenuPicturePaths())); }

bool DecodeNextMenuPicture() { return Ahead() && Ahead()->pictures.DecodeNext(); }

void ForgetMenuPicturesAhead() { Ahead().reset(); }

void RegisterMenuScene() {
    SceneManager::RegisterScene("Menu", BuildMenuScene);
}

}  // namespace app
