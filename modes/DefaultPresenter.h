#pragma once

#include "level/ModePresenter.h"

namespace modes {

// The plain picture: the task shows its picture and the player spells the
// answer on the letter board. Everything it does is the presenter's default.
class DefaultPresenter : public level::ModePresenter {};

}  // namespace modes
