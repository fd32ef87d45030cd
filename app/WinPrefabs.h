#pragma once

namespace app {

// Registers the win popups' templates: "WinPopup", "SimpleWinPopup",
// "Firework", "RainDrop" and "MultiplyCoins".
void RegisterWinTemplates();

}  // namespace app
