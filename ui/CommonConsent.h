#pragma once

#include <functional>

#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace Common {

// Asks the advertising wrapper for a fresh rewarded video and interstitial
// under the new consent; set by the app, which owns the ad network.
inline std::function<void()> requestAdsAtStart;

// The player's advertising consent: personalised ads when state is true,
// non-personalised otherwise. A change moves the marking from one button to the
// other, is remembered ("gdpr"), takes effect for every later request and asks
// for fresh ads; the choice already in force changes nothing.
void HandleADconsent(bool state, engine::Button* yes, engine::Button* no);
// A pair of consent buttons: marks the choice in force (no for non-personalised
// ads) and makes each button choose its side.
void WireADconsent(const engine::Ref<engine::Button>& yes, const engine::Ref<engine::Button>& no);

}  // namespace Common
