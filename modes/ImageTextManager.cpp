#include "modes/ImageTextManager.h"

namespace modes {

std::optional<std::string> ImageTextManager::TextBackground(const content::DataManagerSettings& settings) const {
    if (!settings.onlyText) return std::nullopt;
    return settings.backgroundIfOnlyText;
}

}  // namespace modes
