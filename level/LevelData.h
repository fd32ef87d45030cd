#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "content/CurrentTask.h"
#include "content/DataManagerSettings.h"
#include "content/ElementType.h"
#include "level/HintSlot.h"

namespace level {

// The level's one doorway to the data object: the build settings, the current
// task, the coins, the two request flags and the interface texts. A level scene
// opened without the start scene has no data object: then the readers answer
// null or nothing, the writers do nothing, and the caller logs one of the two
// texts below and goes on.
class LevelData {
public:
    // Logged by the level controller and the level's shared operations.
    static constexpr const char* startFromMenu = "Start the game from 'StartMenu' scene. Or some references are broken";
    // The task screen's wording of the same.
    static constexpr const char* screenStartFromMenu =
        "You should start the game from 'StartMenu' scene. Or some references are broken";

    static bool Exists();
    static const content::DataManagerSettings* Settings();
    // Whether the answers read from the right: the loaded language is written so,
    // or a build of one language says so with its rightToLeftWords setting.
    static bool RightToLeft();
    // The selected category's current task.
    static std::optional<content::CurrentTask> GetData();
    static std::optional<content::CurrentTask> GetData(const std::string& dirName);
    // The filler letters of the current language.
    static std::u32string RandomLetters();
    static std::optional<int32_t> Coins();
    static void EarnCoins(int32_t value, bool sound);
    // Pays the level's price for the help.
    static void SpendCoins(HintSlot hint);
    // The hints popup asks for the level to be shared; the task screen takes the request.
    static void RequestShare();
    static bool TakeShareRequest();
    // The last task of the category is solved: the menu opens on the browser.
    static void MarkCategoryCompleted(const std::string& category);
    static std::optional<std::string> GetLocalizedValue(content::ElementType key);
    // Whether advertisements are allowed by the save (never without the data object).
    static bool AdsAllowed();
};

}  // namespace level
