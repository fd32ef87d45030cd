#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/backend/CopyCaches.h"
#include "engine/backend/FrameFingerprint.h"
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
// the draw dispatch. It knows the scene only as DrawOrder's items (world sprites
// and particles first, then every canvas in drawing order) and draws nothing
// when the frame's fingerprint says the screen would look as it does. Images
// are drawn simple, sliced, filled or aspect-preserved with their tint; texts come
// from the text renderer's cache; materials and pictures shown at another size
// are drawn from the copy caches. The window and the headless surface both use
// it, so screenshots look the same in both.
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

    Quad QuadOf(const Matrix2D& toWorld, Vector2 lo, Vector2 hi) const;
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
    // Copies src of texture into the part (x, y, w, h in the quad's unrotated frame) of quad.
    void Blit(SDL_Texture* texture, const SDL_Rect& src, const Quad& quad, float x, float y, float w, float h);
    void DrawSimple(SDL_Texture* texture, const SDL_Rect& src, const Quad& quad, Color tint);
    // The picture's src block drawn as it is (no material): from a copy at the
    // size it is shown when there is one, which spares uploading the whole
    // picture, else from its upload scaled by SDL.
    void DrawPicture(const Texture2D& picture, const SDL_Rect& src, const Quad& quad, Color tint);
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

    SDL_Renderer* renderer;
    SDL_Surface* screen = nullptr;
    // Whether the texture SourceFor returned last is fully opaque.
    bool sourceOpaque = false;
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<DrawItem> items;
    FrameFingerprint drawn;
    // The clip set on the renderer (SDL coordinates), to set it only when it changes.
    bool clipOn = false;
    SDL_Rect clipRect{};
    CopyCaches copies;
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
