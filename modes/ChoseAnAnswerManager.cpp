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

std::optional<std::array<content::ElementType, 3>> ChoseAnAnswerManager::PopupHintTexts() const {
    using content::ElementType;
    return std::array{ElementType::disclose_answer_1, ElementType::disclose_answer_2, ElementType::chanse_to_mistake};
}

std::optional<std::array<bool, 3>> ChoseAnAnswerManager::PopupHintsOffered(const content::LevelInfo& record) const {
    if (record.levelBet == 0 || record.chanseUsed) return std::array{false, false, false};
    const size_t removed = record.disclosedAnswers.size();
    return std::array{removed <= 1, removed == 0, removed == 0};
}

bool ChoseAnAnswerManager::PopupHintsPriced(const content::LevelInfo* record) const {
    return record && record->levelBet != 0;
}

}  // namespace modes
