#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/LevelInfo.h"
#include "content/PlayerStats.h"

namespace content {

// A player's progress as the save file and the cloud copy hold it: the coin
// balance, whether advertisements are shown and one record per category.
// Copying a save copies the list but shares the records, as the level and the
// save store share the record of the category being played.
struct DataToSave {
    int32_t coinsCount = 0;
    bool ads = true;
    // At most one record per directoryName, in the order they were last stored.
    std::vector<std::shared_ptr<LevelInfo>> levelsInfo;
    // The player's own record; written only once something is counted, so a
    // save without it keeps the text it always had.
    PlayerStats stats;

    DataToSave() = default;
    explicit DataToSave(int32_t coins) : coinsCount(coins) {}

    // Whether this (local) save covers other: no category is further in other and
    // none of other's categories is missing here. Coins, ads and hint state do not
    // count, and the test is not symmetric.
    bool Equals(const DataToSave& other) const;

    // The compact JSON text: keys in declaration order, absent planks and mask
    // written as [] and "", the record of play last and only when not empty.
    std::string ToJson() const;
    // Parses the JSON text; on failure returns nothing and puts the reason in error.
    // Empty strings and arrays read as absent; keys the record does not have are ignored.
    // The record of play never fails a save: a count of the wrong type reads as 0.
    static std::optional<DataToSave> FromJson(std::string_view text, std::string* error = nullptr);

    // Holds every number to what the game can use: coins and counts not below 0,
    // tasks from 1, bets up to maxBet, plank numbers within a grid. Returns a line
    // per value changed ("levelsInfo[2] (animals): currentLevel -5 is below 1; 1 is used").
    std::vector<std::string> Bound();
    static constexpr int32_t maxBet = 1000000;
};

}  // namespace content
