/*
 * Writes each desktop call as a JSON record to one event file, and reports initialisation done
 * before Init returns.
 */
#include "engine/platform/SocialSdk.h"

#include "engine/platform/EventFile.h"

namespace engine {

namespace {
constexpr const char* fileName = "social.jsonl";
}  // namespace

void DesktopSocialSdk::Init(std::function<void()> onInitialized, std::function<void(bool)> onVisibility) {
    (void)onVisibility;
    // Set before the callback runs, so code there that asks IsInitialized() gets true.
    initialized = true;
    EventFile::Append(fileName, {{"call", "Init"}});
    if (onInitialized) onInitialized();
}

void DesktopSocialSdk::ActivateApp() { EventFile::Append(fileName, {{"call", "ActivateApp"}}); }

void DesktopSocialSdk::LogAppEvent(const std::string& name, std::optional<float> value,
                                   const Parameters& parameters) {
    nlohmann::json record{{"call", "LogAppEvent"}, {"name", name}, {"parameters", parameters}};
    // The key is always present, null when there is no value.
    record["value"] = value ? nlohmann::json(*value) : nlohmann::json(nullptr);
    EventFile::Append(fileName, record);
}

}  // namespace engine
