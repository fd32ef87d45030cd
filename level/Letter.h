#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace level {

// One letter of the pool the player spells from. The template wires its
// button to OnClick; the board listens to Clicked and moves the letter into the
// first empty answer slot.
class Letter : public engine::Component {
public:
    // The letter as shown, in upper case.
    engine::Ref<engine::Text> textField;
    // The answer's own grapheme this tile stands for (lower case); what the
    // answer check, the hints and the keyboard compare. "" once a hint took it.
    std::string identity;
    engine::Event<Letter*> Clicked;

    // The letter's button was pressed.
    void OnClick() { Clicked.Raise(this); }
};

using Letters = std::vector<engine::Ref<Letter>>;

}  // namespace level
