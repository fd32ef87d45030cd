/*
 * Runs the task screen from the moment a task is announced until its result is shown. Awake
 * subscribes to the level events; OnLevelStart then leads to SpawnTask, which sets picture and
 * colour and builds the letter pool and answer slots from LevelManager's lists, so those must be
 * filled first. LevelManager::isPaused holds back the answer check and the hint and menu buttons
 * until SpawnLetters has restored the helps already bought. From then on Update compares the slots
 * with the answer and starts LevelCompleted on a match. Paid helps go through UseHint, which works
 * on the same letters and slots.
 */
#include "level/UIManager.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

#include "ads/AdMob.h"
#include "content/CommonResources.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/Prefs.h"
#include "engine/ui/LayoutGroup.h"
#include "level/CommonHints.h"
#include "level/CommonLetters.h"
#include "level/CommonLevel.h"
#include "level/HintPopup.h"
#include "level/LetterCase.h"
#include "level/LevelData.h"
#include "level/LevelManager.h"
#include "sound/MusicManager.h"

namespace level {

using content::GameType;
using content::LevelInfo;

namespace {

// A single white pixel for the task image to stretch, used when a mode's text background has an
// empty name or its sprite cannot be created. Nothing is cached: each call builds a new texture.
std::shared_ptr<engine::Sprite> PlainWhiteSprite() {
    auto texture = std::make_shared<engine::Texture2D>(1, 1);
    texture->SetPixel(0, 0, engine::Color::White());
    texture->Apply();
    return engine::Sprite::Create(texture, engine::Rect(0, 0, 1, 1), {0.5f, 0.5f});
}

// The promotion popups in the order they are considered.
struct Promotion {
    // Pointers to members, so that one loop can read a different switch and period from the
    // settings for each row.
    bool content::DataManagerSettings::*enabled;
    // The preference that silences the popup: any stored value but 0 keeps it from opening.
    const char* key;
    // The number of solved tasks between two showings; 0 turns the popup off.
    int32_t content::DataManagerSettings::*period;
    const char* templateName;
};
constexpr Promotion promotions[] = {
    {&content::DataManagerSettings::isRatePopupNeeded, "rate", &content::DataManagerSettings::afterEeachLevel, "RatePopup"},
    {&content::DataManagerSettings::isWordsPopupNeeded, "promo_words", &content::DataManagerSettings::wordsafterEeachLevel,
     "WordsPopup"},
    {&content::DataManagerSettings::isStacksPopupNeeded, "promo_stacks",
     &content::DataManagerSettings::stacksafterEeachLevel, "StacksPopup"},
    {&content::DataManagerSettings::isMerchPopupNeeded, "promo_merch", &content::DataManagerSettings::merchafterEeachLevel,
     "MerchPopup"},
    {&content::DataManagerSettings::isInstaPopupNeeded, "promo_instagram",
     &content::DataManagerSettings::instaafterEeachLevel, "InstaPopup"},
    {&content::DataManagerSettings::isGeneralQuizPopupNeeded, "promo_generalquiz",
     &content::DataManagerSettings::generalquizafterEeachLevel, "GeneralQuizPopup"},
};

}  // namespace

// The subscriptions come before the settings are read, so a level opened without settings still
// has its listeners and SpawnTask can report the lack.
void UIManager::Awake() {
    letterPrefab = Common::CreateFromPrefab("Letter");
    letterFieldPrefab = Common::CreateFromPrefab("LetterField");
    levelCompleted = false;
    SubscribeForEvents();
    const content::DataManagerSettings* settings = LevelData::Settings();
    if (!settings) return;
    if (settings->disablePictureMoveInWithHand && taskImage && taskImage->gameObject()->parent()) {
        if (auto* animator = taskImage->gameObject()->parent()->GetComponent<engine::Animator>())
            animator->SetBool("hand", true);
    }
    // The debug button of the task screen (the scene wires its command).
    if (settings->debugButton && border)
        if (const engine::Template* debug = Common::CreateFromPrefab("DebugButton")) engine::Object::Instantiate(debug, border);
}

void UIManager::SubscribeForEvents() {
    // The click handlers hold this reference and test it, so a click that arrives after the screen
    // is gone does nothing.
    engine::Ref<UIManager> self(this);
    LevelManager::OnLevelStart += engine::Bind(this, &UIManager::SpawnTask);
    HintPopup::OnHintPopupClicked += engine::Bind(this, &UIManager::AddButtonsListeneres);
    // In this order; the first button missing stops the wiring there.
    struct Wiring {
        engine::Button* button;
        const char* name;
        std::function<void()> click;
    };
    const Wiring wiring[] = {
        {letterDeleteButton, "letterDeleteButton",
         [self] {
             if (self) Common::ClearField(self->letterFieldsList);
         }},
        {letterClearButton, "letterClearButton",
         [self] {
             if (self) Common::ClearAll(self->letterFieldsList);
         }},
        {hintsButton, "hintsButton",
         [self] {
             if (self && !LevelManager::isPaused && self->hintsPopup) self->hintsPopup->SetActive(true);
         }},
        {menuButton, "menuButton",
         [self] {
             if (self && !LevelManager::isPaused && self->menuPopup) self->menuPopup->SetActive(true);
         }},
    };
    for (const Wiring& w : wiring) {
        if (!w.button) {
            engine::Log::Error(std::string("There is no reference to ") + w.name);
            return;
        }
        w.button->onClick.AddListener(w.click);
    }
    if (!LevelData::Exists()) {
        engine::Log::Error(LevelData::screenStartFromMenu);
        return;
    }
    // Payment hangs on the event, not on UseHint: the coins go when HintEvent reports a help,
    // which UseHint does after carrying it out.
    OnHintUsed += [](HintSlot hint, const HintData&) { LevelData::SpendCoins(hint); };
}

// The mode is not looked at here: it speaks through the attached presenter.
void UIManager::SpawnTask(std::shared_ptr<LevelInfo> data, GameType) {
    const content::DataManagerSettings* found = LevelData::Settings();
    if (!data || !found) {
        engine::Log::Error(LevelData::screenStartFromMenu);
        return;
    }
    const content::DataManagerSettings& settings = *found;
    // The answer row takes over 200 units of width once the cleaning buttons are gone.
    if (!UsesLetterBoard() || settings.removeCleaningButtons) {
        if (letterDeleteButton && letterDeleteButton->gameObject()->parent())
            letterDeleteButton->gameObject()->parent()->SetActive(false);
        if (lettersFields) lettersFields->transform.sizeDelta.x += 200;
    }

    // The picture is found by folder and task number: directory "animals" and level 12 give
    // "animals/12". It is needed even when a text background replaces it, since the check below
    // leaves the image untouched without it.
    std::shared_ptr<engine::Sprite> picture =
        Common::CreateSprite(data->directoryName + "/" + std::to_string(data->currentLevel));
    const std::optional<std::string> background = presenter ? presenter->TextBackground(settings) : std::nullopt;
    if (!picture || !taskImage) {
        engine::Log::Warning("You made a mistake in filenames in the Resources folder or there is no required sprite probably");
    } else if (background) {
        // An empty name asks for plain white; a named sprite that cannot be created ends up the
        // same way.
        std::shared_ptr<engine::Sprite> sprite = background->empty() ? nullptr : Common::CreateSprite(*background);
        taskImage->sprite = sprite ? sprite : PlainWhiteSprite();
        if (auto* parent = taskImage->gameObject()->parent())
            if (auto* animator = parent->GetComponent<engine::Animator>()) animator->SetBool("hand", true);
    } else {
        taskImage->sprite = picture;
    }

    if (settings.colors.empty()) {
        engine::Log::Warning("The build has no level colours");
    } else {
        // Five colours give Range(0, 4), so indexes 0 to 3; a single colour gives Range(0, 1), so
        // index 0, where count - 1 alone would leave an empty range.
        int count = static_cast<int>(settings.colors.size());
        // The last colour of the palette is never picked (unless it is the only one).
        levelColor = settings.colors[engine::Random::Range(0, std::max(1, count - 1))];
    }
    Common::SetCoinsText();

    // Must stay below the picture and colour steps, because the presenter is promised that both
    // are settled when OnStart runs.
    if (presenter) presenter->OnStart(data);
    if (taskLevel) taskLevel->text = std::to_string(data->currentLevel);
    if (border)
        if (auto* frame = border->GetComponent<engine::Image>()) frame->color = levelColor;

    // The pool and slots must both exist before SpawnLetters starts, as it restores bought helps
    // on them. That coroutine also lifts the pause, so in a mode without a board this method does
    // not lead to it.
    if (UsesLetterBoard()) {
        letterList = CreateLetterList(LevelManager::fullList);
        letterFieldsList = CreateLetterFields(LevelManager::rightAnswerList);
        StartCoroutine(SpawnLetters(letterList, data));
    }
    sound::MusicManager::Play("start");
    OpenPromotionPopups(*data);
}

// Opens every promotion that is due, so several can appear for the same task.
void UIManager::OpenPromotionPopups(const LevelInfo& data) {
    const content::DataManagerSettings* found = LevelData::Settings();
    if (!found || !scheduledPopups) return;
    const content::DataManagerSettings& settings = *found;
    // Counts finished tasks, not the one being opened: with a period of 5 a popup is due at level
    // 6, where solved is 5, and next at level 11. Level 1 gives 0, which is excluded because 0 is
    // a multiple of every period.
    int solved = data.currentLevel - 1;
    for (const Promotion& p : promotions) {
        int period = settings.*p.period;
        // The test for a period of 0 has to stand before the remainder, which would otherwise
        // divide by zero.
        if (!(settings.*p.enabled) || engine::Prefs::GetInt(p.key, 0) != 0 || solved == 0 || period == 0 ||
            solved % period != 0)
            continue;
        // Popups whose template is not in the build are left out without a word.
        const engine::Template* popup = Common::CreateFromPrefab(p.templateName);
        if (popup && main) engine::Object::Instantiate(popup, main);
    }
}

void UIManager::AddButtonsListeneres(HintPopup* popup) {
    if (HintPopup::needRestart || !popup) return;
    // Button i sells entry i of this array, so its order must match the texts on the popup.
    // Without a presenter the three letter helps are sold.
    const std::array<HintSlot, 3> sold = presenter ? presenter->PopupHints() : ModePresenter::letterHints;
    for (size_t i = 0; i < sold.size() && i < popup->buttons.size(); ++i)
        if (popup->buttons[i]) popup->buttons[i]->onClick.AddListener(engine::Bind(this, &UIManager::UseHint, sold[i]));
}

// Carries out one paid help in a fixed order: check the coins, change the board or let the mode
// act, report the help through HintEvent, close the popup. Leaving early on a lack of coins means
// nothing is applied or charged.
void UIManager::UseHint(HintSlot slot) {
    if (!Common::EnoughCoinsForHint(slot)) {
        // Short of coins: the popup turns to the side that earns some.
        if (auto* popup = hintsPopup ? hintsPopup->GetComponent<HintPopup>() : nullptr) popup->OfferCoins();
        return;
    }
    // Stays empty for the letter helps; only a help carried out by the mode puts something in it.
    HintData data;
    switch (slot) {
        case HintSlot::RevealLetter:
            Common::RevealOneLetter(letterFieldsList, letterList, LevelManager::rightAnswerList);
            break;
        case HintSlot::RemoveLetters:
            Common::RemoveWrongLetters(letterFieldsList, letterList, LevelManager::rightAnswerList);
            break;
        case HintSlot::Solve: {
            // Gathered before SolveTask changes the slots, so the animation covers those the
            // player had open and leaves letters that were already locked in view.
            LetterFields open;
            for (const auto& field : letterFieldsList)
                if (field && !field->isLocked) open.push_back(field);
            Common::SolveTask(letterFieldsList, letterList, LevelManager::rightAnswerList);
            StartCoroutine(FillIn(std::move(open)));
            break;
        }
        default:
            if (presenter) data = presenter->ApplyHint(slot);
            break;
    }
    // Raised last, when the board already shows the help and data holds what the mode returned,
    // since listeners receive both the slot and that data.
    HintEvent(slot, std::move(data));
    if (hintsPopup) hintsPopup->SetActive(false);
}

void UIManager::HintEvent(HintSlot hint, HintData obj) { OnHintUsed.Raise(hint, std::move(obj)); }

// Sharing goes first because it sets isPaused, which makes the answer check skip the same frame.
void UIManager::Update() {
    CheckForSharing();
    CheckForRightAnswer();
}

void UIManager::CheckForSharing() {
    if (!LevelData::TakeShareRequest()) return;
    LevelManager::isPaused = true;
    StartCoroutine(Common::Share(main));
}

void UIManager::CheckForRightAnswer() {
    if (LevelManager::isPaused || !UsesLetterBoard()) return;
    if (letterFieldsList.empty()) return;
    LetterField* last = letterFieldsList.back();
    // An empty last slot means the answer is not finished, so nothing is compared. Forgetting the
    // shaken answer here lets the same wrong word shake again once it is completed anew.
    if (!last || !last->text || last->text->text.empty()) {
        shakenAnswer.clear();
        return;
    }
    // The slots' graphemes, not their labels: a label does not always lower back.
    for (const auto& field : letterFieldsList)
        if (field && !field->isEmpty) currentAnswer.push_back(field->identity);
    const Graphemes& right = LevelManager::rightAnswerNoSpaces;
    // With both ends given, std::equal also compares lengths, so a partly filled row cannot match.
    // LookAlike decides each pair instead of plain equality.
    if (std::equal(currentAnswer.begin(), currentAnswer.end(), right.begin(), right.end(), LetterCase::LookAlike)) {
        StartCoroutine(LevelCompleted(0));
        return;
    }
    // This runs every frame, so the remembered answer limits the shake to once per wrong word. A
    // row with a hole in the middle does not shake: 5 slots with 4 filled give size 4.
    if (currentAnswer.size() == letterFieldsList.size() && currentAnswer != shakenAnswer) {
        shakenAnswer = currentAnswer;
        StartCoroutine(ShakeWrongAnswer());
    }
    LevelManager::TryToEducate(content::ElementType::education_hints, hintsButton ? hintsButton->gameObject() : nullptr);
    // The list is a member that is gathered again on each check; kept, this frame's letters would
    // precede the next frame's.
    currentAnswer.clear();
}

// Marks the slots as wrong, shakes the row and restores both. Six steps of 0.04 s and a rest of
// 0.2 s keep the marking for about 0.44 s.
engine::Routine UIManager::ShakeWrongAnswer() {
    engine::Ref<engine::GameObject> row = lettersFields;
    if (!row) co_return;
    // A copy, because the coroutine runs over many frames and must unmark the same slots it
    // marked.
    const LetterFields slots = letterFieldsList;
    const engine::Vector2 home = row->transform.anchoredPosition;
    for (const auto& slot : slots)
        if (slot) slot->Paint(true);
    // A short decaying shake, a few canvas units to each side.
    for (float dx : {-16.0f, 14.0f, -11.0f, 8.0f, -5.0f, 2.0f}) {
        row->transform.anchoredPosition = {home.x + dx, home.y};
        co_await engine::WaitForSeconds(0.04f);
        if (!row) co_return;
    }
    // The last step leaves the row 2 units off, so it is put back exactly.
    row->transform.anchoredPosition = home;
    co_await engine::WaitForSeconds(0.2f);
    for (const auto& slot : slots)
        if (slot) slot->Paint();
}

// Plays the Solve help as letters appearing one by one, although the slots are already filled.
// While fillingIn is set, LevelCompleted holds back the result.
engine::Routine UIManager::FillIn(LetterFields slots) {
    fillingIn = true;
    // All texts are hidden before the first wait, so the solved word does not show ahead of the
    // animation.
    for (const auto& slot : slots)
        if (slot && slot->text) {
            slot->text->SetEnabled(false);
            if (auto* image = slot->GetComponent<engine::Image>()) image->color = slot->openColor;
        }
    for (const auto& slot : slots) {
        co_await engine::WaitForSeconds(fillInStep);
        // Skips a lost slot rather than ending the coroutine: fillingIn must be cleared below, or
        // LevelCompleted would wait forever.
        if (!slot || !slot->text) continue;
        slot->text->SetEnabled(true);
        slot->Paint();
    }
    fillingIn = false;
}

void UIManager::ClearAll() { Common::ClearAll(letterFieldsList); }

// Builds the pool in the order of chars, coloured with levelColor, which SpawnTask therefore picks
// beforehand. A missing template or board gives an empty list.
Letters UIManager::CreateLetterList(const Graphemes& chars) {
    Letters result;
    if (!letterPrefab || !lettersBoard) return result;
    engine::Ref<UIManager> self(this);
    for (const Grapheme& c : chars) {
        engine::GameObject* copy = engine::Object::Instantiate(letterPrefab, lettersBoard);
        if (auto* image = copy->GetComponent<engine::Image>()) image->color = levelColor;
        Letter* letter = copy->GetComponent<Letter>();
        if (!letter) continue;
        // The grapheme itself is kept beside its upper-case label, because answers are compared by
        // identity and not by what is displayed.
        letter->identity = c;
        if (letter->textField) letter->textField->text = LetterCase::UpperLabel(c);
        // The handler reads letterFieldsList at the time of the click; the slots do not exist yet
        // while the pool is being built.
        letter->Clicked += [self](Letter* clicked) {
            if (self) Common::LetterClick(clicked, self->letterFieldsList);
        };
        result.emplace_back(letter);
    }
    return result;
}

// Creates a cell for every grapheme but returns only those that take a letter. "ice cream" makes 9
// cells and 8 slots, which keeps the slots in step with the answer without gaps.
LetterFields UIManager::CreateLetterFields(const Graphemes& chars) {
    LetterFields result;
    const content::DataManagerSettings* found = LevelData::Settings();
    if (!letterFieldPrefab || !lettersFields || !found) return result;
    const content::DataManagerSettings& settings = *found;
    std::vector<engine::GameObject*> created;
    for (const Grapheme& c : chars) {
        engine::GameObject* copy = engine::Object::Instantiate(letterFieldPrefab, lettersFields);
        created.push_back(copy);
        // The cell of a gap stays in the row with its image off, so it still takes up space
        // between the words.
        if (LetterCase::IsGap(c)) {
            if (auto* image = copy->GetComponent<engine::Image>()) image->SetEnabled(false);
            continue;
        }
        LetterField* field = copy->GetComponent<LetterField>();
        if (!field) continue;
        field->screen = this;
        result.emplace_back(field);
        // With the cleaning buttons removed, each slot becomes a button that clears itself; equal
        // colours keep it from changing tint when pressed or disabled.
        if (settings.removeCleaningButtons) {
            auto* button = copy->AddComponent<engine::Button>();
            button->pressedColor = button->normalColor;
            button->disabledColor = button->normalColor;
            engine::Ref<LetterField> slot(field);
            button->onClick.AddListener([slot] { Common::Clear(slot); });
        }
    }
    // A right-to-left answer keeps its cells in reading order (the first letter
    // is the first cell), placed from the right: one line by reversing the
    // row, several lines by the grid starting at its upper right corner.
    if (LevelData::RightToLeft() && LevelManager::answerLines <= 1) {
        // Uses all cells, gaps included, so words stay apart. Cells A B C D get indexes 3, 2, 1, 0
        // and stand as D C B A, while the returned list keeps reading order.
        int count = static_cast<int>(created.size());
        for (int i = 0; i < count; ++i) created[i]->SetSiblingIndex(count - 1 - i);
    }
    return result;
}

// Fades the pool in letter by letter, replays the helps stored in the record, then hands the task
// to the player. Twelve letters take about 0.36 s, plus the 0.4 s pause before the replay.
engine::Routine UIManager::SpawnLetters(Letters letters, std::shared_ptr<LevelInfo> data) {
    for (const auto& ref : letters) {
        Letter* letter = ref;
        if (!letter) continue;
        if (auto* image = letter->GetComponent<engine::Image>()) image->SetEnabled(true);
        if (letter->textField) letter->textField->SetEnabled(true);
        if (auto* animation = letter->GetComponent<engine::Animation>()) animation->Play("FadeIn");
        co_await engine::WaitForSeconds(0.03f);
    }
    co_await engine::WaitForSeconds(0.4f);
    if (data) {
        // A count from the save can claim every letter of the answer or more;
        // the player is always left one letter to place, so the task is still
        // theirs to finish. The held count goes back into the record, so the
        // next save stores it.
        const int answerLetters = static_cast<int>(LevelManager::rightAnswerNoSpaces.size());
        // An answer of 5 letters allows 4 opened ones, so a stored 7 becomes 4; an empty answer
        // gives 0 instead of -1.
        const int most = std::max(0, answerLetters - 1);
        if (data->lettersOppened > most) {
            engine::Log::Warning(data->directoryName + ": lettersOppened " + std::to_string(data->lettersOppened) +
                                 " is not less than the answer's " + std::to_string(answerLetters) + " letters; " +
                                 std::to_string(most) + " is used");
            data->lettersOppened = most;
        }
        // Replayed directly, without HintEvent, so this screen does not report the help as used
        // again. The loop ends early when no letter could be revealed.
        for (int i = 0; i < data->lettersOppened; ++i)
            if (!Common::RevealLetter(letterFieldsList, letters, LevelManager::rightAnswerList)) break;
        if (data->isLettersRemoved)
            Common::RemoveWrongLetters(letterFieldsList, letters, LevelManager::rightAnswerList);
    }
    // Lifted last, so the answer check does not run while helps are still being restored.
    LevelManager::isPaused = false;
}

// Turns the single row of slots into a grid for an answer of two or more lines. symbolsInLine must
// be positive, as the cell width is divided by it.
engine::Routine UIManager::EditLettersFields(int symbolsInLine, int lines) {
    if (!lettersFields || symbolsInLine <= 0 || lines < 2) co_return;
    engine::Ref<engine::GameObject> container = lettersFields;
    // Each line beyond the first adds 70 units, so three lines add 140.
    container->transform.sizeDelta.y += 70.0f * static_cast<float>(lines - 1);
    if (auto* row = container->GetComponent<engine::HorizontalLayoutGroup>()) engine::Object::Destroy(row);
    // The removed row layout can outlive the Destroy call, so the grid is added only once it is
    // gone; the container itself may vanish during the wait.
    do {
        co_await engine::NextFrame();
        if (!container) co_return;
    } while (container->GetComponent<engine::HorizontalLayoutGroup>());

    const content::DataManagerSettings* settings = LevelData::Settings();
    bool removeButtons = settings && settings->removeCleaningButtons;
    bool rightToLeft = LevelData::RightToLeft();
    auto* grid = container->AddComponent<engine::GridLayoutGroup>();
    grid->spacing = {2, 3};
    grid->childAlignment = engine::TextAnchor::MiddleCenter;
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedRowCount;
    grid->constraintCount = lines;
    grid->startCorner =
        rightToLeft ? engine::GridLayoutGroup::Corner::UpperRight : engine::GridLayoutGroup::Corner::UpperLeft;
    float base = removeButtons ? 1200.0f : 850.0f;
    // The width is shared among the cells of one line: at a ratio of 1, 10 symbols get 120 units
    // each without cleaning buttons and 85 with them. A larger ratio narrows them.
    grid->cellSize = {base / Common::CheckScreenRatio() / static_cast<float>(symbolsInLine), 65};
}

// Announces the solved task at once, then waits before showing the result. Hiding the banner is
// disallowed only during that wait.
engine::Routine UIManager::LevelCompleted(float seconds) {
    levelCompleted = true;
    ads::AdMob::bannerHideAllowed = false;
    OnLevelComplete.Raise();
    co_await engine::WaitForSeconds(seconds);
    // The Solve hint's letters finish appearing before the result shows.
    while (fillingIn) co_await engine::NextFrame();
    ads::AdMob::bannerHideAllowed = true;
    co_await engine::WaitForEndOfFrame();

    const content::DataManagerSettings* settings = LevelData::Settings();
    // Missing settings count as a build without a win popup.
    bool withoutWinPopup = !settings || settings->withoutWinPopup;
    bool simplified = settings && settings->simplifiedWinPopup;
    const engine::Template* simplePopup = simplified ? Common::CreateFromPrefab("SimpleWinPopup") : nullptr;
    // A simplified build whose template is missing does not fall back to the full popup; it goes
    // straight on to the next task.
    if (!withoutWinPopup && simplePopup && main) {
        engine::Object::Instantiate(simplePopup, main);
    } else if (!withoutWinPopup && !simplified && winPopup) {
        winPopup->SetActive(true);
    } else {
        // No win popup in this build (or none built yet): straight on to the next task.
        sound::MusicManager::StopAll();
        Common::OnLevelComplete(LevelManager::infoTosave);
    }
}

// The events outlast the screen. A coin listener left behind would join the one the next screen
// adds, and a help would be charged twice.
void UIManager::OnDestroy() {
    OnHintUsed.Clear();
    OnLevelComplete.Clear();
}

void UIManager::ResetStatics() {
    levelColor = engine::Color::White();
    OnHintUsed.Clear();
    OnLevelComplete.Clear();
    levelCompleted = false;
    scheduledPopups = true;
}

}  // namespace level
