#pragma once

#include "level/ModePresenter.h"

namespace modes {

// Mode Erasure: the picture lies under a cover the player scratches away for
// coins. Until the cover arrives the picture is shown as it is.
class ErasureManager : public level::ModePresenter {};

}  // namespace modes
