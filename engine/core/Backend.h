#pragma once

#include <vector>

#include "engine/core/InputEvent.h"

namespace engine {

class Texture2D;

// What the frame loop needs from the machine: input, drawing and presenting.
// The SDL window and the headless offscreen surface both implement it; a test
// can run the loop with no backend at all.
class Backend {
public:
    virtual ~Backend() = default;

    // Appends everything that happened since the last call.
    virtual void PollEvents(std::vector<InputEvent>& out) = 0;
    // Draws every active object of the loaded scenes in canvas drawing order; false
    // (and nothing drawn) when the screen would look as it did last time.
    virtual bool Render() = 0;
    // Shows what Render drew (flips the window; nothing headless).
    virtual void Present() = 0;
    // Copies the last rendered frame into out (device size, bottom-left origin).
    virtual bool Capture(Texture2D& out) = 0;
    // Seconds since some fixed moment, from a monotonic clock.
    virtual double RealTime() = 0;
    // True when the loop should pace itself to real time (a window), false when
    // frames advance as fast as asked (headless).
    virtual bool IsRealTime() const = 0;
    // Sleeps until input arrives or seconds have passed (a real-time loop with
    // nothing to do); returns at once when frames advance as fast as asked.
    virtual void WaitForInput(double seconds) { (void)seconds; }
};

}  // namespace engine
