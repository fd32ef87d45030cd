/*
 * Loads the current task into static state that the popup, the keyboard and the screen share,
 * prices the helps and records their use. Awake prepares the task before Start announces it
 * through OnLevelStart. Helps used come back through UIManager::OnHintUsed into SetLevelState, and
 * a solved level through OnLevelComplete into SetNewGameState. These change the record in memory;
 * SaveCurrentGameState hands it to the listeners of OnDataSave.
 */
#include "level/LevelManager.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Saturating.h"
#include "level/AnswerLayout.h"
#include "level/CommonHints.h"
#include "level/CommonLevel.h"
#include "level/Education.h"
#include "level/HintPopup.h"
#include "level/LetterCase.h"
#include "level/LetterPool.h"
#include "level/LevelData.h"
#include "level/UIManager.h"

namespace level {

using content::GameType;
using content::LevelInfo;

void LevelManager::Awake() {
    Initialize();
    HintPopup::OnHintPopupClicked += engine::Bind(this, &LevelManager::ProvideHintsCost);
    UIManager::OnHintUsed += engine::Bind(this, &LevelManager::SetLevelState);
    UIManager::OnLevelComplete += [] { SetNewGameState(); };
}

void LevelManager::Start() { OnLevelStart.Raise(infoTosave, type); }

void LevelManager::OnDestroy() {
    SaveCurrentGameState();
    OnLevelStart.Clear();
}

// The argument is ignored, so the state is saved whichever value comes.
void LevelManager::OnApplicationPause(bool) { SaveCurrentGameState(); }

void LevelManager::OnApplicationQuit() { SaveCurrentGameState(); }

void LevelManager::Initialize() {
    // The table is static and would otherwise keep the last level's prices, such as those of a bet
    // not yet placed in this one.
    hintsCost = {};
    if (!PrepareTask()) engine::Log::Error(LevelData::startFromMenu);
    const content::DataManagerSettings* settings = LevelData::Settings();
    if (settings && settings->enableEducation) educ = gameObject()->AddComponent<Education>();
}

// Fills the static state in dependency order: answer, line layout, letters without gaps, prices,
// pool. With no task or settings it returns before touching any of it.
bool LevelManager::PrepareTask() {
    const std::optional<content::CurrentTask> task = LevelData::GetData();
    const content::DataManagerSettings* settings = LevelData::Settings();
    if (!task || !settings) return false;
    twoLineRightAnswer.clear();
    type = task->gameType;
    infoTosave = task->savedData;
    rightAnswer = LetterCase::Lower(task->rightAnswer);
    CalculateIsSecondLineRequired(rightAnswer);
    if (!twoLineRightAnswer.empty()) {
        // The screen has to lay out the extra lines; without it preparation stops here, before
        // prices and pool are set.
        if (!screen) return false;
        // The division counts on all lines having the same number of cells: 24 cells on 2 lines
        // make 12 per line.
        const int perLine = static_cast<int>(twoLineRightAnswer.size()) / answerLines;
        screen->StartCoroutine(screen->EditLettersFields(perLine, answerLines));
    }
    // Both blanks an author can write are gaps, so neither has to be spelled.
    rightAnswerNoSpaces = LetterCase::WithoutGaps(rightAnswer);
    imageText = task->imageText;
    imageDescription = task->imageDescription;
    wrongAnswers = task->wrongAnswers;
    completeLvlCoins = task->levelCost;
    SetCost(HintSlot::Solve, settings->solveTaskCost);
    SetCost(HintSlot::Pixelate, settings->pixelateCost);
    SetCost(HintSlot::Plank, settings->plankCost);
    SetCost(HintSlot::Erasure, settings->erasureCost);
    // A bet found in the save brings its prices back. This must follow the assignment of
    // completeLvlCoins, which the bet may replace with twice its value.
    if (infoTosave && infoTosave->levelBet != 0) CalculateValuesForHints(infoTosave->levelBet);
    // Gaps do not count towards the price: "ice cream" has 9 graphemes but 8 letters.
    int32_t letters = static_cast<int32_t>(rightAnswerNoSpaces.size());
    SetCost(HintSlot::RevealLetter, HintPrices::RevealLetter(settings->solveTaskCost, letters));
    SetCost(HintSlot::RemoveLetters, HintPrices::RemoveLetters(settings->solveTaskCost));
    // Needs rightAnswerNoSpaces and the line layout from above. The list comes back with the
    // answer's letters in front, so without the shuffle the pool would spell out the answer.
    fullList = CreateListOfLetters(LetterPool::Fillers(LevelData::RandomLetters()));
    Common::Shuffle(fullList);
    return true;
}

void LevelManager::CalculateIsSecondLineRequired(const Graphemes& answer) {
    const content::DataManagerSettings* settings = LevelData::Settings();
    twoLineRightAnswer = settings ? AnswerLayout::TwoLines(answer, settings->addSecondLineAfterXLetters) : Graphemes{};
    // Set before the size check below, which divides by it. An empty layout divides to 0, which is
    // why a one-line answer is measured by its own length there.
    answerLines = twoLineRightAnswer.empty() ? 1 : 2;
    // Lines longer than a screen holds (a long single word, or long words on
    // two lines) wrap onto more, shorter lines.
    if (twoLineRightAnswer.size() / static_cast<size_t>(answerLines) > maxCellsPerLine ||
        (twoLineRightAnswer.empty() && answer.size() > maxCellsPerLine)) {
        size_t lines = 1;
        twoLineRightAnswer = AnswerLayout::Wrapped(answer, maxCellsPerLine, maxAnswerLines, lines);
        answerLines = static_cast<int>(lines);
        // An empty twoLineRightAnswer is the mark of a one-line answer, which PrepareTask and
        // CreateListOfLetters test for, so a wrap that gives fewer than two lines is dropped.
        if (answerLines < 2) {
            twoLineRightAnswer.clear();
            answerLines = 1;
        }
    }
}

Graphemes LevelManager::CreateListOfLetters(const Graphemes& rndList) {
    // The cells follow the layout with its gaps, while the pool below is built from the letters
    // alone. With 8 letters and a fullLettersCount of 14, 6 fillers are added.
    rightAnswerList = twoLineRightAnswer.empty() ? rightAnswer : twoLineRightAnswer;
    const content::DataManagerSettings* settings = LevelData::Settings();
    if (!settings) return {};
    return LetterPool::Build(rightAnswerNoSpaces, rndList, settings->fullLettersCount,
                             [](int size) { return engine::Random::Range(0, size); });
}

// The data must hold the type its slot expects. For the scratch mask and the removed answers
// another type changes nothing; for the planks it clears the record.
void LevelManager::SetLevelState(HintSlot hint, const HintData& data) {
    if (!infoTosave) return;
    LevelInfo& info = *infoTosave;
    switch (hint) {
        case HintSlot::RevealLetter: ++info.lettersOppened; break;
        case HintSlot::RemoveLetters: info.isLettersRemoved = true; break;
        case HintSlot::Solve: break;  // the solved task is recorded by its completion
        case HintSlot::Pixelate: ++info.openedPictures; break;
        case HintSlot::Plank:
            if (auto* planks = std::get_if<std::vector<int32_t>>(&data))
                info.openedPlanks = *planks;
            else
                info.openedPlanks.reset();
            break;
        case HintSlot::Erasure:
            if (auto* path = std::get_if<std::string>(&data)) info.maskPath = *path;
            break;
        // Removed answers are appended, so those from RemoveOne and RemoveTwo add up in one list.
        case HintSlot::RemoveOne:
            if (auto* answer = std::get_if<std::string>(&data)) info.disclosedAnswers.push_back(*answer);
            break;
        case HintSlot::RemoveTwo:
            if (auto* answers = std::get_if<std::vector<std::string>>(&data))
                info.disclosedAnswers.insert(info.disclosedAnswers.end(), answers->begin(), answers->end());
            break;
        case HintSlot::SecondChance: info.chanseUsed = true; break;
        // Takes the bet from the price table, so CalculateValuesForHints must have put it there
        // first.
        case HintSlot::Bet: info.levelBet = Cost(HintSlot::Bet); break;
        default: break;  // a number outside the table is no hint
    }
}

// Buttons and helps are matched by position: button 1 gets the price of sold[1]. Without a
// presenter the letter hints are priced, and a mode that has no prices yet shows 0.
void LevelManager::ProvideHintsCost(HintPopup* popup) {
    if (!popup) return;
    const ModePresenter* mode = popup->presenter;
    const std::array<HintSlot, 3> sold = mode ? mode->PopupHints() : ModePresenter::letterHints;
    const bool priced = !mode || mode->PopupHintsPriced(infoTosave.get());
    for (size_t i = 0; i < sold.size() && i < popup->buttons.size(); ++i)
        if (engine::Button* button = popup->buttons[i])
            Common::SetUpCost(button->gameObject(), priced ? Cost(sold[i]) : 0);
}

// For a bet of 50, solving the level pays 100. With withoutBets the reward stays at the task's
// levelCost, and the 50 goes straight into the save as levelBet.
void LevelManager::CalculateValuesForHints(int32_t value) {
    SetCost(HintSlot::Bet, value);
    const content::DataManagerSettings* settings = LevelData::Settings();
    bool withoutBets = settings && settings->withoutBets;
    if (withoutBets) {
        if (infoTosave) infoTosave->levelBet = value;
    } else {
        completeLvlCoins = engine::SaturatingMul(2, value);
    }
    // The other two prices are worked out from this one, not from the bet.
    const int32_t removeOne = HintPrices::RemoveOneAnswer(value);
    SetCost(HintSlot::RemoveOne, removeOne);
    SetCost(HintSlot::RemoveTwo, HintPrices::RemoveTwoAnswers(removeOne));
    SetCost(HintSlot::SecondChance, HintPrices::SecondChance(removeOne));
}

// Moves the save on to the next task: a saved level 4 becomes 5, and with no record the next is 1.
// The reward is completeLvlCoins as it stands, doubled bet included.
void LevelManager::SetNewGameState() {
    isPaused = true;
    if (const std::optional<content::CurrentTask> task = LevelData::GetData()) {
        int32_t next = (infoTosave ? infoTosave->currentLevel : 0) + 1;
        // A new object replaces the finished record, so the helps used on the old task are not
        // carried over by it. Anyone still holding the old pointer keeps the finished task's data.
        infoTosave = std::make_shared<LevelInfo>(task->currentDir, next);
        LevelData::EarnCoins(completeLvlCoins, false);
    } else {
        engine::Log::Error(LevelData::startFromMenu);
    }
    // Runs after a missing task too, with infoTosave unchanged.
    SaveCurrentGameState();
}

void LevelManager::SaveCurrentGameState() {
    // The scratch-off mode unhooks its own save when it exists.
    OnDataSave.Raise(infoTosave);
}

// A slot outside the table costs 0 and SetCost ignores it; without the check, a negative number
// cast to size_t would index far past the array.
int32_t LevelManager::Cost(HintSlot slot) {
    return IsHintSlot(slot) ? hintsCost[static_cast<size_t>(IndexOf(slot))] : 0;
}

void LevelManager::SetCost(HintSlot slot, int32_t price) {
    if (IsHintSlot(slot)) hintsCost[static_cast<size_t>(IndexOf(slot))] = price;
}

// Requests are counted and remembered even when education is off and no pointer can appear.
void LevelManager::TryToEducate(content::ElementType kind, engine::GameObject* target) {
    ++educationRequests;
    lastEducationRequest = kind;
    if (educ) educ->Try(kind, target);
}

// Static members outlive the scene, so each is put back to its starting value here. isPaused goes
// back to true, which keeps the keyboard quiet until the level is resumed.
void LevelManager::ResetStatics() {
    rightAnswer.clear();
    rightAnswerNoSpaces.clear();
    twoLineRightAnswer.clear();
    answerLines = 1;
    imageText.clear();
    imageDescription.clear();
    wrongAnswers.clear();
    completeLvlCoins = 0;
    isPaused = true;
    rightAnswerList.clear();
    fullList.clear();
    hintsCost = {};
    infoTosave.reset();
    type = GameType::Default;
    OnDataSave.Clear();
    OnLevelStart.Clear();
    educ = nullptr;
    Education::ResetStatics();
    educationRequests = 0;
    lastEducationRequest = content::ElementType::education_hints;
}

}  // namespace level
