#include "engine/ui/DrawOrder.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
struct Walk {
    std::vector<DrawItem>& out;
    int groups = 0;
    int sequence = 0;
};

void Visit(Walk& w, GameObject* o, bool inCanvas, int order, int group) {
    if (!o->activeInHierarchy() || o->IsDestroying()) return;
    if (auto* canvas = o->GetComponent<Canvas>(); canvas && canvas->enabled() && (!inCanvas || canvas->overrideSorting)) {
        inCanvas = true;
        order = canvas->sortingOrder;
        group = ++w.groups;
    }
    for (const auto& owned : o->Components()) {
        Component* c = owned.get();
        if (!c->enabled()) continue;
        DrawItem::Kind kind;
        int itemOrder = order;
        if (dynamic_cast<Image*>(c)) {
            kind = DrawItem::Kind::Image;
        } else if (dynamic_cast<Text*>(c)) {
            kind = DrawItem::Kind::Text;
        } else if (auto* s = dynamic_cast<SpriteRenderer*>(c)) {
            kind = DrawItem::Kind::Sprite;
            if (!inCanvas) itemOrder = s->sortingOrder;
        } else if (dynamic_cast<ParticleSystem*>(c)) {
            kind = DrawItem::Kind::Particles;
        } else {
            continue;
        }
        if (!inCanvas && (kind == DrawItem::Kind::Image || kind == DrawItem::Kind::Text)) continue;
        w.out.push_back({kind, o, c, itemOrder, inCanvas, inCanvas ? group : 0, w.sequence++});
    }
    for (int i = 0; i < o->childCount(); ++i) Visit(w, o->GetChild(i), inCanvas, order, group);
}
}  // namespace

void DrawOrder::Collect(std::vector<DrawItem>& out) {
    out.clear();
    Walk w{out};
    for (Scene* scene : {&SceneManager::GetActiveScene(), &SceneManager::DontDestroyScene()})
        for (std::size_t i = 0; i < scene->roots.size(); ++i) Visit(w, scene->roots[i].get(), false, 0, 0);
    std::sort(out.begin(), out.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.inCanvas != b.inCanvas) return !a.inCanvas;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.group != b.group) return a.group < b.group;
        return a.sequence < b.sequence;
    });
}

}  // namespace engine
