/*
 * Sets seven integer keys to 0 and one string key to empty text, skipping those already present,
 * so a repeated run changes nothing.
 */
#include "promo/Dev_PlayerPrefsManager.h"

#include "engine/io/Prefs.h"

namespace promo {

void Dev_PlayerPrefsManager::WriteDefaults() {
    using engine::Prefs;
    for (const char* key : {"ZK_PromotionReward", "ZK_DirectoryExists", "ZK_Download", "ZK_MoreGamesPopup",
                            "ZK_PromotionPopup", "ZK_GDPR", "ZK_OfflineImages"})
        if (!Prefs::HasKey(key)) Prefs::SetInt(key, 0);
    if (!Prefs::HasKey("ZK_Path")) Prefs::SetString("ZK_Path", "");
}

}  // namespace promo
