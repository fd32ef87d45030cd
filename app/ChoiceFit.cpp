/*
 * Measures how large an answer button can show a text, without opening a window. Style gives a
 * label the same fitting rules for the real button and for the measurement, and SmallestSize runs
 * the renderer's fitting once per listed screen and keeps the lowest result. A change to the
 * label's look belongs in Style, so the two stay equal.
 */
#include "app/ChoiceFit.h"

#include <algorithm>
#include <cmath>

#include "app/Theme.h"
#include "engine/backend/TextRenderer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"

namespace app {

void ChoiceFit::Style(engine::Text& label) {
    label.bold = true;
    label.fontSize = maxSize;
    label.bestFit = true;
    label.resizeTextMinSize = minSize;
    label.resizeTextMaxSize = maxSize;
}

ChoiceFit::ChoiceFit(const std::string& buildFolder)
    : measuring(std::make_unique<engine::TextRenderer>(nullptr, buildFolder)) {}

ChoiceFit::~ChoiceFit() = default;

int ChoiceFit::SmallestSize(const std::string& shown) {
    engine::Text label;
    Style(label);
    label.alignment = engine::TextAnchor::MiddleCenter;
    label.text = shown;
    // The inset is negative, so adding it shrinks the button: 340 by 112 becomes 312 by 96.
    const engine::Vector2 box = buttonSize + labelInset;
    int smallest = maxSize;
    for (engine::Vector2 screen : screens) {
        // The level's canvas: the theme's reference, 120 units taller on a
        // screen twice as tall as wide, grown to the screen's shape.
        engine::CanvasScaler scaler;
        scaler.referenceResolution = {theme::canvasShortSide, theme::canvasReferenceHeight};
        if (screen.y / screen.x >= 2) scaler.referenceResolution.y += 120;
        scaler.screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
        const float scale = scaler.ScaleFactorFor(static_cast<int>(screen.x), static_cast<int>(screen.y));
        // The box is passed in pixels: at a scale of 1.5, 312 by 96 becomes 468 by 144.
        const int size = measuring->ChosenSize(label, scale, static_cast<int>(std::lround(box.x * scale)),
                                               static_cast<int>(std::lround(box.y * scale)));
        smallest = std::min(smallest, size);
    }
    return smallest;
}

}  // namespace app
