/*
 * Multiplies a copy of color by the tint and the group alpha, so the stored color stays as set.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

Color Graphic::DrawColor() const {
    Color c = color;
    if (auto* button = GetComponent<Button>())
        if (button->targetGraphic.get() == this) c = c * button->CurrentTint();
    c.a *= CanvasGroup::AlphaOf(gameObject());
    return c;
}

}  // namespace engine
