#pragma once

namespace app {

// Registers the templates of the multiple-choice, four-pictures and description
// screens: the bet and answer boxes, the four picture slots of the level and of
// the win popup, and the description button with its panel.
void RegisterModeTemplates();

}  // namespace app
