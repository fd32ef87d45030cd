#include "content/DataManager.h"

#include "engine/core/GameObject.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"

namespace content {

DataManager::DataManager() : LocalizedContent(static_cast<const DataManagerSettings&>(*this)) {}

DataManager::~DataManager() {
    if (instance == this) instance = nullptr;
}

void DataManager::ResetStatics() {
    instance = nullptr;
    showLanguagePopup = nullptr;
}

void DataManager::Awake() {
    if (instance && instance != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
    InitLanguage();
    InitializeSaveData();
}

void DataManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void DataManager::InitializeSaveData() {
    engine::Paths::EnsureFolder(engine::Paths::persistentDataPath());
    path = engine::Paths::Join(engine::Paths::persistentDataPath(), "saves.json");
    saveStore = std::make_unique<SaveManager>(path, startCoins);
    coins = saveStore->GetCoins();
    adsSettings.nonpersonalizedAds = engine::Prefs::GetInt("gdpr", 0) == 1;
}

void DataManager::ResetHintsOnLanguageChange() {
    if (saveStore) LocalizedContent::ResetHintsOnLanguageChange(*saveStore, path);
}

}  // namespace content
