/*
 * Colours an answer slot and turns a long sideways drag into clearing the board.
 */
#include "level/LetterField.h"

#include <cmath>

#include "engine/ui/Image.h"
#include "level/LevelData.h"
#include "level/UIManager.h"

namespace level {

void LetterField::Paint(bool wrong) {
    if (auto* image = GetComponent<engine::Image>()) image->color = wrong ? wrongColor : isLocked ? lockedColor : openColor;
}

void LetterField::OnDrag(engine::PointerEventData& e) {
    const content::DataManagerSettings* settings = LevelData::Settings();
    if (isDragged || !settings || !settings->removeCleaningButtons) return;
    // Pressing at x 500 and dragging to 290 covers 210 units, so the board clears; isDragged then
    // blocks a second clear until the drag ends.
    if (std::fabs(e.pressPosition.x - e.position.x) > swipeLength) {
        if (screen) screen->ClearAll();
        isDragged = true;
    }
}

void LetterField::OnEndDrag(engine::PointerEventData&) { isDragged = false; }

}  // namespace level
