/*
 * Checks Texture2D from the outside: pixels are written, then read back whole, by block, through
 * PNG and JPEG, after a resize, or between pixel centres. Several tests start from Numbered(),
 * where a pixel's colour tells its place, so a wrong row order or a swapped axis shows up as a
 * wrong value. The change tests play a reader that remembers version() and generation() and later
 * asks ChangedSince() for the block to copy. Changes reach that reader only through Apply(), so
 * the order write, Apply(), ask matters.
 */
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/gfx/Texture2D.h"

using namespace engine;

namespace {

// A 3 x 2 texture whose every pixel has its own colour: red = x, green = y.
std::unique_ptr<Texture2D> Numbered() {
    // Pixel (2, 1) becomes red 20, green 10; steps of ten keep neighbours easy to tell apart.
    auto t = std::make_unique<Texture2D>(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) t->SetPixel(x, y, Color::FromBytes(static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 10), 0));
    return t;
}

// Goes back to bytes, so the tests compare whole numbers as given to FromBytes instead of float
// channels.
uint8_t Red(Color c) { return Color32::From(c).r; }
uint8_t Green(Color c) { return Color32::From(c).g; }

}  // namespace

TEST(Texture2D, StartsTransparentBlack) {
    Texture2D t(4, 3);
    EXPECT_EQ(t.width(), 4);
    EXPECT_EQ(t.height(), 3);
    for (Color c : t.GetPixels()) EXPECT_EQ(c, Color::Clear());
}

// Made from its pixels, a texture holds them as given; a count that does not
// match the size leaves it transparent black (and says so), never short.
TEST(Texture2D, MadeFromPixelsHoldsThemOrStaysClear) {
    // All 24 bytes differ, so a swapped channel or pixel cannot pass. Pixel (2, 1) is index 1 * 3
    // + 2 = 5, the last one.
    std::vector<Color32> pixels{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}, {17, 18, 19, 20}, {21, 22, 23, 24}};
    Texture2D t(3, 2, pixels);
    EXPECT_EQ(t.GetPixels32(), pixels);
    EXPECT_EQ(t.GetPixel32(2, 1), (Color32{21, 22, 23, 24}));
    // The next constructor gets six pixels where nine are needed and logs that; stderr is muted
    // just for it.
    Log::SetStderr(false);
    Texture2D wrong(3, 3, pixels);
    Log::SetStderr(true);
    EXPECT_EQ(wrong.width(), 3);
    EXPECT_EQ(wrong.GetPixels32(), std::vector<Color32>(9));
}

TEST(Texture2D, PixelsComeBottomRowFirst) {
    auto t = Numbered();
    std::vector<Color> all = t->GetPixels();
    // An ASSERT, because the loop below would read past the end of a shorter vector.
    ASSERT_EQ(all.size(), 6u);
    // Index y * width + x: the first row is y = 0, the bottom of the picture.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(Red(all[y * 3 + x]), x * 10);
            EXPECT_EQ(Green(all[y * 3 + x]), y * 10);
        }
}

TEST(Texture2D, BlockGetAndSetUseTheBottomLeftCorner) {
    auto t = Numbered();
    // The arguments are x, y, width, height. The block runs row by row from its own corner:
    // block[0] is pixel (1, 0) and block[3] is (2, 1).
    std::vector<Color> block = t->GetPixels(1, 0, 2, 2);
    ASSERT_EQ(block.size(), 4u);
    EXPECT_EQ(Red(block[0]), 10);
    EXPECT_EQ(Green(block[0]), 0);
    EXPECT_EQ(Red(block[3]), 20);
    EXPECT_EQ(Green(block[3]), 10);

    // Two pixels for a 2 x 1 block at (1, 1). The neighbours to the left and below are read
    // afterwards to show that the write stayed inside the block.
    std::vector<Color> white(2, Color::White());
    ASSERT_TRUE(t->SetPixels(1, 1, 2, 1, white));
    EXPECT_EQ(t->GetPixel(0, 1), Color::FromBytes(0, 10, 0));
    EXPECT_EQ(t->GetPixel(1, 1), Color::White());
    EXPECT_EQ(t->GetPixel(2, 1), Color::White());
    EXPECT_EQ(t->GetPixel(1, 0), Color::FromBytes(10, 0, 0));
}

TEST(Texture2D, BlocksOutsideTheTextureAreRefused) {
    auto t = Numbered();
    LogCapture logs;
    // From x = 2 a width of 2 would end at 4, past the width of 3. The other two refusals are a
    // negative corner and three pixels for a block of four.
    EXPECT_TRUE(t->GetPixels(2, 1, 2, 1).empty());
    EXPECT_FALSE(t->SetPixels(-1, 0, 1, 1, std::vector<Color>(1)));
    EXPECT_FALSE(t->SetPixels(0, 0, 2, 2, std::vector<Color>(3)));
    // One error for each refused block call. It is counted before the single-pixel calls, so it
    // says nothing about their logging.
    EXPECT_EQ(logs.Count(Log::Level::Error), 3);
    EXPECT_FALSE(t->SetPixel(3, 0, Color::White()));
    // Reading outside is clamped to the nearest edge pixel, here (5, -1) to (2, 0), while writing
    // outside is refused.
    EXPECT_EQ(t->GetPixel(5, -1), t->GetPixel(2, 0));
    EXPECT_EQ(t->GetPixel(0, 0), Color::FromBytes(0, 0, 0));
}

TEST(Texture2D, PngKeepsEveryPixelAndPutsTheTopRowFirstInTheFile) {
    Texture2D t(5, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            t.SetPixel(x, y, Color::FromBytes(static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 60),
                                              static_cast<uint8_t>(x * y * 7), static_cast<uint8_t>(255 - x * 20)));
    // The four channels vary in different ways and alpha runs from 255 down to 175, so a lost
    // alpha or a flipped row would break the comparison after loading.
    std::vector<uint8_t> png = t.EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');

    Texture2D back;
    ASSERT_TRUE(back.LoadImage(png));
    ASSERT_EQ(back.width(), 5);
    ASSERT_EQ(back.height(), 4);
    EXPECT_EQ(back.GetPixels32(), t.GetPixels32());

    // Other programs read the file top row first: that row is the texture's y = 3.
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, so byte 1 is the first
    // pixel's green: 3 * 60 = 180. The buffer belongs to the caller and is freed with
    // stbi_image_free.
    stbi_uc* raw = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw[1], 180);  // green of (0, 3)
    stbi_image_free(raw);
}

TEST(Texture2D, JpegDecodesWithTheRightSizeColoursAndOrientation) {
    // Top half red, bottom half blue, written as a JPEG.
    Texture2D t(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) t.SetPixel(x, y, y < 8 ? Color(0, 0, 1) : Color(1, 0, 0));
    // JPEG loses detail, so the decoded colours are held to bounds and not to exact values.
    std::vector<uint8_t> jpg = t.EncodeToJPG(95);
    ASSERT_GT(jpg.size(), 2u);
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);

    Texture2D back;
    ASSERT_TRUE(back.LoadImage(jpg));
    ASSERT_EQ(back.width(), 16);
    ASSERT_EQ(back.height(), 16);
    // Rows 2 and 13 lie well away from the colour border between rows 7 and 8, where compression
    // may mix red and blue.
    Color32 bottom = back.GetPixel32(8, 2), top = back.GetPixel32(8, 13);
    EXPECT_GT(bottom.b, 200);
    EXPECT_LT(bottom.r, 50);
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.b, 50);
    // JPEG stores no alpha, so the loaded pixels must be opaque.
    EXPECT_EQ(top.a, 255);
}

TEST(Texture2D, BytesThatAreNoPictureLeaveTheTextureAsItWas) {
    auto t = Numbered();
    EXPECT_FALSE(t->LoadImage(std::string("not a picture at all")));
    EXPECT_FALSE(t->LoadImage(std::string()));
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(Red(t->GetPixel(2, 1)), 20);
}

TEST(Texture2D, BilinearResizeBlendsNeighbours) {
    struct Case {
        const char* name;
        int fromW, fromH;
        std::vector<uint8_t> from;  // red channel, bottom row first
        int toW, toH;
        std::vector<uint8_t> expected;
    };
    // The expected values follow from mapping pixel centres. Stretching two to four samples the
    // source at -0.25, 0.25, 0.75 and 1.25; the outer two clamp to the ends, and the inner ones
    // give 63.75 and 191.25, rounded to 64 and 191.
    const std::vector<Case> cases = {
        {"stretch two to four", 2, 1, {0, 255}, 4, 1, {0, 64, 191, 255}},
        {"shrink two by two to one", 2, 2, {0, 100, 200, 100}, 1, 1, {100}},
        {"same size keeps pixels", 3, 1, {10, 20, 30}, 3, 1, {10, 20, 30}},
        {"one pixel fills everything", 1, 1, {77}, 3, 2, {77, 77, 77, 77, 77, 77}},
        {"vertical stretch", 1, 2, {0, 200}, 1, 4, {0, 50, 150, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture2D t(c.fromW, c.fromH);
        for (int i = 0; i < c.fromW * c.fromH; ++i) t.SetPixel(i % c.fromW, i / c.fromW, Color::FromBytes(c.from[i], 0, 0));
        t.Resize(c.toW, c.toH);
        ASSERT_EQ(t.width(), c.toW);
        ASSERT_EQ(t.height(), c.toH);
        std::vector<Color32> px = t.GetPixels32();
        for (size_t i = 0; i < px.size(); ++i) EXPECT_EQ(px[i].r, c.expected[i]) << "pixel " << i;
    }
}

TEST(Texture2D, BilinearSampleBetweenPixelCentres) {
    Texture2D t(2, 1);
    t.SetPixel(0, 0, Color(0, 0, 0));
    t.SetPixel(1, 0, Color(1, 1, 1));
    // The centres lie at 0.25 and 0.75, so 0.5 is an even blend. At 0 and 1 the edge pixel must
    // come back pure; a sample that wrapped round would give 0.5 there too.
    EXPECT_FLOAT_EQ(t.GetPixelBilinear(0.5f, 0.5f).r, 0.5f);
    EXPECT_FLOAT_EQ(t.GetPixelBilinear(0.0f, 0.5f).r, 0.0f);
    EXPECT_FLOAT_EQ(t.GetPixelBilinear(1.0f, 0.5f).r, 1.0f);
}

TEST(Texture2D, ChangesAreReportedAsTheBlockThatChanged) {
    Texture2D t(100, 80);
    uint64_t v0 = t.version(), g0 = t.generation();
    RectInt changed;
    // True with an empty block means the reader is up to date; false would mean it must copy
    // everything.
    ASSERT_TRUE(t.ChangedSince(v0, g0, changed));
    EXPECT_TRUE(changed.Empty());

    t.SetPixels(10, 20, 5, 4, std::vector<Color>(20, Color::White()));
    // Nothing is published before Apply.
    ASSERT_TRUE(t.ChangedSince(v0, g0, changed));
    EXPECT_TRUE(changed.Empty());
    t.Apply();
    ASSERT_TRUE(t.ChangedSince(v0, g0, changed));
    EXPECT_EQ(changed, (RectInt{10, 20, 5, 4}));

    uint64_t v1 = t.version();
    t.SetPixel(50, 60, Color::White());
    t.Apply();
    ASSERT_TRUE(t.ChangedSince(v1, g0, changed));
    EXPECT_EQ(changed, (RectInt{50, 60, 1, 1}));
    ASSERT_TRUE(t.ChangedSince(v0, g0, changed));
    // The older reader missed both changes and gets one rectangle round them: x from 10 to 51 and
    // y from 20 to 61, so 41 x 41.
    EXPECT_EQ(changed, (RectInt{10, 20, 41, 41}));
}

TEST(Texture2D, OldOrResizedCopiesMustBeRebuilt) {
    Texture2D t(10, 10);
    uint64_t v0 = t.version(), g0 = t.generation();
    RectInt changed;
    for (int i = 0; i < 40; ++i) {
        t.SetPixel(i % 10, 0, Color::White());
        t.Apply();
    }
    // Forty published changes are too many to be reported one by one to a reader this old, so it
    // is told to start over.
    EXPECT_FALSE(t.ChangedSince(v0, g0, changed));
    // Taken just before the resize, so the refusal below comes from the new generation and not
    // from an old version.
    uint64_t v1 = t.version();
    t.Resize(20, 20);
    EXPECT_FALSE(t.ChangedSince(v1, g0, changed));
    EXPECT_NE(t.generation(), g0);
}

TEST(Texture2D, EveryTextureHasItsOwnId) {
    Texture2D a(1, 1), b(1, 1);
    EXPECT_NE(a.id(), b.id());
    // A weak pointer watches the texture without keeping it alive, and expires when the texture is
    // destroyed.
    std::weak_ptr<const int> life;
    {
        Texture2D c(1, 1);
        life = c.LifeToken();
        EXPECT_FALSE(life.expired());
    }
    EXPECT_TRUE(life.expired());
}
