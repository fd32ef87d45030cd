#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace ui {

// Draws a progress bar from the position of its moving rectangle: the bar's
// "ProgressBar" child starts one width to the left and is moved right by the
// progress, and this shows the part of it that lies inside the bar as a filled
// image (the interface has no clipping, so the moving rectangle itself stays
// invisible).
class ProgressFill : public engine::Component {
public:
    // Set by the template.
    engine::Ref<engine::GameObject> progressBar;
    engine::Ref<engine::Image> fill;

    // The share of the bar the moving rectangle covers, 0 to 1.
    float Fraction() const;

protected:
    void LateUpdate() override;
};

}  // namespace ui
