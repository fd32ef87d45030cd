/*
 * Keeps the scene tree: each node is owned by its parent's child list, or by one of the two root
 * lists in World when it has no parent. Creating, reparenting and reordering move that ownership
 * between lists, and the effective active state is recomputed from the node's own flag and its
 * parent's state, with World applying changes. Lookups walk down child lists or over both root
 * lists. Placement is worked out on demand by climbing the parent links, since no world matrix or
 * rectangle size is stored here.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {


// The scene list that owns a root object.
std::vector<std::unique_ptr<GameObject>>& RootListOf(bool survivor) {
    World& w = World::Get();
    return survivor ? w.survivors.roots : w.activeScene.roots;
}

// Splits off the text before the first slash: "Canvas/Panel/Button" gives "Canvas" and leaves
// "Panel/Button" in rest. Without a slash the whole path is the segment and rest is empty, which
// ends the loop in Find.
std::string_view FirstSegment(std::string_view path, std::string_view& rest) {
    auto slash = path.find('/');
    if (slash == std::string_view::npos) {
        rest = {};
        return path;
    }
    rest = path.substr(slash + 1);
    return path.substr(0, slash);
}

// Depth first, a parent before its children. The plain function pointer and context let templates
// in the header use the walk without it being a template itself.
void Visit(GameObject* o, void (*fn)(GameObject*, void*), void* context) {
    fn(o, context);
    // By index: fn may add children.
    for (int i = 0; i < o->childCount(); ++i) Visit(o->GetChild(i), fn, context);
}

}  // namespace

GameObject::GameObject(std::string n) : name(std::move(n)) {}

// The explicit order matters: components is declared after childList, so default member
// destruction would drop the components first.
GameObject::~GameObject() {
    // Children first, then own components, so nothing outlives what it hangs from.
    childList.clear();
    components.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    // The constructor is private, so std::make_unique could not call it.
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* o = owned.get();
    if (parent) {
        o->parentObject = parent;
        o->transform.isRect = parent->transform.isRect;
        // Under an inactive parent the new object starts inactive in the tree even though its own
        // flag is on.
        o->activeInTree = parent->activeInTree;
        // Made under an object on its way out: it goes with it.
        o->destroying = parent->destroying;
        parent->childList.push_back(std::move(owned));
    } else {
        World::Get().activeScene.roots.push_back(std::move(owned));
    }
    return o;
}

void GameObject::SetActive(bool on) {
    if (activeFlag == on) return;
    activeFlag = on;
    // Under an inactive parent, turning the flag on gives false here, equal to activeInTree, so
    // only the flag changes and World is not called.
    bool should = on && (!parentObject || parentObject->activeInTree);
    if (should != activeInTree) World::Get().SetTreeActive(this, should);
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parentObject) o = o->parentObject;
    return o;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parentObject) return;
    // Moving an object under itself or its own descendant would make a cycle of owners cut off
    // from every root.
    if (newParent && (newParent == this || newParent->IsChildOf(this))) return;
    // Taken before any link changes, because position() climbs through parentObject.
    Vector3 world = position();
    GameObject* oldRoot = root();
    // Only the root's flag tells which root list the tree belongs to, so it is read there and not
    // on this object.
    bool survivor = oldRoot->dontDestroy;
    auto& from = parentObject ? parentObject->childList : RootListOf(survivor);
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    // Ownership rests in this local between the two lists; the slot erased next is already empty,
    // so the object is not deleted.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);
    // The flag belongs to roots only, so a surviving root that becomes a child gives it up.
    if (!parentObject && survivor) dontDestroy = false;
    parentObject = newParent;
    if (newParent) {
        newParent->childList.push_back(std::move(owned));
    } else {
        // A root again: it stays in the scene it was in.
        dontDestroy = survivor;
        RootListOf(survivor).push_back(std::move(owned));
    }
    // Needs the new parent link in place, since SetPosition solves for the local position under
    // the current parent.
    if (worldPositionStays) SetPosition(world);
    // An active object moved under an inactive parent turns off here, and one moved out from under
    // it turns on again if its own flag is set.
    bool should = activeFlag && (!parentObject || parentObject->activeInTree);
    if (should != activeInTree) World::Get().SetTreeActive(this, should);
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return childList[index].get();
}

int GameObject::GetSiblingIndex() const {
    const auto& list = parentObject ? parentObject->childList : RootListOf(const_cast<GameObject*>(this)->root()->dontDestroy);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parentObject ? parentObject->childList : RootListOf(root()->dontDestroy);
    int from = GetSiblingIndex();
    if (from < 0) return;
    // The index is the final position, counted after removal: moving A to 2 in A B C D gives B C A
    // D. The upper limit, size - 1, is then the end of the shortened list.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    std::unique_ptr<GameObject> owned = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(owned));
}

void GameObject::SetAsLastSibling() {
    const auto& list = parentObject ? parentObject->childList : RootListOf(root()->dontDestroy);
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

// An object counts as a child of itself, which SetParent relies on.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = this; o; o = o->parentObject)
        if (o == ancestor) return true;
    return false;
}

// An empty path returns this object. At each level the first child of that name that is not being
// destroyed is taken, with no return to a later sibling of the same name if the rest fails.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* o = this;
    while (!path.empty()) {
        std::string_view rest;
        std::string_view segment = FirstSegment(path, rest);
        const GameObject* next = nullptr;
        for (const auto& c : o->childList)
            if (!c->destroying && c->name == segment) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        o = next;
        path = rest;
    }
    return const_cast<GameObject*>(o);
}

namespace {
// The paths a missing child was logged at, forgotten by every engine reset.
std::unordered_set<std::string>& LoggedMissing() {
    static std::unordered_set<std::string> logged = [] {
        // Registered once, when the set is first used. The hook calls this function again, so it
        // must not run until the initializer has returned.
        Application::AddResetHook([] { LoggedMissing().clear(); });
        return std::unordered_set<std::string>{};
    }();
    return logged;
}
}  // namespace

GameObject* GameObject::Child(std::string_view path) const {
    if (GameObject* found = Find(path)) return found;
    // Once per path, so a lookup made every frame does not flood the log; a
    // bounded number of paths, however many objects miss their children.
    constexpr std::size_t mostPaths = 256;
    std::unordered_set<std::string>& logged = LoggedMissing();
    std::string where = PathName() + "/" + std::string(path);
    // The size is tested first, so a full set neither grows nor logs. Objects that share a full
    // path share one entry.
    if (logged.size() < mostPaths && logged.insert(where).second) Log::Error("Missing child: " + where);
    return nullptr;
}

std::string GameObject::PathName() const {
    std::string path = name;
    for (const GameObject* o = parentObject; o; o = o->parentObject) path = o->name + "/" + path;
    return path;
}

GameObject* GameObject::FindByPath(std::string_view path) {
    bool fromRoot = !path.empty() && path.front() == '/';
    if (fromRoot) path.remove_prefix(1);
    std::string_view rest;
    std::string_view first = FirstSegment(path, rest);
    struct Search {
        std::string_view first, rest;
        bool fromRoot;
        GameObject* found;
    } s{first, rest, fromRoot, nullptr};
    detail::ForEachObject(
        [](GameObject* o, void* ctx) {
            auto* s = static_cast<Search*>(ctx);
            // The walk cannot stop early, so once something is found the remaining calls return
            // here.
            if (s->found || (s->fromRoot && o->parent()) || o->name != s->first) return;
            if (!o->activeInHierarchy() || o->IsDestroying()) return;
            GameObject* f = o->Find(s->rest);
            // An inactive target does not end the search: another object with the same first name
            // may still lead to an active one.
            if (f && f->activeInHierarchy()) s->found = f;
        },
        &s);
    return s.found;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    struct Search { std::string_view tag; GameObject* found; } s{t, nullptr};
    detail::ForEachObject(
        [](GameObject* o, void* ctx) {
            auto* s = static_cast<Search*>(ctx);
            if (!s->found && o->activeInHierarchy() && !o->IsDestroying() && o->tag == s->tag) s->found = o;
        },
        &s);
    return s.found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    struct Search { std::string_view tag; std::vector<GameObject*> found; } s{t, {}};
    detail::ForEachObject(
        [](GameObject* o, void* ctx) {
            auto* s = static_cast<Search*>(ctx);
            if (o->activeInHierarchy() && !o->IsDestroying() && o->tag == s->tag) s->found.push_back(o);
        },
        &s);
    return s.found;
}

// Register comes last, so World receives a component that already has its owner and its place in
// the list.
Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner = this;
    if (c->RequiresRect()) transform.isRect = true;
    components.push_back(std::move(component));
    World::Get().Register(c);
    return c;
}

Vector2 GameObject::ParentSize() const {
    return parentObject && parentObject->transform.isRect ? parentObject->RectSize() : Vector2{0, 0};
}

Vector2 GameObject::RectSize() const { return RectSizeIn(ParentSize()); }

Vector2 GameObject::RectSizeIn(Vector2 p) const {
    if (!transform.isRect) return {0, 0};
    Vector2 size = transform.sizeDelta;
    if (parentObject && parentObject->transform.isRect) {
        size.x += p.x * (transform.anchorMax.x - transform.anchorMin.x);
        size.y += p.y * (transform.anchorMax.y - transform.anchorMin.y);
    }
    return size;
}

// The pivot is the local origin, so a width of 200 with pivot 0.5 starts at -100.
Vector2 GameObject::RectMin() const {
    Vector2 size = RectSize();
    return {-transform.pivot.x * size.x, -transform.pivot.y * size.y};
}

Vector2 GameObject::LocalTranslation() const { return LocalTranslationIn(ParentSize()); }

Vector2 GameObject::LocalTranslationIn(Vector2 pSize) const {
    Vector2 t = transform.localPosition.xy();
    if (!transform.isRect) return t;
    t += transform.anchoredPosition;
    if (parentObject && parentObject->transform.isRect) {
        const Vector2 parentPivot = parentObject->transform.pivot;
        // The parent's lower-left corner, measured from the parent's pivot. With width 800 and
        // pivot 0.5 it is -400, so anchors 0.25 and 0.75 land at -200 and 200; this object's pivot
        // then picks a point between them, 0 for 0.5.
        Vector2 pMin{-parentPivot.x * pSize.x, -parentPivot.y * pSize.y};
        Vector2 lo{pMin.x + pSize.x * transform.anchorMin.x, pMin.y + pSize.y * transform.anchorMin.y};
        Vector2 hi{pMin.x + pSize.x * transform.anchorMax.x, pMin.y + pSize.y * transform.anchorMax.y};
        t.x += lo.x + (hi.x - lo.x) * transform.pivot.x;
        t.y += lo.y + (hi.y - lo.y) * transform.pivot.y;
    }
    return t;
}

Matrix2D GameObject::LocalMatrix() const { return LocalMatrixIn(ParentSize()); }

Matrix2D GameObject::LocalMatrixIn(Vector2 parentSize) const {
    return Matrix2D::TRS(LocalTranslationIn(parentSize), transform.localRotation,
                         {transform.localScale.x, transform.localScale.y});
}

Matrix2D GameObject::LocalToWorld() const {
    Matrix2D m = LocalMatrix();
    // Each parent's matrix goes on the left, so a point passes through the innermost transform
    // first.
    for (const GameObject* o = parentObject; o; o = o->parentObject) m = o->LocalMatrix() * m;
    return m;
}

// The world position of the pivot. Only x and y go through the parents; z is the object's own
// local value.
Vector3 GameObject::position() const {
    Vector2 p = LocalToWorld().Apply({0, 0});
    return {p.x, p.y, transform.localPosition.z};
}

void GameObject::SetPosition(Vector3 world) {
    Matrix2D parentWorld = parentObject ? parentObject->LocalToWorld() : Matrix2D{};
    Vector2 target = parentWorld.Inverse().Apply(world.xy());
    // The part of the translation that comes from anchors and anchoredPosition. Only localPosition
    // is changed to reach the target: target 150 with base 100 stores 50.
    Vector2 base = LocalTranslation() - transform.localPosition.xy();
    transform.localPosition.x = target.x - base.x;
    transform.localPosition.y = target.y - base.y;
    transform.localPosition.z = world.z;
}

Vector3 GameObject::TransformPoint(Vector3 local) const {
    Vector2 p = LocalToWorld().Apply(local.xy());
    return {p.x, p.y, local.z};
}

Vector3 GameObject::InverseTransformPoint(Vector3 world) const {
    Vector2 p = LocalToWorld().Inverse().Apply(world.xy());
    return {p.x, p.y, world.z};
}

// A plain product of scales up the tree; rotations between the levels are not taken into account.
Vector3 GameObject::lossyScale() const {
    Vector3 s = transform.localScale;
    for (const GameObject* o = parentObject; o; o = o->parentObject) {
        s.x *= o->transform.localScale.x;
        s.y *= o->transform.localScale.y;
        s.z *= o->transform.localScale.z;
    }
    return s;
}

namespace detail {
// The active scene comes before the survivors, so the searches that keep the first match prefer
// it. Roots are walked by index, so a root appended during the walk is visited too.
void ForEachObject(void (*fn)(GameObject*, void*), void* context) {
    World& w = World::Get();
    for (auto* list : {&w.activeScene.roots, &w.survivors.roots})
        for (std::size_t i = 0; i < list->size(); ++i) Visit((*list)[i].get(), fn, context);
}
}  // namespace detail

}  // namespace engine
