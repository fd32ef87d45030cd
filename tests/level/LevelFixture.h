#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/testing/Driver.h"
#include "content/DataManager.h"
#include "content/LevelInfo.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/backend/BackendFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "level/LevelManager.h"
#include "level/UIManager.h"
#include "sound/MusicManager.h"

// The real game booted headless on the level fixture pack: a data object and a
// sound player as the start scene makes them, then the level scene of a chosen
// task. Tests play it through taps, keys and drags.
class LevelTest : public ::testing::Test {
protected:
    using Settings = std::function<void(content::DataManager&)>;
    // A solved task goes straight on to the next one.
    static void NoWinPopup(content::DataManager& d) { d.withoutWinPopup = true; }

    void TearDown() override { driver.reset(); }

    // Boots the game and creates the start scene's long-lived objects; settings
    // come from the fixture's settings.json, then from tweak.
    void Boot(const Settings& tweak = {}, int width = 1080, int height = 1920, bool drawn = false, int seed = 7) {
        app::Driver::Options options;
        if (drawn) options.backend = engine::CreateHeadlessBackend(width, height);
        options.assetsDir = assets;
        options.screenWidth = width;
        options.screenHeight = height;
        options.seed = seed;
        options.language = language;
        options.adNetwork = std::move(adNetwork);
        driver.reset();
        driver = std::make_unique<app::Driver>(std::move(options));
        ASSERT_TRUE(driver->Booted()) << driver->BootError();
        driver->Frames(1);

        // The menu made the data object from the pack's settings.json and the
        // sound player; the test's own settings go on top and the save store is
        // opened again so that a changed start balance counts.
        data = content::DataManager::Instance();
        ASSERT_NE(data, nullptr);
        if (tweak) tweak(*data);
        data->InitializeSaveData();
        sound::MusicManager* music = sound::MusicManager::instance();
        ASSERT_NE(music, nullptr);
        for (const char* name : {"blup", "delete", "wrong", "menus", "start", "coins"})
            music->soundsBag[name] = std::make_shared<engine::AudioClip>(engine::AudioClip{name, ""});
        engine::AudioDevice::ClearPlayed();
    }

    // The sample build drawn at width x height, switched to the language shown
    // after the start (empty: its first language).
    void BootSample(int width, int height, const std::string& shown = "") {
        assets = "";
        Boot({}, width, height, true);
        if (shown.empty()) return;
        engine::Prefs::SetString("language", shown);
        data->Reload();
    }

    // Opens the level scene as if it were the first scene opened: no data object.
    void OpenLevelAlone() {
        app::Driver::Options options;
        options.assetsDir = assets;
        driver = std::make_unique<app::Driver>(std::move(options));
        driver->Frames(1);
        engine::Object::Destroy(content::DataManager::Instance()->gameObject());
        driver->Frames(1);
        ASSERT_EQ(content::DataManager::Instance(), nullptr);
        engine::SceneManager::LoadScene(1);
        driver->Frames(3);
    }

    // Opens the level scene on task `task` of the category.
    void Play(const std::string& category, int task = 1) {
        if (task > 1) data->saveInstance()->SetDirectoryState(std::make_shared<content::LevelInfo>(category, task));
        data->currentDir = category;
        engine::SceneManager::LoadScene(1);
        driver->Frames(2);
    }

    // Lets the pool appear and the board come alive.
    void WaitForBoard() {
        driver->Seconds(1.2f);
        ASSERT_FALSE(level::LevelManager::isPaused);
    }

    level::UIManager& Screen() {
        auto* screen = engine::Component::FindObjectOfType<level::UIManager>();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }

    void TapObject(engine::GameObject* object) {
        ASSERT_NE(object, nullptr);
        driver->TapAt(engine::RectTransformUtility::ScreenRect(object).center());
    }
    void TapObject(engine::Component* component) { TapObject(component ? component->gameObject() : nullptr); }

    // The first pool letter showing label (upper case) that can still be tapped.
    level::Letter* PoolLetter(const std::string& label) {
        for (const auto& ref : Screen().letterList) {
            level::Letter* letter = ref;
            auto* button = letter ? letter->GetComponent<engine::Button>() : nullptr;
            if (button && button->interactable && letter->textField->text == label) return letter;
        }
        ADD_FAILURE() << "no tappable pool letter " << label;
        return nullptr;
    }

    // The slot texts in slot order, "." for an empty slot.
    std::string Slots() {
        std::string out;
        for (const auto& field : Screen().letterFieldsList)
            out += field->text->text.empty() ? std::string(".") : field->text->text;
        return out;
    }

    // Opens the hints popup with the top bar's button.
    void OpenHints() {
        ASSERT_TRUE(driver->Tap("Canvas/TopBar/HintsButton"));
        ASSERT_TRUE(driver->IsActive("Canvas/HintPopup"));
    }

    std::string Cost(const std::string& button) {
        return driver->TextAt("Canvas/HintPopup/Panel/" + button + "/Image/cost").value_or("none");
    }

    int SoundsNamed(const std::string& name) {
        int n = 0;
        for (const auto& played : engine::AudioDevice::Played()) n += played.name == name;
        return n;
    }

    // An ad network for the next Boot in place of the desktop one (a recorder).
    std::unique_ptr<engine::AdNetwork> adNetwork;
    // The pack the game plays: the level fixture unless a test picks another ("" is the sample build).
    std::string assets = std::string(PQ_FIXTURES_DIR) + "/level";
    // The language chosen on an earlier start ("" for the very first start).
    std::string language = "english";
    std::unique_ptr<app::Driver> driver;
    content::DataManager* data = nullptr;
};
