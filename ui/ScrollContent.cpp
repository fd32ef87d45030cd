/*
 * Moves the content vertically by drag and keeps its offset between 0 and MaxOffset, checked again
 * each frame in LateUpdate.
 */
#include "ui/ScrollContent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"

namespace ui {

float ScrollContent::MaxOffset() const {
    if (!content) return 0;
    auto* grid = content->GetComponent<engine::GridLayoutGroup>();
    if (!grid || grid->CellCount() == 0) return 0;
    // Content 900 high in a 600 viewport can move 300; at 400 high it gives 0, which keeps the
    // clamp bounds in order.
    return std::max(0.0f, grid->ContentHeight() - gameObject()->RectSize().y);
}

void ScrollContent::OnDrag(engine::PointerEventData& e) {
    if (!content) return;
    auto* canvas = GetComponentInParent<engine::Canvas>();
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
    content->transform.anchoredPosition.y =
        std::clamp(content->transform.anchoredPosition.y + e.delta.y / scale, 0.0f, MaxOffset());
}

void ScrollContent::LateUpdate() {
    // A group with fewer rows may have replaced a scrolled one.
    if (content)
        content->transform.anchoredPosition.y = std::clamp(content->transform.anchoredPosition.y, 0.0f, MaxOffset());
}

}  // namespace ui
