/*
 * Turns the screen size into a canvas scale and refits the canvas when the scaler is enabled.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"

namespace engine {

float CanvasScaler::ScaleFactorFor(int screenWidth, int screenHeight) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // A 1460 by 1298 screen against 730 by 1298 gives min(2, 1) = 1.
    if (screenMatchMode == ScreenMatchMode::Expand)
        return std::min(screenWidth / referenceResolution.x, screenHeight / referenceResolution.y);
    float logWidth = std::log2(screenWidth / referenceResolution.x);
    float logHeight = std::log2(screenHeight / referenceResolution.y);
    // Ratios 1 and 4 at a match of 0.5 give 2, not 2.5.
    return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight);
}

void CanvasScaler::OnEnable() {
    if (auto* canvas = GetComponent<Canvas>()) canvas->Refresh();
}

}  // namespace engine
