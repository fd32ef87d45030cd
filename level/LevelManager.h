#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/ElementType.h"
#include "content/GameType.h"
#include "content/LevelInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "level/HintPrices.h"
#include "level/HintSlot.h"
#include "level/LetterCase.h"

namespace engine {
class GameObject;
}

namespace level {

class Education;
class HintPopup;
class UIManager;

// The level controller: prepares one task when the level scene opens (answer,
// slot layout, letter pool, hint prices), records what every paid help did so a
// resumed task shows the same state, and closes the task when it is solved.
// Its state is static because the whole level reads it; it stays after the scene
// ends until the next level overwrites it. It saves whenever the app is paused,
// resumed or closed and when the level scene ends.
class LevelManager : public engine::Component {
public:
    // The answer in lower case as graphemes; without its gaps (reversed for
    // right-to-left languages) for the answer check; and on two lines (empty
    // when one suffices).
    static inline Graphemes rightAnswer;
    static inline Graphemes rightAnswerNoSpaces;
    static inline Graphemes twoLineRightAnswer;
    // The lines the answer slots stand in: 1, 2, or more for an answer too long for two.
    static inline int answerLines = 1;
    // The most cells a line of slots holds legibly on every screen, and the
    // most lines the answer band holds.
    static constexpr size_t maxCellsPerLine = 14;
    static constexpr size_t maxAnswerLines = 3;
    static inline std::string imageText;
    static inline std::string imageDescription;
    static inline std::vector<std::string> wrongAnswers;
    static inline int32_t completeLvlCoins = 0;
    // The player's input on the task is ignored; the level starts paused.
    static inline bool isPaused = true;
    // The grapheme of every answer slot, blanks included (" " or "_"), consumed
    // from the front by the letter hints.
    static inline Graphemes rightAnswerList;
    // The pool letters in display order.
    static inline Graphemes fullList;
    static inline HintPrices::Table hintsCost{};
    static inline std::shared_ptr<content::LevelInfo> infoTosave;
    static inline content::GameType type = content::GameType::Default;
    static inline engine::Event<std::shared_ptr<content::LevelInfo>> OnDataSave;
    static inline engine::Event<std::shared_ptr<content::LevelInfo>, content::GameType> OnLevelStart;

    // The task screen, set by the scene builder; a two-line answer re-lays its slots.
    engine::Ref<UIManager> screen;

    // Prepares the task from the data object's current task.
    void Initialize();
    // Fills twoLineRightAnswer (and answerLines) for the answer.
    void CalculateIsSecondLineRequired(const Graphemes& answer);
    // The unshuffled pool (answer letters, then fillers); also fills rightAnswerList.
    Graphemes CreateListOfLetters(const Graphemes& rndList);
    // Records what the paid help `hint` did in the task's progress record.
    void SetLevelState(HintSlot hint, const HintData& data);
    // Writes the three prices on the hint popup's buttons.
    void ProvideHintsCost(HintPopup* popup);

    // The bet-dependent prices (and the doubled reward) for a bet of value.
    static void CalculateValuesForHints(int32_t value);
    // The task is solved: next task, reward, save.
    static void SetNewGameState();
    static void SaveCurrentGameState();
    static const HintPrices::Table& GetCostValues() { return hintsCost; }
    // The price of a help; 0 for a number outside the table.
    static int32_t Cost(HintSlot slot);
    static void SetCost(HintSlot slot, int32_t price);
    static std::shared_ptr<content::LevelInfo> GetCurrentState() { return infoTosave; }
    static void ResetDirectory(std::shared_ptr<content::LevelInfo> data) { infoTosave = std::move(data); }
    // The level's tutorial, when the build shows tutorial pointers.
    static inline engine::Ref<Education> educ;
    // Asks the tutorial for the pointer of this kind at target; the last request
    // is remembered (lastEducationRequest) whether or not it is shown.
    static void TryToEducate(content::ElementType kind, engine::GameObject* target);
    static inline int educationRequests = 0;
    static inline content::ElementType lastEducationRequest = content::ElementType::education_hints;

    // Back to the state of a fresh program (between runs).
    static void ResetStatics();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // The guarded steps of Initialize; false when the data object or the screen is missing.
    bool PrepareTask();
};

}  // namespace level
