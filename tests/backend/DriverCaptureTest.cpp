/*
 * Boots the app through the test driver twice, first with drawing on and a chosen screen size,
 * then with default options. The first run must save a readable picture of exactly that size; the
 * second must refuse and fill in an error text.
 */
#include <gtest/gtest.h>

#include "app/testing/Driver.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Paths.h"

using namespace engine;
using app::Driver;

TEST(DriverCapture, ADrawnRunTakesScreenshotsAndADarkOneSaysWhy) {
    std::string error;
    {
        Driver::Options options;
        options.render = true;
        options.screenWidth = 720;
        options.screenHeight = 1280;
        Driver driver(std::move(options));
        ASSERT_TRUE(driver.Booted()) << driver.BootError();
        driver.Seconds(0.2f);
        std::string file = Paths::Join(driver.DataDir(), "shot.png");
        ASSERT_TRUE(driver.Screenshot(file, &error)) << error;
        std::string bytes;
        ASSERT_TRUE(AtomicFile::Read(file, bytes));
        Texture2D shot;
        ASSERT_TRUE(shot.LoadImage(bytes));
        EXPECT_EQ(shot.width(), 720);
        EXPECT_EQ(shot.height(), 1280);
        // The record of sounds is there to read, whatever the menu played.
        for (const PlayedSound& s : driver.SoundsPlayed()) EXPECT_FALSE(s.name.empty());
    }
    // The inner block has ended by now, so the drawing driver is destroyed before this one boots.
    Driver dark;
    ASSERT_TRUE(dark.Booted()) << dark.BootError();
    EXPECT_FALSE(dark.Screenshot(Paths::Join(dark.DataDir(), "none.png"), &error));
    EXPECT_FALSE(error.empty());
}
