// The game in a browser page. The page's script has loaded the browser's
// storage into /data before this runs; the sample build is packed at /assets.
// The frame loop hands each frame back to the browser. The game's screen takes
// the shape the page gives its canvas (a phone's, from 9:21 to 3:4): 1080
// pixels across, as tall as the shape asks; a new shape (a rotation, a resized
// window) builds the open scene again for it.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>

#include "app/Boot.h"
#include "app/MenuScene.h"
#include "app/Options.h"
#include "content/DataManager.h"
#include "engine/backend/BackendFactory.h"
#include "engine/core/Application.h"
#include "engine/core/Backend.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"

namespace {

constexpr int screenShortSide = 1080;
// 3:4 and 9:21 with a short side of 1080.
constexpr int shortestScreen = 1440;
constexpr int tallestScreen = 2520;

// The screen's height for the canvas's shape on the page.
int ScreenHeightForPage() {
    double w = 0, h = 0;
    if (emscripten_get_element_css_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w < 1 || h < 1)
        return 1920;
    int height = static_cast<int>(std::lround(screenShortSide * h / w));
    return std::clamp(height, shortestScreen, tallestScreen);
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    int height = ScreenHeightForPage();
    // A change of a few pixels (a browser's bar sliding in) is not a new shape.
    if (std::abs(height - engine::Screen::height) < 8) return EM_FALSE;
    // The language question of a first start is asked once a run: a screen
    // built again while it shows asks it again.
    bool asking = engine::GameObject::FindByPath("Canvas/LanguagePopup") != nullptr;
    engine::Screen::SetResolution(screenShortSide, height);
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex);
    if (asking && content::DataManager::showLanguagePopup) content::DataManager::showLanguagePopup();
    return EM_FALSE;
}

// The start runs as steps, each a task of its own, so the page answers between
// them (the canvas's GL context, the build's settings, each of the menu's
// pictures, the menu): a browser judges a page by its longest tasks. Then the
// frame loop takes over.
app::Options& StartOptions() {
    static app::Options options;
    return options;
}

std::unique_ptr<engine::Backend>& TheBackend() {
    static std::unique_ptr<engine::Backend> backend;
    return backend;
}

void StartMenu(void*) {
    app::Start(TheBackend().get());
    // After SDL's own listener, which sizes the canvas's pixels to its new size first.
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
    engine::Application::Run();
}

void DecodeMenuPicture(void*) {
    emscripten_async_call(app::DecodeNextMenuPicture() ? DecodeMenuPicture : StartMenu, nullptr, 0);
}

void PrepareRun(void*) {
    std::string error;
    if (!app::Prepare(StartOptions(), &error)) {
        std::cerr << "picture-quiz: " << error << "\n";
        return;
    }
    emscripten_async_call(DecodeMenuPicture, nullptr, 0);
}

void OpenCanvas(void*) {
    app::Options& options = StartOptions();
    std::string error;
    TheBackend() = engine::CreateWindowBackend(options.screenWidth, options.screenHeight, false, &error);
    if (!TheBackend()) {
        std::cerr << "picture-quiz: cannot open the canvas: " << error << "\n";
        return;
    }
    emscripten_async_call(PrepareRun, nullptr, 0);
}

}  // namespace

int main() {
    app::Options& options = StartOptions();
    options.assetsDir = "/assets";
    options.dataDir = "/data";
    options.screenWidth = screenShortSide;
    options.screenHeight = ScreenHeightForPage();
    emscripten_async_call(OpenCanvas, nullptr, 0);
    return 0;
}
