#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/core/Application.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/Prefs.h"

namespace {

struct HeaderCase {
    int width, height;
    std::string language;
    std::string group;  // the group opened, by its card's name; empty: the top level
};

// Bands of rows holding the title's light text inside its rectangle: one per
// line drawn (a band much lower than the tallest is an accent above capitals).
int TextLines(const engine::Texture2D& shot, const engine::Rect& r) {
    std::vector<int> bands;
    bool inBand = false;
    for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y) {
        bool ink = false;
        for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()) && !ink; ++x) {
            const engine::Color c = shot.GetPixel(x, y);
            ink = c.r + c.g + c.b > 2.4f;
        }
        if (ink && !inBand) bands.push_back(0);
        if (ink) ++bands.back();
        inBand = ink;
    }
    int tallest = 0;
    for (int h : bands) tallest = std::max(tallest, h);
    int lines = 0;
    for (int h : bands) lines += h * 3 > tallest;
    return lines;
}

class BrowserHeaderTest : public MenuTest, public ::testing::WithParamInterface<HeaderCase> {};

// The browser's title stays on one line in both languages, though the group's
// name is long, on a narrow and a tall phone.
TEST_P(BrowserHeaderTest, TheTitleIsOneLine) {
    const HeaderCase& c = GetParam();
    Boot("", c.width, c.height, true);
    if (c.language != "english") {
        engine::Prefs::SetString("language", c.language);
        data->Reload();
        ReloadMenu();
    }
    OpenBrowser();
    if (!c.group.empty()) {
        ASSERT_TRUE(driver->Tap("Content/Group " + c.group));
    }
    driver->Seconds(0.4f);
    engine::Texture2D shot;
    ASSERT_TRUE(engine::Application::GetBackend()->Capture(shot));
    engine::GameObject* title = driver->Find("Canvas/Directories/Header/Title");
    ASSERT_NE(title, nullptr);
    const std::string text = driver->TextAt("Canvas/Directories/Header/Title").value_or("");
    EXPECT_EQ(TextLines(shot, engine::RectTransformUtility::ScreenRect(title)), 1) << text;
}

INSTANTIATE_TEST_SUITE_P(Phones, BrowserHeaderTest,
                         ::testing::Values(HeaderCase{1080, 1920, "english", "Brain teasers"},
                                           HeaderCase{720, 1280, "english", "Brain teasers"},
                                           HeaderCase{1080, 2340, "english", ""},
                                           HeaderCase{1080, 1920, "russian", "\xD0\x93\xD0\xBE\xD0\xBB\xD0\xBE\xD0\xB2\xD0"
                                                                             "\xBE\xD0\xBB\xD0\xBE\xD0\xBC\xD0\xBA\xD0\xB8"},
                                           HeaderCase{720, 1280, "russian", ""}));

}  // namespace
