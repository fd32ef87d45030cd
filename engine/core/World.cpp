/*
 * Takes components through their life: registered, awake, enabled, started, updated, disabled and
 * destroyed. Destruction has two steps: MarkForDestroy flags and queues an object, and
 * RunDestroyPhase later calls OnDestroy and frees it. The components list is walked by index while
 * callbacks change it, so a removed entry becomes null and CompactComponents closes the holes at
 * the end of the phase. Callbacks may destroy what is being handled, which is why life tokens are
 * checked before a pointer is used again.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

World& World::Get() {
    static World world;
    return world;
}

void World::Register(Component* c) {
    // The slot is the component's index in the list, so DestroyNow can clear the entry without a
    // search.
    c->slot = static_cast<int>(components.size());
    components.push_back(c);
    // During a construction the waking is put off, so Awake runs after the builder has finished
    // with the object.
    if (constructionDepth > 0) {
        c->waitingForBuild = true;
        pendingWake.push_back(c);
        return;
    }
    WakeComponent(c);
}

void World::EndConstruction() {
    // Constructions nest: only the outermost end, where the depth reaches 0, wakes what was
    // gathered.
    if (--constructionDepth > 0) return;
    // Index loop: Awake may build more (outside the construction, so woken at once).
    std::vector<Component*> wake;
    wake.swap(pendingWake);
    // Cleared for the whole batch first, so an Awake that activates another object can wake that
    // object's components through SetTreeActive.
    for (Component* c : wake) c->waitingForBuild = false;
    for (std::size_t i = 0; i < wake.size(); ++i) WakeComponent(wake[i]);
}

void World::WakeComponent(Component* c) {
    // An inactive component keeps awoken false and gets its Awake when SetTreeActive first turns
    // it on.
    if (c->destroying || !c->owner->activeInHierarchy()) return;
    auto life = c->LifeToken();
    if (!c->awoken) {
        // Set before the call, so a nested WakeComponent does not run Awake twice.
        c->awoken = true;
        c->Awake();
    }
    // Awake may have destroyed, disabled or deactivated the component, so everything is tested
    // again, the token first because c may be gone.
    if (life->alive && c->enabledSelf && !c->enableCalled && !c->destroying &&
        c->owner->activeInHierarchy()) {
        c->enableCalled = true;
        c->OnEnable();
    }
}

void World::SetTreeActive(GameObject* o, bool active) {
    o->activeInTree = active;
    // The size is read again on each pass, since a callback may add components.
    for (std::size_t i = 0; i < o->components.size(); ++i) {
        Component* c = o->components[i].get();
        if (active) {
            if (!c->waitingForBuild) WakeComponent(c);
        } else {
            StopRoutines(c);
            // OnDisable is called only to match an earlier OnEnable.
            if (c->enableCalled) {
                c->enableCalled = false;
                c->OnDisable();
            }
        }
    }
    for (std::size_t i = 0; i < o->childList.size(); ++i) {
        GameObject* child = o->childList[i].get();
        // A child switched off by its own flag stays off under an active parent. One already in
        // the right state is skipped with its whole subtree.
        bool should = active && child->activeFlag;
        if (should != child->activeInTree) SetTreeActive(child, should);
    }
}

void World::MarkForDestroy(Object* o) {
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        if (go->destroying) return;
        // The whole subtree stops taking part in the frame at once.
        std::vector<GameObject*> stack{go};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->destroying = true;
            for (GameObject* c : g->children()) stack.push_back(c);
        }
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (c->destroying) return;
        c->destroying = true;
    } else {
        return;
    }
    // Only the top object is queued, as its subtree goes with it. The token lets the phase skip it
    // if it was freed earlier.
    destroyQueue.push_back({o, o->LifeToken()});
}

namespace {
void MarkTree(GameObject* o, std::vector<Component*>& all) {
    for (auto& c : o->Components()) all.push_back(c.get());
    for (GameObject* child : o->children()) MarkTree(child, all);
}
}  // namespace

// The order matters: OnDisable runs while the tree is whole, then OnDestroy, then the routines go,
// and only then is the memory freed.
void World::DestroyNow(GameObject* o) {
    auto life = o->LifeToken();
    o->destroying = true;
    if (o->activeInTree) SetTreeActive(o, false);
    std::vector<Component*> all;
    MarkTree(o, all);
    // The whole tree is flagged before the first OnDestroy, so none of these components can be
    // woken from inside one.
    for (Component* c : all) {
        c->destroying = true;
        StopRoutines(c);
    }
    for (Component* c : all)
        if (c->awoken) c->OnDestroy();
    if (!life->alive) return;
    // The routines' frames go before their owners, so no local outlives its component.
    SweepRoutines();
    for (Component* c : all) {
        if (c->slot >= 0) components[c->slot] = nullptr;
        c->slot = -1;
        componentsHaveHoles = true;
    }
    auto& list = o->parentObject ? o->parentObject->childList
                                 : (o->dontDestroy ? survivors.roots : activeScene.roots);
    auto it = std::find_if(list.begin(), list.end(), [o](const auto& p) { return p.get() == o; });
    if (it == list.end()) return;
    // Taken out of the list before it is freed, so destructors run when the list no longer holds
    // the object.
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    owned.reset();
}

void World::DestroyNow(Component* c) {
    c->destroying = true;
    StopRoutines(c);
    if (c->enableCalled) {
        // Cleared before the call, so OnDisable cannot be triggered a second time from within
        // itself.
        c->enableCalled = false;
        c->OnDisable();
    }
    if (c->awoken) c->OnDestroy();
    SweepRoutines();
    if (c->slot >= 0) components[c->slot] = nullptr;
    c->slot = -1;
    componentsHaveHoles = true;
    auto& list = c->owner->components;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void World::RunDestroyPhase() {
    if (!timedDestroys.empty()) {
        // Entries not yet due slide down over finished ones: of due, later, dead, later, the two
        // later ones end at 0 and 1 and the list shrinks to 2.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < timedDestroys.size(); ++i) {
            TimedDestroy t = timedDestroys[i];
            if (!t.life->alive) continue;
            // The small margin absorbs rounding: a destroy due at 2.0 goes through at 1.9999995
            // instead of a frame later.
            if (Time::timeAsDouble + 1e-6 >= t.at) {
                MarkForDestroy(t.object);
            } else {
                timedDestroys[kept++] = t;
            }
        }
        timedDestroys.resize(kept);
    }
    // OnDestroy may destroy more; those go in the same phase.
    while (!destroyQueue.empty()) {
        std::vector<PendingDestroy> batch;
        // Swapped out because OnDestroy may add to destroyQueue, which would break a loop running
        // over it.
        batch.swap(destroyQueue);
        for (auto& d : batch) {
            if (!d.life->alive) continue;
            if (auto* go = dynamic_cast<GameObject*>(d.object)) DestroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(d.object)) DestroyNow(c);
        }
    }
    SweepRoutines();
    CompactComponents();
}

void World::CompactComponents() {
    if (!componentsHaveHoles) return;
    std::erase(components, nullptr);
    // Entries have moved down, so their slots must be renumbered to match.
    for (std::size_t i = 0; i < components.size(); ++i) components[i]->slot = static_cast<int>(i);
    componentsHaveHoles = false;
}

void World::ApplySceneLoad(int index) {
    // Cleared before any callback runs, so a value set during the load is not wiped here.
    pendingScene = -1;
    if (index < 0 || index >= static_cast<int>(scenes.size())) {
        Log::Error("Scene " + std::to_string(index) + " is not in the build");
        return;
    }
    std::vector<GameObject*> roots;
    for (auto& r : activeScene.roots) roots.push_back(r.get());
    for (GameObject* r : roots) MarkForDestroy(r);
    RunDestroyPhase();
    // Anything the scene's own OnDestroy calls created goes with the old scene too.
    while (!activeScene.roots.empty()) {
        for (auto& r : activeScene.roots) MarkForDestroy(r.get());
        RunDestroyPhase();
    }
    activeScene.name = scenes[index].name;
    activeScene.buildIndex = index;
    BeginConstruction();
    if (scenes[index].build) scenes[index].build();
    // Wakes the new objects, so sceneLoaded listeners find them awake.
    EndConstruction();
    ++scenesBuilt;
    SceneManager::sceneLoaded.Raise(index);
}

void World::Broadcast(void (*call)(Component*, bool), bool value) {
    // The count is fixed at the start: components added by a call are not told in this round.
    std::size_t n = components.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components[i];
        if (c && c->isActiveAndEnabled()) call(c, value);
    }
}

void World::RunUpdates() {
    // Start runs for the waiting components before the first Update, so an Update can rely on
    // them. Components added meanwhile wait for the next call.
    std::size_t n = components.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components[i];
        if (c && !c->started && c->awoken && c->isActiveAndEnabled()) {
            c->started = true;
            c->Start();
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components[i];
        // One enabled too late for the loop above has not started and gets no Update yet.
        if (c && c->started && c->isActiveAndEnabled()) c->Update();
    }
}

void World::RunLateUpdates() {
    std::size_t n = components.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components[i];
        if (c && c->started && c->isActiveAndEnabled()) c->LateUpdate();
    }
}

void World::CallPause(Component* c, bool paused) { c->OnApplicationPause(paused); }
void World::CallFocus(Component* c, bool focused) { c->OnApplicationFocus(focused); }
void World::CallQuit(Component* c) { c->OnApplicationQuit(); }

void World::Clear() {
    for (auto* list : {&activeScene.roots, &survivors.roots}) {
        // OnDestroy may create new roots, so a few passes are made; after 8, whatever is left is
        // freed directly by the clear below.
        for (int pass = 0; pass < 8 && !list->empty(); ++pass) {
            std::vector<GameObject*> roots;
            for (auto& r : *list) roots.push_back(r.get());
            for (GameObject* r : roots) MarkForDestroy(r);
            RunDestroyPhase();
        }
        list->clear();
    }
    // Frames still left are destroyed by hand, since dropping a coroutine handle does not free its
    // frame.
    for (auto& e : routines)
        if (e->handle) e->handle.destroy();
    routines.clear();
    components.clear();
    componentsHaveHoles = false;
    pendingWake.clear();
    timedDestroys.clear();
    destroyQueue.clear();
    constructionDepth = 0;
    routineDepth = 0;
    inEndOfFrame = false;
    inFrame = false;
    pendingScene = -1;
    scenes.clear();
    activeScene.name.clear();
    activeScene.buildIndex = -1;
    survivors.name = "DontDestroyOnLoad";
}

}  // namespace engine
