#pragma once

namespace app {

// Registers the win popups' templates: "WinPopup", "SimpleWinPopup",
// "Firework", "RainDrop" and "MultiplyCoins"; each level scene then gets its
// full win popup as soon as it is built.
void RegisterWinTemplates();

}  // namespace app
