#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/backend/Resampler.h"
#include "engine/backend/TextureCache.h"
#include "engine/core/Rect.h"
#include "engine/gfx/Color.h"

namespace engine {

class Material;
class Sprite;
class Texture2D;

// The sprite's rectangle in SDL texture coordinates (top row first).
SDL_Rect SdlRect(const Rect& r, int textureHeight);

// The pictures the renderer draws in place of a picture: the pixelate and
// alpha-mask materials' results, made on the CPU, and copies of pictures at
// the size they are shown, which draw 1:1 (SDL's scaled blits are several
// times slower). Each copy is remade only when what it was made from changed
// (the alpha mask re-uploads only the block of the mask that changed), and goes
// when its picture or material does or it was not drawn for a while.
class CopyCaches {
public:
    explicit CopyCaches(TextureCache& textures);
    ~CopyCaches();
    CopyCaches(const CopyCaches&) = delete;
    CopyCaches& operator=(const CopyCaches&) = delete;

    // Drops the copies of pictures that were freed, whether a frame is drawn or not.
    void DropFreed();
    // A frame of width x height device pixels is being drawn.
    void BeginFrame(int width, int height);
    // The frame is drawn; every so often copies not drawn for a while go.
    void EndFrame();

    // The sprite through the pixelate material: one pixel per block, drawn with
    // nearest scaling; src becomes the copy's whole rectangle.
    SDL_Texture* Pixelated(const Sprite& sprite, const std::shared_ptr<Material>& material, SDL_Rect& src);
    // The sprite's picture with its alpha cut by the material's "_Alpha" mask;
    // src becomes the sprite's rectangle in it.
    SDL_Texture* Masked(const Sprite& sprite, const std::shared_ptr<Material>& material, SDL_Rect& src);
    // The picture's src block resized to w x h and tinted (opaque tells whether
    // every pixel of it is). A picture never edited in place since its pixels
    // were set whole gets it at first sight; others once drawn so in two frames
    // running, so one that changes every frame is never copied. Null until then
    // (SDL scales it meanwhile).
    SDL_Texture* Scaled(const Texture2D& picture, const SDL_Rect& src, int w, int h, SDL_Color tint, bool& opaque);

    // Some picture waits for its copy: the next frame draws even if nothing changed.
    bool copiesPending = false;

private:
    struct Pixelation {
        std::weak_ptr<Material> owner;
        SDL_Texture* copy = nullptr;
        std::uint64_t textureId = 0, version = 0, generation = 0;
        int countU = 0, countV = 0;
        Rect rect;
        int lastFrame = 0;
    };
    struct AlphaMasked {
        std::weak_ptr<Material> owner;
        SDL_Texture* copy = nullptr;
        std::vector<Color32> pixels;
        int width = 0, height = 0;
        std::uint64_t pictureId = 0, pictureVersion = 0, pictureGeneration = 0;
        std::uint64_t maskId = 0, maskVersion = 0, maskGeneration = 0;
        int lastFrame = 0;
    };
    // Derived pictures per material and source texture, so one material shared
    // by several images keeps one picture for each.
    struct DerivedKey {
        const Material* material;
        std::uint64_t textureId;
        bool operator==(const DerivedKey&) const = default;
    };
    struct DerivedKeyHash {
        std::size_t operator()(const DerivedKey& k) const {
            return std::hash<const void*>()(k.material) ^ std::hash<std::uint64_t>()(k.textureId * 0x9E3779B97F4A7C15ull);
        }
    };
    // Pictures shown at a size other than their own keep a copy at that size:
    // the browser's cards, the task picture, code-drawn shapes on a scaled canvas.
    struct Resized {
        SDL_Texture* copy = nullptr;
        std::weak_ptr<const int> life;
        std::uint64_t version = 0, generation = 0;
        SDL_Rect src{};
        int lastFrame = 0;
        bool seen = false;  // drawn at this size in an earlier frame, no copy yet
        bool opaque = false;
    };
    struct ScaledKey {
        std::uint64_t textureId;
        int width, height;
        std::uint32_t tint;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        std::size_t operator()(const ScaledKey& k) const {
            return std::hash<std::uint64_t>()(k.textureId * 0x9E3779B97F4A7C15ull ^
                                              (static_cast<std::uint64_t>(k.width) << 32 | static_cast<std::uint32_t>(k.height)) ^
                                              (static_cast<std::uint64_t>(k.tint) * 0xC2B2AE3D27D4EB4Full));
        }
    };

    // A copy goes when its material is gone or it was not drawn for a while.
    void Sweep();

    TextureCache& textures;
    int frame = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    std::unordered_map<DerivedKey, Pixelation, DerivedKeyHash> pixelated;
    std::unordered_map<DerivedKey, AlphaMasked, DerivedKeyHash> masked;
    std::unordered_map<ScaledKey, Resized, ScaledKeyHash> scaled;
    // Pixels resized in this frame, so a scroll that brings many in spreads the work.
    long scaledThisFrame = 0;
    std::vector<Color32> scaledPixels;
    Resampler resampler;
};

}  // namespace engine
