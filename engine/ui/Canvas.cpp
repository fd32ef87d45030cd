/*
 * Fits root canvases to the screen and the camera, and keeps the list of enabled canvases. A
 * nested canvas takes its scale from the outermost canvas, and its sorting order from its parent
 * unless it overrides it.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {

namespace {
std::vector<Canvas*>& AllCanvases();

Canvas* ParentCanvas(const Canvas* c) {
    GameObject* p = c->gameObject()->parent();
    // Starts at the parent object, so a canvas is not found as its own parent.
    return p ? p->GetComponentInParent<Canvas>() : nullptr;
}
}  // namespace

bool Canvas::isRootCanvas() const { return ParentCanvas(this) == nullptr; }

float Canvas::scaleFactor() const {
    const Canvas* root = this;
    while (Canvas* p = ParentCanvas(root)) root = p;
    auto* scaler = root->GetComponent<CanvasScaler>();
    return scaler ? scaler->ScaleFactorFor(Screen::width, Screen::height) : 1.0f;
}

int Canvas::EffectiveSortingOrder() const {
    if (overrideSorting) return sortingOrder;
    Canvas* p = ParentCanvas(this);
    return p ? p->EffectiveSortingOrder() : sortingOrder;
}

void Canvas::Refresh() {
    if (!isRootCanvas()) return;
    float k = scaleFactor();
    Transform& t = transform();
    // A screen 1460 pixels wide at k = 2 is 730 canvas units wide.
    t.sizeDelta = {Screen::width / k, Screen::height / k};
    t.pivot = {0.5f, 0.5f};
    t.anchoredPosition = {0, 0};
    const Camera& cam = Camera::main();
    t.localPosition = {cam.position.x, cam.position.y, 0};
    // One canvas unit covers k pixels: k = 2 at 100 pixels per world unit gives 0.02.
    float worldPerUnit = k / cam.PixelsPerUnit();
    t.localScale = {worldPerUnit, worldPerUnit, 1};
    t.localRotation = 0;
}

namespace {
std::vector<Canvas*>& AllCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

// Nested canvases are listed too; Refresh() returns early for them.
const std::vector<Canvas*>& Canvas::Roots() { return AllCanvases(); }

void Canvas::Awake() { Refresh(); }

void Canvas::OnEnable() {
    AllCanvases().push_back(this);
    Refresh();
}

void Canvas::OnDisable() { std::erase(AllCanvases(), this); }

}  // namespace engine
