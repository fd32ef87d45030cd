/*
 * Polls the level's price table every frame and rewrites the label only on change.
 */
#include "level/PriceBadge.h"

#include <string>

#include "level/LevelManager.h"

namespace level {

void PriceBadge::LateUpdate() {
    if (!cost) return;
    std::string price = std::to_string(LevelManager::Cost(slot));
    if (cost->text != price) cost->text = std::move(price);
}

}  // namespace level
