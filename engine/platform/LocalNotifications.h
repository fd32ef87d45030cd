#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/ServiceSlot.h"

namespace engine {

// A channel reminders are posted on.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;
};

class DesktopNotifications;

// One scheduled reminder; fireTime is seconds since the epoch.
struct LocalNotification {
    std::string channelId;
    std::string title;
    std::string text;
    std::string smallIcon;
    int64_t fireTime = 0;
};

// The platform's local notifications: register a channel, schedule a reminder,
// cancel every scheduled one. The game asks LocalNotifications::Current(); tests
// swap in the recorder.
class LocalNotifications : public ServiceSlot<LocalNotifications, DesktopNotifications> {
public:
    virtual ~LocalNotifications() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void Schedule(const LocalNotification& notification) = 0;
    virtual void CancelAll() = 0;
    // Posts what has fallen due by now (seconds since the epoch); called every frame.
    virtual void Update(int64_t now) { (void)now; }

    // Seconds since the epoch, from the device clock.
    static int64_t Now();
};

// Keeps everything it is asked, for tests.
class RecordingNotifications : public LocalNotifications {
public:
    std::vector<NotificationChannel> channels;
    // What is scheduled and not cancelled.
    std::vector<LocalNotification> pending;
    // Every reminder ever scheduled.
    std::vector<LocalNotification> scheduled;
    int cancels = 0;

    void RegisterChannel(const NotificationChannel& channel) override { channels.push_back(channel); }
    void Schedule(const LocalNotification& n) override {
        pending.push_back(n);
        scheduled.push_back(n);
    }
    void CancelAll() override {
        pending.clear();
        ++cancels;
    }
};

// The desktop service. A scheduled reminder is kept in "reminder.json" in the
// data folder; when it falls due while the game runs, it is posted through the
// freedesktop notification service. A reminder that fell due while the game
// was closed is dropped at the next start: the player is back, which is all it
// asked for. The service is asked over the session bus on a thread of its own,
// each call giving up after a second, so a frame never waits for it. Without a
// notification service one warning is logged, nothing else.
class DesktopNotifications : public LocalNotifications {
public:
    // The pending reminder lives in reminderFile; empty: "reminder.json" in the
    // data folder, found on first use.
    explicit DesktopNotifications(std::string reminderFile = "");
    ~DesktopNotifications() override;

    void RegisterChannel(const NotificationChannel& channel) override;
    void Schedule(const LocalNotification& notification) override;
    void CancelAll() override;
    void Update(int64_t now) override;

    // The reminder waiting to fall due, if any.
    const LocalNotification* Pending() const { return pending ? &*pending : nullptr; }
    // How many reminders the notification service took.
    int Posted() const { return posted; }
    // A reminder is on its way to the service (its thread is still asking).
    bool Posting() const;
    // Blocks until the service has answered or timed out for every reminder
    // handed over, then reports what it said (tests).
    void WaitForService();

private:
    // Reads the pending reminder an earlier run left, dropping it when it is overdue.
    void Load(int64_t now);
    void Store();
    // Hands the reminder to the notification service; false when there is none.
    bool Post(const LocalNotification& n);
    // Counts and logs, on the main thread, what the service said to reminders handed over.
    void CollectOutcomes();

    class Poster;
    std::unique_ptr<Poster> poster;

    std::string file;
    bool loaded = false;
    std::optional<LocalNotification> pending;
    bool serviceChecked = false;
    bool serviceAvailable = false;
    int posted = 0;
};

}  // namespace engine
