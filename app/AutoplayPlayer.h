#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Log.h"

namespace engine {
class DesktopAdNetwork;
class GameObject;
}  // namespace engine

namespace modes {
class ChoseAnAnswerManager;
}

namespace ui {
class DirectoryPopup;
}

namespace app {

// Game seconds any one screen may take before the run counts as stuck.
inline constexpr float patienceSeconds = 20;

// The run cannot go on: the game is in a state the player would not get out of.
struct AutoplayFailure {
    std::string reason;
};

// How often a category's run used each paid control of its mode.
struct ControlsUsed {
    int sharpen = 0;
    int scratch = 0;
    int shot = 0;

    // ", controls: sharpen 2, shot 1", or nothing when none was used.
    std::string Describe() const;
};

// The ad network's answers are not faults of the build: a load that did not
// fill is logged as an error but stops nothing, and the wrapper's start-up
// notice is no warning about the build.
bool IsAdNotice(const std::string& text);

// A fault of the data folder the run was given (a save or preferences file
// that cannot be read, so a new one begins): reported, but the build is played on.
bool IsDataFolderFault(const std::string& text);

// The ad network a player would see, when that is the one in use.
engine::DesktopAdNetwork* DesktopAds();

// One player at the game, for `picture-quiz autoplay`: taps at the screen
// through the input path, waits for screens as a player waits for them, and
// reads what they show. Every step watches the advertisements that come over
// the game to their end and reads the log; an error there, a screen that does
// not come within its patience or a control that is not where a player would
// find it throws an AutoplayFailure with the reason.
class AutoplayPlayer {
public:
    explicit AutoplayPlayer(engine::LogCapture& logs);
    ~AutoplayPlayer();
    AutoplayPlayer(const AutoplayPlayer&) = delete;
    AutoplayPlayer& operator=(const AutoplayPlayer&) = delete;

    // Runs n frames.
    void Frames(int n);
    // Runs frames until the condition holds, for at most patience game seconds.
    void WaitFor(const std::function<bool()>& condition, const std::string& what, float patience = patienceSeconds);
    // Taps the object at the path, where it is on the screen.
    void Tap(const std::string& path);
    // Taps the middle of the object on the screen.
    void TapObject(engine::GameObject* object);
    // Watches a full-screen advertisement to its end and closes it.
    void WatchAds();
    // Buys coins once a run with the hints popup's rewarded video.
    void BuyCoins();
    // Waits until the main menu takes taps.
    void WaitForMenu();
    // Confirms the consent dialog of a first start.
    void ConfirmConsent();
    // Chooses the language through the menu (the build's first when none is asked for).
    void ChooseLanguage(std::string wanted);
    // Drags the language list until the button is wholly inside its card.
    void ScrollIntoView(engine::GameObject* button);
    // Takes the day's gift from the menu's card when it offers one.
    void TakeDailyGift();
    // Opens the category browser at its top level.
    ui::DirectoryPopup& OpenBrowser();
    // Opens the category's level; the reason when the category has no card to tap.
    std::optional<std::string> OpenCategory(ui::DirectoryPopup& browser, const std::string& name);
    // Solves the letters task on the screen, then continues past the win popup.
    void SolveTask(const std::string& category, int task, ControlsUsed& used);
    // Answers the multiple-choice task on the screen, then continues past the win popup.
    void ChooseAnswer(const std::string& category, int task, int choiceTask);
    // Continues from a solved task to the next scene.
    void FinishTask(const std::string& category, int task);
    // Throws on an error the log got since the last look.
    void CheckLog();

    // Coins the rewarded-coins button gave.
    int coinsFromVideo = 0;
    // Coins the daily gift gave, and the day of its streak (0: no gift taken).
    int coinsFromGift = 0;
    int giftDay = 0;
    // Second chances bought and spent.
    int chancesUsed = 0;

private:
    static engine::GameObject* CardNamed(ui::DirectoryPopup& browser, const std::string& name);
    void ScrollTo(engine::GameObject* card);
    void UseModeControl(ControlsUsed& used);
    void DismissPointers();
    void ClosePromotions();
    modes::ChoseAnAnswerManager* WaitForChoice(const std::string& category, int task);

    engine::LogCapture& logs;
    engine::Subscription loads;
    int sceneLoads = 0;
    size_t seenLog = 0;
    bool watching = false;
    bool coinsBought = false;
};

}  // namespace app
