#pragma once

#include <string>

namespace level {

// Plays a named effect on the game's sound player, when there is one (a level
// opened on its own has none, and stays silent).
void PlaySound(const std::string& name);

}  // namespace level
