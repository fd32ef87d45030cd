/*
 * Rebuilds a picture, with what lies under and over it, as enlarged copies on a layer of its own,
 * and holds the game still meanwhile. Open works out the target rectangle, copies the graphics
 * into it back to front, pauses the level and registers the look as the open one. Close and
 * OnDestroy both lead to Resume, which puts back the state that Pause saved.
 */
#include "ui/CloserLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PopupMotion.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "level/LevelManager.h"

namespace ui {

using engine::GameObject;
using engine::Image;
using engine::Rect;

CloserLook* CloserLook::Open(GameObject* picture, const std::vector<GameObject*>& under,
                             const std::vector<GameObject*>& over) {
    // One look at a time: a second would save the paused state as the one to return to.
    if (!picture || Current()) return nullptr;
    const engine::Template* made = engine::Templates::Load("~PREFABS/CloserLook");
    if (!made) return nullptr;
    GameObject* root = engine::Object::Instantiate(made);
    auto* look = root ? root->GetComponent<CloserLook>() : nullptr;
    if (!look) return nullptr;

    // The picture's shape, as large as the screen leaves room for.
    const Rect from = engine::RectTransformUtility::ScreenRect(picture);
    const float screenW = static_cast<float>(engine::Screen::width);
    const float screenH = static_cast<float>(engine::Screen::height);
    const float edge = margin * std::min(screenW, screenH);
    // The tighter side decides, which keeps the shape. On a 1000 x 2000 screen the edge is 25, so
    // a 400 x 300 picture gets min(950/400, 1950/300) = 2.375 and becomes 950 x 712.5. The floor
    // of 1 avoids dividing by zero for an empty rectangle.
    const float scale = std::max(0.0f, std::min((screenW - 2 * edge) / std::max(1.0f, from.width),
                                                (screenH - 2 * edge) / std::max(1.0f, from.height)));
    const float w = from.width * scale, h = from.height * scale;
    // Must be set before the copying below, since CopyGraphics takes its scale and origin from it.
    look->lookRect = Rect((screenW - w) / 2, (screenH - h) / 2, w, h);

    // Later copies are drawn over earlier ones, so the order of these three steps is the order of
    // the layers.
    for (GameObject* below : under)
        if (below && below->activeInHierarchy()) look->CopyGraphics(below, from);
    look->CopyGraphics(picture, from);
    for (GameObject* above : over)
        if (above && above->activeInHierarchy()) look->CopyGraphics(above, from);
    look->Pause();
    open = look;
    return look;
}

CloserLook* CloserLook::Current() {
    CloserLook* look = open.get();
    return look && look->gameObject()->activeInHierarchy() ? look : nullptr;
}

void CloserLook::Awake() {
    // The listener holds a Ref and not a bare pointer, so a tap that arrives after the look is
    // destroyed does nothing.
    engine::Ref<CloserLook> self(this);
    if (backdrop)
        backdrop->onClick.AddListener([self] {
            if (self) self->Close();
        });
}

void CloserLook::Update() {
    if (engine::Input::GetTakenKeyDown("escape")) Close();
}

void CloserLook::Close() {
    Resume();
    // Cleared before the fade, so Current() no longer reports a look that is on its way out. The
    // test keeps it from clearing another look's entry.
    if (open.get() == this) open.reset();
    engine::PopupMotion::Dismiss(gameObject());
}

// Covers a look destroyed without Close; after Close the paused flag makes this call do nothing.
void CloserLook::OnDestroy() { Resume(); }

void CloserLook::CopyGraphics(GameObject* source, const Rect& from) {
    const float screenW = static_cast<float>(engine::Screen::width);
    const float screenH = static_cast<float>(engine::Screen::height);
    const float scale = lookRect.width / std::max(1.0f, from.width);
    // Font sizes are whole numbers of at least 1: size 20 at scale 2.375 is 47.5 and rounds to 48.
    auto scaled = [scale](int size) { return std::max(1, static_cast<int>(std::lround(size * scale))); };
    // Children are drawn after their parents and in sibling order, as on the screen.
    for (engine::Graphic* shown : source->GetComponentsInChildren<engine::Graphic>()) {
        if (!shown->isActiveAndEnabled()) continue;
        const Rect r = engine::RectTransformUtility::ScreenRect(shown->gameObject());
        GameObject* copy = GameObject::Create(shown->gameObject()->name, stage ? stage.get() : gameObject());
        copy->transform.isRect = true;
        // The offset from the picture's corner grows with the scale, so a label 10 pixels inside
        // the picture lands 23.75 inside the look at scale 2.375. Parts that stick out of the
        // picture stick out in proportion.
        const float x = lookRect.x + (r.x - from.x) * scale, y = lookRect.y + (r.y - from.y) * scale;
        // Anchors are shares of the parent, here the screen-sized stage; with sizeDelta and
        // anchoredPosition at zero the copy fills exactly that share.
        copy->transform.anchorMin = {x / screenW, y / screenH};
        copy->transform.anchorMax = {(x + r.width * scale) / screenW, (y + r.height * scale) / screenH};
        copy->transform.sizeDelta = {0, 0};
        copy->transform.anchoredPosition = {0, 0};
        engine::Graphic* drawn = nullptr;
        if (auto* image = dynamic_cast<Image*>(shown)) {
            auto* same = copy->AddComponent<Image>();
            same->sprite = image->sprite;
            same->material = image->material;
            same->type = image->type;
            same->fillMethod = image->fillMethod;
            same->fillOrigin = image->fillOrigin;
            same->fillAmount = image->fillAmount;
            same->fillClockwise = image->fillClockwise;
            same->preserveAspect = image->preserveAspect;
            drawn = same;
        } else if (auto* text = dynamic_cast<engine::Text*>(shown)) {
            auto* same = copy->AddComponent<engine::Text>();
            same->text = text->text;
            same->fontSize = scaled(text->fontSize);
            same->alignment = text->alignment;
            same->bestFit = text->bestFit;
            same->resizeTextMinSize = scaled(text->resizeTextMinSize);
            same->resizeTextMaxSize = scaled(text->resizeTextMaxSize);
            same->lineSpacing = text->lineSpacing;
            same->bold = text->bold;
            same->font = text->font;
            drawn = same;
        }
        // A graphic that is neither an Image nor a Text leaves an empty object that draws nothing.
        if (!drawn) continue;
        drawn->color = shown->DrawColor();
        // Copies let taps through, so a tap on the picture reaches the backdrop and closes the
        // look.
        drawn->raycastTarget = false;
    }
}

void CloserLook::Pause() {
    if (paused) return;
    paused = true;
    // Both old values are kept before they are overwritten, because the level may already have
    // been paused or running at another speed.
    levelWasPaused = level::LevelManager::isPaused;
    timeScale = engine::Time::timeScale;
    level::LevelManager::isPaused = true;
    engine::Time::timeScale = 0;
    // The keys, typed letters and the polled pointer are the look's: nothing
    // under it (a bet on Enter, a gallery's arrows, a scratch) hears them.
    engine::Input::SetTaken(true);
}

void CloserLook::Resume() {
    // Only the first call after a Pause restores; a later one would overwrite whatever pause or
    // time scale the game has set since.
    if (!paused) return;
    paused = false;
    level::LevelManager::isPaused = levelWasPaused;
    engine::Time::timeScale = timeScale;
    engine::Input::SetTaken(false);
}

}  // namespace ui
