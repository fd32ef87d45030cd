#pragma once

#include "engine/core/Component.h"

namespace ui {

// The cloud-save button of the main menu: it pulses until the player is signed
// in to the saved-games service, then stands still and fully opaque for the
// rest of the run. What a tap does comes with the button's template.
class GpSavesButton : public engine::Component {
public:
    static inline bool authenticated = false;

    void ChangeState(bool value);
    static void ResetStatics() { authenticated = false; }

protected:
    void Start() override;
    void OnEnable() override;
};

}  // namespace ui
