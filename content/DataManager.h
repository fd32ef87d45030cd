#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "content/CurrentTask.h"
#include "content/DataManagerSettings.h"
#include "content/LocalizedContent.h"
#include "content/SaveManager.h"
#include "engine/core/Component.h"

namespace content {

// The game's long-lived data object: the build's settings (the fields of
// DataManagerSettings, set by the scene builder before it wakes), the content of
// the current language (the fields of LocalizedContent) and the player's save
// store. The first one made is the single instance and survives scene loads; one
// made when the menu scene is entered again removes itself.
class DataManager : public engine::Component, public DataManagerSettings, public LocalizedContent {
public:
    // The selected category's name.
    std::string currentDir;
    // The last task record built.
    CurrentTask dictionary;
    int32_t coins = 0;
    // Full path of the save file; "" until the save store is opened.
    std::string path;
    bool isCategoryCompleted = false;
    bool isSharing = false;

    // Shows the language popup of the main menu; set by the menu, which lives in
    // a module this one cannot see. Left empty, the choice is simply not offered.
    static inline std::function<void()> showLanguagePopup;

    DataManager();
    ~DataManager() override;

    // The single live instance, or null before the first one wakes.
    static DataManager* Instance() { return instance; }
    // Forgets the instance and the popup hook between runs.
    static void ResetStatics();

    SaveManager* saveInstance() const { return saveStore.get(); }

    // Chooses the language at start and loads it.
    void InitLanguage() { LocalizedContent::InitLanguage(showLanguagePopup); }
    // Opens the save store from "saves.json" in the player's folder.
    void InitializeSaveData();
    // Clears the revealed letters of every saved category and writes the save.
    void ResetHintsOnLanguageChange();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline DataManager* instance = nullptr;
    std::unique_ptr<SaveManager> saveStore;
};

}  // namespace content
