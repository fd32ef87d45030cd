#include "RenderFixture.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/backend/Resampler.h"
#include "engine/backend/SceneRenderer.h"
#include "engine/gfx/Sprite.h"

using namespace engine;

namespace {

// The copy as it was first written: one pixel at a time, each channel blended
// across then down with 8-bit weights, tinted as SDL modulates.
std::vector<Color32> Reference(const std::vector<Color32>& px, int pw, int ph, const SDL_Rect& src, int w, int h,
                               SDL_Color tint) {
    std::vector<Color32> out(static_cast<std::size_t>(w) * h);
    const int k[4] = {tint.r, tint.g, tint.b, tint.a};
    // Output pixel i of n over the source run [start, start + length): its two
    // source pixels and the 8-bit weight of the second.
    struct Tap {
        int first, second, weight;
    };
    auto tap = [](int i, int n, int start, int length) {
        float s = start + (i + 0.5f) * length / n - 0.5f;
        s = std::clamp(s, static_cast<float>(start), static_cast<float>(start + length - 1));
        const int first = static_cast<int>(s);
        return Tap{first, std::min(first + 1, start + length - 1), static_cast<int>((s - first) * 256)};
    };
    for (int y = 0; y < h; ++y) {
        const auto [y0, y1, fy] = tap(y, h, src.y, src.h);
        for (int x = 0; x < w; ++x) {
            const auto [x0, x1, fx] = tap(x, w, src.x, src.w);
            auto at = [&](int cx, int cy) {
                return reinterpret_cast<const std::uint8_t*>(&px[static_cast<std::size_t>(ph - 1 - cy) * pw + cx]);
            };
            auto* o = reinterpret_cast<std::uint8_t*>(&out[static_cast<std::size_t>(h - 1 - y) * w + x]);
            for (int ch = 0; ch < 4; ++ch) {
                int top = at(x0, y0)[ch] * (256 - fx) + at(x1, y0)[ch] * fx;
                int bottom = at(x0, y1)[ch] * (256 - fx) + at(x1, y1)[ch] * fx;
                int v = (top * (256 - fy) + bottom * fy + (1 << 15)) >> 16;
                o[ch] = static_cast<std::uint8_t>(v * k[ch] / 255);
            }
        }
    }
    return out;
}

// Noise with every byte value, and a fully opaque variant.
std::vector<Color32> Noise(int w, int h, bool opaque) {
    std::vector<Color32> px(static_cast<std::size_t>(w) * h);
    std::uint32_t s = 12345;
    for (Color32& c : px) {
        s = s * 1664525u + 1013904223u;
        c = {static_cast<std::uint8_t>(s >> 24), static_cast<std::uint8_t>(s >> 16), static_cast<std::uint8_t>(s >> 8),
             opaque ? std::uint8_t{255} : static_cast<std::uint8_t>(s)};
    }
    return px;
}

bool AllOpaque(const std::vector<Color32>& px) {
    for (const Color32& c : px)
        if (c.a != 255) return false;
    return true;
}

struct ResizeCase {
    int pw, ph;
    SDL_Rect src;
    int w, h;
    SDL_Color tint;
    bool opaque;
};

}  // namespace

TEST(ScaledCopyTest, ResizedPixelsEqualTheOnePixelAtATimeFormula) {
    const SDL_Color white{255, 255, 255, 255}, warm{200, 100, 50, 128}, clear{0, 0, 0, 0}, dim{255, 255, 255, 254};
    const ResizeCase cases[] = {
        {512, 512, {0, 0, 512, 512}, 300, 300, white, true},     // down, as the menu's figures
        {512, 512, {0, 0, 512, 512}, 301, 173, warm, false},    // down, odd, tinted
        {64, 64, {0, 0, 64, 64}, 1000, 700, white, false},      // up
        {37, 53, {0, 0, 37, 53}, 101, 17, dim, true},           // odd both ways
        {64, 64, {10, 5, 31, 47}, 13, 90, white, false},        // a block of a sheet
        {64, 64, {63, 0, 1, 64}, 5, 7, warm, true},             // a one-pixel-wide block
        {8, 8, {0, 0, 8, 8}, 1, 1, clear, false},               // a single pixel, tinted away
        {100, 40, {3, 5, 90, 30}, 91, 31, white, true},         // a pixel larger than the block
    };
    Resampler resampler;
    for (const ResizeCase& c : cases) {
        const std::vector<Color32> px = Noise(c.pw, c.ph, c.opaque);
        const std::vector<Color32> want = Reference(px, c.pw, c.ph, c.src, c.w, c.h, c.tint);
        std::vector<Color32> got(want.size());
        const bool opaque = resampler.Resize(px.data(), c.pw, c.ph, c.src, c.w, c.h, c.tint, got.data());
        SCOPED_TRACE(testing::Message() << c.pw << "x" << c.ph << " block " << c.src.x << "," << c.src.y << " "
                                        << c.src.w << "x" << c.src.h << " to " << c.w << "x" << c.h);
        EXPECT_EQ(opaque, AllOpaque(want));
        ASSERT_EQ(std::memcmp(got.data(), want.data(), want.size() * sizeof(Color32)), 0);
        // Straight into a texture's memory: top row first, rows a pitch apart
        // (beyond the row, left alone), blue before red.
        const int pitch = c.w * 4 + 12;
        std::vector<std::uint8_t> memory(static_cast<std::size_t>(pitch) * c.h, 0xab);
        EXPECT_EQ(resampler.ResizeForTexture(px.data(), c.pw, c.ph, c.src, c.w, c.h, c.tint, memory.data(), pitch),
                  opaque);
        int wrong = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const Color32 p = want[static_cast<std::size_t>(c.h - 1 - y) * c.w + x];
                const std::uint8_t* q = &memory[static_cast<std::size_t>(y) * pitch + x * 4];
                wrong += q[0] != p.b || q[1] != p.g || q[2] != p.r || q[3] != p.a;
            }
        for (int y = 0; y < c.h; ++y)
            for (int x = c.w * 4; x < pitch; ++x) wrong += memory[static_cast<std::size_t>(y) * pitch + x] != 0xab;
        EXPECT_EQ(wrong, 0);
    }
}

// A decoded picture shown smaller than it is is drawn from its copy in the first
// frame: the copy is all that is uploaded, not the whole picture.
TEST_F(RenderTest, AStillPictureIsDrawnFromItsCopyAtFirstSight) {
    GameObject* canvas = MakeCanvas(Color(0, 0, 1));
    GameObject* box = Element(canvas, {0.5f, 0.5f}, {300, 300});
    auto* image = box->AddComponent<Image>();
    Frame();
    Texture2D made(512, 512, Noise(512, 512, true));
    auto picture = std::make_shared<Texture2D>();
    ASSERT_TRUE(picture->LoadImage(made.EncodeToPNG()));
    image->sprite = Sprite::Create(picture);
    const Rect r = RectTransformUtility::ScreenRect(box);
    const int w = static_cast<int>(std::lround(r.xMax())) - static_cast<int>(std::lround(r.x));
    const int h = static_cast<int>(std::lround(r.yMax())) - static_cast<int>(std::lround(r.y));
    ASSERT_NE(w, 512);

    std::uint64_t& uploaded = backend->Renderer().textures.uploadedPixels;
    const std::uint64_t before = uploaded;
    Frame();
    EXPECT_EQ(uploaded - before, static_cast<std::uint64_t>(w) * h);
    // The screen shows the copy pixel for pixel.
    const std::vector<Color32> copy = Reference(picture->GetPixels32(), 512, 512, {0, 0, 512, 512}, w, h,
                                                {255, 255, 255, 255});
    const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color32 a = shot.GetPixel32(x0 + x, y0 + y), b = copy[static_cast<std::size_t>(y) * w + x];
            wrong += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_EQ(wrong, 0);
    const std::uint64_t drawn = uploaded;
    Frame();
    EXPECT_EQ(uploaded, drawn);
}

// A picture edited every frame (a scratch mask) is never copied: each frame
// uploads only the block that changed.
TEST_F(RenderTest, APictureChangingEveryFrameIsNeverCopied) {
    GameObject* canvas = MakeCanvas(Color(0, 0, 1));
    GameObject* box = Element(canvas, {0.5f, 0.5f}, {300, 300});
    auto picture = std::make_shared<Texture2D>(64, 64);
    picture->Fill(Color::White());
    picture->Apply();
    box->AddComponent<Image>()->sprite = Sprite::Create(picture);
    std::uint64_t& uploaded = backend->Renderer().textures.uploadedPixels;
    std::uint64_t before = uploaded;
    Frame();
    EXPECT_EQ(uploaded - before, 64u * 64u);
    for (int i = 0; i < 6; ++i) {
        picture->SetPixel(i, i, Color::Black());
        picture->Apply();
        before = uploaded;
        Frame();
        EXPECT_EQ(uploaded - before, 1u) << "frame " << i;
    }
}
