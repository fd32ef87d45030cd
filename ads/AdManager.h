#pragma once

namespace ads {

// The rewarded-coins side of advertising, as far as the level reads it.
class AdManager {
public:
    // The next rewarded video multiplies the level's reward (no interstitial then).
    static inline bool doubleCoins = false;

    static void ResetStatics() { doubleCoins = false; }
};

}  // namespace ads
