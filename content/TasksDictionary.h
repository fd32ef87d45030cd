#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/GameType.h"
#include "content/TaskExample.h"

namespace content {

// A category: its key (which also names its picture folder and its save record),
// its title, its mode, its place in the browser and its tasks in play order.
struct TasksDictionary {
    std::string name;
    std::string localizedName;
    GameType gameType = GameType::Default;
    int32_t orderNumber = 0;
    // Task n (from 1) is Levels[n - 1].
    std::vector<TaskExample> Levels;

    TasksDictionary() = default;
    // A new category of lvls placeholder tasks at position num (0-based).
    TasksDictionary(std::string name_, int32_t lvls, GameType game, int32_t num)
        : name(name_), localizedName(std::move(name_)), gameType(game), orderNumber(num + 1) {
        Levels.reserve(lvls > 0 ? static_cast<size_t>(lvls) : 0);
        for (int32_t i = 0; i < lvls; ++i) Levels.emplace_back(i);
    }
};

}  // namespace content
