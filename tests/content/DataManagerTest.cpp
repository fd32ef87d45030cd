/*
 * Runs the data manager inside a small engine with two scenes and checks what it loads at start
 * and what outlives a scene change. The fixture writes a Russian content file and registers a menu
 * scene, built anew whenever it is loaded, and an empty level scene. Tests prepare saves or
 * preferences first, then load a scene by number, step some frames so that components can run, and
 * read the singleton and the label texts.
 */
#include <gtest/gtest.h>

#include "ContentTestFolder.h"
#include "content/DataManager.h"
#include "content/LocalizedText.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"

using namespace content;
using engine::GameObject;

namespace {

// Has texts for keys 0 and 12 and none for the About label, which gives the first test a missing
// text to look at.
const char* const russianContent =
    R"({"tasksData":[{"name":"animals","localizedName":"Животные","gameType":0,"orderNumber":1,"Levels":[]}],)"
    R"("gameItems":[{"key":0,"value":"играть"},{"key":12,"value":"Дальше"}],"subCategories":[],"randomLetters":["а"]})";

// The menu scene as the app builds it: the data object with its settings, and
// two labels.
class DataManagerTest : public DataObjectTest {
protected:
    void SetUp() override {
        DataObjectTest::SetUp();
        WriteFile(AssetFile("StreamingAssets/russian.json"), russianContent);
        // Scene numbers follow the order of registration: menu is 0, level is 1. The lambda reads
        // startCoins when the scene loads, so a test can change it before LoadScene.
        engine::SceneManager::RegisterScene("menu", [this] {
            auto* data = GameObject::Create("DataManager")->AddComponent<DataManager>();
            data->Languages = {"russian"};
            data->startCoins = startCoins;
            // Kept for counting the instances built. The pointers own nothing, and one whose
            // component has removed itself must not be followed.
            built.push_back(data);
            Label("Play", ElementType::play_button, true);
            Label("Continue", ElementType::continue_button, false);
            Label("About", ElementType::about_text, false);
        });
        engine::SceneManager::RegisterScene("level", [] {});
    }
    static void Label(const std::string& name, ElementType key, bool upper) {
        GameObject* object = GameObject::Create(name);
        object->AddComponent<engine::Text>();
        auto* localized = object->AddComponent<LocalizedText>();
        localized->key = key;
        localized->isToUpperNeeded = upper;
    }
    static std::string LabelText(const std::string& name) {
        return GameObject::FindByPath(name)->GetComponent<engine::Text>()->text;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Application::Step();
    }

    int startCoins = 250;
    std::vector<DataManager*> built;
};

TEST_F(DataManagerTest, FirstInstanceLoadsLanguageAndSaveAndLabelsShowTexts) {
    ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
    engine::SceneManager::LoadScene(0);
    Frames(2);
    DataManager* data = DataManager::Instance();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(engine::Prefs::GetString("language"), "russian");
    EXPECT_TRUE(data->isLocalizedTextReady);
    EXPECT_EQ(data->levelsData.at(0).localizedName, "Животные");
    EXPECT_EQ(data->coins, 250);
    EXPECT_EQ(data->path, DataFile("saves.json"));
    ASSERT_NE(data->saveInstance(), nullptr);
    // The file has this text in lower case; isToUpperNeeded raises it, Cyrillic letters included.
    EXPECT_EQ(LabelText("Play"), "ИГРАТЬ");
    EXPECT_EQ(LabelText("Continue"), "Дальше") << "shown exactly as in the file";
    EXPECT_EQ(LabelText("About"), "no value");
}

TEST_F(DataManagerTest, SecondInstanceRemovesItselfAndTheFirstSurvives) {
    engine::SceneManager::LoadScene(0);
    Frames(2);
    DataManager* first = DataManager::Instance();
    engine::SceneManager::LoadScene(1);
    Frames(2);
    EXPECT_EQ(DataManager::Instance(), first) << "survives the level scene";
    // The menu builds another data object beside the surviving one, so built reaches 2 while
    // Instance stays the same.
    engine::SceneManager::LoadScene(0);
    Frames(3);
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(DataManager::Instance(), first);
    EXPECT_EQ(GameObject::FindByPath("DataManager")->GetComponent<DataManager>(), first);
}

TEST_F(DataManagerTest, SavedProgressAndConsentAreReadAtStart) {
    {
        SaveManager store(DataFile("saves.json"), 0);
        // 77 differs from both the 0 given to this store and the 250 of startCoins, so finding it
        // later shows that it came from the file.
        store.SetCoinsData(77);
        store.SetDirectoryState(std::make_shared<LevelInfo>("animals", 3));
        ASSERT_TRUE(store.Save(DataFile("saves.json")));
    }
    engine::Prefs::SetInt("gdpr", 1);
    engine::SceneManager::LoadScene(0);
    Frames(1);
    DataManager* data = DataManager::Instance();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->coins, 77);
    EXPECT_EQ(data->saveInstance()->GetDirectoryState("animals")->currentLevel, 3);
    EXPECT_TRUE(data->adsSettings.nonpersonalizedAds);

    data->saveInstance()->GetDirectoryState("animals")->lettersOppened = 2;
    data->ResetHintsOnLanguageChange();
    // A new SaveManager reads the file again, which shows that the reset reached the disk and not
    // just the object in memory.
    EXPECT_EQ(SaveManager(DataFile("saves.json"), 0).GetDirectoryState("animals")->lettersOppened, 0);
}

}  // namespace
