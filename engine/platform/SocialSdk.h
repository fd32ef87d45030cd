#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/ServiceSlot.h"

namespace engine {

class DesktopSocialSdk;

// The social network's app-events service: it is initialised once (with a
// callback when that is done and one that says whether the game is shown or
// hidden behind the service's own screens), told when the app is activated, and
// given named app events with an optional value and text parameters.
class SocialSdk : public ServiceSlot<SocialSdk, DesktopSocialSdk> {
public:
    using Parameters = std::map<std::string, std::string>;

    virtual ~SocialSdk() = default;

    virtual bool IsInitialized() const = 0;
    virtual void Init(std::function<void()> onInitialized, std::function<void(bool isGameShown)> onVisibility) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name, std::optional<float> value, const Parameters& parameters) = 0;
};

// Desktop: initialises at once and writes every call as a line of "social.jsonl"
// in the data folder. It never hides the game.
class DesktopSocialSdk : public SocialSdk {
public:
    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> onInitialized, std::function<void(bool)> onVisibility) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, std::optional<float> value, const Parameters& parameters) override;

private:
    bool initialized = false;
};

// Tests: records every call; initialisation succeeds unless initFails is set,
// and the visibility callback is kept so a test can hide and show the game.
class RecordingSocialSdk : public SocialSdk {
public:
    struct AppEvent {
        std::string name;
        std::optional<float> value;
        Parameters parameters;
    };
    bool initialized = false;
    bool initFails = false;
    int initCalls = 0;
    int activations = 0;
    std::vector<AppEvent> events;
    std::function<void(bool)> visibility;

    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> onInitialized, std::function<void(bool)> onVisibility) override {
        ++initCalls;
        initialized = !initFails;
        visibility = std::move(onVisibility);
        if (onInitialized) onInitialized();
    }
    void ActivateApp() override { ++activations; }
    void LogAppEvent(const std::string& name, std::optional<float> value, const Parameters& parameters) override {
        events.push_back({name, value, parameters});
    }
};

}  // namespace engine
