#include "engine/platform/LocalNotifications.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <gio/gio.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/SharedLibrary.h"
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"

namespace engine {

namespace {

constexpr std::size_t maxTextBytes = 1024;

// Texts from the file are outside input: bounded before they reach the service,
// cut between characters.
std::string Bounded(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return "";
    return std::string(Utf8Prefix(it->get<std::string>(), maxTextBytes));
}

#ifndef __EMSCRIPTEN__
// A session bus to talk to; asking without one would make GLib try to start one.
bool HasSessionBus() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

// GLib's D-Bus client, opened when the first reminder is posted, not by the
// loader at every start. Every call has a timeout of its own, so a service
// that never answers costs the posting thread a second, never more.
struct BusFunctions {
    decltype(&::g_bus_get_sync) bus_get_sync = nullptr;
    decltype(&::g_dbus_connection_call_sync) call_sync = nullptr;
    decltype(&::g_variant_new) variant_new = nullptr;
    decltype(&::g_variant_unref) variant_unref = nullptr;
    decltype(&::g_error_free) error_free = nullptr;
    decltype(&::g_object_unref) object_unref = nullptr;
};

// The functions, or nullptr with the reason in why when the library is missing.
const BusFunctions* Bus(std::string& why) {
    static SharedLibrary library("libgio-2.0.so.0");
    static BusFunctions f;
    static const bool ok = library.Bind(f.bus_get_sync, "g_bus_get_sync") &&
                           library.Bind(f.call_sync, "g_dbus_connection_call_sync") &&
                           library.Bind(f.variant_new, "g_variant_new") &&
                           library.Bind(f.variant_unref, "g_variant_unref") &&
                           library.Bind(f.error_free, "g_error_free") && library.Bind(f.object_unref, "g_object_unref");
    if (!ok) why = library.Problem();
    return ok ? &f : nullptr;
}

constexpr int busTimeoutMs = 1000;

// One call to the notification service; false with the service's or the bus's words in why.
bool CallService(const BusFunctions& bus, GDBusConnection* connection, const char* method, GVariant* arguments,
                 std::string& why) {
    GError* error = nullptr;
    GVariant* reply = bus.call_sync(connection, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                    "org.freedesktop.Notifications", method, arguments, nullptr,
                                    G_DBUS_CALL_FLAGS_NO_AUTO_START, busTimeoutMs, nullptr, &error);
    if (reply) {
        bus.variant_unref(reply);
        return true;
    }
    why = error ? error->message : "no answer";
    if (error) bus.error_free(error);
    return false;
}
#endif

}  // namespace

int64_t LocalNotifications::Now() {
    // Wall clock seconds since the epoch, so a time stored in one run can be compared in the next.
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

DesktopNotifications::DesktopNotifications(std::string reminderFile) : file(std::move(reminderFile)) {}

DesktopNotifications::~DesktopNotifications() = default;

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
    CollectOutcomes();
    Load(now);
    if (!pending || pending->fireTime > now) return;
    LocalNotification due = *pending;
    pending.reset();
    Store();
    Post(due);
}

#ifdef __EMSCRIPTEN__
class DesktopNotifications::Poster {};

// In a browser the reminder is the page's notification, shown only where the
// player has allowed the page to notify.
bool DesktopNotifications::Post(const LocalNotification& n) {
    const int shown = EM_ASM_INT({
        if (typeof Notification === 'undefined' || Notification.permission !== 'granted') return 0;
        new Notification(UTF8ToString($0), {body: UTF8ToString($1)});
        return 1;
    }, n.title.c_str(), n.text.c_str());
    if (!shown && !serviceChecked) Log::Warning("No desktop notification service: reminders are not shown");
    serviceChecked = true;
    if (shown) ++posted;
    return shown != 0;
}

void DesktopNotifications::CollectOutcomes() {}

bool DesktopNotifications::Posting() const { return false; }

void DesktopNotifications::WaitForService() {}
#else
// The notification service is asked on a thread of its own: a frame never
// waits for it, and each call gives up after a second.
class DesktopNotifications::Poster {
public:
    ~Poster() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }

    void Post(const LocalNotification& n) {
        std::lock_guard lock(mutex);
        queue.push_back(n);
        if (!thread.joinable()) thread = std::thread([this] { Run(); });
        wake.notify_all();
    }

    // What the thread has to tell since the last call: one line a reminder
    // ("" when the service took it), and whether the service is there at all.
    std::vector<std::string> TakeOutcomes() {
        std::lock_guard lock(mutex);
        return std::exchange(outcomes, {});
    }

    bool Busy() {
        std::lock_guard lock(mutex);
        return busy || !queue.empty();
    }

    void Wait() {
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return !busy && queue.empty(); });
    }

private:
    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping) break;
            LocalNotification n = queue.front();
            queue.erase(queue.begin());
            busy = true;
            lock.unlock();
            std::string outcome = Show(n);
            lock.lock();
            outcomes.push_back(std::move(outcome));
            busy = false;
            idle.notify_all();
        }
        if (connection) bus->object_unref(connection);
    }

    // Shows one reminder; "" when the service took it, else why not.
    std::string Show(const LocalNotification& n) {
        if (unavailable) return unavailableWhy;
        if (!connection) {
            std::string why;
            bus = Bus(why);
            GError* error = nullptr;
            if (bus) connection = bus->bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
            if (!connection && error) {
                why = error->message;
                bus->error_free(error);
            }
            // The service is there only if it answers.
            if (connection && !CallService(*bus, connection, "GetServerInformation", nullptr, why)) {
                bus->object_unref(connection);
                connection = nullptr;
            }
            if (!connection) {
                unavailable = true;
                unavailableWhy = "No desktop notification service: reminders are not shown (" + why + ")";
                return unavailableWhy;
            }
        }
        std::string why;
        GVariant* arguments = bus->variant_new("(susssasa{sv}i)", "Picture Quiz", 0u, "", n.title.c_str(),
                                               n.text.c_str(), nullptr, nullptr, -1);
        if (CallService(*bus, connection, "Notify", arguments, why)) return "";
        return "Reminder not shown: " + why;
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::vector<LocalNotification> queue;
    std::vector<std::string> outcomes;
    bool busy = false;
    bool stopping = false;
    std::thread thread;
    // The thread's own: the bus, and whether the service was found missing.
    const BusFunctions* bus = nullptr;
    GDBusConnection* connection = nullptr;
    bool unavailable = false;
    std::string unavailableWhy;
};

bool DesktopNotifications::Post(const LocalNotification& n) {
    if (!serviceChecked && !HasSessionBus()) {
        serviceChecked = true;
        Log::Warning("No desktop notification service: reminders are not shown");
    }
    if (serviceChecked && !serviceAvailable) return false;
    if (!poster) poster = std::make_unique<Poster>();
    poster->Post(n);
    return true;
}

void DesktopNotifications::CollectOutcomes() {
    if (!poster) return;
    for (const std::string& outcome : poster->TakeOutcomes()) {
        if (outcome.empty()) {
            ++posted;
            continue;
        }
        // The service missing is said once; it is not asked again in this run.
        if (outcome.rfind("No desktop notification service", 0) == 0) {
            if (!serviceChecked) Log::Warning(outcome);
            serviceChecked = true;
            serviceAvailable = false;
            continue;
        }
        Log::Warning(outcome);
    }
}

bool DesktopNotifications::Posting() const { return poster && poster->Busy(); }

void DesktopNotifications::WaitForService() {
    if (poster) poster->Wait();
    CollectOutcomes();
}
#endif

}  // namespace engine
