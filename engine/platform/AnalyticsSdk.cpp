#include "engine/platform/AnalyticsSdk.h"

#include "engine/platform/EventFile.h"

namespace engine {

namespace {
constexpr const char* fileName = "analytics.jsonl";

std::unique_ptr<AnalyticsSdk>& Slot() {
    static std::unique_ptr<AnalyticsSdk> sdk = std::make_unique<DesktopAnalyticsSdk>();
    return sdk;
}
}  // namespace

AnalyticsSdk& AnalyticsSdk::Current() { return *Slot(); }

void AnalyticsSdk::SetCurrent(std::unique_ptr<AnalyticsSdk> sdk) {
    Slot() = sdk ? std::move(sdk) : std::make_unique<DesktopAnalyticsSdk>();
}

void AnalyticsSdk::Reset() { Slot() = std::make_unique<DesktopAnalyticsSdk>(); }

void DesktopAnalyticsSdk::SetAnalyticsCollectionEnabled(bool enabled) {
    EventFile::Append(fileName, {{"call", "SetAnalyticsCollectionEnabled"}, {"enabled", enabled}});
}

void DesktopAnalyticsSdk::LogEvent(const std::string& name, const Parameters& parameters) {
    EventFile::Append(fileName, {{"call", "LogEvent"}, {"name", name}, {"parameters", parameters}});
}

}  // namespace engine
