// Every label on every screen reads: its colour, as drawn over what is behind
// it, has a contrast ratio of at least 4.5:1 (3:1 on a disabled row), the
// ratio the web's accessibility guidelines define. The screens are drawn by the
// real renderer; what is behind a label is the colour most of its rectangle
// shows (a label over a picture, where no colour is most of it, is left out).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/testing/Driver.h"
#include "tests/support/PlayTask.h"
#include "content/DataManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/Prefs.h"
#include "engine/ui/PopupMotion.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "level/LevelManager.h"
#include "level/UIManager.h"
#include "modes/ChoseAnAnswerBox.h"
#include "modes/ChoseAnAnswerManager.h"

namespace {

using engine::GameObject;

double Channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// Relative luminance of an sRGB colour (0-1 channels).
double Luminance(double r, double g, double b) { return 0.2126 * Channel(r) + 0.7152 * Channel(g) + 0.0722 * Channel(b); }

// The order of the arguments does not matter, since the lighter one always goes on top. Black and
// white give 1.05 / 0.05 = 21, two equal colours give 1, and the 0.05 keeps the divisor above
// zero.
double Ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

std::string PathOf(const GameObject* o) {
    std::string path = o->name;
    for (const GameObject* p = o->parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

// The category is set before the scene loads, so the level starts with it already chosen.
void OpenLevel(app::Driver& d, const std::string& category) {
    content::DataManager::Instance()->currentDir = category;
    engine::SceneManager::LoadScene(1);
    d.Seconds(1.5f);
}

void Finish(app::Driver& d, bool win) { testplay::FinishTask(d, win); }

struct Screen {
    const char* name;
    std::function<void(app::Driver&)> open;
    // What the player sees on top: its labels are measured (the rest lies under it).
    const char* layer;
};

// Each open runs on a fresh driver that has just loaded the menu with the consent question marked
// as answered, so its taps start from there.
const Screen screens[] = {
    {"menu", [](app::Driver&) {}, "Canvas"},
    {"consent",
     [](app::Driver& d) {
         // The test has stored 1 here before calling open; the menu is loaded again after the
         // change so that it starts with the question unanswered.
         engine::Prefs::SetInt("ZK_GDPR", 0);
         engine::SceneManager::LoadScene(0);
         d.Seconds(1);
     },
     "Canvas/Buttons/DevGdprPanel"},
    {"about", [](app::Driver& d) { d.Tap("Canvas/Buttons/About"); }, "Canvas/About"},
    {"browser", [](app::Driver& d) { d.Tap("Canvas/Buttons/Play"); }, "Canvas"},
    {"language", [](app::Driver& d) { d.Tap("Canvas/Buttons/Settings/Language"); }, "Canvas/LanguagePopup"},
    {"privacy", [](app::Driver& d) { d.Tap("Canvas/Buttons/Settings/Privacy"); }, "Canvas/GDPR"},
    {"level", [](app::Driver& d) { OpenLevel(d, "flags"); }, "Canvas"},
    {"bet", [](app::Driver& d) { OpenLevel(d, "flags_quiz"); }, "Canvas"},
    {"hints", [](app::Driver& d) { OpenLevel(d, "flags"); d.Tap("Canvas/TopBar/HintsButton"); }, "Canvas/HintPopup"},
    {"hints_choice", [](app::Driver& d) { OpenLevel(d, "flags_quiz"); d.Tap("Canvas/TopBar/HintsButton"); },
     "Canvas/HintPopup"},
    {"level_menu", [](app::Driver& d) { OpenLevel(d, "flags"); d.Tap("Canvas/TopBar/MenuButton"); }, "Canvas/MenuPopup"},
    {"win", [](app::Driver& d) { OpenLevel(d, "flags"); Finish(d, true); }, "Canvas/Main/WinPopup"},
    {"win_riddle", [](app::Driver& d) { OpenLevel(d, "riddles"); Finish(d, true); }, "Canvas/Main/WinPopup"},
    {"lose", [](app::Driver& d) { OpenLevel(d, "flags_quiz"); Finish(d, false); }, "Canvas/Main/WinPopup"},
};

// Whether o lies in layer and under no popup of its own inside it.
bool OnTop(const GameObject* o, const GameObject* layer) {
    // The layer is tested before the popup check, so a layer that is itself an open popup keeps
    // its own labels. A label inside an open Canvas/HintPopup is refused for the layer "Canvas"
    // but accepted for "Canvas/HintPopup".
    for (const GameObject* p = o; p; p = p->parent()) {
        if (p == layer) return true;
        if (engine::PopupMotion::IsOpen(p) || (p->GetComponent<engine::PopupMotion>() && !p->activeInHierarchy()))
            return false;
    }
    return false;
}

class ContrastTest : public ::testing::TestWithParam<Screen> {};

TEST_P(ContrastTest, EveryLabelReadsAgainstWhatIsBehindIt) {
    app::Driver::Options options;
    options.seed = 6;
    // The capture below needs drawn pixels.
    options.render = true;
    auto driver = std::make_unique<app::Driver>(std::move(options));
    ASSERT_TRUE(driver->Booted()) << driver->BootError();
    // A returning player: the framework's consent card was answered (it has a screen of its own).
    engine::Prefs::SetInt("ZK_GDPR", 1);
    // The driver booted before the answer was stored, so the menu is loaded again with it in
    // place.
    engine::SceneManager::LoadScene(0);
    driver->Frames(5);
    GetParam().open(*driver);
    // A fatal assertion inside open returns only from the function it stands in, so the test has
    // to stop itself here.
    ASSERT_FALSE(HasFatalFailure());
    driver->Seconds(0.5f);
    GameObject* layer = driver->Find(GetParam().layer);
    ASSERT_NE(layer, nullptr) << GetParam().layer;
    engine::Texture2D shot(1, 1);
    // No frame runs after the capture, so the rectangles and colours read below belong to the
    // moment of the picture.
    ASSERT_TRUE(engine::Application::GetBackend()->Capture(shot));

    int measured = 0;
    for (engine::Text* text : engine::Component::FindObjectsOfType<engine::Text>()) {
        if (!text->isActiveAndEnabled() || text->text.find_first_not_of(" \n") == std::string::npos) continue;
        GameObject* o = text->gameObject();
        if (!OnTop(o, layer)) continue;
        float alpha = text->color.a;
        bool disabled = false;
        // Groups multiply: a label of alpha 0.8 in a group of 0.5 is drawn at 0.4. One group or
        // button that is not interactable, at any height above the label, is enough to make it
        // disabled.
        for (GameObject* p = o; p; p = p->parent()) {
            if (auto* group = p->GetComponent<engine::CanvasGroup>(); group && group->enabled()) {
                alpha *= group->alpha;
                disabled = disabled || !group->interactable;
            }
            if (auto* button = p->GetComponent<engine::Button>()) disabled = disabled || !button->interactable;
        }
        if (alpha < 0.05f) continue;
        const engine::Rect r = engine::RectTransformUtility::ScreenRect(o);
        const int x0 = std::max(0, static_cast<int>(r.xMin())), x1 = std::min(shot.width(), static_cast<int>(r.xMax()));
        const int y0 = std::max(0, static_cast<int>(r.yMin())), y1 = std::min(shot.height(), static_cast<int>(r.yMax()));
        // A label outside the picture has a zero or negative size after the clamping and is
        // dropped here too. What remains gives at least 2 by 2 samples, so counts is never empty
        // when its largest entry is read.
        if (x1 - x0 < 4 || y1 - y0 < 4) continue;
        // The colour most of the rectangle shows, in steps of 8 per channel.
        std::map<uint32_t, int> counts;
        int total = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) {
                const engine::Color32 c = shot.GetPixel32(x, y);
                // The top five bits of each channel are packed into one key: (255, 128, 0) gives
                // 31, 16 and 0, so 31 << 10 | 16 << 5 = 32256.
                ++counts[(uint32_t{c.r} >> 3) << 10 | (uint32_t{c.g} >> 3) << 5 | (uint32_t{c.b} >> 3)];
                ++total;
            }
        const auto most = std::max_element(counts.begin(), counts.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        // The leading colour needs at least 35 percent of the samples: with 1000 samples, 349
        // skips the label and 350 measures it.
        if (most->second * 100 < total * 35) continue;
        // Each five-bit step is turned back into the middle of its range: 16 becomes 16 * 8 + 4 =
        // 132, about 0.52.
        const double br = ((most->first >> 10 & 31) * 8 + 4) / 255.0, bg = ((most->first >> 5 & 31) * 8 + 4) / 255.0,
                     bb = ((most->first & 31) * 8 + 4) / 255.0;
        const double a = alpha;
        // The text's colour comes from the component, not from the picture, so smoothed glyph
        // edges do not blur it. It is blended over the background as drawn: white at alpha 0.4 on
        // black counts as a grey of 0.4.
        const double fr = br * (1 - a) + text->color.r * a, fg = bg * (1 - a) + text->color.g * a,
                     fb = bb * (1 - a) + text->color.b * a;
        const double ratio = Ratio(Luminance(fr, fg, fb), Luminance(br, bg, bb));
        const double needed = disabled ? 3.0 : 4.5;
        ++measured;
        // A failure here does not end the loop, so one run names every label that falls short.
        EXPECT_GE(ratio, needed) << GetParam().name << ": " << PathOf(o) << " '" << text->text << "' reads "
                                 << ratio << ":1 against what is behind it";
    }
    // Without this, a screen whose labels were all skipped would pass unmeasured.
    EXPECT_GT(measured, 0) << "the screen shows labels";
}

// The screen's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(SampleBuild, ContrastTest, ::testing::ValuesIn(screens),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
