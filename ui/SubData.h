#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ui {

// One group of the category browser: its icon, how many of its categories are
// completed, and the cards shown while it is open, as indices into the
// browser's list of cards (the top level's entry holds the group cards).
struct SubData {
    std::string iconName;
    int32_t completeDirs = 0;
    std::vector<std::size_t> pool;

    explicit SubData(std::string name) : iconName(std::move(name)) {}
};

}  // namespace ui
