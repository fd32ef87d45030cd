#include "ui/ProgressFill.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace ui {

float ProgressFill::Fraction() const {
    if (!progressBar) return 0;
    const engine::Transform& t = progressBar->transform;
    float width = progressBar->RectSize().x;
    if (width <= 0) return 0;
    // The rectangle rests at -width; every width it moves right fills the whole bar.
    return std::clamp((t.anchoredPosition.x + width) / width, 0.0f, 1.0f);
}

void ProgressFill::LateUpdate() {
    if (fill) fill->fillAmount = Fraction();
}

}  // namespace ui
