/*
 * Folds what the drawing of a frame reads into one number, so that an unchanged frame can be
 * skipped. The screen size and camera go in first, then each item in drawing order: its place,
 * clip and alpha, followed by the fields its kind draws with. Whatever a drawing method starts to
 * read has to be added here as well, or a change to it alone would leave the old picture on
 * screen.
 */
#include "engine/backend/FrameFingerprint.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Camera.h"
#include "engine/core/Hash.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
void AddSprite(Hash& h, const Sprite* sprite) {
    h.Add(sprite);
    if (!sprite) return;
    const Texture2D* t = sprite->texture.get();
    h.Add(t);
    // The address alone would miss pixels edited in place, or a new picture at the address of a
    // freed one.
    if (t) {
        h.Add(t->id());
        h.Add(t->version());
        h.Add(t->generation());
    }
    for (float v : {sprite->rect.x, sprite->rect.y, sprite->rect.width, sprite->rect.height, sprite->pivot.x,
                    sprite->pivot.y, sprite->pixelsPerUnit, sprite->border.left, sprite->border.bottom,
                    sprite->border.right, sprite->border.top})
        h.Add(v);
}

void AddColor(Hash& h, Color c) {
    for (float v : {c.r, c.g, c.b, c.a}) h.Add(v);
}
}  // namespace

std::uint64_t FrameFingerprint::Of(const std::vector<DrawItem>& items, int width, int height) {
    Hash h;
    h.Add(static_cast<std::uint64_t>(width));
    h.Add(static_cast<std::uint64_t>(height));
    const Camera& cam = Camera::main();
    h.Add(cam.orthographicSize);
    h.Add(cam.position.x);
    h.Add(cam.position.y);
    for (const DrawItem& item : items) {
        h.Add(item.component);
        h.Add(item.shape.image);
        const Matrix2D& m = item.world;
        for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) h.Add(v);
        // An unclipped item's rectangle is left out, so a stale value there causes no redraw.
        if (item.clipped)
            for (float v : {item.clip.x, item.clip.y, item.clip.width, item.clip.height}) h.Add(v);
        // Outside a canvas the group alpha does not count, as in the drawing of sprites and
        // particles.
        float alpha = item.inCanvas ? item.alpha : 1;
        h.Add(alpha);
        switch (item.kind) {
            case DrawItem::Kind::Image: {
                auto* image = static_cast<Image*>(item.component);
                Vector2 lo = item.rectMin, size = item.rectSize;
                for (float v : {lo.x, lo.y, size.x, size.y, image->fillAmount}) h.Add(v);
                AddColor(h, image->color);
                // The same test as in DrawImage: a button tints its target graphic and no other
                // image, so a hover or press redraws through this colour.
                if (Button* button = item.button; button && button->targetGraphic.get() == image)
                    AddColor(h, button->TintWithin(item.interactable));
                AddSprite(h, image->sprite.get());
                h.Add(image->material.get());
                if (image->material) h.Add(image->material->Fingerprint());
                // Each field has its own bits: type from 0, fill method from 8, origin from 16,
                // the two flags at 24 and 25. The mask on the origin keeps a negative value from
                // setting all the bits above it.
                h.Add(static_cast<std::uint64_t>(image->type) | static_cast<std::uint64_t>(image->fillMethod) << 8 |
                      static_cast<std::uint64_t>(image->fillOrigin & 0xff) << 16 |
                      static_cast<std::uint64_t>(image->fillClockwise) << 24 |
                      static_cast<std::uint64_t>(image->preserveAspect) << 25);
                break;
            }
            case DrawItem::Kind::Text: {
                auto* text = static_cast<Text*>(item.component);
                Vector2 lo = item.rectMin, size = item.rectSize;
                for (float v : {lo.x, lo.y, size.x, size.y, text->lineSpacing}) h.Add(v);
                AddColor(h, text->color);
                h.Add(text->text);
                h.Add(text->font);
                // Font sizes below 65536 stay clear of the alignment, which starts at bit 16; the
                // flags sit at 24 and 25.
                h.Add(static_cast<std::uint64_t>(text->fontSize) | static_cast<std::uint64_t>(text->alignment) << 16 |
                      static_cast<std::uint64_t>(text->bestFit) << 24 | static_cast<std::uint64_t>(text->bold) << 25);
                // The two limits take a half each: 10 and 40 give 40 << 32 | 10.
                h.Add(static_cast<std::uint64_t>(text->resizeTextMinSize) |
                      static_cast<std::uint64_t>(text->resizeTextMaxSize) << 32);
                break;
            }
            case DrawItem::Kind::Sprite: {
                auto* r = static_cast<SpriteRenderer*>(item.component);
                AddColor(h, r->color);
                AddSprite(h, r->sprite.get());
                h.Add(r->material.get());
                if (r->material) h.Add(r->material->Fingerprint());
                h.Add(static_cast<std::uint64_t>(r->flipX) | static_cast<std::uint64_t>(r->flipY) << 1);
                break;
            }
            case DrawItem::Kind::Particles: {
                auto* system = static_cast<ParticleSystem*>(item.component);
                h.Add(static_cast<std::uint64_t>(system->Particles().size()));
                // Moving particles change the digest from frame to frame, so a running effect
                // keeps the screen drawing.
                for (const ParticleSystem::Particle& p : system->Particles()) {
                    for (float v : {p.position.x, p.position.y, p.size}) h.Add(v);
                    AddColor(h, p.color);
                }
                break;
            }
        }
    }
    return h.value;
}

}  // namespace engine
