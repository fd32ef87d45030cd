#pragma once

#include <memory>

namespace engine {
class Sprite;
}

namespace app::art {

// White icons drawn in code (tinted by the image that shows them), each made once.
// A music note: two heads joined by a beam.
std::shared_ptr<engine::Sprite> MusicNote();
// A loudspeaker with two sound waves.
std::shared_ptr<engine::Sprite> Speaker();
// A video camera: what a button that plays a video shows.
std::shared_ptr<engine::Sprite> VideoCamera();

}  // namespace app::art
