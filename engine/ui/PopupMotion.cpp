/*
 * Animates popups opening and closing through their alpha and card scale. OnEnable and OnDisable
 * call Begin, which puts the popup in a static list of those in motion; Advance adds real time to
 * each, applies the eased state and drops the finished ones. The list holds Refs because a popup
 * can be destroyed while it moves. Frames are requested as long as the list has entries.
 */
#include "engine/ui/PopupMotion.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {

std::vector<Ref<PopupMotion>>& Moving() {
    static std::vector<Ref<PopupMotion>> moving;
    return moving;
}

// Fast at first, settling at the end.
float EaseOut(float t) {
    float u = 1 - std::clamp(t, 0.0f, 1.0f);
    return 1 - u * u * u;
}

}  // namespace

void PopupMotion::Awake() {
    if (!GetComponent<CanvasGroup>()) AddComponent<CanvasGroup>();
    // Its own canvas sorts after the screen's whole canvas at the same order, so
    // what the screen makes later (an answer box, a pointer) stays under it.
    auto* canvas = GetComponent<Canvas>();
    if (!canvas) canvas = AddComponent<Canvas>();
    canvas->overrideSorting = true;
}

GameObject* PopupMotion::Card() const { return card.empty() ? gameObject() : gameObject()->Find(card); }

void PopupMotion::OnEnable() {
    // Reopening a dismissed popup before its fade ends cancels the pending destroy.
    destroyWhenClosed = false;
    Begin(Phase::Opening);
}

void PopupMotion::OnDisable() {
    if (gameObject()->IsDestroying()) return;
    Begin(Phase::Closing);
}

void PopupMotion::Begin(Phase next) {
    // A motion taken over half-way goes on from where the popup stands.
    float from = phase == Phase::Still ? 0 : duration - elapsed;
    // Read only at rest: during a motion localScale already holds the animated value, and taking
    // it would leave the card smaller for good.
    if (phase == Phase::Still)
        if (GameObject* c = Card()) cardScale = c->transform.localScale;
    phase = next;
    elapsed = std::clamp(from, 0.0f, duration);
    auto& moving = Moving();
    // Listed once at most, or Advance would add the frame's time twice.
    if (std::none_of(moving.begin(), moving.end(), [this](const Ref<PopupMotion>& m) { return m.get() == this; }))
        moving.emplace_back(this);
    Apply(elapsed / duration);
    Application::RequestFrame();
}

void PopupMotion::Apply(float t) {
    float shown = phase == Phase::Closing ? 1 - EaseOut(t) : EaseOut(t);
    if (phase == Phase::Still) shown = 1;
    if (auto* group = GetComponent<CanvasGroup>()) group->alpha = shown;
    float small = phase == Phase::Closing ? closeScale : openScale;
    // Half-way through opening, EaseOut gives 0.875, so the scale is 0.9 + 0.1 * 0.875 = 0.9875.
    // When shown is 1 the scale is 1, whichever phase it is.
    float s = small + (1 - small) * shown;
    if (GameObject* c = Card()) c->transform.localScale = {cardScale.x * s, cardScale.y * s, cardScale.z};
}

float PopupMotion::Progress() const { return phase == Phase::Still ? 1 : std::min(1.0f, elapsed / duration); }

void PopupMotion::Dismiss(GameObject* popup) {
    if (!popup) return;
    auto* motion = popup->GetComponent<PopupMotion>();
    // Nothing can fade here, so the object goes at once; this includes a second Dismiss during the
    // fade, when the popup is already inactive.
    if (!motion || !popup->activeInHierarchy()) {
        Destroy(popup);
        return;
    }
    popup->SetActive(false);
    motion->destroyWhenClosed = true;
}

bool PopupMotion::IsLingering(const GameObject* object) {
    for (const Ref<PopupMotion>& m : Moving())
        if (m && m->phase == Phase::Closing && m->gameObject() == object) return true;
    return false;
}

bool PopupMotion::IsOpen(const GameObject* object) {
    if (!object || !object->activeInHierarchy() || object->IsDestroying()) return false;
    return object->GetComponent<PopupMotion>() != nullptr;
}

bool PopupMotion::AnyOpen() {
    for (PopupMotion* m : FindObjectsOfType<PopupMotion>())
        if (IsOpen(m->gameObject())) return true;
    return false;
}

void PopupMotion::Advance() {
    auto& moving = Moving();
    if (moving.empty()) return;
    // A finished closing may destroy its popup; the list is walked on a copy.
    std::vector<Ref<PopupMotion>> now = moving;
    for (const Ref<PopupMotion>& ref : now) {
        PopupMotion* m = ref;
        if (!m) continue;
        m->elapsed += Time::unscaledDeltaTime;
        if (m->elapsed < duration) {
            m->Apply(m->elapsed / duration);
            continue;
        }
        // Read before the phase is reset, since the test needs Closing.
        bool destroy = m->phase == Phase::Closing && m->destroyWhenClosed;
        m->phase = Phase::Still;
        m->elapsed = 0;
        // With the phase Still, this restores full alpha and card scale even after a closing, so
        // the next Begin reads the card's true scale.
        m->Apply(1);
        std::erase_if(moving, [m](const Ref<PopupMotion>& r) { return !r || r.get() == m; });
        if (destroy) Destroy(m->gameObject());
    }
    std::erase_if(moving, [](const Ref<PopupMotion>& r) { return !r; });
    if (!moving.empty()) Application::RequestFrame();
}

void PopupMotion::Reset() { Moving().clear(); }

}  // namespace engine
