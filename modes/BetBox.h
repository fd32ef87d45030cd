#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace modes {

// The bet box of the multiple-choice mode: four bet buttons, each with its stake
// on a label inside it, and the button that confirms the chosen one. The stakes
// come from the build when the box is made.
class BetBox : public engine::Component {
public:
    // The label inside each bet button; the button is the label's parent.
    std::array<engine::Ref<engine::Text>, 4> buttons;
    engine::Ref<engine::Button> betBut;

protected:
    void Awake() override;
};

}  // namespace modes
