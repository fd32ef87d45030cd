// No dead control: every button a player can reach on every screen of the
// sample build does something when tapped. Each button is tapped on a fresh
// start of its screen and the result is compared with the same screen left
// alone for as long: a tap that changes nothing a player could see (or the
// player's files) and logs nothing but warnings fails, naming the button.
//
// A popup's buttons are held to more: on every popup of every mode, at a phone's
// and a tablet's size, each of them must be what a press at its middle reaches
// (nothing the level made before or after the popup lies over it), and the press
// must act. The first suite alone passes a covered button over, since a raycast
// never reaches it.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../support/TempFolder.h"
#include "app/testing/Driver.h"
#include "tests/support/PlayTask.h"
#include "content/DataManager.h"
#include "content/DataToSave.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Screen.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "level/LevelManager.h"
#include "level/UIManager.h"
#include "modes/BetBox.h"
#include "modes/ChoseAnAnswerBox.h"
#include "modes/ChoseAnAnswerManager.h"
#include "engine/ui/PopupMotion.h"
#include "ui/DirectoryPopup.h"

namespace {

using engine::GameObject;

// Puts each parent's name in front while climbing to the root, as in "Canvas/Buttons/Play".
// Objects of the same name under one parent share a path, so it serves for messages and signatures
// and not as a key.
std::string PathOf(const GameObject* o) {
    std::string path = o->name;
    for (const GameObject* p = o->parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

// A file that does not exist gives an empty string: the failed read marks only the local stream. A
// signature can thus be taken before the game has written any of its files.
std::string FileText(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// What a player could see, and what the game keeps of the player.
std::string Signature(const app::Driver& driver) {
    std::ostringstream out;
    out << "scene " << driver.SceneIndex() << "\n";
    // The callback is a plain function with a context pointer, so the lambda captures nothing and
    // gets the stream through &out.
    engine::detail::ForEachObject(
        [](GameObject* o, void* context) {
            // Hidden objects and those about to go are left out, so a popup that opens or closes
            // changes the signature by its lines alone.
            if (!o->activeInHierarchy() || o->IsDestroying()) return;
            auto& s = *static_cast<std::ostringstream*>(context);
            s << PathOf(o);
            if (auto* text = o->GetComponent<engine::Text>(); text && text->isActiveAndEnabled()) s << " '" << text->text << "'";
            if (auto* image = o->GetComponent<engine::Image>(); image && image->isActiveAndEnabled()) {
                // Colours are rounded to twentieths so that tiny differences do not count as a
                // change: an alpha of 0.50 and one of 0.52 both give 10, while 0.60 gives 12.
                const engine::Color c = image->color;
                s << " #" << std::lround(c.r * 20) << "," << std::lround(c.g * 20) << "," << std::lround(c.b * 20) << ","
                  << std::lround(c.a * 20);
            }
            if (auto* button = o->GetComponent<engine::Button>()) s << (button->interactable ? " on" : " off");
            s << "\n";
        },
        &out);
    for (const char* file : {"prefs.json", "saves.json", "links-opened.txt"})
        out << file << ": " << FileText(driver.DataDir() + "/" + file) << "\n";
    return out.str();
}

// One screen of the sample build, opened from a fresh start.
struct Screen {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    // Runs on a newly booted driver that shows the menu, and leaves the screen to be tested open.
    std::function<void(app::Driver&)> open;
    // Started with a cloud folder (the cloud-save button shows).
    bool cloud = false;
};

void Wait(app::Driver& d, int frames) { d.Frames(frames); }

// A failed tap ends only this helper; Open notices it afterwards through HasFatalFailure.
void TapPath(app::Driver& d, const std::string& path) {
    ASSERT_TRUE(d.Tap(path)) << path;
    d.Frames(30);
}

// A category's level, with one letter placed so that the clearing buttons have work.
void OpenLevel(app::Driver& d, const std::string& category, bool placeALetter = true) {
    // The category is chosen before the scene loads, so that the level starts on it.
    content::DataManager::Instance()->currentDir = category;
    engine::SceneManager::LoadScene(1);
    d.Seconds(1.5f);
    if (auto* screen = engine::Component::FindObjectOfType<level::UIManager>(); screen && placeALetter)
        for (const auto& ref : screen->letterList) {
            // An entry of the list can be null, so it is checked before use; the loop stops after
            // the first letter it taps.
            level::Letter* letter = ref;
            if (!letter) continue;
            d.TapAt(engine::RectTransformUtility::ScreenRect(letter->gameObject()).center());
            break;
        }
    d.Frames(30);
}

// A save that differs from a fresh one in coins and progress, as the text CheckIsPopupNeeded
// takes; the "cloud_copy" screen uses it to bring up its popup.
std::string CloudCopy() {
    content::DataToSave copy;
    copy.coinsCount = 5000;
    copy.levelsInfo.push_back(std::make_shared<content::LevelInfo>("animals", 5));
    return copy.ToJson();
}

// Each row becomes one test. A row may set data or preferences first, but the scene that reads
// them must be loaded after that, either by the row itself or through OpenLevel.
const Screen screens[] = {
    {"menu", [](app::Driver&) {}},
    {"about", [](app::Driver& d) { TapPath(d, "Canvas/Buttons/About"); }},
    {"browser", [](app::Driver& d) { TapPath(d, "Canvas/Buttons/Play"); }},
    {"gallery",
     [](app::Driver& d) {
         content::DataManager* data = content::DataManager::Instance();
         // The progress is stored before Play opens the browser, and the gallery is then spawned
         // by a direct call instead of a tap on the category.
         data->saveInstance()->SetDirectoryState(std::make_shared<content::LevelInfo>("flags", 15));
         TapPath(d, "Canvas/Buttons/Play");
         engine::Component::FindObjectOfType<ui::DirectoryPopup>()->SpawnGallery("flags");
         Wait(d, 30);
     }},
    {"menu_cloud",
     [](app::Driver& d) {
         Wait(d, 30);
         ASSERT_NE(d.Find("Canvas/GP_button"), nullptr);
     },
     true},
    {"menu_debug",
     [](app::Driver& d) {
         // The menu was already built during boot, so the flag takes effect only with the reload
         // that follows.
         content::DataManager::Instance()->debugButton = true;
         engine::SceneManager::LoadScene(0);
         Wait(d, 30);
         ASSERT_NE(d.Find("Canvas/DebugButton"), nullptr);
     }},
    {"level_debug",
     [](app::Driver& d) {
         // No extra reload is needed here: OpenLevel loads the level scene after the flag is set.
         content::DataManager::Instance()->debugButton = true;
         OpenLevel(d, "flags");
         ASSERT_NE(d.Find("Canvas/Task/DebugButton"), nullptr);
     }},
    {"language", [](app::Driver& d) { TapPath(d, "Canvas/Buttons/Settings/Language"); }},
    {"privacy", [](app::Driver& d) { TapPath(d, "Canvas/Buttons/Settings/Privacy"); }},
    {"privacy_ads",
     [](app::Driver& d) {
         TapPath(d, "Canvas/Buttons/Settings/Privacy");
         TapPath(d, "Canvas/GDPR/Card/Front/Ads");
     }},
    {"consent",
     [](app::Driver& d) {
         // Takes back the stored confirmation and loads the menu again, which then starts with the
         // consent dialog.
         engine::Prefs::SetInt("confirmed", 0);
         engine::SceneManager::LoadScene(0);
         Wait(d, 30);
     }},
    {"cloud_copy",
     [](app::Driver& d) {
         content::DataManager::Instance()->CheckIsPopupNeeded(CloudCopy());
         Wait(d, 30);
     }},
    {"level_picture", [](app::Driver& d) { OpenLevel(d, "flags"); }},
    {"level_pixels", [](app::Driver& d) { OpenLevel(d, "fruit_food"); }},
    {"level_scratch", [](app::Driver& d) { OpenLevel(d, "animals"); }},
    {"level_planks", [](app::Driver& d) { OpenLevel(d, "vehicles"); }},
    {"level_text", [](app::Driver& d) { OpenLevel(d, "riddles"); }},
    {"level_choice", [](app::Driver& d) { OpenLevel(d, "flags_quiz"); }},
    {"level_four", [](app::Driver& d) { OpenLevel(d, "four_pictures"); }},
    {"hints",
     [](app::Driver& d) {
         OpenLevel(d, "flags");
         TapPath(d, "Canvas/TopBar/HintsButton");
     }},
    {"level_menu",
     [](app::Driver& d) {
         OpenLevel(d, "flags");
         TapPath(d, "Canvas/TopBar/MenuButton");
     }},
    {"rate",
     [](app::Driver& d) {
         OpenLevel(d, "flags");
         engine::Object::Instantiate(engine::Templates::Load("~PREFABS/RatePopup"), d.Find("Canvas/Main"));
         Wait(d, 30);
     }},
    {"win",
     [](app::Driver& d) {
         // No letter is placed beforehand, because the loop below needs the whole pool and empty
         // slots to spell the answer in order.
         OpenLevel(d, "flags", false);
         auto* screen = engine::Component::FindObjectOfType<level::UIManager>();
         ASSERT_NE(screen, nullptr);
         // The answer spelled from the pool, in slot order.
         for (const auto& grapheme : level::LevelManager::rightAnswerNoSpaces)
             for (const auto& ref : screen->letterList) {
                 level::Letter* letter = ref;
                 auto* button = letter ? letter->GetComponent<engine::Button>() : nullptr;
                 // Letters that no longer take taps are passed over, so an answer with the same
                 // letter twice uses two different letters of the pool.
                 if (!button || !button->interactable || letter->identity != grapheme) continue;
                 d.TapAt(engine::RectTransformUtility::ScreenRect(letter->gameObject()).center());
                 break;
             }
         d.Seconds(3);
         ASSERT_NE(d.Find("Main/WinPopup"), nullptr) << "the task was solved";
     }},
};

class EveryButtonTest : public ::testing::TestWithParam<Screen> {
protected:
    void TearDown() override {
        driver.reset();
        if (!cloud.empty()) testing_support::RemoveFolder(cloud);
    }

    // A fresh start of the screen; the log from here on is the screen's.
    void Open() {
        app::Driver::Options options;
        // A fixed seed makes random choices repeat on each start; the test relies on this when it
        // finds a button again by its index.
        options.seed = 5;
        if (GetParam().cloud) {
            // Made on the first call and kept for the later ones, so TearDown has a single folder
            // to remove.
            if (cloud.empty()) cloud = engine::Paths::MakeTempFolder("pq-cloud-");
            options.cloudDir = cloud;
        }
        // Without this reset the new driver would be built while the old one is still alive, as
        // the assignment below destroys the old one last.
        driver.reset();
        driver = std::make_unique<app::Driver>(std::move(options));
        ASSERT_TRUE(driver->Booted()) << driver->BootError();
        driver->Frames(5);
        GetParam().open(*driver);
        // An ASSERT that fails inside a screen's function returns only from that function, so the
        // failure is picked up here.
        ASSERT_FALSE(HasFatalFailure());
        // Taken last, so that messages from booting and from opening the screen are not credited
        // to a tap.
        logStart = driver->Logs().Entries().size();
    }

    // Every button whose middle a tap reaches, in a stable order.
    std::vector<GameObject*> Reachable() const {
        // Collects buttons that are enabled, have their middle on the screen and are not covered
        // there. The test uses positions in this list across starts, so nothing here may depend on
        // chance.
        std::vector<GameObject*> out;
        const float width = static_cast<float>(engine::Screen::width), height = static_cast<float>(engine::Screen::height);
        for (engine::Button* button : engine::Component::FindObjectsOfType<engine::Button>()) {
            if (!button->interactable || !button->isActiveAndEnabled()) continue;
            const engine::Vector2 middle = engine::RectTransformUtility::ScreenRect(button->gameObject()).center();
            if (middle.x < 0 || middle.y < 0 || middle.x > width || middle.y > height) continue;
            // The topmost object under the point may be a label or picture inside the button, so
            // the search climbs its parents. If a popup covers the button, the climb never meets
            // it and the button is left out.
            for (GameObject* o = engine::EventSystem::RaycastTop(middle); o; o = o->parent())
                if (o == button->gameObject()) {
                    out.push_back(o);
                    break;
                }
        }
        return out;
    }

    // The messages and errors logged since the screen opened.
    std::vector<std::string> Said() const {
        std::vector<std::string> said;
        const auto& entries = driver->Logs().Entries();
        for (size_t i = logStart; i < entries.size(); ++i)
            if (entries[i].level != engine::Log::Level::Warning) said.push_back(entries[i].text);
        return said;
    }

    // Frames given to a tap to show its effect. The untouched screen waits equally long, or its
    // own animations would pass for an effect.
    static constexpr int settleFrames = 40;
    std::unique_ptr<app::Driver> driver;
    // Empty until Open makes a folder, which only screens with the cloud flag ask for.
    std::string cloud;
    // Index of the first log entry that Said looks at.
    size_t logStart = 0;
};

TEST_P(EveryButtonTest, EveryReachableButtonDoesSomething) {
    Open();
    const size_t count = Reachable().size();
    ASSERT_GT(count, 0u) << GetParam().name << " shows no button";
    // The screen left alone for as long as a tap and its effect take.
    driver->Frames(2 + settleFrames);
    // The reference for all taps below: what the screen shows and logs when nobody touches it.
    const std::string still = Signature(*driver);
    const std::vector<std::string> stillSaid = Said();

    for (size_t i = 0; i < count; ++i) {
        Open();
        // The pointers of the last round died with its driver, so the list is built again and the
        // button taken by index.
        const std::vector<GameObject*> buttons = Reachable();
        // With another number of buttons the index could mean a different button, so the test
        // stops here.
        ASSERT_EQ(buttons.size(), count) << "the screen opens the same way every time";
        // The path is kept before the tap, since the tap may destroy the button or leave its
        // scene.
        const std::string path = PathOf(buttons[i]);
        driver->TapAt(engine::RectTransformUtility::ScreenRect(buttons[i]).center());
        driver->Frames(settleFrames);
        // One difference is enough, in the signature or in the log: a button that only writes a
        // message passes.
        EXPECT_TRUE(Signature(*driver) != still || Said() != stillSaid)
            << GetParam().name << ": a tap on " << path << " changes nothing and says nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(SampleBuild, EveryButtonTest, ::testing::ValuesIn(screens),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

using testplay::FinishTask;

// One popup of the sample build, opened on a fresh start at a screen size.
struct PopupCase {
    const char* name;
    std::function<void(app::Driver&)> open;
    // The open popup whose buttons are pressed.
    const char* popup;
};

const PopupCase popups[] = {
    {"win_picture", [](app::Driver& d) { OpenLevel(d, "flags", false); FinishTask(d); }, "Canvas/Main/WinPopup"},
    {"win_pixels", [](app::Driver& d) { OpenLevel(d, "fruit_food", false); FinishTask(d); }, "Canvas/Main/WinPopup"},
    {"win_scratch", [](app::Driver& d) { OpenLevel(d, "animals", false); FinishTask(d); }, "Canvas/Main/WinPopup"},
    {"win_planks", [](app::Driver& d) { OpenLevel(d, "vehicles", false); FinishTask(d); }, "Canvas/Main/WinPopup"},
    {"win_text", [](app::Driver& d) { OpenLevel(d, "riddles", false); FinishTask(d); }, "Canvas/Main/WinPopup"},
    {"win_choice", [](app::Driver& d) { OpenLevel(d, "flags_quiz", false); FinishTask(d); }, "Canvas/Main/WinPopup"},
    {"lose_choice", [](app::Driver& d) { OpenLevel(d, "flags_quiz", false); FinishTask(d, false); },
     "Canvas/Main/WinPopup"},
    {"win_four", [](app::Driver& d) { OpenLevel(d, "four_pictures", false); FinishTask(d); }, "Canvas/Main/WinPopup"},
    {"description",
     [](app::Driver& d) {
         OpenLevel(d, "flags_quiz", false);
         FinishTask(d);
         TapPath(d, "Canvas/Main/WinPopup/Buttons/DescriptionButton");
     },
     "Canvas/Main/WinPopup"},
    {"hints_picture", [](app::Driver& d) { OpenLevel(d, "flags"); TapPath(d, "Canvas/TopBar/HintsButton"); },
     "Canvas/HintPopup"},
    {"hints_choice",
     [](app::Driver& d) {
         OpenLevel(d, "flags_quiz", false);
         TapPath(d, "Canvas/TopBar/HintsButton");
     },
     "Canvas/HintPopup"},
    {"level_menu_choice",
     [](app::Driver& d) {
         OpenLevel(d, "flags_quiz", false);
         TapPath(d, "Canvas/TopBar/MenuButton");
     },
     "Canvas/MenuPopup"},
    {"rate_choice",
     [](app::Driver& d) {
         OpenLevel(d, "flags_quiz", false);
         engine::Object::Instantiate(engine::Templates::Load("~PREFABS/RatePopup"), d.Find("Canvas/Main"));
         Wait(d, 30);
     },
     "Canvas/Main/RatePopup"},
    {"language", [](app::Driver& d) { TapPath(d, "Canvas/Buttons/Settings/Language"); }, "Canvas/LanguagePopup"},
};

struct PopupAtSize {
    const PopupCase* popup;
    int width, height;
};

std::vector<PopupAtSize> PopupsAtSizes() {
    std::vector<PopupAtSize> out;
    for (const PopupCase& p : popups)
        for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1536, 2048}}) out.push_back({&p, w, h});
    return out;
}

class PopupButtonTest : public ::testing::TestWithParam<PopupAtSize> {
protected:
    void TearDown() override { driver.reset(); }

    void Open() {
        app::Driver::Options options;
        options.seed = 5;
        options.screenWidth = GetParam().width;
        options.screenHeight = GetParam().height;
        driver.reset();
        driver = std::make_unique<app::Driver>(std::move(options));
        ASSERT_TRUE(driver->Booted()) << driver->BootError();
        driver->Frames(5);
        GetParam().popup->open(*driver);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(engine::PopupMotion::IsOpen(driver->Find(GetParam().popup->popup))) << GetParam().popup->popup;
    }

    // The popup's buttons a player sees, in a stable order.
    std::vector<GameObject*> Visible() const {
        std::vector<GameObject*> out;
        GameObject* popup = driver->Find(GetParam().popup->popup);
        if (!popup) return out;
        const engine::Rect screen{0, 0, static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height)};
        for (engine::Button* button : popup->GetComponentsInChildren<engine::Button>()) {
            if (!button->interactable || !button->isActiveAndEnabled()) continue;
            if (screen.Contains(PressPoint(button->gameObject()))) out.push_back(button->gameObject());
        }
        return out;
    }

    // Where a player presses the button: its middle; a backdrop that covers the
    // whole screen (a tap beside the card closes it) near its lower left corner.
    static engine::Vector2 PressPoint(const GameObject* button) {
        const engine::Rect r = engine::RectTransformUtility::ScreenRect(button);
        if (r.width >= static_cast<float>(engine::Screen::width) && r.height >= static_cast<float>(engine::Screen::height))
            return {r.xMin() + 0.03f * r.width, r.yMin() + 0.03f * r.height};
        return r.center();
    }

    // The button a press at point reaches: the nearest one above the top-most target.
    static GameObject* Pressed(engine::Vector2 point) {
        for (GameObject* o = engine::EventSystem::RaycastTop(point); o; o = o->parent())
            if (o->GetComponent<engine::Button>()) return o;
        return nullptr;
    }

    std::unique_ptr<app::Driver> driver;
};

TEST_P(PopupButtonTest, EveryButtonOfThePopupTakesThePressAtItsMiddleAndActs) {
    Open();
    const std::vector<GameObject*> buttons = Visible();
    ASSERT_GT(buttons.size(), 0u) << "the popup shows no button";
    // Not only the middle: a gap between two things lying over a button can let
    // a press at its middle through, so a grid over the button's face is pressed.
    for (GameObject* button : buttons) {
        const engine::Rect r = engine::RectTransformUtility::ScreenRect(button);
        const bool backdrop = PressPoint(button) != r.center();
        for (int i = 0; i < (backdrop ? 1 : 15); ++i) {
            const engine::Vector2 point =
                backdrop ? PressPoint(button)
                         : engine::Vector2{r.xMin() + r.width * (0.2f + 0.15f * static_cast<float>(i % 5)),
                                           r.yMin() + r.height * (0.25f + 0.25f * static_cast<float>(i / 5))};
            GameObject* pressed = Pressed(point);
            EXPECT_EQ(pressed, button) << PathOf(button) << " lies under "
                                       << (pressed ? PathOf(pressed) : std::string("nothing a press reaches"))
                                       << " at " << point.x << "," << point.y;
        }
    }
    driver->Frames(40);
    const std::string still = Signature(*driver);
    const size_t count = buttons.size();
    for (size_t i = 0; i < count; ++i) {
        Open();
        const std::vector<GameObject*> again = Visible();
        ASSERT_EQ(again.size(), count) << "the popup opens the same way every time";
        const std::string path = PathOf(again[i]);
        driver->TapAt(PressPoint(again[i]));
        driver->Frames(40);
        EXPECT_NE(Signature(*driver), still) << "a press on " << path << " changes nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(SampleBuild, PopupButtonTest, ::testing::ValuesIn(PopupsAtSizes()),
                         [](const ::testing::TestParamInfo<PopupAtSize>& info) {
                             return std::string(info.param.popup->name) + "_" + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
