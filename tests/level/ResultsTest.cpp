// What the result popup tells the player: a lost task has its own heading, a
// multiplied reward reads as a gain, flies into the counter and holds back that
// level's interstitial (only that one), and a task without a picture shows its
// text where the picture would be.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "ads/AdManager.h"
#include "engine/io/Resources.h"
#include "engine/platform/AdNetwork.h"
#include "modes/ChoseAnAnswerBox.h"
#include "modes/ChoseAnAnswerManager.h"

using level::LevelManager;

namespace {

class ResultsTest : public LevelTest {
protected:
    // The fixture with a win popup that offers the multiplier, an interstitial due after every task.
    void Open() {
        auto recorder = std::make_unique<engine::RecordingAdNetwork>();
        // The raw pointer has to be taken before the move, which leaves the local unique_ptr
        // empty.
        network = recorder.get();
        adNetwork = std::move(recorder);
        Boot([](content::DataManager& d) {
            d.multipleCoinsAdReward = true;
            d.adsSettings.showAdAfterLevel = 1;
        });
    }

    // Spells the answer and waits for the popup and its delayed buttons.
    void Solve(const std::string& answer) {
        // The board must be ready before typing, or the letters would have no slots to go to.
        WaitForBoard();
        driver->Type(answer);
        ASSERT_TRUE(driver->RunUntil([&] { return driver->IsActive("Canvas/Main/WinPopup"); }, 4));
        driver->Seconds(2);
    }

    // The number the player sees on the counter, which can lag behind the saved balance while
    // coins fly in.
    std::string Count() { return engine::GameObject::FindWithTag("coinText")->GetComponent<engine::Text>()->text; }

    // Not owned: adNetwork holds the object, and this pointer is set only once Open() has run.
    engine::RecordingAdNetwork* network = nullptr;
};

// Plays two levels in a row: the first with its reward doubled by a video, the second without. The
// ad counts after each Continue show that only the first interstitial was held back.
TEST_F(ResultsTest, TheMultipliedRewardReadsAsAGainFliesInAndHoldsBackOnlyThisLevelsInterstitial) {
    Open();
    Play("words", 2);
    Solve("cat");
    // Read with the popup already open, so the plain reward of 20 is in it. Doubling to 40 must
    // then add only 20 more.
    const int balance = data->GetCoinsCount();
    EXPECT_EQ(driver->TextAt("Canvas/Main/WinPopup/Middle/Reward/Text"), "+20");
    ASSERT_TRUE(driver->Tap("Canvas/Main/WinPopup/Buttons/MultiplyCoins"));
    // The payment comes before the close, as for a video watched to its end; the next test closes
    // without paying.
    network->Pay(engine::AdKind::Rewarded, 0);
    network->Close(engine::AdKind::Rewarded);
    driver->Frames(1);
    EXPECT_EQ(driver->TextAt("Canvas/Main/WinPopup/Middle/Reward/Text"), "+40");
    EXPECT_EQ(data->GetCoinsCount(), balance + 20);
    EXPECT_TRUE(ads::AdManager::doubleCoins) << "held to the level's end";

    std::vector<int> shown;
    bool flew = false;
    // The counter is sampled after every frame, so a single step backwards would be caught. The
    // flying coin may show for only part of that time, so one sighting is remembered.
    for (int i = 0; i < 90; ++i) {
        driver->Frames(1);
        flew = flew || driver->IsActive("Canvas/Main/WinPopup/FlyingCoin");
        shown.push_back(std::stoi(Count()));
    }
    EXPECT_TRUE(flew) << "the extra coins fly";
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "the counter only counts up";
    // A counter that never moved would pass the sorted check too; this one demands a real rise.
    EXPECT_GT(shown.back(), shown.front());
    EXPECT_EQ(shown.back(), balance + 20) << "to the new balance";

    ASSERT_TRUE(driver->Tap("Canvas/Main/WinPopup/Buttons/Continue"));
    // Count adds up over the whole run, so 0 here and 1 after the second level place the single
    // interstitial at the second Continue.
    EXPECT_EQ(network->Count("show", engine::AdKind::Interstitial), 0) << "the multiplied level's interstitial";
    EXPECT_FALSE(ads::AdManager::doubleCoins);
    driver->Frames(3);
    Solve("dog");
    ASSERT_TRUE(driver->Tap("Canvas/Main/WinPopup/Buttons/Continue"));
    EXPECT_EQ(network->Count("show", engine::AdKind::Interstitial), 1) << "the next level's, as usual";
}

// The counterpart of the test above: with no payment the reward stays at 20, the flag stays off
// and this level's own interstitial is shown.
TEST_F(ResultsTest, AVideoClosedEarlyMultipliesNothingAndHoldsNothingBack) {
    Open();
    Play("words", 2);
    Solve("cat");
    ASSERT_TRUE(driver->Tap("Canvas/Main/WinPopup/Buttons/MultiplyCoins"));
    network->Close(engine::AdKind::Rewarded);
    driver->Frames(1);
    EXPECT_EQ(driver->TextAt("Canvas/Main/WinPopup/Middle/Reward/Text"), "+20");
    EXPECT_FALSE(ads::AdManager::doubleCoins);
    ASSERT_TRUE(driver->Tap("Canvas/Main/WinPopup/Buttons/Continue"));
    EXPECT_EQ(network->Count("show", engine::AdKind::Interstitial), 1);
}

// The pack has no text 105: a lost task's heading falls back to the English wording.
TEST_F(ResultsTest, ALostChoiceHasItsOwnHeadingAndTheMourningCharacter) {
    // Without bets the answers come up with no bet to place first.
    Boot([](content::DataManager& d) { d.withoutBets = true; });
    Play("quiz");
    auto* choice = dynamic_cast<modes::ChoseAnAnswerManager*>(Screen().presenter.get());
    ASSERT_NE(choice, nullptr);
    ASSERT_TRUE(driver->RunUntil([&] { return choice->AnswersReady(); }, 4));
    driver->Frames(2);
    // Any active answer but PARIS will do, and the loop keeps the last one it finds. The Button
    // sits on the label's parent, and answers whose parent is inactive are passed over because
    // they cannot be tapped.
    engine::Button* wrong = nullptr;
    for (const auto& label : choice->AnswerBox()->buttons)
        if (label && label->text != "PARIS" && label->gameObject()->parent()->activeInHierarchy())
            wrong = label->gameObject()->parent()->GetComponent<engine::Button>();
    ASSERT_NE(wrong, nullptr);
    TapObject(wrong);
    ASSERT_TRUE(driver->RunUntil([&] { return driver->IsActive("Canvas/Main/WinPopup"); }, 4));
    driver->Frames(2);
    EXPECT_EQ(driver->TextAt("Canvas/Main/WinPopup/Header/Text"), "NOT QUITE");
    // Compares with what LoadSprite returns for the same path, so it holds only while repeated
    // loads give an equal result.
    EXPECT_EQ(driver->Find("Canvas/Main/WinPopup/WinMan")->GetComponent<engine::Image>()->sprite,
              engine::Resources::LoadSprite("Characters/loseman"));
}

struct LanguageCase {
    const char* language;
    const char* header;
};

// LevelTest is a plain fixture, so the parameter comes in through WithParamInterface.
class SampleResultsTest : public LevelTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(SampleResultsTest, ARiddleShowsItsTextInTheFrameAndAWinSaysWellDone) {
    BootSample(1080, 1920, GetParam().language);
    Play("riddles");
    WaitForBoard();
    // Copied before the answer is typed, because imageText is static and belongs to whichever task
    // is playing.
    const std::string riddle = LevelManager::imageText;
    ASSERT_FALSE(riddle.empty());
    // The answer is taken from the level itself, so the test needs no knowledge of the riddle or
    // its language.
    driver->Type(level::LetterCase::Join(LevelManager::rightAnswerNoSpaces));
    ASSERT_TRUE(driver->RunUntil([&] { return driver->IsActive("Canvas/Main/WinPopup"); }, 4));
    driver->Frames(2);
    EXPECT_TRUE(driver->IsActive("Canvas/Main/WinPopup/Frame/Riddle"));
    EXPECT_EQ(driver->TextAt("Canvas/Main/WinPopup/Frame/Riddle"), riddle);
    // The picture's object stays where it is; only its Image component is switched off, so no
    // empty picture is drawn behind the text.
    EXPECT_FALSE(driver->Find("Canvas/Main/WinPopup/Frame/Image")->GetComponent<engine::Image>()->enabled());
    EXPECT_EQ(driver->TextAt("Canvas/Main/WinPopup/Header/Text"), GetParam().header);
    // This task was won, so the losing heading is not on screen; its wording is read from the
    // language data instead.
    EXPECT_EQ(data->GetLocalizedValue(content::lose_header),
              std::string(GetParam().language) == "russian" ? "НЕ УГАДАЛИ" : "NOT QUITE");
}

INSTANTIATE_TEST_SUITE_P(Languages, SampleResultsTest,
                         ::testing::Values(LanguageCase{"english", "WELL DONE!"}, LanguageCase{"russian", "ОТЛИЧНО!"}));

}  // namespace
