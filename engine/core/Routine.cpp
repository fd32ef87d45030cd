/*
 * Runs coroutines on behalf of components. Start lists a routine and runs it at once to its first
 * wait; each wait is written into the routine's entry by SetWait or, for a child routine, by
 * await_suspend. RunRoutines and RunEndOfFrame then resume the entries whose wait is over.
 * Stopping only marks an entry dead, and SweepRoutines later destroys the coroutine, so nothing is
 * freed while it is still on the call stack.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {
constexpr double timeSlack = 1e-6;  // 1/60 steps do not sum to round seconds exactly
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = other.handle;
        other.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

// Rethrows the current exception to learn its type. The routine ends as dead, so Resume still
// wakes a parent waiting for it.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine stopped on an exception: ") + e.what());
    } catch (...) {
        Log::Error("A routine stopped on an exception");
    }
    if (entry) entry->dead = true;
}

bool Routine::Awaiter::await_suspend(Handle parent) {
    World& w = World::Get();
    detail::RoutineEntry* p = parent.promise().entry;
    // Set before the child starts, because Start already runs it and it may end in there. Resume
    // then sets childDone but leaves the parent alone, as it is still running; returning false
    // below is what lets it continue.
    p->kind = detail::WaitKind::Child;
    p->childDone = false;
    Coroutine c = w.Start(p->owner, child, p->id);
    // The World's entry now owns the child coroutine and destroys it in the sweep, so the awaiter
    // must let go.
    child = {};
    detail::RoutineEntry* ce = c ? w.FindRoutine(c.id) : nullptr;
    // A child that finished at once lets the parent go straight on.
    return ce && !ce->dead;
}

namespace detail {
void SetWait(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> condition) {
    RoutineEntry* e = h.promise().entry;
    World& w = World::Get();
    e->kind = kind;
    e->frame = Time::frameCount;
    // Asked for during the end-of-frame pass of frame 40, the wait is stamped 41, so that pass
    // does not resume it again.
    if (kind == WaitKind::EndOfFrame && w.inEndOfFrame) e->frame = Time::frameCount + 1;
    if (kind == WaitKind::GameTime) e->until = Time::timeAsDouble + seconds;
    if (kind == WaitKind::RealTime) e->until = Time::unscaledTimeAsDouble + seconds;
    e->condition = std::move(condition);
}
}  // namespace detail

Coroutine World::Start(Component* owner, Routine::Handle h, std::uint64_t parentId) {
    auto entry = std::make_unique<detail::RoutineEntry>();
    entry->handle = h;
    entry->owner = owner;
    entry->ownerLife = owner->LifeToken();
    entry->id = ++lastRoutineId;
    entry->parentId = parentId;
    h.promise().entry = entry.get();
    // The reference outlives the move into the list and any regrowth of it, since the vector holds
    // pointers and the entry itself stays put.
    detail::RoutineEntry& e = *entry;
    routines.push_back(std::move(entry));
    Resume(e);
    return {e.id};
}

void World::Resume(detail::RoutineEntry& e) {
    e.running = true;
    // While the depth is above zero SweepRoutines does nothing, which keeps entries and coroutines
    // in use by the calls below alive.
    ++routineDepth;
    e.handle.resume();
    --routineDepth;
    e.running = false;
    if (e.handle.done()) e.dead = true;
    if (e.dead && e.parentId) {
        // Found by id rather than by pointer, as the parent may have been swept already; clearing
        // parentId makes sure it is told only once.
        detail::RoutineEntry* p = FindRoutine(e.parentId);
        e.parentId = 0;
        if (p) {
            p->childDone = true;
            // The parent goes on in the same frame its child ended, as if it were one routine.
            if (!p->dead && !p->running && p->kind == detail::WaitKind::Child && p->ownerLife->alive) Resume(*p);
        }
    }
}

detail::RoutineEntry* World::FindRoutine(std::uint64_t id) {
    for (auto& e : routines)
        if (e->id == id) return e.get();
    return nullptr;
}

// A routine that stops itself this way still runs on to its next suspension.
void World::StopRoutines(Component* owner) {
    for (auto& e : routines)
        if (e->owner == owner) e->dead = true;
}

void World::StopRoutine(std::uint64_t id) {
    if (detail::RoutineEntry* e = FindRoutine(id)) e->dead = true;
}

void World::RunRoutines() {
    // The count is fixed up front: routines started during the pass are appended and have already
    // run to their first wait.
    std::size_t n = routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        detail::RoutineEntry& e = *routines[i];
        if (e.dead || e.running) continue;
        // With the owner gone the coroutine is not resumed, since its body could touch the
        // destroyed component.
        if (!e.ownerLife->alive) {
            e.dead = true;
            continue;
        }
        bool ready = false;
        switch (e.kind) {
            case detail::WaitKind::NextFrame: ready = Time::frameCount > e.frame; break;
            case detail::WaitKind::EndOfFrame: break;
            case detail::WaitKind::GameTime:
                // The frame test makes even a wait of zero seconds last until the next frame.
                // Without the slack, a sum of steps just short of the due time would cost one
                // frame more.
                ready = Time::frameCount > e.frame && Time::timeAsDouble + timeSlack >= e.until;
                break;
            case detail::WaitKind::RealTime:
                ready = Time::frameCount > e.frame && Time::unscaledTimeAsDouble + timeSlack >= e.until;
                break;
            case detail::WaitKind::Condition:
                ready = Time::frameCount > e.frame && (!e.condition || e.condition());
                break;
            case detail::WaitKind::Child: ready = e.childDone; break;
        }
        // The condition may have stopped the routine or destroyed its owner's hopes.
        if (ready && !e.dead) Resume(e);
    }
    SweepRoutines();
}

// Real seconds until something timed falls due: 2 game seconds at a timeScale of 0.5 give 4.
// Overdue timers give 0, and infinity means that nothing is pending.
double World::SecondsToNextTimer() const {
    constexpr double never = std::numeric_limits<double>::infinity();
    // Game seconds pass at timeScale; a stopped clock never reaches a game-time wait.
    auto gameSeconds = [](double until) {
        return Time::timeScale > 0 ? (until - Time::timeAsDouble) / Time::timeScale : never;
    };
    double next = never;
    for (const auto& e : routines) {
        if (e->dead || e->running || !e->ownerLife->alive) continue;
        switch (e->kind) {
            case detail::WaitKind::GameTime: next = std::min(next, gameSeconds(e->until)); break;
            case detail::WaitKind::RealTime: next = std::min(next, e->until - Time::unscaledTimeAsDouble); break;
            // Its child is an entry of its own.
            case detail::WaitKind::Child: break;
            // Waits for a frame or a condition have no known time, so they need the very next
            // frame.
            default: return 0;
        }
    }
    for (const TimedDestroy& t : timedDestroys)
        if (t.life->alive) next = std::min(next, gameSeconds(t.at));
    return std::max(0.0, next);
}

void World::RunEndOfFrame() {
    inEndOfFrame = true;
    std::size_t n = routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        detail::RoutineEntry& e = *routines[i];
        if (e.dead || e.running || e.kind != detail::WaitKind::EndOfFrame) continue;
        if (!e.ownerLife->alive) {
            e.dead = true;
            continue;
        }
        if (e.frame <= Time::frameCount) Resume(e);
    }
    inEndOfFrame = false;
    SweepRoutines();
}

// Closes the gaps in place and keeps the order: with the second of three entries dead, the third
// moves into slot 1 and the list shrinks to two.
void World::SweepRoutines() {
    if (routineDepth > 0) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < routines.size(); ++i) {
        auto& e = routines[i];
        if (e->dead && !e->running) {
            e->handle.destroy();
            continue;
        }
        if (kept != i) routines[kept] = std::move(e);
        ++kept;
    }
    routines.resize(kept);
}

}  // namespace engine
