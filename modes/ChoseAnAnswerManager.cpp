#include "modes/ChoseAnAnswerManager.h"

namespace modes {

using level::HintSlot;

std::optional<std::string> ChoseAnAnswerManager::TextBackground(const content::DataManagerSettings& settings) const {
    if (!settings.withoutImage) return std::nullopt;
    return settings.backgroundIfWithoutImage;
}

std::array<HintSlot, 3> ChoseAnAnswerManager::PopupHints() const {
    return {HintSlot::RemoveOne, HintSlot::RemoveTwo, HintSlot::SecondChance};
}

}  // namespace modes
