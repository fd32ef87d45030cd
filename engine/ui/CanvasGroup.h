#pragma once

#include "engine/core/Component.h"

namespace engine {

// Fades and blocks a whole UI subtree at once (popups fading in, a frozen panel).
class CanvasGroup : public Component {
public:
    CanvasGroup();
    float alpha = 1;
    // False: buttons below ignore clicks (they still show).
    bool interactable = true;
    // False: the subtree lets the pointer through to what is behind it.
    bool blocksRaycasts = true;

    // The product of the alphas of every group on the object and its parents.
    static float AlphaOf(const GameObject* object);
    static bool BlocksRaycasts(const GameObject* object);
    static bool Interactable(const GameObject* object);

protected:
    bool RequiresRect() const override { return true; }
};

}  // namespace engine
