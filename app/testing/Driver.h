#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Backend.h"
#include "engine/core/Log.h"
#include "engine/core/Vector.h"
#include "engine/platform/AdNetwork.h"

namespace engine {
class GameObject;
}

namespace app {

// Boots the real game headless on a fresh temporary data folder (removed when
// the driver goes) and plays it like a player: taps on objects by path or on
// points, drags, keys, typing, frames and seconds; then reads what the screen
// says and what the game logged. One driver at a time per process.
class Driver {
public:
    struct Options {
        int screenWidth = 1080;
        int screenHeight = 1920;
        int seed = 0;
        // Empty: the sample build.
        std::string assetsDir;
        bool offline = true;
        // Draw every frame on the offscreen screen (for captures); off, frames only
        // run the game, which is all most tests need and much faster.
        bool render = false;
        // The language the player chose on an earlier start (and the consent
        // confirmed then); empty: a first start, which asks for one in a build
        // with several and shows the consent dialog.
        std::string language = "english";
        // The cloud folder of the run; empty: none.
        std::string cloudDir;
        // A machine of the test's own instead (takes precedence over render).
        std::unique_ptr<engine::Backend> backend;
        // An ad network of the test's own (a recorder) in place of the desktop one.
        std::unique_ptr<engine::AdNetwork> adNetwork;
        // Pictures handed to the background decoder are decoded in the call that
        // hands them over, as in a browser, so a test sees the same frames on a
        // busy machine as on an idle one; off, they decode on their thread (benchmarks).
        bool decodeAtOnce = true;
        // A data folder the run starts on and leaves in place (a returning
        // player's, prepared by the caller); empty: a fresh temporary one.
        std::string dataDir;
    };

    Driver();
    explicit Driver(Options options);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // False when the boot failed; BootError says why.
    bool Booted() const { return booted; }
    const std::string& BootError() const { return bootError; }
    const std::string& DataDir() const { return dataDir; }

    void Frames(int count = 1);
    // Runs frames until this much unscaled time has passed (60 frames a second).
    void Seconds(float seconds);
    // Runs frames until the condition holds (checked after each frame) or
    // maxSeconds have passed; true when it held.
    bool RunUntil(const std::function<bool()>& condition, float maxSeconds = 10);

    // Taps the centre of the active object at path; false (and logged) when there is none.
    bool Tap(std::string_view path);
    void TapAt(engine::Vector2 point);
    void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 10);
    void Key(const std::string& name);
    void Type(const std::string& text);

    engine::GameObject* Find(std::string_view path) const;
    bool IsActive(std::string_view path) const;
    // The text of the Text on the object at path (or the first below it); none if absent.
    std::optional<std::string> TextAt(std::string_view path) const;
    // Where the object at path is on the screen, in device pixels (centre).
    std::optional<engine::Vector2> ScreenCentre(std::string_view path) const;
    int SceneIndex() const;
    // Every text on an active object, in drawing order (what a player could read).
    std::vector<std::string> VisibleTexts() const;

    // Writes what the screen shows to a PNG file (the run must draw: render or a
    // backend); false with the reason in error otherwise.
    bool Screenshot(const std::string& path, std::string* error = nullptr) const;
    // Every sound the game started during the run, in order (name, volume, time).
    const std::vector<engine::PlayedSound>& SoundsPlayed() const;

    const engine::LogCapture& Logs() const { return logs; }
    engine::LogCapture& Logs() { return logs; }

private:
    engine::LogCapture logs;
    std::unique_ptr<engine::Backend> backend;
    std::string dataDir;
    bool ownsDataDir = true;
    std::string bootError;
    bool booted = false;
};

}  // namespace app
