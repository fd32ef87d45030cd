#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/DrawOrder.h"

namespace engine {

// What decides that a frame is unchanged: a digest of everything the drawing
// of the frame's items reads (their places, clips, alphas, colours, sprites and
// the versions of their pictures, materials, texts, particles), the camera and
// the screen's size. Equal screens give equal digests, so a frame whose digest
// is the last drawn one's is not drawn again.
class FrameFingerprint {
public:
    // The digest of the items (in drawing order) on a width x height screen.
    static std::uint64_t Of(const std::vector<DrawItem>& items, int width, int height);

    // Whether a frame of this digest would show what the last one drawn showed.
    bool Unchanged(std::uint64_t digest) const { return drawnOnce && digest == drawn; }
    // A frame of this digest is being drawn.
    void Drawn(std::uint64_t digest) {
        drawn = digest;
        drawnOnce = true;
    }

private:
    std::uint64_t drawn = 0;
    bool drawnOnce = false;
};

}  // namespace engine
