#pragma once

#include <vector>

#include "engine/core/Backend.h"
#include "engine/core/InputEvent.h"

namespace engine {

// The frame loop. One frame runs, in order: input events (lifecycle events go to
// OnApplicationPause / OnApplicationFocus / OnApplicationQuit), the network, the event system,
// Start and Update, routines, LateUpdate, layout, render and present (when a
// backend is set and the screen changed), end-of-frame waits, deferred destroys,
// the pending scene load.
class Application {
public:
    using Phase = void (*)();

    // The machine to poll, draw to and take the clock from (not owned; may be null).
    static void SetBackend(Backend* backend);
    static Backend* GetBackend();

    // Runs one frame.
    static void Step();
    // Runs frames until Quit (a window's close button, the game's exit button).
    static void Run();
    // Runs frames until at least `seconds` of unscaled time have passed (paced
    // like Run on a real-time machine, as fast as it goes otherwise).
    static void RunFor(float seconds);

    // Adds an event as if the backend had reported it; it is handled next frame.
    static void QueueInput(const InputEvent& e);
    // The pointer, key and text events of the current frame, in order.
    static const std::vector<InputEvent>& FrameEvents();

    // Asks for the next frame at once: something (an animation, particles) moves
    // every frame even when this frame drew nothing new. Without it a real-time
    // loop whose frame changed nothing sleeps until input or the next timer.
    static void RequestFrame();
    // Frames drawn and presented since the last Reset (a frame that would look
    // like the one before is not).
    static int PresentedFrames();

    // Asks the loop to stop after this frame (components get OnApplicationQuit).
    static void Quit();
    static bool IsQuitRequested();

    // Installed by the UI module: the event system and the layout pass.
    static void SetEventSystemPhase(Phase phase);
    static void SetLayoutPhase(Phase phase);
    // Installed by the network module: one step of every web request.
    static void SetNetworkPhase(Phase phase);
    // Installed by the network module: blocks until the web requests in flight
    // have ended. A clock that is not real time (headless) waits on it before
    // every frame of Run and RunFor, so its frames see the answers when a
    // window's frames would, however fast they run.
    static void SetNetworkWait(Phase phase);
    // Called by Reset, for statics kept by other modules.
    static void AddResetHook(Phase hook);
    // Runs hook once, at the end of the frame that presents the first frame
    // since the last Reset (at once when one was presented already): work a
    // start need not do before the player sees the screen. Reset drops the
    // hooks still waiting.
    static void AfterFirstFrame(Phase hook);

    // Destroys every object (with OnDisable/OnDestroy), stops every routine and
    // resets the clock, input, screen, random generator, scenes and templates, so a
    // new run starts from nothing.
    static void Reset();
};

}  // namespace engine
