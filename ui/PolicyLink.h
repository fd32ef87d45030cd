#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace ui {

// Makes button open the build's privacy policy (policyLink) with the link opener.
void WirePolicyLink(const engine::Ref<engine::Button>& button);

}  // namespace ui
