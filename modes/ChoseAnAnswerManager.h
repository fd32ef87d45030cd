#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "level/ModePresenter.h"
#include "level/UIManager.h"

namespace modes {

class BetBox;
class ChoseAnAnswerBox;

// Mode ChoseAnAnswer: no letter board. A new task first asks for a bet; the
// answers then appear one by one and the player picks one. A right pick pays
// twice the bet, a wrong one ends the task (or, with the second chance armed,
// is recorded and the player picks again). The hints popup sells hiding one or
// two wrong answers and the second chance; their prices follow the bet.
class ChoseAnAnswerManager : public level::ModePresenter {
public:
    // The task-text panel and its label, taken over from the text presenter.
    engine::Ref<engine::GameObject> textArea;
    engine::Ref<engine::Text> text;
    const engine::Template* boxPrefab = nullptr;
    const engine::Template* betBoxPrefab = nullptr;
    engine::Ref<engine::Button> rightAnswerButton;
    engine::Ref<engine::Button> currentSelection;
    // The bet still has to be charged (a new task with bets).
    bool freshStart = true;
    engine::Ref<level::UIManager> uiManager;

    // Buttons that carry wrong answers; the hints draw from them.
    static inline std::vector<engine::Ref<engine::Button>> wrongAnswers;
    // A wrong pick spent on the second chance: recorded, not charged.
    static inline engine::Event<level::HintSlot, level::HintData> mistakeHappend;
    // The animators of all answer buttons, in button order.
    static inline std::vector<engine::Ref<engine::Animator>> animators;
    // A banner takes room: the boxes move down by the banner's shift.
    static inline bool shiftForBanner = false;
    static inline float bannerShift = 0;

    bool UsesLetterBoard() const override { return false; }
    std::optional<std::string> TextBackground(const content::DataManagerSettings& settings) const override;
    std::array<level::HintSlot, 3> PopupHints() const override;
    std::optional<std::array<content::ElementType, 3>> PopupHintTexts() const override;
    // After the bet and until the second chance is bought: all three while no
    // answer is removed, only "remove one" after one, none after two.
    std::optional<std::array<bool, 3>> PopupHintsOffered(const content::LevelInfo& record) const override;
    // The answer hints are priced from the bet, so they cost 0 until it is placed.
    bool PopupHintsPriced(const content::LevelInfo* record) const override;
    level::HintData ApplyHint(level::HintSlot slot) override;
    void OnStart(std::shared_ptr<content::LevelInfo> data) override;

    // A bet button was pressed: its stake sets the prices and it is highlighted.
    void ChooseBet(engine::Button* button, int32_t value);
    // The confirm button: stake the chosen bet and lay out the answers.
    void ConfirmBet();
    // Lays out the answers one by one (charging a fresh bet first).
    engine::Routine HandleBet(std::shared_ptr<content::LevelInfo> data);
    // One pick; state is true for the right answer.
    engine::Routine AnswerButtonHandler(bool state, engine::Ref<engine::Button> button);
    // The task is lost.
    engine::Routine HandleWrongAnswer();

    // The bet box while it is open; the answer box once laid out.
    BetBox* OpenBetBox() const;
    ChoseAnAnswerBox* AnswerBox() const;
    // Whether every answer button has appeared and picks are taken.
    bool AnswersReady() const { return answersReady; }

    static void ResetStatics();

protected:
    void Awake() override;
    // Keys 1-4 pick the bet and the answers in screen order; Enter confirms the bet.
    void Update() override;
    void OnDestroy() override;

private:
    engine::GameObject* Main() const;
    // The second chance was bought and not yet spent.
    bool ChanceArmed() const;
    void PressInOrder(int index);

    std::shared_ptr<content::LevelInfo> levelData;
    engine::Ref<BetBox> betBox;
    engine::Ref<ChoseAnAnswerBox> answerBox;
    bool answersReady = false;
};

}  // namespace modes
