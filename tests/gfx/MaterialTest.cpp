/*
 * Checks materials, sprites and code-drawn shapes through their in-memory results, with no picture
 * files involved. Material tests set named parameters and read them back, then change a copy and
 * look at the source. The shape tests read alpha straight from the generated textures, and the
 * panel test also compares sprite pointers to see which calls share a result.
 */
#include <gtest/gtest.h>

#include "engine/gfx/Material.h"
#include "engine/gfx/ShapeSprites.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"

using namespace engine;

TEST(Material, FloatsAndTexturesByName) {
    Material m(Material::pixelateShader);
    EXPECT_EQ(m.shader, "pixelate");
    EXPECT_FALSE(m.HasProperty("_PixelCountU"));
    // The second argument comes back only because the name is still unset.
    EXPECT_EQ(m.GetFloat("_PixelCountU", 7), 7);
    m.SetFloat("_PixelCountU", 12);
    m.SetFloat("_PixelCountV", 16);
    EXPECT_EQ(m.GetFloat("_PixelCountU"), 12);
    EXPECT_EQ(m.GetFloat("_PixelCountV"), 16);
    EXPECT_TRUE(m.HasProperty("_PixelCountV"));

    auto mask = std::make_shared<Texture2D>(4, 4);
    EXPECT_EQ(m.GetTexture("_Alpha"), nullptr);
    m.SetTexture("_Alpha", mask);
    EXPECT_EQ(m.GetTexture("_Alpha"), mask);
    EXPECT_EQ(m.TexturePointer("_Alpha"), mask.get());
}

TEST(Material, ACopyHasItsOwnParameters) {
    Material shared(Material::alphaMaskShader);
    shared.SetFloat("_Cutoff", 0.5f);
    Material instance = shared;
    instance.SetFloat("_Cutoff", 0.9f);
    instance.SetTexture("_Alpha", std::make_shared<Texture2D>(1, 1));
    EXPECT_EQ(shared.GetFloat("_Cutoff"), 0.5f);
    EXPECT_EQ(shared.GetTexture("_Alpha"), nullptr);
    EXPECT_EQ(instance.shader, "alphamask");
}

TEST(Sprite, CreateKeepsRectPivotAndSize) {
    auto tex = std::make_shared<Texture2D>(200, 100);
    auto s = Sprite::Create(tex, Rect(10, 20, 50, 40), {0, 0});
    EXPECT_EQ(s->texture, tex);
    EXPECT_EQ(s->rect, Rect(10, 20, 50, 40));
    EXPECT_EQ(s->pivot, Vector2(0, 0));
    // At 100 pixels to a world unit, the 50 x 40 rect measures 0.5 x 0.4; the texture's full size
    // plays no part.
    EXPECT_EQ(s->WorldSize(), Vector2(0.5f, 0.4f));
    auto whole = Sprite::Create(tex);
    EXPECT_EQ(whole->rect, Rect(0, 0, 200, 100));
    EXPECT_EQ(whole->pivot, Vector2(0.5f, 0.5f));
}

TEST(ShapeSprites, RoundedPanelIsSlicedWithSoftRoundCorners) {
    auto panel = ShapeSprites::RoundedPanel(12);
    const Texture2D& t = *panel->texture;
    // Two 12-pixel corners plus a 2-pixel middle make 26, so 25 is the last index used below.
    EXPECT_EQ(t.width(), 26);
    EXPECT_EQ(panel->border.left, 12);
    EXPECT_EQ(panel->border.top, 12);
    // The very corner is outside the rounding, the middle and the edge middles are inside.
    EXPECT_EQ(t.GetPixel32(0, 0).a, 0);
    EXPECT_EQ(t.GetPixel32(25, 25).a, 0);
    EXPECT_EQ(t.GetPixel32(13, 13).a, 255);
    EXPECT_EQ(t.GetPixel32(0, 13).a, 255);
    // Somewhere along the curve the edge is partly covered (antialiased).
    bool soft = false;
    // Row 2 crosses the corner's arc: pixel 4 has its centre about 12.1 from (12, 12), just past
    // the radius, giving alpha near 101.
    for (int x = 0; x < 12; ++x) {
        uint8_t a = t.GetPixel32(x, 2).a;
        soft = soft || (a > 0 && a < 255);
    }
    EXPECT_TRUE(soft);
    // This compares pointers, so equal radii must return the very same sprite, not a lookalike.
    EXPECT_EQ(ShapeSprites::RoundedPanel(12), panel);
    EXPECT_NE(ShapeSprites::RoundedPanel(13), panel);
}

TEST(ShapeSprites, CircleAndRingAreRoundAndSymmetric) {
    auto disc = ShapeSprites::Circle(20);
    const Texture2D& d = *disc->texture;
    ASSERT_EQ(d.width(), 40);
    EXPECT_EQ(d.GetPixel32(20, 20).a, 255);
    EXPECT_EQ(d.GetPixel32(1, 1).a, 0);
    for (int x = 0; x < 40; ++x) EXPECT_EQ(d.GetPixel32(x, 20).a, d.GetPixel32(39 - x, 20).a);
    auto ring = ShapeSprites::Circle(20, 3);
    EXPECT_EQ(ring->texture->GetPixel32(20, 20).a, 0);
    // The ring covers distances 17 to 20 from the centre; this pixel lies about 18.5 out.
    EXPECT_EQ(ring->texture->GetPixel32(1, 20).a, 255);
}
