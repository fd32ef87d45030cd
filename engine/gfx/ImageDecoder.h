#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/gfx/Color.h"

#ifndef PQ_MAX_PICTURE_SIDE
#define PQ_MAX_PICTURE_SIDE 4096
#endif

namespace engine {

enum class ImageFormat { Png, Jpeg };

// The two readers of PNG files: the engine's own, for the common kinds (8 bits a
// sample, not interlaced), and libpng, for every kind.
enum class PngReader { Own, Libpng };

// What a picture's header says about it, read before anything is decoded.
struct ImageHeader {
    ImageFormat format = ImageFormat::Png;
    int width = 0;
    int height = 0;
};

// Reads pictures that come from outside the program: build folders, downloads,
// the player's folder. Only PNG and JPEG are pictures, told apart by their first
// bytes and never by the file name. The size is read from the header and checked
// against the limit before a pixel is decoded, so a small file cannot claim
// gigabytes. The common PNGs are decoded by the engine's own reader (chunks,
// libdeflate, unfiltering), every other PNG by libpng, JPEGs by libjpeg-turbo.
class ImageDecoder {
public:
    // The largest width and height decoded (a build setting).
    static constexpr int maxSide = PQ_MAX_PICTURE_SIDE;

    // The format and size, or nothing with the reason in why: an empty file, a
    // text file, another format, a truncated or damaged header, a size of zero
    // or over maxSide.
    static std::optional<ImageHeader> ReadHeader(std::span<const uint8_t> bytes, std::string* why = nullptr);
    // The same reading of the header without the size limit, for a caller that
    // holds pictures to a limit of its own and words the refusal itself.
    static std::optional<ImageHeader> ReadAnySize(std::span<const uint8_t> bytes, std::string* why = nullptr);

    // Decodes into RGBA pixels, bottom row first as textures keep them, written
    // straight into their rows. False (pixels untouched) with the reason in why,
    // "truncated" among them when the file ends inside the picture.
    static bool Decode(std::span<const uint8_t> bytes, std::vector<Color32>& pixels, int& width, int& height,
                       std::string* why = nullptr);
    // Decodes a PNG with the one reader given, after the same header checks: the
    // own reader refuses (false) every file it leaves to libpng. Decode takes the
    // own reader's pixels and falls back on libpng; the two give the same pixels.
    static bool DecodePngWith(PngReader reader, std::span<const uint8_t> bytes, std::vector<Color32>& pixels,
                              int& width, int& height, std::string* why = nullptr);
    // Decodes a thumbnail: the picture scaled down to fit within maxWidth x
    // maxHeight, its shape kept and never enlarged, each pixel the average of the
    // pixels it covers. A JPEG is decoded at the smallest eighth that still covers
    // the thumbnail; only the thumbnail is kept. The same checks as Decode.
    static bool DecodeToFit(std::span<const uint8_t> bytes, int maxWidth, int maxHeight, std::vector<Color32>& pixels,
                            int& width, int& height, std::string* why = nullptr);
};

}  // namespace engine
