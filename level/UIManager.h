#pragma once

#include <memory>
#include <string>

#include "content/GameType.h"
#include "content/LevelInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/gfx/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/HintSlot.h"
#include "level/Letter.h"
#include "level/LetterCase.h"
#include "level/LetterField.h"
#include "level/ModePresenter.h"

namespace level {

class HintPopup;

// The task screen: when the level controller announces the task it puts the
// picture in its level-coloured frame, shows the level number, starts the
// mode's presenter, builds the letter pool and the answer slots and plays the
// start sound. It wires the screen's buttons, hands the hint popup the three
// hints the mode sells, and every frame serves a share request and checks the
// answer. Its two static events are how the level's parts talk: a hint was
// used, the level is complete.
class UIManager : public engine::Component {
public:
    // Set by the scene.
    engine::Ref<engine::Image> taskImage;
    engine::Ref<engine::Text> taskLevel;
    engine::Ref<engine::GameObject> border;
    engine::Ref<engine::GameObject> main;
    engine::Ref<engine::GameObject> lettersBoard;
    engine::Ref<engine::GameObject> lettersFields;
    engine::Ref<engine::Button> letterDeleteButton;
    engine::Ref<engine::Button> letterClearButton;
    engine::Ref<engine::Button> menuButton;
    engine::Ref<engine::Button> hintsButton;
    engine::Ref<engine::GameObject> hintsPopup;
    engine::Ref<engine::GameObject> menuPopup;
    engine::Ref<engine::GameObject> winPopup;
    // The presenter of the category's mode, on the picture's object.
    engine::Ref<ModePresenter> presenter;

    const engine::Template* letterPrefab = nullptr;
    const engine::Template* letterFieldPrefab = nullptr;
    Letters letterList;
    LetterFields letterFieldsList;
    // The graphemes the slots hold, gathered by the answer check.
    Graphemes currentAnswer;
    // Seconds between two letters of the Solve hint filling in.
    static constexpr float fillInStep = 0.05f;

    static inline engine::Color levelColor = engine::Color::White();
    // A hint was paid and applied: which one, and what it hands on to be recorded.
    static inline engine::Event<HintSlot, HintData> OnHintUsed;
    static inline engine::Event<> OnLevelComplete;
    // From the completion of the level until the next task screen: the coin
    // display is left as it is.
    static inline bool levelCompleted = false;
    // The rate and promotion popups the build schedules every so many tasks;
    // off, a task screen opens with none of them (a preview shows the task).
    static inline bool scheduledPopups = true;

    void SubscribeForEvents();
    // Builds the screen for the task (subscribed to the level start).
    void SpawnTask(std::shared_ptr<content::LevelInfo> data, content::GameType type);
    // Wires the hint popup's three hint buttons (subscribed to the popup's announcement).
    void AddButtonsListeneres(HintPopup* popup);
    // A hint button of the popup was pressed.
    void UseHint(HintSlot slot);
    // Raises OnHintUsed: the coins are taken and the help recorded.
    static void HintEvent(HintSlot hint, HintData obj = {});
    void CheckForSharing();
    void CheckForRightAnswer();
    void ClearAll();
    Letters CreateLetterList(const Graphemes& chars);
    LetterFields CreateLetterFields(const Graphemes& chars);
    // Shows the pool letter by letter, then restores the task's saved hints.
    engine::Routine SpawnLetters(Letters letters, std::shared_ptr<content::LevelInfo> data);
    // Turns the single row of slots into two (or `lines`) rows of symbolsInLine cells.
    engine::Routine EditLettersFields(int symbolsInLine, int lines = 2);
    // The task is solved: announce it, wait, then show the result.
    engine::Routine LevelCompleted(float seconds);
    // A full but wrong answer: the slots shake and flash red; they keep their letters.
    engine::Routine ShakeWrongAnswer();
    // The slots the Solve hint filled show their letters one after another.
    engine::Routine FillIn(LetterFields slots);
    // True while the Solve hint's letters are still appearing.
    bool IsFillingIn() const { return fillingIn; }

    static void ResetStatics();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The attached presenter's answers; with none the screen is the plain letter mode.
    bool UsesLetterBoard() const { return !presenter || presenter->UsesLetterBoard(); }
    void OpenPromotionPopups(const content::LevelInfo& data);

    // The full wrong answer last shaken: one answer shakes once, however long it stays.
    Graphemes shakenAnswer;
    bool fillingIn = false;
};

}  // namespace level
