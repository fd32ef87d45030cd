#pragma once

#include <array>
#include <optional>
#include <string>

#include "level/ModePresenter.h"

namespace modes {

// Mode ChoseAnAnswer: no letter board; the player stakes a bet and picks one of
// several offered answers. The hints popup sells the answer hints (remove one,
// remove two, a second chance) instead of the letter hints. The bet and the
// answer boxes arrive with the mode; until then a sold answer hint removes
// nothing and is only recorded.
class ChoseAnAnswerManager : public level::ModePresenter {
public:
    bool UsesLetterBoard() const override { return false; }
    std::optional<std::string> TextBackground(const content::DataManagerSettings& settings) const override;
    std::array<level::HintSlot, 3> PopupHints() const override;
};

}  // namespace modes
