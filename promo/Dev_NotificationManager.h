#pragma once

#include <cstdint>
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
