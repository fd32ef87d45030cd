#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace modes {

// On a shavings effect: once the effect has played its particles' lifetime it
// goes back to the scratch mode's pool instead of being destroyed.
class HuskHandler : public engine::Component {
public:
    engine::Routine ReturnToPool(float lifetime);

protected:
    void OnEnable() override;
};

}  // namespace modes
