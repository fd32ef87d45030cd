#pragma once

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "level/ModePresenter.h"

namespace modes {

// Mode ImageText: the task comes with a text clue, shown on a panel over the
// picture. A build whose tasks are text only shows the text on its background
// instead of a picture, on a panel grown to fill the frame. The multiple-choice
// mode borrows the same panel for its task texts.
class ImageTextManager : public level::ModePresenter {
public:
    // The text panel and the label inside it (set by the scene builder).
    engine::Ref<engine::GameObject> textArea;
    engine::Ref<engine::Text> text;

    std::optional<std::string> TextBackground(const content::DataManagerSettings& settings) const override;
    void OnStart(std::shared_ptr<content::LevelInfo> data) override;

    // Grows the panel to hold a text that stands in for the picture.
    static void GrowForText(engine::GameObject* panel, engine::Text* label);
};

}  // namespace modes
