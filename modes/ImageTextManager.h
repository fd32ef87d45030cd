#pragma once

#include <optional>
#include <string>

#include "level/ModePresenter.h"

namespace modes {

// Mode ImageText: the task comes with a text clue. A build whose tasks are text
// only shows the text on its background instead of a picture. The text panel
// arrives with the mode; until then the clue is not shown.
class ImageTextManager : public level::ModePresenter {
public:
    std::optional<std::string> TextBackground(const content::DataManagerSettings& settings) const override;
};

}  // namespace modes
