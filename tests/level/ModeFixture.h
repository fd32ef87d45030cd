#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LevelFixture.h"
#include "engine/core/Application.h"
#include "engine/gfx/Texture2D.h"
#include "level/LevelManager.h"

// The picture modes on the sample build: fruit_food is pixelated, animals is
// scratched and vehicles lies behind planks. Tests open a task with a chosen
// saved record and compare what the screen shows.
class ModeTest : public LevelTest {
protected:
    // Boots the sample build with the mode sounds in the player's bag.
    void BootSample(const Settings& tweak = {}, bool drawn = false, int width = 1080, int height = 1920) {
        assets = "";
        Boot(tweak, width, height, drawn);
        sound::MusicManager* music = sound::MusicManager::instance();
        for (const char* name : {"pixelate", "shot", "miss", "startAim"})
            music->soundsBag[name] = std::make_shared<engine::AudioClip>(engine::AudioClip{name, ""});
    }

    // Opens the level on the record's task, as the save would have it.
    void Open(const content::LevelInfo& record) {
        data->saveInstance()->SetDirectoryState(std::make_shared<content::LevelInfo>(record));
        data->currentDir = record.directoryName;
        engine::SceneManager::LoadScene(1);
        driver->Frames(2);
    }

    engine::GameObject* Picture() { return Screen().taskImage->gameObject(); }
    engine::Rect PictureRect() { return engine::RectTransformUtility::ScreenRect(Picture()); }
    int Coins() { return data->GetCoinsCount(); }
    const content::LevelInfo& Record() { return *level::LevelManager::infoTosave; }

    // What the screen shows now (the run must draw).
    std::shared_ptr<engine::Texture2D> Shot() {
        driver->Frames(1);
        auto shot = std::make_shared<engine::Texture2D>();
        EXPECT_TRUE(engine::Application::GetBackend()->Capture(*shot));
        return shot;
    }

    // Writes the screen to $PQ_SCREENSHOT_DIR when it is set, to look at.
    void Keep(const std::string& name) {
        if (const char* folder = std::getenv("PQ_SCREENSHOT_DIR"))
            driver->Screenshot(engine::Paths::Join(folder, name));
    }

    // The shortest stretch of one colour between two colour changes along the
    // picture's rows (below the corner button): at least a block on a mosaic,
    // a few pixels on a sharp picture.
    static int ShortestRun(const engine::Texture2D& shot, const engine::Rect& r) {
        int shortest = static_cast<int>(r.width);
        for (int y = static_cast<int>(r.y + r.height * 0.3f); y < static_cast<int>(r.yMax()) - 2; y += 3) {
            int lastChange = -1;
            for (int x = static_cast<int>(r.x) + 1; x < static_cast<int>(r.xMax()) - 2; ++x) {
                engine::Color32 a = shot.GetPixel32(x, y), b = shot.GetPixel32(x + 1, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 24) continue;
                if (lastChange >= 0) shortest = std::min(shortest, x - lastChange);
                lastChange = x;
            }
        }
        return shortest;
    }
};
