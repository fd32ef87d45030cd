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

}  // namespace
