#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <libdeflate.h>
#include <png.h>
#include <sys/resource.h>

#include "engine/gfx/ImageDecoder.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/AtomicFile.h"

using engine::Color;
using engine::Color32;
using engine::ImageDecoder;
using engine::ImageFormat;
using engine::PngReader;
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


// A PNG written by libpng's own writer, so every colour type, depth, filter and
// chunk layout the tests need comes from the reference encoder.
struct Written {
    int width = 8, height = 8;
    int colour = PNG_COLOR_TYPE_RGB_ALPHA;
    int depth = 8;
    int filters = PNG_ALL_FILTERS;  // the mask png_set_filter takes: one filter forces it
    int interlace = PNG_INTERLACE_NONE;
    int colours = 0;                // palette entries (palette pictures)
    int alphas = -1;                // tRNS entries of a palette, or any value >= 0 for a key
    size_t chunkSize = 0;           // IDAT chunk size when the data is to be split
    uint32_t seed = 1;
};

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void WriteFailed(png_structp png, png_const_charp message) {
    ADD_FAILURE() << "libpng could not write the test picture: " << message;
    png_longjmp(png, 1);
}

uint32_t Next(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// The pictures' parts, made before libpng runs.
struct Picture {
    std::vector<Bytes> rows;
    std::vector<png_bytep> pointers;  // one per row, as png_write_image takes them
    std::vector<png_color> palette;
    Bytes alpha;                    // tRNS entries of a palette
    bool keyed = false;
    png_color_16 key{};
};

// libpng's part of the writing. Its errors jump back to the setjmp here, so the
// function holds nothing but its arguments: no local changes after the jump
// point, and no destructor is skipped by the jump.
bool Encode(png_structp png, png_infop info, const Written& w, Picture& p, Bytes& out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &out, WriteBytes, nullptr);
    // Indices past the palette are written as they stand, only warned about.
    png_set_benign_errors(png, 1);
    png_set_IHDR(png, info, w.width, w.height, w.depth, w.colour, w.interlace, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, w.filters);
    if (w.chunkSize) png_set_compression_buffer_size(png, w.chunkSize);
    if (!p.palette.empty()) png_set_PLTE(png, info, p.palette.data(), w.colours);
    if (!p.alpha.empty())
        png_set_tRNS(png, info, p.alpha.data(), w.alphas, nullptr);
    else if (p.keyed)
        png_set_tRNS(png, info, nullptr, 0, &p.key);
    png_write_info(png, info);
    png_write_image(png, p.pointers.data());
    png_write_end(png, info);
    return true;
}

Bytes WritePng(const Written& w) {
    const int channels = w.colour == PNG_COLOR_TYPE_GRAY || w.colour == PNG_COLOR_TYPE_PALETTE ? 1
                         : w.colour == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                         : w.colour == PNG_COLOR_TYPE_RGB ? 3 : 4;
    const size_t rowBytes = (static_cast<size_t>(w.width) * channels * w.depth + 7) / 8;
    uint32_t state = w.seed;
    Picture p;
    // Smooth runs with noise on top, so every filter sees both kinds of row; a
    // palette's indices run past its last entry now and then.
    p.rows.assign(static_cast<size_t>(w.height), Bytes(rowBytes));
    auto& rows = p.rows;
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t i = 0; i < rowBytes; ++i)
            rows[y][i] = static_cast<uint8_t>(Next(state) % 4 == 0 ? Next(state) : (y * 3 + i * 5) & 0xFF);
    if (w.alphas >= 0 && w.colour != PNG_COLOR_TYPE_PALETTE && w.depth == 8) {
        // Every seventh pixel is the see-through key.
        p.key = {0, rows[0][0], rows[0][std::min<size_t>(1, rowBytes - 1)], rows[0][std::min<size_t>(2, rowBytes - 1)],
                 rows[0][0]};
        for (auto& row : rows)
            for (size_t x = 0; x + channels <= rowBytes; x += 7 * channels)
                std::copy_n(rows[0].begin(), channels, row.begin() + x);
    }
    p.keyed = w.alphas >= 0 && w.colour != PNG_COLOR_TYPE_PALETTE;
    p.palette.resize(static_cast<size_t>(w.colours));
    for (auto& c : p.palette)
        c = {static_cast<uint8_t>(Next(state)), static_cast<uint8_t>(Next(state)), static_cast<uint8_t>(Next(state))};
    if (w.alphas > 0 && w.colour == PNG_COLOR_TYPE_PALETTE) {
        p.alpha.resize(static_cast<size_t>(w.alphas));
        for (auto& a : p.alpha) a = static_cast<uint8_t>(Next(state));
    }
    for (auto& row : rows) p.pointers.push_back(row.data());
    Bytes out;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, WriteFailed, [](png_structp, png_const_charp) {});
    png_infop info = png_create_info_struct(png);
    const bool written = Encode(png, info, w, p, out);
    png_destroy_write_struct(&png, &info);
    return written ? out : Bytes{};
}

struct Decoded {
    bool read = false;
    std::vector<Color32> pixels;
    int width = 0, height = 0;
    std::string why;
};

Decoded With(PngReader reader, const Bytes& bytes) {
    Decoded d;
    d.read = ImageDecoder::DecodePngWith(reader, bytes, d.pixels, d.width, d.height, &d.why);
    return d;
}

// Decode (own reader first, libpng after) must give what libpng alone gives:
// the same pixels, byte for byte, or the same refusal in the same words.
void ExpectSameAsLibpng(const Bytes& bytes, const std::string& what) {
    const Decoded reference = With(PngReader::Libpng, bytes);
    Decoded got;
    got.read = ImageDecoder::Decode(bytes, got.pixels, got.width, got.height, &got.why);
    ASSERT_EQ(got.read, reference.read) << what << ": " << got.why << " / " << reference.why;
    if (!got.read) {
        EXPECT_EQ(got.why, reference.why) << what;
        return;
    }
    EXPECT_EQ(got.width, reference.width) << what;
    EXPECT_EQ(got.height, reference.height) << what;
    ASSERT_EQ(got.pixels.size(), reference.pixels.size()) << what;
    EXPECT_EQ(std::memcmp(got.pixels.data(), reference.pixels.data(), got.pixels.size() * sizeof(Color32)), 0) << what;
}

// The own reader reads the picture itself (it is not left to libpng) and gets
// libpng's pixels.
void ExpectOwnReadsAsLibpng(const Bytes& bytes, const std::string& what) {
    const Decoded own = With(PngReader::Own, bytes), reference = With(PngReader::Libpng, bytes);
    ASSERT_TRUE(reference.read) << what << ": " << reference.why;
    ASSERT_TRUE(own.read) << what << ": " << own.why;
    EXPECT_EQ(own.width, reference.width) << what;
    EXPECT_EQ(own.height, reference.height) << what;
    ASSERT_EQ(own.pixels.size(), reference.pixels.size()) << what;
    for (size_t i = 0; i < own.pixels.size(); ++i)
        ASSERT_EQ(own.pixels[i], reference.pixels[i]) << what << ": pixel " << i % own.width << "," << i / own.width
                                                      << " from the bottom";
}

// Every picture of the sample build is of the common kind: the own reader reads
// each one and gets libpng's pixels.
TEST(PngReaderTest, EverySamplePictureReadsAsLibpngReadsIt) {
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(PQ_ASSETS_DIR)) {
        if (entry.path().extension() != ".png") continue;
        std::string text;
        ASSERT_TRUE(engine::AtomicFile::Read(entry.path().string(), text)) << entry.path();
        ExpectOwnReadsAsLibpng(Bytes(text.begin(), text.end()), entry.path().string());
        ++count;
    }
    EXPECT_GT(count, 100);
}

// Each colour type through each filter, forced, at widths that leave a pixel
// over (1, 3, 7), one row alone, with and without transparency, whole and in
// small IDAT chunks.
TEST(PngReaderTest, EveryColourTypeAndFilterReadsAsLibpngReadsIt) {
    struct Kind {
        const char* name;
        int colour, colours, alphas;
    };
    const Kind kinds[] = {
        {"gray", PNG_COLOR_TYPE_GRAY, 0, -1},          {"gray keyed", PNG_COLOR_TYPE_GRAY, 0, 0},
        {"gray+alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 0, -1}, {"rgb", PNG_COLOR_TYPE_RGB, 0, -1},
        {"rgb keyed", PNG_COLOR_TYPE_RGB, 0, 0},        {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 0, -1},
        {"palette", PNG_COLOR_TYPE_PALETTE, 256, -1},   {"short palette", PNG_COLOR_TYPE_PALETTE, 20, -1},
        {"palette, some see-through", PNG_COLOR_TYPE_PALETTE, 40, 9},
        {"palette, all see-through", PNG_COLOR_TYPE_PALETTE, 256, 256},
        {"rgb with a suggested palette", PNG_COLOR_TYPE_RGB, 16, -1},
    };
    const std::pair<const char*, int> filters[] = {{"none", PNG_FILTER_NONE}, {"sub", PNG_FILTER_SUB},
                                                   {"up", PNG_FILTER_UP},     {"average", PNG_FILTER_AVG},
                                                   {"paeth", PNG_FILTER_PAETH}, {"adaptive", PNG_ALL_FILTERS}};
    const std::pair<int, int> sizes[] = {{1, 1}, {3, 5}, {7, 4}, {13, 1}, {64, 33}};
    uint32_t seed = 1;
    for (const Kind& kind : kinds)
        for (auto [filterName, filter] : filters)
            for (auto [width, height] : sizes)
                for (size_t chunkSize : {size_t{0}, size_t{37}}) {
                    const Written w{.width = width,
                                    .height = height,
                                    .colour = kind.colour,
                                    .filters = filter,
                                    .colours = kind.colours,
                                    .alphas = kind.alphas,
                                    .chunkSize = chunkSize,
                                    .seed = seed++};
                    const std::string what = std::string(kind.name) + ", " + filterName + ", " +
                                             std::to_string(width) + " x " + std::to_string(height) +
                                             (chunkSize ? ", small chunks" : "");
                    ExpectOwnReadsAsLibpng(WritePng(w), what);
                }
}

// The kinds the own reader leaves alone still read, through libpng, as before.
TEST(PngReaderTest, OtherKindsAreLeftToLibpng) {
    struct Kind {
        const char* name;
        int colour, depth, interlace, colours, alphas;
    };
    const Kind kinds[] = {
        {"interlaced rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_ADAM7, 0, -1},
        {"interlaced palette", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_ADAM7, 30, 5},
        {"16-bit rgba", PNG_COLOR_TYPE_RGB_ALPHA, 16, PNG_INTERLACE_NONE, 0, -1},
        {"16-bit gray", PNG_COLOR_TYPE_GRAY, 16, PNG_INTERLACE_NONE, 0, -1},
        {"2-bit gray", PNG_COLOR_TYPE_GRAY, 2, PNG_INTERLACE_NONE, 0, -1},
        {"4-bit palette", PNG_COLOR_TYPE_PALETTE, 4, PNG_INTERLACE_NONE, 16, 3},
        {"1-bit palette", PNG_COLOR_TYPE_PALETTE, 1, PNG_INTERLACE_NONE, 2, -1},
    };
    for (const Kind& kind : kinds) {
        const Bytes bytes = WritePng({.width = 11,
                                      .height = 9,
                                      .colour = kind.colour,
                                      .depth = kind.depth,
                                      .interlace = kind.interlace,
                                      .colours = kind.colours,
                                      .alphas = kind.alphas});
        EXPECT_FALSE(With(PngReader::Own, bytes).read) << kind.name;
        EXPECT_TRUE(With(PngReader::Libpng, bytes).read) << kind.name;
        ExpectSameAsLibpng(bytes, kind.name);
    }
}

// Signature and header of a PNG of the given kind (8 bits a sample), then chunks.
Bytes PngOf(uint32_t w, uint32_t h, uint8_t colour, const std::vector<std::pair<const char*, Bytes>>& chunks) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    Put32(header, w);
    Put32(header, h);
    header.insert(header.end(), {8, colour, 0, 0, 0});
    Chunk(out, "IHDR", header);
    for (const auto& [type, data] : chunks) Chunk(out, type, data);
    return out;
}

// Rows (filter byte first) in a zlib stream of stored blocks, so a test says
// exactly which bytes the picture inflates to.
Bytes Stored(const Bytes& raw) {
    Bytes out = {0x78, 0x01};
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        out.push_back(at + n == raw.size() ? 1 : 0);
        out.insert(out.end(), {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(~n),
                               static_cast<uint8_t>(~n >> 8)});
        out.insert(out.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
        at += n;
    } while (at < raw.size());
    Put32(out, libdeflate_adler32(1, raw.data(), raw.size()));
    return out;
}

// h rows of w gray pixels, each row behind the given filter byte.
Bytes GrayRows(size_t w, size_t h, uint8_t filter = 0) {
    Bytes raw;
    for (size_t y = 0; y < h; ++y) {
        raw.push_back(filter);
        for (size_t x = 0; x < w; ++x) raw.push_back(static_cast<uint8_t>(x * 9 + y * 31));
    }
    return raw;
}

// The bytes with the 4-byte big-endian value at offset replaced.
Bytes With32(Bytes bytes, size_t offset, uint32_t value) {
    for (int k = 0; k < 4; ++k) bytes[offset + k] = static_cast<uint8_t>(value >> (24 - 8 * k));
    return bytes;
}

// A zlib stream that declares a window of 512 bytes but reaches 4 KB back.
Bytes FarReachingStream() {
    Bytes raw = GrayRows(1023, 16);
    for (size_t i = 4096; i < raw.size(); ++i) raw[i] = raw[i - 4096];
    libdeflate_compressor* packer = libdeflate_alloc_compressor(9);
    Bytes out(raw.size() + 1024);
    out.resize(libdeflate_zlib_compress(packer, raw.data(), raw.size(), out.data(), out.size()));
    libdeflate_free_compressor(packer);
    out[0] = 0x18;  // window of 2^9 bytes
    out[1] = static_cast<uint8_t>(out[1] & 0xE0);
    out[1] = static_cast<uint8_t>(out[1] + 31 - (out[0] * 256 + out[1]) % 31);
    return out;
}

// Damaged and unusual files: the own reader refuses them or reads them as libpng
// does, never reading past the bytes it was given, and Decode ends where libpng
// alone ends, with the same pixels or the same words.
TEST(PngReaderTest, DamagedAndUnusualFilesEndAsLibpngEndsThem) {
    const Bytes idat = Stored(GrayRows(16, 8));
    const Bytes good = PngOf(16, 8, 0, {{"IDAT", idat}, {"IEND", {}}});
    const size_t idatLength = 33;  // offset of the first chunk after the header
    const Bytes rgbPalette = {10, 20, 30, 40, 50, 60};
    struct Case {
        const char* what;
        Bytes bytes;
        bool ownReads;
        const char* reason;  // part of Decode's refusal; null when libpng reads the file
    };
    Bytes badCrc = good;
    badCrc[badCrc.size() - 13] ^= 0xFF;
    Bytes badAdler = PngOf(16, 8, 0, {{"IDAT", idat}, {"IEND", {}}});
    badAdler[idatLength + 8 + idat.size() - 1] ^= 0xFF;
    Bytes digitName = good;
    digitName[idatLength + 4] = '1';
    const Case cases[] = {
        {"whole", good, true, nullptr},
        {"a checksum wrong", badCrc, true, nullptr},
        {"the data's checksum wrong", badAdler, false, nullptr},
        {"data split, an empty IDAT between",
         PngOf(16, 8, 0, {{"IDAT", Bytes(idat.begin(), idat.begin() + 40)}, {"IDAT", {}},
                          {"IDAT", Bytes(idat.begin() + 40, idat.end())}, {"IEND", {}}}),
         true, nullptr},
        {"an unknown ancillary chunk", PngOf(16, 8, 0, {{"teXt", {1, 2}}, {"IDAT", idat}, {"zzZz", {}}, {"IEND", {}}}),
         true, nullptr},
        {"cut inside IDAT", Bytes(good.begin(), good.begin() + 60), false,
         "truncated: the file ends inside the picture"},
        {"cut before IEND", Bytes(good.begin(), good.end() - 12), false, "truncated: the file ends inside the picture"},
        {"no IDAT", PngOf(16, 8, 0, {{"IEND", {}}}), false, "damaged PNG"},
        {"an empty IDAT only", PngOf(16, 8, 0, {{"IDAT", {}}, {"IEND", {}}}), false, "damaged PNG"},
        {"a bad filter byte", PngOf(16, 8, 0, {{"IDAT", Stored(GrayRows(16, 8, 5))}, {"IEND", {}}}), false,
         "damaged PNG: bad adaptive filter value"},
        {"the header claims more rows than the data holds", PngOf(16, 9, 0, {{"IDAT", idat}, {"IEND", {}}}), false,
         "damaged PNG"},
        {"the header claims wider rows than the data holds", PngOf(17, 8, 0, {{"IDAT", idat}, {"IEND", {}}}), false,
         "damaged PNG"},
        {"the data holds more rows than the header claims", PngOf(16, 7, 0, {{"IDAT", idat}, {"IEND", {}}}), false,
         nullptr},
        {"a chunk running past the end", With32(good, idatLength, 0x10000), false, "damaged PNG"},
        {"a chunk length over 2^31", With32(good, idatLength, 0xFFFFFFF0u), false, "damaged PNG"},
        {"a chunk name of digits", digitName, false, "damaged PNG"},
        {"an unknown critical chunk", PngOf(16, 8, 0, {{"QQQQ", {}}, {"IDAT", idat}, {"IEND", {}}}), false,
         "damaged PNG"},
        {"a second header", PngOf(16, 8, 0, {{"IHDR", Bytes(13)}, {"IDAT", idat}, {"IEND", {}}}), false, "damaged PNG"},
        {"IDAT, another chunk, IDAT again",
         PngOf(16, 8, 0, {{"IDAT", Bytes(idat.begin(), idat.begin() + 40)}, {"teXt", {}},
                          {"IDAT", Bytes(idat.begin() + 40, idat.end())}, {"IEND", {}}}),
         false, "damaged PNG"},
        {"IEND with data", PngOf(16, 8, 0, {{"IDAT", idat}, {"IEND", {1}}}), false, nullptr},
        {"a window too small for the stream", PngOf(1023, 16, 0, {{"IDAT", FarReachingStream()}, {"IEND", {}}}), false,
         "damaged PNG"},
        {"a palette picture without its palette", PngOf(16, 8, 3, {{"IDAT", idat}, {"IEND", {}}}), false,
         "damaged PNG"},
        {"an empty palette", PngOf(16, 8, 3, {{"PLTE", {}}, {"IDAT", idat}, {"IEND", {}}}), false, "damaged PNG"},
        {"a palette of 2.5 colours", PngOf(16, 8, 3, {{"PLTE", {1, 2, 3, 4, 5, 6, 7}}, {"IDAT", idat}, {"IEND", {}}}),
         false, "damaged PNG"},
        {"a palette of two",
         PngOf(16, 8, 3, {{"PLTE", rgbPalette}, {"tRNS", {7}}, {"IDAT", idat}, {"IEND", {}}}), true, nullptr},
        {"an empty tRNS", PngOf(16, 8, 3, {{"PLTE", rgbPalette}, {"tRNS", {}}, {"IDAT", idat}, {"IEND", {}}}), false,
         nullptr},
        {"more alphas than colours",
         PngOf(16, 8, 3, {{"PLTE", rgbPalette}, {"tRNS", {1, 2, 3}}, {"IDAT", idat}, {"IEND", {}}}), false, nullptr},
        {"tRNS before the palette",
         PngOf(16, 8, 3, {{"tRNS", {1}}, {"PLTE", rgbPalette}, {"IDAT", idat}, {"IEND", {}}}), false, nullptr},
        {"a gray key with a high byte", PngOf(16, 8, 0, {{"tRNS", {0x12, 40}}, {"IDAT", idat}, {"IEND", {}}}), true,
         nullptr},
        {"a gray key of the wrong size", PngOf(16, 8, 0, {{"tRNS", {0, 40, 0}}, {"IDAT", idat}, {"IEND", {}}}), false,
         nullptr},
        {"a key for a picture with alpha",
         PngOf(8, 8, 4, {{"tRNS", {0, 40}}, {"IDAT", Stored(GrayRows(16, 8))}, {"IEND", {}}}), false, nullptr},
        {"a palette in a gray picture", PngOf(16, 8, 0, {{"PLTE", rgbPalette}, {"IDAT", idat}, {"IEND", {}}}), false,
         nullptr},
        {"RGB with a key whose high bytes are set",
         PngOf(16, 8, 2, {{"tRNS", {0xFF, 0, 0xFF, 9, 0xFF, 18}}, {"IDAT", Stored(GrayRows(48, 8))}, {"IEND", {}}}),
         true, nullptr},
        {"an animation", PngOf(16, 8, 0, {{"acTL", Bytes(8)}, {"IDAT", idat}, {"IEND", {}}}), false, nullptr},
    };
    for (const Case& c : cases) {
        // Held in a buffer of exactly their size, so a read past the end shows.
        const Bytes bytes(c.bytes.begin(), c.bytes.end());
        const Decoded own = With(PngReader::Own, bytes);
        EXPECT_EQ(own.read, c.ownReads) << c.what << ": " << own.why;
        if (own.read) ExpectOwnReadsAsLibpng(bytes, c.what);
        ExpectSameAsLibpng(bytes, c.what);
        std::vector<Color32> pixels;
        int w = 0, h = 0;
        std::string why;
        const bool read = ImageDecoder::Decode(bytes, pixels, w, h, &why);
        EXPECT_EQ(read, c.reason == nullptr) << c.what << ": " << why;
        if (c.reason) {
            EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        }
    }
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A chunk that claims far more bytes than the file holds costs nothing: libpng
// is never given a buffer of the claimed size (it used to take and clear one).
TEST(PngReaderTest, AChunkClaimingGigabytesCostsNoMemory) {
    Bytes bytes = PngOf(16, 8, 0, {});
    Put32(bytes, 0x70000000);
    bytes.insert(bytes.end(), {'t', 'E', 'X', 't', 'k', 'e', 'y', 0, 'a'});
    const long before = PeakKilobytes();
    std::vector<Color32> pixels;
    int w = 0, h = 0;
    std::string why;
    EXPECT_FALSE(ImageDecoder::Decode(bytes, pixels, w, h, &why));
    EXPECT_EQ(why, "truncated: the file ends inside the picture");
    EXPECT_LT(PeakKilobytes() - before, 100 * 1024) << "kilobytes taken";
}

// A large PNG is shrunk while it is read, row by row; an interlaced one (whose
// rows come in passes) is read whole first. Both give the same thumbnail, for
// every colour type and depth.
TEST(PngReaderTest, AThumbnailShrunkWhileReadingIsTheThumbnailOfTheWholePicture) {
    struct Kind {
        const char* name;
        int colour, depth, colours, alphas;
    };
    const Kind kinds[] = {
        {"gray 2 bits", PNG_COLOR_TYPE_GRAY, 2, 0, -1}, {"gray 16 bits", PNG_COLOR_TYPE_GRAY, 16, 0, -1},
        {"gray+alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, 0, -1}, {"rgb keyed", PNG_COLOR_TYPE_RGB, 8, 0, 0},
        {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, 0, -1},      {"rgba 16 bits", PNG_COLOR_TYPE_RGB_ALPHA, 16, 0, -1},
        {"palette, some see-through", PNG_COLOR_TYPE_PALETTE, 8, 40, 9},
    };
    for (const Kind& kind : kinds) {
        Written w{.width = 97, .height = 61, .colour = kind.colour, .depth = kind.depth, .colours = kind.colours,
                  .alphas = kind.alphas};
        const Bytes plain = WritePng(w);
        w.interlace = PNG_INTERLACE_ADAM7;
        const Bytes interlaced = WritePng(w);
        std::vector<Color32> streamed, whole;
        int sw = 0, sh = 0, ww = 0, wh = 0;
        std::string why;
        ASSERT_TRUE(ImageDecoder::DecodeToFit(plain, 20, 20, streamed, sw, sh, &why)) << kind.name << ": " << why;
        ASSERT_TRUE(ImageDecoder::DecodeToFit(interlaced, 20, 20, whole, ww, wh, &why)) << kind.name << ": " << why;
        EXPECT_EQ(sw, 20) << kind.name;
        EXPECT_EQ(sh, ww == 20 ? wh : -1) << kind.name;
        EXPECT_TRUE(streamed == whole) << kind.name;
    }
    // A damaged picture is refused in the same words either way.
    Bytes broken = WritePng(Written{.width = 97, .height = 61});
    broken.resize(broken.size() / 2);
    std::vector<Color32> pixels;
    int w = 0, h = 0;
    std::string why;
    EXPECT_FALSE(ImageDecoder::DecodeToFit(broken, 20, 20, pixels, w, h, &why));
    EXPECT_EQ(why, "truncated: the file ends inside the picture");
}

}  // namespace
