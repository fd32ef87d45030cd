#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/DrawOrder.h"

namespace engine {

// The root of a UI tree, drawn over the world. Root canvases are drawn in
// ascending sortingOrder; a nested canvas with overrideSorting is drawn (and hit)
// in its own place of that order instead of with its parent.
// A root canvas drives its own transform: it covers the screen, its rectangle is
// the screen in canvas units, and it maps canvas units to world units.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;

    Canvas() { SetDrawTag(static_cast<int>(DrawTag::Canvas)); }

    bool isRootCanvas() const;
    // Device pixels per canvas unit (from the CanvasScaler, 1 without one).
    float scaleFactor() const;
    // The sorting order this canvas is drawn with (its own when root or
    // overriding, else its parent canvas's).
    int EffectiveSortingOrder() const;
    // Fits a root canvas's transform to the screen and its scaler.
    void Refresh();
    // Every enabled canvas on an active object (the layout pass refits the roots).
    static const std::vector<Canvas*>& Roots();

protected:
    bool RequiresRect() const override { return true; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
