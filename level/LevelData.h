#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "content/CurrentTask.h"
#include "content/DataManagerSettings.h"
#include "content/ElementType.h"
#include "level/HintSlot.h"

namespace level {

// Raised when the level scene runs without the data object of the start scene;
// the level's guards catch it and log their fixed message.
class NoDataObject : public std::runtime_error {
public:
    NoDataObject() : std::runtime_error("the data object is missing") {}
};

// The level's one doorway to the data object: the build settings, the current
// task, the coins, the two request flags and the interface texts. Every call
// throws NoDataObject when there is no data object (a level scene opened without
// the start scene), so the callers' guards decide what the player sees.
class LevelData {
public:
    static bool Exists();
    static const content::DataManagerSettings& Settings();
    // The selected category's current task.
    static content::CurrentTask GetData();
    static content::CurrentTask GetData(const std::string& dirName);
    // The filler letters of the current language.
    static std::u32string RandomLetters();
    static int32_t Coins();
    static void EarnCoins(int32_t value, bool sound);
    // Pays the level's price for the help.
    static void SpendCoins(HintSlot hint);
    static bool& isSharing();
    static bool& isCategoryCompleted();
    static std::string GetLocalizedValue(content::ElementType key);
    // Whether advertisements are allowed by the save.
    static bool AdsAllowed();
};

}  // namespace level
