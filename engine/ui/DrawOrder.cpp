#include "engine/ui/DrawOrder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PopupMotion.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/SpriteRenderer.h"

namespace engine {

namespace {
struct Walk {
    std::vector<DrawItem>& out;
    int groups = 0;
    int sequence = 0;
};

// What the walk passes down: the clip (none, or the intersection of the masks
// above), the parent's placement and the groups' alpha and interactable so far.
struct Clip {
    bool on = false;
    Rect rect;
    ShapeClip shape;
    bool placed = false;
    Matrix2D world;
    Vector2 size;
    float alpha = 1;
    bool interactable = true;
};

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool FarOutside(const Rect& r, const Rect& clip) {
    return r.xMax() + r.width < clip.xMin() || r.xMin() - r.width > clip.xMax() || r.yMax() + r.height < clip.yMin() ||
           r.yMin() - r.height > clip.yMax();
}

// cell: o is a child of a layout group, placed in a cell of its own.
void Visit(Walk& w, GameObject* o, bool inCanvas, int order, int group, Clip clip, bool lingering = false,
           bool cell = false) {
    // A closed popup's picture lingers while it fades: its turned-off root and
    // what is switched on below it are still drawn, though nothing can hit them.
    if (lingering) {
        if (!o->activeSelf()) return;
    } else if (!o->activeInHierarchy() || o->IsDestroying()) {
        if (o->IsDestroying() || !PopupMotion::IsLingering(o)) return;
        if (o->parent() && !o->parent()->activeInHierarchy()) return;
        lingering = true;
    }
    // A cell of a scrolling list far outside its mask (a card many rows away) is
    // not walked at all: what is on a cell stays within about its size.
    if (cell && clip.on && o->transform.isRect && FarOutside(RectTransformUtility::ScreenRect(o), clip.rect)) return;
    const auto& components = o->Components();
    // As LocalToWorld and RectSize work it out, from the parent's values.
    const Vector2 size = o->RectSizeIn(clip.size);
    const Vector2 rectMin{-o->transform.pivot.x * size.x, -o->transform.pivot.y * size.y};
    const Matrix2D local = o->LocalMatrixIn(clip.size);
    clip.world = clip.placed ? clip.world * local : local;
    clip.placed = true;
    clip.size = size;
    Button* button = nullptr;
    bool groupSeen = false;
    bool laysOut = false;
    for (const auto& owned : components) {
        Component* c = owned.get();
        if (c->IsDestroying()) continue;
        // The first of each, as GetComponent finds it.
        if (c->drawTag() == static_cast<int>(DrawTag::Group) && !groupSeen) {
            groupSeen = true;
            auto* g = static_cast<CanvasGroup*>(c);
            if (g->enabled()) {
                clip.alpha *= g->alpha;
                clip.interactable = clip.interactable && g->interactable;
            }
        }
        if (c->drawTag() == static_cast<int>(DrawTag::Button) && !button) button = static_cast<Button*>(c);
        if (c->drawTag() == static_cast<int>(DrawTag::Layout) && c->enabled()) laysOut = true;
    }
    for (const auto& owned : components) {
        Component* c = owned.get();
        if (c->drawTag() != static_cast<int>(DrawTag::Canvas) || !c->enabled()) continue;
        auto* canvas = static_cast<Canvas*>(c);
        if (inCanvas && !canvas->overrideSorting) break;
        inCanvas = true;
        order = canvas->sortingOrder;
        group = ++w.groups;
        break;
    }
    // A Mask's shape cuts what is below it, not its own image.
    ShapeClip below = clip.shape;
    for (const auto& owned : components) {
        Component* c = owned.get();
        const auto tag = static_cast<DrawTag>(c->drawTag());
        if ((tag != DrawTag::Mask && tag != DrawTag::ShapeMask) || !c->enabled() || !inCanvas) continue;
        Rect r = RectTransformUtility::ScreenRect(o);
        clip.rect = clip.on ? Intersect(clip.rect, r) : r;
        clip.on = true;
        if (tag != DrawTag::ShapeMask) continue;
        for (const auto& other : components)
            if (other->drawTag() == static_cast<int>(DrawTag::Image) && other->enabled() && !other->IsDestroying()) {
                below = {static_cast<const Image*>(other.get()), clip.world, rectMin, size};
                break;
            }
    }
    for (const auto& owned : components) {
        Component* c = owned.get();
        auto tag = static_cast<DrawTag>(c->drawTag());
        if (tag == DrawTag::None || tag == DrawTag::Canvas || tag == DrawTag::Mask || tag == DrawTag::Group ||
            tag == DrawTag::Button || tag == DrawTag::ShapeMask || tag == DrawTag::Layout || !c->enabled())
            continue;
        DrawItem::Kind kind = tag == DrawTag::Sprite  ? DrawItem::Kind::Sprite
                              : tag == DrawTag::Image ? DrawItem::Kind::Image
                              : tag == DrawTag::Text  ? DrawItem::Kind::Text
                                                      : DrawItem::Kind::Particles;
        // UI graphics need a canvas; world sprites sort by their own order.
        if (!inCanvas && (kind == DrawItem::Kind::Image || kind == DrawItem::Kind::Text)) continue;
        int itemOrder = order;
        if (kind == DrawItem::Kind::Sprite && !inCanvas) itemOrder = static_cast<SpriteRenderer*>(c)->sortingOrder;
        DrawItem& item = w.out.emplace_back();
        item.kind = kind;
        item.object = o;
        item.component = c;
        item.sortingOrder = itemOrder;
        item.inCanvas = inCanvas;
        item.group = inCanvas ? group : 0;
        item.sequence = w.sequence++;
        item.clipped = clip.on;
        item.clip = clip.rect;
        item.lingering = lingering;
        item.world = clip.world;
        item.rectSize = size;
        item.rectMin = rectMin;
        item.alpha = clip.alpha;
        item.interactable = clip.interactable;
        item.button = button;
        item.shape = clip.shape;
    }
    clip.shape = below;
    for (int i = 0; i < o->childCount(); ++i)
        Visit(w, o->GetChild(i), inCanvas, order, group, clip, lingering, laysOut);
}
}  // namespace

void DrawOrder::Collect(std::vector<DrawItem>& out) {
    out.clear();
    Walk w{out};
    for (Scene* scene : {&SceneManager::GetActiveScene(), &SceneManager::DontDestroyScene()})
        for (std::size_t i = 0; i < scene->roots.size(); ++i) Visit(w, scene->roots[i].get(), false, 0, 0, {});
    std::sort(out.begin(), out.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.inCanvas != b.inCanvas) return !a.inCanvas;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.group != b.group) return a.group < b.group;
        return a.sequence < b.sequence;
    });
}

}  // namespace engine
