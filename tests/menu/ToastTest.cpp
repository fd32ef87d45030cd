// No silent button: a tap that cannot do its job says so in a toast, in the
// player's language, over whatever the screen shows, and lets taps through.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "../support/TempFolder.h"
#include "app/testing/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/io/Paths.h"
#include "engine/platform/LinkOpener.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "ui/Toast.h"

namespace {

// A system with no browser: every link fails to open.
class NoBrowser : public engine::LinkOpener {
public:
    int asked = 0;
    bool Open(const std::string&) override {
        ++asked;
        return false;
    }
};

class ToastTest : public ::testing::Test {
protected:
    void TearDown() override {
        driver.reset();
        if (!cloud.empty()) testing_support::RemoveFolder(cloud);
    }

    void Boot(const std::string& language = "english", bool withCloud = false) {
        app::Driver::Options options;
        options.seed = 4;
        options.language = language;
        if (withCloud) {
            cloud = engine::Paths::MakeTempFolder("pq-cloud-");
            options.cloudDir = cloud;
        }
        driver = std::make_unique<app::Driver>(std::move(options));
        ASSERT_TRUE(driver->Booted()) << driver->BootError();
        driver->Frames(30);
    }

    std::string Toast() { return driver->TextAt("Canvas/Toast/Text").value_or("none"); }

    std::unique_ptr<app::Driver> driver;
    std::string cloud;
};

TEST_F(ToastTest, TheCloudButtonWithNothingToLoadSaysTheProgressIsUpToDateAndTheToastGoes) {
    Boot("english", true);
    ASSERT_TRUE(driver->Tap("Canvas/GP_button"));
    driver->Frames(2);
    EXPECT_EQ(Toast(), "Your progress is up to date");
    // It lets the taps through to the menu under it.
    engine::GameObject* toast = driver->Find("Canvas/Toast");
    ASSERT_NE(toast, nullptr);
    engine::GameObject* hit = engine::EventSystem::RaycastTop(engine::RectTransformUtility::ScreenRect(toast).center());
    for (engine::GameObject* o = hit; o; o = o->parent()) EXPECT_NE(o, toast);
    driver->Seconds(ui::Toast::seconds + 0.5f);
    EXPECT_EQ(driver->Find("Canvas/Toast"), nullptr) << "gone after a few seconds";
}

// A tap on the cloud button always says what came of it, even when nothing could be done.
TEST_F(ToastTest, TheCloudButtonSaysWhenTheFolderIsGoneOrTheCopyCannotBeWritten) {
    struct Case {
        const char* name;
        std::function<void(const std::string& cloud)> spoil;
        const char* said;
    };
    const Case cases[] = {
        {"folder unplugged", [](const std::string& folder) { std::filesystem::remove_all(folder); },
         "The cloud folder cannot be reached; your progress stays on this computer"},
        {"copy cannot be written",
         [](const std::string& folder) { std::filesystem::create_directory(std::filesystem::path(folder) / "saves.json"); },
         "Your progress could not be copied to the cloud folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot("english", true);
        c.spoil(cloud);
        ASSERT_TRUE(driver->Tap("Canvas/GP_button"));
        driver->Frames(2);
        EXPECT_EQ(Toast(), c.said);
        driver.reset();
        testing_support::RemoveFolder(cloud);
    }
}

TEST_F(ToastTest, AToastSpeaksThePlayersLanguage) {
    Boot("russian", true);
    ASSERT_TRUE(driver->Tap("Canvas/GP_button"));
    driver->Frames(2);
    EXPECT_EQ(Toast(), "Ваш прогресс уже актуален");
}

TEST_F(ToastTest, ALinkTheSystemCannotOpenIsCopiedAndSaidSo) {
    Boot();
    auto opener = std::make_unique<NoBrowser>();
    NoBrowser* browser = opener.get();
    engine::LinkOpener::SetCurrent(std::move(opener));
    ASSERT_TRUE(driver->Tap("Canvas/Buttons/Settings/Privacy"));
    driver->Frames(30);
    ASSERT_TRUE(driver->Tap("Canvas/GDPR/Card/Front/Policy"));
    driver->Frames(2);
    EXPECT_EQ(browser->asked, 1);
    EXPECT_EQ(Toast(), "Could not open a browser; the address is copied");
}

// A browser that started and then failed is told on the main thread, a frame later.
TEST_F(ToastTest, ABrowserThatFailsAfterStartingIsSaidSoOnALaterFrame) {
    Boot();
    std::thread([] { engine::LinkOpener::Failed("https://example.com/games"); }).join();
    EXPECT_EQ(Toast(), "none");
    driver->Frames(2);
    EXPECT_EQ(Toast(), "Could not open a browser; the address is copied");
}

}  // namespace
