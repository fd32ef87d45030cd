/*
 * Turns polled pointer input into a request for a closer look at the picture it sits on. Update
 * decides at the moment of pressing whether the press counts and whether it needs a tap or a hold,
 * then follows it until it opens the look, moves too far or is lifted. Takes and TakesHere settle
 * whose press it is, ControlAt whether a control lies under it.
 */
#include "ui/CloserLookTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "level/LevelData.h"
#include "ui/CloserLook.h"

namespace ui {

using engine::GameObject;
using engine::Vector2;

CloserLookTrigger* CloserLookTrigger::Add(GameObject* picture) {
    if (!picture) return nullptr;
    auto* trigger = picture->GetComponent<CloserLookTrigger>();
    return trigger ? trigger : picture->AddComponent<CloserLookTrigger>();
}

void CloserLookTrigger::Update() {
    const Vector2 at = engine::Input::mousePosition().xy();
    if (engine::Input::GetMouseButtonDown(0)) {
        // Decided once per press: a press that is refused here stays ignored until the button goes
        // down again.
        pressing = Takes(at);
        pressAt = at;
        held = 0;
        holdToOpen = pressing && (longPressOnly || ControlAt(at));
    }
    if (!pressing) return;
    // A drag (a swipe, a scratch) is no look, and a press that began before the
    // look opened is not the next one.
    if (Vector2::Distance(at, pressAt) >= engine::EventSystem::dragThreshold || CloserLook::Current()) {
        pressing = false;
        return;
    }
    const bool released = engine::Input::GetMouseButtonUp(0);
    if (holdToOpen) {
        // Unscaled time keeps the hold counting while the game's time scale is 0.
        held += engine::Time::unscaledDeltaTime;
        // The press is over either way, so one hold opens one look. If the lift comes in the very
        // frame that reaches 0.5 s, the lift wins and nothing opens.
        if (released || held >= longPressSeconds) pressing = false;
        if (!released && held >= longPressSeconds) Open();
    } else if (released) {
        pressing = false;
        Open();
    }
}

bool CloserLookTrigger::Takes(Vector2 point) const {
    if (!TakesHere(point)) return false;
    // Four pictures on one: the one pressed is the one looked at.
    for (CloserLookTrigger* other : FindObjectsOfType<CloserLookTrigger>())
        if (other != this && other->gameObject()->IsChildOf(gameObject()) && other->TakesHere(point)) return false;
    return true;
}

bool CloserLookTrigger::TakesHere(Vector2 point) const {
    const content::DataManagerSettings* settings = level::LevelData::Settings();
    if (!settings || !settings->closerLook || !isActiveAndEnabled() || CloserLook::Current()) return false;
    auto* image = GetComponent<engine::Image>();
    if (!image || !image->sprite || !image->isActiveAndEnabled()) return false;
    GameObject* picture = gameObject();
    if (!engine::RectTransformUtility::RectangleContainsScreenPoint(picture, point)) return false;
    // Something else drawn over the point (a popup, a button beside the picture) keeps it.
    GameObject* top = engine::EventSystem::RaycastTop(point);
    // Three cases pass: nothing was hit, the hit belongs to the picture's tree, or it is an object
    // the picture itself sits in, such as a button around it.
    return !top || top->IsChildOf(picture) || picture->IsChildOf(top);
}

bool CloserLookTrigger::ControlAt(Vector2 point) const {
    GameObject* picture = gameObject();
    GameObject* top = engine::EventSystem::RaycastTop(point);
    // The hit may be a label inside a button, so the search climbs through the parents and stops
    // on leaving the picture's tree. A disabled button does not count, and a tap there opens the
    // look.
    for (GameObject* o = top; o && o->IsChildOf(picture); o = o->parent())
        if (auto* button = o->GetComponent<engine::Button>(); button && button->interactable && button->isActiveAndEnabled())
            return true;
    return false;
}

void CloserLookTrigger::Open() {
    // Objects destroyed since they were listed are dropped, so the look gets only live pointers.
    auto live = [](const std::vector<engine::Ref<GameObject>>& objects) {
        std::vector<GameObject*> out;
        for (const auto& object : objects)
            if (object) out.push_back(object.get());
        return out;
    };
    CloserLook::Open(gameObject(), live(under), live(over));
}

}  // namespace ui
