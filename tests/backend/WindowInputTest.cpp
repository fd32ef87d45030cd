/*
 * Checks that SDL events come out of WindowBackend as the engine's input events, and that the
 * window draws and captures the same picture as the headless backend. A test pushes hand-made SDL
 * events through the fixture's helpers, then calls Poll, which lets the backend translate what is
 * queued and returns the results in order. Positions go in as window coordinates with y growing
 * downwards and come out in the 1080 x 1920 device space with y growing upwards. SetUp empties the
 * queue first, so that a test which counts events sees only its own.
 */
#include <gtest/gtest.h>

#include "../support/OffscreenWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>


#include "engine/backend/HeadlessBackend.h"
#include "engine/backend/WindowBackend.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/gfx/ShapeSprites.h"
#include "engine/gfx/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"

using namespace engine;

namespace {

// A real window on SDL's offscreen video driver: no display needed, the same
// event translation as on a desktop. Events are pushed into SDL's queue as the
// system would post them. The software renderer keeps the GL drivers out of
// the process; what SDL's video start-up keeps for the process's lifetime (input
// method and D-Bus connections) is left out of the leak check, as its stack
// cannot be traced through the unloaded system libraries.
class WindowInputTest : public ::testing::Test {
protected:
    // The video driver has to be chosen before the window opens, since SDL picks its driver when
    // video starts. The leak check is off only around Open and is on again before the assertion,
    // so a failed start does not leave it disabled.
    void SetUp() override {
        testsupport::UseOffscreenVideo();
        std::string error;
        testsupport::LeakCheck(false);
        window = WindowBackend::Open({}, &error);
        testsupport::LeakCheck(true);
        ASSERT_NE(window, nullptr) << error;
        SDL_GetWindowSize(window->NativeWindow(), &width, &height);
        std::vector<InputEvent> drain;
        // Opening a window posts events of its own, such as shown or focus; they are thrown away
        // here, or the exact counts in the tests would be off.
        window->PollEvents(drain);
    }
    // The window goes before the video setting is restored, because it still belongs to the driver
    // that SetUp chose.
    void TearDown() override {
        testsupport::LeakCheck(false);
        window.reset();
        testsupport::LeakCheck(true);
        testsupport::RestoreVideo();
    }

    std::vector<InputEvent> Poll() {
        std::vector<InputEvent> out;
        window->PollEvents(out);
        return out;
    }
    // Pushes a left-button event at a point in window coordinates, with the origin at the top
    // left. The window's ID is filled in as SDL would do it for a real press; the remaining fields
    // stay zero.
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window->NativeWindow());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    void WindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(window->NativeWindow());
        SDL_PushEvent(&e);
    }

    std::unique_ptr<WindowBackend> window;
    // The size as opened, read once in SetUp and not updated by a later resize. The letterbox test
    // can go on using height because it changes only the width.
    int width = 0;
    int height = 0;
};

}  // namespace

TEST_F(WindowInputTest, PointerPositionsAreDevicePixelsFromTheBottomLeft) {
    SDL_FRect area = window->ScreenArea();
    ASSERT_GT(area.w, 0);
    // The window keeps the device's shape: the screen fills it.
    EXPECT_NEAR(area.w / area.h, 1080.0 / 1920.0, 0.01);
    // One pixel inside the bottom left corner of the screen area, which must come out close to (0,
    // 0) since the device's y axis starts at the bottom.
    Mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(area.x + 1), static_cast<int>(area.y + area.h - 1));
    // A quarter of the way down from the top is three quarters of the way up: 1920 * 3 / 4 = 1440.
    Mouse(SDL_MOUSEBUTTONUP, static_cast<int>(area.x + area.w / 2), static_cast<int>(area.y + area.h / 4));
    auto events = Poll();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEvent::Type::PointerDown);
    // The tolerance is two window pixels expressed in device pixels, so it grows as the window
    // gets smaller.
    EXPECT_NEAR(events[0].position.x, 0, 1080 / area.w * 2);
    EXPECT_NEAR(events[0].position.y, 0, 1920 / area.h * 2);
    EXPECT_EQ(events[1].type, InputEvent::Type::PointerUp);
    EXPECT_NEAR(events[1].position.x, 540, 1080 / area.w * 2);
    EXPECT_NEAR(events[1].position.y, 1440, 1920 / area.h * 2);
}

TEST_F(WindowInputTest, AWiderWindowLetterboxesAndIgnoresPressesOnTheBars) {
    // Twice as wide as high, while the screen needs only 9/16 of the height: about 0.72 of the
    // height is left as a bar on either side, so x = 2 below is well inside the left one.
    SDL_SetWindowSize(window->NativeWindow(), height * 2, height);
    SDL_PumpEvents();
    // Takes the resize events out of the queue and lets the backend see them before the area is
    // read and presses are counted.
    Poll();
    SDL_FRect area = window->ScreenArea();
    EXPECT_GT(area.x, 10);
    EXPECT_NEAR(area.h, height, 1);
    Mouse(SDL_MOUSEBUTTONDOWN, 2, height / 2);
    EXPECT_TRUE(Poll().empty());
    Mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(area.x + area.w / 2), height / 2);
    auto events = Poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NEAR(events[0].position.x, 540, 5);
    EXPECT_NEAR(events[0].position.y, 960, 5);
}

TEST_F(WindowInputTest, FingersArePointersNumberedFromZero) {
    SDL_FRect area = window->ScreenArea();
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    };
    // SDL gives finger positions as fractions of the window from 0 to 1, so the centre of the
    // screen area is divided by the window's size.
    float cx = (area.x + area.w / 2) / width, cy = (area.y + area.h / 2) / height;
    finger(SDL_FINGERDOWN, 77, cx, cy);
    finger(SDL_FINGERDOWN, 78, cx, cy);
    finger(SDL_FINGERUP, 77, cx, cy);
    // Finger 78 is still down and keeps number 1, so only number 0 is free for this one.
    finger(SDL_FINGERDOWN, 79, cx, cy);
    auto events = Poll();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].pointerId, 0);
    EXPECT_EQ(events[1].pointerId, 1);
    EXPECT_EQ(events[2].type, InputEvent::Type::PointerUp);
    EXPECT_EQ(events[2].pointerId, 0);
    // The freed first slot goes to the next finger.
    EXPECT_EQ(events[3].pointerId, 0);
    EXPECT_NEAR(events[0].position.x, 540, 5);
    EXPECT_NEAR(events[0].position.y, 960, 5);
}

TEST_F(WindowInputTest, TheWindowDrawsWhatTheHeadlessScreenDraws) {
    Application::Reset();
    UiModule::Install();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    GameObject* panel = GameObject::Create("Panel", canvas);
    panel->transform.sizeDelta = {400, 300};
    auto* image = panel->AddComponent<Image>();
    image->sprite = ShapeSprites::RoundedPanel(24);
    image->type = Image::Type::Sliced;
    image->color = Color(0.9f, 0.3f, 0.2f);
    GameObject* label = GameObject::Create("Label", panel);
    label->transform.Stretch();
    auto* text = label->AddComponent<Text>();
    text->text = "Привет";
    text->fontSize = 60;
    text->alignment = TextAnchor::MiddleCenter;
    UiModule::LayoutPass();

    // Both backends render the one scene built above at the same device size, so the comparison
    // can ask for identical pixels instead of a tolerance.
    HeadlessBackend headless(Screen::width, Screen::height);
    headless.Render();
    Texture2D fromHeadless, fromWindow;
    ASSERT_TRUE(headless.Capture(fromHeadless));
    testsupport::LeakCheck(false);
    window->Render();
    window->Present();
    testsupport::LeakCheck(true);
    ASSERT_TRUE(window->Capture(fromWindow));
    EXPECT_EQ(fromWindow.GetPixels32(), fromHeadless.GetPixels32());
    // The scene lives in the application's shared state, so it is cleared before another test
    // runs.
    Application::Reset();
}

TEST_F(WindowInputTest, KeysByNameWithTheBackKeyAsEscape) {
    Key(SDLK_ESCAPE);
    Key(SDLK_AC_BACK);
    Key(SDLK_a);
    Key(SDLK_RETURN);
    Key(SDLK_F11);  // switches full screen; not a key for the game
    auto events = Poll();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].key, "escape");
    EXPECT_EQ(events[1].key, "escape");
    EXPECT_EQ(events[2].key, "a");
    EXPECT_EQ(events[3].key, "return");
    for (const auto& e : events) EXPECT_EQ(e.type, InputEvent::Type::KeyDown);
}

TEST_F(WindowInputTest, F11SwitchesFullScreenBackAndForth) {
    ASSERT_FALSE(window->IsFullscreen());
    Key(SDLK_F11);
    // The switch happens while the backend handles the key inside PollEvents; pushing the key
    // alone changes nothing.
    Poll();
    EXPECT_TRUE(window->IsFullscreen());
    Key(SDLK_F11);
    Poll();
    EXPECT_FALSE(window->IsFullscreen());
}

TEST_F(WindowInputTest, TypedTextArrivesAsUtf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // One letter of two bytes, so the test would notice if the text were cut or converted byte by
    // byte.
    std::strcpy(e.text.text, "ж");
    SDL_PushEvent(&e);
    auto events = Poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, InputEvent::Type::Text);
    EXPECT_EQ(events[0].text, "ж");
}

TEST_F(WindowInputTest, MinimiseFocusAndCloseBecomeLifecycleEvents) {
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    WindowEvent(SDL_WINDOWEVENT_RESTORED);  // already restored: nothing new
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    std::vector<InputEvent::Type> types;
    // The types are gathered into one list so that a missing, additional or swapped event fails a
    // single comparison that prints the whole sequence.
    for (const auto& e : Poll()) types.push_back(e.type);
    using T = InputEvent::Type;
    EXPECT_EQ(types, (std::vector<T>{T::Pause, T::Resume, T::FocusLost, T::FocusGained, T::Quit}));
}

TEST_F(WindowInputTest, CaptureIsFullDeviceSizeWhateverTheWindow) {
    // The first present sets up the window's surface (SDL's, for the process).
    testsupport::LeakCheck(false);
    window->Render();
    window->Present();
    testsupport::LeakCheck(true);
    Texture2D shot;
    ASSERT_TRUE(window->Capture(shot));
    EXPECT_EQ(shot.width(), Screen::width);
    EXPECT_EQ(shot.height(), Screen::height);
}
