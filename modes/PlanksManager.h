#pragma once

#include "level/ModePresenter.h"

namespace modes {

// Mode Planks: the picture lies behind a grid of planks that paid shots remove.
// Until the planks arrive the picture is shown as it is.
class PlanksManager : public level::ModePresenter {};

}  // namespace modes
