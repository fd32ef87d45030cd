#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/backend/TextRenderer.h"
#include "engine/backend/TextureCache.h"
#include "engine/core/Rect.h"
#include "engine/core/Transform.h"
#include "engine/gfx/Color.h"
#include "engine/ui/DrawOrder.h"

namespace engine {

class Image;
class Material;
class ParticleSystem;
class Sprite;
class SpriteRenderer;
class Text;
class Texture2D;

// Draws the loaded scenes onto an SDL renderer whose target is the device screen:
// world sprites and particles first, then every canvas in drawing order. Images
// are drawn simple, sliced, filled or aspect-preserved with their tint; texts come
// from the text renderer's cache; the pixelate and alpha-mask materials are done
// on the CPU into textures that change only when their inputs do (the alpha mask
// re-uploads only the block of the mask that changed). The window and the
// headless surface both use it, so screenshots look the same in both.
class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* renderer);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears the current target (width x height device pixels) and draws every
    // active object; false, leaving the target as it is, when the screen would
    // look exactly as it did at the last draw and force is off.
    bool Draw(int width, int height, bool force = false);
    // The renderer's target surface, when blended fills and code-drawn circles may
    // be drawn straight onto its pixels (an XRGB8888 screen of our own).
    void DrawOnto(SDL_Surface* surface);

    // One SDL call of a drawn frame, as a bare replay issues it (benchmarks
    // compare the renderer with the calls it makes).
    struct Call {
        // Clear: the frame began by clearing the screen to black (it does not
        // when an opaque background covers the whole screen).
        enum class Kind { Clear, Copy, Fill, Geometry, Clip };
        Kind kind = Kind::Copy;
        SDL_Texture* texture = nullptr;
        SDL_Rect src{}, dst{};
        SDL_FRect area{};  // a fill's rectangle
        SDL_Color color{255, 255, 255, 255};
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        bool clip = false;
    };
    // Resizes a block of a picture with bilinear filtering in integers with 8-bit
    // weights, sampling at the output's pixel centres as SDL's linear scaling
    // does, and tints it as SDL modulates (v * k / 255). Each source row used is
    // filtered across once per band of output rows, into 16-bit sums, and each
    // output row then mixes two of those; the loops have no branch per pixel, so
    // they compile to vector code. A large picture's bands go to several threads.
    class Resampler {
    public:
        // The src block (SDL coordinates, top row first) of the pw x ph picture
        // (bottom row first) resized to w x h and tinted, into out (w x h pixels,
        // bottom row first). Returns whether every pixel of out is opaque.
        bool Resize(const Color32* pixels, int pw, int ph, const SDL_Rect& src, int w, int h, SDL_Color tint,
                    Color32* out);
        // The same into a texture's memory: rows top first, pitch bytes apart,
        // bytes in TextureCache::pixelFormat order.
        bool ResizeForTexture(const Color32* pixels, int pw, int ph, const SDL_Rect& src, int w, int h, SDL_Color tint,
                              void* out, int pitch);

    private:
        // One band of output rows' own scratch: the two source rows filtered
        // last and which rows they are (-1: none), and the source pixel pairs
        // of the row being filtered.
        struct Band {
            explicit Band(int w);
            std::vector<std::uint16_t> filtered[2];
            int filteredRow[2] = {-1, -1};
            std::vector<std::uint32_t> pairLeft, pairRight;
        };
        // Where the output rows go: output row y (top first) starts at first +
        // y * step bytes; swap puts red and blue the other way round.
        struct Out {
            std::uint8_t* first;
            std::ptrdiff_t step;
            bool swap;
        };
        bool Run(const Color32* pixels, int pw, int ph, const SDL_Rect& src, int w, int h, SDL_Color tint, Out out);
        // Output rows y0..y1 - 1; returns the AND of their alphas.
        std::uint8_t ResizeRows(const Color32* pixels, int pw, int ph, const SDL_Rect& src, int w, int h, int y0,
                                int y1, Out out) const;
        // A source row filtered across (four 16-bit sums per output pixel) into a slot of the band.
        void FilterRow(const Color32* row, int w, bool swap, Band& band, int slot) const;
        // Per output column: the two source columns, and per channel byte the
        // weights of the first and the second (of 256).
        std::vector<int> left, right;
        std::vector<std::uint16_t> weightLeft, weightRight;
        // The tint per channel byte.
        std::vector<std::uint16_t> tintBytes;
    };

    // When set, every call of the frames drawn is appended here.
    std::vector<Call>* record = nullptr;

    // Draw calls issued in the last frame (for benchmarks) and items left out
    // because they lay outside the screen or their mask.
    int drawCalls = 0;
    int culled = 0;
    TextureCache textures;
    TextRenderer texts;

private:
    // An element's place on screen: its unrotated rectangle in SDL coordinates
    // (top-left origin) turned by angle degrees clockwise about its centre, and
    // mirrored left-right when flipped.
    struct Quad {
        float x = 0, y = 0, w = 0, h = 0;
        double angle = 0;
        bool flipX = false;
        bool flipY = false;
        // Screen (y-down) position of the local point (u, v) of the unit square.
        Vector2 origin, axisX, axisY;
        Vector2 At(float u, float v) const { return origin + axisX * u + axisY * v; }
    };
    // A rectangle on the screen (y-down) by its edges.
    struct Box {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    // The smallest box holding the quad, turned or not.
    static Box BoundsOf(const Quad& quad);
    // The screen cut by the item's clip, on whole pixels.
    Box ClipBoxOf(const DrawItem& item) const;
    struct Pixelated {
        std::weak_ptr<Material> owner;
        SDL_Texture* copy = nullptr;
        std::uint64_t textureId = 0, version = 0, generation = 0;
        int countU = 0, countV = 0;
        Rect rect;
        int lastFrame = 0;
    };
    struct Masked {
        std::weak_ptr<Material> owner;
        SDL_Texture* copy = nullptr;
        std::vector<Color32> pixels;
        int width = 0, height = 0;
        std::uint64_t pictureId = 0, pictureVersion = 0, pictureGeneration = 0;
        std::uint64_t maskId = 0, maskVersion = 0, maskGeneration = 0;
        int lastFrame = 0;
    };

    Quad QuadOf(const Matrix2D& toWorld, Vector2 lo, Vector2 hi) const;
    // A digest of everything the items' drawing reads, equal for equal screens.
    std::uint64_t Fingerprint(int width, int height) const;
    // False when the quad (grown by margin pixels) cannot touch the screen or
    // the item's clip; otherwise sets the renderer's clip for it.
    bool Visible(const DrawItem& item, const Quad& quad, float margin = 0);
    void DrawItemOf(const DrawItem& item);
    // Whether the item is an opaque fill over the whole screen (a canvas's
    // background), which replaces every pixel: the screen needs no clearing first.
    bool CoversScreen(const DrawItem& item) const;
    // Draws the run of items below one Mask from first on: offscreen, cut to the
    // mask image's shape, then onto the screen. Returns the index after the run.
    std::size_t DrawMasked(std::size_t first);
    // A texture of at least w x h pixels (recreated larger when it is smaller).
    SDL_Texture* Scratch(SDL_Texture*& texture, int& width, int& height, int w, int h, SDL_TextureAccess access);
    void DrawImage(const DrawItem& item);
    void DrawText(const DrawItem& item);
    void DrawSprite(const DrawItem& item);
    void DrawParticles(const DrawItem& item);
    // The texture to draw the sprite with through the material, and the sprite's
    // rectangle in that texture's SDL coordinates.
    SDL_Texture* SourceFor(const Sprite& sprite, const std::shared_ptr<Material>& material, SDL_Rect& src);
    SDL_Texture* PixelatedCopy(const Sprite& sprite, const std::shared_ptr<Material>& material, SDL_Rect& src);
    SDL_Texture* MaskedCopy(const Sprite& sprite, const std::shared_ptr<Material>& material, SDL_Rect& src);
    // Copies src of texture into the part (x, y, w, h in the quad's unrotated frame) of quad.
    void Blit(SDL_Texture* texture, const SDL_Rect& src, const Quad& quad, float x, float y, float w, float h);
    void DrawSimple(SDL_Texture* texture, const SDL_Rect& src, const Quad& quad, Color tint);
    // The picture's src block drawn as it is (no material): from a copy at the
    // size it is shown when there is one, which spares uploading the whole
    // picture, else from its upload scaled by SDL.
    void DrawPicture(const Texture2D& picture, const SDL_Rect& src, const Quad& quad, Color tint);
    // The picture's src block resized to w x h and tinted (opaque tells whether
    // every pixel of it is). A picture never edited in place since its pixels
    // were set whole gets it at first sight; others once drawn so in two frames
    // running, so one that changes every frame is never copied. Null until then
    // (SDL scales it meanwhile).
    SDL_Texture* ScaledCopy(const Texture2D& picture, const SDL_Rect& src, int w, int h, SDL_Color tint, bool& opaque);
    void DrawSliced(SDL_Texture* texture, const SDL_Rect& src, const Sprite& sprite, const Quad& quad,
                    float pixelsPerUnit, Color tint);
    void DrawFilled(SDL_Texture* texture, const SDL_Rect& src, const Quad& quad, const Image& image, Color tint);
    void DrawRadial(SDL_Texture* texture, const SDL_Rect& src, const Quad& quad, const Image& image, Color tint);
    void FillQuad(const Quad& quad, Color tint);
    // A code-drawn circle straight onto the screen's pixels; false when it has to
    // be drawn from its sprite (no such screen, or squeezed out of round).
    bool DrawCircle(const Sprite& sprite, const Quad& quad, Color tint);
    // A 1:1 copy of the texture's src block blended (with its tint) at dst
    // straight onto the screen's pixels; false when SDL has to draw it (no such
    // screen, not blended, a texture whose pixels cannot be read).
    bool BlendOntoScreen(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst);
    // The screen surface while drawing onto it (not onto an offscreen target).
    SDL_Surface* DirectScreen() const;
    // The clip in force, the whole screen when none.
    SDL_Rect ClipArea() const;
    void FillRect(const SDL_Rect& r, Color tint);
    // A code-drawn panel at device scale: corners copied 1:1 from a panel of the
    // screen's radius, edges and middle filled; false when it cannot be (turned,
    // squeezed) and the ordinary sliced drawing has to do.
    bool DrawPanel(const Sprite& sprite, const Quad& quad, float left, float top, Color tint);
    void SetTint(SDL_Texture* texture, Color tint);
    void RecordCopy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, SDL_RendererFlip flip);
    void RecordGeometry(SDL_Texture* texture, const SDL_Vertex* v, int n, const int* index, int indices);
    void SetClip(bool on, const SDL_Rect& r);
    void Sweep();

    SDL_Renderer* renderer;
    SDL_Surface* screen = nullptr;
    // Whether the texture SourceFor returned last is fully opaque.
    bool sourceOpaque = false;
    int screenWidth = 0;
    int screenHeight = 0;
    int frame = 0;
    std::vector<DrawItem> items;
    std::uint64_t drawnFingerprint = 0;
    bool drawnOnce = false;
    // The clip set on the renderer (SDL coordinates), to set it only when it changes.
    bool clipOn = false;
    SDL_Rect clipRect{};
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
    // Pictures shown at a size other than their own keep a copy at that size,
    // which draws 1:1 (SDL's scaled blits are several times slower): the
    // browser's cards, the task picture, code-drawn shapes on a scaled canvas.
    struct Scaled {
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
    std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> scaled;
    // Pixels resized in this frame, so a scroll that brings many in spreads the work.
    long scaledThisFrame = 0;
    // Some picture waits for its copy: the next frame draws even if nothing changed.
    bool copiesPending = false;
    std::vector<Color32> scaledPixels;
    Resampler resampler;
    std::unordered_map<DerivedKey, Pixelated, DerivedKeyHash> pixelated;
    std::unordered_map<DerivedKey, Masked, DerivedKeyHash> masked;
    // Drawing below a Mask: the offscreen target (its origin is at offsetX,
    // offsetY of the screen), the shape and content read back from it, and the
    // texture the cut result goes on; coverage draws an image as pure shape.
    float offsetX = 0, offsetY = 0;
    bool coverage = false;
    SDL_Texture* maskTarget = nullptr;
    int maskTargetW = 0, maskTargetH = 0;
    SDL_Texture* maskResult = nullptr;
    int maskResultW = 0, maskResultH = 0;
    std::vector<Uint32> maskShape, maskPixels;
    // The radial fill's triangle fan, kept so a steady frame does not allocate.
    std::vector<SDL_Vertex> fan;
    std::vector<int> fanIndex;
};

}  // namespace engine
