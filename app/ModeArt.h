#pragma once

#include <memory>

namespace engine {
class Sprite;
}

namespace app {

// The picture modes' art, drawn in code so the build needs no image files for
// it: each sprite is made once and shared.
namespace art {

// A square wooden plank with grain, a bevel and two nails; variant 0-3 changes the grain.
std::shared_ptr<engine::Sprite> Plank(int variant);
// A white ring with a dark rim, four ticks and a red centre dot: visible on any picture.
std::shared_ptr<engine::Sprite> Crosshair();
// The silver scratch cover with a sheen, glitter and a scratch stroke across it.
std::shared_ptr<engine::Sprite> ScratchCover();
// A scraper: a wooden handle at the bottom, a steel blade at the top.
std::shared_ptr<engine::Sprite> Spatula();

}  // namespace art

}  // namespace app
