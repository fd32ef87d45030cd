/*
 * Takes the game from command-line options to its first menu and back to a blank state. Prepare
 * sets up the process-wide state (paths, preferences, log, build settings, ad network, screen,
 * random seed and clock), Start connects engine and game and loads the menu scene, and Boot runs
 * the two in that order. Shutdown undoes a run through the engine's reset, which calls the hook
 * that clears the game's statics. The steps share their results through static state and not
 * through return values, so their order matters.
 */
#include "app/Boot.h"

#include <chrono>

#include "app/AssetsFolder.h"
#include "app/CloudFolder.h"
#include "app/MenuScene.h"
#include "app/Prefabs.h"
#include "app/Scenes.h"
#include "app/Survivors.h"
#include "ads/AdManager.h"
#include "ads/AdMob.h"
#include "content/DataManager.h"
#include "content/SceneNames.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/io/FileWriter.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/InternetReachability.h"
#include "engine/platform/LinkOpener.h"
#include "engine/ui/UiModule.h"
#include "level/HintPopup.h"
#include "level/LevelManager.h"
#include "level/UIManager.h"
#include "modes/ChoseAnAnswerManager.h"
#include "modes/ErasureManager.h"
#include "promo/Dev_ServerManager.h"
#include "sound/MusicManager.h"
#include "ui/CommonConsent.h"
#include "promo/Dev_NotificationManager.h"
#include "ui/DailyGiftCard.h"
#include "ui/DirectoryPopup.h"
#include "ui/GpSavesButton.h"
#include "ui/ResolutionSolver.h"

namespace app {

// Fails at two points, the data folder and the build settings, and by the second the log file is
// already open. The error pointer may be null, in which case only the return value tells.
bool Prepare(const Options& options, std::string* error) {
    using namespace engine;
    Paths::SetDataPath(AssetsFolder(options.assetsDir));
    std::string data = options.dataDir.empty() ? Paths::DefaultPersistentDataPath() : options.dataDir;
    // Checked before the path is set, so a folder that cannot be made never becomes the persistent
    // data path.
    if (!Paths::EnsureFolder(data)) {
        if (error) *error = "cannot create the data folder " + data;
        return false;
    }
    Paths::SetPersistentDataPath(data);
    CloudFolder::Configure(options.cloudDir);
    Prefs::Reset();
    Log::OpenFile(Paths::Join(data, "picture-quiz.log"));
    if (!LoadBuildSettings()) {
        if (error) *error = "the build settings have problems (listed above)";
        return false;
    }

    // Needs the settings loaded just above, so it cannot move ahead of LoadBuildSettings.
    ConfigureAdNetwork(BuildSettings().adsSettings);
    if (options.offline) InternetReachability::SetOverride(NetworkReachability::NotReachable);
    if (options.headless) LinkOpener::SetCurrent(std::make_unique<LinkFileRecorder>(Paths::Join(data, "links-opened.txt")));
    Screen::SetResolution(options.screenWidth, options.screenHeight);
    // Tests whether a seed was given, not its value, so a seed of 0 counts as one. Without a seed
    // the steady clock's tick count is cut down to an int, which differs from run to run.
    int seed = options.seed ? *options.seed
                            : static_cast<int>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::InitState(seed);
    // A seeded run repeats exactly, the wall clock included.
    if (options.seed)
        Clock::Pin(std::chrono::sys_days{std::chrono::year{2026} / 1 / 1});
    else
        Clock::Unpin();

    // Left to the end, so a run that fails above starts no decoding threads.
    DecodeMenuPicturesAhead();
    return true;
}

void Start(engine::Backend* backend) {
    using namespace engine;
    // What the start writes (the preferences, the local copy of the content)
    // lands once the player sees the menu: no flush comes before the first frame.
    FileWriter::Hold();
    Application::AfterFirstFrame(FileWriter::Release);
    UiModule::Install();
    Application::AddResetHook(ResetGameStatics);
    Application::SetBackend(backend);
    RegisterTemplates();
    RegisterScenes();
    // The scene is asked for by name, so the scenes and the templates they are built from have to
    // be registered first.
    SceneManager::LoadScene(scenes::menu);
}

bool Boot(const Options& options, engine::Backend* backend, std::string* error) {
    if (!Prepare(options, error)) return false;
    Start(backend);
    return true;
}

// Does nothing when the network in use is another kind than the desktop one. Percent becomes a
// fraction and milliseconds become seconds: 75 gives a fill rate of 0.75, 1500 a load time of 1.5.
void ConfigureAdNetwork(const content::AdsIapSettings& settings) {
    auto* desktop = dynamic_cast<engine::DesktopAdNetwork*>(&engine::AdNetwork::Current());
    if (!desktop) return;
    engine::AdNetworkConfig config;
    config.fillRate = settings.adNetworkFillPercent / 100.0;
    config.loadSeconds = static_cast<float>(settings.adNetworkLoadMilliseconds) / 1000.0f;
    config.failureMessage = settings.adNetworkFailureMessage;
    config.rewardAmount = settings.adNetworkRewardAmount;
    config.interstitialCloseSeconds = static_cast<float>(settings.adNetworkInterstitialCloseSeconds);
    config.rewardedSeconds = static_cast<float>(settings.adNetworkVideoSeconds);
    desktop->Configure(config);
}

// Every game class with static fields, once; the engine's modules and the
// platform services hook in their own resets.
void ResetGameStatics() {
    // A game class that gains static fields needs its reset in this list, or its values carry over
    // into the next boot.
    sound::MusicManager::ResetStatics();
    content::DataManager::ResetStatics();
    level::LevelManager::ResetStatics();
    level::UIManager::ResetStatics();
    level::HintPopup::ResetStatics();
    ads::AdMob::ResetStatics();
    ads::AdManager::ResetStatics();
    ui::DirectoryPopup::ResetStatics();
    ui::DailyGiftCard::ResetStatics();
    // A plain callback slot, filled by BuildComeback; clearing it drops the function the last menu
    // left there.
    promo::Dev_NotificationManager::sooner = nullptr;
    ui::GpSavesButton::ResetStatics();
    Common::requestAdsAtStart = nullptr;
    modes::ChoseAnAnswerManager::ResetStatics();
    modes::ErasureManager::ResetStatics();
    promo::Dev_ServerManager::ResetStatics();
    ui::ResolutionSolver::ResetStatics();
    ForgetMenuPicturesAhead();
}

void Shutdown() {
    // Before anything is reset: no thread still makes the menu's pictures or shapes.
    ForgetMenuPicturesAhead();
    // Hooked here as well, so a shutdown before the first boot starts from nothing too.
    engine::Application::AddResetHook(ResetGameStatics);
    engine::Application::Reset();
    engine::Prefs::Reset();
    // Closed last, so what is logged while objects and statics are torn down still has its file.
    engine::Log::CloseFile();
}

}  // namespace app
