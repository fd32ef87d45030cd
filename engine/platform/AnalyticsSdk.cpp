/*
 * Turns each analytics call into one JSON record, named under "call", and appends it through
 * EventFile to a single file, so switches and events stay in order.
 */
#include "engine/platform/AnalyticsSdk.h"

#include "engine/platform/EventFile.h"

namespace engine {

namespace {
constexpr const char* fileName = "analytics.jsonl";
}  // namespace

void DesktopAnalyticsSdk::SetAnalyticsCollectionEnabled(bool enabled) {
    EventFile::Append(fileName, {{"call", "SetAnalyticsCollectionEnabled"}, {"enabled", enabled}});
}

void DesktopAnalyticsSdk::LogEvent(const std::string& name, const Parameters& parameters) {
    EventFile::Append(fileName, {{"call", "LogEvent"}, {"name", name}, {"parameters", parameters}});
}

}  // namespace engine
