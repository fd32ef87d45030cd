#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/ServiceSlot.h"

namespace engine {

class DesktopAnalyticsSdk;

// The analytics service: collection is switched on once, then named events with
// text parameters are logged. The game asks AnalyticsSdk::Current().
class AnalyticsSdk : public ServiceSlot<AnalyticsSdk, DesktopAnalyticsSdk> {
public:
    using Parameters = std::map<std::string, std::string>;
    // The predefined event of a finished level.
    static constexpr const char* EventLevelEnd = "level_end";

    virtual ~AnalyticsSdk() = default;

    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name, const Parameters& parameters = {}) = 0;
};

// Desktop: every call is a line of "analytics.jsonl" in the data folder.
class DesktopAnalyticsSdk : public AnalyticsSdk {
public:
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& name, const Parameters& parameters) override;
};

// Tests: remembers the switch and every event.
class RecordingAnalyticsSdk : public AnalyticsSdk {
public:
    struct Event {
        std::string name;
        Parameters parameters;
    };
    bool collectionEnabled = false;
    std::vector<Event> events;

    void SetAnalyticsCollectionEnabled(bool enabled) override { collectionEnabled = enabled; }
    void LogEvent(const std::string& name, const Parameters& parameters) override {
        events.push_back({name, parameters});
    }
};

}  // namespace engine
