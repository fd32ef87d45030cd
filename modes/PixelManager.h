#pragma once

#include "level/ModePresenter.h"

namespace modes {

// Mode Pixel: the picture starts as a coarse mosaic that paid stages sharpen.
// Until the mosaic arrives the picture is shown as it is.
class PixelManager : public level::ModePresenter {};

}  // namespace modes
