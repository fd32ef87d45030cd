#pragma once

namespace engine {
class Button;
}

// Shared operations of the game's screens; each subsystem adds its own here.
namespace Common {

// The music button: dims itself (alpha - 0.5) and mutes the music, or the reverse.
void MusicClick(engine::Button* button);
// The sound button: the same for the effects.
void SoundsClick(engine::Button* button);

}  // namespace Common
