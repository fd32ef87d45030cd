#include "app/Boot.h"

#include <chrono>

#include "app/Prefabs.h"
#include "app/Scenes.h"
#include "app/Survivors.h"
#include "content/DataManager.h"
#include "content/SceneNames.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/ui/UiModule.h"
#include "sound/MusicManager.h"

namespace app {

bool Boot(const Options& options, engine::Backend* backend, std::string* error) {
    using namespace engine;
    Paths::SetDataPath(options.assetsDir.empty() ? std::string(PQ_ASSETS_DIR) : options.assetsDir);
    std::string data = options.dataDir.empty() ? Paths::DefaultPersistentDataPath() : options.dataDir;
    if (!Paths::EnsureFolder(data)) {
        if (error) *error = "cannot create the data folder " + data;
        return false;
    }
    Paths::SetPersistentDataPath(data);
    Prefs::Reset();
    Log::OpenFile(Paths::Join(data, "picture-quiz.log"));
    if (!LoadBuildSettings()) {
        if (error) *error = "the build settings have problems (listed above)";
        return false;
    }

    Screen::SetResolution(options.screenWidth, options.screenHeight);
    int seed = options.seed ? *options.seed
                            : static_cast<int>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::InitState(seed);

    UiModule::Install();
    Application::SetBackend(backend);
    RegisterTemplates();
    RegisterScenes();
    SceneManager::LoadScene(scenes::menu);
    return true;
}

void ResetGameStatics() {
    content::DataManager::ResetStatics();
    sound::MusicManager::ResetStatics();
}

void Shutdown() {
    engine::Application::Reset();
    ResetGameStatics();
    engine::Prefs::Reset();
    engine::Log::CloseFile();
}

}  // namespace app
