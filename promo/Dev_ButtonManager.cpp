#include "promo/Dev_ButtonManager.h"

#include "engine/core/Log.h"
#include "engine/platform/LinkOpener.h"
#include "promo/Dev_ServerManager.h"

namespace promo {

namespace {
std::string Trim(const std::string& text) {
    const char* space = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}
}  // namespace

void Dev_ButtonManager::OnEnable() { sManager = Dev_ServerManager::Instance(); }

void Dev_ButtonManager::OpenGameLink() {
    const std::string link = Trim(myUrl);
    // The opener takes only http and https links, and never through a shell.
    engine::LinkOpener::OpenURL(link);
    engine::Log::Message("Static URL - " + link);
}

}  // namespace promo
