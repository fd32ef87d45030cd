#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../support/TempFolder.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/platform/LocalNotifications.h"

namespace {

namespace fs = std::filesystem;

// The desktop service on a folder of its own, with no session bus to reach.
class DesktopNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("pq-reminder-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        file = (folder / "reminder.json").string();
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    }
    void TearDown() override { testing_support::RemoveFolder(folder); }

    static engine::LocalNotification Reminder(int64_t at) {
        engine::LocalNotification n;
        n.channelId = "channel_id";
        n.title = "Picture Quiz";
        n.text = "Come back";
        n.smallIcon = "icon_0";
        n.fireTime = at;
        return n;
    }

    fs::path folder;
    std::string file;
};

TEST_F(DesktopNotificationsTest, AReminderIsKeptInTheDataFolderUntilItIsCancelled) {
    const int64_t now = 1'700'000'000;
    {
        engine::DesktopNotifications service(file);
        service.Schedule(Reminder(now + 3600));
        service.Update(now);
        EXPECT_TRUE(fs::exists(file));
    }
    engine::DesktopNotifications later(file);
    later.Update(now + 60);
    ASSERT_NE(later.Pending(), nullptr);
    EXPECT_EQ(later.Pending()->title, "Picture Quiz");
    EXPECT_EQ(later.Pending()->fireTime, now + 3600);
    later.CancelAll();
    EXPECT_EQ(later.Pending(), nullptr);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(DesktopNotificationsTest, AReminderMissedWhileTheGameWasClosedIsDropped) {
    const int64_t now = 1'700'000'000;
    {
        engine::DesktopNotifications service(file);
        service.Schedule(Reminder(now + 10));
    }
    engine::LogCapture logs;
    engine::DesktopNotifications later(file);
    later.Update(now + 3600);
    EXPECT_EQ(later.Pending(), nullptr);
    EXPECT_EQ(later.Posted(), 0);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(logs.Contains("dropped"));
}

TEST_F(DesktopNotificationsTest, WithoutANotificationServiceOneWarningAndNothingElse) {
    const int64_t now = 1'700'000'000;
    engine::LogCapture logs;
    engine::DesktopNotifications service(file);
    service.Schedule(Reminder(now + 5));
    service.Update(now + 5);
    service.Schedule(Reminder(now + 10));
    service.Update(now + 10);
    EXPECT_EQ(service.Posted(), 0);
    EXPECT_EQ(service.Pending(), nullptr);
    EXPECT_EQ(logs.Count(engine::Log::Level::Warning), 1);
    EXPECT_TRUE(logs.Contains(engine::Log::Level::Warning, "No desktop notification service"));
}

TEST_F(DesktopNotificationsTest, AnUnreadableReminderFileIsDropped) {
    ASSERT_TRUE(engine::AtomicFile::Write(file, "{\"fireTime\": \"soon\"}"));
    engine::LogCapture logs;
    engine::DesktopNotifications service(file);
    service.Update(1'700'000'000);
    EXPECT_EQ(service.Pending(), nullptr);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(logs.Contains(engine::Log::Level::Warning, "unreadable"));
}

}  // namespace
