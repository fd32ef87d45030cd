/*
 * Plays the two tasks of "colors" from the booted menu to the win popup and back, then checks what
 * the menu shows afterwards: coins, counts, the opened category, the gallery and the closing card.
 * Both tests call OpenColors once and SolveLevel for each task. SolveLevel leaves the win popup
 * open, so the test has to tap Continue itself before it goes on. The scene index tells the
 * screens apart: 0 is the menu, 1 the level.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/platform/AnalyticsSdk.h"
#include "engine/platform/SocialSdk.h"
#include "level/LevelManager.h"
#include "modes/Gallery.h"
#include "ui/CategoryComplete.h"
#include "ui/WinPopup.h"

namespace {

class EndToEndTest : public MenuTest {
protected:
    // Waits for the level's board, spells the answer and waits for the win popup.
    void SolveLevel(const std::string& answer) {
        // A failed ASSERT in a helper leaves only the helper; the test that called it runs on with
        // its next line.
        ASSERT_TRUE(driver->RunUntil([] { return !level::LevelManager::isPaused; }, 5)) << "the board came alive";
        SpellAnswer(answer);
        ASSERT_TRUE(driver->RunUntil([&] { return driver->IsActive("Canvas/Main/WinPopup"); }, 5));
        driver->Frames(2);
    }

    // From the menu into the first task of "colors".
    void OpenColors() {
        OpenBrowser();
        ASSERT_TRUE(driver->Tap("Content/Group First"));
        driver->Frames(1);
        ASSERT_TRUE(driver->Tap("Content/colors"));
        ASSERT_TRUE(driver->RunUntil([&] { return driver->SceneIndex() == 1; }, 2));
    }
};

TEST_F(EndToEndTest, FromTheMenuThroughACategoryToItsGalleryAndTheNextUnlock) {
    Boot();
    // The raw pointer is taken before the move, which leaves recorder empty; the test reads the
    // events through it.
    auto recorder = std::make_unique<engine::RecordingSocialSdk>();
    auto* social = recorder.get();
    engine::SocialSdk::SetCurrent(std::move(recorder));

    OpenColors();

    SolveLevel("RED");
    EXPECT_EQ(Text("Canvas/Main/WinPopup/Answer"), "RED");
    EXPECT_EQ(Text("Canvas/Main/WinPopup/Middle/Reward/Text"), "+30");
    ASSERT_TRUE(driver->Tap("Canvas/Main/WinPopup/Buttons/Continue"));
    // SolveLevel waits for an active win popup, so it could take this one for its own if it were
    // still on screen.
    ASSERT_TRUE(driver->RunUntil([&] { return !driver->IsActive("Canvas/Main/WinPopup"); }, 2));
    EXPECT_EQ(driver->SceneIndex(), 1);

    SolveLevel("BLUE");
    EXPECT_EQ(Text("Canvas/Main/WinPopup/Middle/Reward/Text"), "+20");
    ASSERT_TRUE(driver->Tap("Canvas/Main/WinPopup/Buttons/Continue"));
    // After the last task Continue leads back to scene 0, where after the first one it stayed in
    // scene 1.
    ASSERT_TRUE(driver->RunUntil([&] { return driver->SceneIndex() == 0; }, 2));
    driver->Frames(3);
    EXPECT_EQ(social->events.size(), 2u);

    // The menu opens on the browser; the finished category opened the next one.
    EXPECT_TRUE(driver->IsActive("Canvas/Directories"));
    EXPECT_EQ(data->GetCoinsCount(), 400 + 30 + 20);
    // The group counts categories, not tasks: colors is finished and shapes is not, so 1/2, while
    // tasks would give 2/3.
    EXPECT_EQ(Text("Content/Group First/Text2"), "1/2");
    ASSERT_TRUE(driver->Tap("Content/Group First"));
    driver->Frames(1);
    EXPECT_EQ(Text("Content/colors/Text2"), "2/2");
    EXPECT_EQ(Text("Content/shapes/Text2"), "0/1");
    // The same tap that started a level in OpenColors opens the gallery now that all tasks are
    // solved.
    ASSERT_TRUE(driver->Tap("Content/colors"));
    driver->Frames(1);
    auto* gallery = engine::Component::FindObjectOfType<modes::Gallery>();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->task->text, "RED");
    // Escape closes the gallery and leaves the group open, so the tap on shapes needs no way back
    // through the browser.
    driver->Key("escape");
    driver->Frames(2);
    ASSERT_TRUE(driver->Tap("Content/shapes"));
    ASSERT_TRUE(driver->RunUntil([&] { return driver->SceneIndex() == 1; }, 2));
    EXPECT_EQ(data->currentDir, "shapes");
}

}  // namespace

namespace {

// A finished category gets a short moment over the browser: its card, the
// coins it paid and what it unlocked; the browser stays usable under it.
TEST_F(EndToEndTest, FinishingACategoryShowsWhatItBroughtOverTheBrowser) {
    Boot();
    OpenColors();
    SolveLevel("RED");
    ASSERT_TRUE(driver->Tap("Canvas/Main/WinPopup/Buttons/Continue"));
    ASSERT_TRUE(driver->RunUntil([&] { return !driver->IsActive("Canvas/Main/WinPopup"); }, 2));
    SolveLevel("BLUE");
    ASSERT_TRUE(driver->Tap("Canvas/Main/WinPopup/Buttons/Continue"));
    ASSERT_TRUE(driver->RunUntil([&] { return driver->SceneIndex() == 0; }, 2));
    ASSERT_TRUE(driver->RunUntil([&] { return driver->IsActive("Canvas/CategoryComplete/Card"); }, 1));

    EXPECT_EQ(Text("Canvas/CategoryComplete/Card/Title"), "COLORS");
    EXPECT_EQ(Text("Canvas/CategoryComplete/Card/Coins"), "+50") << "30 for red, the default 20 for blue";
    EXPECT_EQ(Text("Canvas/CategoryComplete/Card/Unlocked"), "Unlocked: SHAPES");
    EXPECT_NE(driver->Find("Canvas/CategoryComplete/Card/Frame/Image")->GetComponent<engine::Image>()->sprite, nullptr)
        << "the category's last picture";
    EXPECT_TRUE(driver->IsActive("Canvas/Directories")) << "the browser is open under it";

    // Taps reach the browser while the moment lasts.
    ASSERT_TRUE(driver->Tap("Content/Group First"));
    driver->Frames(1);
    EXPECT_EQ(Text("Content/shapes/Text2"), "0/1");
    // Half a second more than the card's own time, so the check does not fall on the very moment
    // it goes.
    driver->Seconds(ui::CategoryComplete::seconds + 0.5f);
    EXPECT_FALSE(driver->IsActive("Canvas/CategoryComplete")) << "gone by itself";

    // Reopening the menu later shows nothing of it.
    ReloadMenu();
    driver->Seconds(1);
    EXPECT_FALSE(driver->IsActive("Canvas/CategoryComplete"));
}

}  // namespace
