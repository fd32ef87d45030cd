#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace modes {

// The answer box of the multiple-choice mode: a label inside each answer
// button. The buttons start hidden and carry an animator with the flags
// "WrongHide", "WrongOnStart", "ClickedRight", "ClickedFalse", "Right" and
// "isLoop", which the template turns into what the player sees.
class ChoseAnAnswerBox : public engine::Component {
public:
    std::vector<engine::Ref<engine::Text>> buttons;
};

}  // namespace modes
