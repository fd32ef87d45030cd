/*
 * Works out group effects by walking from an object, itself included, up through its parents on
 * each call, skipping disabled groups.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/DrawOrder.h"

namespace engine {

CanvasGroup::CanvasGroup() { SetDrawTag(static_cast<int>(DrawTag::Group)); }

float CanvasGroup::AlphaOf(const GameObject* object) {
    float a = 1;
    // Alphas multiply: 0.5 inside 0.5 gives 0.25.
    for (const GameObject* o = object; o; o = o->parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) a *= g->alpha;
    return a;
}

bool CanvasGroup::BlocksRaycasts(const GameObject* object) {
    for (const GameObject* o = object; o; o = o->parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts) return false;
    return true;
}

bool CanvasGroup::Interactable(const GameObject* object) {
    // One non-interactable group is enough; a group further in cannot undo it.
    for (const GameObject* o = object; o; o = o->parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
    return true;
}

}  // namespace engine
