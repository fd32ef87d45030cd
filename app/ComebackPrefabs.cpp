/*
 * Builds the menu's daily gift card and statistics panel, and connects a level's events to the
 * counts kept in the data object. BuildComeback reads the build settings, sets the reminder hook
 * and makes the parts that are switched on; CountLevelPlay does the connecting for a level. The
 * objects are only laid out here: DailyGiftCard and StatsPanel get pointers to them, plus
 * callbacks, and decide when they show. Both cards start hidden.
 */
#include "app/ComebackPrefabs.h"

#include <algorithm>
#include <string>

#include "app/Survivors.h"
#include "app/Theme.h"
#include "content/DataManager.h"
#include "content/ElementType.h"
#include "content/SceneNames.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/ShapeSprites.h"
#include "engine/ui/BackKey.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "level/LevelManager.h"
#include "promo/Dev_NotificationManager.h"
#include "level/UIManager.h"
#include "sound/MusicManager.h"
#include "ui/DailyGiftCard.h"
#include "ui/StatsPanel.h"

namespace app {

namespace {

using namespace engine;
using content::ElementType;

// A dark full-screen layer with a light card in the middle; built hidden.
GameObject* CardLayer(GameObject* canvas, const std::string& name, Vector2 size, GameObject** card) {
    // Returns the layer, which is what gets shown and hidden, and gives the card back through the
    // pointer so that the caller can fill it.
    GameObject* layer = GameObject::Create(name, canvas);
    *card = theme::DimmedCard(layer, size, theme::card, 40);
    layer->SetActive(false);
    return layer;
}

Button* Close(GameObject* card) {
    return theme::RoundButton(card, "Close", {1, 1}, {-20, -20}, 42, "\u2715", 40, theme::accent);
}

Text* Line(GameObject* parent, const std::string& name, Vector2 offset, Vector2 size, int fontSize, Color color) {
    GameObject* o = theme::Element(parent, name, {0.5f, 1}, size);
    o->transform.anchoredPosition = offset;
    Text* text = theme::Label(o, "Text", "", fontSize, color);
    // A long translation shrinks from fontSize down to 18 instead of running out of its box.
    text->bestFit = true;
    text->resizeTextMinSize = 18;
    text->resizeTextMaxSize = fontSize;
    return text;
}

// The gift's card takes the character's place on the menu while there is a
// gift to take; the whole card is its button.
void BuildDailyGift(GameObject* buttons) {
    const auto& settings = BuildSettings();
    GameObject* card = theme::Element(buttons, "DailyGift", {0.5f, 0.5f}, {600, 264});
    card->transform.anchoredPosition = {0, 156};
    theme::Panel(card, theme::card, 40);
    theme::PressDown(card);
    GameObject* heading = theme::Element(card, "Heading", {0.5f, 1}, {520, 60});
    heading->transform.anchoredPosition = {0, -12};
    Text* title = theme::Wording(heading, "Text", content::daily_gift_title, 42, theme::ink, TextAnchor::MiddleCenter, true);
    title->bestFit = true;
    title->resizeTextMinSize = 24;
    title->resizeTextMaxSize = 42;

    // The card's keeper stays awake while the card is hidden, to show it.
    auto* gift = GameObject::Create("DailyGiftCard", buttons)->AddComponent<ui::DailyGiftCard>();
    // The character and the coin counter are looked up by name, so the menu has to have built them
    // under these buttons before this runs.
    gift->panel = card;
    gift->character = buttons->Find(children::menuMan);
    gift->counter = buttons->Find(std::string(children::coinsPill) + "/" + children::label);
    // The framework's consent question comes first: while it is open the
    // character keeps its place.
    Ref<GameObject> menuButtons(buttons);
    gift->waitWhile = [menuButtons] {
        // With the buttons or the consent card gone the answer is false, and nothing holds the
        // gift back.
        GameObject* consent = menuButtons ? menuButtons->Find(children::consentCard) : nullptr;
        return consent && consent->activeSelf();
    };
    gift->day = Line(card, "Day", {0, -68}, {520, 40}, theme::type::body, theme::ink);

    // One mark per day up to the cap, side by side.
    const int days = settings.dailyGiftDays;
    // The row is kept within 520 units. Seven days take the full step of 64 and a radius of 20, a
    // row of 448; twenty days get a step of 26 and a radius of 10.4, a row of exactly 520.
    const float step = std::min(64.0f, 520.0f / static_cast<float>(days));
    const float radius = std::min(20.0f, step * 0.4f);
    GameObject* marks = theme::Element(card, "Marks", {0.5f, 1}, {step * static_cast<float>(days), 48});
    marks->transform.anchoredPosition = {0, -112};
    for (int i = 0; i < days; ++i) {
        GameObject* mark = theme::Element(marks, "Mark" + std::to_string(i + 1), {0, 0.5f}, {2 * radius, 2 * radius});
        mark->transform.pivot = {0.5f, 0.5f};
        // Each mark is centred in its own step, so with a step of 64 the centres lie at 32, 96,
        // 160 and so on. This relies on the centre pivot set just above.
        mark->transform.anchoredPosition = {step * (static_cast<float>(i) + 0.5f), 0};
        auto* image = mark->AddComponent<Image>();
        image->sprite = ShapeSprites::Circle(static_cast<int>(radius));
        image->raycastTarget = false;
        gift->marks.push_back(image);
    }

    // The coins on the left, the word to take them on the right.
    GameObject* prize = theme::Element(card, "Prize", {0, 0}, {260, 80});
    prize->transform.anchoredPosition = {40, 16};
    GameObject* coin = theme::Element(prize, "Icon", {0, 0.5f}, {72, 72});
    theme::Icon(coin, "UI/coin");
    gift->coins = theme::Label(prize, "Text", "", 56, theme::ink, TextAnchor::MiddleLeft);
    // The size is relative to the 260 wide prize box: 86 less leaves 174, and moving the centre by
    // 43 puts the whole gap on the left. The number so starts at 86, clear of the 72 wide coin.
    gift->coins->gameObject()->transform.sizeDelta = {-86, 0};
    gift->coins->gameObject()->transform.anchoredPosition = {43, 0};
    GameObject* take = theme::Element(card, "Take", {1, 0}, {220, 80});
    take->transform.anchoredPosition = {-40, 16};
    // It looks like a button but takes no taps of its own; they belong to the card, whose button
    // covers the whole area.
    theme::Panel(take, theme::play, 40)->raycastTarget = false;
    theme::Wording(take, "Text", content::daily_gift_take, theme::type::small, theme::night, TextAnchor::MiddleCenter,
                   true);
    card->AddComponent<Button>()->onClick.AddListener(Bind(gift, &ui::DailyGiftCard::Take));
    // Drawn where the character is, under the questions and panels built after it.
    if (gift->character) card->SetSiblingIndex(gift->character->GetSiblingIndex() + 1);
    card->SetActive(false);
}

void BuildStats(GameObject* canvas, GameObject* buttons) {
    GameObject* card = nullptr;
    // Leaves 160 units of the canvas free; from a canvas height of 1220 up, the card stays at
    // 1060.
    const float height = std::min(1060.0f, theme::CanvasHeight() - 160);
    GameObject* layer = CardLayer(canvas, "PlayerStats", {640, height}, &card);
    GameObject* heading = theme::Element(card, "Heading", {0.5f, 1}, {520, 80});
    heading->transform.anchoredPosition = {0, -36};
    theme::Wording(heading, "Text", content::stats_title, 48, theme::ink, TextAnchor::MiddleCenter, true);

    GameObject* rows = theme::Element(card, "Rows", {0.5f, 1}, {560, height - 170});
    rows->transform.anchoredPosition = {0, -130};
    auto* grid = rows->AddComponent<GridLayoutGroup>();
    // Room for a build of every mode with every kind of help bought.
    constexpr int mostRows = 6 + content::gameTypeCount + content::hintKindCount;
    // Divides the height among the most rows there can be, less the spacing of 2, and stops at 44.
    // On a card of 1060 that is 850 units: 18 rows would reach the full 44, 19 would get about
    // 42.7.
    grid->cellSize = {560, std::min(44.0f, (height - 210) / mostRows - 2)};
    grid->spacing = {0, 2};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 1;
    grid->childAlignment = TextAnchor::UpperCenter;

    auto* stats = layer->AddComponent<ui::StatsPanel>();
    stats->panel = layer;
    stats->rows = rows;
    stats->card = card;
    // The same 210 that the cell height leaves out above; change the two together. With rowHeight,
    // which includes the spacing, it lets the panel work out a card height from a number of rows.
    stats->cardMargin = 210;
    stats->rowHeight = grid->cellSize.y + grid->spacing.y;
    // Makes one row for the panel, which supplies the texts; the look of a row is decided here.
    stats->addRow = [](GameObject* parent, const std::string& label, const std::string& value, bool heading) {
        GameObject* row = GameObject::Create("Row", parent);
        row->transform.isRect = true;
        const int size = heading ? theme::type::body : 26;
        Text* name = theme::Label(row, "Label", label, size, theme::ink, TextAnchor::MiddleLeft, heading);
        // Label and value share the 560 wide row and meet at 420. A heading's label runs from 0 to
        // 420, a plain one from 30 to 420, so plain rows are indented by 30. The value takes the
        // last 140.
        name->gameObject()->transform.sizeDelta = {heading ? -140.0f : -170.0f, 0};
        name->gameObject()->transform.anchoredPosition = {heading ? -70.0f : -55.0f, 0};
        name->bestFit = true;
        name->resizeTextMinSize = 14;
        name->resizeTextMaxSize = size;
        Text* number = theme::Label(row, "Value", value, size, theme::ink, TextAnchor::MiddleRight, heading);
        number->gameObject()->transform.sizeDelta = {-420, 0};
        number->gameObject()->transform.anchoredPosition = {210, 0};
    };
    Close(card)->onClick.AddListener(Bind(stats, &ui::StatsPanel::Hide));
    // The back key closes the panel through the same Hide as the round button.
    BackKey::Add(layer, Bind(stats, &ui::StatsPanel::Hide));
    theme::ScaleAndFade(layer, "Card");

    // Its button sits in the settings row, after the sound switches.
    GameObject* row = buttons->Find(children::settingsRow);
    // Without a settings row the panel exists but gets no button here.
    if (!row) return;
    Button* open = theme::RoundButton(row, "Stats", {0.5f, 0.5f}, {0, 0}, 52, "\u2605", 44, theme::glass);
    // The handler keeps a Ref and tests it, because the button and the panel sit in different
    // branches of the canvas and the panel may be gone first.
    open->onClick.AddListener([stats = Ref<ui::StatsPanel>(stats)] {
        if (!stats) return;
        sound::MusicManager::Play("blup");
        stats->Show();
    });
    // The index counts from zero, so this makes it the third in the row.
    open->gameObject()->SetSiblingIndex(2);
}

}  // namespace

void CountLevelPlay() {
    using level::HintSlot;
    // With statistics switched off no handler is connected, so neither hints nor solved tasks are
    // counted. Call this once per level, as each call adds another pair of handlers.
    if (!BuildSettings().playerStats) return;
    // The level's events are its own and go with it, so each level is connected anew.
    level::UIManager::OnHintUsed += [](HintSlot slot, const level::HintData&) {
        content::DataManager* data = content::DataManager::Instance();
        // A bet comes through the same event as the hints but is left out of the count.
        if (data && slot != HintSlot::Bet) data->CountHint(level::IndexOf(slot));
    };
    level::UIManager::OnLevelComplete += [] {
        using level::LevelManager;
        content::DataManager* data = content::DataManager::Instance();
        // A wrong pick of the multiple choice ends the task with nothing won.
        const bool lost = LevelManager::type == content::GameType::ChoseAnAnswer && LevelManager::completeLvlCoins <= 0;
        // The coin test applies to the multiple choice alone: there 0 coins means a lost task,
        // while a task of another mode counts as solved even when it gave none.
        if (data && !lost) data->CountSolved(LevelManager::type);
    };
}

void BuildComeback(GameObject* canvas, GameObject* buttons) {
    // The reminder hook is cleared before the setting is looked at, so a function from an earlier
    // menu does not stay when the gift is off.
    const auto& settings = BuildSettings();
    // Once today's gift is taken, the reminder on leaving points at tomorrow's.
    promo::Dev_NotificationManager::sooner = nullptr;
    if (settings.dailyGift)
        promo::Dev_NotificationManager::sooner = [](int64_t now) -> std::optional<promo::Dev_NotificationManager::Reminder> {
            const content::DataManager* data = content::DataManager::Instance();
            // Runs when a reminder is being planned, not when the menu is built, so it sees a gift
            // taken in between. No value means there is no sooner reminder: the data object is
            // gone, or today's gift is still waiting.
            if (!data || content::DailyGift::Load().lastDay != content::DailyGift::Today()) return std::nullopt;
            // The time is now plus the seconds left of the day: with 3600 left, the reminder falls
            // one hour after now.
            return promo::Dev_NotificationManager::Reminder{now + content::DailyGift::SecondsToNextDay(),
                                                            data->GetLocalizedValue(content::daily_gift_ready)};
        };
    // Null buttons skip both parts, while the reminder hook above depends on the setting alone.
    if (settings.playerStats && buttons) BuildStats(canvas, buttons);
    if (settings.dailyGift && buttons) BuildDailyGift(buttons);
}

}  // namespace app
