/*
 * Runs one press at a time through its life: Process hands each pointer event of the frame to
 * Down, Move or Up, which share a single PointerState. Down raycasts and settles the down, up,
 * click and drag handlers for the whole press, so moves and the release still reach them after the
 * pointer has left their objects. Up clears the state for the next press. Handlers are held as
 * Refs and checked again before use, because an earlier callback may have destroyed or disabled
 * them.
 */
#include "engine/ui/EventSystem.h"

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {
// The one press being followed. Process compares the outer pointerId, which is separate from the
// copy in data that handlers receive by non-const reference.
struct PointerState {
    bool pressed = false;
    int pointerId = 0;
    bool eligibleForClick = false;
    PointerEventData data;
    Ref<GameObject> pressHit;
    Ref<Component> downHandler;
    Ref<Component> upHandler;
    Ref<Component> clickHandler;
    Ref<Component> dragHandler;
};

PointerState& P() {
    static PointerState state;
    return state;
}

// Refilled by each RaycastTop, so no item in it may be kept across a call.
std::vector<DrawItem>& Scratch() {
    static std::vector<DrawItem> items;
    return items;
}

// The nearest enabled component implementing I on the object or its parents.
template <class I>
Component* FindHandler(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent())
        for (const auto& c : o->Components())
            if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return c.get();
    return nullptr;
}

// Checks a stored handler again when it is about to be used. The cast is dynamic because the
// handler interfaces do not derive from Component.
template <class I>
I* As(const Ref<Component>& c) {
    Component* p = c.get();
    return p && p->isActiveAndEnabled() ? dynamic_cast<I*>(p) : nullptr;
}

// Presses and releases reach every handler on the handler's object, so a
// button's own tint and a pressed-look animation beside it both see them.
template <class I, class Call>
void ForEachOnObject(const Ref<Component>& first, Call call) {
    Component* p = first.get();
    if (!p || !p->isActiveAndEnabled()) return;
    GameObject* o = p->gameObject();
    // Matches are gathered as Refs before the first call, because a handler may add or remove
    // components while Components() is being walked.
    std::vector<Ref<Component>> all;
    for (const auto& c : o->Components())
        if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) all.emplace_back(c.get());
    for (const Ref<Component>& c : all)
        if (auto* h = As<I>(c)) call(h);
}

void Down(PointerState& s, const InputEvent& e) {
    s = PointerState{};
    s.pressed = true;
    s.pointerId = e.pointerId;
    s.eligibleForClick = true;
    s.data.position = e.position;
    s.data.pressPosition = e.position;
    s.data.pointerId = e.pointerId;
    GameObject* hit = EventSystem::RaycastTop(e.position);
    s.pressHit = hit;
    s.data.pointerCurrentRaycast = hit;
    // A press on nothing still counts as pressed, so other pointers stay ignored until this one is
    // released.
    if (!hit) return;
    s.downHandler = FindHandler<IPointerDownHandler>(hit);
    s.upHandler = FindHandler<IPointerUpHandler>(hit);
    s.clickHandler = FindHandler<IPointerClickHandler>(hit);
    s.dragHandler = FindHandler<IDragHandler>(hit);
    Component* press = s.downHandler ? s.downHandler.get() : s.clickHandler.get();
    s.data.pointerPress = press ? press->gameObject() : nullptr;
    ForEachOnObject<IPointerDownHandler>(s.downHandler, [&](IPointerDownHandler* h) { h->OnPointerDown(s.data); });
}

void Move(PointerState& s, const InputEvent& e) {
    s.data.delta = e.position - s.data.position;
    s.data.position = e.position;
    if (!s.dragHandler) return;
    if (!s.data.dragging) {
        // With a threshold of 10, a pointer 8 pixels from the press point sends nothing; at 12 the
        // drag begins, and OnDrag follows for the same event with only the last step as delta.
        if (Vector2::Distance(e.position, s.data.pressPosition) < EventSystem::dragThreshold) return;
        s.data.dragging = true;
        // A drag taken by another object than the clicked one cancels the click.
        if (s.dragHandler.get() && s.clickHandler.get() &&
            s.dragHandler->gameObject() != s.clickHandler->gameObject())
            s.eligibleForClick = false;
        if (GameObject* hit = s.pressHit.get())
            if (auto* b = dynamic_cast<IBeginDragHandler*>(FindHandler<IBeginDragHandler>(hit))) b->OnBeginDrag(s.data);
    }
    if (auto* d = As<IDragHandler>(s.dragHandler)) d->OnDrag(s.data);
}

void Up(PointerState& s, const InputEvent& e) {
    s.data.delta = e.position - s.data.position;
    s.data.position = e.position;
    GameObject* now = EventSystem::RaycastTop(e.position);
    s.data.pointerCurrentRaycast = now;
    ForEachOnObject<IPointerUpHandler>(s.upHandler, [&](IPointerUpHandler* u) { u->OnPointerUp(s.data); });
    // A click needs the same handler component under the release point, so pressing one child of a
    // button and releasing on another still clicks if neither handles clicks itself. Pointer up
    // has already been sent, wherever the release landed.
    if (s.eligibleForClick && s.clickHandler.get() && now &&
        FindHandler<IPointerClickHandler>(now) == s.clickHandler.get())
        if (auto* c = As<IPointerClickHandler>(s.clickHandler)) c->OnPointerClick(s.data);
    if (s.data.dragging)
        if (GameObject* hit = s.pressHit.get())
            if (auto* end = dynamic_cast<IEndDragHandler*>(FindHandler<IEndDragHandler>(hit))) end->OnEndDrag(s.data);
    s = PointerState{};
}
}  // namespace

GameObject* EventSystem::RaycastTop(Vector2 screenPoint) {
    auto& items = Scratch();
    DrawOrder::Collect(items);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // Only Image and Text items are Graphics, and the static_cast below relies on this test.
        if (!it->inCanvas || it->lingering || (it->kind != DrawItem::Kind::Image && it->kind != DrawItem::Kind::Text)) continue;
        auto* g = static_cast<Graphic*>(it->component);
        if (!g->raycastTarget) continue;
        if (!CanvasGroup::BlocksRaycasts(it->object)) continue;
        if (it->Shows(screenPoint) && RectTransformUtility::RectangleContainsScreenPoint(it->object, screenPoint))
            return it->object;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject() { return RaycastTop(Input::mousePosition().xy()) != nullptr; }

void EventSystem::Process() {
    if (!enabled) return;
    PointerState& s = P();
    for (const InputEvent& e : Application::FrameEvents()) {
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                // A second pointer going down during a press is dropped, and its moves and release
                // then fail the id tests below.
                if (!s.pressed) Down(s, e);
                break;
            case InputEvent::Type::PointerMove:
                if (s.pressed && e.pointerId == s.pointerId) Move(s, e);
                break;
            case InputEvent::Type::PointerUp:
                if (s.pressed && e.pointerId == s.pointerId) Up(s, e);
                break;
            default: break;
        }
    }
}

// Drops a press in progress without sending pointer up or end drag.
void EventSystem::Reset() {
    P() = PointerState{};
    enabled = true;
    dragThreshold = 10;
}

}  // namespace engine
