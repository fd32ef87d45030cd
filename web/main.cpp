// The game in a browser page. The page's script has mounted the browser's
// storage at /data and loaded it before this runs; the sample build is packed
// at /assets. The frame loop hands each frame back to the browser.
#include <iostream>
#include <memory>
#include <string>

#include "app/Boot.h"
#include "app/Options.h"
#include "engine/backend/BackendFactory.h"
#include "engine/core/Application.h"
#include "engine/core/Backend.h"

int main() {
    app::Options options;
    options.assetsDir = "/assets";
    options.dataDir = "/data";
    std::string error;
    static std::unique_ptr<engine::Backend> backend =
        engine::CreateWindowBackend(options.screenWidth, options.screenHeight, false, &error);
    if (!backend) {
        std::cerr << "picture-quiz: cannot open the canvas: " << error << "\n";
        return 1;
    }
    if (!app::Boot(options, backend.get(), &error)) {
        std::cerr << "picture-quiz: " << error << "\n";
        return 1;
    }
    engine::Application::Run();
    return 0;
}
