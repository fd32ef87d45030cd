#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/backend/TextureCache.h"
#include "engine/gfx/Texture2D.h"

namespace {

using engine::Color32;
using engine::RectInt;
using engine::TextureCache;

// A picture whose every byte differs from its neighbours, so a swapped or
// shifted byte shows.
std::vector<Color32> Pattern(int w, int h) {
    std::vector<Color32> p(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < p.size(); ++i) {
        auto v = static_cast<std::uint32_t>(i) * 2654435761u;
        p[i] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
                static_cast<std::uint8_t>(v >> 24)};
    }
    return p;
}

// Blocks converted for the renderer hold the block's pixels top row first as
// bytes blue, green, red, alpha, each row at its pitch; bytes past a row's end
// stay as they were.
TEST(TextureCacheTest, ConvertedBlocksAreFlippedBgraRows) {
    const int w = 37, h = 23;
    const std::vector<Color32> pixels = Pattern(w, h);
    const RectInt blocks[] = {{0, 0, w, h}, {0, 0, 1, 1}, {36, 22, 1, 1}, {5, 3, 17, 9}, {0, 10, w, 1}, {20, 0, 3, h}};
    for (const RectInt& b : blocks) {
        const int pitch = b.width * 4 + 12;
        std::vector<std::uint8_t> out(static_cast<std::size_t>(pitch) * b.height, 0xAB);
        TextureCache::ConvertBlock(pixels.data(), w, b, out.data(), pitch);
        int wrong = 0;
        for (int row = 0; row < b.height; ++row) {
            const int y = b.y + b.height - 1 - row;
            for (int x = 0; x < b.width; ++x) {
                const Color32 p = pixels[static_cast<std::size_t>(y) * w + b.x + x];
                const std::uint8_t* q = &out[static_cast<std::size_t>(row) * pitch + x * 4];
                wrong += q[0] != p.b || q[1] != p.g || q[2] != p.r || q[3] != p.a;
            }
            for (int k = b.width * 4; k < pitch; ++k) wrong += out[static_cast<std::size_t>(row) * pitch + k] != 0xAB;
        }
        EXPECT_EQ(wrong, 0) << b.x << "," << b.y << " " << b.width << "x" << b.height;
    }
}

// Through a software renderer a texture is uploaded whole, then patched with
// only the block that changed; what the renderer draws is the texture as it is.
TEST(TextureCacheTest, UploadsAndPatchesLandWhereTheyBelong) {
    const int w = 19, h = 13;
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
    ASSERT_NE(r, nullptr);
    TextureCache cache(r);
    engine::Texture2D picture(w, h, Pattern(w, h));
    auto drawn = [&] {
        SDL_Texture* t = cache.Get(picture);
        EXPECT_NE(t, nullptr);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r, t, nullptr, nullptr);
        SDL_RenderFlush(r);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Color32 p = picture.GetPixel32(x, h - 1 - y);
                const std::uint32_t q = static_cast<const std::uint32_t*>(screen->pixels)[y * screen->pitch / 4 + x];
                wrong += q != (static_cast<std::uint32_t>(p.a) << 24 | p.r << 16 | p.g << 8 | p.b);
            }
        return wrong;
    };
    EXPECT_EQ(drawn(), 0);
    EXPECT_EQ(cache.uploadedPixels, static_cast<std::uint64_t>(w * h));
    picture.SetPixels(3, 2, 4, 5, std::vector<engine::Color>(20, engine::Color(0.2f, 0.4f, 0.6f, 1)));
    picture.Apply();
    EXPECT_EQ(drawn(), 0);
    EXPECT_EQ(cache.uploadedPixels, static_cast<std::uint64_t>(w * h + 20));
    cache.Clear();
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(screen);
}

}  // namespace
