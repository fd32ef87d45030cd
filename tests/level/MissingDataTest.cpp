#include <gtest/gtest.h>

#include <memory>

#include "LevelFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "level/CommonHints.h"
#include "level/CommonLevel.h"
#include "level/LevelData.h"

using level::HintSlot;
using level::LevelData;
using level::LevelManager;
using level::UIManager;

namespace {

class MissingDataTest : public LevelTest {};

// Without the data object every doorway answers "nothing" and the callers log
// and go on: no hint is sold, no task is completed, nothing ends the program.
TEST_F(MissingDataTest, EveryLevelStepLogsAndGoesOnWithoutTheDataObject) {
    OpenLevelAlone();
    EXPECT_TRUE(driver->Logs().Contains(engine::Log::Level::Error, LevelData::screenStartFromMenu));
    EXPECT_EQ(LevelData::Settings(), nullptr);
    EXPECT_FALSE(LevelData::GetData().has_value());
    EXPECT_FALSE(LevelData::Coins().has_value());
    EXPECT_FALSE(LevelData::GetLocalizedValue(content::ElementType::sharing_title).has_value());
    EXPECT_FALSE(LevelData::AdsAllowed());

    EXPECT_FALSE(Common::EnoughCoinsForHint(HintSlot::Solve));
    UIManager::HintEvent(HintSlot::RevealLetter);
    LevelData::RequestShare();
    EXPECT_FALSE(LevelData::TakeShareRequest());

    driver->Logs().Clear();
    LevelManager::SetNewGameState();
    EXPECT_TRUE(driver->Logs().Contains(engine::Log::Level::Error, LevelData::startFromMenu));

    driver->Logs().Clear();
    Common::OnLevelComplete(std::make_shared<content::LevelInfo>("six", 1));
    EXPECT_TRUE(driver->Logs().Contains(engine::Log::Level::Error, LevelData::startFromMenu));
    driver->Frames(2);
    EXPECT_TRUE(driver->IsActive("Canvas/TopBar")) << "no scene was loaded";
}

// A task screen with a button reference left unset wires the buttons before it,
// names the missing one, and leaves the rest unwired.
TEST_F(MissingDataTest, MissingButtonIsNamedAndStopsTheWiring) {
    Boot();
    auto* holder = engine::GameObject::Create("Buttons");
    auto* erase = engine::GameObject::Create("Delete", holder)->AddComponent<engine::Button>();
    auto* hints = engine::GameObject::Create("Hints", holder)->AddComponent<engine::Button>();
    engine::GameObject* screenObject = engine::GameObject::Create("Screen");
    screenObject->SetActive(false);
    auto* screen = screenObject->AddComponent<UIManager>();
    screen->letterDeleteButton = erase;
    screen->hintsButton = hints;
    driver->Logs().Clear();
    screenObject->SetActive(true);
    EXPECT_TRUE(driver->Logs().Contains(engine::Log::Level::Error, "There is no reference to letterClearButton"));
    EXPECT_EQ(erase->onClick.ListenerCount(), 1);
    EXPECT_EQ(hints->onClick.ListenerCount(), 0);
}

}  // namespace
