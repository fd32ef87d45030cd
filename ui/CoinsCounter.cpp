/*
 * Writes the saved coin balance into the label after each frame's updates, standing back while any
 * CoinFlight is running.
 */
#include "ui/CoinsCounter.h"

#include "ui/CoinFlight.h"
#include "ui/MenuData.h"

#include <string>


namespace ui {

void CoinsCounter::LateUpdate() {
    const std::optional<int32_t> coins = MenuData::Coins();
    if (!text || !coins || CoinFlight::Flying()) return;
    std::string wanted = std::to_string(*coins);
    if (text->text != wanted) text->text = wanted;
}

}  // namespace ui
