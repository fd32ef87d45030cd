#include "engine/gfx/ImageDecoder.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>
#include <libdeflate.h>
#include <png.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Utf8.h"

namespace engine {

namespace {

const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool Fail(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return false;
}

uint32_t Big32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t Big16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

bool StartsWith(std::span<const uint8_t> bytes, const char* magic, size_t at = 0) {
    size_t n = std::strlen(magic);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
}

// Why bytes that are neither PNG nor JPEG are refused, naming what they look like.
std::string WhatElse(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return "empty file";
    struct Known {
        const char* magic;
        const char* name;
    };
    static const Known known[] = {{"GIF8", "GIF"}, {"BM", "BMP"}, {"8BPS", "PSD"}, {"II*", "TIFF"},
                                  {"MM", "TIFF"},  {"qoif", "QOI"}, {"RIFF", "RIFF (WebP?)"}};
    for (const Known& k : known)
        if (StartsWith(bytes, k.magic)) return std::string("a ") + k.name + " file; only PNG and JPEG pictures are read";
    size_t look = std::min<size_t>(bytes.size(), 512);
    bool text = true;
    for (size_t i = 0; i < look && text; ++i) {
        uint8_t c = bytes[i];
        text = c >= 0x20 ? c != 0x7F : (c == '\n' || c == '\r' || c == '\t' || c == '\f');
    }
    // A character cut at the end of the window is still text.
    size_t whole = look < bytes.size() ? look - std::min<size_t>(look, 3) : look;
    std::string_view start(reinterpret_cast<const char*>(bytes.data()), whole);
    if (text && IsValidUtf8(start)) return "a text file, not a picture";
    return "not a PNG or JPEG picture";
}

std::optional<ImageHeader> PngHeader(std::span<const uint8_t> bytes, std::string* why) {
    // Signature, then the IHDR chunk: length 13, type, width, height.
    if (bytes.size() < 24) return Fail(why, "truncated: the file ends inside the PNG header"), std::nullopt;
    if (Big32(&bytes[8]) != 13 || !StartsWith(bytes, "IHDR", 12))
        return Fail(why, "damaged PNG: no header chunk first"), std::nullopt;
    uint32_t w = Big32(&bytes[16]);
    uint32_t h = Big32(&bytes[20]);
    if (w > 0x7FFFFFFF || h > 0x7FFFFFFF) return Fail(why, "damaged PNG: impossible size"), std::nullopt;
    return ImageHeader{ImageFormat::Png, static_cast<int>(w), static_cast<int>(h)};
}

// Walks the markers up to the frame header, which holds the size.
std::optional<ImageHeader> JpegHeader(std::span<const uint8_t> bytes, std::string* why) {
    const char* truncated = "truncated: the file ends inside the JPEG header";
    size_t i = 2;
    for (;;) {
        if (i >= bytes.size()) return Fail(why, truncated), std::nullopt;
        if (bytes[i] != 0xFF) return Fail(why, "damaged JPEG: no marker where one belongs"), std::nullopt;
        while (i < bytes.size() && bytes[i] == 0xFF) ++i;
        if (i >= bytes.size()) return Fail(why, truncated), std::nullopt;
        uint8_t marker = bytes[i++];
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (marker == 0xD9 || marker == 0xDA)
            return Fail(why, "damaged JPEG: the picture data comes before its size"), std::nullopt;
        if (i + 2 > bytes.size()) return Fail(why, truncated), std::nullopt;
        size_t length = Big16(&bytes[i]);
        if (length < 2) return Fail(why, "damaged JPEG: a marker of impossible length"), std::nullopt;
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 8 || i + 7 > bytes.size()) return Fail(why, truncated), std::nullopt;
            return ImageHeader{ImageFormat::Jpeg, Big16(&bytes[i + 5]), Big16(&bytes[i + 3])};
        }
        i += length;
    }
}

// A whole PNG ends with its IEND chunk; a failure without it means the file was cut short.
bool PngFailed(std::span<const uint8_t> bytes, const std::string& message, std::string* why) {
    static const uint8_t iend[8] = {'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    bool whole = bytes.size() >= 8 && std::memcmp(bytes.data() + bytes.size() - 8, iend, 8) == 0;
    return Fail(why, whole ? "damaged PNG: " + message : "truncated: the file ends inside the picture");
}

// libpng reads from the bytes in memory and reports errors by jumping back here.
struct PngSource {
    std::span<const uint8_t> bytes;
    size_t at = 0;
    char message[128] = {};
};

void PngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->bytes.size() - source->at) png_error(png, "read beyond end of data");
    std::memcpy(out, source->bytes.data() + source->at, length);
    source->at += length;
}

void PngError(png_structp png, png_const_charp message) {
    auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(source->message, sizeof source->message, "%s", message);
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// libpng sizes a text or unknown chunk's buffer by the length the chunk claims,
// and clears it, before reading a byte of it: a few hundred bytes claiming 2 GB
// would cost 2 GB. No buffer a real file needs is larger than the file itself
// plus libpng's own limit on decompressed text and a row or two, so anything
// larger is refused; libpng then skips the chunk or fails on it.
size_t PngAllocationLimit(std::span<const uint8_t> bytes) {
    return bytes.size() + PNG_USER_CHUNK_MALLOC_MAX + 1024 * 1024;
}

png_voidp PngAllocate(png_structp png, png_alloc_size_t size) {
    const auto* source = static_cast<const PngSource*>(png_get_mem_ptr(png));
    return size > PngAllocationLimit(source->bytes) ? nullptr : std::malloc(size);
}

void PngRelease(png_structp, png_voidp memory) { std::free(memory); }

// What both of libpng's readings do before the rows: read from the bytes in
// memory without verifying checksums (the header check and the decoder's own
// limits keep a bad file harmless), within the size limit, and the header read
// and held to the size found before. An error jumps back to the caller's setjmp.
void BeginPng(png_structp png, png_infop info, PngSource& source, size_t w, size_t h) {
    png_set_read_fn(png, &source, PngRead);
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_set_user_limits(png, ImageDecoder::maxSide, ImageDecoder::maxSide);
    png_read_info(png, info);
    if (png_get_image_width(png, info) != w || png_get_image_height(png, info) != h) png_error(png, "two different sizes");
}

// libpng's transforms that turn every colour type and depth into 8-bit RGBA rows.
void RgbaRows(png_structp png, png_infop info) {
    const int type = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
}

// libpng turns every colour type into RGBA rows, written bottom row first straight
// into the pixels. Checksums are not verified, as the header check and the
// decoder's own limits are what keep a bad file harmless, and 8-bit palette
// pictures are expanded through one table lookup per pixel.
bool DecodeWithLibpng(std::span<const uint8_t> bytes, const ImageHeader& header, std::vector<Color32>& out,
                      std::string* why) {
    PngSource source{bytes};
    const auto w = static_cast<size_t>(header.width);
    const auto h = static_cast<size_t>(header.height);
    // Everything the jump back may find is in place before it is set up.
    std::vector<Color32> pixels(w * h);
    std::vector<uint8_t> indices(w);
    std::vector<png_bytep> rows(h);
    for (size_t y = 0; y < h; ++y) rows[y] = reinterpret_cast<png_bytep>(&pixels[(h - 1 - y) * w]);
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &source, PngError, PngWarning, &source,
                                               PngAllocate, PngRelease);
    if (!png) return Fail(why, "out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PngFailed(bytes, source.message, why);
    }
    BeginPng(png, info, source, w, h);
    int type = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    bool table = type == PNG_COLOR_TYPE_PALETTE && depth == 8 && png_get_interlace_type(png, info) == PNG_INTERLACE_NONE;
    Color32 palette[256] = {};
    if (table) {
        png_colorp colors = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &colors, &count);
        png_bytep alpha = nullptr;
        int alphas = 0;
        if (png_get_valid(png, info, PNG_INFO_tRNS)) png_get_tRNS(png, info, &alpha, &alphas, nullptr);
        for (int i = 0; i < count && i < 256; ++i)
            palette[i] = {colors[i].red, colors[i].green, colors[i].blue, i < alphas ? alpha[i] : uint8_t(255)};
    } else {
        RgbaRows(png, info);
        png_set_interlace_handling(png);
    }
    png_read_update_info(png, info);
    if (table) {
        for (size_t y = 0; y < h; ++y) {
            png_read_row(png, indices.data(), nullptr);
            Color32* row = &pixels[(h - 1 - y) * w];
            for (size_t x = 0; x < w; ++x) row[x] = palette[indices[x]];
        }
    } else {
        png_read_image(png, rows.data());
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    out = std::move(pixels);
    return true;
}

// The common PNGs (8 bits a sample, not interlaced, no chunk out of the ordinary)
// are read here without libpng: the chunks walked in place, the compressed data
// inflated whole by libdeflate, which copies a picture's long repeats many times
// faster than zlib's stream, and the rows unfiltered straight into the pixels.
// Anything else, and anything damaged, is left to libpng, so every picture reads
// as it did before and a bad one is refused in the same words. Checksums are
// not verified, as libpng is told not to.
namespace own {

enum Colour : uint8_t { gray = 0, rgb = 2, palette = 3, grayAlpha = 4, rgba = 6 };

size_t Channels(uint8_t colour) {
    switch (colour) {
        case gray: return 1;
        case rgb: return 3;
        case palette: return 1;
        case grayAlpha: return 2;
        case rgba: return 4;
        default: return 0;
    }
}

// What the chunks hold, as the rows need it.
struct Parts {
    uint8_t colour = 0;
    size_t channels = 0;
    std::vector<std::span<const uint8_t>> data;  // the IDAT chunks, in order
    Color32 palette[256] = {};
    bool keyed = false;  // a gray or RGB picture whose one colour in tRNS is see-through
    uint8_t key[3] = {};
};

bool IsLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Walks the chunks after the header up to IEND. False leaves the file to libpng:
// a chunk running past the end, a critical chunk it does not know, chunks out of
// their order or of the wrong size, an animation; the rules are libpng's, so
// what is read here is what libpng would read.
bool ReadParts(std::span<const uint8_t> bytes, Parts& parts) {
    if (bytes.size() < 33) return false;
    const uint8_t depth = bytes[24], colour = bytes[25];
    // Compression, filter method and interlacing: only the plain kind of each.
    if (depth != 8 || bytes[26] != 0 || bytes[27] != 0 || bytes[28] != 0) return false;
    parts.colour = colour;
    parts.channels = Channels(colour);
    if (parts.channels == 0) return false;
    const uint8_t* colours = nullptr;
    size_t colourCount = 0;
    const uint8_t* alphas = nullptr;
    size_t alphaCount = 0;
    bool transparency = false, dataOver = false;
    size_t at = 33;
    for (;;) {
        if (bytes.size() - at < 12) return false;
        const uint32_t length = Big32(&bytes[at]);
        const uint8_t* name = &bytes[at + 4];
        if (length > 0x7FFFFFFF || length > bytes.size() - at - 12) return false;
        if (!IsLetter(name[0]) || !IsLetter(name[1]) || !IsLetter(name[2]) || !IsLetter(name[3])) return false;
        const uint8_t* data = &bytes[at + 8];
        at += 12 + size_t{length};
        auto is = [name](const char* type) { return std::memcmp(name, type, 4) == 0; };
        if (is("IDAT")) {
            if (dataOver || (colour == palette && !colours)) return false;
            parts.data.emplace_back(data, length);
            continue;
        }
        dataOver = !parts.data.empty();
        if (is("IEND")) {
            if (!dataOver || length != 0) return false;
            break;
        }
        if (is("PLTE")) {
            // libpng drops a tRNS that comes before the palette.
            if (colours || dataOver || transparency || colour == gray || colour == grayAlpha) return false;
            if (length == 0 || length % 3 != 0 || length > 3 * 256) return false;
            colours = data;
            colourCount = length / 3;
        } else if (is("tRNS")) {
            if (transparency || dataOver) return false;
            transparency = true;
            // libpng compares only the low byte of a sample with the key.
            if (colour == palette && colours && length >= 1 && length <= colourCount) {
                alphas = data;
                alphaCount = length;
            } else if (colour == gray && length == 2) {
                parts.keyed = true;
                parts.key[0] = data[1];
            } else if (colour == rgb && length == 6) {
                parts.keyed = true;
                parts.key[0] = data[1];
                parts.key[1] = data[3];
                parts.key[2] = data[5];
            } else {
                return false;
            }
        } else if (name[0] < 'a' || is("acTL") || is("fcTL") || is("fdAT")) {
            // A second header, a critical chunk libpng refuses, or an animation.
            return false;
        }
    }
    for (size_t i = 0; colour == palette && i < colourCount; ++i)
        parts.palette[i] = {colours[3 * i], colours[3 * i + 1], colours[3 * i + 2],
                            i < alphaCount ? alphas[i] : uint8_t(255)};
    return true;
}

// Inflates the IDAT data, joined, into exactly size bytes at out. A stream that
// is damaged, shorter or longer, or that libdeflate reads differently from zlib
// (which holds a stream to the window its header declares, where libdeflate
// allows any distance back into the output) is refused.
bool Inflate(const Parts& parts, uint8_t* out, size_t size) {
    std::vector<uint8_t> joined;
    std::span<const uint8_t> stream = parts.data.front();
    if (parts.data.size() > 1) {
        size_t total = 0;
        for (auto chunk : parts.data) total += chunk.size();
        joined.reserve(total);
        for (auto chunk : parts.data) joined.insert(joined.end(), chunk.begin(), chunk.end());
        stream = joined;
    }
    if (stream.size() < 2) return false;
    const unsigned windowBits = (stream[0] >> 4) + 8;
    if (windowBits < 15 && size > (size_t{1} << windowBits)) return false;
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (!inflater) return false;
    const libdeflate_result result =
        libdeflate_zlib_decompress(inflater, stream.data(), stream.size(), out, size, nullptr);
    libdeflate_free_decompressor(inflater);
    return result == LIBDEFLATE_SUCCESS;
}

// The five filters of a row, undone from the filtered bytes in into out (which may
// lie at or before in, never after it), above the row before (all zero for the
// first), a byte at a time.
uint8_t PaethByte(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

template <size_t bpp>
void UnfilterBytes(uint8_t filter, const uint8_t* in, uint8_t* out, const uint8_t* above, size_t n) {
    switch (filter) {
        case 0:
            if (in != out) std::memmove(out, in, n);
            break;
        case 1:
            for (size_t i = 0; i < bpp && i < n; ++i) out[i] = in[i];
            for (size_t i = bpp; i < n; ++i) out[i] = static_cast<uint8_t>(in[i] + out[i - bpp]);
            break;
        case 2:
            for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(in[i] + above[i]);
            break;
        case 3:
            for (size_t i = 0; i < bpp && i < n; ++i) out[i] = static_cast<uint8_t>(in[i] + (above[i] >> 1));
            for (size_t i = bpp; i < n; ++i) out[i] = static_cast<uint8_t>(in[i] + ((out[i - bpp] + above[i]) >> 1));
            break;
        default:
            for (size_t i = 0; i < bpp && i < n; ++i) out[i] = static_cast<uint8_t>(in[i] + above[i]);
            for (size_t i = bpp; i < n; ++i)
                out[i] = static_cast<uint8_t>(in[i] + PaethByte(out[i - bpp], above[i], above[i - bpp]));
            break;
    }
}

#if defined(__SSE2__)
// Pixels of four bytes, each pixel in one register: the bytes of a pixel are
// independent, only the pixels follow one another. Paeth works in 16 bits, the
// pixel left kept widened so the chain from pixel to pixel stays short.
__m128i Load4(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}

void Store4(uint8_t* p, __m128i v) {
    const int32_t bytes = _mm_cvtsi128_si32(v);
    std::memcpy(p, &bytes, 4);
}

__m128i Abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

void UnfilterPixels4(uint8_t filter, const uint8_t* in, uint8_t* out, const uint8_t* above, size_t n) {
    if (filter == 0 || filter == 2) return UnfilterBytes<4>(filter, in, out, above, n);
    const __m128i zero = _mm_setzero_si128();
    __m128i left = zero;
    if (filter == 1) {
        for (size_t i = 0; i < n; i += 4) Store4(out + i, left = _mm_add_epi8(left, Load4(in + i)));
    } else if (filter == 3) {
        // pavgb rounds up; the low bit both odd sums share takes it back down.
        const __m128i one = _mm_set1_epi8(1);
        for (size_t i = 0; i < n; i += 4) {
            const __m128i b = Load4(above + i);
            const __m128i mean = _mm_sub_epi8(_mm_avg_epu8(left, b), _mm_and_si128(_mm_xor_si128(left, b), one));
            Store4(out + i, left = _mm_add_epi8(mean, Load4(in + i)));
        }
    } else {
        const __m128i low = _mm_set1_epi16(255);
        __m128i c = zero;
        for (size_t i = 0; i < n; i += 4) {
            const __m128i b = _mm_unpacklo_epi8(Load4(above + i), zero);
            const __m128i x = _mm_unpacklo_epi8(Load4(in + i), zero);
            const __m128i bc = _mm_sub_epi16(b, c), ac = _mm_sub_epi16(left, c);
            const __m128i pa = Abs16(bc), pb = Abs16(ac), pc = Abs16(_mm_add_epi16(ac, bc));
            const __m128i least = _mm_min_epi16(_mm_min_epi16(pa, pb), pc);
            // The left pixel where pa is least, else the one above where pb is, else the corner.
            const __m128i takeA = _mm_cmpeq_epi16(least, pa), takeB = _mm_cmpeq_epi16(least, pb);
            __m128i predicted = _mm_or_si128(_mm_and_si128(takeB, b), _mm_andnot_si128(takeB, c));
            predicted = _mm_or_si128(_mm_and_si128(takeA, left), _mm_andnot_si128(takeA, predicted));
            left = _mm_and_si128(_mm_add_epi16(x, predicted), low);
            Store4(out + i, _mm_packus_epi16(left, left));
            c = b;
        }
    }
}
#else
void UnfilterPixels4(uint8_t filter, const uint8_t* in, uint8_t* out, const uint8_t* above, size_t n) {
    UnfilterBytes<4>(filter, in, out, above, n);
}
#endif

void Unfilter(size_t bpp, uint8_t filter, const uint8_t* in, uint8_t* out, const uint8_t* above, size_t n) {
    switch (bpp) {
        case 1: return UnfilterBytes<1>(filter, in, out, above, n);
        case 2: return UnfilterBytes<2>(filter, in, out, above, n);
        case 3: return UnfilterBytes<3>(filter, in, out, above, n);
        default: return UnfilterPixels4(filter, in, out, above, n);
    }
}

// Turns one unfiltered row of the picture's own kind into RGBA, as libpng's
// expansions do: gray copied into red, green and blue, a missing alpha opaque
// except where the tRNS key matches, palette indices looked up.
void ToRgba(const Parts& parts, const uint8_t* in, Color32* out, size_t width) {
    const uint8_t* key = parts.key;
    switch (parts.colour) {
        case gray:
            for (size_t x = 0; x < width; ++x) {
                const uint8_t g = in[x];
                out[x] = {g, g, g, parts.keyed && g == key[0] ? uint8_t(0) : uint8_t(255)};
            }
            break;
        case grayAlpha:
            for (size_t x = 0; x < width; ++x) out[x] = {in[2 * x], in[2 * x], in[2 * x], in[2 * x + 1]};
            break;
        case rgb:
            for (size_t x = 0; x < width; ++x) {
                const uint8_t* p = in + 3 * x;
                const bool clear = parts.keyed && p[0] == key[0] && p[1] == key[1] && p[2] == key[2];
                out[x] = {p[0], p[1], p[2], clear ? uint8_t(0) : uint8_t(255)};
            }
            break;
        case palette:
            for (size_t x = 0; x < width; ++x) out[x] = parts.palette[in[x]];
            break;
        default:
            std::memcpy(out, in, width * 4);
            break;
    }
}

// Puts the rows of a top-first picture bottom row first, a pair at a time
// through a row of room (whole-row copies are far quicker than pixel swaps).
void FlipRows(Color32* pixels, size_t width, size_t height) {
    std::vector<Color32> room(width);
    const size_t row = width * sizeof(Color32);
    for (size_t y = 0; y < height / 2; ++y) {
        Color32* top = pixels + y * width;
        Color32* bottom = pixels + (height - 1 - y) * width;
        std::memcpy(room.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, room.data(), row);
    }
}

// The whole picture, or false to leave it to libpng (why says what stopped it).
// The rows are inflated into the far end of the pixels themselves and unfiltered
// towards the front, so no second buffer of the picture's size is written: on a
// fresh buffer every page is a fault, as dear as the inflating. An RGBA row is
// one byte longer than its pixels (the filter byte), so RGBA takes a little room
// at the end; every other kind is smaller than its pixels and, unfiltered into a
// row of its own first, never overtakes the rows still to read.
bool Decode(std::span<const uint8_t> bytes, const ImageHeader& header, std::vector<Color32>& out, std::string* why) {
    Parts parts;
    if (!ReadParts(bytes, parts)) return Fail(why, "left to libpng: an unusual or damaged chunk");
    const auto width = static_cast<size_t>(header.width), height = static_cast<size_t>(header.height);
    const size_t rowBytes = width * parts.channels, stride = rowBytes + 1, rawSize = height * stride;
    const size_t count = width * height, spare = parts.colour == rgba ? (height + 3) / 4 : 0;
    std::vector<Color32> pixels(count + spare);
    auto* front = reinterpret_cast<uint8_t*>(pixels.data());
    uint8_t* raw = front + pixels.size() * 4 - rawSize;
    if (!Inflate(parts, raw, rawSize)) return Fail(why, "left to libpng: compressed data libdeflate refuses");
    for (size_t y = 0; y < height; ++y)
        if (raw[y * stride] > 4) return Fail(why, "left to libpng: a bad filter byte");
    std::vector<uint8_t> rows(parts.colour == rgba ? rowBytes : 3 * rowBytes);
    const uint8_t* above = rows.data();  // zeros above the first row
    uint8_t* current = rows.data() + rowBytes;
    uint8_t* previous = current + rowBytes;
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* row = raw + y * stride;
        uint8_t* target = front + y * width * 4;
        if (parts.colour == rgba) {
            Unfilter(4, row[0], row + 1, target, above, rowBytes);
            above = target;
        } else {
            Unfilter(parts.channels, row[0], row + 1, current, above, rowBytes);
            ToRgba(parts, current, reinterpret_cast<Color32*>(target), width);
            above = current;
            std::swap(current, previous);
        }
    }
    pixels.resize(count);
    FlipRows(pixels.data(), width, height);
    out = std::move(pixels);
    return true;
}

}  // namespace own

bool DecodePng(std::span<const uint8_t> bytes, const ImageHeader& header, std::vector<Color32>& out,
               std::string* why) {
    return own::Decode(bytes, header, out, nullptr) || DecodeWithLibpng(bytes, header, out, why);
}

// libjpeg reports a fatal error by calling back; the decoder jumps out of it.
struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf exit;
    bool endedEarly = false;
};

void JpegExit(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->exit, 1); }

void JpegMessage(j_common_ptr info, int level) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    if (level == -1 && errors->base.msg_code == JWRN_JPEG_EOF) errors->endedEarly = true;
}

// A progressive file may hold any number of scans, each a pass over the whole
// picture; far more than any encoder writes is a file made to stall the reader.
constexpr int maxJpegScans = 256;

void JpegProgress(j_common_ptr info) {
    auto* decoder = reinterpret_cast<j_decompress_ptr>(info);
    if (decoder->input_scan_number > maxJpegScans) JpegExit(info);
}

// Decodes at 1/eighth of the size when eighth is 2, 4 or 8 (libjpeg's own scaled
// inverse transform, far cheaper than decoding whole and shrinking); the output
// sides are rounded up, as libjpeg rounds them.
bool DecodeJpeg(std::span<const uint8_t> bytes, const ImageHeader& header, std::vector<Color32>& out, int& outWidth,
                int& outHeight, std::string* why, int scaleDenom = 1) {
    const int width = (header.width + scaleDenom - 1) / scaleDenom;
    const int height = (header.height + scaleDenom - 1) / scaleDenom;
    std::vector<Color32> pixels(static_cast<size_t>(width) * height);
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    jpeg_progress_mgr progress{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JpegExit;
    errors.base.emit_message = JpegMessage;
    progress.progress_monitor = JpegProgress;
    char message[JMSG_LENGTH_MAX] = {};
    if (setjmp(errors.exit)) {
        bool scansOver = info.input_scan_number > maxJpegScans;
        errors.base.format_message(reinterpret_cast<j_common_ptr>(&info), message);
        jpeg_destroy_decompress(&info);
        if (scansOver) return Fail(why, "damaged JPEG: more than " + std::to_string(maxJpegScans) + " scans");
        // A whole file ends with its end marker; without it the picture was cut short.
        bool whole = bytes.size() >= 2 && bytes[bytes.size() - 2] == 0xFF && bytes.back() == 0xD9;
        return Fail(why, whole ? std::string("damaged JPEG: ") + message : "truncated: the file ends inside the picture");
    }
    jpeg_create_decompress(&info);
    info.progress = &progress;
    info.mem->max_memory_to_use = 512L * 1024 * 1024;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned>(scaleDenom);
    bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (static_cast<int>(info.output_width) != width || static_cast<int>(info.output_height) != height ||
        info.output_components != 4) {
        jpeg_destroy_decompress(&info);
        return Fail(why, "damaged JPEG: two different sizes");
    }
    while (info.output_scanline < info.output_height && !errors.endedEarly) {
        // Row y from the top lands in row height-1-y from the bottom.
        JSAMPROW row =
            reinterpret_cast<JSAMPROW>(&pixels[static_cast<size_t>(height - 1 - info.output_scanline) * width]);
        jpeg_read_scanlines(&info, &row, 1);
    }
    if (!errors.endedEarly) jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (errors.endedEarly) return Fail(why, "truncated: the file ends inside the picture");
    if (cmyk) {
        // Adobe writes CMYK inverted: each channel is already 255 - ink.
        for (Color32& p : pixels) {
            int k = p.a;
            p = {static_cast<uint8_t>(p.r * k / 255), static_cast<uint8_t>(p.g * k / 255),
                 static_cast<uint8_t>(p.b * k / 255), 255};
        }
    }
    out = std::move(pixels);
    outWidth = width;
    outHeight = height;
    return true;
}

// For each destination pixel along one axis, the source pixels its span covers
// and by how much (the shares add up to one): an area filter, so every source
// pixel counts and fine detail averages out instead of flickering as a
// nearest or bilinear pick would.
struct Spans {
    std::vector<int> first;  // per destination pixel, its first entry in source/weight
    std::vector<int> source;
    std::vector<float> weight;
};

Spans CoverSpans(int from, int to) {
    Spans s;
    const double step = static_cast<double>(from) / to;
    s.first.reserve(static_cast<size_t>(to) + 1);
    for (int i = 0; i < to; ++i) {
        s.first.push_back(static_cast<int>(s.source.size()));
        const double lo = i * step, hi = std::min<double>(from, (i + 1) * step);
        for (int j = static_cast<int>(lo); j < from && j < hi; ++j) {
            const double share = std::min<double>(hi, j + 1) - std::max<double>(lo, j);
            if (share <= 0) continue;
            s.source.push_back(j);
            s.weight.push_back(static_cast<float>(share / step));
        }
    }
    s.first.push_back(static_cast<int>(s.source.size()));
    return s;
}

struct Sum {
    float r = 0, g = 0, b = 0, a = 0;
};

// One row of width pixels shrunk across to toWidth sums. Colours are weighted by
// their alpha, so the transparent pixels around a cut-out add no dark fringe.
void ShrinkRow(const Color32* in, const Spans& across, int toWidth, Sum* out) {
    for (int x = 0; x < toWidth; ++x) {
        Sum s;
        for (int k = across.first[x]; k < across.first[x + 1]; ++k) {
            const Color32 p = in[across.source[k]];
            const float wa = across.weight[k] * p.a;
            s.r += p.r * wa;
            s.g += p.g * wa;
            s.b += p.b * wa;
            s.a += wa;
        }
        out[x] = s;
    }
}

// The rows shrunk across (height of them, bottom first) shrunk down to toHeight.
std::vector<Color32> ShrinkColumns(const std::vector<Sum>& rows, int height, int toWidth, int toHeight) {
    const Spans down = CoverSpans(height, toHeight);
    std::vector<Color32> shrunk(static_cast<size_t>(toWidth) * toHeight);
    std::vector<Sum> line(static_cast<size_t>(toWidth));
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    for (int y = 0; y < toHeight; ++y) {
        std::fill(line.begin(), line.end(), Sum{});
        for (int k = down.first[y]; k < down.first[y + 1]; ++k) {
            const Sum* in = &rows[static_cast<size_t>(down.source[k]) * toWidth];
            const float w = down.weight[k];
            for (int x = 0; x < toWidth; ++x) {
                line[x].r += in[x].r * w;
                line[x].g += in[x].g * w;
                line[x].b += in[x].b * w;
                line[x].a += in[x].a * w;
            }
        }
        Color32* out = &shrunk[static_cast<size_t>(y) * toWidth];
        for (int x = 0; x < toWidth; ++x) {
            const Sum& s = line[x];
            out[x] = s.a > 0 ? Color32{byte(s.r / s.a), byte(s.g / s.a), byte(s.b / s.a), byte(s.a)} : Color32{};
        }
    }
    return shrunk;
}

// Shrinks width x height pixels to toWidth x toHeight (each no larger), rows then columns.
std::vector<Color32> Shrink(const std::vector<Color32>& pixels, int width, int height, int toWidth, int toHeight) {
    const Spans across = CoverSpans(width, toWidth);
    std::vector<Sum> rows(static_cast<size_t>(toWidth) * height);
    for (int y = 0; y < height; ++y)
        ShrinkRow(&pixels[static_cast<size_t>(y) * width], across, toWidth, &rows[static_cast<size_t>(y) * toWidth]);
    return ShrinkColumns(rows, height, toWidth, toHeight);
}

// A PNG shrunk while libpng reads it, one row at a time: only a row of the
// picture and its rows shrunk across are ever held, never the whole picture.
// The same pixels as Shrink of the whole picture. Interlaced files, whose rows
// come in several passes, are not read here (false with nothing in why).
bool ShrinkPngWhileReading(std::span<const uint8_t> bytes, const ImageHeader& header, int toWidth, int toHeight,
                           std::vector<Color32>& out, std::string* why) {
    // The interlace method is the last byte of the header chunk.
    constexpr size_t interlaceAt = 8 + 8 + 12;
    if (bytes.size() <= interlaceAt || bytes[interlaceAt] != 0) return false;
    PngSource source{bytes};
    const int w = header.width, h = header.height;
    // Everything the jump back may find is in place before it is set up.
    const Spans across = CoverSpans(w, toWidth);
    std::vector<Sum> rows(static_cast<size_t>(toWidth) * h);
    std::vector<Color32> row(static_cast<size_t>(w));
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &source, PngError, PngWarning, &source,
                                               PngAllocate, PngRelease);
    if (!png) return Fail(why, "out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PngFailed(bytes, source.message, why);
    }
    BeginPng(png, info, source, static_cast<size_t>(w), static_cast<size_t>(h));
    RgbaRows(png, info);
    png_read_update_info(png, info);
    // libpng gives the top row first; textures keep the bottom row first.
    for (int y = 0; y < h; ++y) {
        png_read_row(png, reinterpret_cast<png_bytep>(row.data()), nullptr);
        ShrinkRow(row.data(), across, toWidth, &rows[static_cast<size_t>(h - 1 - y) * toWidth]);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    out = ShrinkColumns(rows, h, toWidth, toHeight);
    return true;
}

}  // namespace

std::optional<ImageHeader> ImageDecoder::ReadAnySize(std::span<const uint8_t> bytes, std::string* why) {
    std::optional<ImageHeader> header;
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), pngSignature, 8) == 0) header = PngHeader(bytes, why);
    else if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) header = JpegHeader(bytes, why);
    else return Fail(why, WhatElse(bytes)), std::nullopt;
    if (!header) return std::nullopt;
    if (header->width == 0 || header->height == 0)
        return Fail(why, "damaged header: " + std::to_string(header->width) + " x " + std::to_string(header->height) +
                             " pixels"),
               std::nullopt;
    return header;
}

std::optional<ImageHeader> ImageDecoder::ReadHeader(std::span<const uint8_t> bytes, std::string* why) {
    std::optional<ImageHeader> header = ReadAnySize(bytes, why);
    if (!header) return std::nullopt;
    std::string size = std::to_string(header->width) + " x " + std::to_string(header->height) + " pixels";
    if (header->width > maxSide || header->height > maxSide)
        return Fail(why, size + ", over the " + std::to_string(maxSide) + " x " + std::to_string(maxSide) + " limit"),
               std::nullopt;
    return header;
}

bool ImageDecoder::Decode(std::span<const uint8_t> bytes, std::vector<Color32>& pixels, int& width, int& height,
                          std::string* why) {
    auto header = ReadHeader(bytes, why);
    if (!header) return false;
    if (header->format == ImageFormat::Jpeg) return DecodeJpeg(bytes, *header, pixels, width, height, why);
    if (!DecodePng(bytes, *header, pixels, why)) return false;
    width = header->width;
    height = header->height;
    return true;
}

bool ImageDecoder::DecodePngWith(PngReader reader, std::span<const uint8_t> bytes, std::vector<Color32>& pixels,
                                 int& width, int& height, std::string* why) {
    auto header = ReadHeader(bytes, why);
    if (!header) return false;
    if (header->format != ImageFormat::Png) return Fail(why, "not a PNG picture");
    const bool read = reader == PngReader::Own ? own::Decode(bytes, *header, pixels, why)
                                               : DecodeWithLibpng(bytes, *header, pixels, why);
    if (!read) return false;
    width = header->width;
    height = header->height;
    return true;
}

bool ImageDecoder::DecodeToFit(std::span<const uint8_t> bytes, int maxWidth, int maxHeight,
                               std::vector<Color32>& pixels, int& width, int& height, std::string* why) {
    auto header = ReadHeader(bytes, why);
    if (!header) return false;
    if (maxWidth < 1 || maxHeight < 1) return Fail(why, "no room for the picture");
    const double scale = std::min({1.0, static_cast<double>(maxWidth) / header->width,
                                   static_cast<double>(maxHeight) / header->height});
    const int toWidth = std::clamp(static_cast<int>(std::lround(header->width * scale)), 1, maxWidth);
    const int toHeight = std::clamp(static_cast<int>(std::lround(header->height * scale)), 1, maxHeight);
    std::vector<Color32> full;
    int fullWidth = header->width, fullHeight = header->height;
    if (header->format == ImageFormat::Jpeg) {
        // The smallest eighth that is still no smaller than the thumbnail.
        int denom = 8;
        while (denom > 1 && ((header->width + denom - 1) / denom < toWidth || (header->height + denom - 1) / denom < toHeight))
            denom /= 2;
        if (!DecodeJpeg(bytes, *header, full, fullWidth, fullHeight, why, denom)) return false;
    } else if (scale < 1) {
        // A large PNG is shrunk as it is read, so a thumbnail never costs the whole picture's memory.
        std::string reason;
        if (ShrinkPngWhileReading(bytes, *header, toWidth, toHeight, pixels, &reason)) {
            width = toWidth;
            height = toHeight;
            return true;
        }
        if (!reason.empty()) return Fail(why, reason);
        if (!DecodePng(bytes, *header, full, why)) return false;
    } else if (!DecodePng(bytes, *header, full, why)) {
        return false;
    }
    pixels = fullWidth == toWidth && fullHeight == toHeight ? std::move(full)
                                                            : Shrink(full, fullWidth, fullHeight, toWidth, toHeight);
    width = toWidth;
    height = toHeight;
    return true;
}

}  // namespace engine
