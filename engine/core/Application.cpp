#include "engine/core/Application.h"

#include <algorithm>
#include <chrono>
#include <thread>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeapReserve.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {
struct LoopState {
    Backend* backend = nullptr;
    std::vector<InputEvent> queued;
    std::vector<InputEvent> polled;
    std::vector<InputEvent> frameEvents;
    Application::Phase eventSystem = nullptr;
    Application::Phase layout = nullptr;
    Application::Phase network = nullptr;
    Application::Phase networkWait = nullptr;
    std::vector<Application::Phase> resetHooks;
    std::vector<Application::Phase> firstFrameHooks;
    double lastRealTime = -1;
    bool quitRequested = false;
    bool quitNotified = false;
    // What the last frame did, for the real-time loop's decision to sleep.
    bool frameRequested = false;
    bool lastFrameBusy = true;
    int presented = 0;
    // The scenes built whose first frame ran (a page draws a scene from its second frame).
    int scenesStarted = 0;
};

// A frame that changed nothing still runs this often, so a component that
// watches the clock in Update is seen in time.
constexpr double longestSleep = 0.25;
constexpr double framePeriod = 1.0 / 60.0;

LoopState& L() {
    static LoopState state;
    return state;
}

void CallPause(Component* c, bool v);
void CallFocus(Component* c, bool v);
void CallQuit(Component* c, bool v);
}  // namespace

void Application::SetBackend(Backend* backend) {
    L().backend = backend;
    L().lastRealTime = -1;
}

Backend* Application::GetBackend() { return L().backend; }

void Application::QueueInput(const InputEvent& e) { L().queued.push_back(e); }

const std::vector<InputEvent>& Application::FrameEvents() { return L().frameEvents; }

void Application::Quit() { L().quitRequested = true; }

void Application::RequestFrame() { L().frameRequested = true; }

int Application::PresentedFrames() { return L().presented; }

bool Application::IsQuitRequested() { return L().quitRequested; }

void Application::SetEventSystemPhase(Phase phase) { L().eventSystem = phase; }
void Application::SetLayoutPhase(Phase phase) { L().layout = phase; }
void Application::SetNetworkPhase(Phase phase) { L().network = phase; }
void Application::SetNetworkWait(Phase phase) { L().networkWait = phase; }

void Application::AddResetHook(Phase hook) {
    for (Phase p : L().resetHooks)
        if (p == hook) return;
    L().resetHooks.push_back(hook);
}

void Application::AfterFirstFrame(Phase hook) {
    if (L().presented > 0) {
        hook();
        return;
    }
    L().firstFrameHooks.push_back(hook);
}

void Application::Step() {
    LoopState& s = L();
    World& w = World::Get();
    w.inFrame = true;
    s.frameRequested = false;

    float step = Time::fixedStep;
    if (s.backend && s.backend->IsRealTime()) {
        double now = s.backend->RealTime();
        if (s.lastRealTime >= 0) step = static_cast<float>(now - s.lastRealTime);
        s.lastRealTime = now;
    }
    Time::Advance(step);

    Input::BeginFrame();
    s.frameEvents.clear();
    if (s.backend) {
        s.polled.clear();
        s.backend->PollEvents(s.polled);
        s.frameEvents.insert(s.frameEvents.end(), s.polled.begin(), s.polled.end());
    }
    s.frameEvents.insert(s.frameEvents.end(), s.queued.begin(), s.queued.end());
    s.queued.clear();
    for (const InputEvent& e : s.frameEvents) {
        switch (e.type) {
            case InputEvent::Type::Pause: w.Broadcast(CallPause, true); break;
            case InputEvent::Type::Resume: w.Broadcast(CallPause, false); break;
            case InputEvent::Type::FocusLost: w.Broadcast(CallFocus, false); break;
            case InputEvent::Type::FocusGained: w.Broadcast(CallFocus, true); break;
            case InputEvent::Type::Quit: s.quitRequested = true; break;
            default: Input::Record(e); break;
        }
    }

    if (s.network) s.network();
    if (s.eventSystem) s.eventSystem();

    w.RunUpdates();
    w.RunRoutines();
    w.RunLateUpdates();

    if (s.layout) s.layout();
    bool drew = false;
#ifdef __EMSCRIPTEN__
    // A scene's first frame starts all its components; on a page it is drawn
    // in the next frame, so neither of the browser's tasks runs long.
    const bool drawNextFrame = w.scenesBuilt != s.scenesStarted;
    s.scenesStarted = w.scenesBuilt;
    if (drawNextFrame) s.frameRequested = true;
#else
    constexpr bool drawNextFrame = false;
#endif
    if (!drawNextFrame && s.backend && s.backend->Render()) {
        s.backend->Present();
        ++s.presented;
        drew = true;
    }

    w.RunEndOfFrame();
    w.RunDestroyPhase();
    HeapReserve::EndOfFrame();
    if (w.pendingScene >= 0) w.ApplySceneLoad(w.pendingScene);
    if (s.presented > 0 && !s.firstFrameHooks.empty()) {
        std::vector<Application::Phase> hooks;
        hooks.swap(s.firstFrameHooks);
        for (Application::Phase hook : hooks) hook();
    }

    if (s.quitRequested && !s.quitNotified) {
        s.quitNotified = true;
        w.Broadcast(CallQuit, false);
    }
    s.lastFrameBusy = drew || s.frameRequested || !s.frameEvents.empty() || w.pendingScene >= 0;
    w.inFrame = false;
}

namespace {
// One frame of a loop; on a real-time machine it then waits for the next one:
// about 60 frames a second while something moves (when the display does not
// pace us), else until input or the earliest routine or destroy is due.
void PacedStep() {
    LoopState& s = L();
    const bool realTime = s.backend && s.backend->IsRealTime();
    // Headless frames take no real time, so a wait of a few game seconds would
    // end before any answer could come: the answers in flight come first.
    if (!realTime && s.networkWait) s.networkWait();
    auto begin = std::chrono::steady_clock::now();
    Application::Step();
    if (!realTime) return;
    double timer = World::Get().SecondsToNextTimer();
    if (s.lastFrameBusy || timer <= framePeriod) std::this_thread::sleep_until(begin + std::chrono::microseconds(16666));
    else s.backend->WaitForInput(std::min(timer, longestSleep));
}
}  // namespace

#ifdef __EMSCRIPTEN__
// A page must not block: the browser calls one frame per display refresh and
// the loop ends when the game quits. Nothing after Run in main is reached.
void Application::Run() {
    emscripten_set_main_loop([] {
        Step();
        if (L().quitRequested) emscripten_cancel_main_loop();
    }, 0, true);
}
#else
void Application::Run() {
    while (!L().quitRequested) PacedStep();
}
#endif

void Application::RunFor(float seconds) {
    double target = Time::unscaledTimeAsDouble + seconds - 1e-6;
    while (Time::unscaledTimeAsDouble < target && !L().quitRequested) PacedStep();
}

void Application::Reset() {
    World::Get().Clear();
    LoopState& s = L();
    // By index: a hook may hook in another (a service made on its first use).
    for (size_t i = 0; i < s.resetHooks.size(); ++i) s.resetHooks[i]();
    s.backend = nullptr;
    s.queued.clear();
    s.frameEvents.clear();
    s.lastRealTime = -1;
    s.quitRequested = false;
    s.quitNotified = false;
    s.frameRequested = false;
    s.lastFrameBusy = true;
    s.presented = 0;
    s.firstFrameHooks.clear();
    Templates::Clear();
    SceneManager::sceneLoaded.Clear();
    Time::Reset();
    Input::Reset();
    Screen::Reset();
    Random::InitState(0);
    Camera::main() = Camera{};
}

namespace {
void CallPause(Component* c, bool v) { World::CallPause(c, v); }
void CallFocus(Component* c, bool v) { World::CallFocus(c, v); }
void CallQuit(Component* c, bool) { World::CallQuit(c); }
}  // namespace

}  // namespace engine
