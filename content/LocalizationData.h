#pragma once

#include <vector>

#include "content/LocalizationItem.h"
#include "content/SubCategories.h"
#include "content/TasksDictionary.h"

namespace content {

// Everything one language's content file holds: the categories with their tasks,
// the interface texts, the category groups and the filler letters of the pool.
struct LocalizationData {
    std::vector<TasksDictionary> tasksData;
    std::vector<LocalizationItem> gameItems;
    std::vector<SubCategories> subCategories;
    // One UTF-16 unit per letter, as the letter pool counts them; repeats allowed.
    std::vector<char16_t> randomLetters;
};

}  // namespace content
