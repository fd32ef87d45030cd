#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace ui {

// The win popups' offer to multiply the level's reward with a rewarded video.
// It marks the next video as a multiplier; the video itself is asked for only
// when the build uses the first advertising network alone.
class MultiplyCoinsButton : public engine::Component {
public:
    bool usingQuorinAds = false;
    bool usingAdmob = false;
    bool usingMixed = false;
    // Set by the template: the button's label.
    engine::Ref<engine::Text> multiplayer;

    // The click.
    void ShowAd();

protected:
    void Start() override;
};

}  // namespace ui
