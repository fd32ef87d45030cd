#pragma once

#include <SDL_pixels.h>
#include <SDL_rect.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/gfx/Color.h"

namespace engine {

// Resizes a block of a picture with bilinear filtering in integers with 8-bit
// weights, sampling at the output's pixel centres as SDL's linear scaling
// does, and tints it as SDL modulates (v * k / 255). Each source row used is
// filtered across once per band of output rows, into 16-bit sums, and each
// output row then mixes two of those; the loops have no branch per pixel, so
// they compile to vector code. A large picture's bands go to several threads.
class Resampler {
public:
    // The src block (SDL coordinates, top row first) of the pw x ph picture
    // (bottom row first) resized to w x h and tinted, into out (w x h pixels,
    // bottom row first). Returns whether every pixel of out is opaque.
    bool Resize(const Color32* pixels, int pw, int ph, const SDL_Rect& src, int w, int h, SDL_Color tint,
                Color32* out);
    // The same into a texture's memory: rows top first, pitch bytes apart,
    // bytes in TextureCache::pixelFormat order.
    bool ResizeForTexture(const Color32* pixels, int pw, int ph, const SDL_Rect& src, int w, int h, SDL_Color tint,
                          void* out, int pitch);

private:
    // One band of output rows' own scratch: the two source rows filtered
    // last and which rows they are (-1: none), and the source pixel pairs
    // of the row being filtered.
    struct Band {
        explicit Band(int w);
        std::vector<std::uint16_t> filtered[2];
        int filteredRow[2] = {-1, -1};
        std::vector<std::uint32_t> pairLeft, pairRight;
    };
    // Where the output rows go: output row y (top first) starts at first +
    // y * step bytes; swap puts red and blue the other way round.
    struct Out {
        std::uint8_t* first;
        std::ptrdiff_t step;
        bool swap;
    };
    bool Run(const Color32* pixels, int pw, int ph, const SDL_Rect& src, int w, int h, SDL_Color tint, Out out);
    // Output rows y0..y1 - 1; returns the AND of their alphas.
    std::uint8_t ResizeRows(const Color32* pixels, int pw, int ph, const SDL_Rect& src, int w, int h, int y0,
                            int y1, Out out) const;
    // A source row filtered across (four 16-bit sums per output pixel) into a slot of the band.
    void FilterRow(const Color32* row, int w, bool swap, Band& band, int slot) const;
    // Per output column: the two source columns, and per channel byte the
    // weights of the first and the second (of 256).
    std::vector<int> left, right;
    std::vector<std::uint16_t> weightLeft, weightRight;
    // The tint per channel byte.
    std::vector<std::uint16_t> tintBytes;
};

}  // namespace engine
