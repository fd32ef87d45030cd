#include "app/AutoplayPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "app/Autoplay.h"
#include "ads/AdManager.h"
#include "ads/AdMob.h"
#include "content/DataManager.h"
#include "content/SaveManager.h"
#include "content/UpperCase.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/SimulatedInput.h"
#include "engine/ui/Text.h"
#include "level/EducationPopup.h"
#include "level/LetterCase.h"
#include "level/LetterField.h"
#include "level/LevelManager.h"
#include "level/UIManager.h"
#include "modes/BetBox.h"
#include "modes/ChoseAnAnswerBox.h"
#include "modes/ChoseAnAnswerManager.h"
#include "modes/ErasureManager.h"
#include "modes/PixelManager.h"
#include "modes/PlanksManager.h"
#include "ui/DirectoryPopup.h"
#include "ui/DailyGiftCard.h"
#include "ui/MainMenuManager.h"
#include "ui/PromotionPopup.h"

namespace app {

namespace {

using content::DataManager;
using engine::GameObject;

}  // namespace

bool IsAdNotice(const std::string& text) {
    for (const char* start : {"REWARDED AD FAILED TO LOAD", "BANNER AD FAILED TO LOAD", "INTERSTITIAL AD FAILED TO LOAD",
                              "INITIALIZING\n"})
        if (text.rfind(start, 0) == 0) return true;
    return false;
}

bool IsDataFolderFault(const std::string& text) {
    return text.find(content::SaveManager::unreadableSave) != std::string::npos ||
           text.find(engine::Prefs::movedAside) != std::string::npos;
}

engine::DesktopAdNetwork* DesktopAds() { return dynamic_cast<engine::DesktopAdNetwork*>(&engine::AdNetwork::Current()); }

std::string ControlsUsed::Describe() const {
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

AutoplayPlayer::AutoplayPlayer(engine::LogCapture& logs) : logs(logs) {
    loads = engine::SceneManager::sceneLoaded.Subscribe([this](int) { ++sceneLoads; });
}
AutoplayPlayer::~AutoplayPlayer() { engine::SceneManager::sceneLoaded.Unsubscribe(loads); }

void AutoplayPlayer::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        engine::Application::Step();
        WatchAds();
    }
    CheckLog();
}

void AutoplayPlayer::WaitFor(const std::function<bool()>& condition, const std::string& what, float patience) {
    const double end = engine::Time::unscaledTimeAsDouble + patience;
    while (!condition()) {
        if (engine::Time::unscaledTimeAsDouble >= end) throw AutoplayFailure{"stuck waiting for " + what};
        engine::Application::Step();
        WatchAds();
        CheckLog();
    }
}

void AutoplayPlayer::Tap(const std::string& path) {
    WatchAds();
    std::string error;
    if (!engine::SimulatedInput::Tap(path, &error)) throw AutoplayFailure{error};
    CheckLog();
}

void AutoplayPlayer::TapObject(GameObject* object) {
    WatchAds();
    engine::SimulatedInput::TapAt(engine::RectTransformUtility::ScreenRect(object).center());
    CheckLog();
}

// An interstitial or video over the game is watched to its end and closed
// with its close button, as a player would.
void AutoplayPlayer::WatchAds() {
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
void AutoplayPlayer::BuyCoins() {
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


// The menu is up: the start-up has wired Play.
void AutoplayPlayer::WaitForMenu() {
    WaitFor([] {
        auto* menu = engine::Component::FindObjectOfType<ui::MainMenuManager>();
        return menu && menu->play && menu->play->onClick.ListenerCount() > 0;
    }, "the main menu");
}

// The consent dialog of a first start (asked after the language): the
// choice in force is confirmed, then the second page is confirmed too.
void AutoplayPlayer::ConfirmConsent() {
    WaitForMenu();
    Frames(2);
    for (int page = 0; page < 2 && engine::GameObject::FindByPath("Canvas/GDPR_dialog/Card/Confirm"); ++page) {
        Tap("Canvas/GDPR_dialog/Card/Confirm");
        // The card turns to its second page before the next tap can reach it.
        Frames(20);
    }
    if (engine::GameObject::FindByPath("Canvas/GDPR_dialog")) throw AutoplayFailure{"the consent dialog did not close"};
}

// The day's gift, taken once a run with a tap on its card, as a player would.
void AutoplayPlayer::TakeDailyGift() {
    WaitForMenu();
    auto* gift = engine::Component::FindObjectOfType<ui::DailyGiftCard>();
    if (!gift || !gift->Offer() || !engine::GameObject::FindByPath("Canvas/Buttons/DailyGift")) return;
    const int day = gift->Offer()->streakDay;
    const int before = DataManager::Instance()->GetCoinsCount();
    Tap("Canvas/Buttons/DailyGift");
    Frames(2);
    if (gift->Offer()) throw AutoplayFailure{"the daily gift's card did not take the tap"};
    coinsFromGift = DataManager::Instance()->GetCoinsCount() - before;
    giftDay = day;
}

// The language the run asks for (or, on a first start that asks, the build's
// first), chosen through the menu's language list as a player would.
void AutoplayPlayer::ChooseLanguage(std::string wanted) {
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
    if (!list) throw AutoplayFailure{"the language list did not open"};
    // A button shows the language's own name and is named by its key.
    GameObject* button = list->Find(wanted);
    if (!button) throw AutoplayFailure{"the language list has no " + wanted};
    ScrollIntoView(button);
    TapObject(button);
    Frames(2);
    WaitForMenu();
}

// Drags the language list until the button stands wholly inside its card, as a player scrolls.
void AutoplayPlayer::ScrollIntoView(GameObject* button) {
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
    throw AutoplayFailure{"the language list does not scroll to " + button->name};
}

// Shows the browser's top level, built.
ui::DirectoryPopup& AutoplayPlayer::OpenBrowser() {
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
std::optional<std::string> AutoplayPlayer::OpenCategory(ui::DirectoryPopup& browser, const std::string& name) {
    if (browser.subDirs) {
        std::string group;
        for (const auto& g : DataManager::Instance()->subCategories)
            if (std::find(g.subcategories.begin(), g.subcategories.end(), name) != g.subcategories.end()) {
                group = g.localizedTitle;
                break;
            }
        if (group.empty()) return "in no group, so it has no card";
        GameObject* groupCard = CardNamed(browser, "Group " + group);
        if (!groupCard) return "no card for its group \"" + group + "\"";
        TapObject(groupCard);
        Frames(1);
    }
    GameObject* card = CardNamed(browser, name);
    if (!card) return "no card";
    ScrollTo(card);
    const int before = sceneLoads;
    TapObject(card);
    WaitFor([&] { return sceneLoads > before && engine::SceneManager::GetActiveScene().buildIndex == 1; },
            "the level of " + name);
    return std::nullopt;
}

GameObject* AutoplayPlayer::CardNamed(ui::DirectoryPopup& browser, const std::string& name) {
    // The browser builds only the rows near the screen: it scrolls to the card first.
    GameObject* card = browser.ScrollToCard(name);
    return card && card->activeInHierarchy() ? card : nullptr;
}

// Drags the browser up, as a finger would, until the whole card is on the screen.
void AutoplayPlayer::ScrollTo(GameObject* card) {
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
    throw AutoplayFailure{"the card of " + card->name + " cannot be scrolled onto the screen"};
}

// Uses the mode's paid control once, as a player would, when the coins allow.
void AutoplayPlayer::UseModeControl(ControlsUsed& used) {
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
void AutoplayPlayer::DismissPointers() {
    for (auto* pointer : engine::Component::FindObjectsOfType<level::EducationPopup>()) {
        engine::Ref<level::EducationPopup> alive(pointer);
        WaitFor([alive] { return !alive || !alive->timerSet; }, "a tutorial pointer");
        engine::SimulatedInput::Key("shift");
        Frames(2);
    }
}

// A promotion popup over the task is put off the way a player would: "later".
void AutoplayPlayer::ClosePromotions() {
    Frames(1);
    DismissPointers();
    for (auto* popup : engine::Component::FindObjectsOfType<ui::PromotionPopup>()) {
        if (!popup->later) throw AutoplayFailure{"a promotion popup without its later button"};
        TapObject(popup->later->gameObject());
    }
    Frames(1);
}

// Solves the task on the screen by tapping the answer's letters, then continues.
void AutoplayPlayer::SolveTask(const std::string& category, int task, ControlsUsed& used) {
    WaitFor([] { return !level::LevelManager::isPaused; }, category + " task " + std::to_string(task));
    if (engine::Resources::FindFile(engine::Resources::Normalize(category + "/" + std::to_string(task)),
                                    {".png", ".jpg", ".jpeg"})
            .empty())
        throw AutoplayFailure{"missing picture " + category + "/" + std::to_string(task)};
    auto* screen = engine::Component::FindObjectOfType<level::UIManager>();
    if (!screen) throw AutoplayFailure{"no task screen"};
    ClosePromotions();
    BuyCoins();
    UseModeControl(used);
    // The slots fill in order, so the tiles are tapped in the order the check
    // reads them; slots that a saved hint revealed already hold their letters.
    const level::Graphemes& right = level::LevelManager::rightAnswerNoSpaces;
    level::Graphemes missing;
    for (size_t i = 0; i < right.size(); ++i) {
        const level::LetterField* slot = i < screen->letterFieldsList.size() ? screen->letterFieldsList[i].get() : nullptr;
        if (!slot || slot->isEmpty) missing.push_back(right[i]);
    }
    const level::Letters tiles = PoolTilesSpelling(*screen, missing);
    if (tiles.empty() && !missing.empty())
        throw AutoplayFailure{"the pool cannot spell \"" + level::LetterCase::Join(level::LevelManager::rightAnswer) +
                              "\" (" + category + " task " + std::to_string(task) + ")"};
    for (const auto& tile : tiles) {
        if (!tile) throw AutoplayFailure{"a tile of " + category + " task " + std::to_string(task) + " went away"};
        TapObject(tile->gameObject());
    }
    FinishTask(category, task);
}

// A multiple-choice task: the smallest stake the coins allow, confirmed; on
// every fourth task the second chance is bought and spent on a wrong answer
// first; then the right answer is picked by its label.
void AutoplayPlayer::ChooseAnswer(const std::string& category, int task, int choiceTask) {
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
        if (!smallest) throw AutoplayFailure{"the bet box of " + category + " task " + std::to_string(task) + " has no stake"};
        if (DataManager::Instance()->GetCoinsCount() < lowest)
            throw AutoplayFailure{"too few coins for the smallest bet of " + category + " task " + std::to_string(task)};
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
    if (!pick) throw AutoplayFailure{"no answer reads " + right + " (" + category + " task " + std::to_string(task) + ")"};
    TapObject(pick->gameObject());
    FinishTask(category, task);
}


modes::ChoseAnAnswerManager* AutoplayPlayer::WaitForChoice(const std::string& category, int task) {
    modes::ChoseAnAnswerManager* presenter = nullptr;
    WaitFor([&] {
        auto* screen = engine::Component::FindObjectOfType<level::UIManager>();
        presenter = screen ? dynamic_cast<modes::ChoseAnAnswerManager*>(screen->presenter.get()) : nullptr;
        return presenter && (presenter->OpenBetBox() || presenter->AnswersReady());
    }, category + " task " + std::to_string(task));
    return presenter;
}

// The task is solved (or lost): the win popup's continue, or the next scene.
void AutoplayPlayer::FinishTask(const std::string& category, int task) {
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

void AutoplayPlayer::CheckLog() {
    const auto& entries = logs.Entries();
    for (; seenLog < entries.size(); ++seenLog)
        if (entries[seenLog].level == engine::Log::Level::Error && !IsAdNotice(entries[seenLog].text) &&
            !IsDataFolderFault(entries[seenLog].text))
            throw AutoplayFailure{"error in the log: " + entries[seenLog].text};
}

}  // namespace app
