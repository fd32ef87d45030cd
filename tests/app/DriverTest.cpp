/*
 * Boots the game through app::Driver and checks the driver itself: finding and tapping objects,
 * waiting for conditions, cleaning up and drawing. A Driver sets up global engine state such as
 * the data path, screen size and random seed, and its destructor removes the temporary data
 * folder. For this reason the tests put drivers in blocks of their own whenever something is
 * checked after the end of a run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/testing/Driver.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"

using namespace engine;
using app::Driver;

TEST(Driver, BootsTheMenuAndTapsItsButton) {
    // Declared outside the block, because the folder's removal can be checked only after the
    // driver is destroyed.
    std::string folder;
    {
        Driver d;
        ASSERT_TRUE(d.Booted()) << d.BootError();
        folder = d.DataDir();
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        EXPECT_EQ(Paths::persistentDataPath(), folder);
        EXPECT_EQ(d.SceneIndex(), 0);
        EXPECT_EQ(d.TextAt("Canvas/Buttons/Title"), "PICTURE");
        d.Frames(1);
        EXPECT_EQ(d.TextAt("Canvas/Buttons/Play"), "PLAY") << "the label below the button";

        auto visible = [&](const std::string& text) {
            std::vector<std::string> texts = d.VisibleTexts();
            return std::find(texts.begin(), texts.end(), text) != texts.end();
        };
        EXPECT_TRUE(visible("PLAY"));
        EXPECT_FALSE(visible("WORLD")) << "the browser is closed";
        EXPECT_TRUE(d.Tap("Canvas/Buttons/Play"));
        EXPECT_TRUE(d.IsActive("Canvas/Directories"));
        // With 0 seconds to wait the condition is still tested, so one that already holds gives
        // true. The next line shows the other end: a condition that never holds gives false after
        // its time.
        EXPECT_TRUE(d.RunUntil([&] { return visible("WORLD"); }, 0));
        EXPECT_FALSE(d.RunUntil([] { return false; }, 0.5f));
        EXPECT_FALSE(visible("PLAY"));

        // A path that leads nowhere is no crash: Tap returns false and logs a warning, TextAt
        // returns nullopt.
        EXPECT_FALSE(d.Tap("Canvas/Nothing"));
        EXPECT_TRUE(d.Logs().Contains(Log::Level::Warning, "no active object at Canvas/Nothing"));
        EXPECT_EQ(d.TextAt("Canvas/Nothing"), std::nullopt);

        Prefs::SetInt("Music", 0);
        // Flush puts the preferences on disk, so the folder has a file in it when the driver has
        // to remove it.
        Prefs::Flush();
        EXPECT_TRUE(std::filesystem::exists(Prefs::FilePath()));
    }
    EXPECT_FALSE(std::filesystem::exists(folder)) << "the temporary data folder is removed";
}

TEST(Driver, EachRunStartsFromNothing) {
    Driver::Options o;
    o.screenWidth = 1080;
    o.screenHeight = 2340;
    o.seed = 42;
    {
        Driver d(std::move(o));
        EXPECT_EQ(Screen::height, 2340);
        d.Tap("Canvas/Buttons/Play");
        d.Seconds(1);
        EXPECT_FALSE(Prefs::HasKey("Music"));
    }
    // Built after the first driver is gone and with default options. The opened browser, the
    // height of 2340 and the seed 42 of the first run must not show here.
    Driver again;
    EXPECT_EQ(again.TextAt("Canvas/Buttons/Title"), "PICTURE");
    EXPECT_EQ(Screen::height, 1920);
    // Drawn before anything reseeds the generator, then compared with the first number after
    // InitState(0). A boot that used up random numbers would shift the sequence and fail this too.
    int first = Random::Range(0, 1000000);
    Random::InitState(0);
    EXPECT_EQ(first, Random::Range(0, 1000000)) << "the default seed is 0";
}

TEST(Driver, CanDrawOnTheOffscreenScreen) {
    Driver::Options o;
    o.render = true;
    Driver d(std::move(o));
    ASSERT_TRUE(d.Booted()) << d.BootError();
    d.Frames(1);
    ASSERT_NE(Application::GetBackend(), nullptr);
    Texture2D shot;
    ASSERT_TRUE(Application::GetBackend()->Capture(shot));
    EXPECT_EQ(shot.width(), 1080);
    EXPECT_EQ(shot.height(), 1920);
}
