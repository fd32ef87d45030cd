#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "level/HintSlot.h"

namespace level {

// The price of a paid help shown where the coins are spent (a small coin badge
// on the sharpen and aim buttons and on the scratch cover), kept to the
// level's price of its help as the level computes and changes it.
class PriceBadge : public engine::Component {
public:
    HintSlot slot = HintSlot::Pixelate;
    engine::Ref<engine::Text> cost;

protected:
    void LateUpdate() override;
};

}  // namespace level
