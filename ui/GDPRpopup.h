#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace ui {

// The privacy popup of the main menu: a page about the game's privacy with the
// policy link and a button that turns to the ads page, where the player
// switches personalised ads on or off. Back (or the back key) closes it.
class GDPRpopup : public engine::Component {
public:
    engine::Ref<engine::Button> ads;
    engine::Ref<engine::Button> yes;
    engine::Ref<engine::Button> no;
    engine::Ref<engine::Button> back;
    // Opens the privacy policy.
    engine::Ref<engine::Button> policy;

    void Close();

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace ui
