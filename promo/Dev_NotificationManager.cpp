/*
 * Schedules one reminder when the game loses focus and cancels it when focus returns, while Update
 * passes the current time to the notification service each time it runs. Focus, pause and quit
 * events also record, once consent is stored, the ZK_Download mark that Dev_ServerManager reads
 * before opening the promotion panel.
 */
#include "promo/Dev_NotificationManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/platform/LocalNotifications.h"

namespace promo {

namespace {
// A year: the delay is a build setting, and a reminder further out means nothing.
constexpr int32_t longestDelayHours = 24 * 365;
}  // namespace

void Dev_NotificationManager::CreateNotificationChannel() {
    engine::NotificationChannel channel;
    // Must stay equal to the channelId in SendNotification.
    channel.id = "channel_id";
    channel.name = "Default Channel";
    channel.description = "Generic notifications";
    channel.importance = 4;
    engine::LocalNotifications::Current().RegisterChannel(channel);
}

void Dev_NotificationManager::SendNotification() {
    engine::LocalNotification n;
    n.channelId = "channel_id";
    n.title = titleText;
    n.text = notificationText;
    n.smallIcon = "icon_0";
    // A negative delay becomes 0 and 10000 hours becomes 8760; the default 24 gives now + 86400
    // seconds.
    const int64_t hours = std::clamp(notificationDelay_Hours, 0, longestDelayHours);
    const int64_t now = engine::LocalNotifications::Now();
    n.fireTime = now + hours * 3600;
    // Only a strictly earlier reminder wins: one due in 5 hours replaces the 24-hour one's time
    // and text, but the title stays.
    if (sooner)
        if (std::optional<Reminder> other = sooner(now); other && other->fireTime < n.fireTime) {
            n.fireTime = other->fireTime;
            n.text = other->text;
        }
    engine::LocalNotifications::Current().Schedule(n);
}

void Dev_NotificationManager::Update() { engine::LocalNotifications::Current().Update(engine::LocalNotifications::Now()); }

void Dev_NotificationManager::OnApplicationFocus(bool focused) {
    if (!focused) {
        // Registered first, so the channel exists when the reminder naming it is scheduled.
        CreateNotificationChannel();
        SendNotification();
    } else {
        engine::LocalNotifications::Current().CancelAll();
        engine::Log::Message("NOTIFICATION REMOVED");
    }
    // Runs on gaining focus too, not just on losing it.
    NoteDownload();
}

void Dev_NotificationManager::OnApplicationPause(bool) { NoteDownload(); }

void Dev_NotificationManager::OnApplicationQuit() { NoteDownload(); }

void Dev_NotificationManager::NoteDownload() {
    if (engine::Prefs::GetInt("ZK_GDPR", 0) == 1) engine::Prefs::SetInt("ZK_Download", 1);
}

}  // namespace promo
