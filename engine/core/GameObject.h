#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

// One node of a scene: a name, a tag, a collision layer, an active flag, a
// transform, children and components. Objects are owned by their scene (roots)
// or by their parent; code elsewhere keeps a Ref<GameObject>, never an owner.
class GameObject : public Object {
public:
    // Walks the children as GameObject pointers, in sibling order.
    class Children {
    public:
        using Owned = std::vector<std::unique_ptr<GameObject>>;
        struct Iterator {
            Owned::const_iterator it;
            GameObject* operator*() const { return it->get(); }
            Iterator& operator++() { ++it; return *this; }
            bool operator!=(const Iterator& o) const { return it != o.it; }
        };
        explicit Children(const Owned& o) : owned(o) {}
        Iterator begin() const { return {owned.begin()}; }
        Iterator end() const { return {owned.end()}; }
        std::size_t size() const { return owned.size(); }
    private:
        const Owned& owned;
    };

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform;

    ~GameObject() override;

    // A new active object, the last child of parent, or a root of the active scene
    // (of the scene being built during a scene load). Under a UI element the new
    // object is a UI element too (transform.isRect).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    bool activeSelf() const { return activeFlag; }
    bool activeInHierarchy() const { return activeInTree; }
    // Activating wakes the components (Awake, OnEnable) of every object that
    // becomes active; deactivating calls OnDisable and stops their routines.
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // True once Destroy was called, until the object is removed at the end of the frame.
    bool IsDestroying() const { return destroying; }

    GameObject* parent() const { return parentObject; }
    GameObject* root();
    // Moves the object under newParent (null: a root of its scene) as the last child.
    // By default the local placement is kept, so the object keeps its place relative
    // to the new parent; with worldPositionStays its pivot stays where it is on screen.
    void SetParent(GameObject* newParent, bool worldPositionStays = false);
    Children children() const { return Children(childList); }
    int childCount() const { return static_cast<int>(childList.size()); }
    GameObject* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const GameObject* ancestor) const;
    // The descendant at a child path such as "Image/cost" (active or not); null if none.
    GameObject* Find(std::string_view path) const;
    // The same for a child the object's template always builds: a missing one is
    // an error, logged once per path with the path it was looked for at.
    GameObject* Child(std::string_view path) const;
    // "Canvas/Panel/Button" from a root of the loaded scenes, or a single name anywhere.
    std::string PathName() const;

    // The first active object at the path: "Canvas/Panel/Button" is a Button under
    // a Panel under any object named Canvas ("/Canvas/..." only at a root); a name
    // without "/" is any object of that name.
    static GameObject* FindByPath(std::string_view path);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Components, in the order they were added.
    template <class T> T* AddComponent();
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Placement in the world (see Transform): the map from this object's local
    // units to world units, and helpers built on it.
    Matrix2D LocalToWorld() const;
    // The object's own rectangle in its local units (lower-left corner, size);
    // zero size for world objects.
    Vector2 RectSize() const;
    Vector2 RectMin() const;
    // The same, for a walk down the tree that already knows the parent's rectangle
    // size (what RectSize of the parent returns): no climb to the root.
    Vector2 RectSizeIn(Vector2 parentSize) const;
    Matrix2D LocalMatrixIn(Vector2 parentSize) const;
    Vector3 position() const;
    // Moves the object so that its pivot lands on the world point.
    void SetPosition(Vector3 world);
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 lossyScale() const;

private:
    friend class World;
    friend class Object;
    friend class Component;

    explicit GameObject(std::string name);
    Component* Attach(std::unique_ptr<Component> component);
    // The parent-space placement of the pivot (before scale and rotation).
    Vector2 LocalTranslation() const;
    Vector2 LocalTranslationIn(Vector2 parentSize) const;
    Matrix2D LocalMatrix() const;
    // The parent's rectangle size, zero when it has none.
    Vector2 ParentSize() const;
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    bool activeFlag = true;
    bool activeInTree = true;
    bool destroying = false;
    bool dontDestroy = false;
    GameObject* parentObject = nullptr;
    std::vector<std::unique_ptr<GameObject>> childList;
    std::vector<std::unique_ptr<Component>> components;
};

namespace detail {
// Calls fn(GameObject*) for every object of the loaded scenes, depth first.
void ForEachObject(void (*fn)(GameObject*, void*), void* context);
}  // namespace detail

// The same searches for code outside components (static helpers of the game).
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    return Component::FindObjectOfType<T>(includeInactive);
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Component::FindObjectsOfType<T>(includeInactive);
}

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
    return static_cast<T*>(Attach(std::make_unique<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components)
        if (!c->destroying)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components)
        if (!c->destroying)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInTree) return;
    for (const auto& c : components)
        if (!c->destroying)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : childList) child->CollectInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInTree) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : childList)
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parentObject)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return owner->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return owner->GetComponentInParent<T>(); }
template <class T> T* Component::AddComponent() { return owner->AddComponent<T>(); }

template <class T>
T* Component::FindObjectOfType(bool includeInactive) {
    struct Search { T* found; bool inactive; } search{nullptr, includeInactive};
    detail::ForEachObject(
        [](GameObject* o, void* ctx) {
            auto* s = static_cast<Search*>(ctx);
            if (s->found || (!s->inactive && !o->activeInHierarchy()) || o->IsDestroying()) return;
            s->found = o->GetComponent<T>();
        },
        &search);
    return search.found;
}

template <class T>
std::vector<T*> Component::FindObjectsOfType(bool includeInactive) {
    struct Search { std::vector<T*> found; bool inactive; } search{{}, includeInactive};
    detail::ForEachObject(
        [](GameObject* o, void* ctx) {
            auto* s = static_cast<Search*>(ctx);
            if ((!s->inactive && !o->activeInHierarchy()) || o->IsDestroying()) return;
            for (T* t : o->GetComponents<T>()) s->found.push_back(t);
        },
        &search);
    return search.found;
}

}  // namespace engine
