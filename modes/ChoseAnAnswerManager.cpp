/*
 * Plays a multiple-choice task from the stake to the result. OnStart opens the bet box for a new
 * task, whose confirm button starts HandleBet, or starts HandleBet directly when a bet is already
 * placed or bets are off. HandleBet lays out the answers and fills the static wrongAnswers and
 * animators, which ApplyHint and the second chance then work on. A pick runs AnswerButtonHandler,
 * which finishes through the UIManager's LevelCompleted or, with the second chance armed, opens
 * the board for another pick. LevelManager::isPaused is the lock between picks, and
 * LevelManager::completeLvlCoins carries the coins of the result.
 */
#include "modes/ChoseAnAnswerManager.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "content/CommonResources.h"
#include "content/SceneNames.h"
#include "content/UpperCase.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "level/CommonHints.h"
#include "level/HintPopup.h"
#include "level/LetterCase.h"
#include "level/LevelData.h"
#include "level/LevelManager.h"
#include "modes/BetBox.h"
#include "modes/ChoseAnAnswerBox.h"
#include "modes/CommonAnswers.h"
#include "modes/ImageTextManager.h"
#include "sound/MusicManager.h"

namespace modes {

using level::HintSlot;
using level::LevelManager;

namespace {

void SetFlag(engine::Button* button, const char* flag, bool value = true) {
    if (!button) return;
    if (auto* animator = button->GetComponent<engine::Animator>()) animator->SetBool(flag, value);
}

// Coin sums stay inside the 32-bit range however large the build's numbers are.
int32_t Clamped(int64_t value) {
    // Callers must widen to 64 bits before they add or negate, or the overflow happens before this
    // clamp sees it. Negating -2147483648 gives 2147483648 here, which comes back as 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void MoveForBanner(engine::GameObject* box) {
    if (box && ChoseAnAnswerManager::shiftForBanner)
        box->transform.anchoredPosition.y -= ChoseAnAnswerManager::bannerShift;
}

}  // namespace

std::optional<std::string> ChoseAnAnswerManager::TextBackground(const content::DataManagerSettings& settings) const {
    if (!settings.withoutImage) return std::nullopt;
    return settings.backgroundIfWithoutImage;
}

// The three popup arrays run in parallel: index 0 is removing one answer, 1 removing two, 2 the
// second chance. Reordering this one means reordering PopupHintTexts and PopupHintsOffered too.
std::array<HintSlot, 3> ChoseAnAnswerManager::PopupHints() const {
    return {HintSlot::RemoveOne, HintSlot::RemoveTwo, HintSlot::SecondChance};
}

std::optional<std::array<content::ElementType, 3>> ChoseAnAnswerManager::PopupHintTexts() const {
    using content::ElementType;
    return std::array{ElementType::disclose_answer_1, ElementType::disclose_answer_2, ElementType::chanse_to_mistake};
}

std::optional<std::array<bool, 3>> ChoseAnAnswerManager::PopupHintsOffered(const content::LevelInfo& record) const {
    // Once chanseUsed is set, an entry in disclosedAnswers is the wrong pick that spent the
    // chance, not a bought removal, so the count below would mislead and is skipped.
    if (record.levelBet == 0 || record.chanseUsed) return std::array{false, false, false};
    const size_t removed = record.disclosedAnswers.size();
    return std::array{removed <= 1, removed == 0, removed == 0};
}

bool ChoseAnAnswerManager::PopupHintsPriced(const content::LevelInfo* record) const {
    return record && record->levelBet != 0;
}

// The returned data holds the texts of the removed answers, for the record. RemoveOne also shrinks
// wrongAnswers, so a later draw comes from the buttons left; the second chance removes nothing and
// returns empty data.
level::HintData ChoseAnAnswerManager::ApplyHint(HintSlot slot) {
    switch (slot) {
        case HintSlot::RemoveOne: return Common::RemoveOneWrongAnswer(wrongAnswers);
        case HintSlot::RemoveTwo: return Common::RemoveTwoWrongAnswers(wrongAnswers);
        case HintSlot::SecondChance:
            Common::ChanseToMistake(animators, true);
            sound::MusicManager::Play("delete");
            return {};
        default: return {};
    }
}

void ChoseAnAnswerManager::Awake() {
    // These lists are static and outlive the component; without clearing them the hints would draw
    // from buttons of the previous task.
    animators.clear();
    wrongAnswers.clear();
    boxPrefab = Common::CreateFromPrefab("ChoseAnAnswerBox");
    betBoxPrefab = Common::CreateFromPrefab("BetBox");
    const content::DataManagerSettings* settings = level::LevelData::Settings();
    if (settings && settings->withoutImage) ImageTextManager::GrowForText(textArea, text);
}

engine::GameObject* ChoseAnAnswerManager::Main() const { return uiManager ? uiManager->main.get() : nullptr; }

bool ChoseAnAnswerManager::ChanceArmed() const {
    // Works because the second chance is offered only while disclosedAnswers is empty: the first
    // entry after the purchase can only be the pick that spent it.
    return levelData && levelData->chanseUsed && levelData->disclosedAnswers.empty();
}

void ChoseAnAnswerManager::OnStart(std::shared_ptr<content::LevelInfo> data) {
    levelData = data;
    if (engine::GameObject* slots = engine::GameObject::FindWithTag(tags::answer))
        slots->SetActive(false);
    else
        engine::Log::Warning("AnswerBox not founded");
    if (!LevelManager::imageText.empty() && textArea) {
        textArea->SetActive(true);
        if (text) text->text = LevelManager::imageText;
    }
    if (!data) return;
    const content::DataManagerSettings* settings = level::LevelData::Settings();
    const bool withoutBets = settings && settings->withoutBets;
    // A stake already in the record means the task is being resumed. Its answers come back without
    // a bet box and without a second charge, since freshStart is turned off before HandleBet looks
    // at it.
    if (data->levelBet != 0 || withoutBets) {
        freshStart = false;
        if (withoutBets) {
            // With no stake to price the hints from, the coins of the level take its place.
            LevelManager::CalculateValuesForHints(LevelManager::completeLvlCoins);
            StartCoroutine(HandleBet(data));
            level::HintPopup::needRestart = true;
        } else {
            StartCoroutine(HandleBet(data));
        }
        return;
    }
    engine::GameObject* box = betBoxPrefab && Main() ? engine::Object::Instantiate(betBoxPrefab, Main()) : nullptr;
    if (!box) return;
    MoveForBanner(box);
    betBox = box->GetComponent<BetBox>();
    if (!betBox) return;
    for (const auto& label : betBox->buttons) {
        engine::GameObject* holder = label ? label->gameObject()->parent() : nullptr;
        auto* button = holder ? holder->GetComponent<engine::Button>() : nullptr;
        if (!button) continue;
        int32_t value = 0;
        const std::string& t = label->text;
        // from_chars leaves value alone when the label does not start with a number, so such a
        // button stakes 0; a label of "50 coins" gives 50.
        std::from_chars(t.data(), t.data() + t.size(), value);
        button->onClick.AddListener(engine::Bind(this, &ChoseAnAnswerManager::ChooseBet, button, value));
    }
    if (betBox->betBut) {
        betBox->betBut->onClick.AddListener(engine::Bind(this, &ChoseAnAnswerManager::ConfirmBet));
        LevelManager::TryToEducate(content::ElementType::education_bet, betBox->betBut->gameObject());
    }
    LevelManager::isPaused = false;
}

void ChoseAnAnswerManager::ChooseBet(engine::Button* button, int32_t value) {
    LevelManager::CalculateValuesForHints(value);
    if (currentSelection) Common::ChangeColor(currentSelection);
    currentSelection = button;
    Common::ChangeColor(button);
    sound::MusicManager::Play("delete", 0.2f);
}

void ChoseAnAnswerManager::ConfirmBet() {
    if (!Common::EnoughCoinsForHint(HintSlot::Bet)) return;
    if (!currentSelection) return;
    if (betBox) engine::Object::Destroy(betBox->gameObject());
    betBox = nullptr;
    if (uiManager && uiManager->hintsButton)
        LevelManager::TryToEducate(content::ElementType::education_hints, uiManager->hintsButton->gameObject());
    StartCoroutine(HandleBet(levelData));
    level::HintPopup::needRestart = true;
    sound::MusicManager::Play("coins");
}

engine::Routine ChoseAnAnswerManager::HandleBet(std::shared_ptr<content::LevelInfo> data) {
    if (freshStart) level::UIManager::HintEvent(HintSlot::Bet);
    engine::GameObject* created = boxPrefab && Main() ? engine::Object::Instantiate(boxPrefab, Main()) : nullptr;
    if (!created) co_return;
    MoveForBanner(created);
    answerBox = created->GetComponent<ChoseAnAnswerBox>();
    if (!answerBox) co_return;

    std::vector<std::string> answers = LevelManager::wrongAnswers;
    // An empty wrong answer would be a blank button.
    std::erase_if(answers, [](const std::string& a) { return a.empty(); });
    const std::string right = level::LetterCase::Join(LevelManager::rightAnswer);
    answers.push_back(right);
    Common::ShuffleList(answers);
    // A task with fewer answers than the box has buttons leaves the rest hidden;
    // surplus wrong answers are left out (the right one always stays).
    const size_t slots = answerBox->buttons.size();
    if (answers.size() > slots && slots > 0) {
        auto rightAt = std::find(answers.begin(), answers.end(), right);
        // With four buttons and five answers, a right one at index 4 trades places with index 0,
        // and the resize then drops the answer that was moved to index 4.
        if (rightAt - answers.begin() >= static_cast<std::ptrdiff_t>(slots)) std::iter_swap(rightAt, answers.begin());
        answers.resize(slots);
    }

    // The box can vanish during the waits below, so it is held as a Ref and tested again after
    // each of them.
    engine::Ref<ChoseAnAnswerBox> box = answerBox;
    for (size_t i = 0; i < slots && !answers.empty(); ++i) {
        engine::Text* label = box ? box->buttons[i].get() : nullptr;
        engine::GameObject* holder = label ? label->gameObject()->parent() : nullptr;
        auto* button = holder ? holder->GetComponent<engine::Button>() : nullptr;
        if (!button) continue;
        if (auto* animator = button->GetComponent<engine::Animator>()) animators.emplace_back(animator);
        const std::string entry = answers.front();
        label->text = content::ToUpperForContent(entry);
        // Compared on the raw text, before upper-casing, so a wrong answer spelled exactly like
        // the right one counts as right.
        const bool isRight = entry == right;
        if (isRight)
            rightAnswerButton = button;
        else
            wrongAnswers.emplace_back(button);
        engine::Ref<engine::Button> self(button);
        button->onClick.AddListener([me = engine::Ref<ChoseAnAnswerManager>(this), isRight, self] {
            if (me) me->StartCoroutine(me->AnswerButtonHandler(isRight, self));
        });
        answers.erase(answers.begin());
        engine::Random::InitState(static_cast<int>(static_cast<uint32_t>(engine::Clock::LocalTicks())));
        co_await engine::WaitForSeconds(engine::Random::Range(0.1f, 0.45f));
        if (!box) co_return;
        holder->SetActive(true);
        // Restores what a resumed task had already lost. Disclosed texts are matched against the
        // label, which is upper-cased, so they have to be stored in that form. With chanseUsed set
        // the first entry is the spent pick, shown as wrong; otherwise the entries are removed
        // answers, hidden again.
        if (data && !data->disclosedAnswers.empty()) {
            const auto& disclosed = data->disclosedAnswers;
            if (data->chanseUsed) {
                if (label->text == disclosed.front()) {
                    SetFlag(button, "WrongOnStart");
                    button->interactable = false;
                }
            } else if (std::find(disclosed.begin(), disclosed.end(), label->text) != disclosed.end()) {
                SetFlag(button, "WrongHide");
                button->interactable = false;
            }
        }
    }
    // Done after the loop because only then does animators hold the whole row.
    if (ChanceArmed()) Common::ChanseToMistake(animators, true);
    answersReady = true;
    LevelManager::isPaused = false;
}

engine::Routine ChoseAnAnswerManager::AnswerButtonHandler(bool state, engine::Ref<engine::Button> button) {
    // The first pick takes the lock, so a second button pressed meanwhile does nothing. In this
    // method only the second-chance branch gives it back.
    if (LevelManager::isPaused) co_return;
    LevelManager::isPaused = true;
    sound::MusicManager::Play("blup");
    if (state) {
        if (ChanceArmed()) {
            // A second chance that was not needed is paid back: 100 coins and a price of 30 make
            // 130. This is settled before LevelCompleted starts.
            LevelManager::completeLvlCoins =
                Clamped(int64_t{LevelManager::completeLvlCoins} + LevelManager::Cost(HintSlot::SecondChance));
            Common::ChanseToMistake(animators, false);
        }
        if (uiManager) uiManager->StartCoroutine(uiManager->LevelCompleted(2.0f));
        SetFlag(button, "ClickedRight");
        co_await engine::WaitForSeconds(1.0f);
        sound::MusicManager::Play("trill", 0.8f);
        co_return;
    }
    SetFlag(button, "ClickedFalse");
    if (ChanceArmed()) {
        Common::ChanseToMistake(animators, false);
        auto* label = button ? button->GetComponentInChildren<engine::Text>(true) : nullptr;
        // The same wrong answer cannot be picked twice.
        if (button) button->interactable = false;
        // Raised with the label's text, the form HandleBet compares with when it marks the pick
        // again. Once the text is in the record ChanceArmed turns false, and the next wrong pick
        // ends the task.
        mistakeHappend.Raise(HintSlot::RemoveOne, label ? label->text : std::string());
        // Unlocked before the wait, so the player can pick again without sitting out the sound.
        LevelManager::isPaused = false;
        co_await engine::WaitForSeconds(1.0f);
        sound::MusicManager::Play("error", 0.8f);
        co_return;
    }
    StartCoroutine(HandleWrongAnswer());
}

engine::Routine ChoseAnAnswerManager::HandleWrongAnswer() {
    const content::DataManagerSettings* settings = level::LevelData::Settings();
    // A reward of 50 becomes -50 when the settings deduct, otherwise 0. The same LevelCompleted
    // closes the task as after a right pick, so the amount must be set before it starts.
    LevelManager::completeLvlCoins =
        settings && settings->deductCoinsWhenWrong ? Clamped(-int64_t{LevelManager::completeLvlCoins}) : 0;
    if (uiManager) uiManager->StartCoroutine(uiManager->LevelCompleted(2.0f));
    co_await engine::WaitForSeconds(1.0f);
    sound::MusicManager::Play("error", 0.8f);
    co_await engine::WaitForSeconds(0.2f);
    // Shown 1.2 seconds in, inside the 2 seconds handed to LevelCompleted.
    SetFlag(rightAnswerButton, "Right");
}

BetBox* ChoseAnAnswerManager::OpenBetBox() const { return betBox.get(); }

ChoseAnAnswerBox* ChoseAnAnswerManager::AnswerBox() const { return answerBox.get(); }

void ChoseAnAnswerManager::PressInOrder(int index) {
    std::vector<engine::Button*> order;
    if (betBox) {
        for (const auto& label : betBox->buttons)
            if (auto* holder = label ? label->gameObject()->parent() : nullptr)
                if (auto* b = holder->GetComponent<engine::Button>()) order.push_back(b);
    } else if (answerBox && answersReady) {
        // Only shown buttons are numbered. One that is shown but disabled keeps its number, so
        // with the second answer disabled key 3 still presses the third.
        for (const auto& label : answerBox->buttons)
            if (auto* holder = label ? label->gameObject()->parent() : nullptr)
                if (holder->activeInHierarchy())
                    if (auto* b = holder->GetComponent<engine::Button>()) order.push_back(b);
    }
    if (index < 0 || index >= static_cast<int>(order.size())) return;
    if (order[static_cast<size_t>(index)]->interactable) order[static_cast<size_t>(index)]->onClick.Invoke();
}

void ChoseAnAnswerManager::Update() {
    // Keys are for the board only while no popup has paused it.
    if (level::UIManager::levelCompleted) return;
    if (uiManager && uiManager->hintsPopup && uiManager->hintsPopup->activeSelf()) return;
    for (int i = 0; i < 4; ++i)
        if (engine::Input::GetKeyDown(std::string(1, static_cast<char>('1' + i)))) PressInOrder(i);
    if (betBox && betBox->betBut && (engine::Input::GetKeyDown("return") || engine::Input::GetKeyDown("keypad enter")))
        betBox->betBut->onClick.Invoke();
}

// The event is static, so listeners would stay for the next task; after this they have to
// subscribe again.
void ChoseAnAnswerManager::OnDestroy() { mistakeHappend.Clear(); }

void ChoseAnAnswerManager::ResetStatics() {
    wrongAnswers.clear();
    mistakeHappend.Clear();
    animators.clear();
    shiftForBanner = false;
    bannerShift = 0;
}

}  // namespace modes
