/*
 * Checks the four-picture screen, the text riddle and the description panel on the fixture's
 * ordinary content, turned into the mode under test. PlayedAs builds a change to the level data,
 * Boot receives it, and Play then starts a level that already has the new game type. The tests
 * look at the resulting slots, panel rectangles, log lines and played sounds. The description test
 * needs a win first, because its button belongs to the win popup.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "modes/DescriptionButton.h"
#include "modes/FourImagesManager.h"
#include "modes/ImageTextManager.h"
#include "tests/level/LevelFixture.h"

using content::GameType;
using level::LevelManager;

namespace {

using Tweak = std::function<void(content::DataManager&)>;

// Returns the change instead of making it, so name, type and more are captured by value and
// outlive this call. Each task of the named category gets the same riddle text, whatever the type.
// The extra change runs last and can therefore override the rest; it is tested first because
// calling an empty std::function throws.
Tweak PlayedAs(const std::string& name, GameType type, Tweak more = {}) {
    return [name, type, more](content::DataManager& d) {
        for (auto& category : d.levelsData)
            if (category.name == name) {
                category.gameType = type;
                for (auto& task : category.Levels) task.imageText = "I have a face and two hands. What am I?";
            }
        if (more) more(d);
    };
}

class FourPicturesTest : public LevelTest {};

TEST_F(FourPicturesTest, TheFourSlotsOfLevelThreeLoadTheirFourPictures) {
    Boot(PlayedAs("words", GameType::FourImages));
    // Drops the messages from booting, so that those found below come from starting the level.
    driver->Logs().Clear();
    Play("words", 3);
    // The level's pictures do not exist, and the complaint about each one shows which name its
    // slot asked for.
    for (const char* name : {"words\\3", "words\\3_2", "words\\3_3", "words\\3_4"})
        EXPECT_TRUE(driver->Logs().Contains(std::string("No picture ") + name)) << name;
    // Slots count from 1, and the first has no suffix: slot 1 of level 3 is D\3, slot 4 is D\3_4.
    EXPECT_EQ(modes::FourImagesManager::PictureName("D", 3, 1), "D\\3");
    EXPECT_EQ(modes::FourImagesManager::PictureName("D", 3, 4), "D\\3_4");
}

TEST_F(FourPicturesTest, AMissingPictureLeavesItsSlotEmptyAndTheOthersShow) {
    Boot(PlayedAs("words", GameType::FourImages));
    Play("words", 1);
    auto* slots = Screen().taskImage->gameObject()->GetComponentInChildren<modes::FourImagesManager>();
    ASSERT_NE(slots, nullptr);
    // Stops here on another count, since the lines below index four slots.
    ASSERT_EQ(slots->images.size(), 4u);
    EXPECT_NE(slots->images[0]->sprite, nullptr);
    // Starts at 1 because slot 0 is the one whose picture exists.
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(slots->images[i]->sprite, nullptr) << i;
    EXPECT_EQ(Screen().taskImage->sprite, nullptr) << "the single picture makes room";
    EXPECT_FALSE(Screen().letterList.empty()) << "the answer is still spelled";
}

struct TextCase {
    bool onlyText;
};

class PictureTextTest : public LevelTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(PictureTextTest, TheRiddleShowsOnItsPanelAndFillsThePictureWhenTextOnly) {
    // GetParam is read inside the inner change, which Boot applies while this test is running.
    Boot(PlayedAs("words", GameType::ImageText, [](content::DataManager& d) { d.onlyText = GetParam().onlyText; }));
    Play("words");
    engine::GameObject* panel = driver->Find("Canvas/Task/TextArea");
    ASSERT_NE(panel, nullptr) << "the panel is shown";
    auto* presenter = dynamic_cast<modes::ImageTextManager*>(Screen().presenter.get());
    ASSERT_NE(presenter, nullptr);
    EXPECT_EQ(presenter->text->text, "I have a face and two hands. What am I?");
    // A riddle that stands alone may grow to size 80; beside a picture it stops at 44.
    EXPECT_EQ(presenter->text->resizeTextMaxSize, GetParam().onlyText ? 80 : 44);
    const engine::Rect panelRect = engine::RectTransformUtility::ScreenRect(panel);
    const engine::Rect frame = engine::RectTransformUtility::ScreenRect(driver->Find("Canvas/Task"));
    EXPECT_GE(panelRect.xMin(), frame.xMin());
    EXPECT_LE(panelRect.xMax(), frame.xMax());
    EXPECT_GE(panelRect.yMin(), frame.yMin());
    // One pixel of slack is allowed at this edge, while the other three are held exactly.
    EXPECT_LE(panelRect.yMax(), frame.yMax() + 1);
    if (GetParam().onlyText) {
        // In a frame 1000 high the panel must be taller than 800.
        EXPECT_GT(panelRect.height, frame.height * 0.8f);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, PictureTextTest, ::testing::Values(TextCase{false}, TextCase{true}));

class DescriptionTest : public LevelTest {};

TEST_F(DescriptionTest, TheButtonOpensTheDescriptionOnceAndASecondTapDoesNothing) {
    Boot([](content::DataManager& d) { d.imageDescriptionButton = true; });
    for (const char* name : {"finish", "trill"})
        sound::MusicManager::instance()->soundsBag[name] = std::make_shared<engine::AudioClip>(engine::AudioClip{name, ""});
    Play("six");
    WaitForBoard();
    // Written once the level is up and before it is won, so the panel can be compared with a known
    // text.
    LevelManager::imageDescription = "A world that goes round the sun.";
    // Sends the answer as six separate one-letter inputs.
    for (char c : std::string("planet")) driver->Type(std::string(1, c));
    ASSERT_TRUE(driver->RunUntil([&] { return driver->Find("Canvas/Main/WinPopup/Buttons/DescriptionButton") != nullptr; }, 5));
    engine::GameObject* button = driver->Find("Canvas/Main/WinPopup/Buttons/DescriptionButton");
    // Forgets the sounds of typing and winning, so the counts below belong to the taps on this
    // button.
    engine::AudioDevice::ClearPlayed();
    TapObject(button);
    driver->Frames(2);
    engine::GameObject* panel = driver->Find("Canvas/Main/WinPopup/Description");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetComponentInChildren<engine::Text>()->text, "A world that goes round the sun.");
    EXPECT_EQ(SoundsNamed("blup"), 1);
    TapObject(button);
    driver->Frames(2);
    int panels = 0;
    // Each comparison adds 0 or 1. Counting the children is needed because Find would return a
    // panel just the same if there were two.
    for (engine::GameObject* child : driver->Find("Canvas/Main/WinPopup")->children()) panels += child->name == "Description";
    EXPECT_EQ(panels, 1);
    // The count is still 1 from the first tap, so the second one made no sound either.
    EXPECT_EQ(SoundsNamed("blup"), 1);
}

}  // namespace
