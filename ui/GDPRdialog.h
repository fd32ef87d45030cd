#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace ui {

// The advertising-consent dialog of the first starts: the player picks
// personalised ads or not and confirms; the first confirm turns to a second
// page ("you can change this in the menu"), the next one closes it. Until the
// first confirm it comes back at every start. The back key closes it for now.
class GDPRdialog : public engine::Component {
public:
    bool isConfirmed = false;
    engine::Ref<engine::Button> confirm;
    engine::Ref<engine::Button> yes;
    engine::Ref<engine::Button> no;
    // Opens the privacy policy.
    engine::Ref<engine::Button> policy;

    void Confirm();

protected:
    void Awake() override;
    void Start() override;

private:
    void Close();
};

}  // namespace ui
