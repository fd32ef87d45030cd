/*
 * Keeps at most one pending reminder, in memory and in a JSON file so that it survives a restart,
 * and posts it once its time has come. The file is read once, by whichever of Schedule, CancelAll
 * or Update runs first; from then on memory leads and Store copies it to the file. Nothing here
 * wakes up by itself, so Update has to be called regularly. The notification service is first
 * tried when a reminder is posted.
 */
#include "engine/platform/LocalNotifications.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <libnotify/notify.h>

#include "engine/core/SharedLibrary.h"
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"

namespace engine {

namespace {

// Texts from the file are outside input: bounded before they reach the service.
std::string Bounded(const Json& object, const char* key) {
    auto it = object.find(key);
    // A missing key or a value of another type gives an empty text and does not spoil the rest of
    // the reminder.
    if (it == object.end() || !it->is_string()) return "";
    std::string text = it->get<std::string>();
    if (text.size() > 1024) text.resize(1024);
    return text;
}

#ifndef __EMSCRIPTEN__
// A session bus to talk to; asking without one would make GLib try to start one.
bool HasSessionBus() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    // The error code keeps a failed lookup from throwing; it then counts as no bus.
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

// libnotify and the GLib it stands on are opened when the first reminder is
// posted, not by the loader at every start.
struct NotifyFunctions {
    decltype(&::notify_init) init = nullptr;
    decltype(&::notify_is_initted) is_initted = nullptr;
    decltype(&::notify_uninit) uninit = nullptr;
    decltype(&::notify_get_server_info) get_server_info = nullptr;
    decltype(&::notify_notification_new) notification_new = nullptr;
    decltype(&::notify_notification_show) notification_show = nullptr;
    decltype(&::g_error_free) error_free = nullptr;
    decltype(&::g_object_unref) object_unref = nullptr;
};

// The functions, or nullptr (logged once) when the library is missing.
const NotifyFunctions* Notify() {
    // The static initialiser runs once, so a failure is logged once and not tried again. One
    // missing function makes the whole result null, so callers test just this pointer.
    static const NotifyFunctions* bound = [] () -> const NotifyFunctions* {
        static SharedLibrary library("libnotify.so.4");
        static NotifyFunctions f;
        const bool ok = library.Bind(f.init, "notify_init") && library.Bind(f.is_initted, "notify_is_initted") &&
                        library.Bind(f.uninit, "notify_uninit") &&
                        library.Bind(f.get_server_info, "notify_get_server_info") &&
                        library.Bind(f.notification_new, "notify_notification_new") &&
                        library.Bind(f.notification_show, "notify_notification_show") &&
                        library.Bind(f.error_free, "g_error_free") && library.Bind(f.object_unref, "g_object_unref");
        if (!ok) Log::Warning(library.Problem());
        return ok ? &f : nullptr;
    }();
    return bound;
}
#endif

}  // namespace

int64_t LocalNotifications::Now() {
    // Wall clock seconds since the epoch, so a time stored in one run can be compared in the next.
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

DesktopNotifications::DesktopNotifications(std::string reminderFile) : file(std::move(reminderFile)) {}

DesktopNotifications::~DesktopNotifications() {
#ifndef __EMSCRIPTEN__
    // The service is marked available only after Notify() returned its functions, so the pointer
    // is not null here.
    if (serviceAvailable && Notify()->is_initted()) Notify()->uninit();
#endif
}

void DesktopNotifications::Load(int64_t now) {
    if (loaded) return;
    // Set before reading, so a missing or broken file is not tried again at every Update.
    loaded = true;
    if (file.empty()) file = Paths::Join(Paths::persistentDataPath(), "reminder.json");
    std::string text;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec) || !AtomicFile::Read(file, text, nullptr, FileLimits::reminder)) return;
    auto json = ParseJson(text);
    // The order matters: the value must exist and be an object before its key is looked up. A
    // fireTime with a fraction or in quotes is refused.
    if (!json || !json->is_object() || !json->contains("fireTime") || !(*json)["fireTime"].is_number_integer()) {
        Log::Warning("Pending reminder in " + file + " is unreadable and was dropped");
        std::filesystem::remove(file, ec);
        return;
    }
    LocalNotification n;
    n.channelId = Bounded(*json, "channelId");
    n.title = Bounded(*json, "title");
    n.text = Bounded(*json, "text");
    n.smallIcon = Bounded(*json, "smallIcon");
    n.fireTime = (*json)["fireTime"].get<int64_t>();
    // A time equal to now counts as past. Update loads before its own check, so a stored reminder
    // that is already due is dropped here, not posted.
    if (n.fireTime <= now) {
        Log::Message("Reminder that fell due while the game was closed dropped");
        std::filesystem::remove(file, ec);
        return;
    }
    pending = n;
}

void DesktopNotifications::Store() {
    std::error_code ec;
    if (!pending) {
        // With nothing pending the file goes too, so the next run finds no old reminder; a file
        // that is already absent is no error.
        std::filesystem::remove(file, ec);
        return;
    }
    Json json = Json::object();
    json["channelId"] = pending->channelId;
    json["title"] = pending->title;
    json["text"] = pending->text;
    json["smallIcon"] = pending->smallIcon;
    json["fireTime"] = pending->fireTime;
    std::string error;
    if (!AtomicFile::Write(file, DumpPretty(json), &error)) Log::Warning("Reminder not kept: " + error);
}

// The desktop service has no channels: every reminder goes out the same way.
void DesktopNotifications::RegisterChannel(const NotificationChannel&) {}

void DesktopNotifications::Schedule(const LocalNotification& notification) {
    // Loads first although the result is replaced: a later first Load would overwrite the new
    // reminder with the stored one, and Store needs the path set there.
    Load(Now());
    // One reminder at a time: the newest replaces what was waiting.
    pending = notification;
    Store();
}

void DesktopNotifications::CancelAll() {
    // Without this a reminder stored by an earlier run would not be seen, and its file would stay.
    Load(Now());
    if (!pending) return;
    pending.reset();
    Store();
}

void DesktopNotifications::Update(int64_t now) {
    Load(now);
    if (!pending || pending->fireTime > now) return;
    // Copied and cleared before posting, so a reminder that cannot be shown is given up and not
    // tried again at each Update.
    LocalNotification due = *pending;
    pending.reset();
    Store();
    if (Post(due)) ++posted;
}

#ifdef __EMSCRIPTEN__
// In a browser the reminder is the page's notification, shown only where the
// player has allowed the page to notify.
bool DesktopNotifications::Post(const LocalNotification& n) {
    const int shown = EM_ASM_INT({
        if (typeof Notification === 'undefined' || Notification.permission !== 'granted') return 0;
        new Notification(UTF8ToString($0), {body: UTF8ToString($1)});
        return 1;
    }, n.title.c_str(), n.text.c_str());
    // The flag only limits the warning here; permission is asked about at each post, so one
    // granted later takes effect.
    if (!shown && !serviceChecked) Log::Warning("No desktop notification service: reminders are not shown");
    serviceChecked = true;
    return shown != 0;
}
#else
bool DesktopNotifications::Post(const LocalNotification& n) {
    if (!serviceChecked) {
        serviceChecked = true;
        const NotifyFunctions* notify = HasSessionBus() ? Notify() : nullptr;
        // Setting up the library can succeed with no notification server running, so the server is
        // asked for its details as well. The outcome is kept, and later posts fail at once if it
        // was negative.
        serviceAvailable = notify && notify->init("Picture Quiz") &&
                           notify->get_server_info(nullptr, nullptr, nullptr, nullptr);
        if (!serviceAvailable) Log::Warning("No desktop notification service: reminders are not shown");
    }
    if (!serviceAvailable) return false;
    const NotifyFunctions& notify = *Notify();
    NotifyNotification* note = notify.notification_new(n.title.c_str(), n.text.c_str(), nullptr);
    GError* error = nullptr;
    const bool shown = notify.notification_show(note, &error);
    if (!shown) {
        Log::Warning(std::string("Reminder not shown: ") + (error ? error->message : "unknown error"));
        // The error belongs to the caller and is set only on failure.
        if (error) notify.error_free(error);
    }
    // Gives up this code's reference whether or not the reminder was shown.
    notify.object_unref(note);
    return shown;
}
#endif

}  // namespace engine
