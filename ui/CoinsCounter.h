#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace ui {

// Shows the player's coins in a menu label, kept up to date.
class CoinsCounter : public engine::Component {
public:
    engine::Ref<engine::Text> text;

protected:
    void LateUpdate() override;
};

}  // namespace ui
