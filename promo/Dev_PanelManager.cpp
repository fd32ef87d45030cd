/*
 * Each time it is enabled, overwrites the menu manager's two panel references, if a manager
 * exists.
 */
#include "promo/Dev_PanelManager.h"

#include "promo/Dev_MainMenuManager.h"

namespace promo {

void Dev_PanelManager::OnEnable() {
    if (Dev_MainMenuManager* menu = Dev_MainMenuManager::Instance()) {
        menu->moreGamesPanel = moreGamesPanel;
        menu->gdprPanel = gdprPanel;
    }
}

}  // namespace promo
