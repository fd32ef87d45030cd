#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/gfx/Color.h"
#include "engine/gfx/RectInt.h"

namespace engine {

// A readable RGBA8 picture kept in memory. Pixels are addressed with the origin
// at the bottom left, rows going up, which is what the game's formulas assume
// (GetPixels returns the bottom row first). Changes are made with SetPixel(s)
// and become visible after Apply(); the texture remembers which block changed so
// a renderer re-uploads only that block instead of the whole picture.
class Texture2D {
public:
    // An empty 0 x 0 texture; LoadImage gives it a size.
    Texture2D();
    // A width x height texture of transparent black.
    Texture2D(int width, int height);
    // A width x height texture of the pixels (bottom row first); pixels must hold
    // width x height values, else the texture is transparent black.
    Texture2D(int width, int height, std::vector<Color32> pixels);
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    int width() const { return w; }
    int height() const { return h; }
    // The name the resources loaded it by (empty for textures made in code).
    std::string name;

    // Coordinates outside the texture read the nearest edge pixel.
    Color GetPixel(int x, int y) const;
    // False (and nothing changed) for a pixel outside the texture.
    bool SetPixel(int x, int y, Color c);
    Color32 GetPixel32(int x, int y) const { return pixels[Index(x, y)]; }
    // The colour at texture coordinates u, v in 0..1, interpolated between the four
    // nearest pixel centres (edges clamp).
    Color GetPixelBilinear(float u, float v) const;

    // Every pixel, bottom row first.
    std::vector<Color> GetPixels() const;
    // The block at x, y (bottom-left corner) of the given size, bottom row first.
    // A block reaching outside the texture is an error: logged, empty result.
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    // Replaces every pixel; colors must hold width x height values.
    bool SetPixels(std::span<const Color> colors);
    // Replaces the block at x, y; colors must hold blockWidth x blockHeight values.
    bool SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);
    std::vector<Color32> GetPixels32() const { return pixels; }
    bool SetPixels32(std::span<const Color32> colors);
    // Fills the whole texture with one colour.
    void Fill(Color c);
    // The pixel bytes in memory order (RGBA, bottom row first).
    const Color32* Data() const { return pixels.data(); }

    // Decodes PNG or JPEG bytes (ImageDecoder), replacing size and pixels. False
    // (the texture unchanged, the reason in why) for anything else, a damaged or
    // truncated picture, or one over the size limit.
    bool LoadImage(std::span<const uint8_t> bytes, std::string* why = nullptr);
    bool LoadImage(const std::string& bytes, std::string* why = nullptr);
    // Decodes the picture as a thumbnail that fits within maxWidth x maxHeight
    // (ImageDecoder::DecodeToFit); the same checks and failures as LoadImage.
    bool LoadThumbnail(std::span<const uint8_t> bytes, int maxWidth, int maxHeight, std::string* why = nullptr);
    std::vector<uint8_t> EncodeToPNG() const;
    std::vector<uint8_t> EncodeToJPG(int quality = 90) const;

    // Scales the picture to the new size with bilinear filtering.
    void Resize(int newWidth, int newHeight);
    // Changes the size and clears every pixel to transparent black.
    void Reinitialize(int newWidth, int newHeight);

    // Publishes the changes since the last Apply to renderers.
    void Apply();

    // A number no other texture of this run has; renderers key their copies by it.
    uint64_t id() const { return textureId; }
    // Grows by one at every Apply that changed something, and at every size change.
    uint64_t version() const { return currentVersion; }
    // Grows when the size changes (or everything was replaced): copies must be rebuilt.
    uint64_t generation() const { return currentGeneration; }
    // The block that changed between seenVersion and now. False when the copy must
    // be rebuilt whole (a size change, or changes older than the texture remembers).
    bool ChangedSince(uint64_t seenVersion, uint64_t seenGeneration, RectInt& changed) const;
    // Expires when the texture is destroyed, so renderers can drop their copies.
    std::weak_ptr<const int> LifeToken() const { return life; }

private:
    struct Change {
        uint64_t version = 0;
        RectInt block;
    };
    static constexpr int changeLogSize = 16;

    int Index(int x, int y) const { return y * w + x; }
    bool InBounds(int x, int y, int bw, int bh) const;
    void MarkDirty(const RectInt& block);
    void MarkReplaced();

    int w = 0;
    int h = 0;
    std::vector<Color32> pixels;
    RectInt dirty;
    uint64_t textureId;
    uint64_t currentVersion = 1;
    uint64_t currentGeneration = 1;
    std::array<Change, changeLogSize> changeLog{};
    int changeCount = 0;
    std::shared_ptr<const int> life;
};

}  // namespace engine
