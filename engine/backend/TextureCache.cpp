#include "engine/backend/TextureCache.h"

#include <SDL.h>

#include <bit>
#include <cstring>

#include "engine/gfx/Texture2D.h"

namespace engine {

namespace {

// One RGBA pixel (bytes red, green, blue, alpha) in the byte order blue, green,
// red, alpha: red and blue trade places. On a little-endian machine that is a
// swap of two bytes of the word, which compilers turn into vector code.
inline std::uint32_t ToBgra(std::uint32_t p) {
    if constexpr (std::endian::native == std::endian::little)
        return (p & 0xff00ff00u) | (p >> 16 & 0xffu) | (p & 0xffu) << 16;
    else
        return (p & 0x00ff00ffu) | (p >> 16 & 0xff00u) | (p & 0xff00u) << 16;
}

}  // namespace

bool TextureCache::WritesInPlace(SDL_Renderer* r) {
    SDL_RendererInfo info;
    return r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

TextureCache::TextureCache(SDL_Renderer* r) : renderer(r), writeInPlace(WritesInPlace(r)) {}

TextureCache::~TextureCache() { Clear(); }

bool TextureCache::AllOpaque(const Texture2D& texture, const RectInt& block) {
    // Row by row the alpha bytes are and-ed together, which needs no branch per pixel.
    const Color32* pixels = texture.Data();
    for (int y = block.y; y < block.yMax(); ++y) {
        const Color32* row = pixels + static_cast<std::size_t>(y) * texture.width() + block.x;
        std::uint8_t all = 255;
        for (int x = 0; x < block.width; ++x) all &= row[x].a;
        if (all != 255) return false;
    }
    return true;
}

SDL_Texture* TextureCache::Create(int width, int height) {
    SDL_Texture* t = SDL_CreateTexture(renderer, pixelFormat,
                                       writeInPlace ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width,
                                       height);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

SDL_Texture* TextureCache::Get(const Texture2D& texture, bool* opaque) {
    if (texture.width() <= 0 || texture.height() <= 0) return nullptr;
    Entry& e = entries[texture.id()];
    RectInt changed;
    bool patchable = e.copy && texture.ChangedSince(e.version, e.generation, changed);
    if (!patchable) {
        if (e.copy) SDL_DestroyTexture(e.copy);
        e.copy = Create(texture.width(), texture.height());
        if (!e.copy) return nullptr;
        e.life = texture.LifeToken();
        changed = {0, 0, texture.width(), texture.height()};
        e.opaque = AllOpaque(texture, changed);
    } else if (e.opaque && !changed.Empty()) {
        // A block can only take opacity away as far as we know; regaining it
        // would need a scan of the whole picture.
        e.opaque = AllOpaque(texture, changed);
    }
    if (!changed.Empty()) Upload(e.copy, texture.Data(), texture.width(), texture.height(), changed);
    if (opaque) *opaque = e.opaque;
    e.version = texture.version();
    e.generation = texture.generation();
    return e.copy;
}

void TextureCache::ConvertBlock(const void* pixels, int width, const RectInt& b, void* to, int pitch) {
    // Words are moved with memcpy, which compiles to plain loads and stores; the
    // block's size is held apart, as the stores could otherwise change it.
    const auto* src = static_cast<const std::uint8_t*>(pixels);
    const int bw = b.width, bh = b.height, top = b.y + b.height - 1;
    for (int i = 0; i < bh; ++i) {
        const std::uint8_t* from = src + (static_cast<std::size_t>(top - i) * width + b.x) * 4;
        std::uint8_t* row = static_cast<std::uint8_t*>(to) + static_cast<std::size_t>(i) * pitch;
        for (int x = 0; x < bw; ++x) {
            std::uint32_t p;
            std::memcpy(&p, from + x * 4, 4);
            p = ToBgra(p);
            std::memcpy(row + x * 4, &p, 4);
        }
    }
}

void TextureCache::Upload(SDL_Texture* target, const void* pixels, int width, int height, const RectInt& block) {
    RectInt b = block.Intersect({0, 0, width, height});
    if (b.Empty()) return;
    SDL_Rect area{b.x, height - b.y - b.height, b.width, b.height};
    uploadedPixels += static_cast<std::uint64_t>(b.width) * b.height;
    void* place = nullptr;
    int pitch = 0;
    if (writeInPlace && SDL_LockTexture(target, &area, &place, &pitch) == 0) {
        ConvertBlock(pixels, width, b, place, pitch);
        SDL_UnlockTexture(target);
        return;
    }
    const std::size_t count = static_cast<std::size_t>(b.width) * b.height;
    if (scratchSize < count) {
        // Left unset: every word is written before it is read.
        scratch.reset(new std::uint32_t[count]);
        scratchSize = count;
    }
    ConvertBlock(pixels, width, b, scratch.get(), b.width * 4);
    SDL_UpdateTexture(target, &area, scratch.get(), b.width * 4);
}

void TextureCache::Sweep() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.life.expired()) {
            if (it->second.copy) SDL_DestroyTexture(it->second.copy);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::Clear() {
    for (auto& [id, e] : entries)
        if (e.copy) SDL_DestroyTexture(e.copy);
    entries.clear();
}

}  // namespace engine
