/*
 * Builds and keeps altered copies of pictures as SDL textures: cut into blocks, combined with an
 * alpha mask, or resized and tinted. A lookup finds its entry, stamps it with the current frame
 * and remakes the copy when the recorded versions no longer match the source. BeginFrame has to
 * come before the frame's Scaled calls, since it sets the screen size and clears the pixel count
 * they are limited by. EndFrame advances the frame number that the periodic sweep measures age
 * with. A null result means there is no copy to draw for this call.
 */
#include "engine/backend/CopyCaches.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Material.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"

namespace engine {

namespace {

// Serves as both the sweep period and the age limit, in frames, so an unused copy goes 121 to 240
// frames after its last use.
constexpr int sweepEvery = 120;

}  // namespace

// Converts a rect measured from the bottom of the texture to SDL's, measured from the top: in a
// texture 100 high, y 10 with height 30 becomes y 60.
SDL_Rect SdlRect(const Rect& r, int textureHeight) {
    int x = static_cast<int>(std::lround(r.x));
    int w = static_cast<int>(std::lround(r.width));
    int h = static_cast<int>(std::lround(r.height));
    int y = textureHeight - static_cast<int>(std::lround(r.y)) - h;
    return {x, y, w, h};
}

CopyCaches::CopyCaches(TextureCache& cache) : textures(cache) {}

// The maps hold raw SDL textures, so erasing or overwriting an entry frees nothing by itself; the
// copy has to be destroyed first, here and elsewhere in this class.
CopyCaches::~CopyCaches() {
    for (auto& [m, p] : pixelated)
        if (p.copy) SDL_DestroyTexture(p.copy);
    for (auto& [m, p] : masked)
        if (p.copy) SDL_DestroyTexture(p.copy);
    for (auto& [k, p] : scaled)
        if (p.copy) SDL_DestroyTexture(p.copy);
}

// Frees resized copies of pictures that no longer exist without waiting for them to age, as Sweep
// judges these copies by last use alone.
void CopyCaches::DropFreed() {
    std::erase_if(scaled, [](auto& entry) {
        if (!entry.second.life.expired()) return false;
        if (entry.second.copy) SDL_DestroyTexture(entry.second.copy);
        return true;
    });
}

void CopyCaches::BeginFrame(int width, int height) {
    copiesPending = false;
    screenWidth = width;
    screenHeight = height;
    scaledThisFrame = 0;
}

void CopyCaches::EndFrame() {
    if (++frame % sweepEvery == 0) Sweep();
}

SDL_Texture* CopyCaches::Pixelated(const Sprite& sprite, const std::shared_ptr<Material>& material, SDL_Rect& src) {
    const Texture2D& tex = *sprite.texture;
    // At least one block, and no more blocks than the sprite has whole pixels across, so a count
    // of 0 becomes 1.
    int u = std::clamp(static_cast<int>(std::lround(material->GetFloat("_PixelCountU", 1))), 1,
                       std::max(1, static_cast<int>(sprite.rect.width)));
    int v = std::clamp(static_cast<int>(std::lround(material->GetFloat("_PixelCountV", 1))), 1,
                       std::max(1, static_cast<int>(sprite.rect.height)));
    Pixelation& p = pixelated[{material.get(), tex.id()}];
    p.lastFrame = frame;
    // The key holds a plain address, which a new material may get after the old one is freed.
    // Comparing the locked owner tells the two apart.
    bool fresh = p.copy && p.owner.lock() == material && p.textureId == tex.id() && p.version == tex.version() &&
                 p.generation == tex.generation() && p.countU == u && p.countV == v && p.rect == sprite.rect;
    if (!fresh) {
        // The texture is exactly u x v, so it is replaced only when the counts change; a changed
        // picture or rect refills the same one.
        if (p.copy && (p.countU != u || p.countV != v)) {
            SDL_DestroyTexture(p.copy);
            p.copy = nullptr;
        }
        if (!p.copy) {
            p.copy = textures.Create(u, v);
            if (!p.copy) return nullptr;
            // Keeps the block edges hard when the small texture is stretched.
            SDL_SetTextureScaleMode(p.copy, SDL_ScaleModeNearest);
        }
        // Each block takes the colour at its centre, as the shader samples the
        // picture once per block.
        std::vector<Color32> blocks(static_cast<size_t>(u) * v);
        for (int by = 0; by < v; ++by)
            for (int bx = 0; bx < u; ++bx) {
                // With a sprite 100 wide at x 0 and 4 blocks, block 1 reads column 37 (1.5 * 100 /
                // 4, cut down).
                int x = static_cast<int>(sprite.rect.x + (bx + 0.5f) * sprite.rect.width / u);
                int y = static_cast<int>(sprite.rect.y + (by + 0.5f) * sprite.rect.height / v);
                blocks[static_cast<size_t>(by) * u + bx] = tex.GetPixel32(std::clamp(x, 0, tex.width() - 1),
                                                                          std::clamp(y, 0, tex.height() - 1));
            }
        textures.Upload(p.copy, blocks.data(), u, v, {0, 0, u, v});
        p.owner = material;
        p.textureId = tex.id();
        p.version = tex.version();
        p.generation = tex.generation();
        p.countU = u;
        p.countV = v;
        p.rect = sprite.rect;
    }
    src = {0, 0, u, v};
    return p.copy;
}

// The copy covers the whole picture, not just the sprite, so src stays the sprite's own place in
// it and sprites sharing a picture and material share one copy.
SDL_Texture* CopyCaches::Masked(const Sprite& sprite, const std::shared_ptr<Material>& material, SDL_Rect& src) {
    const Texture2D& pic = *sprite.texture;
    const Texture2D& mask = *material->TexturePointer("_Alpha");
    int w = pic.width(), h = pic.height();
    src = SdlRect(sprite.rect, h);
    if (w <= 0 || h <= 0 || mask.width() <= 0 || mask.height() <= 0) return nullptr;
    AlphaMasked& m = masked[{material.get(), pic.id()}];
    m.lastFrame = frame;
    RectInt block;
    RectInt pictureBlock;
    bool same = m.copy && m.owner.lock() == material && m.pictureId == pic.id() && m.maskId == mask.id() &&
                m.width == w && m.height == h;
    // Patching needs an unchanged picture and a mask that can name its changed block. A mask
    // edited bit by bit then costs only the touched area; otherwise the copy is rebuilt whole.
    bool patch = same && pic.ChangedSince(m.pictureVersion, m.pictureGeneration, pictureBlock) &&
                 pictureBlock.Empty() && mask.ChangedSince(m.maskVersion, m.maskGeneration, block);
    if (!patch) {
        if (m.copy) SDL_DestroyTexture(m.copy);
        m.copy = textures.Create(w, h);
        if (!m.copy) return nullptr;
        m.pixels.assign(static_cast<size_t>(w) * h, Color32{});
        m.width = w;
        m.height = h;
        block = {0, 0, w, h};
    } else if (!block.Empty()) {
        // The changed block of the mask, in picture pixels.
        int x0 = block.x * w / mask.width(), y0 = block.y * h / mask.height();
        // The start rounds down and the end up, so partly covered pixels are redone too: mask
        // columns 3 to 5 (end excluded) of 100, on a picture 250 wide, give 7 to 13.
        int x1 = (block.xMax() * w + mask.width() - 1) / mask.width();
        int y1 = (block.yMax() * h + mask.height() - 1) / mask.height();
        block = RectInt{x0, y0, x1 - x0, y1 - y0}.Intersect({0, 0, w, h});
    }
    if (!block.Empty()) {
        for (int y = block.y; y < block.yMax(); ++y) {
            int my = std::min(mask.height() - 1, y * mask.height() / h);
            for (int x = block.x; x < block.xMax(); ++x) {
                int mx = std::min(mask.width() - 1, x * mask.width() / w);
                Color32 c = pic.GetPixel32(x, y);
                // Multiplies the two alphas on a 0 to 255 scale: 200 under a mask of 128 gives
                // 100.
                c.a = static_cast<uint8_t>(c.a * mask.GetPixel32(mx, my).a / 255);
                m.pixels[static_cast<size_t>(y) * w + x] = c;
            }
        }
        textures.Upload(m.copy, m.pixels.data(), w, h, block);
    }
    m.owner = material;
    m.pictureId = pic.id();
    m.pictureVersion = pic.version();
    m.pictureGeneration = pic.generation();
    m.maskId = mask.id();
    m.maskVersion = mask.version();
    m.maskGeneration = mask.generation();
    return m.copy;
}

// The value of opaque counts only when a texture is returned; some null returns leave it untouched
// or stale.
SDL_Texture* CopyCaches::Scaled(const Texture2D& picture, const SDL_Rect& src, int w, int h, SDL_Color tint,
                                bool& opaque) {
    // Beyond a screen's worth a copy costs more memory than it saves time.
    if (static_cast<long>(w) * h > static_cast<long>(screenWidth) * screenHeight) return nullptr;
    std::uint32_t tintKey = static_cast<std::uint32_t>(tint.r) << 24 | static_cast<std::uint32_t>(tint.g) << 16 |
                            static_cast<std::uint32_t>(tint.b) << 8 | tint.a;
    // The source rect is not in the key but compared below, so another part of the picture at the
    // same size and tint replaces the entry.
    Resized& e = scaled[{picture.id(), w, h, tintKey}];
    bool current = e.version == picture.version() && e.generation == picture.generation() &&
                   SDL_RectEquals(&e.src, &src) && !e.life.expired();
    e.lastFrame = frame;
    opaque = e.opaque;
    if (current && e.copy) return e.copy;
    if (!current || !e.seen) {
        // Pixels only ever set whole (decoded, made at once) are taken to stay:
        // their copy is made now. A picture edited in place waits for a second
        // sighting unchanged, so one changing every frame (scratching) is never
        // copied; so does a picture whose copy went stale.
        const bool firstSight = !e.seen && !e.copy;
        const bool still = picture.version() == picture.generation();
        if (e.copy) SDL_DestroyTexture(e.copy);
        e = Resized{};
        e.life = picture.LifeToken();
        e.version = picture.version();
        e.generation = picture.generation();
        e.src = src;
        e.lastFrame = frame;
        e.seen = true;
        // The entry is now marked seen, so the next call with nothing changed skips this block and
        // goes on to make the copy.
        if (!firstSight || !still) {
            copiesPending = true;
            return nullptr;
        }
    }
#ifdef __EMSCRIPTEN__
    // A page's frame is one task of the browser's, which must stay short.
    constexpr long budgetPixels = 1 << 18;
#else
    constexpr long budgetPixels = 1 << 20;
#endif
    // Tests what was spent before this copy, so one that crosses the limit is still made and a
    // large picture is not put off forever. A refused entry stays seen and tries again on a later
    // call.
    if (scaledThisFrame > budgetPixels) {
        copiesPending = true;
        return nullptr;
    }
    scaledThisFrame += static_cast<long>(w) * h;
    e.copy = textures.Create(w, h);
    if (!e.copy) return nullptr;
    // A software renderer's copy is resized straight into its memory.
    void* memory = nullptr;
    int pitch = 0;
    // If the lock fails, the ordinary upload below fills the same texture.
    if (textures.WritesInPlace() && SDL_LockTexture(e.copy, nullptr, &memory, &pitch) == 0) {
        e.opaque = opaque = resampler.ResizeForTexture(picture.Data(), picture.width(), picture.height(), src, w, h,
                                                        tint, memory, pitch);
        SDL_UnlockTexture(e.copy);
        // This path does not go through Upload, so its pixels are counted here.
        textures.uploadedPixels += static_cast<std::uint64_t>(w) * h;
        return e.copy;
    }
    scaledPixels.resize(static_cast<std::size_t>(w) * h);
    e.opaque = opaque =
        resampler.Resize(picture.Data(), picture.width(), picture.height(), src, w, h, tint, scaledPixels.data());
    textures.Upload(e.copy, scaledPixels.data(), w, h, {0, 0, w, h});
    return e.copy;
}

// Blocked and masked copies also go once their material is gone, whatever their age. Erasing
// returns the next entry, so the loops step forward only when they keep one.
void CopyCaches::Sweep() {
    auto dropExpired = [this](auto& cache) {
        for (auto it = cache.begin(); it != cache.end();) {
            if (it->second.owner.expired() || frame - it->second.lastFrame > sweepEvery) {
                if (it->second.copy) SDL_DestroyTexture(it->second.copy);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    dropExpired(pixelated);
    dropExpired(masked);
    for (auto it = scaled.begin(); it != scaled.end();) {
        if (frame - it->second.lastFrame > sweepEvery) {
            if (it->second.copy) SDL_DestroyTexture(it->second.copy);
            it = scaled.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
