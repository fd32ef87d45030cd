#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace ui {

// The win popups' offer to multiply the level's reward with a rewarded video.
// It marks the next video as a multiplier and shows it when the build uses the
// first advertising network alone; the button goes as the video starts, and
// the popup's reward reads the new total once the video has paid.
class MultiplyCoinsButton : public engine::Component {
public:
    bool usingQuorinAds = false;
    bool usingAdmob = false;
    bool usingMixed = false;
    // Set by the template: the button's label.
    engine::Ref<engine::Text> multiplayer;
    // The reward text of the popup the button stands in (found when it starts).
    engine::Ref<engine::Text> cost;

    // The click.
    void ShowAd();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Subscription multiplied;
};

}  // namespace ui
