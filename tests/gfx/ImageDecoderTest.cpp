#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/ImageDecoder.h"
#include "engine/gfx/Texture2D.h"

using engine::Color;
using engine::Color32;
using engine::ImageDecoder;
using engine::ImageFormat;
using engine::Texture2D;

namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// A PNG chunk with a CRC the reader accepts.
void Chunk(Bytes& out, const char* type, const Bytes& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    Bytes crcd(type, type + 4);
    crcd.insert(crcd.end(), data.begin(), data.end());
    out.insert(out.end(), crcd.begin(), crcd.end());
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : crcd) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    Put32(out, crc ^ 0xFFFFFFFFu);
}

// Signature and header of a w x h 8-bit RGBA PNG, then the given chunks.
Bytes PngWith(uint32_t w, uint32_t h, bool emptyData) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    Put32(header, w);
    Put32(header, h);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    Chunk(out, "IHDR", header);
    if (emptyData) Chunk(out, "IDAT", {});
    Chunk(out, "IEND", {});
    return out;
}

// A JPEG that is only markers: start, a frame header of the given size, then tail.
Bytes JpegWith(uint16_t w, uint16_t h, const Bytes& tail) {
    Bytes out = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 0x08,
                 static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w),
                 0x01, 0x01, 0x11, 0x00};
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

std::unique_ptr<Texture2D> Gradient(int w, int h) {
    auto t = std::make_unique<Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel(x, y, Color::FromBytes(static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 5), 90));
    return t;
}

struct Refused {
    const char* what;
    Bytes bytes;
    const char* reason;
};

// Each of these once cost gigabytes, seconds or a write past a table; now each
// is refused with its reason before or while decoding, and nothing else happens.
TEST(ImageDecoderTest, RefusesWithAReason) {
    auto picture = Gradient(40, 30);
    Bytes goodPng = picture->EncodeToPNG();
    Bytes goodJpg = picture->EncodeToJPG(90);
    // A Huffman table that claims more codes than it holds.
    Bytes bogusTable = JpegWith(8, 8, {0xFF, 0xC4, 0x00, 0x14, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xDA, 0x00, 0x08,
                                       0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x12, 0x34, 0xFF, 0xD9});
    const Refused cases[] = {
        {"bomb", PngWith(20000, 20000, true), "20000 x 20000 pixels, over the 4096 x 4096 limit"},
        {"one side too long", PngWith(ImageDecoder::maxSide + 1, 1, true), "over the 4096 x 4096 limit"},
        {"jpeg bomb", JpegWith(65000, 100, {}), "65000 x 100 pixels, over the"},
        {"tga", Bytes{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 8, 0}, "not a PNG or JPEG picture"},
        {"psd", Text("8BPS\x00\x01\x00\x00\x00\x00\x00\x00\x00\x03"), "a PSD file; only PNG and JPEG pictures are read"},
        {"gif", Text("GIF89a\x01\x00\x01\x00"), "a GIF file"},
        {"empty", Bytes{}, "empty file"},
        {"text", Text("{\"tasksData\": []}\n"), "a text file, not a picture"},
        {"short png", Bytes(goodPng.begin(), goodPng.begin() + 20), "truncated: the file ends inside the PNG header"},
        {"cut png", Bytes(goodPng.begin(), goodPng.begin() + goodPng.size() / 2), "truncated: the file ends inside the picture"},
        {"cut jpeg", Bytes(goodJpg.begin(), goodJpg.begin() + goodJpg.size() / 2), "truncated: the file ends inside the picture"},
        {"short jpeg", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00}, "truncated: the file ends inside the JPEG header"},
        {"empty idat", PngWith(16, 16, true), "damaged PNG"},
        {"no idat", PngWith(16, 16, false), "damaged PNG"},
        {"zero height", JpegWith(8, 0, {}), "damaged header: 8 x 0 pixels"},
        {"data first", Bytes{0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02}, "the picture data comes before its size"},
        {"bogus huffman", bogusTable, "damaged JPEG"},
    };
    for (const Refused& c : cases) {
        std::string why;
        std::vector<Color32> pixels = {Color32{1, 2, 3, 4}};
        int w = -1, h = -1;
        EXPECT_FALSE(ImageDecoder::Decode(c.bytes, pixels, w, h, &why)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        EXPECT_EQ(pixels.size(), 1u) << c.what << ": nothing is changed";
        EXPECT_EQ(w, -1) << c.what;
        // A thumbnail goes through the same checks.
        why.clear();
        EXPECT_FALSE(ImageDecoder::DecodeToFit(c.bytes, 64, 64, pixels, w, h, &why)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << " (thumbnail): " << why;
        EXPECT_EQ(pixels.size(), 1u) << c.what;
        EXPECT_EQ(w, -1) << c.what;
    }
}

TEST(ImageDecoderTest, HeaderGivesFormatAndSizeWithoutDecoding) {
    auto side = PngWith(ImageDecoder::maxSide, 3, false);
    auto header = ImageDecoder::ReadHeader(side);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->format, ImageFormat::Png);
    EXPECT_EQ(header->width, ImageDecoder::maxSide);
    EXPECT_EQ(header->height, 3);
    Bytes jpg = Gradient(33, 17)->EncodeToJPG(80);
    header = ImageDecoder::ReadHeader(jpg);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->format, ImageFormat::Jpeg);
    EXPECT_EQ(header->width, 33);
    EXPECT_EQ(header->height, 17);
}

// The rows land bottom row first, straight from the decoder.
TEST(ImageDecoderTest, DecodesPngAndJpegBottomRowFirst) {
    auto source = Gradient(40, 30);
    for (const Bytes& bytes : {source->EncodeToPNG(), source->EncodeToJPG(100)}) {
        Texture2D back;
        std::string why;
        ASSERT_TRUE(back.LoadImage(bytes, &why)) << why;
        ASSERT_EQ(back.width(), 40);
        ASSERT_EQ(back.height(), 30);
        for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {0, 29}, {20, 15}}) {
            Color32 want = source->GetPixel32(x, y), got = back.GetPixel32(x, y);
            EXPECT_NEAR(got.r, want.r, 6) << x << "," << y;
            EXPECT_NEAR(got.g, want.g, 6) << x << "," << y;
            EXPECT_EQ(got.a, 255);
        }
    }
}

// Pixels of one colour, every other one (by column and row) of another.
std::unique_ptr<Texture2D> Checkers(int w, int h, Color a, Color b) {
    auto t = std::make_unique<Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel(x, y, (x + y) % 2 ? a : b);
    return t;
}

struct Fit {
    const char* what;
    int width, height;
    bool jpeg;
    int maxWidth, maxHeight;
    int wantWidth, wantHeight;
};

// A thumbnail fits the box with the picture's shape, whatever the format; a JPEG
// decoded at an eighth comes out at the size asked, not libjpeg's.
TEST(ImageDecoderTest, ThumbnailsFitTheirBoxKeepingTheShape) {
    const Fit cases[] = {
        {"square png into a card", 512, 512, false, 260, 260, 260, 260},
        {"square jpeg into a card", 512, 512, true, 260, 260, 260, 260},
        {"wide into a square", 400, 200, false, 100, 100, 100, 50},
        {"tall jpeg into a wide box", 300, 600, true, 200, 100, 50, 100},
        {"an exact eighth", 400, 304, true, 50, 38, 50, 38},
        {"small is never enlarged", 40, 30, false, 200, 200, 40, 30},
        {"a sliver keeps one pixel", 1000, 4, false, 50, 50, 50, 1},
    };
    for (const Fit& c : cases) {
        auto source = Gradient(c.width, c.height);
        Bytes bytes = c.jpeg ? source->EncodeToJPG(90) : source->EncodeToPNG();
        std::vector<Color32> pixels;
        int w = 0, h = 0;
        std::string why;
        ASSERT_TRUE(ImageDecoder::DecodeToFit(bytes, c.maxWidth, c.maxHeight, pixels, w, h, &why)) << c.what << why;
        EXPECT_EQ(w, c.wantWidth) << c.what;
        EXPECT_EQ(h, c.wantHeight) << c.what;
        EXPECT_EQ(pixels.size(), static_cast<size_t>(w) * h) << c.what;
    }
    std::vector<Color32> pixels;
    int w = 0, h = 0;
    std::string why;
    EXPECT_FALSE(ImageDecoder::DecodeToFit(Gradient(8, 8)->EncodeToPNG(), 0, 10, pixels, w, h, &why));
    EXPECT_EQ(why, "no room for the picture");
}

// Each thumbnail pixel is the average of what it covers: fine checkers turn an
// even grey (a nearest pick would keep black or white), colours are weighted by
// alpha (no dark fringe from transparent black), and the rows stay bottom first.
TEST(ImageDecoderTest, ThumbnailsAverageTheAreaEachPixelCovers) {
    struct Case {
        const char* what;
        std::unique_ptr<Texture2D> source;
        int box;
        Color32 want;
        int tolerance;
    } cases[] = {
        {"checkers by four", Checkers(64, 64, Color::White(), Color::Black()), 16, {128, 128, 128, 255}, 1},
        {"checkers by 2.67", Checkers(64, 64, Color::White(), Color::Black()), 24, {128, 128, 128, 255}, 12},
        {"half see-through red", Checkers(64, 64, Color(1, 0, 0), Color(0, 0, 0, 0)), 16, {255, 0, 0, 128}, 1},
    };
    for (Case& c : cases) {
        std::vector<Color32> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(ImageDecoder::DecodeToFit(c.source->EncodeToPNG(), c.box, c.box, pixels, w, h)) << c.what;
        ASSERT_EQ(w, c.box);
        for (Color32 p : pixels) {
            ASSERT_NEAR(p.r, c.want.r, c.tolerance) << c.what;
            ASSERT_NEAR(p.g, c.want.g, c.tolerance) << c.what;
            ASSERT_NEAR(p.b, c.want.b, c.tolerance) << c.what;
            ASSERT_NEAR(p.a, c.want.a, c.tolerance) << c.what;
        }
    }
    // The bottom half red, the top half blue: so are the thumbnail's halves.
    Texture2D halves(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) halves.SetPixel(x, y, y < 16 ? Color(1, 0, 0) : Color(0, 0, 1));
    for (const Bytes& bytes : {halves.EncodeToPNG(), halves.EncodeToJPG(95)}) {
        Texture2D small;
        ASSERT_TRUE(small.LoadThumbnail(bytes, 16, 16));
        ASSERT_EQ(small.width(), 16);
        ASSERT_EQ(small.height(), 8);
        EXPECT_GT(small.GetPixel32(8, 1).r, 200);
        EXPECT_LT(small.GetPixel32(8, 1).b, 60);
        EXPECT_GT(small.GetPixel32(8, 6).b, 200);
        EXPECT_LT(small.GetPixel32(8, 6).r, 60);
    }
}

}  // namespace
