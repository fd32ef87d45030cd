#include "app/Survivors.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include <SDL.h>

#include "ads/AdMob.h"
#include "app/CloudFolder.h"
#include "content/DataManager.h"
#include "content/SettingsLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/platform/LinkOpener.h"
#include "engine/io/Resources.h"
#include "level/CommonHints.h"
#include "level/LevelManager.h"
#include "sound/MusicManager.h"
#include "ui/CommonConsent.h"
#include "ui/ResolutionSolver.h"
#include "ui/SavePopup.h"
#include "ui/Toast.h"

namespace app {

namespace {

content::DataManagerSettings& Settings() {
    static content::DataManagerSettings settings;
    return settings;
}

// Every sound file under Resources/Sounds, by name, in a stable order.
std::vector<std::shared_ptr<engine::AudioClip>> EffectClips() {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(engine::Paths::Join(engine::Paths::resourcesPath(), "Sounds"), ec))
        if (entry.is_regular_file()) names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    for (const auto& name : names)
        if (auto clip = engine::Resources::LoadAudioClip("Sounds/" + name)) clips.push_back(clip);
    return clips;
}

// Hands on the links the browser failed to open after it started, once a frame.
class LateLinkFailures : public engine::Component {
protected:
    void Update() override { engine::LinkOpener::ReportLateFailures(); }
};

// A link the system cannot open goes to the clipboard, and the player is told.
void LinkNotOpened(const std::string& url) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetClipboardText(url.c_str());
    ui::Toast::Show(content::link_copied);
}

}  // namespace

bool LoadBuildSettings() {
    Settings() = content::DataManagerSettings();
    return content::SettingsLoader::LoadAndLog(engine::Paths::Join(engine::Paths::dataPath(), "settings.json"),
                                               Settings());
}

const content::DataManagerSettings& BuildSettings() { return Settings(); }

void ConnectDataObject(content::DataManager& data) {
    using content::DataManager;
    using content::LevelInfo;
    if (!data.GetComponent<ads::AdMob>()) data.AddComponent<ads::AdMob>();
    if (!data.GetComponent<LateLinkFailures>()) data.AddComponent<LateLinkFailures>();
    engine::LinkOpener::onFailed = LinkNotOpened;
    ads::AdMob::levelState = [] {
        using level::LevelManager;
        return ads::AdMob::LevelState{LevelManager::isPaused, LevelManager::completeLvlCoins, LevelManager::type};
    };
    // The task screen makes room for the banner the wrapper has loaded and takes
    // the room back when the player closes it.
    ui::ResolutionSolver::banner = [] {
        return ui::ResolutionSolver::Banner{ads::AdMob::bannerReady, ads::AdMob::bannerHeight};
    };
    ui::ResolutionSolver::showBanner = [] { ads::AdMob::ShowBanner(); };
    static engine::Subscription bannerGone;
    ads::AdMob::OnBannerRemoved.Unsubscribe(bannerGone);
    bannerGone = ads::AdMob::OnBannerRemoved.Subscribe([] {
        if (ui::ResolutionSolver* solver = ui::ResolutionSolver::Current()) solver->DefaultSize();
    });
    // One connection of each kind however often this runs; a data object that
    // is gone is simply not called.
    static engine::Subscription save, coins, restart;
    engine::Ref<DataManager> target(&data);
    level::LevelManager::OnDataSave.Unsubscribe(save);
    save = level::LevelManager::OnDataSave.Subscribe([target](std::shared_ptr<LevelInfo> record) {
        if (target) target->SaveGameState(record);
    });
    DataManager::OnCoinsChanged.Unsubscribe(coins);
    coins = DataManager::OnCoinsChanged.Subscribe([](int32_t) { Common::SetCoinsText(); });
    // The desktop's cloud folder keeps a copy of every save.
    content::SaveManager::afterSave = CloudFolder::Enabled()
                                          ? std::function<void(const content::DataToSave&)>(
                                                [](const content::DataToSave& saved) { CloudFolder::Upload(saved); })
                                          : nullptr;
    DataManager::openSavePopup = [](engine::GameObject* popup, const content::DataToSave& cloud,
                                    std::function<void(const content::DataToSave&)> accept) {
        if (auto* offer = popup->GetComponent<ui::SavePopup>()) offer->OnStart(cloud, std::move(accept));
    };
    // A consent change asks for a fresh video and interstitial under the new choice.
    Common::requestAdsAtStart = [] { ads::AdMob::RequestAtStart(); };
    DataManager::OnDirectoryReloaded.Unsubscribe(restart);
    restart = DataManager::OnDirectoryReloaded.Subscribe(
        [](std::shared_ptr<LevelInfo> record) { level::LevelManager::ResetDirectory(std::move(record)); });
}

void CreateSurvivors() {
    using engine::GameObject;
    // The data object reads its settings in Awake, so they are set on a
    // deactivated object and woken afterwards. Only the first one stays.
    const bool first = content::DataManager::Instance() == nullptr;
    GameObject* dataObject = GameObject::Create("DataManager");
    dataObject->SetActive(false);
    auto* data = dataObject->AddComponent<content::DataManager>();
    static_cast<content::DataManagerSettings&>(*data) = Settings();
    // The cloud-save button stands for a service there is: the cloud folder.
    data->adsSettings.googlePlaySaves = CloudFolder::Enabled();
    if (first) ConnectDataObject(*data);
    dataObject->SetActive(true);

    // One sound player for the whole run: a second one would play the music twice.
    if (sound::MusicManager::instance()) return;
    GameObject* soundObject = GameObject::Create("MusicManager");
    auto* music = soundObject->AddComponent<sound::MusicManager>();
    music->sounds = EffectClips();
    music->musicPlayer.clip = engine::Resources::LoadAudioClip("Music/music");
    music->musicPlayer.loop = true;
    music->musicPlayer.SetVolume(0.5f);
}

}  // namespace app
