#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace engine {

class GameObject;

// Base of every behaviour attached to a GameObject. The engine calls the
// lifecycle functions in this order: Awake and OnEnable when the component comes
// to life on an active object (after the whole template or scene it belongs to is
// built), Start before its first Update, Update every frame, LateUpdate after the
// frame's routines, OnDisable when it or its object stops being active, OnDestroy
// when it is removed. Components added during a frame get their first Update on
// the next frame.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return owner; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return enabledSelf; }
    // Destroy was called on it: it goes at the end of the frame and searches skip it.
    bool IsDestroying() const { return destroying; }
    // Turning a component off calls OnDisable and stops its Update; its routines go on.
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> T* AddComponent();

    // Runs the routine up to its first wait; it then resumes from the frame loop
    // until it ends, its object is deactivated or destroyed, or it is stopped.
    // A routine cannot start on an inactive object (logged, returns an empty handle).
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    // What the renderer draws for this component: 0 for nothing, else a tag the
    // drawable types set (DrawTag in ui/DrawOrder.h), so the drawing order needs no casts.
    int drawTag() const { return drawTagValue; }

    // The first active component of type T in the loaded scenes.
    template <class T> static T* FindObjectOfType(bool includeInactive = false);
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}
    // UI components return true: their object (and the children made under it
    // afterwards) is placed by its rectangle.
    virtual bool RequiresRect() const { return false; }
    void SetDrawTag(int tag) { drawTagValue = tag; }

private:
    friend class GameObject;
    friend class World;

    GameObject* owner = nullptr;
    bool enabledSelf = true;
    bool awoken = false;
    bool enableCalled = false;  // OnEnable ran and OnDisable has not
    bool started = false;
    bool destroying = false;
    bool waitingForBuild = false;  // added while a template or scene was being built
    int slot = -1;  // index in the engine's component list
    int drawTagValue = 0;
};

}  // namespace engine

#include "engine/core/GameObject.h"
