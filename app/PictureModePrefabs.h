#pragma once

namespace app {

// Registers the picture modes' templates: "Plank", "Aim" and "Puff" (planks),
// "Husk" and "Spatula" (scratch-off).
void RegisterPictureModeTemplates();

}  // namespace app
