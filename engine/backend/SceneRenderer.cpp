/*
 * Draws the scene's items through an SDL renderer, back to front, and skips the frame when its
 * fingerprint is that of the last one drawn. Each item's rectangle becomes a Quad in device
 * pixels, is tested against the screen and its clip, and ends in Blit, FillQuad or a triangle
 * list; items below a Mask first go to an offscreen target as one run. On a supported software
 * surface some pieces are written by ScreenPixels instead of SDL. The helpers share state that
 * must be set before they run: sourceOpaque for SetTint, the offset for QuadOf, the clip for the
 * pixel loops, and record, which collects calls for a replay while it is set.
 */
#include "engine/backend/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/backend/ScreenPixels.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/ShapeSprites.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr float pi = 3.14159265358979f;

// Rounds rather than cuts, and clamps first so that a colour beyond 0..1 cannot wrap: 0.5 gives
// 128, 1.2 gives 255.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

SDL_Color SdlColor(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// A point on the border of the unit square seen from its centre in the direction.
Vector2 SquareBorder(float radians) {
    // Dividing by the larger of the two parts stretches the direction until it meets a side: 0
    // degrees gives (1, 0.5), 45 degrees gives the corner (1, 1). The larger part is at least
    // about 0.7, so the division cannot be by zero.
    float c = std::cos(radians), s = std::sin(radians);
    float k = 0.5f / std::max(std::abs(c), std::abs(s));
    return {0.5f + c * k, 0.5f + s * k};
}

}  // namespace

// The copies hold a reference to textures, so that member has to be declared before them: it is
// then built first and destroyed after them.
SceneRenderer::SceneRenderer(SDL_Renderer* r) : textures(r), texts(r), renderer(r), copies(textures) {}

SceneRenderer::~SceneRenderer() {
    if (maskTarget) SDL_DestroyTexture(maskTarget);
    if (maskResult) SDL_DestroyTexture(maskResult);
}

// A surface ScreenPixels cannot handle leaves screen null, and all drawing then goes through SDL.
void SceneRenderer::DrawOnto(SDL_Surface* surface) { screen = ScreenPixels::Supports(surface) ? surface : nullptr; }

// Null while a render target is set: the pixel loops would otherwise write offscreen content
// straight onto the screen.
SDL_Surface* SceneRenderer::DirectScreen() const { return screen && !SDL_GetRenderTarget(renderer) ? screen : nullptr; }

// The pixel loops do not pass through SDL's clipping, so they are handed the same limits here.
SDL_Rect SceneRenderer::ClipArea() const { return clipOn ? clipRect : SDL_Rect{0, 0, screenWidth, screenHeight}; }

// Returns false when the frame was skipped and the last picture still stands. Collecting the items
// comes first, as the fingerprint is made from them; force draws whatever the fingerprint says.
bool SceneRenderer::Draw(int width, int height, bool force) {
    // Copies of pictures that were freed go at once, drawn or not: a closed
    // gallery or a scene change frees many, often a frame after the screen changed.
    textures.Sweep();
    copies.DropFreed();
    DrawOrder::Collect(items);
    const std::uint64_t fingerprint = FrameFingerprint::Of(items, width, height);
    // A frame that still drew a picture scaled by SDL is drawn once more with its copy.
    if (!force && !copies.copiesPending && drawn.Unchanged(fingerprint)) return false;
    drawn.Drawn(fingerprint);
    copies.BeginFrame(width, height);
    // Set before the search below, because CoversScreen and QuadOf measure against this size.
    screenWidth = width;
    screenHeight = height;
    drawCalls = 0;
    culled = 0;
    // What lies under the last opaque fill of the whole screen (a full-screen
    // card, a screen's backdrop) is never seen: the frame starts with that fill.
    std::size_t first = items.size();
    while (first > 0 && !CoversScreen(items[first - 1])) --first;
    // The loop stops one past the covering item, or at 0 when there is none. With the fill at
    // index 3 of 6 items it stops at 4, this steps back to 3, and three items count as culled.
    if (first > 0) --first;
    culled += static_cast<int>(first);
    // An index of 0 can mean that the first item covers the screen or that none does, so the item
    // is asked again before the clear is left out.
    if (items.empty() || !CoversScreen(items[first])) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (record) {
            Call clear;
            clear.kind = Call::Kind::Clear;
            record->push_back(std::move(clear));
        }
    }
    for (std::size_t i = first; i < items.size();) {
        if (items[i].shape.image) {
            // Draws the whole run of items below the same mask and returns the index after it, so
            // this branch does not step i itself.
            i = DrawMasked(i);
        } else {
            DrawItemOf(items[i]);
            ++i;
        }
    }
    // The next frame must not begin cut by the last item's clip, and clipOn must agree with the
    // renderer.
    if (clipOn) SetClip(false, {});
    texts.EndFrame();
    copies.EndFrame();
    return true;
}

bool SceneRenderer::CoversScreen(const DrawItem& item) const {
    if (item.kind != DrawItem::Kind::Image || item.clipped || item.shape.image) return false;
    const auto* image = static_cast<const Image*>(item.component);
    if (image->sprite || image->color.a * item.alpha < 1) return false;
    // A button's tint depends on its state and may bring the alpha below 1, so its target graphic
    // is not counted on to hide what lies below.
    if (item.button && item.button->targetGraphic.get() == image) return false;
    const Quad q = QuadOf(item.world, item.rectMin, item.rectMin + item.rectSize);
    if (q.angle != 0 || q.x > 0 || q.y > 0 || q.x + q.w < screenWidth || q.y + q.h < screenHeight) return false;
    // SDL's software renderer fills the rectangle cut to whole pixels.
    const int x = static_cast<int>(q.x), y = static_cast<int>(q.y);
    return x + static_cast<int>(q.w) >= screenWidth && y + static_cast<int>(q.h) >= screenHeight;
}

void SceneRenderer::DrawItemOf(const DrawItem& item) {
    switch (item.kind) {
        case DrawItem::Kind::Image: DrawImage(item); break;
        case DrawItem::Kind::Text: DrawText(item); break;
        case DrawItem::Kind::Sprite: DrawSprite(item); break;
        case DrawItem::Kind::Particles: DrawParticles(item); break;
    }
}

SDL_Texture* SceneRenderer::Scratch(SDL_Texture*& texture, int& width, int& height, int w, int h,
                                    SDL_TextureAccess access) {
    // Textures are kept between masks and grow on each side separately: after 200 x 50, a request
    // for 100 x 80 makes 200 x 80. The result may be larger than asked, so callers work in its top
    // left w x h pixels. When creation fails the sizes go back to 0 and the next call tries again.
    if (texture && width >= w && height >= h) return texture;
    if (texture) SDL_DestroyTexture(texture);
    width = std::max(w, width);
    height = std::max(h, height);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, width, height);
    if (!texture) width = height = 0;
    return texture;
}

// Draws consecutive items that share a mask image: the shape and the content are drawn in turn
// into one target and read back, combined pixel by pixel, and copied to the screen as a single
// picture. Returns the index after the run, also when nothing of it shows.
std::size_t SceneRenderer::DrawMasked(std::size_t first) {
    const ShapeClip shape = items[first].shape;
    std::size_t end = first;
    while (end < items.size() && items[end].shape.image == shape.image) ++end;
    // The mask's box on screen in whole pixels, cut by its clip and the screen.
    const Box b = BoundsOf(QuadOf(shape.world, shape.rectMin, shape.rectMin + shape.rectSize));
    const Box c = ClipBoxOf(items[first]);
    const int x0 = std::max(static_cast<int>(std::floor(b.x0)), static_cast<int>(c.x0));
    const int y0 = std::max(static_cast<int>(std::floor(b.y0)), static_cast<int>(c.y0));
    const int x1 = std::min(static_cast<int>(std::ceil(b.x1)), static_cast<int>(c.x1));
    const int y1 = std::min(static_cast<int>(std::ceil(b.y1)), static_cast<int>(c.y1));
    if (x1 <= x0 || y1 <= y0) {
        culled += static_cast<int>(end - first);
        return end;
    }
    const int w = x1 - x0, h = y1 - y0;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    // Dropped while the screen is still the target and calls are still recorded, so the final copy
    // is unclipped in a replay as well. The box has already been cut by the clip.
    if (clipOn) SetClip(false, {});
    if (!Scratch(maskTarget, maskTargetW, maskTargetH, w, h, SDL_TEXTUREACCESS_TARGET) ||
        !Scratch(maskResult, maskResultW, maskResultH, w, h, SDL_TEXTUREACCESS_STREAMING) ||
        SDL_SetRenderTarget(renderer, maskTarget) != 0) {
        // A renderer without offscreen targets still cuts to the rectangle.
        for (std::size_t i = first; i < end; ++i) DrawItemOf(items[i]);
        return end;
    }
    // The offscreen passes are not calls of the screen: a replay sees their result.
    std::vector<Call>* recording = record;
    record = nullptr;
    // QuadOf subtracts this offset, so the box's corner lands on the target's origin: with the box
    // at (300, 120), screen point (310, 125) is drawn at (10, 5).
    offsetX = static_cast<float>(x0);
    offsetY = static_cast<float>(y0);
    const SDL_Rect box{0, 0, w, h};
    // One offscreen drawing: the box is emptied, drawn into and read back. Blending is off for the
    // emptying, since blending a fill of alpha 0 would leave the old pixels. The clip goes before
    // the next pass, whose emptying it would cut short. Both passes use the same target, so the
    // first must be read back before the second begins.
    auto pass = [&](auto draw, std::vector<Uint32>& out) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderFillRect(renderer, &box);
        draw();
        if (clipOn) SetClip(false, {});
        out.resize(static_cast<std::size_t>(w) * h);
        SDL_RenderReadPixels(renderer, &box, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4);
    };
    pass(
        [&] {
            // The first item serves as a template and is turned into the mask's own image. It is
            // unclipped because the box is already cut, and it has full alpha and no button so
            // that fades and button states do not thin the shape; the content carries those
            // itself.
            DrawItem m = items[first];
            m.kind = DrawItem::Kind::Image;
            m.component = const_cast<Image*>(shape.image);
            m.object = shape.image->gameObject();
            m.world = shape.world;
            m.rectMin = shape.rectMin;
            m.rectSize = shape.rectSize;
            m.clipped = false;
            m.alpha = 1;
            m.button = nullptr;
            coverage = true;
            DrawImage(m);
            coverage = false;
        },
        maskShape);
    pass([&] { for (std::size_t i = first; i < end; ++i) DrawItemOf(items[i]); }, maskPixels);
    // Back to zero before anything is placed on the screen again.
    offsetX = offsetY = 0;
    SDL_SetRenderTarget(renderer, previous);
    // Drawn onto transparent black, the content's colours came out multiplied by
    // their alpha: they are divided back, and the alpha is cut by the shape's.
    for (std::size_t i = 0; i < maskPixels.size(); ++i) {
        const Uint32 c = maskPixels[i];
        // Content of alpha 128 in full red reads back as red 128. A shape alpha of 128 gives cut =
        // (128 * 128 + 127) / 255 = 64, and red becomes (128 * 255 + 64) / 128 = 255 again. An
        // alpha of 0 always gives a cut of 0, so the division by a below is not reached with zero.
        const Uint32 a = c >> 24, cut = (a * (maskShape[i] >> 24) + 127) / 255;
        if (cut == 0) {
            maskPixels[i] = 0;
            continue;
        }
        auto straight = [&](int shift) { return std::min<Uint32>(255, (((c >> shift) & 255) * 255 + a / 2) / a) << shift; };
        maskPixels[i] = cut << 24 | straight(16) | straight(8) | straight(0);
    }
    SDL_UpdateTexture(maskResult, &box, maskPixels.data(), w * 4);
    SDL_SetTextureBlendMode(maskResult, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(maskResult, 255, 255, 255);
    SDL_SetTextureAlphaMod(maskResult, 255);
    // Recording resumes just before the copy, so a replay gets one call for the whole run.
    record = recording;
    const SDL_Rect dst{x0, y0, w, h};
    ++drawCalls;
    if (record) RecordCopy(maskResult, box, dst, SDL_FLIP_NONE);
    SDL_RenderCopy(renderer, maskResult, &box, &dst);
    return end;
}

// Goes through all four corners, because on a turned quad any of them can be the outermost.
SceneRenderer::Box SceneRenderer::BoundsOf(const Quad& q) {
    Vector2 corners[4] = {q.At(0, 0), q.At(1, 0), q.At(1, 1), q.At(0, 1)};
    Box b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (Vector2 c : corners) {
        b.x0 = std::min(b.x0, c.x);
        b.x1 = std::max(b.x1, c.x);
        b.y0 = std::min(b.y0, c.y);
        b.y1 = std::max(b.y1, c.y);
    }
    return b;
}

// Clips are given with y upwards and the box has y downwards, so the clip's top becomes y0: on a
// screen 600 high, a clip from 100 to 300 gives 300 to 500. A clip wholly off the screen comes out
// with its ends crossed, which callers must test for.
SceneRenderer::Box SceneRenderer::ClipBoxOf(const DrawItem& item) const {
    Box c{0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    if (item.clipped) {
        c.x0 = std::max(c.x0, std::round(item.clip.xMin()));
        c.x1 = std::min(c.x1, std::round(item.clip.xMax()));
        c.y0 = std::max(c.y0, std::round(screenHeight - item.clip.yMax()));
        c.y1 = std::min(c.y1, std::round(screenHeight - item.clip.yMin()));
    }
    return c;
}

// Besides answering, this sets the renderer's clip for the item, so it has to run before the item
// is drawn and after its quad is known. The margin widens the bounds for content that may spill
// over its rectangle.
bool SceneRenderer::Visible(const DrawItem& item, const Quad& q, float margin) {
    const Box b = BoundsOf(q);
    const float x0 = b.x0 - margin, y0 = b.y0 - margin, x1 = b.x1 + margin, y1 = b.y1 + margin;
    // Drawn offscreen below a Mask, the clip moves with the target's origin.
    const Box c = ClipBoxOf(item);
    const float cx0 = c.x0 - offsetX, cx1 = c.x1 - offsetX, cy0 = c.y0 - offsetY, cy1 = c.y1 - offsetY;
    // Merely touching an edge does not count as visible; the last two tests catch an empty or
    // crossed clip.
    if (x1 <= cx0 || x0 >= cx1 || y1 <= cy0 || y0 >= cy1 || cx1 <= cx0 || cy1 <= cy0) {
        ++culled;
        return false;
    }
    // Only an item reaching outside its mask needs the renderer to clip it.
    bool needClip = item.clipped && (x0 < cx0 || x1 > cx1 || y0 < cy0 || y1 > cy1);
    SDL_Rect r{static_cast<int>(cx0), static_cast<int>(cy0), static_cast<int>(cx1 - cx0), static_cast<int>(cy1 - cy0)};
    // The renderer is told just when the clip differs from the current one, which also keeps
    // repeats out of the record.
    if (needClip != clipOn || (needClip && !SDL_RectEquals(&r, &clipRect))) SetClip(needClip, r);
    return true;
}

// Maps three corners of a local rectangle to the screen and derives the rest. On a screen 600
// high, a rectangle covering (100, 100) to (300, 200) with y upwards has origin (100, 500), axisX
// (200, 0) and axisY (0, -100), which gives w 200, h 100, x 100 and y 400. So x and y are the top
// left of the rectangle before it is turned about its centre.
SceneRenderer::Quad SceneRenderer::QuadOf(const Matrix2D& toWorld, Vector2 lo, Vector2 hi) const {
    const Camera& cam = Camera::main();
    auto screen = [&](Vector2 local) {
        Vector2 p = cam.WorldToScreenPoint(toWorld.Apply(local)).xy();
        return Vector2{p.x - offsetX, screenHeight - p.y - offsetY};
    };
    Quad q;
    q.origin = screen(lo);
    q.axisX = screen({hi.x, lo.y}) - q.origin;
    q.axisY = screen({lo.x, hi.y}) - q.origin;
    q.w = q.axisX.Length();
    q.h = q.axisY.Length();
    Vector2 centre = q.origin + (q.axisX + q.axisY) * 0.5f;
    q.x = centre.x - q.w / 2;
    q.y = centre.y - q.h / 2;
    // On a y-down screen an unmirrored element has its up axis turned -90 degrees
    // from its right axis; the other way round it is mirrored.
    q.flipX = Cross(q.axisX, q.axisY) > 0;
    // A mirrored item's right axis points the other way; turned back, an upright mirror image
    // keeps angle 0 instead of 180. An item mirrored top to bottom comes out as flipX with a half
    // turn.
    Vector2 right = q.flipX ? q.axisX * -1 : q.axisX;
    q.angle = std::atan2(right.y, right.x) * 180.0 / pi;
    // Rounding noise in the matrix must not push an upright item onto the slower triangle path,
    // which does not snap to pixels.
    if (std::abs(q.angle) < 1e-3) q.angle = 0;
    return q;
}

// Reads sourceOpaque, which has to describe this texture by now. Blend mode and tint stay on a
// texture between draws, so all three are set each time.
void SceneRenderer::SetTint(SDL_Texture* texture, Color tint) {
    // An opaque picture drawn at full alpha replaces what is below: no blending.
    SDL_SetTextureBlendMode(texture, sourceOpaque && tint.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(texture, Byte(tint.a));
}

// Draws a piece of the texture into a part of the quad. x and y are measured from the quad's top
// left corner before mirroring; on a mirrored quad the piece moves to the other side, so in a
// width of 100 a piece at 0 with width 30 starts at 70.
void SceneRenderer::Blit(SDL_Texture* texture, const SDL_Rect& src, const Quad& q, float x, float y, float w, float h) {
    if (w <= 0 || h <= 0 || src.w <= 0 || src.h <= 0) return;
    SDL_FRect dst{q.x + x, q.y + y, w, h};
    if (q.flipX) dst.x = q.x + q.w - x - w;
    if (q.flipY) dst.y = q.y + q.h - y - h;
    ++drawCalls;
    if (q.angle == 0) {
        // Edges on whole pixels, so the pieces of a sliced image meet without seams.
        int x0 = static_cast<int>(std::lround(dst.x)), y0 = static_cast<int>(std::lround(dst.y));
        // The far edge is rounded itself, not derived from a rounded width: a piece from 10.4 to
        // 30.6 covers 10 to 31, and its neighbour from 30.6 starts at 31. A piece whose edges
        // round to the same pixel is dropped.
        int x1 = static_cast<int>(std::lround(dst.x + dst.w)), y1 = static_cast<int>(std::lround(dst.y + dst.h));
        if (x1 <= x0 || y1 <= y0) return;
        SDL_Rect snapped{x0, y0, x1 - x0, y1 - y0};
        auto flip = static_cast<SDL_RendererFlip>((q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0));
        if (record) RecordCopy(texture, src, snapped, flip);
        // The pixel loops copy without scaling or mirroring, so they are tried for 1:1 pieces;
        // when they decline, SDL draws the piece.
        if (flip == SDL_FLIP_NONE && snapped.w == src.w && snapped.h == src.h && BlendOntoScreen(texture, src, snapped))
            return;
        if (flip == SDL_FLIP_NONE) SDL_RenderCopy(renderer, texture, &src, &snapped);
        else SDL_RenderCopyEx(renderer, texture, &src, &snapped, 0, nullptr, flip);
        return;
    }
    // Turned pieces are drawn as two triangles each: pieces that share an edge
    // share its vertices, so no background shows between them.
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    if (tw <= 0 || th <= 0) return;
    // SDL_RenderGeometry ignores the texture's colour and alpha modulation, so SetTint's values
    // are read back and put into the vertices.
    SDL_Color tint{255, 255, 255, 255};
    SDL_GetTextureColorMod(texture, &tint.r, &tint.g, &tint.b);
    SDL_GetTextureAlphaMod(texture, &tint.a);
    float radians = static_cast<float>(q.angle * 3.14159265358979 / 180.0);
    float cs = std::cos(radians), sn = std::sin(radians);
    // Pieces turn about the centre of the whole quad, not their own, which keeps a sliced image
    // together.
    float cx = q.x + q.w / 2, cy = q.y + q.h / 2;
    auto turned = [&](float px, float py) {
        float dx = px - cx, dy = py - cy;
        return SDL_FPoint{cx + dx * cs - dy * sn, cy + dx * sn + dy * cs};
    };
    float u0 = static_cast<float>(src.x) / tw, u1 = static_cast<float>(src.x + src.w) / tw;
    float v0 = static_cast<float>(src.y) / th, v1 = static_cast<float>(src.y + src.h) / th;
    // The piece's place is already mirrored above; swapping the texture coordinates mirrors its
    // contents.
    if (q.flipX) std::swap(u0, u1);
    if (q.flipY) std::swap(v0, v1);
    SDL_Vertex v[4] = {
        {turned(dst.x, dst.y), tint, {u0, v0}},
        {turned(dst.x + dst.w, dst.y), tint, {u1, v0}},
        {turned(dst.x + dst.w, dst.y + dst.h), tint, {u1, v1}},
        {turned(dst.x, dst.y + dst.h), tint, {u0, v1}},
    };
    const int index[6] = {0, 1, 2, 0, 2, 3};
    if (record) RecordGeometry(texture, v, 4, index, 6);
    SDL_RenderGeometry(renderer, texture, v, 4, index, 6);
}

// Takes tint and blend mode from the texture at this moment, so it must come after SetTint; a
// later draw of the same texture may change them.
void SceneRenderer::RecordCopy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, SDL_RendererFlip flip) {
    Call c;
    c.texture = texture;
    c.src = src;
    c.dst = dst;
    c.flip = flip;
    SDL_GetTextureColorMod(texture, &c.color.r, &c.color.g, &c.color.b);
    SDL_GetTextureAlphaMod(texture, &c.color.a);
    SDL_GetTextureBlendMode(texture, &c.blend);
    record->push_back(std::move(c));
}

void SceneRenderer::RecordGeometry(SDL_Texture* texture, const SDL_Vertex* v, int n, const int* index, int indices) {
    Call c;
    c.kind = Call::Kind::Geometry;
    c.texture = texture;
    if (texture) SDL_GetTextureBlendMode(texture, &c.blend);
    else SDL_GetRenderDrawBlendMode(renderer, &c.blend);
    // Copied, because the callers' arrays are locals or the fan that the next radial image
    // refills.
    c.vertices.assign(v, v + n);
    c.indices.assign(index, index + indices);
    record->push_back(std::move(c));
}

// Clip changes go through here so that the renderer, the fields read by ClipArea and Visible, and
// the record stay in step.
void SceneRenderer::SetClip(bool on, const SDL_Rect& r) {
    SDL_RenderSetClipRect(renderer, on ? &r : nullptr);
    clipOn = on;
    clipRect = r;
    if (!record) return;
    Call c;
    c.kind = Call::Kind::Clip;
    c.clip = on;
    c.dst = r;
    record->push_back(std::move(c));
}

void SceneRenderer::FillQuad(const Quad& q, Color tint) {
    // An opaque fill replaces what is below, which the software renderer does far
    // faster than blending.
    SDL_SetRenderDrawBlendMode(renderer, tint.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    ++drawCalls;
    if (q.angle == 0) {
        SDL_SetRenderDrawColor(renderer, Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a));
        SDL_FRect r{q.x, q.y, q.w, q.h};
        if (record) {
            Call c;
            c.kind = Call::Kind::Fill;
            c.color = SdlColor(tint);
            c.blend = tint.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            c.area = r;
            record->push_back(std::move(c));
        }
        // The call is recorded above in either case, so a replay does not depend on which way the
        // pixels are written.
        if (SDL_Surface* direct = DirectScreen()) {
            // The rectangle SDL's software renderer fills for this one.
            SDL_Rect area{static_cast<int>(r.x), static_cast<int>(r.y), std::max(static_cast<int>(r.w), 1),
                          std::max(static_cast<int>(r.h), 1)};
            // SDL may still hold earlier calls in its queue. They must reach the surface first, or
            // they would land on top of this fill.
            SDL_RenderFlush(renderer);
            if (tint.a < 1) ScreenPixels::BlendRect(direct, ClipArea(), area, SdlColor(tint));
            else ScreenPixels::FillRect(direct, ClipArea(), area, SdlColor(tint));
            return;
        }
        SDL_RenderFillRectF(renderer, &r);
        return;
    }
    SDL_Color c = SdlColor(tint);
    Vector2 p[4] = {q.At(0, 0), q.At(1, 0), q.At(1, 1), q.At(0, 1)};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{p[i].x, p[i].y}, c, {0, 0}};
    const int index[6] = {0, 1, 2, 0, 2, 3};
    if (record) RecordGeometry(nullptr, v, 4, index, 6);
    SDL_RenderGeometry(renderer, nullptr, v, 4, index, 6);
}

// Chooses the texture for a sprite and sets src to the part to draw. The flag starts false and
// only the plain picture may raise it, so results of the pixelate and mask materials are blended.
// Null means there is nothing to draw.
SDL_Texture* SceneRenderer::SourceFor(const Sprite& sprite, const std::shared_ptr<Material>& material, SDL_Rect& src) {
    sourceOpaque = false;
    if (!sprite.texture) return nullptr;
    if (material && material->shader == Material::pixelateShader) return copies.Pixelated(sprite, material, src);
    if (material && material->shader == Material::alphaMaskShader && material->TexturePointer("_Alpha"))
        return copies.Masked(sprite, material, src);
    src = SdlRect(sprite.rect, sprite.texture->height());
    return textures.Get(*sprite.texture, &sourceOpaque);
}

void SceneRenderer::DrawSimple(SDL_Texture* texture, const SDL_Rect& src, const Quad& q, Color tint) {
    SetTint(texture, tint);
    Blit(texture, src, q, 0, 0, q.w, q.h);
}

// Tries three ways in turn: the picture itself when it is within a pixel of its size on screen, a
// copy resized to that size, and last SDL's own scaling. Turned or mirrored pictures go straight
// to the last.
void SceneRenderer::DrawPicture(const Texture2D& picture, const SDL_Rect& src, const Quad& q, Color tint) {
    if (picture.width() <= 0 || picture.height() <= 0 || src.w <= 0 || src.h <= 0) return;
    if (q.angle == 0 && !q.flipX && !q.flipY) {
        // The edges are rounded as Blit rounds them, so the copy has exactly the size Blit will
        // ask for: from 10.4 with width 100.2 this is 111 - 10 = 101, where rounding the width
        // alone would give 100.
        int w = static_cast<int>(std::lround(q.x + q.w)) - static_cast<int>(std::lround(q.x));
        int h = static_cast<int>(std::lround(q.y + q.h)) - static_cast<int>(std::lround(q.y));
        // A picture made for its place (a card's thumbnail) can land a pixel
        // wider or taller as its edges round: it is copied 1:1, not rescaled.
        if (std::abs(w - src.w) <= 1 && std::abs(h - src.h) <= 1) {
            sourceOpaque = false;
            SDL_Texture* texture = textures.Get(picture, &sourceOpaque);
            if (!texture) return;
            SetTint(texture, tint);
            Blit(texture, src, q, 0, 0, static_cast<float>(src.w), static_cast<float>(src.h));
            return;
        }
        bool opaque = false;
        // The colour is in the copy; the alpha is applied as it is drawn, so a
        // picture fading in or out is resized once, not once per step of the fade.
        SDL_Color colour = SdlColor(tint);
        const Uint8 alpha = colour.a;
        colour.a = 255;
        // A picture whose alpha rounds to 0 is not worth resizing.
        if (w > 0 && h > 0 && alpha > 0)
            if (SDL_Texture* copy = copies.Scaled(picture, src, w, h, colour, opaque)) {
                // An opaque copy drawn at partial alpha has to be blended all the same.
                opaque = opaque && alpha == 255;
                sourceOpaque = opaque;
                SDL_SetTextureBlendMode(copy, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                // The tint is already in the copy's pixels; setting it here too would apply it
                // twice.
                SDL_SetTextureColorMod(copy, 255, 255, 255);
                SDL_SetTextureAlphaMod(copy, alpha);
                Blit(copy, {0, 0, w, h}, q, 0, 0, q.w, q.h);
                return;
            }
    }
    // Reached for turned and mirrored pictures, and while the resized copy is not there yet.
    sourceOpaque = false;
    if (SDL_Texture* texture = textures.Get(picture, &sourceOpaque)) DrawSimple(texture, src, q, tint);
}

// Cuts the picture into nine pieces: corners keep their size, edges stretch one way and the middle
// both. pixelsPerUnit is the number of device pixels per canvas unit at this place.
void SceneRenderer::DrawSliced(SDL_Texture* texture, const SDL_Rect& src, const Sprite& sprite, const Quad& q,
                               float pixelsPerUnit, Color tint) {
    SetTint(texture, tint);
    const SpriteBorder& b = sprite.border;
    // Borders are drawn at one canvas unit per texture pixel (at 100 pixels per
    // unit), shrunk together when the element is smaller than both borders.
    float k = pixelsPerUnit * 100 / sprite.pixelsPerUnit;
    float left = b.left * k, right = b.right * k, top = b.top * k, bottom = b.bottom * k;
    if (left + right > q.w) {
        // Borders of 20 and 20 in a width of 30 shrink by 0.75 to 15 each; the middle column is
        // then empty and Blit skips it.
        float s = q.w / (left + right);
        left *= s;
        right *= s;
    }
    if (top + bottom > q.h) {
        float s = q.h / (top + bottom);
        top *= s;
        bottom *= s;
    }
    if (sprite.panel && DrawPanel(sprite, q, left, top, tint)) return;
    const float dx[4] = {0, left, q.w - right, q.w};
    const float dy[4] = {0, top, q.h - bottom, q.h};
    const int sx[4] = {src.x, src.x + static_cast<int>(b.left), src.x + src.w - static_cast<int>(b.right), src.x + src.w};
    const int sy[4] = {src.y, src.y + static_cast<int>(b.top), src.y + src.h - static_cast<int>(b.bottom), src.y + src.h};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            SDL_Rect part{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            Blit(texture, part, q, dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]);
        }
}

// Draws a rounded panel as four corner pictures made for this exact radius and plain fills between
// them. Returns false before drawing anything when it cannot, and the caller falls back on the
// nine pieces.
bool SceneRenderer::DrawPanel(const Sprite& sprite, const Quad& q, float left, float top, Color tint) {
    if (q.angle != 0) return false;
    // Squeezed borders (a pill) take the smaller radius on both axes: round ends.
    left = top = std::min(left, top);
    const int x0 = static_cast<int>(std::lround(q.x)), x1 = static_cast<int>(std::lround(q.x + q.w));
    const int y0 = static_cast<int>(std::lround(q.y)), y1 = static_cast<int>(std::lround(q.y + q.h));
    // A pill's radius is half its height; rounding the two apart may leave it a
    // pixel too big, which the smaller side takes back.
    int r = static_cast<int>(std::lround(left));
    // A panel 21 high has a radius of 10.5, which rounds to 11, while 21 / 2 is 10: the difference
    // of 1 is taken back. A larger excess fails the next test.
    if (r - std::min(x1 - x0, y1 - y0) / 2 == 1) r = std::min(x1 - x0, y1 - y0) / 2;
    if (r < 1 || 2 * r > x1 - x0 || 2 * r > y1 - y0) return false;
    int outline = 0;
    // The outline scales with the radius: 2 on a panel of radius 16 becomes 4 at radius 32. It
    // stays at least one pixel, so a small panel keeps its line, and at most the radius.
    if (sprite.panel->outline > 0)
        outline = std::clamp(static_cast<int>(std::lround(sprite.panel->outline * left / sprite.panel->radius)), 1, r);
    const auto& corners = ShapeSprites::RoundedPanel(r, outline);
    SDL_Texture* texture = textures.Get(*corners->texture);
    if (!texture) return false;
    sourceOpaque = false;
    SetTint(texture, tint);
    // The corner squares of the (2r + 2)-pixel panel, copied 1:1 where they belong.
    const int far = r + 2;
    const int sx[2] = {0, far}, dx[2] = {x0, x1 - r}, dy[2] = {y0, y1 - r};
    // An untouched Quad stands for the screen itself, as dx and dy are already screen positions.
    const Quad screen;
    const auto side = static_cast<float>(r);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            Blit(texture, {sx[col], sx[row], r, r}, screen, static_cast<float>(dx[col]), static_cast<float>(dy[row]),
                 side, side);
    const int w = x1 - x0, h = y1 - y0;
    if (outline == 0) {
        // Whole rows where they can be: the band between the corners spans the
        // panel, so a fill or blend runs along long rows instead of short ones.
        FillRect({x0 + r, y0, w - 2 * r, r}, tint);
        FillRect({x0, y0 + r, w, h - 2 * r}, tint);
        FillRect({x0 + r, y1 - r, w - 2 * r, r}, tint);
    } else {
        // With an outline the inside stays empty: four strips join the corner pictures, the side
        // strips running between the corners.
        FillRect({x0 + r, y0, w - 2 * r, outline}, tint);
        FillRect({x0 + r, y1 - outline, w - 2 * r, outline}, tint);
        FillRect({x0, y0 + r, outline, h - 2 * r}, tint);
        FillRect({x1 - outline, y0 + r, outline, h - 2 * r}, tint);
    }
    return true;
}

// Computes the disc directly on the screen's pixels. Returns false without a direct screen or when
// the sides differ by more than a pixel, and the image is then drawn from its texture.
bool SceneRenderer::DrawCircle(const Sprite& sprite, const Quad& q, Color tint) {
    SDL_Surface* direct = DirectScreen();
    if (!direct || std::abs(q.w - q.h) > 1 || sprite.circle->radius <= 0) return false;
    // A disc looks the same turned or mirrored: only its centre and size count.
    float radius = q.w / 2;
    // A circle of radius 32 with an outline of 4, shown 32 pixels wide, has radius 16 and an
    // outline of 2.
    float outline = static_cast<float>(sprite.circle->outline) * radius / static_cast<float>(sprite.circle->radius);
    ++drawCalls;
    SDL_RenderFlush(renderer);
    ScreenPixels::BlendDisc(direct, ClipArea(), q.x + q.w / 2, q.y + q.h / 2, radius, outline, SdlColor(tint));
    return true;
}

// Each refusal comes before any pixel is written, so Blit can go on with SDL. The tint and blend
// mode are those SetTint left on the texture.
bool SceneRenderer::BlendOntoScreen(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst) {
    SDL_Surface* direct = DirectScreen();
    if (!direct) return false;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_Color c{255, 255, 255, 255};
    Uint32 format = 0;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_GetTextureColorMod(texture, &c.r, &c.g, &c.b);
    SDL_GetTextureAlphaMod(texture, &c.a);
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    // Our loops blend some three times faster than SDL's; only a streaming
    // texture's pixels can be read.
    if (blend != SDL_BLENDMODE_BLEND || format != SDL_PIXELFORMAT_ARGB8888) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, &src, &pixels, &pitch) != 0) return false;
    SDL_RenderFlush(renderer);
    ScreenPixels::BlendPixels(direct, ClipArea(), dst.x, dst.y, pixels, pitch, src.w, src.h, c);
    SDL_UnlockTexture(texture);
    return true;
}

void SceneRenderer::FillRect(const SDL_Rect& r, Color tint) {
    // FillQuad's direct path fills at least one pixel each way, so an empty strip would otherwise
    // show as a line.
    if (r.w <= 0 || r.h <= 0) return;
    Quad q;
    q.x = static_cast<float>(r.x);
    q.y = static_cast<float>(r.y);
    q.w = static_cast<float>(r.w);
    q.h = static_cast<float>(r.h);
    FillQuad(q, tint);
}

// Shows a share of the picture by cutting source and target alike, so the visible part is not
// squeezed. With a source 200 wide and an amount of 0.25 from the right, the last 50 columns go to
// the right quarter of the quad.
void SceneRenderer::DrawFilled(SDL_Texture* texture, const SDL_Rect& src, const Quad& q, const Image& image,
                               Color tint) {
    float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    if (image.fillMethod == Image::FillMethod::Radial360) {
        DrawRadial(texture, src, q, image, tint);
        return;
    }
    SetTint(texture, tint);
    SDL_Rect part = src;
    if (image.fillMethod == Image::FillMethod::Horizontal) {
        part.w = static_cast<int>(std::lround(src.w * amount));
        float w = q.w * amount;
        // Origin 0 fills from the left, 1 from the right.
        if (image.fillOrigin == 1) {
            part.x = src.x + src.w - part.w;
            Blit(texture, part, q, q.w - w, 0, w, q.h);
        } else {
            Blit(texture, part, q, 0, 0, w, q.h);
        }
    } else {
        part.h = static_cast<int>(std::lround(src.h * amount));
        float h = q.h * amount;
        // Origin 0 fills from the bottom, 1 from the top.
        if (image.fillOrigin == 1) {
            Blit(texture, part, q, 0, 0, q.w, h);
        } else {
            // Texture rows run from the top, so the lower part begins further down in the source.
            part.y = src.y + src.h - part.h;
            Blit(texture, part, q, 0, q.h - h, q.w, h);
        }
    }
}

// Draws the swept part of the picture as a fan of triangles from its centre to its border.
void SceneRenderer::DrawRadial(SDL_Texture* texture, const SDL_Rect& src, const Quad& q, const Image& image,
                               Color tint) {
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    if (tw <= 0 || th <= 0) return;
    // Origins as the four sides: bottom, right, top, left.
    const float startAngles[4] = {-90, 0, 90, 180};
    float start = startAngles[std::clamp(image.fillOrigin, 0, 3)] * pi / 180;
    // Angles grow anticlockwise here, so a clockwise fill sweeps backwards: from the top (90
    // degrees), a quarter runs to 0, the right side.
    float sweep = std::clamp(image.fillAmount, 0.0f, 1.0f) * 2 * pi * (image.fillClockwise ? -1 : 1);
    // SetTint is not needed: the tint travels in the vertices.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_Color c = SdlColor(tint);
    auto vertex = [&](Vector2 uv) {
        Vector2 p = q.At(uv.x, uv.y);
        float tu = (src.x + uv.x * src.w) / tw;
        // The unit square has y upwards and texture rows go downwards, hence 1 - uv.y.
        float tv = (src.y + (1 - uv.y) * src.h) / th;
        return SDL_Vertex{{p.x, p.y}, c, {tu, tv}};
    };
    fan.clear();
    fanIndex.clear();
    fan.push_back(vertex({0.5f, 0.5f}));
    // A full sweep steps by 5.625 degrees, so the square's corners, 45 degrees from the middle of
    // a side, fall exactly on every eighth point and are not cut off.
    constexpr int steps = 64;
    for (int i = 0; i <= steps; ++i) {
        fan.push_back(vertex(SquareBorder(start + sweep * i / steps)));
        // Vertex 0 is the centre and border point i is vertex i + 1, so each triangle joins the
        // centre to the last two points.
        if (i > 0) fanIndex.insert(fanIndex.end(), {0, i, i + 1});
    }
    ++drawCalls;
    if (record) RecordGeometry(texture, fan.data(), static_cast<int>(fan.size()), fanIndex.data(),
                               static_cast<int>(fanIndex.size()));
    SDL_RenderGeometry(renderer, texture, fan.data(), static_cast<int>(fan.size()), fanIndex.data(),
                       static_cast<int>(fanIndex.size()));
}

// Works out the tint and place of an image, then picks the cheapest way that can show it: a plain
// fill without a sprite, a computed disc, the picture path, or a texture cut or sliced to the
// image's type.
void SceneRenderer::DrawImage(const DrawItem& item) {
    auto* image = static_cast<Image*>(item.component);
    if (image->color.a <= 0) return;
    Vector2 lo = item.rectMin, size = item.rectSize;
    if (size.x <= 0 || size.y <= 0) return;
    Quad q = QuadOf(item.world, lo, lo + size);
    // Off-screen items cost no look-up of their button and groups.
    if (!Visible(item, q)) return;
    Color tint = image->color;
    if (Button* button = item.button; button && button->targetGraphic.get() == image)
        tint = tint * button->TintWithin(item.interactable);
    tint.a *= item.alpha;
    if (tint.a <= 0) return;
    // A Mask's shape is its sprite's alpha alone.
    if (coverage) tint = Color::White();
    if (!image->sprite) {
        FillQuad(q, tint);
        return;
    }
    const Sprite& sprite = *image->sprite;
    if (sprite.circle && image->type == Image::Type::Simple && !image->material && DrawCircle(sprite, q, tint)) return;
    if (!sprite.texture) return;
    // A sliced image whose sprite has no border has nothing to keep unstretched and is drawn as a
    // simple one.
    bool sliced = image->type == Image::Type::Sliced && !sprite.border.IsZero();
    if (image->preserveAspect && !sliced && sprite.rect.width > 0 && sprite.rect.height > 0) {
        // Shrink the rectangle around its centre to the sprite's shape.
        float aspect = sprite.rect.width / sprite.rect.height;
        // A square sprite in a 300 x 100 box is shown 100 x 100, starting 100 units from the left.
        // The smaller quad lies within the one already tested, so the clip set by Visible still
        // holds.
        Vector2 fit = size;
        if (size.x / size.y > aspect) fit.x = size.y * aspect;
        else fit.y = size.x / aspect;
        Vector2 fitLo = lo + (size - fit) * 0.5f;
        q = QuadOf(item.world, fitLo, fitLo + fit);
    }
    if (!sliced && image->type != Image::Type::Filled && !image->material) {
        DrawPicture(*sprite.texture, SdlRect(sprite.rect, sprite.texture->height()), q, tint);
        return;
    }
    SDL_Rect src;
    SDL_Texture* texture = SourceFor(sprite, image->material, src);
    if (!texture) return;
    if (sliced) DrawSliced(texture, src, sprite, q, q.w / size.x, tint);
    else if (image->type == Image::Type::Filled) DrawFilled(texture, src, q, *image, tint);
    else DrawSimple(texture, src, q, tint);
}

void SceneRenderer::DrawText(const DrawItem& item) {
    auto* text = static_cast<Text*>(item.component);
    if (text->text.empty()) return;
    if (text->color.a <= 0) return;
    Vector2 lo = item.rectMin, size = item.rectSize;
    if (size.x <= 0 || size.y <= 0) return;
    Quad q = QuadOf(item.world, lo, lo + size);
    // A label may spill over its box by up to a box's size (a long word, best fit's floor).
    if (!Visible(item, q, std::max(q.w, q.h))) return;
    Color tint = text->color;
    tint.a *= item.alpha;
    if (tint.a <= 0) return;
    // Device pixels per canvas unit here, scaling animations included.
    float scale = q.w / size.x;
    int boxW = static_cast<int>(std::lround(q.w)), boxH = static_cast<int>(std::lround(q.h));
    TextRenderer::Block block = texts.Get(*text, scale, boxW, boxH);
    if (!block.texture) return;
    int col = 0, row = 0;
    switch (text->alignment) {
        case TextAnchor::UpperLeft: break;
        case TextAnchor::UpperCenter: col = 1; break;
        case TextAnchor::UpperRight: col = 2; break;
        case TextAnchor::MiddleLeft: row = 1; break;
        case TextAnchor::MiddleCenter: col = 1; row = 1; break;
        case TextAnchor::MiddleRight: col = 2; row = 1; break;
        case TextAnchor::LowerLeft: row = 2; break;
        case TextAnchor::LowerCenter: col = 1; row = 2; break;
        case TextAnchor::LowerRight: col = 2; row = 2; break;
    }
    // A block larger than its box gives a negative offset and spills evenly when centred: 140
    // pixels in a box of 100 start at -20.
    float x = col == 0 ? 0 : col == 1 ? (q.w - block.width) / 2 : q.w - block.width;
    float y = row == 0 ? 0 : row == 1 ? (q.h - block.height) / 2 : q.h - block.height;
    if (q.angle == 0 && !q.flipX) {
        // Whole pixels keep the glyphs sharp.
        x = std::round(q.x + x) - q.x;
        y = std::round(q.y + y) - q.y;
    }
    sourceOpaque = false;
    SetTint(block.texture, tint);
    Quad upright = q;
    // Text stays readable on a mirrored element: its place follows the element, its letters are
    // not turned round.
    upright.flipX = false;
    Blit(block.texture, {0, 0, block.width, block.height}, upright, x, y, static_cast<float>(block.width),
         static_cast<float>(block.height));
}

void SceneRenderer::DrawSprite(const DrawItem& item) {
    auto* r = static_cast<SpriteRenderer*>(item.component);
    if (!r->sprite || !r->sprite->texture) return;
    const Sprite& sprite = *r->sprite;
    Color tint = r->color;
    if (item.inCanvas) tint.a *= item.alpha;
    if (tint.a <= 0) return;
    Vector2 size = sprite.WorldSize();
    // The pivot is a share of the size and sits at the object's origin: a sprite of 2 x 1 with
    // pivot (0.5, 0) spans -1 to 1 across and 0 to 1 up.
    Vector2 lo{-sprite.pivot.x * size.x, -sprite.pivot.y * size.y};
    Quad q = QuadOf(item.world, lo, lo + size);
    // Toggled rather than set, so a flip on an already mirrored object cancels out.
    if (r->flipX) q.flipX = !q.flipX;
    if (r->flipY) q.flipY = !q.flipY;
    if (!Visible(item, q)) return;
    if (!r->material) {
        DrawPicture(*sprite.texture, SdlRect(sprite.rect, sprite.texture->height()), q, tint);
        return;
    }
    SDL_Rect src;
    SDL_Texture* texture = SourceFor(sprite, r->material, src);
    if (texture) DrawSimple(texture, src, q, tint);
}

void SceneRenderer::DrawParticles(const DrawItem& item) {
    auto* system = static_cast<ParticleSystem*>(item.component);
    const auto& particles = system->Particles();
    if (particles.empty()) return;
    // All particles share this one dot, scaled and tinted for each.
    const auto& dot = ShapeSprites::Circle(16);
    SDL_Texture* texture = textures.Get(*dot->texture);
    if (!texture) return;
    SDL_Rect src{0, 0, dot->texture->width(), dot->texture->height()};
    sourceOpaque = false;
    float groupAlpha = item.inCanvas ? item.alpha : 1;
    // Particles do not go through Visible, so a clip left by the item before would cut them.
    if (clipOn) SetClip(false, {});
    const Matrix2D& toWorld = item.world;
    for (const ParticleSystem::Particle& p : particles) {
        Color tint = p.color;
        tint.a *= groupAlpha;
        if (tint.a <= 0) continue;
        Vector2 half{p.size / 2, p.size / 2};
        // The particle's square goes through the system's matrix, so moving, turning or scaling
        // the object carries its particles along.
        Quad q = QuadOf(toWorld, p.position - half, p.position + half);
        DrawSimple(texture, src, q, tint);
    }
}

}  // namespace engine
