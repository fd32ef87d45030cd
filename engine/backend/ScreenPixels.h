#pragma once

#include <SDL.h>

namespace engine {

// Draws straight onto the pixels of an XRGB8888 screen surface what SDL's
// software renderer does several times slower: a colour blended over a
// rectangle (pixel for pixel as SDL's blended fill), a picture copied 1:1, tinted
// or not (pixel for pixel as SDL's blitters), and a code-drawn disc or ring blended at
// the screen's own resolution, so it needs no texture and no scaling. Large
// fills and blends share their rows among a few threads.
// The headless screen uses it; everything outside clip stays as it is.
class ScreenPixels {
public:
    // Whether the surface is one these routines can draw on.
    static bool Supports(const SDL_Surface* surface);
    // color (straight alpha) blended over area, as SDL_BLENDMODE_BLEND fills do.
    static void BlendRect(SDL_Surface* surface, const SDL_Rect& clip, const SDL_Rect& area, SDL_Color color);
    // area filled with the opaque colour (replacing what is there), as SDL's fills do.
    static void FillRect(SDL_Surface* surface, const SDL_Rect& clip, const SDL_Rect& area, SDL_Color color);
    // The width x height ARGB8888 pixels (rows pitch bytes apart) blended over the
    // screen with their top-left corner at x, y, each channel and the alpha
    // modulated by color, as SDL blends a texture with a colour or alpha mod (or
    // without any, when color is opaque white).
    static void BlendPixels(SDL_Surface* surface, const SDL_Rect& clip, int x, int y, const void* pixels, int pitch,
                            int width, int height, SDL_Color color);
    // A disc of the radius around (cx, cy), in pixels with a top-left origin; with an
    // outline above 0 only the ring that many pixels inside the edge. One pixel of
    // ramp gives the antialiased edge, as the code-drawn circle sprites have.
    static void BlendDisc(SDL_Surface* surface, const SDL_Rect& clip, float cx, float cy, float radius,
                          float outline, SDL_Color color);
};

}  // namespace engine
