#include "engine/backend/WindowBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Key names as the game asks for them: lower case, "escape" for the back key too.
std::string KeyName(SDL_Keycode key) {
    if (key == SDLK_AC_BACK) return "escape";
    std::string name = SDL_GetKeyName(key);
    // The cast to unsigned char matters: tolower is undefined for negative values, which bytes of
    // non-ASCII key names can be. "Left Shift" becomes "left shift".
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

WindowBackend::WindowBackend(int width, int height) : SdlBackend(width, height) {}

std::unique_ptr<WindowBackend> WindowBackend::Open(const WindowOptions& options, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // From here on an early return destroys b, whose destructor closes the SDL subsystems and
    // copes with a window or renderer that was never made.
    std::unique_ptr<WindowBackend> b(new WindowBackend(options.width, options.height));
    // The window starts as large as fits on the display, keeping the device's shape.
    SDL_Rect usable{0, 0, 1280, 1024};
    SDL_GetDisplayUsableBounds(0, &usable);
    // The tighter side decides, and the window never exceeds the device size. For 1080 x 1920 on a
    // usable 1920 x 1040 the ratios are 1.6 and 0.4875, so the window is about 526 x 936.
    float k = std::min({0.9f * usable.w / options.width, 0.9f * usable.h / options.height, 1.0f});
    int w = std::max(1, static_cast<int>(options.width * k));
    int h = std::max(1, static_cast<int>(options.height * k));
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    b->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!b->window) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // Presenting in step with the display paces moving frames without a timer.
    SDL_Renderer* r = SDL_CreateRenderer(b->window, -1,
                                         SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
    // Without display sync the frame loop's own sleep does the pacing; software rendering is the
    // last resort. Each attempt asks for target textures, which BeginCapture needs.
    if (!r) r = SDL_CreateRenderer(b->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!r) r = SDL_CreateRenderer(b->window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!r) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    b->Attach(r);
    // SDL sends the SDL_TEXTINPUT events that Translate handles only while text input is on.
    SDL_StartTextInput();
    AudioDevice::Enable(true);
    return b;
}

WindowBackend::~WindowBackend() {
    AudioDevice::Close();
    AudioDevice::Enable(false);
    // The scene and the capture target go before the renderer, because destroying a renderer also
    // frees its textures and would leave their pointers dangling.
    scene.reset();
    if (target) SDL_DestroyTexture(target);
    if (renderer) SDL_DestroyRenderer(renderer);
    // The base class destructor still runs after this one and must not find a dangling pointer.
    renderer = nullptr;
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// The target is made on the first capture and kept until Resize. The scene is drawn with true
// since the target does not hold the previous frame, so an unchanged scene must be drawn too.
bool WindowBackend::BeginCapture() {
    if (!target)
        target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_TARGET, deviceWidth, deviceHeight);
    if (!target || SDL_SetRenderTarget(renderer, target) != 0) return false;
    scene->Draw(deviceWidth, deviceHeight, true);
    return true;
}

void WindowBackend::EndCapture() { SDL_SetRenderTarget(renderer, nullptr); }

void WindowBackend::Resize(int width, int height) {
    deviceWidth = width;
    deviceHeight = height;
    // A texture's size is fixed when it is made, so the old one is dropped and the next capture
    // makes one of the new size.
    if (target) SDL_DestroyTexture(target);
    target = nullptr;
}

bool WindowBackend::Render() {
    if (!FollowResolution()) return false;
    // The scene is drawn in device pixels; the viewport and scale put it in the
    // letterboxed area. Clearing covers the whole window, so the bars are black.
    SDL_FRect area = ScreenArea();
    float k = area.w / deviceWidth;
    // SDL scales the viewport too, so it is given in device pixels.
    SDL_RenderSetScale(renderer, k, k);
    // SDL multiplies the viewport by the scale, so the offset is divided by it first. A 1080 x
    // 1920 device in a 1920 x 1080 output has k = 0.5625 and area.x = 656.25; the viewport's x is
    // then 1167, which lands at about pixel 656.
    SDL_Rect viewport{static_cast<int>(std::lround(area.x / k)), static_cast<int>(std::lround(area.y / k)),
                      deviceWidth, deviceHeight};
    SDL_RenderSetViewport(renderer, &viewport);
    bool drew = scene->Draw(deviceWidth, deviceHeight, redraw);
    // Cleared only after a draw that was told of it, so a frame that returned early above keeps
    // the request.
    redraw = false;
    SDL_RenderSetScale(renderer, 1, 1);
    SDL_RenderSetViewport(renderer, nullptr);
    return drew;
}

void WindowBackend::WaitForInput(double seconds) {
    // Without taking the event: the next frame's poll handles it.
    SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(std::ceil(seconds * 1000))));
}

// The smaller ratio makes both sides fit, so at least one pair of bars has no width.
SDL_FRect WindowBackend::ScreenArea() const {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    float k = std::min(static_cast<float>(ow) / deviceWidth, static_cast<float>(oh) / deviceHeight);
    float w = deviceWidth * k, h = deviceHeight * k;
    return {(ow - w) / 2, (oh - h) / 2, w, h};
}

void WindowBackend::Present() {
    SDL_RenderPresent(renderer);
    presented = true;
}

// The result is not clamped: a point on the bars comes out below 0 or beyond the device size,
// which Translate relies on to reject presses there. With a 960 x 540 window, 1920 x 1080 drawable
// pixels and a 1080 x 1920 device, (480, 135) becomes pixel (960, 270), then (540, 480) from the
// top, and is returned as (540, 1440).
Vector2 WindowBackend::ToDevice(float windowX, float windowY) const {
    // Window coordinates and drawable pixels differ on high-density displays.
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    float px = windowX * ow / std::max(1, ww), py = windowY * oh / std::max(1, wh);
    SDL_FRect area = ScreenArea();
    float x = (px - area.x) / area.w * deviceWidth;
    float y = (py - area.y) / area.h * deviceHeight;
    return {x, deviceHeight - y};
}

void WindowBackend::SetFullscreen(bool on) { SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

bool WindowBackend::IsFullscreen() const {
    return (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

// Maps SDL's arbitrary finger ids to the pointer ids 0 to 9. Gives -1 for a move or release of an
// unknown finger, and for a press when all ten slots are taken. If fingers 0 and 1 are down and
// the first lifts, the next new finger becomes 0 while the other stays 1.
int WindowBackend::FingerSlot(long long fingerId, bool pressing) {
    for (int i = 0; i < 10; ++i)
        if (fingerUsed[i] && fingers[i] == fingerId) return i;
    if (!pressing) return -1;
    // A new finger takes the lowest free slot, so the first finger is pointer 0.
    for (int i = 0; i < 10; ++i)
        if (!fingerUsed[i]) {
            fingerUsed[i] = true;
            fingers[i] = fingerId;
            return i;
        }
    return -1;
}

void WindowBackend::PollEvents(std::vector<InputEvent>& out) {
    // The sound card is looked for once the player sees the game and it goes on
    // (a run that ends after one frame never waits for it). A page's audio may
    // only start from a gesture, and making it takes the browser a while: the
    // page makes it at the player's first tap or key, and the mixer opens then.
#ifdef __EMSCRIPTEN__
    if (presented && gestured) AudioDevice::OpenInBackground();
    const std::size_t first = out.size();
#else
    if (presented) AudioDevice::OpenInBackground();
#endif
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e, out);
#ifdef __EMSCRIPTEN__
    for (std::size_t i = first; i < out.size(); ++i)
        if (out[i].type == InputEvent::Type::PointerDown || out[i].type == InputEvent::Type::KeyDown) gestured = true;
#endif
}

void WindowBackend::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    InputEvent ev;
    auto inside = [&](Vector2 p) { return p.x >= 0 && p.y >= 0 && p.x <= deviceWidth && p.y <= deviceHeight; };
    auto clamp = [&](Vector2 p) {
        return Vector2{std::clamp(p.x, 0.0f, static_cast<float>(deviceWidth)),
                       std::clamp(p.y, 0.0f, static_cast<float>(deviceHeight))};
    };
    switch (e.type) {
        case SDL_QUIT:
            ev.type = InputEvent::Type::Quit;
            out.push_back(ev);
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            ev.type = InputEvent::Type::Pause;
            out.push_back(ev);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            ev.type = InputEvent::Type::Resume;
            out.push_back(ev);
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (minimised) return;
                    minimised = true;
                    ev.type = InputEvent::Type::Pause;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    redraw = true;
                    if (!minimised) return;
                    minimised = false;
                    ev.type = InputEvent::Type::Resume;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    redraw = true;
                    return;
                case SDL_WINDOWEVENT_FOCUS_LOST: ev.type = InputEvent::Type::FocusLost; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: ev.type = InputEvent::Type::FocusGained; break;
                default: return;
            }
            out.push_back(ev);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events; their synthetic mouse copies are skipped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            Vector2 p = ToDevice(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // A press on the black bars is outside the game.
            if (down && !inside(p)) return;
            if (!down && !mouseDown) return;
            mouseDown = down;
            ev.type = down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
            ev.position = clamp(p);
            out.push_back(ev);
            return;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            ev.type = InputEvent::Type::PointerMove;
            ev.position = clamp(ToDevice(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            out.push_back(ev);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int ww = 1, wh = 1;
            SDL_GetWindowSize(window, &ww, &wh);
            Vector2 p = ToDevice(e.tfinger.x * ww, e.tfinger.y * wh);
            bool down = e.type == SDL_FINGERDOWN;
            if (down && !inside(p)) return;
            int slot = FingerSlot(static_cast<long long>(e.tfinger.fingerId), down);
            if (slot < 0) return;
            ev.type = down ? InputEvent::Type::PointerDown
                           : e.type == SDL_FINGERUP ? InputEvent::Type::PointerUp : InputEvent::Type::PointerMove;
            if (e.type == SDL_FINGERUP) fingerUsed[slot] = false;
            ev.pointerId = slot;
            ev.touch = true;
            ev.position = clamp(p);
            out.push_back(ev);
            return;
        }
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11) {
                if (!e.key.repeat) SetFullscreen(!IsFullscreen());
                redraw = true;
                return;
            }
            ev.type = InputEvent::Type::KeyDown;
            ev.key = KeyName(e.key.keysym.sym);
            out.push_back(ev);
            return;
        case SDL_TEXTINPUT:
            ev.type = InputEvent::Type::Text;
            ev.text = e.text.text;
            out.push_back(ev);
            return;
        default:
            return;
    }
}

}  // namespace engine
