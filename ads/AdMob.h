#pragma once

#include "engine/core/Log.h"

namespace ads {

// The advertising wrapper as the level sees it: the banner permission and the
// two requests made when a level is left. Until the ad network is wired in,
// the requests only say in the log that they were made.
class AdMob {
public:
    // While false the banner stays on screen whatever else asks to hide it.
    static inline bool bannerHideAllowed = true;

    static void ShowAdMobAD() { engine::Log::Message("Interstitial requested"); }
    static void RequestBanner() { engine::Log::Message("Banner requested"); }
    static void ResetStatics() { bannerHideAllowed = true; }
};

}  // namespace ads
