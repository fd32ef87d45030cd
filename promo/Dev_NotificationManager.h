#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace promo {

// Schedules a reminder whenever the player leaves the game and takes it back
// when they return; leaving after the framework's consent also lets the
// promotion panel open by itself later.
class Dev_NotificationManager : public engine::Component {
public:
    // Set by the scene.
    int32_t notificationDelay_Hours = 24;
    std::string titleText;
    std::string notificationText;

    // A reminder of the game's own that takes this one's place when it is due
    // sooner (the next daily gift): given the time now, in seconds of the
    // notification clock. Set by the app.
    struct Reminder {
        int64_t fireTime = 0;
        std::string text;
    };
    static inline std::function<std::optional<Reminder>(int64_t now)> sooner;

    void CreateNotificationChannel();
    void SendNotification();

protected:
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    static void NoteDownload();
};

}  // namespace promo
