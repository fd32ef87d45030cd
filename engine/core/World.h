#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"

namespace engine {

class Component;
class GameObject;
class Object;

namespace detail {
struct Life;

// One started routine, as the scheduler keeps it.
struct RoutineEntry {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::shared_ptr<Life> ownerLife;
    std::uint64_t id = 0;
    std::uint64_t parentId = 0;  // the routine awaiting this one, if any
    WaitKind kind = WaitKind::NextFrame;
    double until = 0;
    int frame = 0;
    std::function<bool()> condition;
    bool childDone = false;
    bool running = false;
    bool dead = false;
};
}  // namespace detail

// The engine's state behind GameObject, Component, SceneManager and routines:
// the loaded scenes, every live component in creation order, the routines, the
// objects waiting to be destroyed. Engine code only; game code uses the classes.
class World {
public:
    struct SceneEntry {
        std::string name;
        SceneManager::Builder build;
    };
    struct TimedDestroy {
        Object* object;
        std::shared_ptr<detail::Life> life;
        double at;
    };
    struct PendingDestroy {
        Object* object;
        std::shared_ptr<detail::Life> life;
    };

    static World& Get();

    Scene activeScene;
    Scene survivors;
    std::vector<SceneEntry> scenes;
    int pendingScene = -1;
    // How many scenes were built so far (never reset): who waits for a new one counts.
    int scenesBuilt = 0;

    // Every attached component in creation order; null slots wait for compaction.
    std::vector<Component*> components;
    bool componentsHaveHoles = false;
    // While above zero, new components wait for the end of the build to wake.
    int constructionDepth = 0;
    std::vector<Component*> pendingWake;

    std::vector<TimedDestroy> timedDestroys;
    std::vector<PendingDestroy> destroyQueue;

    std::vector<std::unique_ptr<detail::RoutineEntry>> routines;
    std::uint64_t lastRoutineId = 0;
    int routineDepth = 0;
    bool inEndOfFrame = false;
    bool inFrame = false;

    // Lifecycle plumbing.
    void Register(Component* c);
    void BeginConstruction() { ++constructionDepth; }
    void EndConstruction();
    void WakeComponent(Component* c);
    void SetTreeActive(GameObject* o, bool active);
    void MarkForDestroy(Object* o);
    void DestroyNow(GameObject* o);
    void DestroyNow(Component* c);
    void RunDestroyPhase();
    void CompactComponents();
    void ApplySceneLoad(int index);

    // Routines.
    Coroutine Start(Component* owner, Routine::Handle h, std::uint64_t parentId = 0);
    void Resume(detail::RoutineEntry& e);
    void StopRoutines(Component* owner);
    void StopRoutine(std::uint64_t id);
    void RunRoutines();
    void RunEndOfFrame();
    void SweepRoutines();
    detail::RoutineEntry* FindRoutine(std::uint64_t id);
    // Real seconds until the earliest routine wait or timed destroy is over: 0 when
    // a routine checks every frame, infinity when nothing waits on the clock.
    double SecondsToNextTimer() const;

    // The frame's Start + Update pass and LateUpdate pass, over the components
    // that existed when the pass began.
    void RunUpdates();
    void RunLateUpdates();

    // Calls for every component that is active and enabled, in creation order.
    void Broadcast(void (*call)(Component*, bool), bool value);
    static void CallPause(Component* c, bool paused);
    static void CallFocus(Component* c, bool focused);
    static void CallQuit(Component* c);

    void Clear();
};

}  // namespace engine
