#pragma once

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace ads {

// The advertising wrapper: the data object carries it for the whole run, and
// the level reads its banner permission and makes its two requests when a level
// is left. Until the ad network is wired in, the requests only say in the log
// that they were made.
class AdMob : public engine::Component {
public:
    // While false the banner stays on screen whatever else asks to hide it.
    static inline bool bannerHideAllowed = true;

    static void ShowAdMobAD() { engine::Log::Message("Interstitial requested"); }
    static void RequestBanner() { engine::Log::Message("Banner requested"); }
    static void ResetStatics() { bannerHideAllowed = true; }
};

}  // namespace ads
