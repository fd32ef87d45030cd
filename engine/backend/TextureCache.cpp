#include "engine/backend/TextureCache.h"

#include <SDL.h>


#include "engine/gfx/Texture2D.h"

namespace engine {

TextureCache::TextureCache(SDL_Renderer* r) : renderer(r) {}

TextureCache::~TextureCache() { Clear(); }

bool TextureCache::AllOpaque(const Texture2D& texture, const RectInt& block) {
    for (int y = block.y; y < block.yMax(); ++y)
        for (int x = block.x; x < block.xMax(); ++x)
            if (texture.GetPixel32(x, y).a != 255) return false;
    return true;
}

SDL_Texture* TextureCache::Get(const Texture2D& texture, bool* opaque) {
    if (texture.width() <= 0 || texture.height() <= 0) return nullptr;
    Entry& e = entries[texture.id()];
    RectInt changed;
    bool patchable = e.copy && texture.ChangedSince(e.version, e.generation, changed);
    if (!patchable) {
        if (e.copy) SDL_DestroyTexture(e.copy);
        e.copy = SDL_CreateTexture(renderer, pixelFormat, SDL_TEXTUREACCESS_STATIC, texture.width(),
                                   texture.height());
        if (!e.copy) return nullptr;
        SDL_SetTextureBlendMode(e.copy, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.copy, SDL_ScaleModeLinear);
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

void TextureCache::Upload(SDL_Texture* target, const void* pixels, int width, int height, const RectInt& block) {
    RectInt b = block.Intersect({0, 0, width, height});
    if (b.Empty()) return;
    size_t rowBytes = static_cast<size_t>(b.width) * 4;
    scratch.resize(rowBytes * b.height);
    const auto* src = static_cast<const std::uint8_t*>(pixels);
    for (int i = 0; i < b.height; ++i) {
        int textureRow = b.y + b.height - 1 - i;
        const std::uint8_t* from = src + (static_cast<size_t>(textureRow) * width + b.x) * 4;
        std::uint8_t* to = &scratch[i * rowBytes];
        for (int x = 0; x < b.width; ++x, from += 4, to += 4) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = from[3];
        }
    }
    SDL_Rect area{b.x, height - b.y - b.height, b.width, b.height};
    SDL_UpdateTexture(target, &area, scratch.data(), static_cast<int>(rowBytes));
    uploadedPixels += static_cast<std::uint64_t>(b.width) * b.height;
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
