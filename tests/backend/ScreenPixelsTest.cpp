#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/backend/ScreenPixels.h"
#include "engine/gfx/ShapeSprites.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"

namespace {

using engine::ScreenPixels;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A screen of the headless format filled with a pattern of every shade.
Surface Screen(int w, int h) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888));
    auto* p = static_cast<std::uint32_t*>(s->pixels);
    for (int i = 0; i < w * h; ++i) p[i] = (static_cast<std::uint32_t>(i) * 2654435761u) & 0xffffff;
    return s;
}

Surface Copy(const Surface& from) {
    Surface s(SDL_ConvertSurfaceFormat(from.get(), SDL_PIXELFORMAT_XRGB8888, 0));
    return s;
}

std::uint32_t Pixel(const Surface& s, int x, int y) {
    return static_cast<const std::uint32_t*>(s->pixels)[y * s->pitch / 4 + x] & 0xffffff;
}

int Channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xff); }

// Pixels that differ between a w x h screen filled by SDL's software renderer
// (blended, or opaque with no blending) and the same screen filled by ours.
int FillDifference(int w, int h, SDL_FRect area, SDL_Color color, SDL_Rect clip, SDL_BlendMode mode) {
    Surface ours = Screen(w, h), theirs = Copy(ours);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(theirs.get());
    if (!r) return -1;
    SDL_RenderSetClipRect(r, &clip);
    SDL_SetRenderDrawBlendMode(r, mode);
    SDL_SetRenderDrawColor(r, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(r, &area);
    SDL_RenderFlush(r);
    SDL_DestroyRenderer(r);
    SDL_Rect cut{static_cast<int>(area.x), static_cast<int>(area.y), std::max(static_cast<int>(area.w), 1),
                 std::max(static_cast<int>(area.h), 1)};
    if (mode == SDL_BLENDMODE_BLEND) ScreenPixels::BlendRect(ours.get(), clip, cut, color);
    else ScreenPixels::FillRect(ours.get(), clip, cut, color);
    int differ = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) differ += Pixel(ours, x, y) != Pixel(theirs, x, y);
    return differ;
}

// Blended fills land on the same pixels with the same colours as SDL's software
// renderer gives them, clipped where the renderer's clip is; so do opaque fills,
// and screen-sized ones, whose rows are shared among threads.
TEST(ScreenPixelsTest, FillsMatchSdlPixelForPixel) {
    struct Case {
        int w, h;
        SDL_FRect area;
        SDL_Color color;
        SDL_Rect clip;
        SDL_BlendMode mode;
    } cases[] = {
        {97, 61, {0, 0, 97, 61}, {22, 27, 48, 77}, {0, 0, 97, 61}, SDL_BLENDMODE_BLEND},  // the whole screen, a shade
        {97, 61, {10.6f, 5.4f, 40.7f, 20.2f}, {255, 255, 255, 38}, {0, 0, 97, 61}, SDL_BLENDMODE_BLEND},  // fractional edges
        {97, 61, {-20, -8, 70, 30}, {250, 0, 128, 200}, {0, 0, 97, 61}, SDL_BLENDMODE_BLEND},  // partly off the screen
        {97, 61, {5, 5, 80, 50}, {1, 2, 3, 1}, {20, 10, 30, 25}, SDL_BLENDMODE_BLEND},        // inside a clip
        {97, 61, {30, 20, 0.4f, 0.4f}, {9, 200, 90, 254}, {0, 0, 97, 61}, SDL_BLENDMODE_BLEND},  // under a pixel still fills one
        {640, 480, {0, 0, 640, 480}, {12, 20, 40, 150}, {0, 0, 640, 480}, SDL_BLENDMODE_BLEND},  // screen-sized
        {640, 480, {0, 0, 640, 480}, {22, 27, 48, 255}, {0, 0, 640, 480}, SDL_BLENDMODE_NONE},   // opaque, screen-sized
        {640, 480, {-30.5f, 10.7f, 700, 400.2f}, {255, 1, 128, 255}, {0, 0, 640, 480}, SDL_BLENDMODE_NONE},
        {640, 480, {5, 5, 3, 2}, {9, 200, 90, 255}, {0, 0, 640, 480}, SDL_BLENDMODE_NONE},
        {640, 480, {0, 0, 640, 480}, {250, 240, 230, 255}, {100, 37, 333, 401}, SDL_BLENDMODE_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillDifference(c.w, c.h, c.area, c.color, c.clip, c.mode), 0)
            << "fill at " << c.area.x << "," << c.area.y << " alpha " << int(c.color.a) << " on " << c.w << "x" << c.h;
}

// Pictures copied 1:1, untinted or tinted (colour mod, alpha mod or both), land
// on the same pixels with the same colours as SDL's software renderer draws the
// texture, cut by the clip; every alpha from clear to opaque is in the picture.
TEST(ScreenPixelsTest, BlendedCopyMatchesSdlPixelForPixel) {
    const int w = 53, h = 29;
    Surface picture(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    auto* p = static_cast<std::uint32_t*>(picture->pixels);
    for (int i = 0; i < w * h; ++i) p[i] = static_cast<std::uint32_t>(i + 7) * 2246822519u;
    p[0] |= 0xff000000u;
    p[1] &= 0x00ffffffu;
    struct Case {
        SDL_Color tint;
        SDL_Point at;
        SDL_Rect clip;
    } cases[] = {
        {{255, 255, 255, 255}, {3, 4}, {0, 0, 97, 61}},    // untinted
        {{255, 255, 255, 77}, {10, 5}, {0, 0, 97, 61}},     // alpha only
        {{30, 200, 90, 255}, {0, 0}, {0, 0, 97, 61}},       // colour only
        {{255, 0, 128, 1}, {60, 40}, {0, 0, 97, 61}},       // off the screen's corner
        {{200, 150, 100, 230}, {-20, -9}, {0, 0, 97, 61}},  // off the top left
        {{12, 34, 56, 0}, {20, 20}, {0, 0, 97, 61}},        // clear: nothing drawn
        {{250, 251, 252, 254}, {15, 10}, {30, 18, 25, 13}}, // inside a clip
    };
    for (const Case& c : cases) {
        Surface ours = Screen(97, 61), theirs = Copy(ours);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(theirs.get());
        ASSERT_NE(r, nullptr);
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, picture.get());
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(t, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetTextureAlphaMod(t, c.tint.a);
        SDL_RenderSetClipRect(r, &c.clip);
        SDL_Rect at{c.at.x, c.at.y, w, h};
        SDL_RenderCopy(r, t, nullptr, &at);
        SDL_RenderFlush(r);
        SDL_DestroyTexture(t);
        SDL_DestroyRenderer(r);
        ScreenPixels::BlendPixels(ours.get(), c.clip, c.at.x, c.at.y, picture->pixels, picture->pitch, w, h, c.tint);
        int differ = 0;
        for (int y = 0; y < 61; ++y)
            for (int x = 0; x < 97; ++x) differ += Pixel(ours, x, y) != Pixel(theirs, x, y);
        EXPECT_EQ(differ, 0) << "tint " << int(c.tint.r) << "," << int(c.tint.g) << "," << int(c.tint.b) << ","
                             << int(c.tint.a) << " at " << c.at.x << "," << c.at.y;
    }
}

// A disc or ring drawn straight onto the screen looks as its circle sprite drawn
// 1:1 by SDL with the same tint: the same edge, the same hole, colours within
// the rounding of SDL's blitter; nothing outside the shape or the clip changes.
TEST(ScreenPixelsTest, CirclesMatchTheirSpritesAndStayInTheClip) {
    struct Case {
        int radius;
        int outline;
        SDL_Color color;
        SDL_Rect clip;
    } cases[] = {
        {40, 0, {255, 179, 0, 46}, {0, 0, 120, 120}},
        {40, 9, {255, 255, 255, 200}, {0, 0, 120, 120}},
        {3, 0, {90, 20, 250, 255}, {0, 0, 120, 120}},
        {50, 0, {10, 200, 30, 128}, {30, 35, 40, 30}},
        {33, 1, {255, 255, 255, 255}, {0, 0, 120, 120}},
    };
    for (const Case& c : cases) {
        auto sprite = engine::ShapeSprites::Circle(c.radius, c.outline);
        ASSERT_TRUE(sprite->circle.has_value());
        const engine::Texture2D& tex = *sprite->texture;
        Surface ours = Screen(120, 120), theirs = Copy(ours), before = Copy(ours);
        // The sprite's pixels as SDL wants them: top row first, ARGB.
        Surface shape(SDL_CreateRGBSurfaceWithFormat(0, tex.width(), tex.height(), 32, SDL_PIXELFORMAT_ARGB8888));
        for (int y = 0; y < tex.height(); ++y)
            for (int x = 0; x < tex.width(); ++x) {
                engine::Color32 p = tex.GetPixel32(x, tex.height() - 1 - y);
                static_cast<std::uint32_t*>(shape->pixels)[y * shape->pitch / 4 + x] =
                    static_cast<std::uint32_t>(p.a) << 24 | p.r << 16 | p.g << 8 | p.b;
            }
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(theirs.get());
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, shape.get());
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(t, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(t, c.color.a);
        SDL_RenderSetClipRect(r, &c.clip);
        const int left = 60 - c.radius, top = 60 - c.radius;
        SDL_Rect at{left, top, 2 * c.radius, 2 * c.radius};
        SDL_RenderCopy(r, t, nullptr, &at);
        SDL_RenderFlush(r);
        SDL_DestroyTexture(t);
        SDL_DestroyRenderer(r);
        ScreenPixels::BlendDisc(ours.get(), c.clip, 60, 60, static_cast<float>(c.radius),
                                static_cast<float>(c.outline), c.color);
        int worst = 0, changedWrongly = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) {
                std::uint32_t a = Pixel(ours, x, y), b = Pixel(theirs, x, y);
                for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(Channel(a, shift) - Channel(b, shift)));
                bool inClip = x >= c.clip.x && x < c.clip.x + c.clip.w && y >= c.clip.y && y < c.clip.y + c.clip.h;
                bool inSquare = x >= left && x < left + 2 * c.radius && y >= top && y < top + 2 * c.radius;
                if ((!inClip || !inSquare) && a != Pixel(before, x, y)) ++changedWrongly;
                // Where the sprite is clear (outside, or in a ring's hole) the screen stays as it was.
                if (b == Pixel(before, x, y) && a != b && inClip && inSquare &&
                    tex.GetPixel32(x - left, tex.height() - 1 - (y - top)).a == 0)
                    ++changedWrongly;
            }
        EXPECT_LE(worst, 2) << "radius " << c.radius << " outline " << c.outline;
        EXPECT_EQ(changedWrongly, 0) << "radius " << c.radius << " outline " << c.outline;
    }
    engine::ShapeSprites::Clear();
}

// Zero alpha, empty areas and shapes wholly outside the screen draw nothing.
TEST(ScreenPixelsTest, NothingToDrawLeavesTheScreenAlone) {
    Surface ours = Screen(50, 40), before = Copy(ours);
    SDL_Rect all{0, 0, 50, 40};
    ScreenPixels::BlendRect(ours.get(), all, {0, 0, 50, 40}, {255, 0, 0, 0});
    ScreenPixels::BlendRect(ours.get(), all, {60, 10, 20, 20}, {255, 0, 0, 255});
    ScreenPixels::BlendRect(ours.get(), {0, 0, 0, 0}, {0, 0, 50, 40}, {255, 0, 0, 255});
    ScreenPixels::BlendDisc(ours.get(), all, 25, 20, 10, 0, {255, 0, 0, 0});
    ScreenPixels::BlendDisc(ours.get(), all, -100, 20, 30, 0, {255, 0, 0, 255});
    ScreenPixels::BlendDisc(ours.get(), all, 25, 20, 0, 0, {255, 0, 0, 255});
    EXPECT_EQ(std::memcmp(ours->pixels, before->pixels, static_cast<std::size_t>(ours->pitch) * 40), 0);
    EXPECT_FALSE(ScreenPixels::Supports(nullptr));
    Surface rgba(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
    EXPECT_FALSE(ScreenPixels::Supports(rgba.get()));
    EXPECT_TRUE(ScreenPixels::Supports(ours.get()));
}

}  // namespace
