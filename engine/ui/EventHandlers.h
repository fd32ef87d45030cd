#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {

class GameObject;

// What the event system tells a handler about the pointer. Positions are device
// pixels with the origin at the bottom left.
struct PointerEventData {
    Vector2 position;       // where the pointer is now
    Vector2 pressPosition;  // where it went down
    Vector2 delta;          // movement since the last event
    int pointerId = 0;
    bool dragging = false;
    // The object the pointer went down on (the handler's object), and the raycast hit now.
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerCurrentRaycast;
};

// Components implement these to receive pointer events; the event system looks
// for the handler on the hit object and then up its parents.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace engine
