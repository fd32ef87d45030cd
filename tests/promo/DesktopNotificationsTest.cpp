/*
 * Tests the desktop reminder service: a reminder is scheduled, kept in a file, and shown or
 * dropped when Update is given the time. Times are passed in as numbers, so hours go by without
 * waiting, and a second service object on the same file stands for a later start of the game. The
 * fixture gives each test its own folder and hides the real session bus, while one test starts a
 * private bus whose notification service stays silent.
 */
#include <gtest/gtest.h>

#include <gio/gio.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "../support/TempFolder.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Json.h"
#include "engine/platform/LocalNotifications.h"

// POSIX leaves this declaration to the program; the bus daemon is started with the test's own
// environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A session bus of the test's own (Debian's dbus-daemon) on which a service
// owns the notification service's name and never answers a call.
class SilentNotificationService {
public:
    // Starts the daemon, connects to it, installs the silent filter and claims the name, in that
    // order. A failing step leaves ready false and the reason in problem, since a constructor has
    // no result to return.
    explicit SilentNotificationService(const fs::path& folder) {
        const std::string socket = (folder / "bus").string();
        const std::string config = (folder / "bus.conf").string();
        std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                 " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                 "<busconfig><type>session</type><listen>unix:path="
                              << socket
                              << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                 "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                                 "</policy></busconfig>\n";
        address = "unix:path=" + socket;
        std::string configArg = "--config-file=" + config;
        // --nofork keeps the daemon as the direct child, so the process id stored here is the one
        // the destructor has to stop.
        char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>("--nofork"), configArg.data(), nullptr};
        if (posix_spawnp(&daemon, "dbus-daemon", nullptr, nullptr, argv, environ) != 0) {
            problem = "dbus-daemon cannot be started";
            return;
        }
        // The daemon creates its socket some time after the spawn, so the file is awaited for up
        // to 1000 x 10 ms, about 10 seconds. If it never appears, the connection attempt below
        // reports the failure.
        for (int i = 0; i < 1000 && !fs::exists(socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        GError* error = nullptr;
        connection = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (!connection) {
            Fail(error);
            return;
        }
        // Every call that reaches the service is swallowed: no answer, no error, ever.
        g_dbus_connection_add_filter(
            connection,
            [](GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer self) -> GDBusMessage* {
                if (incoming && g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_METHOD_CALL &&
                    g_strcmp0(g_dbus_message_get_interface(message), "org.freedesktop.Notifications") == 0) {
                    // GDBus runs filters on its worker thread, hence the atomic counter. A filter
                    // owns the message it is given: returning null swallows it, so the reference
                    // has to be released here, while other messages are handed back untouched.
                    ++static_cast<SilentNotificationService*>(self)->calls;
                    g_object_unref(message);
                    return nullptr;
                }
                return message;
            },
            this, nullptr);
        // The name is claimed after the filter is in place, so no call sent to it can slip past
        // unswallowed.
        GVariant* reply = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", "org.freedesktop.Notifications", 4u), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
            &error);
        if (!reply) {
            Fail(error);
            return;
        }
        g_variant_unref(reply);
        ready = true;
    }
    // The connection, whose filter holds a pointer to this object, is closed first, then the
    // daemon is stopped and reaped so that no zombie stays behind. The check for a positive id
    // matters: kill with -1 would signal every process it may reach.
    ~SilentNotificationService() {
        if (connection) {
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        }
        if (daemon > 0) {
            kill(daemon, SIGTERM);
            waitpid(daemon, nullptr, 0);
        }
    }

    bool ready = false;
    std::string problem;
    std::string address;
    std::atomic<int> calls{0};

private:
    // Copies the message before freeing the error that owns it.
    void Fail(GError* error) {
        problem = error ? error->message : "unknown error";
        if (error) g_error_free(error);
    }

    pid_t daemon = -1;
    GDBusConnection* connection = nullptr;
};

// The desktop service on a folder of its own, with no session bus to reach.
class DesktopNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running side by side out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("pq-reminder-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        file = (folder / "reminder.json").string();
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        // With no bus address set, GIO looks for a socket in the runtime folder, so that is
        // pointed at the test's own folder, too.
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
        // The inner scope destroys the first service, so the second can know the reminder only
        // from the file.
        engine::DesktopNotifications service(file);
        service.Schedule(Reminder(now + 3600));
        service.Update(now);
        EXPECT_TRUE(fs::exists(file));
    }
    engine::DesktopNotifications later(file);
    // A minute later the reminder is not yet due, so it must still be pending with its original
    // time.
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
    // The reminder is 3590 seconds overdue when the new service first looks at it; it is discarded
    // with a log entry and its file removed, not shown late.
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
    // Each Update comes exactly at the reminder's time, which already counts as due. The second
    // failure must not add another warning, and neither reminder stays pending.
    service.Update(now + 5);
    service.Schedule(Reminder(now + 10));
    service.Update(now + 10);
    EXPECT_EQ(service.Posted(), 0);
    EXPECT_EQ(service.Pending(), nullptr);
    EXPECT_EQ(logs.Count(engine::Log::Level::Warning), 1);
    EXPECT_TRUE(logs.Contains(engine::Log::Level::Warning, "No desktop notification service"));
}

// A notification service that never answers holds no frame: the reminder is
// handed to the posting thread, whose call gives up after a second, and the
// service is not asked again in this run.
TEST_F(DesktopNotificationsTest, AServiceThatNeverAnswersHoldsNoFrame) {
    // The bus is created outside the inner scope, so it outlives the service that calls it.
    SilentNotificationService bus(folder);
    ASSERT_TRUE(bus.ready) << bus.problem;
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.address.c_str(), 1);
    const int64_t now = 1'700'000'000;
    engine::LogCapture logs;
    {
        engine::DesktopNotifications service(file);
        service.Schedule(Reminder(now + 5));
        service.Update(now + 5);
        // The frame is over while the service has still not answered.
        EXPECT_TRUE(service.Posting());
        EXPECT_EQ(service.Pending(), nullptr);
        // Posting happens on another thread, so its outcome, the call count and the warning are
        // read only after this wait.
        service.WaitForService();
        EXPECT_FALSE(service.Posting());
        EXPECT_EQ(service.Posted(), 0);
        EXPECT_EQ(bus.calls.load(), 1);
        EXPECT_TRUE(logs.Contains(engine::Log::Level::Warning, "No desktop notification service: reminders are not shown ("));
        EXPECT_TRUE(logs.Contains("Timeout was reached"));
        service.Schedule(Reminder(now + 10));
        service.Update(now + 10);
        // The second reminder is due but starts no posting, because the first timeout has switched
        // the service off for this run.
        EXPECT_FALSE(service.Posting());
        EXPECT_EQ(logs.Count(engine::Log::Level::Warning), 1);
    }
    // Cleared so that code run later in this process does not look for a bus that is about to
    // stop.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

// A text from the file is cut to 1024 bytes between two characters, never inside one.
TEST_F(DesktopNotificationsTest, LongTextsFromTheFileAreCutBetweenCharacters) {
    const int64_t now = 1'700'000'000;
    // The title is 1023 + 2 = 1025 bytes, so byte 1024 falls inside the last character and the
    // whole of it goes, leaving 1023. In the text a 3-byte character starts after 1022 bytes and
    // two of its bytes would fit, so the cut falls back to 1022.
    const std::string title = std::string(1023, 'a') + "\xD1\x8F";                 // "я" across the limit
    const std::string text = std::string(1022, 'b') + "\xE4\xB8\xAD" + "tail";   // a CJK character across it
    // Written straight to the file and not through Schedule, so the limit is tested where the
    // service loads its data.
    ASSERT_TRUE(engine::AtomicFile::Write(
        file, engine::DumpPretty(engine::Json{{"title", title}, {"text", text}, {"fireTime", now + 100}})));
    engine::DesktopNotifications service(file);
    service.Update(now);
    ASSERT_NE(service.Pending(), nullptr);
    EXPECT_EQ(service.Pending()->title, std::string(1023, 'a'));
    EXPECT_EQ(service.Pending()->text, std::string(1022, 'b'));
}

TEST_F(DesktopNotificationsTest, AnUnreadableReminderFileIsDropped) {
    // The JSON itself is well formed, but the time is a string where a number is expected; that is
    // enough to drop the reminder, delete the file and log a warning.
    ASSERT_TRUE(engine::AtomicFile::Write(file, "{\"fireTime\": \"soon\"}"));
    engine::LogCapture logs;
    engine::DesktopNotifications service(file);
    service.Update(1'700'000'000);
    EXPECT_EQ(service.Pending(), nullptr);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(logs.Contains(engine::Log::Level::Warning, "unreadable"));
}

}  // namespace
