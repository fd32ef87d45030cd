/*
 * Keeps the content's vertical offset between 0 and MaxOffset, which is worked out afresh from the
 * cells active now, both on a drag and in every LateUpdate.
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
    if (!grid) return 0;
    int shown = 0;
    for (engine::GameObject* child : content->children()) shown += child->activeSelf();
    if (shown == 0) return 0;
    const int columns = grid->constraint == engine::GridLayoutGroup::Constraint::FixedColumnCount
                            ? std::max(1, grid->constraintCount)
                            : 1;
    // Rounds up so that a part-filled last row counts whole: 7 cells in 3 columns give (7 + 2) / 3
    // = 3 rows.
    const int rows = (shown + columns - 1) / columns;
    const float height = grid->padding.top + grid->padding.bottom + static_cast<float>(rows) * grid->cellSize.y +
                         static_cast<float>(rows - 1) * grid->spacing.y;
    // Content shorter than the viewport gives 0, which keeps the clamp range valid and the content
    // at the top.
    return std::max(0.0f, height - gameObject()->RectSize().y);
}

void ScrollContent::OnDrag(engine::PointerEventData& e) {
    if (!content) return;
    auto* canvas = GetComponentInParent<engine::Canvas>();
    // Dividing the drag by the canvas scale turns it into canvas units: a delta of 30 at scale 2
    // moves the content by 15.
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
