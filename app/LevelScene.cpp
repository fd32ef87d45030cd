#include "app/LevelScene.h"

#include <algorithm>
#include <cmath>

#include "app/CloserLookPrefabs.h"
#include "app/ComebackPrefabs.h"
#include "app/LevelModes.h"
#include "app/Theme.h"
#include "content/SceneNames.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "level/HintPopup.h"
#include "level/LevelData.h"
#include "level/LevelKeyboard.h"
#include "level/LevelManager.h"
#include "level/UIManager.h"
#include "ui/ResolutionSolver.h"

namespace app {

namespace {

using namespace engine;

using theme::canvasShortSide;
constexpr float barHeight = 110;
constexpr float answerHeight = 150;
constexpr float poolHeight = 230;
constexpr float poolMargin = 36;
constexpr int poolSpacing = 8;
// The column of picture, answer and pool: the screen's width less the bar's margins.
constexpr float columnWidth = theme::canvasShortSide - 40;
constexpr float cleanerWidth = 85;
constexpr float cleanerGap = 10;

// Sizes the answer slots to the room the screen gives them. One line: the
// slots are as wide as they can be up to a comfortable tile, narrower when a
// long answer needs the room, and never much taller than wide. Several lines:
// the grid's cells, as the level sized them, shrink only where the lines would
// leave the row or the band between picture and pool.
class SlotRowFit : public Component {
public:
    float maxWidth = 64;
    // The height the slots' band holds.
    float roomHeight = 150;

protected:
    bool RequiresRect() const override { return true; }
    void LateUpdate() override {
        const int count = gameObject()->childCount();
        if (count == 0) return;
        const Vector2 room{gameObject()->RectSize().x, roomHeight};
        if (auto* grid = GetComponent<GridLayoutGroup>()) {
            const int rows = std::max(1, grid->constraintCount);
            const int columns = (count + rows - 1) / rows;
            // The lines may reach into the margins beside the row, not past them.
            const float width =
                (room.x + 2 * rowMargin - grid->spacing.x * static_cast<float>(columns - 1)) / static_cast<float>(columns);
            const float height = (room.y - grid->spacing.y * static_cast<float>(rows - 1)) / static_cast<float>(rows);
            const float cellWidth = std::min(grid->cellSize.x, width);
            grid->cellSize = {cellWidth, std::min({grid->cellSize.y, height, cellWidth * maxTallness})};
            return;
        }
        auto* row = GetComponent<HorizontalLayoutGroup>();
        if (!row) return;
        float width = std::min(maxWidth, (room.x - row->spacing * static_cast<float>(count - 1)) / static_cast<float>(count));
        for (GameObject* slot : gameObject()->children()) {
            slot->transform.sizeDelta.x = width;
            slot->transform.sizeDelta.y = std::min({slotHeight, room.y, width * maxTallness});
        }
    }

private:
    static constexpr float slotHeight = 72;
    // What a grid of slots may take beyond each side of its row: the margins to
    // the screen edge and to the cleaning buttons are wider.
    static constexpr float rowMargin = 8;
    // Slots never stand taller than this many times their width.
    static constexpr float maxTallness = 1.8f;
};

// Lays the pool out in as few rows as keep its tiles largest: two rows of the
// build's usual pool size as before, more rows of smaller tiles for a long answer.
// The screen fitting's cells bound the tiles' height and the fewest rows (a
// banner at the bottom makes them shorter, a third-row build starts at three).
class PoolFit : public Component {
public:
    // Columns of the usual pool (half of fullLettersCount): fewer tiles are not made larger.
    int baseColumns = 8;
    float maxCell = 96;

protected:
    bool RequiresRect() const override { return true; }
    void LateUpdate() override {
        auto* grid = GetComponent<GridLayoutGroup>();
        const int count = gameObject()->childCount();
        if (!grid || count == 0) return;
        const Vector2 room = gameObject()->RectSize();
        float tallest = room.y;
        int fewestRows = 2;
        if (auto* solver = GetComponent<ui::ResolutionSolver>()) {
            if (solver->cells.y > 0) tallest = solver->cells.y;
            fewestRows = std::max(1, static_cast<int>(solver->rows));
        }
        float best = 0;
        int bestRows = fewestRows;
        for (int rows = fewestRows; rows <= std::max(fewestRows, count); ++rows) {
            const int columns = std::max(baseColumns, (count + rows - 1) / rows);
            const float width = std::floor((room.x - grid->spacing.x * static_cast<float>(columns - 1)) / static_cast<float>(columns));
            const float height = std::floor((room.y - grid->spacing.y * static_cast<float>(rows - 1)) / static_cast<float>(rows));
            const float cell = std::min({maxCell, width, std::floor(std::min(height, tallest) / 1.1f)});
            if (cell > best) {
                best = cell;
                bestRows = rows;
            }
        }
        grid->constraintCount = bestRows;
        grid->cellSize = {best, std::round(best * 1.1f)};
    }
};

// A square bar button with a glyph or an icon.
Button* BarButton(GameObject* bar, const std::string& name, float x, const std::string& glyph, const std::string& icon) {
    GameObject* o = theme::Element(bar, name, {0, 0.5f}, {84, 84});
    o->transform.pivot = {0.5f, 0.5f};
    o->transform.anchoredPosition = {x, 0};
    theme::Panel(o, theme::barButton, 24);
    auto* button = o->AddComponent<Button>();
    theme::PressDown(o);
    if (!icon.empty()) {
        GameObject* picture = theme::Element(o, "Icon", {0.5f, 0.5f}, {58, 58});
        theme::Icon(picture, icon);
    } else {
        theme::Label(o, "Text", glyph, 44, Color::White());
    }
    return button;
}

// Coins and the level number at the top, menu and hints at the sides.
void BuildTopBar(GameObject* canvas, level::UIManager& screen) {
    GameObject* bar = GameObject::Create("TopBar", canvas);
    bar->tag = tags::topBar;
    bar->transform.anchorMin = {0, 1};
    bar->transform.anchorMax = {1, 1};
    bar->transform.pivot = {0.5f, 1};
    bar->transform.sizeDelta = {0, barHeight};

    screen.menuButton = BarButton(bar, "MenuButton", 62, "\u2630", "");
    screen.hintsButton = BarButton(bar, "HintsButton", 158, "", "UI/hint");

    GameObject* levelPill = theme::Element(bar, "Level", {0.5f, 0.5f}, {120, 72});
    theme::Panel(levelPill, theme::levelPill, 36)->raycastTarget = false;
    screen.taskLevel = theme::Label(levelPill, "Text", "", 40, Color::White());

    GameObject* coins = theme::Element(bar, "Coins", {1, 0.5f}, {200, 72});
    coins->transform.anchoredPosition = {-20, 0};
    theme::Panel(coins, theme::levelPill, 36)->raycastTarget = false;
    // Its own canvas, so the full win popup can lift the count above itself.
    coins->AddComponent<Canvas>()->overrideSorting = true;
    GameObject* coin = theme::Element(coins, children::coinsIcon, {0, 0.5f}, {56, 56});
    coin->transform.anchoredPosition = {10, 0};
    theme::Icon(coin, "UI/coin");
    Text* count = theme::Label(coins, "Text", "", 38, theme::levelGold, TextAnchor::MiddleRight);
    count->gameObject()->transform.sizeDelta = {-96, 0};
    count->gameObject()->transform.anchoredPosition = {28, 0};
    count->gameObject()->tag = tags::coinText;
    auto* pulse = count->gameObject()->AddComponent<Animator>();
    AnimationClip drag;
    drag.name = "coinDrag";
    drag.Scale({{0, Vector3::One()}, {0.1f, {1.25f, 1.25f, 1}}, {0.25f, Vector3::One()}});
    AnimationClip still;
    still.name = "idle";
    // Short of coins: the count flashes red and shakes its head.
    AnimationClip shortOf;
    shortOf.name = "coinShort";
    shortOf.Tint({{0, theme::red}, {0.15f, theme::red}, {0.5f, theme::levelGold}})
        .Scale({{0, Vector3::One()}, {0.08f, {1.3f, 1.3f, 1}}, {0.2f, {1.05f, 1.05f, 1}}, {0.3f, {1.2f, 1.2f, 1}},
                {0.5f, Vector3::One()}});
    pulse->AddState("idle", still);
    pulse->AddState("coinDrag", drag);
    pulse->AddState("coinShort", shortOf);
    pulse->SetDefaultState("idle");
}

// The task-text panel over the lower part of the picture, hidden until a mode
// shows a text. Grown for a text that stands in for the picture, it fills the
// picture's place (the growth is fixed, so the resting height follows the frame).
void BuildTextPanel(GameObject* frame, float pictureSide, LevelSceneParts& parts) {
    const float inset = 18;
    const float restingHeight = std::max(100.0f, pictureSide - 2 * inset - 475);
    GameObject* panel = theme::Element(frame, "TextArea", {0.5f, 0}, {pictureSide - 2 * inset - 16, restingHeight});
    panel->transform.pivot = {0.5f, 0.5f};
    panel->transform.anchoredPosition = {0, inset + restingHeight / 2};
    theme::Panel(panel, theme::WithAlpha(Color::White(), 235), 28)->raycastTarget = false;
    Text* label = theme::Label(panel, "Text", "", 44, theme::ink);
    label->gameObject()->transform.sizeDelta = {-44, -28};
    label->bestFit = true;
    label->resizeTextMinSize = 18;
    label->resizeTextMaxSize = 44;
    label->bold = false;
    panel->SetActive(false);
    parts.textArea = panel;
    parts.text = label;
}

}  // namespace

LevelLayout ComputeLevelLayout() {
    LevelLayout l;
    l.height = theme::CanvasHeight();
    // The picture, the answer row and the pool share one column, as wide as the
    // bar's margins leave; a screen too short for it gives the picture what the
    // answer and the pool leave.
    l.pictureSide = std::min(columnWidth, l.height - barHeight - answerHeight - poolHeight - poolMargin);
    const float free = std::max(0.0f, l.height - barHeight - l.pictureSide - answerHeight - poolHeight - poolMargin);
    // A short gap under the bar; a quarter of what is left lifts the pool off the
    // bottom edge, the rest frames the answer between picture and pool.
    l.gap = std::min(free / 4, 40.0f);
    l.poolLift = poolMargin + (free - l.gap) / 4;
    l.pictureBottom = barHeight + l.gap + l.pictureSide;
    return l;
}

void BuildLevel() {
    const LevelLayout layout = ComputeLevelLayout();
    const float height = layout.height;
    const float pictureSide = layout.pictureSide;
    const float gap = layout.gap;
    const float poolLift = layout.poolLift;

    GameObject* controller = GameObject::Create("UIManager");
    auto* screen = controller->AddComponent<level::UIManager>();
    controller->AddComponent<level::LevelKeyboard>();

    GameObject* canvas = theme::MainCanvas(theme::levelBackground);

    BuildTopBar(canvas, *screen);

    // The picture in its frame, which takes the level colour.
    float y = -(barHeight + gap);
    GameObject* frame = theme::Element(canvas, "Task", {0.5f, 1}, {pictureSide, pictureSide});
    frame->tag = tags::task;
    frame->transform.anchoredPosition = {0, y};
    theme::Panel(frame, Color::White(), 40)->raycastTarget = false;
    GameObject* picture = GameObject::Create("Picture", frame);
    picture->transform.Stretch();
    picture->transform.sizeDelta = {-36, -36};
    auto* image = picture->AddComponent<Image>();
    image->sprite = Resources::LoadSprite("UI/default_picture");
    image->preserveAspect = true;
    image->raycastTarget = false;
    // The full win popup shows this picture again.
    picture->tag = tags::winImage;
    screen->taskImage = image;
    screen->border = frame;
    LevelSceneParts parts;
    parts.screen = screen;
    BuildTextPanel(frame, pictureSide, parts);
    const std::optional<content::CurrentTask> task = level::LevelData::GetData();
    screen->presenter = AttachPresenter(task ? task->gameType : content::GameType::Default, picture, parts);
    AddCloserLook(picture, screen->presenter.get());

    // The answer slots centred under the picture, the clear button at the left
    // end of the row and the delete button at the right. The row sits in the
    // middle of the band between the picture and the pool, so a second line
    // grows into the band evenly.
    const float bandTop = barHeight + gap + pictureSide;
    const float bandBottom = height - poolLift - poolHeight;
    y = -(bandTop + bandBottom) / 2;
    GameObject* answer =
        theme::Element(canvas, "Answer", {0.5f, 1}, {pictureSide - 2 * (cleanerWidth + cleanerGap), 75});
    answer->transform.pivot = {0.5f, 0.5f};
    answer->tag = tags::answer;
    answer->transform.anchoredPosition = {0, y};
    auto* row = answer->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 4;
    row->childAlignment = TextAnchor::MiddleCenter;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    answer->AddComponent<SlotRowFit>()->roomHeight = std::max(answerHeight, bandBottom - bandTop) - 10;
    screen->lettersFields = answer;

    GameObject* cleaning = theme::Element(canvas, "Clean", {0.5f, 1}, {pictureSide, 75});
    cleaning->transform.pivot = {0.5f, 0.5f};
    cleaning->tag = tags::clear;
    cleaning->transform.anchoredPosition = {0, y};
    auto addCleaner = [&](const std::string& name, float side, const std::string& glyph) {
        GameObject* o = theme::Element(cleaning, name, {side, 0.5f}, {cleanerWidth, 75});
        theme::Panel(o, theme::barButton, 22);
        theme::Label(o, "Text", glyph, 38, Color::White());
        theme::PressDown(o);
        return o->AddComponent<Button>();
    };
    screen->letterDeleteButton = addCleaner("Delete", 1, "\u232B");
    screen->letterClearButton = addCleaner("Clear", 0, "\u2715");

    // The pool at the bottom, as wide as the picture above it.
    GameObject* pool = theme::Element(canvas, "Letters", {0.5f, 0}, {pictureSide, poolHeight});
    pool->tag = tags::letters;
    pool->transform.anchoredPosition = {0, poolLift};
    auto* grid = pool->AddComponent<GridLayoutGroup>();
    // Square-ish tiles as wide as the rows allow, up to a thumb's size (PoolFit).
    const content::DataManagerSettings* settings = level::LevelData::Settings();
    int letters = settings ? std::max(1, settings->fullLettersCount) : 16;
    grid->spacing = {static_cast<float>(poolSpacing), 14};
    grid->constraint = GridLayoutGroup::Constraint::FixedRowCount;
    grid->constraintCount = 2;
    grid->childAlignment = TextAnchor::MiddleCenter;
    pool->AddComponent<PoolFit>()->baseColumns = (letters + 1) / 2;
    screen->lettersBoard = pool;

    GameObject* popups = GameObject::Create("Main", canvas);
    popups->transform.Stretch();
    screen->main = popups;

    if (GameObject* pause = Object::Instantiate(Templates::Load("~PREFABS/MenuPopup"), canvas)) {
        pause->name = "MenuPopup";
        pause->SetActive(false);
        screen->menuPopup = pause;
    }

    GameObject* hints = Object::Instantiate(Templates::Load("~PREFABS/HintPopup"), canvas);
    if (hints) {
        hints->name = "HintPopup";
        hints->SetActive(false);
        screen->hintsPopup = hints;
        if (auto* popup = hints->GetComponent<level::HintPopup>()) popup->presenter = screen->presenter;
    }
    // The full win popup waits under the popup container until the task is solved.
    GameObject* win = Object::Instantiate(Templates::Load("~PREFABS/WinPopup"), popups);
    if (win) {
        win->name = "WinPopup";
        win->SetActive(false);
        screen->winPopup = win;
    }

    // Fitted to the screen and the banner once every element it moves exists.
    pool->AddComponent<ui::ResolutionSolver>();

    auto* levelManager = GameObject::Create("LevelManager")->AddComponent<level::LevelManager>();
    levelManager->screen = screen;
    ConnectPresenter(screen->presenter.get(), levelManager);
    CountLevelPlay();
}

void RegisterLevelScene() {
    SceneManager::RegisterScene("Level", BuildLevel);
}

}  // namespace app
