#include "engine/gfx/ImageDecoder.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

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

// libpng turns every colour type into RGBA rows, written bottom row first straight
// into the pixels. Checksums are not verified, as the header check and the
// decoder's own limits are what keep a bad file harmless, and 8-bit palette
// pictures (most of a build's) are expanded through one table lookup per pixel.
bool DecodePng(std::span<const uint8_t> bytes, const ImageHeader& header, std::vector<Color32>& out,
               std::string* why) {
    PngSource source{bytes};
    const auto w = static_cast<size_t>(header.width);
    const auto h = static_cast<size_t>(header.height);
    // Everything the jump back may find is in place before it is set up.
    std::vector<Color32> pixels(w * h);
    std::vector<uint8_t> indices(w);
    std::vector<png_bytep> rows(h);
    for (size_t y = 0; y < h; ++y) rows[y] = reinterpret_cast<png_bytep>(&pixels[(h - 1 - y) * w]);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, PngError, PngWarning);
    if (!png) return Fail(why, "out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PngFailed(bytes, source.message, why);
    }
    png_set_read_fn(png, &source, PngRead);
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_set_user_limits(png, ImageDecoder::maxSide, ImageDecoder::maxSide);
    png_read_info(png, info);
    if (png_get_image_width(png, info) != w || png_get_image_height(png, info) != h) png_error(png, "two different sizes");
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
        if (depth == 16) png_set_strip_16(png);
        if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
        if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
        if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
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

// Shrinks width x height pixels to toWidth x toHeight (each no larger), rows then
// columns. Colours are weighted by their alpha, so the transparent pixels around
// a cut-out add no dark fringe.
std::vector<Color32> Shrink(const std::vector<Color32>& pixels, int width, int height, int toWidth, int toHeight) {
    const Spans across = CoverSpans(width, toWidth), down = CoverSpans(height, toHeight);
    struct Sum {
        float r = 0, g = 0, b = 0, a = 0;
    };
    std::vector<Sum> rows(static_cast<size_t>(toWidth) * height);
    for (int y = 0; y < height; ++y) {
        const Color32* in = &pixels[static_cast<size_t>(y) * width];
        Sum* out = &rows[static_cast<size_t>(y) * toWidth];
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
