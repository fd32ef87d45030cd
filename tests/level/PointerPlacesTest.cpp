// Tutorial pointers in the sample build never cover a control: each of the nine
// kinds, brought up as a player meets it, at four screen shapes and in both
// languages, leaves every button a player can press free (but the control it
// points at) and keeps its text whole on the screen.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/testing/Driver.h"
#include "tests/support/PlayTask.h"
#include "content/DataManager.h"
#include "content/ElementType.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"
#include "level/EducationPopup.h"
#include "level/LevelManager.h"
#include "level/UIManager.h"
#include "modes/BetBox.h"
#include "modes/ChoseAnAnswerManager.h"

namespace {

using content::ElementType;
using engine::GameObject;

// Builds the path from the object up to its root, putting each parent's name in front, so a
// failure names the exact button.
std::string PathOf(const GameObject* o) {
    std::string path = o->name;
    for (const GameObject* p = o->parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

// Used both for taps and for the raycast that decides whether a button can be reached, so the two
// agree on where a button is pressed.
engine::Vector2 Centre(const GameObject* o) { return engine::RectTransformUtility::ScreenRect(o).center(); }

// withoutCleaners: a build without the cleaning buttons, which teaches the swipe
// that clears the slots and makes the picture the mode's button.
void OpenLevel(app::Driver& d, const std::string& category, bool withoutCleaners = false) {
    // The flag and the category are set before the scene loads, so the level starts with them. The
    // flag is written on every call, which keeps a value from an earlier opening out of this one.
    content::DataManager::Instance()->removeCleaningButtons = withoutCleaners;
    content::DataManager::Instance()->currentDir = category;
    engine::SceneManager::LoadScene(1);
    d.Seconds(1.5f);
}

level::UIManager* Screen() { return engine::Component::FindObjectOfType<level::UIManager>(); }

// One kind: how a player meets it in the sample build, and what it points at.
struct Kind {
    ElementType kind;
    // Runs after the boot and may use fatal assertions; the test checks for them once it returns.
    std::function<void(app::Driver&)> meet;
    const char* target;
};

// Cases() keeps pointers into this array, so it has to outlive the tests. A new kind needs a row
// here and a value between education_hints and education_bet, the range the test marks as seen.
const Kind kinds[] = {
    {ElementType::education_hints,
     [](app::Driver& d) {
         OpenLevel(d, "flags_quiz");
         // The cast gives null when another mode's presenter is playing, and the assertion below
         // then stops this step before the box is used.
         auto* choice = dynamic_cast<modes::ChoseAnAnswerManager*>(Screen()->presenter.get());
         modes::BetBox* box = choice ? choice->OpenBetBox() : nullptr;
         ASSERT_NE(box, nullptr);
         // The press goes to the parent of the object held in the list. The two frames after it
         // let the choice take effect before the bet is confirmed.
         d.TapAt(Centre(box->buttons[1]->gameObject()->parent()));
         d.Frames(2);
         d.TapAt(Centre(box->betBut->gameObject()));
     },
     "Canvas/TopBar/HintsButton"},
    {ElementType::education_clear,
     [](app::Driver& d) {
         // Without the cleaning buttons, and with one letter tapped from the pool, there is
         // something in the slots for the swipe to clear.
         OpenLevel(d, "flags", true);
         d.TapAt(Centre(Screen()->letterList.front()->gameObject()));
     },
     "Canvas/Answer"},
    {ElementType::education_erasure, [](app::Driver& d) { OpenLevel(d, "animals"); }, "Canvas/Task/Picture"},
    {ElementType::education_pixelate_button, [](app::Driver& d) { OpenLevel(d, "fruit_food"); },
     "Canvas/Task/ModeButton/Button"},
    {ElementType::education_pixelate_image, [](app::Driver& d) { OpenLevel(d, "fruit_food", true); },
     "Canvas/Task/Picture"},
    {ElementType::education_aim_button, [](app::Driver& d) { OpenLevel(d, "vehicles"); },
     "Canvas/Task/ModeButton/Button"},
    {ElementType::education_aim_image, [](app::Driver& d) { OpenLevel(d, "vehicles", true); }, "Canvas/Task/Picture"},
    {ElementType::education_description,
     [](app::Driver& d) {
         OpenLevel(d, "flags");
         // The description button belongs to the win popup, so the task has to be finished before
         // its pointer can come.
         testplay::FinishTask(d);
     },
     "Canvas/Main/WinPopup/Buttons/DescriptionButton"},
    {ElementType::education_bet, [](app::Driver& d) { OpenLevel(d, "flags_quiz"); }, "Canvas/Main/BetBox/Body/Confirm"},
};

struct Case {
    const Kind* kind;
    int width, height;
};

// Nine kinds at four screen sizes make 36 cases; the languages are looped over inside the test and
// add none.
std::vector<Case> Cases() {
    std::vector<Case> out;
    for (const Kind& k : kinds)
        for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{720, 1280}, std::pair{1536, 2048}})
            out.push_back({&k, w, h});
    return out;
}

class PointerPlacesTest : public ::testing::TestWithParam<Case> {};

// Boots the sample build afresh for each language, brings up one pointer the way a player would,
// then compares the screen rectangles of its arrow and its text with those of the buttons that can
// be pressed.
TEST_P(PointerPlacesTest, NoPointerCoversAControlAndItsTextStaysOnScreen) {
    const Case& c = GetParam();
    // The name doubles as the preference key: the other kinds are set to 1 under theirs, and this
    // one must read 1 after its pointer was shown.
    const std::string name(content::ElementTypeName(c.kind->kind));
    for (const char* language : {"english", "russian"}) {
        SCOPED_TRACE(language);
        app::Driver::Options options;
        options.seed = 3;
        options.screenWidth = c.width;
        options.screenHeight = c.height;
        options.language = language;
        // Created inside the loop, so the first language's game is gone before the second one
        // boots.
        auto driver = std::make_unique<app::Driver>(std::move(options));
        ASSERT_TRUE(driver->Booted()) << driver->BootError();
        // Every other kind was seen already, so this one is the pointer that comes.
        for (int32_t key = static_cast<int32_t>(ElementType::education_hints);
             key <= static_cast<int32_t>(ElementType::education_bet); ++key)
            if (key != static_cast<int32_t>(c.kind->kind))
                engine::Prefs::SetInt(std::string(content::ElementTypeName(static_cast<ElementType>(key))), 1);
        driver->Frames(3);
        c.kind->meet(*driver);
        // A failed ASSERT inside meet only leaves that function. Without this check the test would
        // go on and wait for a pointer that cannot come.
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(driver->RunUntil([] { return engine::Component::FindObjectOfType<level::EducationPopup>(); }, 6))
            << name << " never came";
        // The buttons that come with it (an answer box, the multiplier) have come too.
        driver->Seconds(1.5f);
        // Looked up again after the wait, since a pointer that closed by itself in the meantime
        // must fail here and not be used.
        auto* pointer = engine::Component::FindObjectOfType<level::EducationPopup>();
        ASSERT_NE(pointer, nullptr) << "it stays until a touch";
        ASSERT_NE(pointer->textField.get(), nullptr);
        EXPECT_EQ(engine::Prefs::GetInt(name, 0), 1);
        GameObject* target = driver->Find(c.kind->target);
        ASSERT_NE(target, nullptr) << c.kind->target;

        // The popup's own object is the arrow; its text is measured apart, as it can lie at some
        // distance.
        const engine::Rect arrow = engine::RectTransformUtility::ScreenRect(pointer->gameObject());
        const engine::Rect text = engine::RectTransformUtility::ScreenRect(pointer->textField.get());
        const engine::Rect screen{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
        // Half a pixel is allowed for rounding: on a screen 1080 wide a text ending at 1080.4
        // passes and one ending at 1081 fails.
        EXPECT_TRUE(text.xMin() >= -0.5f && text.yMin() >= -0.5f && text.xMax() <= screen.xMax() + 0.5f &&
                    text.yMax() <= screen.yMax() + 0.5f)
            << name << "'s text leaves the screen";
        // An overlap has to be more than one pixel in both directions. If a ends at x = 101 and b
        // starts at 100 they do not meet; if a ends at 102 they do, provided their heights overlap
        // as well.
        auto Meets = [](const engine::Rect& a, const engine::Rect& b) {
            // More than a pixel's touch.
            return a.xMin() + 1 < b.xMax() && b.xMin() + 1 < a.xMax() && a.yMin() + 1 < b.yMax() && b.yMin() + 1 < a.yMax();
        };
        for (engine::Button* button : engine::Component::FindObjectsOfType<engine::Button>()) {
            GameObject* o = button->gameObject();
            if (!button->interactable || !button->isActiveAndEnabled()) continue;
            // Only what a player can press: a button under a popup's backdrop is not.
            GameObject* hit = engine::EventSystem::RaycastTop(Centre(o));
            while (hit && !hit->GetComponent<engine::Button>()) hit = hit->parent();
            // The ray may hit a label inside the button, so the loop above climbs to the nearest
            // object with a Button. If that is another button, or there is none, this one is
            // covered at its centre and cannot be pressed there.
            if (hit != o) continue;
            const engine::Rect r = engine::RectTransformUtility::ScreenRect(o);
            // A button as large as the screen, such as a tap-anywhere backdrop, would overlap
            // every pointer.
            if (r.width >= screen.width && r.height >= screen.height) continue;
            // Skipped by object, so other buttons close to the target still count. For a target
            // that is no button, such as a picture, this skips nothing.
            if (o == target) continue;
            EXPECT_FALSE(Meets(arrow, r)) << name << "'s arrow covers " << PathOf(o);
            EXPECT_FALSE(Meets(text, r)) << name << "'s text covers " << PathOf(o);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SampleBuild, PointerPlacesTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Gives each case a unique name, the kind followed by a size such as
                             // 1080x1920. GoogleTest accepts only letters, digits and underscores
                             // there, hence the x.
                             return std::string(content::ElementTypeName(info.param.kind->kind)) + "_" +
                                    std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
