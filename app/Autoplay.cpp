#include "app/Autoplay.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <ostream>
#include <sstream>

#include <unistd.h>

#include "app/Boot.h"
#include "app/CheckCommand.h"
#include "app/PromoScene.h"
#include "app/Options.h"
#include "ads/AdManager.h"
#include "ads/AdMob.h"
#include "content/BuildChecker.h"
#include "content/DataManager.h"
#include "content/GameType.h"
#include "content/Language.h"
#include "content/SceneNames.h"
#include "content/UpperCase.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/platform/AdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/SimulatedInput.h"
#include "engine/ui/Text.h"
#include "level/EducationPopup.h"
#include "level/LetterCase.h"
#include "level/LevelManager.h"
#include "level/UIManager.h"
#include "modes/BetBox.h"
#include "modes/ChoseAnAnswerBox.h"
#include "modes/ChoseAnAnswerManager.h"
#include "modes/ErasureManager.h"
#include "modes/PixelManager.h"
#include "modes/PlanksManager.h"
#include "ui/DirectoryPopup.h"
#include "ui/MainMenuManager.h"
#include "ui/PromotionPopup.h"

namespace app {

namespace {

using content::DataManager;
using content::GameType;
using engine::GameObject;

// Game seconds any one screen may take before the run counts as stuck.
constexpr float patienceSeconds = 20;

// The ad network's answers are not faults of the build: a load that did not
// fill is logged as an error but stops nothing, and the wrapper's start-up
// notice is no warning about the build.
bool IsAdNotice(const std::string& text) {
    for (const char* start : {"REWARDED AD FAILED TO LOAD", "BANNER AD FAILED TO LOAD", "INTERSTITIAL AD FAILED TO LOAD",
                              "INITIALIZING\n"})
        if (text.rfind(start, 0) == 0) return true;
    return false;
}

// The ad network a player would see, when that is the one in use.
engine::DesktopAdNetwork* DesktopAds() { return dynamic_cast<engine::DesktopAdNetwork*>(&engine::AdNetwork::Current()); }

// How often a category's run used each paid control of its mode.
struct ControlsUsed {
    int sharpen = 0;
    int scratch = 0;
    int shot = 0;

    std::string Describe() const {
        std::string out;
        auto add = [&](const char* name, int n) {
            if (n == 0) return;
            out += (out.empty() ? ", controls: " : ", ") + std::string(name) + " " + std::to_string(n);
        };
        add("sharpen", sharpen);
        add("scratch", scratch);
        add("shot", shot);
        return out;
    }
};

// The run cannot go on: the game is in a state the player would not get out of.
struct Failure {
    std::string reason;
};

// One category cannot be opened; the others still can.
struct Unreachable {
    std::string reason;
};

struct Arguments {
    Options options;
    std::string language;
    std::string category;
    // Warnings in the log fail the run too.
    bool strict = false;
};

std::optional<Arguments> Parse(const std::vector<std::string>& args, std::string& error) {
    Arguments a;
    a.options.headless = true;
    a.options.seed = 1;
    for (size_t i = 0; i < args.size(); ++i) {
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = args[i] + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (args[i] == "--assets") {
            if (!value(a.options.assetsDir)) return std::nullopt;
        } else if (args[i] == "--data-dir") {
            if (!value(a.options.dataDir)) return std::nullopt;
        } else if (args[i] == "--language") {
            if (!value(a.language)) return std::nullopt;
        } else if (args[i] == "--category") {
            if (!value(a.category)) return std::nullopt;
        } else if (args[i] == "--strict") {
            a.strict = true;
        } else {
            error = "unknown option " + args[i];
            return std::nullopt;
        }
    }
    return a;
}

}  // namespace

level::Letters PoolTilesSpelling(const level::UIManager& screen, const level::Graphemes& letters) {
    level::Letters tiles;
    for (const level::Grapheme& wanted : letters) {
        level::Letter* found = nullptr;
        for (const auto& ref : screen.letterList) {
            level::Letter* letter = ref;
            auto* button = letter ? letter->GetComponent<engine::Button>() : nullptr;
            if (!button || !button->interactable || letter->identity != wanted) continue;
            if (std::any_of(tiles.begin(), tiles.end(), [letter](level::Letter* t) { return t == letter; })) continue;
            found = letter;
            break;
        }
        if (!found) return {};
        tiles.emplace_back(found);
    }
    return tiles;
}

namespace {

// One player at the game: taps, waits and reads the screens.
class Player {
public:
    explicit Player(engine::LogCapture& logs) : logs(logs) {
        loads = engine::SceneManager::sceneLoaded.Subscribe([this](int) { ++sceneLoads; });
    }
    ~Player() { engine::SceneManager::sceneLoaded.Unsubscribe(loads); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Application::Step();
            WatchAds();
        }
        CheckLog();
    }

    void WaitFor(const std::function<bool()>& condition, const std::string& what, float patience = patienceSeconds) {
        const double end = engine::Time::unscaledTimeAsDouble + patience;
        while (!condition()) {
            if (engine::Time::unscaledTimeAsDouble >= end) throw Failure{"stuck waiting for " + what};
            engine::Application::Step();
            WatchAds();
            CheckLog();
        }
    }

    void Tap(const std::string& path) {
        WatchAds();
        std::string error;
        if (!engine::SimulatedInput::Tap(path, &error)) throw Failure{error};
        CheckLog();
    }

    void TapObject(GameObject* object) {
        WatchAds();
        engine::SimulatedInput::TapAt(engine::RectTransformUtility::ScreenRect(object).center());
        CheckLog();
    }

    // An interstitial or video over the game is watched to its end and closed
    // with its close button, as a player would.
    void WatchAds() {
        engine::DesktopAdNetwork* network = DesktopAds();
        if (watching || !network || !network->ShowingFullScreen()) return;
        watching = true;
        const DataManager* data = DataManager::Instance();
        const float longest = data ? static_cast<float>(std::max(data->adsSettings.adNetworkVideoSeconds,
                                                                 data->adsSettings.adNetworkInterstitialCloseSeconds))
                                   : 0.0f;
        WaitFor([network] { return network->FullScreenWatched(); }, "the end of an advertisement",
                longest + patienceSeconds);
        Tap("AdNetwork/Card/Top/Close");
        watching = false;
    }

    // Once a run, coins from the hints popup's rewarded-coins button, when the
    // build has one: its video is watched to the end (after any cooldown left
    // from an earlier run), then the popup is closed.
    void BuyCoins() {
        if (coinsBought) return;
        coinsBought = true;
        DataManager* data = DataManager::Instance();
        if (!data->adsSettings.adMob || data->adsSettings.quorinAds) return;
        Tap("Canvas/TopBar/HintsButton");
        Frames(1);
        if (!engine::GameObject::FindByPath("Canvas/HintPopup/Panel/GetCoins")) {
            Tap("Canvas/HintPopup/Panel/Close");
            return;
        }
        Tap("Canvas/HintPopup/Panel/GetCoins");
        ads::AdManager* button = nullptr;
        WaitFor([&] {
            GameObject* o = engine::GameObject::FindByPath("Canvas/HintPopup/ADcanvas/AdButton");
            button = o ? o->GetComponent<ads::AdManager>() : nullptr;
            return button != nullptr;
        }, "the rewarded-coins side of the hints popup");
        const auto span = ads::AdManager::ParseSpan(button->timeBtwnADs).value_or(std::chrono::seconds(10));
        WaitFor([button] {
            return button->adButton && button->adButton->interactable && ads::AdMob::rewardBasedVideo &&
                   ads::AdMob::rewardBasedVideo->IsLoaded();
        }, "the rewarded-coins button", std::chrono::duration<float>(span).count() + patienceSeconds);
        const int before = data->GetCoinsCount();
        Tap("Canvas/HintPopup/ADcanvas/AdButton");
        WaitFor([button] { return !button->loading; }, "the rewarded video");
        coinsFromVideo += data->GetCoinsCount() - before;
        Tap("Canvas/HintPopup/ADcanvas/Close");
        WaitFor([] { return !level::LevelManager::isPaused; }, "the hints popup to close");
    }

    int coinsFromVideo = 0;

    // The menu is up: the start-up has wired Play.
    void WaitForMenu() {
        WaitFor([] {
            auto* menu = engine::Component::FindObjectOfType<ui::MainMenuManager>();
            return menu && menu->play && menu->play->onClick.ListenerCount() > 0;
        }, "the main menu");
    }

    // The consent dialog of a first start (asked after the language): the
    // choice in force is confirmed, then the second page is confirmed too.
    void ConfirmConsent() {
        WaitForMenu();
        Frames(2);
        for (int page = 0; page < 2 && engine::GameObject::FindByPath("Canvas/GDPR_dialog/Card/Confirm"); ++page) {
            Tap("Canvas/GDPR_dialog/Card/Confirm");
            // The card turns to its second page before the next tap can reach it.
            Frames(20);
        }
        if (engine::GameObject::FindByPath("Canvas/GDPR_dialog")) throw Failure{"the consent dialog did not close"};
    }

    // The language the run asks for (or, on a first start that asks, the build's
    // first), chosen through the menu's language list as a player would.
    void ChooseLanguage(std::string wanted) {
        WaitForMenu();
        Frames(2);
        DataManager* data = DataManager::Instance();
        const bool asked = engine::GameObject::FindByPath("Canvas/LanguagePopup") != nullptr;
        if (wanted.empty()) {
            if (!asked || data->Languages.empty()) return;
            wanted = data->Languages.front();
        }
        if (!asked) {
            if (engine::Prefs::GetString("language", "") == wanted) return;
            Tap("Canvas/Buttons/Settings/Language");
            Frames(2);
        }
        GameObject* list = engine::GameObject::FindByPath("Canvas/LanguagePopup/Card/Languages");
        if (!list) throw Failure{"the language list did not open"};
        // A button shows the language's own name and is named by its key.
        GameObject* button = list->Find(wanted);
        if (!button) throw Failure{"the language list has no " + wanted};
        ScrollIntoView(button);
        TapObject(button);
        Frames(2);
        WaitForMenu();
    }

    // Drags the language list until the button stands wholly inside its card, as a player scrolls.
    void ScrollIntoView(GameObject* button) {
        GameObject* card = engine::GameObject::FindByPath("Canvas/LanguagePopup/Card");
        for (int drag = 0; card && drag < 40; ++drag) {
            Frames(1);
            const engine::Rect view = engine::RectTransformUtility::ScreenRect(card);
            const engine::Rect shown = engine::RectTransformUtility::ScreenRect(button);
            // Below the title band, above the card's foot.
            GameObject* title = card->Find("Title");
            const float top = title ? engine::RectTransformUtility::ScreenRect(title).yMin() : view.yMax();
            const float bottom = view.yMin() + view.height * 0.02f;
            if (shown.yMin() >= bottom && shown.yMax() <= top) return;
            const float step = std::min(view.height * 0.3f, std::abs(shown.center().y - (top + bottom) / 2));
            const engine::Vector2 from = view.center();
            const engine::Vector2 to = {from.x, from.y + (shown.center().y < (top + bottom) / 2 ? step : -step)};
            engine::SimulatedInput::Drag(from, to);
        }
        throw Failure{"the language list does not scroll to " + button->name};
    }

    // Shows the browser's top level, built.
    ui::DirectoryPopup& OpenBrowser() {
        WaitForMenu();
        if (!engine::GameObject::FindByPath("Canvas/Directories")) Tap("Canvas/Buttons/Play");
        WaitFor([] { return engine::Component::FindObjectOfType<ui::DirectoryPopup>() != nullptr; }, "the browser");
        auto* browser = engine::Component::FindObjectOfType<ui::DirectoryPopup>();
        WaitFor([browser] { return browser->gameObject()->childCount() > 0; }, "the browser's cards");
        if (ui::DirectoryPopup::currentState != "main") {
            browser->SwitchCategories("main");
            Frames(1);
        }
        return *browser;
    }

    // Taps the category's card, through its group when the build has groups.
    // Cards are found by their objects' names as a whole: a title is an
    // author's text and may hold anything, "/" included.
    void OpenCategory(ui::DirectoryPopup& browser, const std::string& name) {
        if (browser.subDirs) {
            std::string group;
            for (const auto& g : DataManager::Instance()->subCategories)
                if (std::find(g.subcategories.begin(), g.subcategories.end(), name) != g.subcategories.end()) {
                    group = g.localizedTitle;
                    break;
                }
            if (group.empty()) throw Unreachable{"in no group, so it has no card"};
            GameObject* groupCard = CardNamed(browser, "Group " + group);
            if (!groupCard) throw Unreachable{"no card for its group \"" + group + "\""};
            TapObject(groupCard);
            Frames(1);
        }
        GameObject* card = CardNamed(browser, name);
        if (!card) throw Unreachable{"no card"};
        ScrollTo(card);
        const int before = sceneLoads;
        TapObject(card);
        WaitFor([&] { return sceneLoads > before && engine::SceneManager::GetActiveScene().buildIndex == 1; },
                "the level of " + name);
    }

    static GameObject* CardNamed(ui::DirectoryPopup& browser, const std::string& name) {
        for (GameObject* child : browser.gameObject()->children())
            if (child->name == name && child->activeInHierarchy()) return child;
        return nullptr;
    }

    // Drags the browser up, as a finger would, until the whole card is on the screen.
    void ScrollTo(GameObject* card) {
        GameObject* scroll = engine::GameObject::FindByPath("Directories/Body/Scroll");
        if (!scroll) return;
        const engine::Rect area = engine::RectTransformUtility::ScreenRect(scroll);
        for (int attempt = 0; attempt < 50; ++attempt) {
            Frames(1);
            const engine::Rect r = engine::RectTransformUtility::ScreenRect(card);
            if (r.y >= area.y) return;
            const float step = std::min(area.y - r.y + 20, area.height * 0.6f);
            const engine::Vector2 from{area.x + area.width / 2, area.y + area.height * 0.2f};
            engine::SimulatedInput::Drag(from, {from.x, from.y + step}, 8);
        }
        throw Failure{"the card of " + card->name + " cannot be scrolled onto the screen"};
    }

    // Uses the mode's paid control once, as a player would, when the coins allow.
    void UseModeControl(ControlsUsed& used) {
        auto* screen = engine::Component::FindObjectOfType<level::UIManager>();
        level::ModePresenter* presenter = screen ? screen->presenter.get() : nullptr;
        const int coins = DataManager::Instance()->GetCoinsCount();
        if (auto* pixels = dynamic_cast<modes::PixelManager*>(presenter)) {
            engine::Button* button = pixels->pixelateButton;
            if (!button || !button->interactable || !button->isActiveAndEnabled() ||
                coins < level::LevelManager::Cost(level::HintSlot::Pixelate))
                return;
            const int stage = pixels->openedPics;
            TapObject(button->gameObject());
            WaitFor([&] { return pixels->openedPics > stage; }, "the sharpening");
            ++used.sharpen;
        } else if (auto* erasure = dynamic_cast<modes::ErasureManager*>(presenter)) {
            if (!erasure->maskTexture || coins < level::LevelManager::Cost(level::HintSlot::Erasure)) return;
            // A stroke across the picture's middle, the finger one pen offset below it.
            const engine::Rect r = engine::RectTransformUtility::ScreenRect(erasure->gameObject());
            const float below = erasure->penOffest.y * engine::Camera::main().PixelsPerUnit();
            const float y = r.y + r.height * 0.5f - below;
            engine::SimulatedInput::Drag({r.x + r.width * 0.15f, y}, {r.x + r.width * 0.85f, y}, 45);
            CheckLog();
            ++used.scratch;
        } else if (auto* planks = dynamic_cast<modes::PlanksManager*>(presenter)) {
            if (coins < level::LevelManager::Cost(level::HintSlot::Plank)) return;
            if (planks->isMovingAimType) {
                engine::Button* aim = planks->aimButton;
                if (!aim || !aim->isActiveAndEnabled()) return;
                TapObject(aim->gameObject());
                Frames(20);
                TapObject(aim->gameObject());
            } else {
                const int middle = static_cast<int>(planks->planks.size()) / 2;
                if (!planks->PlankShown(middle)) return;
                TapObject(planks->planks[static_cast<size_t>(middle)]);
            }
            ++used.shot;
        }
    }

    // A tutorial pointer goes away at the first key after its first second, as
    // it does for a player at a desk; shift is a key the level does not use.
    void DismissPointers() {
        for (auto* pointer : engine::Component::FindObjectsOfType<level::EducationPopup>()) {
            engine::Ref<level::EducationPopup> alive(pointer);
            WaitFor([alive] { return !alive || !alive->timerSet; }, "a tutorial pointer");
            engine::SimulatedInput::Key("shift");
            Frames(2);
        }
    }

    // A promotion popup over the task is put off the way a player would: "later".
    void ClosePromotions() {
        Frames(1);
        DismissPointers();
        for (auto* popup : engine::Component::FindObjectsOfType<ui::PromotionPopup>()) {
            if (!popup->later) throw Failure{"a promotion popup without its later button"};
            TapObject(popup->later->gameObject());
        }
        Frames(1);
    }

    // Solves the task on the screen by tapping the answer's letters, then continues.
    void SolveTask(const std::string& category, int task, ControlsUsed& used) {
        WaitFor([] { return !level::LevelManager::isPaused; }, category + " task " + std::to_string(task));
        if (engine::Resources::FindFile(engine::Resources::Normalize(category + "/" + std::to_string(task)),
                                        {".png", ".jpg", ".jpeg"})
                .empty())
            throw Failure{"missing picture " + category + "/" + std::to_string(task)};
        auto* screen = engine::Component::FindObjectOfType<level::UIManager>();
        if (!screen) throw Failure{"no task screen"};
        ClosePromotions();
        BuyCoins();
        UseModeControl(used);
        // The slots fill in order, so the tiles are tapped in the order the check reads them.
        const level::Letters tiles = PoolTilesSpelling(*screen, level::LevelManager::rightAnswerNoSpaces);
        if (tiles.empty() && !level::LevelManager::rightAnswerNoSpaces.empty())
            throw Failure{"the pool cannot spell \"" + level::LetterCase::Join(level::LevelManager::rightAnswer) +
                          "\" (" + category + " task " + std::to_string(task) + ")"};
        for (const auto& tile : tiles) {
            if (!tile) throw Failure{"a tile of " + category + " task " + std::to_string(task) + " went away"};
            TapObject(tile->gameObject());
        }
        FinishTask(category, task);
    }

    // A multiple-choice task: the smallest stake the coins allow, confirmed; on
    // every fourth task the second chance is bought and spent on a wrong answer
    // first; then the right answer is picked by its label.
    void ChooseAnswer(const std::string& category, int task, int choiceTask) {
        auto* presenter = WaitForChoice(category, task);
        ClosePromotions();
        if (modes::BetBox* bets = presenter->OpenBetBox()) {
            engine::Button* smallest = nullptr;
            int lowest = 0;
            for (const auto& label : bets->buttons) {
                const int stake = label ? std::atoi(label->text.c_str()) : 0;
                auto* button = label ? label->gameObject()->parent()->GetComponent<engine::Button>() : nullptr;
                if (button && (!smallest || stake < lowest)) {
                    smallest = button;
                    lowest = stake;
                }
            }
            if (!smallest) throw Failure{"the bet box of " + category + " task " + std::to_string(task) + " has no stake"};
            if (DataManager::Instance()->GetCoinsCount() < lowest)
                throw Failure{"too few coins for the smallest bet of " + category + " task " + std::to_string(task)};
            TapObject(smallest->gameObject());
            TapObject(bets->betBut->gameObject());
        }
        WaitFor([presenter] { return presenter->AnswersReady() && !level::LevelManager::isPaused; },
                "the answers of " + category + " task " + std::to_string(task));
        BuyCoins();
        const std::string right = content::ToUpperForContent(level::LetterCase::Join(level::LevelManager::rightAnswer));
        const int chancePrice = level::LevelManager::Cost(level::HintSlot::SecondChance);
        if (choiceTask % 4 == 0 && !modes::ChoseAnAnswerManager::wrongAnswers.empty() &&
            !level::LevelManager::infoTosave->chanseUsed && DataManager::Instance()->GetCoinsCount() >= chancePrice) {
            Tap("Canvas/TopBar/HintsButton");
            Tap("Canvas/HintPopup/Panel/Solve");
            Frames(1);
            for (const auto& wrong : modes::ChoseAnAnswerManager::wrongAnswers)
                if (wrong && wrong->interactable) {
                    TapObject(wrong->gameObject());
                    break;
                }
            WaitFor([] { return !level::LevelManager::isPaused; }, "the second pick of " + category);
            ++chancesUsed;
        }
        engine::Button* pick = nullptr;
        for (const auto& label : presenter->AnswerBox()->buttons)
            if (label && label->text == right) pick = label->gameObject()->parent()->GetComponent<engine::Button>();
        if (!pick) throw Failure{"no answer reads " + right + " (" + category + " task " + std::to_string(task) + ")"};
        TapObject(pick->gameObject());
        FinishTask(category, task);
    }

    int chancesUsed = 0;

private:
    modes::ChoseAnAnswerManager* WaitForChoice(const std::string& category, int task) {
        modes::ChoseAnAnswerManager* presenter = nullptr;
        WaitFor([&] {
            auto* screen = engine::Component::FindObjectOfType<level::UIManager>();
            presenter = screen ? dynamic_cast<modes::ChoseAnAnswerManager*>(screen->presenter.get()) : nullptr;
            return presenter && (presenter->OpenBetBox() || presenter->AnswersReady());
        }, category + " task " + std::to_string(task));
        return presenter;
    }

public:
    // The task is solved (or lost): the win popup's continue, or the next scene.
    void FinishTask(const std::string& category, int task) {
        const int before = sceneLoads;
        WaitFor([&] {
            return sceneLoads > before || engine::GameObject::FindByPath("Main/WinPopup/Buttons/Continue") ||
                   engine::GameObject::FindByPath("SimpleWinPopup/Card/Buttons/Continue");
        }, "the win popup of " + category + " task " + std::to_string(task));
        if (sceneLoads == before) {
            Frames(2);
            if (engine::GameObject::FindByPath("Main/WinPopup/Buttons/Continue")) {
                Tap("Main/WinPopup/Buttons/Continue");
            } else {
                Tap("SimpleWinPopup/Card/Buttons/Continue");
            }
            WaitFor([&] { return sceneLoads > before; }, "the scene after " + category + " task " + std::to_string(task));
        }
        Frames(1);
    }

    void CheckLog() {
        const auto& entries = logs.Entries();
        for (; seenLog < entries.size(); ++seenLog)
            if (entries[seenLog].level == engine::Log::Level::Error && !IsAdNotice(entries[seenLog].text))
                throw Failure{"error in the log: " + entries[seenLog].text};
    }

private:
    engine::LogCapture& logs;
    engine::Subscription loads;
    int sceneLoads = 0;
    size_t seenLog = 0;
    bool watching = false;
    bool coinsBought = false;
};

struct Progress {
    int solved = 0;
    int total = 0;
};

Progress ProgressOf(const std::string& name) {
    content::CurrentTask task = DataManager::Instance()->GetData(name);
    Progress p;
    p.total = task.dirLength;
    p.solved = task.savedData ? std::clamp(task.savedData->currentLevel - 1, 0, p.total) : 0;
    return p;
}

// Why each category that is not finished stayed so, by name.
using Reasons = std::map<std::string, std::string>;

// Plays the build; returns the number of tasks solved in this run.
int Play(Player& player, const Arguments& a, const std::vector<content::TasksDictionary>& ordered, Reasons& reasons,
         std::ostream& out) {
    DataManager* data = DataManager::Instance();
    int solvedTotal = 0;
    std::map<std::string, bool> reported;
    for (bool progress = true; progress;) {
        progress = false;
        for (const auto& category : ordered) {
            const std::string& name = category.name;
            if ((!a.category.empty() && name != a.category) || reported[name]) continue;
            ui::DirectoryPopup& browser = player.OpenBrowser();
            Progress before = ProgressOf(name);
            if (browser.CheckIsLocked(name)) continue;
            reported[name] = true;
            if (before.solved >= before.total) {
                out << name << ": already completed (" << before.solved << "/" << before.total << ")\n";
                continue;
            }
            const int coinsBefore = data->GetCoinsCount();
            const auto start = std::chrono::steady_clock::now();
            try {
                player.OpenCategory(browser, name);
            } catch (const Unreachable& u) {
                out << name << ": " << u.reason << "\n";
                reasons[name] = u.reason;
                continue;
            }
            reasons[name] = "the run stopped in it";
            const int chancesBefore = player.chancesUsed;
            ControlsUsed used;
            for (int task = before.solved + 1; task <= before.total; ++task) {
                if (category.gameType == GameType::ChoseAnAnswer)
                    player.ChooseAnswer(name, task, task);
                else
                    player.SolveTask(name, task, used);
            }
            player.WaitForMenu();
            Progress after = ProgressOf(name);
            if (after.solved != after.total)
                throw Failure{name + " ended at " + std::to_string(after.solved) + "/" + std::to_string(after.total)};
            reasons.erase(name);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const int solved = after.solved - before.solved;
            solvedTotal += solved;
            std::ostringstream line;
            line.setf(std::ios::fixed);
            line.precision(2);
            line << name << ": " << solved << " tasks solved (" << after.solved << "/" << after.total << "), coins "
                 << coinsBefore << " -> " << data->GetCoinsCount() << used.Describe() << ", " << seconds << " s";
            if (player.chancesUsed > chancesBefore) line << ", second chance used " << player.chancesUsed - chancesBefore << " times";
            line << "\n";
            out << line.str();
            progress = true;
        }
    }
    for (const auto& category : ordered)
        if ((a.category.empty() || category.name == a.category) && !reported[category.name]) {
            out << category.name << ": locked\n";
            reasons[category.name] = "locked: the categories open before it are not all finished";
        }
    if (!a.category.empty() && !reported[a.category]) throw Failure{"category " + a.category + " is locked"};
    return solvedTotal;
}

// The build's categories in the order the browser shows them, after the
// language asked for is loaded.
std::vector<content::TasksDictionary> Categories(Player& player, const Arguments& a) {
    DataManager* data = DataManager::Instance();
    if (!data) throw Failure{"no data object in the start scene"};
    if (!a.language.empty() &&
        std::find(data->Languages.begin(), data->Languages.end(), a.language) == data->Languages.end())
        throw Failure{"language " + a.language + " is not one of the build's languages"};
    player.ChooseLanguage(a.language);
    player.ConfirmConsent();
    std::vector<content::TasksDictionary> ordered = data->levelsData;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& x, const auto& y) { return x.orderNumber < y.orderNumber; });
    if (!a.category.empty() &&
        std::none_of(ordered.begin(), ordered.end(), [&](const auto& c) { return c.name == a.category; }))
        throw Failure{"no category named " + a.category};
    return ordered;
}

// Each distinct warning of the run once, with how often it came.
std::vector<std::string> Warnings(const engine::LogCapture& logs) {
    std::vector<std::string> order;
    std::map<std::string, int> counts;
    for (const auto& entry : logs.Entries())
        if (entry.level == engine::Log::Level::Warning && !IsAdNotice(entry.text) && counts[entry.text]++ == 0)
            order.push_back(entry.text);
    std::vector<std::string> lines;
    for (const auto& text : order)
        lines.push_back(counts[text] > 1 ? text + " (" + std::to_string(counts[text]) + " times)" : text);
    return lines;
}

// A crash still ends the run with its reason and the failure status.
void OnCrash(int signal) {
    static const char text[] = "picture-quiz autoplay: FAILED: crash (signal ";
    char number[4] = {static_cast<char>('0' + signal / 10 % 10), static_cast<char>('0' + signal % 10), ')', '\n'};
    (void)!write(STDERR_FILENO, text, sizeof text - 1);
    (void)!write(STDERR_FILENO, number, sizeof number);
    _exit(1);
}

}  // namespace

namespace {

// Prints what check finds wrong with the played language's tasks (and the
// build's fonts) as not solved; returns how many tasks and fonts that is.
int CheckedProblems(const Arguments& a, const std::vector<content::TasksDictionary>& ordered, std::ostream& out) {
    const std::string file = "StreamingAssets/" + content::Language::Current() + ".json";
    const content::CheckReport report = content::BuildChecker(engine::Paths::dataPath(), GameCheckOptions()).Run();
    std::set<std::string> tasks;
    int fonts = 0;
    for (const std::string& line : report.problems) {
        const std::size_t fileEnd = line.find(": ");
        const std::size_t whereEnd = fileEnd == std::string::npos ? fileEnd : line.find(": ", fileEnd + 2);
        if (whereEnd == std::string::npos) continue;
        const std::string where = line.substr(fileEnd + 2, whereEnd - fileEnd - 2);
        if (where == "(font)") {
            out << "not solved: the build: " << line << "\n";
            ++fonts;
            continue;
        }
        const std::size_t task = where.rfind(", task ");
        if (line.substr(0, fileEnd) != file || task == std::string::npos) continue;
        const std::string category = where.substr(0, task);
        const bool played = std::any_of(ordered.begin(), ordered.end(), [&](const content::TasksDictionary& c) {
            return c.name == category && (a.category.empty() || a.category == category);
        });
        // A task the run did not solve is reported with the run's own reason already.
        const int number = std::atoi(where.c_str() + task + 7);
        if (!played || number < 1 || ProgressOf(category).solved < number) continue;
        out << "not solved: " << where << ": " << line.substr(whereEnd + 2) << " (as check reports)\n";
        tasks.insert(where);
    }
    return static_cast<int>(tasks.size()) + fonts;
}

}  // namespace

int RunAutoplay(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string error;
    std::optional<Arguments> a = Parse(args, error);
    if (!a) {
        err << "picture-quiz autoplay: " << error << "\n";
        return 2;
    }
    for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(signal, OnCrash);
    engine::LogCapture logs;
    engine::Log::SetStderr(false);
    // The cross-promotion framework stays out: no store links, no panels over the menu.
    SetPromotionFrameworkEnabled(false);
    if (!Boot(a->options, nullptr, &error)) {
        SetPromotionFrameworkEnabled(true);
        engine::Log::SetStderr(true);
        err << "picture-quiz autoplay: " << error << "\n";
        for (const auto& e : logs.Entries()) err << e.text << "\n";
        return 1;
    }
    bool failed = false;
    const auto start = std::chrono::steady_clock::now();
    std::vector<content::TasksDictionary> ordered;
    Reasons reasons;
    try {
        Player player(logs);
        ordered = Categories(player, *a);
        const int solved = Play(player, *a, ordered, reasons, out);
        if (engine::DesktopAdNetwork* network = DesktopAds()) {
            out << "ads shown: banner " << network->Shown(engine::AdKind::Banner) << ", interstitial "
                << network->Shown(engine::AdKind::Interstitial) << ", rewarded "
                << network->Shown(engine::AdKind::Rewarded);
            if (player.coinsFromVideo != 0) out << "; coins from the rewarded-coins button " << player.coinsFromVideo;
            out << "\n";
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::ostringstream line;
        line.setf(std::ios::fixed);
        line.precision(1);
        line << "autoplay: " << solved << " levels in " << seconds << " s, "
             << (seconds > 0 ? static_cast<double>(solved) / seconds : 0.0) << " levels per second, coins "
             << DataManager::Instance()->GetCoinsCount() << "\n";
        out << line.str();
    } catch (const Failure& f) {
        out.flush();
        err << "picture-quiz autoplay: FAILED: " << f.reason << "\n";
        err.flush();
        failed = true;
    }

    // The gate: every task of the build (or of the category asked for) solved.
    int solvedTasks = 0;
    int allTasks = 0;
    for (const auto& category : ordered) {
        if (!a->category.empty() && category.name != a->category) continue;
        const Progress p = ProgressOf(category.name);
        solvedTasks += p.solved;
        allTasks += p.total;
        if (p.solved >= p.total) continue;
        auto why = reasons.find(category.name);
        out << "not solved: " << category.name << ": " << p.total - p.solved << " of " << p.total << " tasks, "
            << (why != reasons.end() ? why->second : std::string("the run stopped before it")) << "\n";
    }
    // The gate agrees with check: a task it calls a problem is not solved, with
    // its reason, and so is the build when a face of its font list is broken.
    const int refused = CheckedProblems(*a, ordered, out);
    solvedTasks -= std::min(solvedTasks, refused);
    const std::vector<std::string> warnings = Warnings(logs);
    for (const auto& warning : warnings) out << "warning: " << warning << "\n";
    if (a->strict && !warnings.empty()) out << "strict: " << warnings.size() << " warning(s) fail the run\n";
    out << "autoplay: " << solvedTasks << " of " << allTasks << " tasks solved\n";
    out.flush();
    Shutdown();
    SetPromotionFrameworkEnabled(true);
    engine::Log::SetStderr(true);
    const bool complete = !failed && !ordered.empty() && solvedTasks == allTasks && refused == 0;
    return complete && !(a->strict && !warnings.empty()) ? 0 : 1;
}

}  // namespace app
