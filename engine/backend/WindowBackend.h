#pragma once

#include <string>

#include "engine/backend/SdlBackend.h"

struct SDL_Window;
struct SDL_Texture;
union SDL_Event;

namespace engine {

// How to open the window.
struct WindowOptions {
    int width = 1080;   // the device screen, in device pixels
    int height = 1920;
    bool fullscreen = false;
    std::string title = "Picture Quiz";
};

// The game in a resizable desktop window. The device screen is drawn scaled to
// fit the window, with black bars; pointer positions are mapped back to device
// pixels (bottom-left origin). A capture draws the same frame once more into an
// offscreen target of the device's own size, so screenshots are full size and
// look like the headless ones, while ordinary frames cost no extra copy. F11
// switches full screen; minimising, focus changes and closing become the frame
// loop's pause, focus and quit events.
class WindowBackend : public SdlBackend {
public:
    // Opens the window; null with the reason in error when there is no display.
    static std::unique_ptr<WindowBackend> Open(const WindowOptions& options, std::string* error = nullptr);
    ~WindowBackend() override;

    void PollEvents(std::vector<InputEvent>& out) override;
    bool Render() override;
    void Present() override;
    bool IsRealTime() const override { return true; }
    void WaitForInput(double seconds) override;

    SDL_Window* NativeWindow() const { return window; }
    void SetFullscreen(bool on);
    bool IsFullscreen() const;
    // Where the device screen sits in the window's drawable pixels.
    SDL_FRect ScreenArea() const;
    // A window position (in SDL's window coordinates) as a device pixel, y up.
    Vector2 ToDevice(float windowX, float windowY) const;

protected:
    bool BeginCapture() override;
    void EndCapture() override;
    void Resize(int width, int height) override;

private:
    WindowBackend(int width, int height);
    void Translate(const SDL_Event& e, std::vector<InputEvent>& out);
    int FingerSlot(long long fingerId, bool pressing);

    SDL_Window* window = nullptr;
    SDL_Texture* target = nullptr;
    // The window lost what it showed (exposed, resized): the next frame draws
    // even if the scene did not change.
    bool redraw = true;
    bool presented = false;
    // Whether the player has tapped or pressed a key yet (a page opens its sound then).
    bool gestured = false;
    bool minimised = false;
    bool mouseDown = false;
    long long fingers[10] = {};
    bool fingerUsed[10] = {};
};

}  // namespace engine
