#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/gfx/ShapeSprites.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"

namespace {

using engine::ShapeSprites;

// The alpha of one pixel of a w x h rounded rectangle worked out on its own, from
// the pixel centre's distance to the edge: what every shape pixel must come to,
// however the shapes are made.
std::uint8_t ExpectedAlpha(int x, int y, int w, int h, float r, int outline) {
    const float px = x + 0.5f, py = y + 0.5f;
    const float cx = std::clamp(px, r, w - r), cy = std::clamp(py, r, h - r);
    const float dx = px - cx, dy = py - cy;
    float d = dx == 0 && dy == 0 ? -std::min({px, py, w - px, h - py}) : std::sqrt(dx * dx + dy * dy) - r;
    float a = std::clamp(0.5f - d, 0.0f, 1.0f);
    if (outline > 0) a *= std::clamp(d + outline + 0.5f, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(a * 255 + 0.5f);
}

int Mismatches(const engine::Texture2D& t, float radius, int outline) {
    int wrong = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            engine::Color32 p = t.GetPixel32(x, y);
            wrong += p.r != 255 || p.g != 255 || p.b != 255 ||
                     p.a != ExpectedAlpha(x, y, t.width(), t.height(), radius, outline);
        }
    return wrong;
}

// Every code-drawn shape, odd and even sizes, thin and thick frames, pills and
// squares, is white with each pixel's alpha its own coverage of the shape.
TEST(ShapeSpritesTest, EveryPixelIsItsCoverageOfTheShape) {
    for (int radius : {1, 2, 5, 12, 33, 48})
        for (int outline : {0, 1, 3, 9}) {
            auto panel = ShapeSprites::RoundedPanel(radius, outline);
            EXPECT_EQ(Mismatches(*panel->texture, static_cast<float>(radius), outline), 0)
                << "panel " << radius << " outline " << outline;
            auto circle = ShapeSprites::Circle(radius, outline);
            EXPECT_EQ(Mismatches(*circle->texture, static_cast<float>(radius), outline), 0)
                << "circle " << radius << " outline " << outline;
        }
    struct Size {
        int w, h, radius;
    } sizes[] = {{1, 1, 0}, {7, 3, 1}, {40, 40, 20}, {41, 17, 8}, {300, 90, 45}, {90, 301, 12}, {5, 64, 0}};
    for (const Size& s : sizes) {
        auto rect = ShapeSprites::RoundedRect(s.w, s.h, s.radius);
        ASSERT_EQ(rect->texture->width(), s.w);
        ASSERT_EQ(rect->texture->height(), s.h);
        EXPECT_EQ(Mismatches(*rect->texture, static_cast<float>(s.radius), 0), 0) << s.w << "x" << s.h;
    }
    ShapeSprites::Clear();
}

}  // namespace
