#include <gtest/gtest.h>

#include <array>
#include <string>
#include <typeinfo>
#include <vector>

#include "LevelFixture.h"
#include "content/LocalizedText.h"
#include "content/GameType.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/Resources.h"
#include "level/HintPopup.h"
#include "level/ModePresenter.h"
#include "modes/ChoseAnAnswerManager.h"
#include "modes/DefaultPresenter.h"
#include "modes/ErasureManager.h"
#include "modes/FourPicturesPresenter.h"
#include "modes/ImageTextManager.h"
#include "modes/PixelManager.h"
#include "modes/PlanksManager.h"

using content::GameType;
using level::HintSlot;
using level::LevelManager;

namespace {

using Tweak = std::function<void(content::DataManager&)>;

// Plays a plain category of the fixture as if it were of mode type.
Tweak PlayedAs(const std::string& name, GameType type, const Tweak& more = {}) {
    return [name, type, more](content::DataManager& d) {
        for (auto& category : d.levelsData)
            if (category.name == name) category.gameType = type;
        if (more) more(d);
    };
}

struct ModeCase {
    GameType type;
    const std::type_info* presenter;
    bool letterBoard;
};

class PresenterByModeTest : public LevelTest, public ::testing::WithParamInterface<ModeCase> {};

// The level scene puts the mode's presenter on the task picture and the screen
// follows what it says: a board and its cleaning buttons only where letters are spelled.
TEST_P(PresenterByModeTest, SceneAttachesTheModesPresenterToThePicture) {
    const ModeCase& c = GetParam();
    Boot(PlayedAs("six", c.type));
    Play("six");
    level::ModePresenter* presenter = Screen().presenter;
    ASSERT_NE(presenter, nullptr);
    EXPECT_EQ(typeid(*presenter), *c.presenter);
    EXPECT_EQ(presenter->gameObject(), Screen().taskImage->gameObject());
    EXPECT_EQ(presenter->gameObject()->GetComponents<level::ModePresenter>().size(), 1u);
    EXPECT_EQ(presenter->UsesLetterBoard(), c.letterBoard);
    EXPECT_EQ(Screen().letterList.empty(), !c.letterBoard);
    EXPECT_EQ(Screen().letterFieldsList.size(), c.letterBoard ? 6u : 0u) << "\"planet\"";
    EXPECT_EQ(driver->IsActive("Canvas/Clean"), c.letterBoard);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PresenterByModeTest,
    ::testing::Values(ModeCase{GameType::Default, &typeid(modes::DefaultPresenter), true},
                      ModeCase{GameType::Pixel, &typeid(modes::PixelManager), true},
                      ModeCase{GameType::Erasure, &typeid(modes::ErasureManager), true},
                      ModeCase{GameType::Planks, &typeid(modes::PlanksManager), true},
                      ModeCase{GameType::ImageText, &typeid(modes::ImageTextManager), true},
                      ModeCase{GameType::ChoseAnAnswer, &typeid(modes::ChoseAnAnswerManager), false},
                      ModeCase{GameType::FourImages, &typeid(modes::FourPicturesPresenter), true},
                      ModeCase{static_cast<GameType>(42), &typeid(modes::DefaultPresenter), true}));

struct TextOnlyCase {
    GameType type;
    bool onlyText, withoutImage;
    bool plainWhite;
};

class TextOnlyPictureTest : public LevelTest, public ::testing::WithParamInterface<TextOnlyCase> {};

// A text-only build shows a plain white picture in its text mode (the task's
// picture still has to exist, as the first task of "words" has); every other
// mode keeps the picture.
TEST_P(TextOnlyPictureTest, TextModesShowPlainWhiteWithoutABackground) {
    const TextOnlyCase& c = GetParam();
    Boot(PlayedAs("words", c.type, [c](content::DataManager& d) {
        d.onlyText = c.onlyText;
        d.withoutImage = c.withoutImage;
    }));
    Play("words");
    const auto& sprite = Screen().taskImage->sprite;
    ASSERT_NE(sprite, nullptr);
    // The task's picture is the loaded one; the plain white one is made for the screen.
    EXPECT_EQ(sprite->texture != engine::Resources::LoadTexture("words/1"), c.plainWhite);
    EXPECT_EQ(sprite->texture->GetPixel(0, 0), engine::Color::White());
}

INSTANTIATE_TEST_SUITE_P(Modes, TextOnlyPictureTest,
                         ::testing::Values(TextOnlyCase{GameType::ImageText, true, false, true},
                                           TextOnlyCase{GameType::ImageText, false, true, false},
                                           TextOnlyCase{GameType::ChoseAnAnswer, false, true, true},
                                           TextOnlyCase{GameType::ChoseAnAnswer, true, false, false},
                                           TextOnlyCase{GameType::Default, true, true, false}));

// Stands in for a mode that sells its own helps in the hints popup.
class RecordingPresenter : public level::ModePresenter {
public:
    std::vector<HintSlot> applied;
    std::array<HintSlot, 3> PopupHints() const override {
        return {HintSlot::RemoveOne, HintSlot::RemoveTwo, HintSlot::SecondChance};
    }
    level::HintData ApplyHint(HintSlot slot) override {
        applied.push_back(slot);
        return std::string("OSLO");
    }
};

// A hint bought in the popup is applied by the mode, and what the mode hands
// back is what the task's record keeps.
class ModePresenterSeamTest : public LevelTest {};

TEST_F(ModePresenterSeamTest, BoughtPopupHintReachesThePresenterAndItsDataIsRecorded) {
    Boot();
    Play("quiz");
    LevelManager::isPaused = false;
    LevelManager::CalculateValuesForHints(60);
    level::UIManager::HintEvent(HintSlot::Bet);
    auto* recorder = Screen().taskImage->gameObject()->AddComponent<RecordingPresenter>();
    Screen().presenter = recorder;
    const int coins = data->coins;

    OpenHints();
    ASSERT_TRUE(driver->Tap("Canvas/HintPopup/Panel/RevealLetter"));
    EXPECT_EQ(recorder->applied, std::vector<HintSlot>{HintSlot::RemoveOne});
    EXPECT_EQ(LevelManager::infoTosave->disclosedAnswers, std::vector<std::string>{"OSLO"});
    EXPECT_EQ(data->coins, coins - 21);
    EXPECT_FALSE(driver->IsActive("Canvas/HintPopup"));
}

struct OfferCase {
    int32_t bet;
    bool chance;
    int removed;
    std::array<bool, 3> offered;
};

class ChoicePopupTest : public LevelTest, public ::testing::WithParamInterface<OfferCase> {};

// The multiple-choice popup names the answer hints and offers them by what the
// task's record says was bought.
TEST_P(ChoicePopupTest, AnswerHintsAreOfferedByTheRecord) {
    const OfferCase& c = GetParam();
    Boot();
    Play("quiz");
    LevelManager::isPaused = false;
    content::LevelInfo& record = *LevelManager::infoTosave;
    record.levelBet = c.bet;
    record.chanseUsed = c.chance;
    record.disclosedAnswers.assign(static_cast<size_t>(c.removed), "OSLO");
    OpenHints();
    const char* buttons[] = {"RevealLetter", "RemoveLetters", "Solve"};
    const content::ElementType keys[] = {content::ElementType::disclose_answer_1, content::ElementType::disclose_answer_2,
                                         content::ElementType::chanse_to_mistake};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* button = driver->Find(std::string("Canvas/HintPopup/Panel/") + buttons[i]);
        EXPECT_EQ(button->GetComponent<engine::Button>()->interactable, c.offered[static_cast<size_t>(i)]) << buttons[i];
        EXPECT_EQ(button->Find("Text")->GetComponent<content::LocalizedText>()->key, keys[i]) << buttons[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Records, ChoicePopupTest,
                         ::testing::Values(OfferCase{0, false, 0, {false, false, false}},
                                           OfferCase{60, true, 0, {false, false, false}},
                                           OfferCase{60, false, 0, {true, true, true}},
                                           OfferCase{60, false, 1, {true, false, false}},
                                           OfferCase{60, false, 2, {false, false, false}}));

}  // namespace
