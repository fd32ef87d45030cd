/*
 * Plays sample levels through the real renderer at four combinations of screen size and language,
 * saving PNG pictures and checking pixel colours, button positions and on-screen texts. SetUp
 * boots the sample, a test then plays a level and taps through it, and Shot both writes the
 * current frame to disk and hands it back as a texture. The colour checks read that texture at
 * screen positions taken from the live objects, so a picture has to be taken while those objects
 * still stand where they are measured.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/backend/Screenshot.h"
#include "engine/core/Application.h"
#include "engine/gfx/Texture2D.h"
#include "content/UpperCase.h"
#include "level/LetterCase.h"
#include "modes/BetBox.h"
#include "modes/ChoseAnAnswerBox.h"
#include "modes/ChoseAnAnswerManager.h"
#include "tests/level/LevelFixture.h"

using level::LevelManager;

namespace {

struct Size {
    int width, height;
    std::string language = "english";
};

// The sample build's text, choice and four-picture screens drawn by the real
// renderer. The pictures go to $PQ_SCREENSHOT_DIR when it is set.
class ModeScreenshotTest : public LevelTest, public ::testing::WithParamInterface<Size> {
protected:
    // English is passed as an empty string, while another language goes in by its own name.
    void SetUp() override {
        BootSample(GetParam().width, GetParam().height, GetParam().language != "english" ? GetParam().language : "");
        // The bag belongs to a shared instance, so the four clips are put in here, before a test
        // plays its first level.
        for (const char* name : {"trill", "error", "finish", "loose"})
            sound::MusicManager::instance()->soundsBag[name] = std::make_shared<engine::AudioClip>(engine::AudioClip{name, ""});
    }

    // The frame is captured twice: once into a file for people to look at, once into the returned
    // texture for the pixel checks. With the name "choice-bet" the file is
    // choice-bet-english-1080x1920.png, so runs with different parameters never overwrite each
    // other.
    std::shared_ptr<engine::Texture2D> Shot(const std::string& name) {
        const char* folder = std::getenv("PQ_SCREENSHOT_DIR");
        const std::string file = engine::Paths::Join(folder ? folder : driver->DataDir(),
                                                     name + "-" + GetParam().language + "-" +
                                                         std::to_string(GetParam().width) + "x" +
                                                         std::to_string(GetParam().height) + ".png");
        std::string error;
        EXPECT_TRUE(engine::SaveScreenshot(*engine::Application::GetBackend(), file, &error)) << error;
        auto shot = std::make_shared<engine::Texture2D>(1, 1);
        EXPECT_TRUE(engine::Application::GetBackend()->Capture(*shot));
        return shot;
    }

    // Valid while a choice level is on screen: the cast result is dereferenced without a check, so
    // call it after Play has opened such a level.
    modes::ChoseAnAnswerManager& Choice() {
        return *dynamic_cast<modes::ChoseAnAnswerManager*>(Screen().presenter.get());
    }

    // Labels are what the boxes list, but the tap target is the button on the label's parent
    // object.
    engine::Button* Holder(engine::Text* label) {
        return label->gameObject()->parent()->GetComponent<engine::Button>();
    }

    // The colour in the middle of an object, and how far two colours are apart.
    engine::Color Middle(const engine::Texture2D& shot, engine::GameObject* o) {
        engine::Vector2 c = engine::RectTransformUtility::ScreenRect(o).center();
        // A point left of the label's text, inside the button's own fill.
        engine::Rect r = engine::RectTransformUtility::ScreenRect(o);
        // The height is the object's middle, but x is 14 pixels in from the left edge: a button
        // starting at x = 100 is sampled at x = 114, clear of a centred label.
        return shot.GetPixel(static_cast<int>(r.xMin() + 14), static_cast<int>(c.y));
    }
};

TEST_P(ModeScreenshotTest, ChoiceBetAnswersAndALoss) {
    Play("flags_quiz");
    driver->Seconds(0.5f);
    modes::BetBox* bets = Choice().OpenBetBox();
    ASSERT_NE(bets, nullptr);
    TapObject(Holder(bets->buttons[1]));
    driver->Seconds(0.3f);
    Shot("choice-bet");
    for (const auto& label : bets->buttons) {
        engine::Rect r = engine::RectTransformUtility::ScreenRect(label->gameObject()->parent());
        EXPECT_GE(r.xMin(), 0);
        EXPECT_LE(r.xMax(), GetParam().width);
        EXPECT_GE(r.yMin(), 0);
    }

    TapObject(bets->betBut.get());
    // The answers appear some time after the bet is placed, so frames run until they are ready,
    // for at most 4 seconds.
    ASSERT_TRUE(driver->RunUntil([&] { return Choice().AnswersReady(); }, 4));
    OpenHints();
    ASSERT_TRUE(driver->Tap("Canvas/HintPopup/Panel/RevealLetter"));
    driver->Seconds(0.6f);
    auto answers = Shot("choice-answers");
    modes::ChoseAnAnswerBox* box = Choice().AnswerBox();
    engine::GameObject* hidden = nullptr;
    engine::GameObject* shown = nullptr;
    engine::GameObject* right = nullptr;
    engine::GameObject* wrong = nullptr;
    // In this mode the hint discloses an answer by hiding it, and its text is recorded here; at(0)
    // throws if the hint recorded nothing.
    const std::string hiddenText = LevelManager::infoTosave->disclosedAnswers.at(0);
    for (const auto& label : box->buttons) {
        engine::GameObject* b = label->gameObject()->parent();
        EXPECT_LE(engine::RectTransformUtility::ScreenRect(b).xMax(), GetParam().width);
        // Buttons are told apart by their text. Whatever is neither hidden nor right serves as
        // both the shown sample and the wrong pick, the last such button winning.
        if (label->text == hiddenText) hidden = b;
        else if (label->text == content::ToUpperForContent(level::LetterCase::Join(LevelManager::rightAnswer))) right = b;
        else {
            shown = b;
            wrong = b;
        }
    }
    ASSERT_TRUE(hidden && shown && right);
    // A hidden answer has faded towards the background; a shown one is white.
    EXPECT_GT(Middle(*answers, shown).r, 0.9f);
    EXPECT_LT(Middle(*answers, hidden).r, Middle(*answers, shown).r - 0.3f);

    TapObject(wrong);
    driver->Seconds(1.6f);
    auto lost = Shot("choice-lost");
    const engine::Color green = Middle(*lost, right);
    EXPECT_GT(green.g, green.r + 0.1f) << "the right answer glows green after a loss";
    const engine::Color pink = Middle(*lost, wrong);
    EXPECT_GT(pink.r, pink.g + 0.1f) << "the wrong pick stays red";
}

TEST_P(ModeScreenshotTest, RiddleFourPicturesAndDescription) {
    Play("riddles");
    WaitForBoard();
    Shot("riddle");
    engine::GameObject* panel = driver->Find("Canvas/Task/TextArea");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->GetComponentInChildren<engine::Text>()->text.empty());

    // Set before the answer is typed, because the win popup that follows is expected to carry the
    // description button.
    data->imageDescriptionButton = true;
    driver->Type(level::LetterCase::Join(LevelManager::rightAnswer));
    ASSERT_TRUE(driver->RunUntil([&] { return driver->Find("Canvas/Main/WinPopup/Buttons/DescriptionButton") != nullptr; }, 5));
    TapObject(driver->Find("Canvas/Main/WinPopup/Buttons/DescriptionButton"));
    driver->Seconds(0.5f);
    Shot("description");
    ASSERT_NE(driver->Find("Canvas/Main/WinPopup/Description"), nullptr);

    Play("four_pictures");
    WaitForBoard();
    Shot("four-pictures");
}

INSTANTIATE_TEST_SUITE_P(Screens, ModeScreenshotTest,
                         ::testing::Values(Size{1080, 1920}, Size{1080, 2340}, Size{1536, 2048},
                                           Size{1080, 1920, "russian"}),
                         [](const auto& info) {
                             // Two sets share 1080x1920, so the language keeps the names unique,
                             // as GoogleTest requires: english_1080x1920 and russian_1080x1920.
                             return info.param.language + "_" + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
