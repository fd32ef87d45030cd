#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/CurrentTask.h"
#include "content/DataToSave.h"
#include "content/DataManagerSettings.h"
#include "content/LocalizedContent.h"
#include "content/SaveManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/NameIndex.h"
#include "engine/core/Event.h"

namespace content {

// The game's long-lived data object: the build's settings (the fields of
// DataManagerSettings, set by the scene builder before it wakes), the content of
// the current language (the fields of LocalizedContent) and the player's save
// store. The first one made is the single instance and survives scene loads; one
// made when the menu scene is entered again removes itself. It knows nothing of
// the parts above it: the app adds the advertising wrapper, connects the level's
// save event to SaveGameState and listens to the two events below.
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
    // The category whose last task was solved, for the menu's word on it.
    std::string completedCategory;
    bool isSharing = false;

    // Shows the language popup of the main menu; set by the menu, which lives in
    // a module this one cannot see. Left empty, the choice is simply not offered.
    static inline std::function<void()> showLanguagePopup;
    // The coins changed (to the value given): the coin display refreshes.
    static inline engine::Event<int32_t> OnCoinsChanged;
    // The selected category's record was replaced (the category restarts, or a
    // cloud copy was taken): an open level carries on with this one.
    static inline engine::Event<std::shared_ptr<LevelInfo>> OnDirectoryReloaded;

    DataManager();
    ~DataManager() override;

    // The single live instance, or null before the first one wakes.
    static DataManager* Instance() { return instance; }
    // Forgets the instance, the hooks and the events between runs.
    static void ResetStatics();

    SaveManager* saveInstance() const { return saveStore.get(); }

    // Chooses the language at start and loads it.
    void InitLanguage() { LocalizedContent::InitLanguage(showLanguagePopup); }
    // Loads the language again, then reopens the save store.
    void Reload();
    // Opens the save store from "saves.json" in the player's folder.
    void InitializeSaveData();
    // Clears the revealed letters of every saved category and writes the save.
    void ResetHintsOnLanguageChange();
    // Restarts the selected category from its first task and saves.
    void ReloadDirectory();

    // Selects the category and describes its current task. For a completed
    // category only dirLength is filled; for a name that is not configured the
    // mode, title and task fields keep the previous call's values.
    CurrentTask GetData(const std::string& dirName);
    CurrentTask GetData() { return GetData(currentDir); }
    // The first category of the name, or nullptr.
    const TasksDictionary* FindCategory(const std::string& name) const;
    // The tasks of the category, or null when no category has that name.
    const std::vector<TaskExample>* GetTasksInfo(const std::string& dirname) const;

    int32_t GetCoinsCount() const { return coins; }
    // Pays price; the balance is checked by the caller.
    void SpendCoins(int32_t price);
    // Credits coins, with the "coins" sound when asked. Neither writes the file.
    void EarnCoins(int32_t value, bool sound);
    // Stores the record and writes the save file.
    void SaveGameState(const std::shared_ptr<LevelInfo>& data);
    // Categories open from the start, then every category the save has a record of.
    std::vector<std::string> GetUnlockedDirs() const;
    // Opens the next unlockStep categories of sorted that are not in opened.
    void UnlockNextLevels(const std::vector<std::string>& opened, const std::vector<TasksDictionary>& sorted);
    // Whether the save allows advertisements.
    bool IsAdsAllowed() const;

    // The player's own record of play, or null without a save store. It is
    // counted only in a build that shows it, so other builds' saves stay as they were.
    const PlayerStats* Stats() const;
    bool CountsStats() const { return playerStats && saveStore; }
    void CountSolved(GameType type);
    // A help of the kind (hintKindNames' index) was bought.
    void CountHint(int32_t kind);
    // The daily gift was taken on day streak of a streak.
    void CountStreak(int32_t streak);

    // A cloud copy arrived: keep the local save when it covers the cloud one,
    // otherwise offer the cloud copy to the player.
    void CheckIsPopupNeeded(const std::string& saveString);
    // Opens the "SavePopup" with the cloud progress.
    void GpPopup(const std::string& saveString);
    // The player took the cloud copy: its coins, flag and records replace the
    // local ones (local-only categories stay), the file is written, the menu opens.
    void SaveFromGP(const DataToSave& data);

    // The popup that offers a cloud copy: built by the menus, which this module
    // cannot see. Given the cloud progress and what to call when it is accepted.
    using SavePopupOpener = std::function<void(engine::GameObject* popup, const DataToSave& data,
                                               std::function<void(const DataToSave&)> accept)>;
    static inline SavePopupOpener openSavePopup;

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    static inline DataManager* instance = nullptr;
    std::unique_ptr<SaveManager> saveStore;
    static const std::string& NameOf(const TasksDictionary& category) { return category.name; }
    mutable engine::NameIndex<TasksDictionary> categoryIndex{NameOf};
    // Time played: the clock at the last frame, and what is not yet a whole second.
    std::optional<engine::Clock::TimePoint> lastFrame;
    double playedRemainder = 0;

    // Holds a saved task number to the category's count tasks, with a warning; the
    // record is the store's own, so the next save writes the held value.
    void HoldToTasks(LevelInfo& record, int32_t count);
};

}  // namespace content
