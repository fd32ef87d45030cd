#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

// Scales a root canvas with the screen: the canvas is designed at
// referenceResolution, and the scale blends between matching the width (0) and
// the height (1) logarithmically. With the defaults a portrait screen's short side
// is 730 canvas units. Expand instead grows the canvas along one side so the
// whole reference fits the screen: a screen squatter than the reference gets a
// wider canvas rather than a shorter one.
class CanvasScaler : public Component {
public:
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

    Vector2 referenceResolution{730, 1298};
    float matchWidthOrHeight = 0;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;

    // Device pixels per canvas unit for a screen of this size.
    float ScaleFactorFor(int screenWidth, int screenHeight) const;

protected:
    bool RequiresRect() const override { return true; }
    // Refits the canvas on the same object to the new scale.
    void OnEnable() override;
};

}  // namespace engine
