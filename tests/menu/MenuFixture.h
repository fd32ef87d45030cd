#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/testing/Driver.h"
#include "content/DataManager.h"
#include "content/LevelInfo.h"
#include "engine/audio/AudioDevice.h"
#include "engine/backend/BackendFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "level/UIManager.h"
#include "ui/DirectoryPopup.h"

// The real game booted headless on the menu fixture pack: four categories in
// two groups ("First": colors, shapes; "Second": numbers, riddles, colors),
// one open at the start, one text-only, one picture missing. Tests set the
// saved progress, then open the browser through the menu's own buttons.
class MenuTest : public ::testing::Test {
protected:
    void TearDown() override { driver.reset(); }

    void Boot(const std::string& pack = std::string(PQ_FIXTURES_DIR) + "/menu", int width = 1080, int height = 1920,
              bool drawn = false) {
        app::Driver::Options options;
        if (drawn) options.backend = engine::CreateHeadlessBackend(width, height);
        options.assetsDir = pack;
        options.screenWidth = width;
        options.screenHeight = height;
        options.seed = 11;
        options.adNetwork = std::move(adNetwork);
        driver = std::make_unique<app::Driver>(std::move(options));
        ASSERT_TRUE(driver->Booted()) << driver->BootError();
        driver->Frames(3);
        data = content::DataManager::Instance();
        ASSERT_NE(data, nullptr);
        engine::AudioDevice::ClearPlayed();
    }

    // Stores the category's progress: the task being played, from 1.
    void Progress(const std::string& category, int currentLevel) {
        data->saveInstance()->SetDirectoryState(std::make_shared<content::LevelInfo>(category, currentLevel));
    }

    void OpenBrowser() {
        ASSERT_TRUE(driver->Tap("Canvas/Buttons/Play"));
        driver->Frames(2);
    }

    // The menu scene again, as after a level.
    void ReloadMenu() {
        engine::SceneManager::LoadScene(0);
        driver->Frames(3);
    }

    ui::DirectoryPopup* Browser() { return engine::Component::FindObjectOfType<ui::DirectoryPopup>(); }

    // Steps until the browser's cards in and near view show their pictures. It
    // decodes them for a few milliseconds of each frame, so how many frames
    // that takes depends on the machine: a test waits for the pictures, not
    // for a count of frames.
    void WaitForPictures() {
        ASSERT_TRUE(driver->RunUntil([&] { return Browser() && Browser()->PendingPictures() == 0; }, 10));
        driver->Frames(1);
    }

    std::string Text(const std::string& path) { return driver->TextAt(path).value_or("<none>"); }

    int SoundsNamed(const std::string& name) {
        int n = 0;
        for (const auto& played : engine::AudioDevice::Played()) n += played.name == name;
        return n;
    }

    void TapObject(engine::GameObject* object) {
        ASSERT_NE(object, nullptr);
        driver->TapAt(engine::RectTransformUtility::ScreenRect(object).center());
        driver->Frames(1);
    }

    // Types the level's answer with taps on the pool letters.
    void SpellAnswer(const std::string& upper) {
        auto* screen = engine::Component::FindObjectOfType<level::UIManager>();
        ASSERT_NE(screen, nullptr);
        for (char c : upper) {
            level::Letter* found = nullptr;
            for (const auto& ref : screen->letterList) {
                level::Letter* letter = ref;
                auto* button = letter ? letter->GetComponent<engine::Button>() : nullptr;
                if (button && button->interactable && letter->textField->text == std::string(1, c)) {
                    found = letter;
                    break;
                }
            }
            ASSERT_NE(found, nullptr) << "no pool letter " << c;
            TapObject(found->gameObject());
        }
    }

    // An ad network for the next Boot in place of the desktop one (a recorder).
    std::unique_ptr<engine::AdNetwork> adNetwork;
    std::unique_ptr<app::Driver> driver;
    content::DataManager* data = nullptr;
};
