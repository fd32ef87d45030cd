#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/CurrentTask.h"
#include "content/DataManagerSettings.h"
#include "content/LocalizedContent.h"
#include "content/PlayerStats.h"
#include "content/TaskExample.h"

namespace ui {

// The menus' one doorway to the data object: the build settings, the content
// of the current language, the coins, the categories and their locks, the
// player's figures and the few requests the menus make of it. Without the data
// object (a screen opened on its own) the readers answer null or nothing and
// the writers do nothing, as every menu expects.
class MenuData {
public:
    static bool Exists();
    // The build settings; the consent popups keep the player's choice in adsSettings.
    static content::DataManagerSettings* Settings();
    // The categories, groups, texts and languages of the current language.
    static content::LocalizedContent* Content();

    static std::optional<int32_t> Coins();
    static void EarnCoins(int32_t value, bool sound);
    // A category by its name, and the tasks of one.
    static std::optional<content::CurrentTask> GetData(const std::string& dirName);
    static const content::TasksDictionary* FindCategory(const std::string& name);
    static const std::vector<content::TaskExample>* GetTasksInfo(const std::string& dirName);
    // The category a level scene opens on.
    static void SetCurrentDir(const std::string& name);
    // Level locking: the categories open, and opening the ones the solved tasks earned.
    static std::vector<std::string> GetUnlockedDirs();
    static void UnlockNextLevels(const std::vector<std::string>& opened,
                                 const std::vector<content::TasksDictionary>& sorted);
    // The category whose last task was just solved, taken once.
    static std::optional<std::string> TakeCompletedCategory();

    // The player's figures; null while the build does not count them.
    static const content::PlayerStats* Stats();
    static void CountStreak(int32_t streak);
    // Writes the save now.
    static void Save();

    // The language was changed: hints revealed in the old one go, the new one's texts load.
    static void ChangeLanguage(const std::string& language);
    // The debug menu's resets: the language and the save from scratch, the current category anew.
    static void ResetLanguageAndSave();
    static void ReloadDirectory();
};

}  // namespace ui
