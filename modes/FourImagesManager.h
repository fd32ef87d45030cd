#pragma once

#include "level/ModePresenter.h"

namespace modes {

// Mode FourImages: four pictures for one word in place of the task picture.
// Until the four slots arrive the task picture is shown as it is.
class FourImagesManager : public level::ModePresenter {};

}  // namespace modes
