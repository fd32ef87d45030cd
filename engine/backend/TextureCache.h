#pragma once

#include <SDL_pixels.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/gfx/RectInt.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture2D;

// The renderer's copies of textures. A texture is uploaded whole the first time
// it is drawn (and after a size change); afterwards only the block that changed
// since the copy was made is uploaded. Copies of destroyed textures are dropped.
class TextureCache {
public:
    // The layout of every texture the renderer makes: bytes blue, green, red,
    // alpha, which is ARGB8888 on the machines we run on, the format SDL's
    // generated blitters handle (RGBA byte order falls back to a slow blitter).
    static constexpr std::uint32_t pixelFormat = SDL_PIXELFORMAT_BGRA32;

    // A software renderer's textures are plain memory: they are written in place
    // (locked) instead of through a copy, and read back by the headless screen.
    static bool WritesInPlace(SDL_Renderer* renderer);
    // The same for this cache's renderer.
    bool WritesInPlace() const { return writeInPlace; }

    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The up-to-date copy of texture; null for an empty texture. opaque (when
    // given) tells whether every pixel is known to be fully opaque, so the copy
    // can be drawn without blending.
    SDL_Texture* Get(const Texture2D& texture, bool* opaque = nullptr);
    // Frees copies whose textures are gone.
    void Sweep();
    // Frees every copy.
    void Clear();

    // Pixels uploaded since the counter was last reset (for tests and benchmarks).
    std::uint64_t uploadedPixels = 0;

    // A texture of pixelFormat for Upload, blended and linearly scaled when drawn;
    // null when the renderer cannot make it.
    SDL_Texture* Create(int width, int height);
    // Uploads the block (bottom-left origin) of width x height RGBA pixels stored
    // bottom row first, turning it into the top-row-first layout and the byte
    // order of pixelFormat.
    void Upload(SDL_Texture* target, const void* pixels, int width, int height, const RectInt& block);
    // The rows of the block of width-pixel RGBA rows (bottom row first) in
    // pixelFormat, top row first, pitch bytes apart in to.
    static void ConvertBlock(const void* pixels, int width, const RectInt& block, void* to, int pitch);

private:
    struct Entry {
        SDL_Texture* copy = nullptr;
        std::uint64_t version = 0;
        std::uint64_t generation = 0;
        std::weak_ptr<const int> life;
        bool opaque = false;
    };

    static bool AllOpaque(const Texture2D& texture, const RectInt& block);

    SDL_Renderer* renderer;
    // WritesInPlace for this renderer; the others keep no second copy in memory and take an update.
    bool writeInPlace = false;
    std::unordered_map<std::uint64_t, Entry> entries;
    // Converted rows for an update, grown as needed and never cleared first.
    std::unique_ptr<std::uint32_t[]> scratch;
    std::size_t scratchSize = 0;
};

}  // namespace engine
