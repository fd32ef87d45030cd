#include "level/LevelManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "level/AnswerLayout.h"
#include "level/CommonHints.h"
#include "level/CommonLevel.h"
#include "level/HintPopup.h"
#include "level/LetterCase.h"
#include "level/LetterPool.h"
#include "level/LevelData.h"
#include "level/UIManager.h"

namespace level {

using content::GameType;
using content::LevelInfo;

namespace {
constexpr const char* preparationFailed = "Start the game from 'StartMenu' scene. Or some references are broken";

class NoTaskScreen : public std::runtime_error {
public:
    NoTaskScreen() : std::runtime_error("no task screen") {}
};
}  // namespace

void LevelManager::Awake() {
    Initialize();
    engine::Ref<LevelManager> self(this);
    HintPopup::OnHintPopupClicked += [self](HintPopup* popup) {
        if (self) self->ProvideHintsCost(popup);
    };
    UIManager::OnHintUsed += [self](int hint, const std::any& data) {
        if (self) self->SetLevelState(hint, data);
    };
    UIManager::OnLevelComplete += [] { SetNewGameState(); };
}

void LevelManager::Start() { OnLevelStart.Raise(infoTosave, type); }

void LevelManager::OnDestroy() {
    SaveCurrentGameState();
    OnLevelStart.Clear();
}

void LevelManager::OnApplicationPause(bool) { SaveCurrentGameState(); }

void LevelManager::OnApplicationQuit() { SaveCurrentGameState(); }

void LevelManager::Initialize() {
    hintsCost = {};
    try {
        content::CurrentTask task = LevelData::GetData();
        const content::DataManagerSettings& settings = LevelData::Settings();
        twoLineRightAnswer.clear();
        type = task.gameType;
        infoTosave = task.savedData;
        rightAnswer = LetterCase::Lower(task.rightAnswer);
        CalculateIsSecondLineRequired(rightAnswer);
        if (!twoLineRightAnswer.empty()) {
            UIManager* screen = FindObjectOfType<UIManager>();
            if (!screen) throw NoTaskScreen();
            screen->StartCoroutine(screen->EditLettersFields(static_cast<int>(twoLineRightAnswer.size() / 2)));
        }
        // Both blanks an author can write are gaps, so neither has to be spelled.
        rightAnswerNoSpaces = LetterCase::WithoutGaps(rightAnswer);
        if (settings.rightToLeftWords) std::reverse(rightAnswerNoSpaces.begin(), rightAnswerNoSpaces.end());
        imageText = task.imageText;
        imageDescription = task.imageDescription;
        wrongAnswers = task.wrongAnswers;
        completeLvlCoins = task.levelCost;
        hintsCost[2] = settings.solveTaskCost;
        hintsCost[3] = settings.pixelateCost;
        hintsCost[4] = settings.plankCost;
        hintsCost[5] = settings.erasureCost;
        if (infoTosave && infoTosave->levelBet != 0) CalculateValuesForHints(infoTosave->levelBet);
        int32_t letters = static_cast<int32_t>(rightAnswerNoSpaces.size());
        hintsCost[0] = HintPrices::RevealLetter(hintsCost[2], letters);
        hintsCost[1] = HintPrices::RemoveLetters(hintsCost[2]);
        fullList = CreateListOfLetters(LetterPool::Fillers(LevelData::RandomLetters()));
        Common::Shuffle(fullList);
    } catch (const std::exception&) {
        engine::Log::Error(preparationFailed);
    }
    // The tutorial pointers join the level here once they exist; until then
    // TryToEducate only remembers what was asked.
}

void LevelManager::CalculateIsSecondLineRequired(const Graphemes& answer) {
    twoLineRightAnswer = AnswerLayout::TwoLines(answer, LevelData::Settings().addSecondLineAfterXLetters);
}

Graphemes LevelManager::CreateListOfLetters(const Graphemes& rndList) {
    const content::DataManagerSettings& settings = LevelData::Settings();
    rightAnswerList = twoLineRightAnswer.empty() ? rightAnswer : twoLineRightAnswer;
    if (settings.rightToLeftWords) std::reverse(rightAnswerList.begin(), rightAnswerList.end());
    return LetterPool::Build(rightAnswerNoSpaces, rndList, settings.fullLettersCount,
                             [](int size) { return engine::Random::Range(0, size); });
}

void LevelManager::SetLevelState(int hint, const std::any& data) {
    if (!infoTosave) return;
    LevelInfo& info = *infoTosave;
    switch (hint) {
        case 0: ++info.lettersOppened; break;
        case 1: info.isLettersRemoved = true; break;
        case 3: ++info.openedPictures; break;
        case 4:
            if (auto* planks = std::any_cast<std::vector<int32_t>>(&data))
                info.openedPlanks = *planks;
            else
                info.openedPlanks.reset();
            break;
        case 5:
            if (auto* path = std::any_cast<std::string>(&data)) info.maskPath = *path;
            break;
        case 6:
            if (auto* answer = std::any_cast<std::string>(&data)) info.disclosedAnswers.push_back(*answer);
            break;
        case 7:
            if (auto* answers = std::any_cast<std::vector<std::string>>(&data))
                info.disclosedAnswers.insert(info.disclosedAnswers.end(), answers->begin(), answers->end());
            break;
        case 8: info.chanseUsed = true; break;
        case 9: info.levelBet = hintsCost[9]; break;
        default: break;  // 2 (solve) records nothing; other indices are no hint
    }
}

void LevelManager::ProvideHintsCost(HintPopup* popup) {
    if (!popup) return;
    bool choice = type == GameType::ChoseAnAnswer;
    for (int i = 0; i < 3 && i < static_cast<int>(popup->buttons.size()); ++i) {
        int price = hintsCost[i];
        if (choice) price = infoTosave && infoTosave->levelBet != 0 ? hintsCost[6 + i] : 0;
        if (engine::Button* button = popup->buttons[i]) Common::SetUpCost(button->gameObject(), price);
    }
}

void LevelManager::CalculateValuesForHints(int32_t value) {
    hintsCost[9] = value;
    bool withoutBets = LevelData::Exists() && LevelData::Settings().withoutBets;
    if (withoutBets) {
        if (infoTosave) infoTosave->levelBet = value;
    } else {
        completeLvlCoins = 2 * value;
    }
    hintsCost[6] = HintPrices::RemoveOneAnswer(value);
    hintsCost[7] = HintPrices::RemoveTwoAnswers(hintsCost[6]);
    hintsCost[8] = HintPrices::SecondChance(hintsCost[6]);
}

void LevelManager::SetNewGameState() {
    isPaused = true;
    try {
        int32_t next = (infoTosave ? infoTosave->currentLevel : 0) + 1;
        content::CurrentTask task = LevelData::GetData();
        infoTosave = std::make_shared<LevelInfo>(task.currentDir, next);
        LevelData::EarnCoins(completeLvlCoins, false);
    } catch (const std::exception&) {
        engine::Log::Error(preparationFailed);
    }
    SaveCurrentGameState();
}

void LevelManager::SaveCurrentGameState() {
    // The scratch-off mode unhooks its own save when it exists.
    OnDataSave.Raise(infoTosave);
}

void LevelManager::TryToEducate(content::ElementType kind, engine::GameObject*) {
    ++educationRequests;
    lastEducationRequest = kind;
}

void LevelManager::ResetStatics() {
    rightAnswer.clear();
    rightAnswerNoSpaces.clear();
    twoLineRightAnswer.clear();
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
    educationRequests = 0;
    lastEducationRequest = content::ElementType::education_hints;
}

}  // namespace level
